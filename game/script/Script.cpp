/*
 * Starts the shared script state idle: variables zero, both flags false.
 */
#include "script/Script.h"

int Script::systemVariates[Script::kSystemVariateCount] = {};
bool Script::_isInScriptRunning = false;
bool ScriptTeach::_isBtnTouch = false;
