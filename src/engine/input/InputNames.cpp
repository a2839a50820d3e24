// The names of keys and pad buttons that scripts and tests use.
#include <array>
#include <utility>

#include "engine/backend/InputService.h"

namespace eng {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 14> kKeys{{
    {"1", Key::One},
    {"2", Key::Two},
    {"3", Key::Three},
    {"tab", Key::Tab},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"return", Key::Return},
    {"space", Key::Space},
    {"escape", Key::Escape},
    {"backspace", Key::Backspace},
    {"b", Key::B},
    {"h", Key::H},
}};

constexpr std::array<std::pair<std::string_view, PadButton>, 12> kButtons{{
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"start", PadButton::Start},
    {"back", PadButton::Back},
    {"dpup", PadButton::DpUp},
    {"dpdown", PadButton::DpDown},
    {"dpleft", PadButton::DpLeft},
    {"dpright", PadButton::DpRight},
    {"leftshoulder", PadButton::LeftShoulder},
    {"rightshoulder", PadButton::RightShoulder},
}};

template <class Table, class T>
bool lookUp(const Table& table, std::string_view name, T& out) {
    for (const auto& [n, v] : table)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

template <class Table, class T>
std::string_view nameIn(const Table& table, T value) {
    for (const auto& [n, v] : table)
        if (v == value) return n;
    return "?";
}

}  // namespace

bool keyNamed(std::string_view name, Key& out) { return lookUp(kKeys, name, out); }
bool padButtonNamed(std::string_view name, PadButton& out) { return lookUp(kButtons, name, out); }
std::string_view nameOf(Key key) { return nameIn(kKeys, key); }
std::string_view nameOf(PadButton button) { return nameIn(kButtons, button); }

}  // namespace eng
