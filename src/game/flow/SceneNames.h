// The game's scenes: the path each is loaded from and the name it goes by once loaded.
#pragma once

#include <string_view>

namespace tess {

struct SceneName {
    const char* path;  // what SceneManager::loadAdditive loads
    const char* name;  // what SceneManager::find and unload look up: the last part of the path
};

inline constexpr SceneName kStartupScene{"Scenes/Startup", "Startup"};
inline constexpr SceneName kBaseScene{"Scenes/Base", "Base"};
inline constexpr SceneName kGameScene{"Scenes/GameScene", "GameScene"};
inline constexpr SceneName kScoreScene{"Scenes/Score", "Score"};

namespace detail {
constexpr bool nameEndsPath(SceneName s) {
    std::string_view path(s.path), name(s.name);
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}
static_assert(nameEndsPath(kStartupScene) && nameEndsPath(kBaseScene) && nameEndsPath(kGameScene) &&
              nameEndsPath(kScoreScene));
}  // namespace detail

}  // namespace tess
