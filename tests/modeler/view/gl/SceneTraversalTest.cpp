/*
 * Tests how the scene graph is walked, using objects that record their draws and a frame whose
 * answers are set by the test. The traversal asks the frame whether an object is culled or outside
 * the pick region, draws it, descends to its children and reports pick candidates back to the
 * frame. Objects can also supply their own lists of what to draw, pass by pass. The order of
 * picks, the trace text and the push and pop balance together show the path taken.
 */
#include "view/gl/SceneTraversal.h"

#include "ZelDisplayObject.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// An object that records its draws; optionally walks itself in passes.
class CountingObject : public ZelDisplayObject
{
public:
    explicit CountingObject(const char* pName, bool bCullable = true) : m_bCullable(bCullable) { SetName(pName); }

    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "CountingObject"; }
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override
    {
        (void)nDetail;
        (void)pContext;
        // One entry per draw: the size gives the number of draws, the value whether the object was
        // culled at the time.
        m_vDraws.push_back(bCulled);
    }
    void DrawAfterChildren(RenderContext* pContext) override
    {
        (void)pContext;
        ++m_nAfterChildren;
    }
    bool IsCullable() const override { return m_bCullable; }
    // Setting the pass object is what switches this object to its own traversal.
    bool OverridesTraversal() const override { return m_pPassObject != nullptr; }
    bool GetTraversalPass(int nPass, std::vector<ZelDisplayObject*>& objects) override
    {
        (void)nPass;
        objects.push_back(m_pPassObject);
        return true; // never runs out
    }

    std::vector<bool> m_vDraws;
    int m_nAfterChildren = 0;
    bool m_bCullable;
    ZelDisplayObject* m_pPassObject = nullptr;
};

// A frame whose view and pick volumes hold every object not named in them.
class FakeFrame : public SceneTraversal::Frame
{
public:
    // Membership in a set decides, so a test controls culling and picking without any geometry.
    // The pick volume has a separate set, so the two can differ.
    bool IsCulled(ZelDisplayObject& object, bool) override { return m_culled.count(&object) != 0; }
    bool IsOutsidePick(ZelDisplayObject& object, bool) override { return m_outsidePick.count(&object) != 0; }
    bool IsViewingCamera(const ZelDisplayObject&) const override { return false; }
    bool IsShown(const ZelDisplayObject&) const override { return true; }
    int GetDetail(ZelDisplayObject&) override { return SceneTraversal::kFullDetail; }
    // Counted up here and down in PopObject; a balanced walk ends at 0.
    void PushObject(ZelDisplayObject&, bool) override { ++m_nDepth; }
    void PopObject() override { --m_nDepth; }
    void DrawSelectionBounds(ZelDisplayObject&, int, bool) override {}
    void TestPick(ZelDisplayObject& object) override { m_vPicked.push_back(&object); }
    void AfterObject(ZelDisplayObject&) override {}

    std::set<const ZelDisplayObject*> m_culled;
    std::set<const ZelDisplayObject*> m_outsidePick;
    std::vector<const ZelDisplayObject*> m_vPicked;
    int m_nDepth = 0;
};

class SceneTraversalTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
    FakeFrame m_frame;
};

TEST_F(SceneTraversalTest, CulledObjectIsStillDrawnAsCulledAndTraced)
{
    CountingObject root("root");
    CountingObject culled("far");
    root.AddChild(&culled, true);
    m_frame.m_culled.insert(&culled);
    SceneTraversal::Options options;
    options.m_bTrace = true;
    SceneTraversal(m_frame, nullptr, options).Traverse(root, false);

    EXPECT_EQ(root.m_vDraws, (std::vector<bool>{false}));
    // A culled object still gets its Draw call, with the flag set, but not the call after its
    // children.
    EXPECT_EQ(culled.m_vDraws, (std::vector<bool>{true}));
    EXPECT_EQ(root.m_nAfterChildren, 1);
    EXPECT_EQ(culled.m_nAfterChildren, 0);
    EXPECT_EQ(m_frame.m_nDepth, 0);
    // Each object opens a trace level before its name, and the levels close only after the
    // children, so the two closing marks come together at the end.
    EXPECT_EQ(m_app.ConsoleText(), "<t+>root\n<t+>far (culled)\n<t-><t->");
    // Both objects live on the stack, so the link is undone before either is destroyed.
    root.RemoveChild(&culled, true);
}

TEST_F(SceneTraversalTest, OverrideThatNeverEndsStopsAfterOneHundredPassesWithOneMessage)
{
    CountingObject model("model");
    CountingObject node("node");
    // The model offers the same node in every pass and never reports an end, so only the
    // traversal's own limit stops the walk.
    model.m_pPassObject = &node;
    SceneTraversal(m_frame, nullptr, SceneTraversal::Options()).Traverse(model, false);

    EXPECT_EQ(node.m_vDraws.size(), static_cast<size_t>(SceneTraversal::kMaxOverridePasses));
    EXPECT_EQ(m_app.CountConsole("Ran out of passes for scene graph traversal override"), 1u);
}

TEST_F(SceneTraversalTest, OutsideThePickOnlyCullableObjectsAreSkippedTheirChildrenStillWalked)
{
    CountingObject root("root");
    CountingObject skipped("skipped");
    CountingObject kept("kept", false);
    CountingObject grandchild("grandchild");
    root.AddChild(&skipped, true);
    root.AddChild(&kept, true);
    skipped.AddChild(&grandchild, true);
    // Both children are outside the pick region, but only the first can be culled, so the second
    // is still drawn and tested.
    m_frame.m_outsidePick = {&skipped, &kept};
    SceneTraversal::Options options;
    options.m_bPicking = true;
    SceneTraversal(m_frame, nullptr, options).Traverse(root, false);

    EXPECT_TRUE(skipped.m_vDraws.empty());
    EXPECT_EQ(kept.m_vDraws.size(), 1u);
    EXPECT_EQ(grandchild.m_vDraws.size(), 1u);
    // Depth first in child order: the grandchild comes before its parent's sibling, and the
    // skipped object itself is not tested.
    EXPECT_EQ(m_frame.m_vPicked, (std::vector<const ZelDisplayObject*>{&root, &grandchild, &kept}));
    skipped.RemoveChild(&grandchild, true);
    root.RemoveChild(&kept, true);
    root.RemoveChild(&skipped, true);
}
} // namespace
