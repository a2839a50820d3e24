// Static helpers shared by the board code: the depth-first search for tagged descendants.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace tess {

class Helper {
public:
    // Every descendant of `parent` (not `parent` itself) whose tag is `tag`, depth first in
    // pre-order, inactive ones included.
    static std::vector<eng::GameObject*> FindObjectsWithTag(const eng::GameObject& parent, const std::string& tag);
};

}  // namespace tess
