// How wide and tall a text is drawn in the game's font at a pixel size, and the size at which it
// fits a box. The same answer on every backend, headless too, so that tests can check it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace eng {

class TextMetrics {
public:
    // The game's font, read through the engine's asset access.
    static constexpr const char* fontAsset = "fonts/DejaVuSans-Bold.ttf";
    // A drawn line is this many pixel sizes tall (the font's ascent plus descent).
    static constexpr float lineHeight = 1.17f;

    // fontData: the bytes of the TrueType file (kept). Empty: an estimate from the text's length.
    explicit TextMetrics(std::string fontData);
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    bool measuresGlyphs() const;
    // Width in pixels of one line of UTF-8 text at a whole pixel size.
    float width(const std::string& text, int pixelSize);
    // The largest whole pixel size, at most `pixelSize`, at which the text fits `box` (width
    // and line height); at least 1.
    float fit(const std::string& text, float pixelSize, Vec2 box);

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::unordered_map<std::string, float> widths_;
};

}  // namespace eng
