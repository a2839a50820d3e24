// Scoped handlers: a subscription removes its handler when it goes, and a component's
// while-shown handlers go when its object is hidden or destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "TestWorld.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace {

TEST(Subscription, RemovesItsHandlerWhenItGoesWhicheverOfTheTwoGoesFirst) {
    eng::Event<int> event;
    std::vector<int> heard;
    std::optional<eng::Subscription> held = event.listen([&](int v) { heard.push_back(v); });
    event.add([&](int v) { heard.push_back(-v); });
    event.raise(1);

    eng::Subscription moved = std::move(*held);
    held.reset();  // the moved-from subscription holds nothing
    event.raise(2);
    eng::Subscription copy(moved);  // a copy holds nothing either
    EXPECT_FALSE(copy.active());
    copy.reset();
    event.raise(3);
    moved = eng::Subscription();  // replacing it removes the handler
    event.raise(4);
    EXPECT_EQ(heard, (std::vector<int>{1, -1, 2, -2, 3, -3, -4}));

    auto gone = std::make_unique<eng::Event<>>();
    eng::Subscription outlives = gone->listen([] {});
    EXPECT_TRUE(outlives.active());
    gone.reset();
    EXPECT_FALSE(outlives.active());
    outlives.reset();  // the event is gone: nothing to remove, nothing touched
}

// Listens to a shared event while shown and counts what it hears.
struct Listener : eng::Cloneable<Listener> {
    eng::Event<>* event = nullptr;
    int* heard = nullptr;
    void onShow() override {
        listenWhileShown(*event, [this] { ++*heard; });
    }
};

TEST(Subscription, WhileShownHandlersGoWhenTheObjectIsHiddenOrDestroyed) {
    enginetest::TestWorld w;
    eng::Event<> event;
    int heard = 0;
    eng::Scene& scene = w.load("S", [&](eng::Scene& s) {
        auto& l = s.createRoot("Menu").addComponent<Listener>();
        l.event = &event;
        l.heard = &heard;
    });
    eng::GameObject* menu = scene.findRoot("Menu");
    event.raise();
    EXPECT_EQ(heard, 1);
    menu->setActive(false);
    event.raise();
    EXPECT_EQ(heard, 1);
    menu->setActive(true);  // shown again: one handler, not two
    event.raise();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(event.size(), 1u);
    menu->destroy();
    w.frames(1);
    event.raise();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(event.empty());
}

}  // namespace
