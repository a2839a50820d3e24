// Holds every input back while it lives: a full-screen card or a screen change in progress
// takes the pointer and the back key, so nothing under it reacts.
#pragma once

namespace eng {

class Engine;

class InputBlock {
public:
    InputBlock() = default;
    // Blocks the input of `engine` until this is released or destroyed.
    explicit InputBlock(Engine& engine);
    ~InputBlock() { release(); }
    InputBlock(InputBlock&& other) noexcept : engine_(other.engine_) { other.engine_ = nullptr; }
    InputBlock& operator=(InputBlock&& other) noexcept;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    bool active() const { return engine_ != nullptr; }
    // Gives the input back; a block whose engine is already gone does nothing.
    void release();

private:
    Engine* engine_ = nullptr;
};

}  // namespace eng
