// Component helpers that need the engine.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }

void Component::startTask(Task task) { engine().tasks().start(*this, std::move(task)); }

void Component::stopAllTasks() { engine().tasks().stopAll(*this); }

}  // namespace eng
