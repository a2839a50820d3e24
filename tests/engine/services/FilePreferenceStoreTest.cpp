// The encrypted preference file: round trips, secrecy, damaged files and interrupted commits.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/DataFile.h"
#include "engine/services/FilePreferenceStore.h"

namespace {

// Runs eng::FilePreferenceStore against real files in a temporary directory and judges it by what
// a second store can read back. Most tests start from writeSample(), which leaves a valid file at
// path, then damage, move or link that file before opening a new store on it. A store is opened
// with password and salt, changed in memory by its setters, and put on disk by commit(). The
// engine's log is the other witness: warnings() counts what the store complained about, so a quiet
// run must end at zero.
const std::string password = "pw4test";
const std::string salt = "0123456789abcdef";

// Members are built in declaration order, and two of them depend on it: engine takes backend, and
// path is made from dir. Moving either above its source would use an object that does not exist
// yet.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};
    svctest::TempDir dir;
    std::string path = dir.file("preferences.dat");

    // The local store is gone when this returns, so a test that follows sees only the file. The
    // ASSERT lines leave this helper alone, not the calling test: after a failed commit the test
    // still runs on, with its own failures on top.
    void writeSample() {
        eng::FilePreferenceStore store(path);
        ASSERT_TRUE(store.open(password, salt));
        store.setString("language", "DE");
        store.setInt("music", 1);
        store.setInt("negative", -50);
        store.setString("prff", R"({"totalCoins":12})");
        ASSERT_TRUE(store.commit());
    }
    // Adds a bool per line, so the result is the number of warnings since the log was last
    // cleared. Lines of other levels do not count.
    std::size_t warnings() {
        std::size_t n = 0;
        for (auto& l : engine.log().lines()) n += l.level == eng::Log::Level::Warning;
        return n;
    }
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveIntoANewStoreWithTheirTypes) {
    writeSample();
    eng::FilePreferenceStore again(path);
    ASSERT_TRUE(again.open(password, salt));
    EXPECT_EQ(again.getString("language"), "DE");
    EXPECT_EQ(again.getInt("music"), 1);
    EXPECT_EQ(again.getInt("negative"), -50);
    EXPECT_EQ(again.getString("prff"), R"({"totalCoins":12})");
    // hasKey() tells a stored value from a fallback, which getInt() alone cannot do when the two
    // are equal.
    EXPECT_TRUE(again.hasKey("music"));
    EXPECT_FALSE(again.hasKey("sounds"));
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, AStringThatIsNotUtf8IsStillCommitted) {
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    // A lone 0x85 is a UTF-8 continuation byte with no lead byte, so the string is invalid as
    // text.
    store.setString("name", "ab\x85");
    store.setInt("music", 1);
    ASSERT_TRUE(store.commit());
    eng::FilePreferenceStore again(path);
    ASSERT_TRUE(again.open(password, salt));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The one bad byte becomes these
    // three, so the three-byte string comes back as five bytes while "ab" is untouched.
    EXPECT_EQ(again.getString("name"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(again.getInt("music"), 1);
}

TEST_F(FilePreferenceStoreTest, MissingOrMistypedValuesReadAsTheFallback) {
    writeSample();
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    EXPECT_EQ(store.getInt("sounds"), 0);
    EXPECT_EQ(store.getInt("sounds", 7), 7);
    EXPECT_EQ(store.getInt("language", 3), 3);  // a string is not an int
    // The mismatch works the other way too: the stored 1 is not turned into the text "1".
    EXPECT_EQ(store.getString("music", "none"), "none");
    store.setString("music", "loud");  // a key may change its type
    // The string took the place of the int under the same key, so the old 1 is no longer found and
    // the fallback comes back.
    EXPECT_EQ(store.getInt("music", -1), -1);
}

TEST_F(FilePreferenceStoreTest, FileHoldsNoReadableKeysOrValues) {
    writeSample();
    std::string bytes = svctest::readFile(path);
    // rfind() with position 0 can match only at index 0, which makes this a "starts with" test.
    // The tag at the front is plain text; the searches below cover what must not be.
    EXPECT_EQ(bytes.rfind("TSPF1", 0), 0u);
    // Only runs of four bytes or more: a shorter one turns up in random bytes now and then.
    for (const char* plain :
         {"language", "music", "prff", "totalCoins", "\"DE\"", "{\"language", password.c_str(), salt.c_str()})
        EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
    // A fresh nonce per commit: the same values saved again after a change give another file.
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    // The detour through 0 is needed: a commit of values the file already holds writes nothing, so
    // setting 1 straight away would leave the same bytes and the last check would fail.
    store.setInt("music", 0);
    ASSERT_TRUE(store.commit());
    store.setInt("music", 1);
    ASSERT_TRUE(store.commit());
    EXPECT_NE(svctest::readFile(path), bytes);
}

TEST_F(FilePreferenceStoreTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // damage edits the file's bytes in place, and openWith is the password for the later open. The
    // wrong password case leaves the bytes alone and changes only the key material.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string openWith;
    };
    const std::vector<Case> cases = {
        {"flipped byte", [](std::string& b) { b[b.size() / 2] ^= 0x20; }, password},
        {"truncated", [](std::string& b) { b.resize(20); }, password},
        {"empty", [](std::string& b) { b.clear(); }, password},
        {"plain json", [](std::string& b) { b = R"({"music":1})"; }, password},
        {"wrong password", [](std::string&) {}, "other12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and an empty log. Otherwise the kept files of the
        // case before would shift the numbers, and its warning would spoil the count of one.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        engine.log().clear();
        writeSample();
        std::string bytes = svctest::readFile(path);
        c.damage(bytes);
        svctest::writeFile(path, bytes);
        // An earlier kept file must survive: the new one takes the next number.
        svctest::writeFile(path + ".corrupt-1", "older");

        eng::FilePreferenceStore store(path);
        // Damage is no failure to the caller: open() still answers true, with an empty store, and
        // the only sign is the warning checked below.
        EXPECT_TRUE(store.open(c.openWith, salt));
        EXPECT_FALSE(store.hasKey("language"));
        // The bad file is moved rather than copied, so the path is free for the next commit.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(svctest::readFile(path + ".corrupt-1"), "older");
        EXPECT_EQ(svctest::readFile(path + ".corrupt-2"), bytes);
        // This has to be an ASSERT, since the next line takes back() of the log, which must not be
        // empty.
        ASSERT_EQ(warnings(), 1u);
        const std::string& line = engine.log().lines().back().text;
        EXPECT_NE(line.find(path + ".corrupt-2"), std::string::npos) << line;
        EXPECT_NE(line.find("defaults"), std::string::npos) << line;
        // The log may name the file but must not carry the password or the salt.
        for (auto& l : engine.log().lines()) {
            EXPECT_EQ(l.text.find(c.openWith), std::string::npos);
            EXPECT_EQ(l.text.find(salt), std::string::npos);
        }
        // The game goes on and saves afresh.
        store.setInt("music", 0);
        EXPECT_TRUE(store.commit());
        eng::FilePreferenceStore again(path);
        ASSERT_TRUE(again.open(c.openWith, salt));
        // The fallback of 5 differs from the stored 0, so a lost value cannot pass for a saved
        // one.
        EXPECT_EQ(again.getInt("music", 5), 0);
    }
}

TEST_F(FilePreferenceStoreTest, TemporaryFilesAreFreshAndNeverFollowALink) {
    writeSample();
    // Planted links at the old fixed name and at a name like the new ones: a commit must
    // write neither target, and the file it renames into place is the owner's alone.
    const std::string victim = dir.file("victim");
    svctest::writeFile(victim, "precious");
    std::filesystem::create_symlink(victim, path + ".tmp");
    svctest::writeFile(path + ".tmp-AAAAAA", "half-written garbage");
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    EXPECT_EQ(store.getString("language"), "DE");
    store.setString("language", "FR");
    ASSERT_TRUE(store.commit());
    // Had the commit opened the fixed ".tmp" name for writing, the bytes would have gone through
    // the link into this file.
    EXPECT_EQ(svctest::readFile(victim), "precious");
    // The mask drops bits outside the ordinary permissions before comparing. What remains must be
    // read and write for the owner, 0600, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    eng::FilePreferenceStore again(path);
    ASSERT_TRUE(again.open(password, salt));
    EXPECT_EQ(again.getString("language"), "FR");
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, ALinkedStoreStaysALinkAndItsTargetIsUpdated) {
    std::filesystem::create_directories(dir.file("real"));
    const std::string target = dir.file("real/prefs.dat");
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory. In the first round the target is missing and the commit creates it; in the second
    // it is replaced.
    std::filesystem::create_symlink("real/prefs.dat", path);  // relative, and dangling at first
    for (const char* language : {"DE", "FR"}) {
        eng::FilePreferenceStore store(path);
        ASSERT_TRUE(store.open(password, salt));
        store.setString("language", language);
        ASSERT_TRUE(store.commit());
        // Renaming a new file over path itself would replace the link with a plain file and leave
        // the target stale, so the store has to work on the resolved path.
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(store.realPath(), target);
        eng::FilePreferenceStore again(path);
        ASSERT_TRUE(again.open(password, salt));
        EXPECT_EQ(again.getString("language"), language);
    }
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, AFileAboveTheCapIsDamageAndIsNeverReadWhole) {
    writeSample();
    // One byte over the limit is the smallest size that must be refused.
    svctest::writeFile(path, std::string(eng::DataFile::maxBytes + 1, 'x'));
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    EXPECT_FALSE(store.hasKey("language"));
    // Only the size is compared, so the kept file need not be loaded to show that it was moved
    // whole.
    EXPECT_EQ(std::filesystem::file_size(path + ".corrupt-1"), eng::DataFile::maxBytes + 1);
    ASSERT_EQ(warnings(), 1u);
    EXPECT_NE(engine.log().lines().back().text.find("larger"), std::string::npos);
    EXPECT_EQ(eng::DataFile::read(path + ".corrupt-1").state, eng::DataFile::Contents::State::TooLarge);
}

TEST_F(FilePreferenceStoreTest, MissingFileOpensEmpty) {
    eng::FilePreferenceStore store(path);
    EXPECT_TRUE(store.open(password, salt));
    EXPECT_FALSE(store.hasKey("prff"));
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing is written before a commit
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, AFailedCommitWarnsWithTheRealCauseAndKeepsTheOldFile) {
    // The steps must come in this order. The sample is moved away and path becomes a link into an
    // existing, empty folder, so open() finds no file and starts empty. Only then does the folder
    // go, which leaves commit() with nowhere to write.
    writeSample();
    std::string before = svctest::readFile(path);
    // The store is a link into a folder that is gone: the temporary file cannot be made there.
    std::filesystem::create_directories(dir.file("gone"));
    std::filesystem::rename(path, dir.file("kept.dat"));
    std::filesystem::create_symlink(dir.file("gone/preferences.dat"), path);
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    // remove() deletes a directory only when it is empty, which holds here because opening the
    // store wrote nothing.
    std::filesystem::remove(dir.file("gone"));
    store.setString("language", "FR");
    EXPECT_FALSE(store.commit());
    ASSERT_EQ(warnings(), 1u);
    // This is the system's text for ENOENT, so the warning has to carry the error of the failed
    // step and not a general message.
    EXPECT_NE(engine.log().lines().back().text.find("No such file or directory"), std::string::npos)
        << engine.log().lines().back().text;
    EXPECT_EQ(svctest::readFile(dir.file("kept.dat")), before);
}

}  // namespace

// This test and the ones after it stand outside the unnamed namespace, but the fixture and
// constants are still visible, as such a namespace is open to the rest of its file.
TEST_F(FilePreferenceStoreTest, RemoveDeletesTheFileAndKeepAsideMovesItForALaterLook) {
    writeSample();
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    EXPECT_TRUE(store.remove());
    EXPECT_FALSE(std::filesystem::exists(path));
    // The values in memory go with the file; otherwise a later commit would bring them back.
    EXPECT_FALSE(store.hasKey("language"));
    EXPECT_TRUE(store.remove()) << "nothing to remove is no failure";
    // Still open: the next commit writes a new file.
    store.setInt("music", 0);
    ASSERT_TRUE(store.commit());

    // Returns the new name of the file. With no earlier kept file in the folder, numbering starts
    // at 1.
    const std::string kept = store.keepAside();
    EXPECT_EQ(kept, path + ".corrupt-1");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(store.hasKey("music"));
    eng::FilePreferenceStore look(kept);
    ASSERT_TRUE(look.open(password, salt));
    // The moved file is still a valid store: it opens under its new name with the same password
    // and salt.
    EXPECT_EQ(look.getInt("music", -1), 0);
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, ACommitOfWhatTheFileHoldsWritesNothingAndAnyChangeIsWritten) {
    // Each write has a fresh nonce, so the same bytes mean the file was not written again.
    writeSample();
    const std::string sample = svctest::readFile(path);
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    store.setString("language", "DE");  // the value it has
    // True means that the file holds the values, not that a write took place.
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(svctest::readFile(path), sample);

    store.setInt("music", 0);
    EXPECT_TRUE(store.commit());
    const std::string changed = svctest::readFile(path);
    EXPECT_NE(changed, sample);
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(svctest::readFile(path), changed) << "the store's own last write counts as on disk";

    // Gone from under the store, or removed by it: the next commit writes the file again.
    std::filesystem::remove(path);
    // The values are unchanged here, so comparing them alone would skip the write. The missing
    // file has to count as a difference.
    EXPECT_TRUE(store.commit());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(store.remove());
    EXPECT_TRUE(store.commit());
    eng::FilePreferenceStore look(path);
    ASSERT_TRUE(look.open(password, salt));
    EXPECT_FALSE(look.hasKey("language"));

    // A store written behind writes every commit (where there are threads to write behind on:
    // elsewhere writeBehind leaves the store writing in the caller, as above).
    if (eng::BackgroundWriter::available()) {
        const std::string before = svctest::readFile(path);
        eng::FilePreferenceStore behind(path);
        // Write-behind is switched on before open(), as in the other test that uses it.
        behind.writeBehind();
        ASSERT_TRUE(behind.open(password, salt));
        EXPECT_TRUE(behind.commit());
        // The commit may still be on its way to disk when it returns, so the file is read only
        // after flush().
        EXPECT_TRUE(behind.flush());
        EXPECT_NE(svctest::readFile(path), before);
    }
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(FilePreferenceStoreTest, AfterAFailedWriteTheSameValuesAreWrittenAgain) {
    writeSample();
    // The store is a link into a folder that goes away, then comes back.
    std::filesystem::create_directories(dir.file("away"));
    std::filesystem::rename(path, dir.file("away/preferences.dat"));
    std::filesystem::create_symlink(dir.file("away/preferences.dat"), path);
    eng::FilePreferenceStore store(path);
    ASSERT_TRUE(store.open(password, salt));
    // Renaming the folder leaves the link dangling, while the store keeps the values it has
    // already loaded.
    std::filesystem::rename(dir.file("away"), dir.file("moved"));
    store.setInt("music", 0);
    EXPECT_FALSE(store.commit());
    // The new folder is empty, so the value read at the end can only come from the second commit.
    // Remembering the values as written before the write succeeded would make that commit a no-op.
    std::filesystem::create_directories(dir.file("away"));
    EXPECT_TRUE(store.commit()) << "the values that failed are not taken as written";
    eng::FilePreferenceStore look(dir.file("away/preferences.dat"));
    ASSERT_TRUE(look.open(password, salt));
    EXPECT_EQ(look.getInt("music", -1), 0);
}

// The inner block is there so that the store's destructor runs before the last check opens the
// file.
TEST_F(FilePreferenceStoreTest, WrittenBehindTheFileEndsAtTheNewestCommitAndNothingComesBackAfterARemove) {
    {
        eng::FilePreferenceStore store(path);
        store.writeBehind();
        ASSERT_TRUE(store.open(password, salt));
        // Makes 201 commits, 0 to 200, and checks only the last value on disk. Commits in between
        // may be overtaken, but an older one must not land after a newer one.
        for (int i = 0; i <= 200; ++i) {
            store.setInt("move", i);
            EXPECT_TRUE(store.commit());
        }
        EXPECT_TRUE(store.flush());
        eng::FilePreferenceStore look(path);
        ASSERT_TRUE(look.open(password, salt));
        EXPECT_EQ(look.getInt("move", -1), 200);

        // A removal drops what was still to be written: the file stays gone.
        for (int i = 0; i < 50; ++i) {
            store.setInt("move", i);
            store.commit();
        }
        EXPECT_TRUE(store.remove());
        // Gives a leftover write the chance to land before the check, so one that outlived
        // remove() would show up as a file.
        EXPECT_TRUE(store.flush());
        EXPECT_FALSE(std::filesystem::exists(path));

        store.setInt("move", 7);
        store.commit();
    }  // the store's end writes what is pending
    eng::FilePreferenceStore look(path);
    ASSERT_TRUE(look.open(password, salt));
    // A result of -1 would mean the last commit was lost, and one from 0 to 49 that a write from
    // before the removal came back.
    EXPECT_EQ(look.getInt("move", -1), 7);
    EXPECT_EQ(warnings(), 0u);
}
