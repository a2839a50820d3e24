// The point hit test over hit shapes of shown, scaled and nested objects.
#include <gtest/gtest.h>

#include "../core/TestWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using enginetest::TestWorld;

// The hit shapes come from the objects' world transforms, so every expected edge below is the box
// size and offset multiplied by the scale of the object and its parents. The answer is compared by
// name, because the object returned has to be the one holding the collider, not its parent.
TEST(HitTest, OverlapPointHonoursScaleAndAnswersTheShapesObject) {
    TestWorld w;
    eng::Scene& s = w.load("Hits", [](eng::Scene& sc) {
        // A tray block: scaled 0.4 as it rests, its shape on a child square.
        auto& block = sc.createRoot("Block");
        block.transform().localPosition = {2, -6, 0};
        block.transform().localScale = {0.4f, 0.4f, 1};
        auto& square = block.addChild("Square");
        square.transform().localPosition = {1, 0, 0};  // world (2.4, -6)
        // The parent's 0.4 scale shrinks this unit box to 0.4 a side, so it covers x 2.2 to 2.6
        // and y -6.2 to -5.8.
        square.addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1}, eng::Vec2{0, 0});
        auto& wide = sc.createRoot("Wide");
        wide.transform().localPosition = {-3, 3, 0};
        wide.transform().localScale = {3, 1, 1};
        // The offset is scaled too: 0.5 * 3 = 1.5, and -3 + 1.5 gives the centre -1.5. The box is
        // 3 wide and covers x -3 to 0.
        wide.addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1}, eng::Vec2{0.5f, 0});  // centre (-1.5, 3)
    });
    struct Case {
        eng::Vec2 point;
        const char* hit;  // nullptr: nothing
    };
    // Each shape is probed at its centre, just inside an edge or corner and just outside. The
    // point (2, -6) is Block's own position, which lies left of its child's box at 2.2.
    for (Case c : {Case{{2.4f, -6}, "Square"}, Case{{2.59f, -5.81f}, "Square"}, Case{{2.65f, -6}, nullptr},
                   Case{{2.0f, -6}, nullptr}, Case{{-1.5f, 3}, "Wide"}, Case{{-2.95f, 3.4f}, "Wide"},
                   Case{{-3.1f, 3}, nullptr}, Case{{0.05f, 3}, nullptr}}) {
        eng::GameObject* g = eng::Physics2D::overlapPoint(c.point);
        if (c.hit) {
            ASSERT_NE(g, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(g->name(), c.hit);
        } else {
            EXPECT_EQ(g, nullptr) << c.point.x << "," << c.point.y << " hit " << (g ? g->name() : "");
        }
    }
    (void)s;
}

TEST(HitTest, HiddenAndDestroyedObjectsAreNotHit) {
    TestWorld w;
    eng::Scene& s = w.load("Hits", [](eng::Scene& sc) {
        auto& a = sc.createRoot("A");
        a.addComponent<eng::BoxCollider2D>();
        auto& parent = sc.createRoot("Parent");
        parent.transform().localPosition = {5, 0, 0};
        parent.addChild("B").addComponent<eng::BoxCollider2D>();
    });
    eng::GameObject& a = *s.findRoot("A");
    // This must hit first, or the null answers after hiding would prove nothing.
    ASSERT_EQ(eng::Physics2D::overlapPoint({0, 0}), &a);
    a.setActive(false);
    EXPECT_EQ(eng::Physics2D::overlapPoint({0, 0}), nullptr);
    a.setActive(true);
    EXPECT_EQ(eng::Physics2D::overlapPoint({0, 0}), &a);

    eng::GameObject& parent = *s.findRoot("Parent");
    ASSERT_NE(eng::Physics2D::overlapPoint({5, 0}), nullptr);
    parent.setActive(false);  // hidden through its parent
    EXPECT_EQ(eng::Physics2D::overlapPoint({5, 0}), nullptr);
    parent.setActive(true);
    parent.destroy();  // going at the end of the frame: no longer hit
    EXPECT_EQ(eng::Physics2D::overlapPoint({5, 0}), nullptr);
    w.frames(1);
    EXPECT_EQ(eng::Physics2D::overlapPoint({5, 0}), nullptr);
}
