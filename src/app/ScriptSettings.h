// The script runner's view of the settings panel: every setting it shows, by a short name, read
// and set as a player would leave them.
#pragma once

#include <string>
#include <vector>

namespace tess {

class ScriptSettings {
public:
    // `NAME VALUE` per setting the panel shows, in the panel's order: switches as 0 or 1, the
    // language as its stored value (EN, FR, ...), the look as system, light, dark or contrast.
    static std::vector<std::string> lines();
    // Sets one; answers why not (an unknown name, a value it cannot take, no game yet), or an
    // empty string. The change is kept as a tap in the panel would keep it.
    static std::string set(const std::string& name, const std::string& value);
};

}  // namespace tess
