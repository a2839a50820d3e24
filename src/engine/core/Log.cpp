// Log storage and echo.
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

// Each line is echoed first if asked, then stored at the back; at the default limit of 100000 the
// oldest 50000 go before the next append, so searches see only the lines still kept.
void Log::add(Level level, const std::string& text) {
    if (echo_) std::fprintf(stderr, "%s%s\n", level == Level::Warning ? "warning: " : "", text.c_str());
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(limit_ / 2));
    lines_.push_back({level, text});
}

bool Log::contains(const std::string& fragment) const { return count(fragment) > 0; }

std::size_t Log::count(const std::string& fragment) const {
    std::size_t n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
