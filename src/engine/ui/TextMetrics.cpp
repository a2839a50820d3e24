// Text measured with FreeType over the game's own font: glyph advances and kerning at the size
// the window draws, so a text that fits here fits on screen.
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

#ifdef TESSARINE_WITH_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace eng {

namespace {
// Decodes one UTF-8 code point at `i` and moves past it; a broken byte reads as itself.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (i + static_cast<std::size_t>(extra) >= s.size() + (extra ? 0 : 1)) extra = 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}
}  // namespace

struct TextMetrics::Face {
    std::string data;
#ifdef TESSARINE_WITH_FREETYPE
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
#endif
};

TextMetrics::TextMetrics(std::string fontData) : face_(std::make_unique<Face>()) {
    face_->data = std::move(fontData);
#ifdef TESSARINE_WITH_FREETYPE
    if (face_->data.empty() || FT_Init_FreeType(&face_->library) != 0) return;
    if (FT_New_Memory_Face(face_->library, reinterpret_cast<const FT_Byte*>(face_->data.data()),
                           static_cast<FT_Long>(face_->data.size()), 0, &face_->face) != 0)
        face_->face = nullptr;
#endif
}

TextMetrics::~TextMetrics() = default;

bool TextMetrics::measuresGlyphs() const {
#ifdef TESSARINE_WITH_FREETYPE
    return face_->face != nullptr;
#else
    return false;
#endif
}

float TextMetrics::width(const std::string& text, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    float w = 0;
#ifdef TESSARINE_WITH_FREETYPE
    if (FT_Face f = face_->face) {
        if (face_->size != pixelSize) {
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
            face_->size = pixelSize;
        }
        FT_UInt previous = 0;
        FT_Pos pen = 0;
        for (std::size_t i = 0; i < text.size();) {
            FT_UInt glyph = FT_Get_Char_Index(f, nextCodePoint(text, i));
            if (previous && glyph && FT_HAS_KERNING(f)) {
                FT_Vector k;
                if (FT_Get_Kerning(f, previous, glyph, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
            }
            if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) pen += f->glyph->advance.x;
            previous = glyph;
        }
        w = static_cast<float>(pen) / 64.0f;
    }
#endif
    if (!measuresGlyphs()) {
        // Without the font: a bold face's wide average, so that the estimate errs on the wide side.
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); ++n) nextCodePoint(text, i);
        w = 0.72f * static_cast<float>(pixelSize) * static_cast<float>(n);
    }
    // Strings change every frame while a number counts up; the cache starts afresh now and then.
    if (widths_.size() > 4096) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

float TextMetrics::fit(const std::string& text, float pixelSize, Vec2 box) {
    int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (box.y > 0) size = std::min(size, std::max(1, static_cast<int>(std::floor(box.y / lineHeight))));
    if (box.x <= 0 || text.empty()) return static_cast<float>(size);
    float w = width(text, size);
    if (w <= box.x) return size == static_cast<int>(std::lround(pixelSize)) ? pixelSize : static_cast<float>(size);
    // Width grows about in step with the size; a step or two down settles the rounding.
    size = std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * box.x / w)));
    while (size > 1 && width(text, size) > box.x) --size;
    return static_cast<float>(size);
}

}  // namespace eng
