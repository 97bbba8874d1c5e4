// The system's clocks, as the real program reads them.
#pragma once

#include <cstdint>

#include "form/basics.h"

namespace form::detail {

// The local time, read without looking the time zone up again at every reading. The zone is read
// once, and again whenever the system's zone file changes (the user or the system moved the
// machine to another zone, or an update rewrote the file); DST and the like come from the zone.
WallTime LocalWallTime();

// Milliseconds since the system started, wrapping at 2^32, time spent suspended included: a
// stop-watch measures the time that passed, asleep or not.
uint32_t SystemTickCount();

}  // namespace form::detail
