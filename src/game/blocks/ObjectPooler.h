// The pool of block copies and particle bursts: copies are made up front and lent while inactive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/blocks/ObjectPoolItem.h"

namespace tess {

class ObjectPooler : public eng::Cloneable<ObjectPooler> {
public:
    static eng::Ref<ObjectPooler> SharedInstance;

    // Set in the scene.
    std::vector<ObjectPoolItem> itemsToPool;
    const eng::Sprite* Yellow = nullptr;

    // Every copy made, in the order made; the pool keeps them for the life of its scene.
    std::vector<eng::Ref<eng::GameObject>> pooledObjects;

    // An inactive copy of the template named `name` (left inactive), a new one when every copy
    // is lent and the row may expand, or nullptr.
    eng::GameObject* GetPooledObject(const std::string& name);

    // Runs when the pool's object is first shown: records the shared instance.
    void onCreate() override;
    // Runs once when the scene starts: makes the configured copies. Must not hand any out.
    void onStart() override;

private:
    eng::GameObject& makeCopy(const eng::GameObject& original);
};

}  // namespace tess
