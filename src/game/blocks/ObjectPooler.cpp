// Makes the pool's copies at scene start and lends inactive ones by template name.
#include "game/blocks/ObjectPooler.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace tess {

eng::Ref<ObjectPooler> ObjectPooler::SharedInstance;

void ObjectPooler::onCreate() { SharedInstance = this; }

void ObjectPooler::onStart() {
    for (const auto& item : itemsToPool) {
        const eng::GameObject* original = item.objectToPool.get();
        if (!original) continue;
        for (int k = 0; k < item.amountToPool; ++k) makeCopy(*original);
    }
}

eng::GameObject& ObjectPooler::makeCopy(const eng::GameObject& original) {
    // Copies are roots of the pool's scene, so that world placement ignores the pool's object.
    eng::GameObject& copy = eng::engine().instantiate(original, nullptr, gameObject().scene());
    std::vector<eng::SpriteRenderer*> renderers;
    copy.getComponentsInChildren(renderers, true);
    for (auto* r : renderers) r->sprite = Yellow;
    copy.setActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

eng::GameObject* ObjectPooler::GetPooledObject(const std::string& name) {
    for (const auto& ref : pooledObjects) {
        eng::GameObject* go = ref.get();
        if (go && !go->destroyed() && !go->activeInHierarchy() && go->templateName() == name) return go;
    }
    for (const auto& item : itemsToPool) {
        const eng::GameObject* original = item.objectToPool.get();
        if (original && original->name() == name && item.shouldExpand) return &makeCopy(*original);
    }
    return nullptr;
}

}  // namespace tess
