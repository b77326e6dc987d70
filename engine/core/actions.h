#pragma once
// Every action of the core in one include.

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/actions_composite.h"
#include "engine/core/actions_ease.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
