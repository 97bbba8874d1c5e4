// The system's local time, read without looking the time zone up again at every reading.
#pragma once

#include "form/basics.h"

namespace form::detail {

// The zone is read once, and again whenever the system's zone file changes (the user or the
// system moved the machine to another zone); DST and the like come from the zone as read.
WallTime LocalWallTime();

}  // namespace form::detail
