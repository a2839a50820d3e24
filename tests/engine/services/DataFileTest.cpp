// Writes that fail say the system's reason for the step that failed, not that of a later clean-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/services/DataFile.h"

namespace {

TEST(DataFile, AFailedWriteNamesTheCauseOfTheStepThatFailed) {
    svctest::TempDir dir;
    std::filesystem::create_directories(dir.file("folder/inside"));
    struct Case {
        std::string path, step, cause;
    };
    const Case cases[] = {
        {dir.file("folder"), "cannot replace", "Is a directory"},
        {dir.file("missing/file"), "cannot create", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why = eng::DataFile::writeAtomically(c.path, "bytes");
        EXPECT_NE(why.find(c.step), std::string::npos) << why;
        EXPECT_NE(why.find(c.cause), std::string::npos) << why;
    }
    // Nothing is left behind by the failed rename.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
