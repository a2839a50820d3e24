// Marks along the start-up and the close, printed when TESSARINE_TRACE_STARTUP is set: where the
// time of a run that only opens the home screen goes, phase by phase, without a profiler.
#pragma once

#include <string_view>

namespace eng {

// Writes "startup MS PHASE" to standard error, MS the wall clock in milliseconds since the
// epoch (so that a script can set it against the moment it started the process); nothing when
// the variable is unset. Cheap enough to leave in the start-up path.
void traceStartup(std::string_view phase);

}  // namespace eng
