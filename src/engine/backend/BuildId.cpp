// The build-id note of the executable, found through the program headers the loader keeps.
#include "engine/backend/BuildId.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>

#include <cstring>
#endif

namespace eng {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

int fromExecutable(dl_phdr_info* info, std::size_t, void* data) {
    auto* out = static_cast<std::string*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // Notes are padded to the segment's alignment: 4 bytes, or 8 for some segments.
        const std::size_t align = ph.p_align == 8 ? 8 : 4;
        auto pad = [align](std::size_t n) { return (n + align - 1) & ~(align - 1); };
        const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = p + ph.p_memsz;
        while (static_cast<std::size_t>(end - p) >= sizeof(ElfW(Nhdr))) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const unsigned char* name = p + sizeof note;
            const std::size_t descAt = sizeof note + pad(note.n_namesz);
            const std::size_t next = descAt + pad(note.n_descsz);
            if (next > static_cast<std::size_t>(end - p)) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char digits[] = "0123456789abcdef";
                for (std::size_t k = 0; k < note.n_descsz; ++k) {
                    const unsigned char b = p[descAt + k];
                    *out += digits[b >> 4];
                    *out += digits[b & 15];
                }
                return 1;
            }
            p += next;
        }
    }
    // The first object the loader lists is the executable: the libraries are not looked at.
    return 1;
}

}  // namespace

std::string executableBuildId() {
    static const std::string id = [] {
        std::string out;
        dl_iterate_phdr(fromExecutable, &out);
        return out;
    }();
    return id;
}
#else
std::string executableBuildId() { return {}; }
#endif

}  // namespace eng
