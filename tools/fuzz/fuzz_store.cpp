// Fuzz target: the encrypted store's open, commit and reopen over any file. Whatever the file
// holds, the store opens (keeping a bad file aside), a value committed reads back after a
// reopen, and no bad file is ever lost.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/FilePreferenceStore.h"

namespace {
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine().log().clear();
    const auto dir = fuzz::scratch();
    const std::string path = (dir / "preferences.dat").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(path, bytes);
    const std::string password = "pw4fuzz", salt = "0123456789abcdef";
    {
        eng::FilePreferenceStore store(path);
        fuzz::require(store.open(password, salt), "any file opens");
        // A file that did not open as ours went aside whole.
        if (std::filesystem::exists(path + ".corrupt-1"))
            fuzz::require(std::filesystem::file_size(path + ".corrupt-1") == size, "a bad file is kept whole");
        store.setInt("fuzzed", static_cast<int>(size));
        store.setString("text", hex(bytes.substr(0, 32)));
        fuzz::require(store.commit(), "a commit succeeds");
    }
    eng::FilePreferenceStore again(path);
    fuzz::require(again.open(password, salt), "the committed file opens");
    fuzz::require(again.getInt("fuzzed", -1) == static_cast<int>(size), "the committed value reads back");
    fuzz::require(again.getString("text") == hex(bytes.substr(0, 32)), "the committed text reads back");
    fuzz::require(!std::filesystem::exists(path + ".corrupt-2"), "a file we wrote is never kept aside");
    return 0;
}
