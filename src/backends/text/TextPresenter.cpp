// Prints each frame's draw list.
#include "backends/text/TextPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace eng {
namespace {

const char* kindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Sprite: return "sprite";
        case DrawKind::Text: return "text";
        case DrawKind::Particle: return "particle";
    }
    return "?";
}

unsigned channel(float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A name or a text as one field: quoted, with quotes, backslashes and line breaks escaped.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

}  // namespace

void TextPresenter::show(const DrawList& list) {
    out_ << "frame " << ++frames_ << ' ' << list.screen.x << 'x' << list.screen.y << (list.loading ? " loading" : "")
         << '\n';
    char line[160];
    for (const DrawItem& item : list.items) {
        std::snprintf(line, sizeof line, "  %s %s %.2f %.2f %.2f %.2f #%02X%02X%02X%02X", kindName(item.kind),
                      item.space == DrawSpace::World ? "world" : "screen", static_cast<double>(item.rect.x),
                      static_cast<double>(item.rect.y), static_cast<double>(item.rect.w),
                      static_cast<double>(item.rect.h), channel(item.color.r), channel(item.color.g),
                      channel(item.color.b), channel(item.color.a));
        out_ << line << ' ' << quoted(item.object);
        if (item.sprite) out_ << " sprite " << quoted(item.sprite->name);
        if (item.kind == DrawKind::Text) out_ << " text " << quoted(item.text);
        out_ << '\n';
    }
}

}  // namespace eng
