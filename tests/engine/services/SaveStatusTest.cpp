// Save failures are said once while they last and once more when they clear, whatever the
// number of saves in between.
#include <gtest/gtest.h>

#include <cerrno>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/DataFile.h"
#include "engine/services/FilePreferenceStore.h"
#include "engine/services/SaveStatus.h"

namespace {

TEST(SaveStatus, AFullDiskIsSaidOnceForAllItsFailedSavesAndOnceMoreWhenItClears) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    svctest::TempDir dir;
    auto status = std::make_shared<eng::SaveStatus>();
    eng::FilePreferenceStore record(dir.file("preferences.dat"), status);
    eng::FilePreferenceStore kept(dir.file("game.dat"), status, "Kept game");
    ASSERT_TRUE(record.open("pw4test", "0123456789abcdef"));
    ASSERT_TRUE(kept.open("pw4test", "0123456789abcdef"));

    eng::DataFile::failWrites(ENOSPC);
    for (int move = 0; move < 50; ++move) {
        kept.setInt("move", move);
        EXPECT_FALSE(kept.commit());
    }
    record.setInt("games", 1);
    EXPECT_FALSE(record.commit());
    eng::DataFile::failWrites(0);
    EXPECT_EQ(status->failures(), 51);
    EXPECT_TRUE(status->failing());
    EXPECT_EQ(engine.log().count("Kept game: not saved"), 1u);
    EXPECT_EQ(engine.log().count("No space left on device"), 2u) << "one line for each file, with the real cause";

    EXPECT_TRUE(kept.commit());
    EXPECT_TRUE(kept.commit());
    EXPECT_TRUE(status->failing()) << "the record is still not saved";
    EXPECT_TRUE(record.commit());
    EXPECT_FALSE(status->failing());
    EXPECT_EQ(engine.log().count("Saved again"), 2u);
    EXPECT_EQ(engine.log().count("not saved"), 2u) << "nothing more said";
}

}  // namespace
