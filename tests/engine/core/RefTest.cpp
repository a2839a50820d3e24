// Ref handles read empty once their target is gone, and copies of templates remap their
// internal references.
#include <gtest/gtest.h>

#include "TestWorld.h"

using enginetest::Recorder;
using enginetest::TestWorld;

namespace {

// Holds references into its own hierarchy and one outside it.
struct Holder : eng::Cloneable<Holder> {
    eng::Ref<eng::GameObject> part;
    eng::Ref<Recorder> partComponent;
    eng::Ref<eng::GameObject> outside;
    // Every reference goes through the map, the outside one too: a target that was not part of the
    // copied template must come out unchanged, and the test checks that.
    void remapRefs(const eng::CloneMap& m) override {
        part.remap(m);
        partComponent.remap(m);
        outside.remap(m);
    }
};

}  // namespace

TEST(Ref, EmptyAfterDestroyAndNotRevivedByASlotReuse) {
    TestWorld w;
    eng::Scene& s = w.load("Refs", [](eng::Scene& sc) {
        auto& a = sc.createRoot("A");
        a.addComponent<Recorder>();
        a.addChild("Kid");
    });
    eng::GameObject& a = *s.findRoot("A");
    eng::Ref<eng::GameObject> objRef(&a);
    eng::Ref<Recorder> compRef(a.getComponent<Recorder>());
    eng::Ref<eng::GameObject> kidRef(a.findChild("Kid"));
    // Taken by value while the object lives, since the ref reads empty later and the freed slot's
    // index is still needed below.
    eng::Handle old = objRef.handle();

    // destroy() leaves the object reachable until the frame ends, so the refs turn empty only
    // after frames(1).
    a.destroy();
    EXPECT_TRUE(objRef && compRef && kidRef) << "valid until the end of the frame";
    w.frames(1);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(objRef.get(), nullptr);

    // New objects take the freed slots; the old handle must not see them.
    bool reused = false;
    // Each new root also gets a Recorder, so component slots are taken again as well as object
    // slots. One index match is enough to set the flag for good.
    for (int i = 0; i < 8; ++i) {
        auto& n = s.createRoot("New" + std::to_string(i));
        n.addComponent<Recorder>();
        reused = reused || n.handle().index == old.index;
    }
    // Without a slot known to be taken again, the three checks below could pass while proving
    // nothing about stale handles.
    EXPECT_TRUE(reused) << "the fixture should reuse the slot it means to test";
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(kidRef);
}

TEST(Ref, InstantiateKeepsTheTemplateNameAndRemapsInternalRefs) {
    TestWorld w;
    eng::Scene& s = w.load("Copies", [](eng::Scene& sc) {
        sc.createRoot("Elsewhere");
        auto& block = sc.createRoot("Block");
        // Switched off so the copy has a flag to inherit that differs from a fresh object's.
        block.setActive(false);
        auto& square = block.addChild("Square");
        square.setTag("SpriteBlock");
        square.addComponent<Recorder>();
        auto& h = block.addComponent<Holder>();
        h.part = eng::Ref<eng::GameObject>(&square);
        // Points at a component on a child, so the copy has to remap components as well as
        // objects, across levels of the hierarchy.
        h.partComponent = eng::Ref<Recorder>(square.getComponent<Recorder>());
        h.outside = eng::Ref<eng::GameObject>(sc.findRoot("Elsewhere"));
    });
    eng::GameObject& tmpl = *s.findRoot("Block");
    eng::GameObject& copy = w.engine.instantiate(tmpl, nullptr, &s);

    EXPECT_EQ(copy.templateName(), "Block");
    EXPECT_EQ(copy.name(), "Block");
    EXPECT_FALSE(copy.activeSelf()) << "the copy keeps the template's active flag";
    EXPECT_EQ(copy.scene(), &s);
    ASSERT_NE(copy.findChild("Square"), nullptr);
    EXPECT_EQ(copy.findChild("Square")->tag(), "SpriteBlock");
    EXPECT_TRUE(copy.findChild("Square")->templateName().empty()) << "only the root carries the template name";

    Holder* h = copy.getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // Compared by address with the copy's own child; a plain member copy would still point at the
    // template's Square.
    EXPECT_EQ(h->part.get(), copy.findChild("Square"));
    EXPECT_EQ(h->partComponent.get(), copy.findChild("Square")->getComponent<Recorder>());
    EXPECT_EQ(h->outside.get(), s.findRoot("Elsewhere")) << "a reference out of the template stays";
    EXPECT_EQ(tmpl.getComponent<Holder>()->part.get(), tmpl.findChild("Square")) << "the template is untouched";

    // A copy of a copy still names the first template; copies are placed under a parent too.
    eng::GameObject& parent = *s.findRoot("Elsewhere");
    // The source's refs were already remapped once, so this copy must remap them again, from the
    // first copy's child to its own.
    eng::GameObject& second = w.engine.instantiate(copy, &parent);
    EXPECT_EQ(second.templateName(), "Block");
    EXPECT_EQ(second.parent(), &parent);
    EXPECT_EQ(second.getComponent<Holder>()->part.get(), second.findChild("Square"));
}

TEST(Ref, ActiveCopyInAShownPlaceLivesAtOnce) {
    std::vector<std::string> log;
    TestWorld w;
    eng::Scene& s = w.load("Live", [&](eng::Scene& sc) {
        auto& t = sc.createRoot("T");
        t.setActive(false);
        t.addComponent<Recorder>(&log);
        sc.createRoot("Holder");
    });
    // The template stays inactive, so whatever reaches the log comes from the copy, which writes
    // to the same vector.
    eng::GameObject& copy = w.engine.instantiate(*s.findRoot("T"), s.findRoot("Holder"));
    EXPECT_TRUE(log.empty());
    // No frame is run: create, show and start all happen inside this call, in that order.
    copy.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"T:create", "T:show", "T:start"}));
}
