// What the object model asks of whatever runs it (the engine): deferred destruction, the frame
// tasks of a component, and a place for warnings. Through this the core needs nothing above it.
#pragma once

#include <string>

namespace eng {

class Component;
class GameObject;
struct Task;

class Runtime {
public:
    virtual void requestDestroy(GameObject& go) = 0;
    virtual void startTask(Component& owner, Task&& task) = 0;
    virtual void stopTasks(Component& owner) = 0;
    virtual void warn(const std::string& message) = 0;

    // The runtime of this run, or nullptr when none exists.
    static Runtime* current() { return current_; }
    // The same, throwing std::logic_error with a message that says what to do when there is none.
    static Runtime& require();

protected:
    Runtime() = default;
    ~Runtime() = default;
    // A runtime makes itself the current one for as long as it lives.
    static void setCurrent(Runtime* r) { current_ = r; }

private:
    static inline Runtime* current_ = nullptr;
};

}  // namespace eng
