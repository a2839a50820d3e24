// Component helpers that need the runtime.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Task.h"

namespace eng {

// Dereferences owner_, which stays null until GameObject::attach or cloneTree sets it, so a
// component's constructor must not call this.
Transform& Component::transform() const { return owner_->transform(); }

void Component::startTask(Task task) { Runtime::require().startTask(*this, std::move(task)); }

void Component::stopAllTasks() { Runtime::require().stopTasks(*this); }

}  // namespace eng
