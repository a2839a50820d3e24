// The tagged-descendant search that lists a block's squares in a fixed, depth-first order.
#include "game/blocks/Helper.h"

namespace tess {

namespace {
void collect(const eng::GameObject& parent, const std::string& tag, std::vector<eng::GameObject*>& out) {
    for (const auto& child : parent.children()) {
        if (child->tag() == tag) out.push_back(child.get());
        if (!child->children().empty()) collect(*child, tag, out);
    }
}
}  // namespace

std::vector<eng::GameObject*> Helper::FindObjectsWithTag(const eng::GameObject& parent, const std::string& tag) {
    std::vector<eng::GameObject*> out;
    collect(parent, tag, out);
    return out;
}

}  // namespace tess
