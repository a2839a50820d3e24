// The one reader of the game's data: what is not a plain file of a sane size is refused at once,
// with one line that names it, rather than hanging or crashing the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "engine/backend/AssetFolder.h"
#include "engine/services/TempDir.h"

namespace {

TEST(AssetFolder, OnlyPlainFilesOfASaneSizeAreReadAndEveryRefusalSaysWhy) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page reads its assets from the package it downloaded, in memory: no pipe, device or folder can stand in an asset's place";
#endif
    svctest::TempDir dir;
    svctest::writeFile(dir.file("table.json"), "{}");
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* said;  // nullptr: read, with nothing said
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a pipe or a device"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "it is a folder"},
        {"far too large",
         [](const std::string& p) {
             svctest::writeFile(p, "");
             std::filesystem::resize_file(p, eng::kMaxAssetBytes + 1);
         },
         "larger than"},
        {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "a pipe or a device"},
        {"a plain file", [](const std::string& p) { svctest::writeFile(p, "bytes"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("asset-") + std::to_string(&c - cases);
        c.make(dir.file(name));
        testing::internal::CaptureStderr();
        std::optional<std::string> got = eng::readAssetFile(dir.path(), name);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.said) {
            EXPECT_EQ(got, "bytes");
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_FALSE(got);
        EXPECT_NE(said.find(dir.file(name) + ": not read ("), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // Missing, or outside the folder: nothing, and the caller says what it was looking for.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(eng::readAssetFile(dir.path(), "missing.json"));
    EXPECT_FALSE(eng::readAssetFile(dir.path() + "/sub", "../table.json"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
