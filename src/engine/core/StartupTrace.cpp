// The start-up marks: one check of the environment, then a line per mark.
#include "engine/core/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace eng {

void traceStartup(std::string_view phase) {
    static const bool on = [] {
        const char* v = std::getenv("TESSARINE_TRACE_STARTUP");
        return v && *v && *v != '0';
    }();
    if (!on) return;
    // The system clock, not the frame clock: the marks are compared with the launcher's.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    double ms = std::chrono::duration<double, std::milli>(now).count();
    std::fprintf(stderr, "startup %.3f %.*s\n", ms, static_cast<int>(phase.size()), phase.data());
}

}  // namespace eng
