// The slot table behind Ref<T>.
#include "engine/core/Object.h"

namespace eng {
namespace {
// Objects are registered in a growing table and looked up by index and generation. Freed indices
// go on a stack, and the latest one freed is the first reused. The tables are function-local
// statics, built on first use, so objects created during static initialisation can register too.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty
    return s;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
std::size_t& live() {
    static std::size_t n = 0;
    return n;
}
}  // namespace

Handle ObjectRegistry::add(Object* object) {
    auto& s = slots();
    std::uint32_t index;
    if (!freeSlots().empty()) {
        index = freeSlots().back();
        freeSlots().pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    ++live();
    return {index, s[index].generation};
}

void ObjectRegistry::remove(Handle handle) {
    auto& s = slots();
    if (handle.index == 0 || handle.index >= s.size()) return;
    Slot& slot = s[handle.index];
    // A stale or repeated removal stops here and cannot free the slot's present owner.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // If slot 5 is freed at generation 1, its next object gets {5, 2}, and an old {5, 1} finds
    // nullptr.
    ++slot.generation;
    freeSlots().push_back(handle.index);
    --live();
}

Object* ObjectRegistry::find(Handle handle) {
    auto& s = slots();
    if (handle.index == 0 || handle.index >= s.size()) return nullptr;
    const Slot& slot = s[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::liveCount() { return live(); }

}  // namespace eng
