// What the fuzz targets share: a quiet engine for the code that logs, a private scratch folder,
// and a stop that libFuzzer reports as a finding when a property does not hold.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"

namespace fuzz {

// One engine for the whole run: its log takes the warnings that bad inputs are meant to cause.
inline eng::Engine& engine() {
    static eng::HeadlessBackend backend;
    static eng::Engine e(backend);
    e.log().setLimit(1000);
    return e;
}

// A folder of this run's own, emptied for each input.
inline std::filesystem::path scratch() {
    static std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tess-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    return dir;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A property that must hold for every input; breaking it is a finding like a crash.
inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
