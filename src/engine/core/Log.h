// The engine's log of warnings and plain lines; tests read it back.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Log {
public:
    enum class Level { Info, Warning };
    struct Line {
        Level level;
        std::string text;
    };

    void info(const std::string& text) { add(Level::Info, text); }
    void warning(const std::string& text) { add(Level::Warning, text); }
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    std::size_t count(const std::string& fragment) const;
    void clear() { lines_.clear(); }
    // Also write each line to standard error (desktop runs); off in tests.
    void setEcho(bool echo) { echo_ = echo; }
    bool echo() const { return echo_; }
    // Keeps the log from growing without bound in long runs.
    void setLimit(std::size_t limit) { limit_ = limit; }

private:
    void add(Level level, const std::string& text);
    std::vector<Line> lines_;
    bool echo_ = false;
    std::size_t limit_ = 100000;
};

}  // namespace eng
