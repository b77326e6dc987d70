/*
 * Holds the storage and start values of the run's shared flags, plus a way to put them back.
 */
#include "app/globals_data.h"

int GlobalsData::_curLevel = 0;
int GlobalsData::_curFightingType = 0;
int GlobalsData::_heroIDP01 = -1;
int GlobalsData::_heroIDP02 = -1;
bool GlobalsData::_isChannel = true;
bool GlobalsData::_isWowOrYDDX = true;
bool GlobalsData::_isShowMoreGame = true;
bool GlobalsData::_isGaoQing = false;
bool GlobalsData::_isDebug = false;
bool GlobalsData::_isOpenDrawRect = false;
bool GlobalsData::_isUpdateBone = true;
bool GlobalsData::_isMakeStiff = false;

// Repeats the initial values above. A changed default or a new flag must be entered in both
// places, or the two states drift apart.
void GlobalsData::resetToDefaults() {
    _curLevel = 0;
    _curFightingType = 0;
    _heroIDP01 = -1;
    _heroIDP02 = -1;
    _isChannel = true;
    _isWowOrYDDX = true;
    _isShowMoreGame = true;
    _isGaoQing = false;
    _isDebug = false;
    _isOpenDrawRect = false;
    _isUpdateBone = true;
    _isMakeStiff = false;
}
