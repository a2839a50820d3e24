// Every byte of a small valid store flipped, and the store cut at every length: each is found
// out, kept aside as it was, and the game starts from defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/services/FilePreferenceStore.h"

namespace {

// Tries single-byte damage and truncation exhaustively on one small store. A valid file is written
// once and read into memory, and all damaged versions are made from that copy. Each is then
// written to the same path and opened by a new store, which must start empty and move the file
// aside unchanged.
const std::string password = "pw4test";
const std::string salt = "0123456789abcdef";

TEST(StoreTamper, EveryFlippedByteAndEveryTruncationIsDetectedKeptAsideAndReplacedByDefaults) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    svctest::TempDir dir;
    const std::string path = dir.file("preferences.dat");
    {
        eng::FilePreferenceStore store(path);
        ASSERT_TRUE(store.open(password, salt));
        store.setInt("score", 4242);
        ASSERT_TRUE(store.commit());
    }
    const std::string valid = svctest::readFile(path);
    // Also keeps the test from passing on nothing: an empty file would give no cases to try.
    ASSERT_GT(valid.size(), 40u);

    std::vector<std::pair<std::string, std::string>> tampered;  // what, bytes
    for (std::size_t i = 0; i < valid.size(); ++i) {
        std::string b = valid;
        // XOR with 0xFF inverts all eight bits, so the byte differs whatever its value was.
        b[i] = static_cast<char>(b[i] ^ 0xFF);
        tampered.emplace_back("byte " + std::to_string(i) + " flipped", b);
    }
    // Runs from the empty file to one byte short; the full length is left out because it is the
    // valid store.
    for (std::size_t n = 0; n < valid.size(); ++n)
        tampered.emplace_back("cut at " + std::to_string(n), valid.substr(0, n));

    int detected = 0;
    for (const auto& [what, bytes] : tampered) {
        SCOPED_TRACE(what);
        svctest::writeFile(path, bytes);
        engine.log().clear();
        eng::FilePreferenceStore store(path);
        ASSERT_TRUE(store.open(password, salt));
        EXPECT_FALSE(store.hasKey("score"));
        EXPECT_EQ(store.getInt("score"), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(svctest::readFile(path + ".corrupt-1"), bytes);
        EXPECT_EQ(engine.log().count("kept it as " + path + ".corrupt-1"), 1u);
        detected += !store.hasKey("score") && std::filesystem::exists(path + ".corrupt-1");
        // Frees the name, so that the next case is kept as number 1 again.
        std::filesystem::remove(path + ".corrupt-1");
    }
    EXPECT_EQ(detected, static_cast<int>(tampered.size()));
}

}  // namespace
