// Helpers for whole-game scenarios: a fresh data folder and a script runner on it.
#pragma once

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"

namespace tess::testing {

class TempDataDir {
public:
    TempDataDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tessarine-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline AppOptions quietOptions(const std::string& dataDir, const std::string& locale = "en_US") {
    AppOptions o;
    o.backend = "headless";
    o.dataDir = dataDir;
    o.locale = locale;
    o.adSeconds = 0;
    o.quietLog = true;
    return o;
}

// Runs one command and answers its reply without the final "ok".
inline std::string ask(ScriptRunner& r, const std::string& command) {
    std::ostringstream out;
    r.execute(command, out);
    std::string s = out.str();
    const std::string ok = "ok\n";
    if (s.size() >= ok.size() && s.compare(s.size() - ok.size(), ok.size(), ok) == 0) s.resize(s.size() - ok.size());
    return s;
}

}  // namespace tess::testing
