// What one frame draws, recorded by the engine and handed to the backend.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class DrawSpace { World, Screen };
enum class DrawKind { Sprite, Text, Particle };
enum class TextAlign { Left, Center, Right };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawSpace space = DrawSpace::World;
    const Sprite* sprite = nullptr;  // may be null: a plain coloured rectangle
    Rect rect;                       // world units (World) or pixels from the lower-left (Screen)
    Color color;
    int order = 0;      // sorting order within its space; larger draws later
    float fill = 1.0f;  // images filled from the left, 0..1
    bool additive = false;
    std::string text;    // Text items
    float fontSize = 0;  // pixels
    TextAlign align = TextAlign::Center;
    std::string object;  // name of the object that drew it (tests and screenshots)
    // A decoration drifting on its own: a frame in which nothing else changes is still a
    // quiet one, and the window may move it at its idle frame rate.
    bool ambient = false;
};

// The view of the main camera for world items.
struct CameraView {
    Vec2 center;
    float halfHeight = 5.0f;
    float aspect = 9.0f / 16.0f;
    Color background{0, 0, 0, 1};
};

struct DrawList {
    Vec2i screen{1080, 1920};
    bool hasCamera = false;
    CameraView camera;
    // World items first (sorted by order), then screen items (sorted by canvas, then tree order).
    std::vector<DrawItem> items;
    // Scenes are loading: the next frame is wanted at once, and a window does not pace this
    // one to its frame rate (the loading screen's frames are not the player's to wait for).
    bool loading = false;

    void clear() {
        items.clear();
        hasCamera = false;
    }
};

}  // namespace eng
