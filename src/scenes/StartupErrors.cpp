// Keeps the first bad-asset line for the application to stop on.
#include "scenes/StartupErrors.h"

#include "engine/Engine.h"

namespace tess::scenes {
namespace {
std::string& firstError() {
    static std::string e;
    return e;
}
}  // namespace

void reportStartupError(const std::string& line) {
    if (firstError().empty()) firstError() = line;
    if (eng::Engine::exists()) eng::engine().log().warning(line);
}

const std::string& startupError() { return firstError(); }
void clearStartupError() { firstError().clear(); }

}  // namespace tess::scenes
