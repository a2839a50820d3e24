// Checked reading of script arguments.
#include "app/ScriptArgs.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tess {
namespace {
// Cuts a command's argument text into words and turns them into checked values, front to back, so
// the order of calls is the order of the arguments. Each public reader tests ok() first and
// answers nothing once an error is held, which lets a handler read its arguments in a row and test
// once, with done(). The words are views into the caller's text, which must outlive this object;
// word() and rest() hand out copies.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Stream formatting keeps the range text short: 3600 shows as 3600, where std::to_string would
// give 3600.000000. It rounds to six significant digits.
std::string show(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string ScriptArgs::excerpt(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kExcerpt; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (text.size() > kExcerpt) out += "...";
    return out;
}

// From " 2 5" this takes "2" and leaves " 5". An empty view means that no word was left; the
// callers turn that into their "needs" error.
std::string_view ScriptArgs::next() {
    std::size_t i = 0;
    while (i < rest_.size() && isSpace(rest_[i])) ++i;
    std::size_t j = i;
    while (j < rest_.size() && !isSpace(rest_[j])) ++j;
    std::string_view w = rest_.substr(i, j - i);
    rest_.remove_prefix(j);
    return w;
}

bool ScriptArgs::hasMore() const {
    for (char c : rest_)
        if (!isSpace(c)) return true;
    return false;
}

std::optional<long long> ScriptArgs::integer(std::string_view what, long long lo, long long hi) {
    if (!ok()) return std::nullopt;
    const std::string range = " (a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    std::string_view w = next();
    if (w.empty()) {
        fail(std::string(command_) + " needs " + std::string(what) + range);
        return std::nullopt;
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && end == w.data() + w.size() && (v < lo || v > hi))) {
        fail(std::string(what) + " " + excerpt(w) + " is out of range" + range);
        return std::nullopt;
    }
    if (ec != std::errc{} || end != w.data() + w.size()) {
        fail(std::string(what) + " '" + excerpt(w) + "' is not a whole number" + range);
        return std::nullopt;
    }
    return v;
}

std::optional<unsigned long long> ScriptArgs::unsignedInteger(std::string_view what) {
    if (!ok()) return std::nullopt;
    std::string_view w = next();
    const std::string range = " (a whole number from 0 to 18446744073709551615)";
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty())
        fail(std::string(command_) + " needs " + std::string(what) + range);
    else if (ec == std::errc::result_out_of_range)
        fail(std::string(what) + " " + excerpt(w) + " is out of range" + range);
    else if (ec != std::errc{} || end != w.data() + w.size())
        fail(std::string(what) + " '" + excerpt(w) + "' is not a whole number" + range);
    if (!ok()) return std::nullopt;
    return v;
}

std::optional<double> ScriptArgs::number(std::string_view what, double lo, double hi) {
    if (!ok()) return std::nullopt;
    const std::string range = " (a number from " + show(lo) + " to " + show(hi) + ")";
    std::string_view w = next();
    if (w.empty()) {
        fail(std::string(command_) + " needs " + std::string(what) + range);
        return std::nullopt;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && end == w.data() + w.size() && std::isfinite(v) && (v < lo || v > hi))) {
        fail(std::string(what) + " " + excerpt(w) + " is out of range" + range);
        return std::nullopt;
    }
    if (ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(v)) {
        fail(std::string(what) + " '" + excerpt(w) + "' is not a finite number" + range);
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> ScriptArgs::word(std::string_view what) {
    if (!ok()) return std::nullopt;
    std::string_view w = next();
    if (w.empty()) {
        fail(std::string(command_) + " needs " + std::string(what));
        return std::nullopt;
    }
    return excerpt(w);
}

std::optional<std::string> ScriptArgs::rest(std::string_view what) {
    if (!ok()) return std::nullopt;
    std::string_view r = rest_;
    while (!r.empty() && isSpace(r.front())) r.remove_prefix(1);
    while (!r.empty() && isSpace(r.back())) r.remove_suffix(1);
    // With the remainder used up, a later done() finds nothing left over.
    rest_ = {};
    if (r.empty()) {
        fail(std::string(command_) + " needs " + std::string(what));
        return std::nullopt;
    }
    return std::string(r);
}

bool ScriptArgs::done() {
    if (ok() && hasMore()) fail(std::string(command_) + ": '" + excerpt(next()) + "' is one argument too many");
    return ok();
}

}  // namespace tess
