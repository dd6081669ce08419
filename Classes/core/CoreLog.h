#pragma once

#include "engine/Log.h"

// Steps of the event bus and the flow tools, until the game's logging
// macro is available here.
#define ZV_CORE_LOG(...) ::engine::log(__VA_ARGS__)
