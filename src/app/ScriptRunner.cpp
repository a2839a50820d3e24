// The script runner: reads commands one line at a time, runs each from ScriptCommands' table and
// closes its answer.
#include "app/ScriptRunner.h"

#include <iostream>

#include "app/GameDriver.h"
#include "app/ScriptArgs.h"
#include "app/ScriptCommands.h"
#include "app/StopSignal.h"

namespace tess {

ScriptRunner::ScriptRunner(AppOptions options) : options_(std::move(options)) {}
// Defined here because the header only declares GameDriver, and unique_ptr needs the complete type
// to delete it. driver_ is declared after app_ and so goes first, while the game it refers to
// still exists.
ScriptRunner::~ScriptRunner() = default;

// Builds the game on first need, from options_ as the set-up commands left them. A failed start
// leaves app_ set as well, so a later call answers false through failed_ and neither tries again
// nor prints the error twice.
bool ScriptRunner::ensureStarted(std::ostream& out) {
    if (app_) return !failed_;
    app_ = std::make_unique<GameApp>(options_);
    std::string why;
    if (!app_->start(&why)) {
        out << "error " << why << '\n';
        failed_ = true;
        return false;
    }
    driver_ = std::make_unique<GameDriver>(*app_);
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& out) {
    std::string line;
    for (;;) {
        const LineRead got = readLine(in, line);
        if (got == LineRead::End) return 0;
        if (got == LineRead::TooLong)
            out << "error the line is longer than " << kMaxLine << " bytes; nothing of it was run\n";
        else
            execute(line, out);
        out.flush();
        if (failed_) return 1;
        if (StopSignal::received()) return 0;
    }
}

ScriptRunner::LineRead ScriptRunner::readLine(std::istream& in, std::string& line) {
    // Never more than kMaxLine bytes held: the rest of a longer line is read past, not kept.
    line.clear();
    bool any = false;
    for (std::streambuf* buf = in.rdbuf(); buf;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() == kMaxLine) {
            line.clear();
            for (int d = buf->sbumpc(); d != '\n' && d != std::char_traits<char>::eof(); d = buf->sbumpc()) {
            }
            return LineRead::TooLong;
        }
        line += static_cast<char>(c);
    }
    return LineRead::Line;
}

void ScriptRunner::execute(const std::string& raw, std::ostream& out) {
    std::string_view name, rest;
    if (!ScriptCommands::split(raw, name, rest)) return;
    const ScriptCommands::Command* command = ScriptCommands::find(name);
    if (!command) {
        out << "error unknown command '" << ScriptArgs::excerpt(name) << "' (help lists them)\n";
        return;
    }
    ScriptArgs args(name, rest);
    ScriptCommands::Context context{&options_, app_.get(), driver_.get()};
    if (command->kind == ScriptCommands::Kind::Info) {
        command->run(context, args, out);
    } else if (command->kind == ScriptCommands::Kind::SetUp) {
        if (app_)
            args.fail(std::string(name) + " must come before the first frame");
        else
            command->run(context, args, out);
    } else {
        if (!ensureStarted(out)) return;
        context.app = app_.get();
        context.driver = driver_.get();
        command->run(context, args, out);
        // The saves of an answered command are on the disk: a program that kills the game after
        // the answer finds the game as the answer left it.
        app_->flushSaves();
    }
    if (args.ok())
        out << "ok\n";
    else
        out << "error " << args.error() << '\n';
}

}  // namespace tess
