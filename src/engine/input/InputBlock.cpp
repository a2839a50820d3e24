// Input blocks: counted by the engine, released by their owners.
#include "engine/input/InputBlock.h"

#include "engine/Engine.h"

namespace eng {

InputBlock::InputBlock(Engine& engine) : engine_(&engine) { engine.blockInput(); }

InputBlock& InputBlock::operator=(InputBlock&& other) noexcept {
    if (this != &other) {
        release();
        engine_ = other.engine_;
        other.engine_ = nullptr;
    }
    return *this;
}

void InputBlock::release() {
    if (engine_ && Engine::exists() && &Engine::current() == engine_) engine_->unblockInput();
    engine_ = nullptr;
}

}  // namespace eng
