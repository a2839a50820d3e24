// The arguments of one script command, read word by word with every number checked: finite,
// in the range given, whole where a whole number is meant. The first bad one is kept as the
// command's "error <why>".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess {

class ScriptArgs {
public:
    ScriptArgs(std::string_view command, std::string_view rest) : command_(command), rest_(rest) {}

    // A whole number from lo to hi, written with digits only (no fraction, no exponent).
    std::optional<long long> integer(std::string_view what, long long lo, long long hi);
    std::optional<unsigned long long> unsignedInteger(std::string_view what);
    // A finite number from lo to hi.
    std::optional<double> number(std::string_view what, double lo, double hi);
    // The next word, or nothing (and the error) when the line has no more.
    std::optional<std::string> word(std::string_view what);
    // The next word when there is one; no error otherwise.
    bool hasMore() const;
    // Everything left on the line, spaces inside kept, the ends trimmed (paths).
    std::optional<std::string> rest(std::string_view what);
    // After the last argument: words left over are an error.
    bool done();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

    // What an answer may echo of the input: at most kExcerpt characters of it, every byte that
    // is not printable ASCII written as \xNN (so an answer stays one short line of text), and
    // "..." where it was cut.
    static constexpr std::size_t kExcerpt = 40;
    static std::string excerpt(std::string_view text);

private:
    std::string_view next();
    std::string_view command_;
    std::string_view rest_;
    std::string error_;
};

}  // namespace tess
