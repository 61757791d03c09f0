/*
 * Checks the scene graph node: parent and child links, refused cycles, change notifications,
 * hiding, selection, bounds and default drawing. TestObject turns the virtual hooks into switches
 * and counters, so a test sets a switch, edits the tree and then looks at both sides of the link
 * and at the counts. The links are two separate records, the parent's child list and the child's
 * parent field, and the flag passed to the edit calls decides whether both are updated.
 * RecordingSysApp collects the console text, so refusals can be matched word for word.
 */
#include "ZelDisplayObject.h"
#include "ZelDisplayObjectRenderer.h"
#include "ZelMatrix4.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A node whose virtual answers come from public members, so one class can play a hidden, excluded,
// front-preferring or fixed node. The using-declaration makes DeleteChildren callable from the
// tests.
class TestObject : public ZelDisplayObject
{
public:
    explicit TestObject(const char* pName, bool bTransform = true)
    {
        SetName(pName);
        if (bTransform)
            CreateTransformProperties(true, true, true);
    }

    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestObject"; }
    bool PrefersFrontOfParentList() const override { return m_bFront; }
    void OnChildrenChanged() override { ++m_nChildrenChanged; }
    bool IsSubtreeHidden() const override { return m_bSubtreeHidden; }
    bool IncludeInBounds() const override { return m_bIncludeInBounds; }
    bool OverridesTraversal() const override { return m_bOverrides; }
    bool AllowsTransform() const override { return m_bAllowMatrix; }
    // Logs the call first and then passes it to the base class, so the inherited handling still
    // runs.
    void OnTransformChanged(bool bFromParent) override
    {
        m_vTransformChanges.push_back(bFromParent);
        ZelDisplayObject::OnTransformChanged(bFromParent);
    }

    using ZelDisplayObject::DeleteChildren;

    bool m_bFront = false;
    bool m_bSubtreeHidden = false;
    bool m_bIncludeInBounds = true;
    bool m_bOverrides = false;
    bool m_bAllowMatrix = true;
    int m_nChildrenChanged = 0;
    // One entry per notification: false for a change of the object itself, true for one that came
    // down from its parent.
    std::vector<bool> m_vTransformChanges;
};

// A new fixture is made for each test, so console counts start afresh. The nodes are locals of the
// test body and are gone before m_app is destroyed.
class ZelDisplayObjectTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};

// Copies the child list into a vector of plain pointers, so that membership and order can be
// compared in one step.
std::vector<ZelDisplayObject*> Children(const ZelDisplayObject& o)
{
    return std::vector<ZelDisplayObject*>(o.GetChildren().begin(), o.GetChildren().end());
}

void ExpectBoxNear(const ZelBox& a, const ZelBox& b, float eps = 1.0e-5f)
{
    EXPECT_NEAR(a.m_vMin.x, b.m_vMin.x, eps);
    EXPECT_NEAR(a.m_vMin.y, b.m_vMin.y, eps);
    EXPECT_NEAR(a.m_vMin.z, b.m_vMin.z, eps);
    EXPECT_NEAR(a.m_vMax.x, b.m_vMax.x, eps);
    EXPECT_NEAR(a.m_vMax.y, b.m_vMax.y, eps);
    EXPECT_NEAR(a.m_vMax.z, b.m_vMax.z, eps);
}
}

TEST_F(ZelDisplayObjectTest, AddChildLinksBothWays)
{
    TestObject parent("P"), child("C");
    parent.AddChild(&child, true);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(Children(parent), std::vector<ZelDisplayObject*>{&child});
    // The parent's number of notifications on a first link is left open, but at least one is
    // needed; the child must get exactly one.
    EXPECT_GE(parent.m_nChildrenChanged, 1);
    EXPECT_EQ(child.m_nChildrenChanged, 1);

    // Adding again changes nothing but is still reported.
    const int nBefore = parent.m_nChildrenChanged;
    parent.AddChild(&child, true);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(parent.m_nChildrenChanged, nBefore + 1);

    // Adding to itself is ignored silently.
    parent.AddChild(&parent, true);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(ZelDisplayObjectTest, AddChildWithoutLinkLeavesParentField)
{
    TestObject parent("P"), child("C");
    // With false only the parent's list changes, so the tree is one-sided for a moment: the parent
    // lists the child, but the child names no parent.
    parent.AddChild(&child, false);
    EXPECT_TRUE(parent.HasChild(&child));
    EXPECT_EQ(child.GetParent(), nullptr);
    // The matching half: false sets just the field. The list still has one entry, so the child was
    // not added a second time.
    child.SetParent(&parent, false);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
}

TEST_F(ZelDisplayObjectTest, NullChildIsReportedAndIgnored)
{
    TestObject parent("P");
    parent.AddChild(nullptr, true);
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(m_app.CountConsole("pChild"), 1u);
}

// An object never becomes its own ancestor, whichever side makes the link.
TEST_F(ZelDisplayObjectTest, CyclesAreRefusedWithWarnings)
{
    TestObject a("A"), b("B"), c("C");
    b.AddChild(&a, true);  // B -> A
    a.AddChild(&c, true);  // B -> A -> C

    // Cleared after the legal links, so the sum of 0 at the end proves that a refused link
    // notifies none of the three.
    b.m_nChildrenChanged = a.m_nChildrenChanged = c.m_nChildrenChanged = 0;
    a.AddChild(&b, true);
    EXPECT_EQ(m_app.CountConsole(
                  "<warning>A - Adding B to A would create an invalid scene graph (no link created)\n<flush>"),
              1u);

    c.AddChild(&b, true);  // B is C's grandparent
    EXPECT_EQ(m_app.CountConsole(
                  "<warning>C - Adding B to C would create an invalid scene graph (no link created)\n<flush>"),
              1u);

    b.SetParent(&c, true);  // onto its own grandchild
    EXPECT_EQ(m_app.CountConsole(
                  "<warning>B - Linking B to C would create an invalid scene graph (no link created)\n<flush>"),
              1u);

    b.SetParent(&a, false);  // the unlinked form is checked too
    EXPECT_EQ(m_app.CountConsole("<warning>B - Linking B to A would create"), 1u);

    // Four refused calls, four console calls: no attempt warns twice or adds another message. The
    // checks that follow show the chain B, A, C untouched.
    EXPECT_EQ(m_app.ConsoleCallCount(), 4u);
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(a.GetParent(), &b);
    EXPECT_EQ(c.GetParent(), &a);
    EXPECT_EQ(Children(b), std::vector<ZelDisplayObject*>{&a});
    EXPECT_EQ(Children(a), std::vector<ZelDisplayObject*>{&c});
    EXPECT_TRUE(c.GetChildren().empty());
    EXPECT_EQ(a.m_nChildrenChanged + b.m_nChildrenChanged + c.m_nChildrenChanged, 0);
}

TEST_F(ZelDisplayObjectTest, FrontPreferringChildrenGoFirstUnlessADocumentIsRead)
{
    struct Case
    {
        bool bFront;
        bool bBusy;
        bool bExpectFirst;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "front " << c.bFront << " busy " << c.bBusy);
        TestObject parent("P"), first("First"), added("Added");
        parent.AddChild(&first, true);
        added.m_bFront = c.bFront;
        // Set just around the one AddChild under test. While the view is busy a front-preferring
        // child is appended like the others, which keeps the order in which a document lists its
        // children.
        m_app.m_bActiveViewBusy = c.bBusy;
        parent.AddChild(&added, true);
        m_app.m_bActiveViewBusy = false;
        const std::vector<ZelDisplayObject*> expected =
            c.bExpectFirst ? std::vector<ZelDisplayObject*>{&added, &first}
                           : std::vector<ZelDisplayObject*>{&first, &added};
        EXPECT_EQ(Children(parent), expected);
    }
}

// Many children at once end as one AddChild each would leave them: in
// order, front-preferring ones first, one taken from another parent, an
// ancestor refused with the same warning; the shape counts rise up the chain.
TEST_F(ZelDisplayObjectTest, AddChildrenEndsAsAddChildForEach)
{
    TestObject root("R"), parent("P"), other("O"), a("A"), b("B"), front("F"), moved("M");
    root.AddChild(&parent, true);
    other.AddChild(&moved, true);
    front.m_bFront = true;
    const uint32_t uiRootShape = root.GetShapeVersion();
    const uint32_t uiParentShape = parent.GetShapeVersion();

    // The five entries cover the separate paths: a and b are plain, front jumps ahead, moved still
    // belongs to other, and root is an ancestor of parent. The refused root must not stop the
    // others from being linked.
    ZelDisplayObject* apChildren[] = {&a, &front, &moved, &b, &root};
    parent.AddChildren(apChildren, 5);

    EXPECT_EQ(Children(parent), (std::vector<ZelDisplayObject*>{&front, &a, &moved, &b}));
    for (ZelDisplayObject* pChild : Children(parent))
        EXPECT_EQ(pChild->GetParent(), &parent);
    // Taking over a child must also clear it from its old parent's list, or two parents would list
    // the same object.
    EXPECT_TRUE(other.GetChildren().empty());
    EXPECT_EQ(a.m_nChildrenChanged, 1);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(m_app.CountConsole(
                  "<warning>P - Adding R to P would create an invalid scene graph (no link created)\n<flush>"),
              1u);
    EXPECT_NE(root.GetShapeVersion(), uiRootShape);
    EXPECT_NE(parent.GetShapeVersion(), uiParentShape);

    // Nothing to add leaves the counts alone.
    const uint32_t uiAfter = root.GetShapeVersion();
    parent.AddChildren(apChildren, 0);
    EXPECT_EQ(root.GetShapeVersion(), uiAfter);
}

TEST_F(ZelDisplayObjectTest, SetParentMovesBetweenParents)
{
    TestObject p1("P1"), p2("P2"), child("C");
    child.SetParent(&p1, true);
    EXPECT_EQ(Children(p1), std::vector<ZelDisplayObject*>{&child});

    // Cleared after the first link, so the counts below belong to the move alone: one for the
    // parent that loses the child, one for the child itself.
    p1.m_nChildrenChanged = p2.m_nChildrenChanged = child.m_nChildrenChanged = 0;
    child.SetParent(&p2, true);
    EXPECT_EQ(child.GetParent(), &p2);
    EXPECT_TRUE(p1.GetChildren().empty());
    EXPECT_EQ(Children(p2), std::vector<ZelDisplayObject*>{&child});
    EXPECT_EQ(p1.m_nChildrenChanged, 1);
    EXPECT_GE(p2.m_nChildrenChanged, 1);
    EXPECT_EQ(child.m_nChildrenChanged, 1);

    child.SetParent(nullptr, true);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(p2.GetChildren().empty());
}

TEST_F(ZelDisplayObjectTest, RemoveChild)
{
    TestObject parent("P"), child("C"), stranger("S");
    parent.AddChild(&child, true);

    parent.m_nChildrenChanged = 0;
    // Removing an object that is not in the list must do nothing, not even notify.
    parent.RemoveChild(&stranger, true);
    EXPECT_EQ(parent.m_nChildrenChanged, 0);

    parent.RemoveChild(&child, false);
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), &parent);  // the caller fixes the field itself
    EXPECT_EQ(parent.m_nChildrenChanged, 1);

    // The child still names this parent from the step before, yet it has to return to the list; a
    // matching parent field alone must not make AddChild think the link exists.
    parent.AddChild(&child, true);
    parent.RemoveChild(&child, true);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(ZelDisplayObjectTest, AncestorsAreListedRootFirstAheadOfPreviousContent)
{
    TestObject root("R"), parent("P"), child("C"), other("O");
    root.AddChild(&parent, true);
    parent.AddChild(&child, true);
    // The vector starts with an unrelated entry to show that ancestors are inserted in front of
    // what is there, and that the object itself is not listed.
    std::vector<ZelDisplayObject*> v{&other};
    child.GetAncestors(v);
    EXPECT_EQ(v, (std::vector<ZelDisplayObject*>{&root, &parent, &other}));
}

TEST_F(ZelDisplayObjectTest, CollectDescendantsSkipsHiddenAndHiddenSubtrees)
{
    TestObject root("R"), a("A"), a1("A1"), b("B"), b1("B1");
    root.AddChild(&a, true);
    root.AddChild(&b, true);
    a.AddChild(&a1, true);
    b.AddChild(&b1, true);
    // Both a and b are hidden, but only b also hides its subtree. With the visible filter a drops
    // out while a1 stays, whereas b takes b1 with it.
    a.SetHidden(true);
    b.SetHidden(true);
    b.m_bSubtreeHidden = true;

    std::vector<ZelDisplayObject*> all, visible;
    root.CollectDescendants(all, false);
    root.CollectDescendants(visible, true);
    EXPECT_EQ(all, (std::vector<ZelDisplayObject*>{&root, &a, &a1, &b, &b1}));
    EXPECT_EQ(visible, (std::vector<ZelDisplayObject*>{&root, &a1}));
}

TEST_F(ZelDisplayObjectTest, SelectionOverSubtrees)
{
    TestObject root("R"), a("A"), a1("A1"), b("B");
    root.AddChild(&a, true);
    root.AddChild(&b, true);
    a.AddChild(&a1, true);

    // Selecting a reaches a1 below it but neither the root above nor its sibling b.
    a.SetSelectedRecursive(true);
    std::vector<ZelDisplayObject*> selected;
    root.CollectSelected(selected);
    EXPECT_EQ(selected, (std::vector<ZelDisplayObject*>{&a, &a1}));

    root.SetSelectedRecursive(true);
    root.SetSelectedRecursive(false);
    selected.clear();
    root.CollectSelected(selected);
    EXPECT_TRUE(selected.empty());
}

TEST_F(ZelDisplayObjectTest, DestroyingAChildUnlinksItFromItsParent)
{
    TestObject parent("P");
    auto pChild = std::make_unique<TestObject>("C");
    // The grandchild is a local, so destroying the child may detach it but must not delete it. It
    // then loses its parent and is told once.
    TestObject grandchild("G");
    parent.AddChild(pChild.get(), true);
    pChild->AddChild(&grandchild, true);
    parent.m_nChildrenChanged = grandchild.m_nChildrenChanged = 0;

    pChild.reset();
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(parent.m_nChildrenChanged, 1);
    EXPECT_EQ(grandchild.GetParent(), nullptr);
    EXPECT_EQ(grandchild.m_nChildrenChanged, 1);
}

TEST_F(ZelDisplayObjectTest, ParentThatDeletesItsChildren)
{
    TestObject parent("P");
    // Allocated with new because DeleteChildren destroys them; locals would be destroyed a second
    // time at the end of the test. Losing both children is reported to the parent once, not once
    // per child.
    TestObject* pA = new TestObject("A");
    TestObject* pB = new TestObject("B");
    parent.AddChild(pA, true);
    parent.AddChild(pB, true);
    parent.m_nChildrenChanged = 0;
    parent.DeleteChildren();  // the sanitizer catches a child touching the torn-down list
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(parent.m_nChildrenChanged, 1);
}

TEST_F(ZelDisplayObjectTest, TransformChangesReachTheChildren)
{
    TestObject parent("P"), child("C"), grandchild("G");
    parent.AddChild(&child, true);
    child.AddChild(&grandchild, true);
    // Linking may itself have reported changes, so the logs are emptied before the one change
    // under test.
    parent.m_vTransformChanges.clear();
    child.m_vTransformChanges.clear();
    grandchild.m_vTransformChanges.clear();

    parent.SetTranslation(ZelVector3(1, 0, 0));
    EXPECT_EQ(parent.m_vTransformChanges, std::vector<bool>{false});
    EXPECT_EQ(child.m_vTransformChanges, std::vector<bool>{true});
    // The grandchild sees a change from its parent as well, so the notification travels the whole
    // way down, once per node.
    EXPECT_EQ(grandchild.m_vTransformChanges, std::vector<bool>{true});
}

TEST_F(ZelDisplayObjectTest, LocalMatrix)
{
    TestObject o("O");
    EXPECT_FALSE(o.HasLocalMatrix());
    ZelMatrix4 identity;
    ZelMatrix4 m = o.GetLocalMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]);

    ZelMatrix4 moved;
    moved[13] = 4.0f;
    o.SetLocalMatrix(moved);
    EXPECT_TRUE(o.HasLocalMatrix());
    EXPECT_EQ(o.GetLocalMatrix()[13], 4.0f);

    TestObject fixed("F");
    // An object that does not allow a transform ignores the matrix, so it reports none and hands
    // out 0 where the other object has 4.
    fixed.m_bAllowMatrix = false;
    fixed.SetLocalMatrix(moved);
    EXPECT_FALSE(fixed.HasLocalMatrix());
    EXPECT_EQ(fixed.GetLocalMatrix()[13], 0.0f);
}

TEST_F(ZelDisplayObjectTest, WorldBoundsGoThroughTheAncestors)
{
    TestObject root("R"), parent("P"), child("C");
    root.AddChild(&parent, true);
    parent.AddChild(&child, true);
    // All three nodes get a different kind of transform, so applying them in the wrong order would
    // give another box: the order is child, then parent, then root.
    root.SetTranslation(ZelVector3(10, 0, 0));
    parent.SetRotation(ZelAxisAngle(0, 0, 1, 90));
    child.SetScale(ZelVector3(2, 1, 1));
    child.SetTranslation(ZelVector3(0, 5, 0));
    child.SetBounds(ZelBox(-1, -1, -1, 1, 1, 1));

    // child: scale x by 2 -> (-2..2, -1..1), +5 on y -> (-2..2, 4..6);
    // parent: 90 about z -> x' = -y, y' = x -> (-6..-4, -2..2); root: +10 on x.
    ExpectBoxNear(child.GetWorldBounds(false), ZelBox(4, -2, -1, 6, 2, 1));

    // A local matrix plays no part.
    ZelMatrix4 far;
    far[12] = 1000.0f;
    child.SetLocalMatrix(far);
    ExpectBoxNear(child.GetWorldBounds(false), ZelBox(4, -2, -1, 6, 2, 1));
}

TEST_F(ZelDisplayObjectTest, WorldBoundsOfEmptyBoxWithAndWithoutOrigin)
{
    TestObject parent("P"), child("C");
    parent.AddChild(&child, true);
    parent.SetTranslation(ZelVector3(1, 2, 3));
    child.SetTranslation(ZelVector3(0, 0, 1));

    // An empty box must stay empty and not be moved to some odd place. With the origin included,
    // the child's own zero point counts: (0, 0, 0) + (0, 0, 1) + (1, 2, 3) = (1, 2, 4).
    EXPECT_EQ(child.GetWorldBounds(false), ZelBox());
    ExpectBoxNear(child.GetWorldBounds(true), ZelBox(1, 2, 4, 1, 2, 4));
}

TEST_F(ZelDisplayObjectTest, TransformedBoundsSkipHiddenObjectsButNotTheirChildren)
{
    TestObject root("R"), hidden("H"), child("C"), excluded("X");
    root.AddChild(&hidden, true);
    hidden.AddChild(&child, true);
    root.AddChild(&excluded, true);
    root.SetBounds(ZelBox(-1, -1, -1, 1, 1, 1));
    // The hidden node's box is left out, but its offset still applies to the child: x runs 10..11,
    // y 3..4, and z 1..2 after the caller's +1. Joined with the root's box, at z 0..2, this gives
    // the expected result.
    hidden.SetTranslation(ZelVector3(10, 0, 0));
    hidden.SetBounds(ZelBox(-50, -50, -50, 50, 50, 50));
    hidden.SetHidden(true);
    child.SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    child.SetTranslation(ZelVector3(0, 3, 0));
    // This visible node has a box large enough to swamp the result if its bounds were counted.
    excluded.m_bIncludeInBounds = false;
    excluded.SetBounds(ZelBox(-100, -100, -100, 100, 100, 100));

    ZelBox box;
    ZelMatrix4 matrix;
    matrix[14] = 1.0f;  // the caller's running transform
    root.GetTransformedBounds(box, matrix, false);
    ExpectBoxNear(box, ZelBox(-1, -1, 0, 11, 4, 2));
    EXPECT_EQ(matrix[14], 1.0f);  // root has no own offset; M = M * identity
}

TEST_F(ZelDisplayObjectTest, TransformedBoundsWithOriginAndTraversalOverride)
{
    TestObject root("R"), child("C");
    root.AddChild(&child, true);
    root.SetBounds(ZelBox(2, 2, 2, 3, 3, 3));
    child.SetTranslation(ZelVector3(0, 0, -5));
    child.SetBounds(ZelBox(1, 1, 1, 2, 2, 2));

    ZelBox withOrigin;
    ZelMatrix4 m1;
    root.GetTransformedBounds(withOrigin, m1, true);
    // The root's origin gives the 0, 0 and the child's origin the -5. The child's box itself lies
    // at z -4..-3, so without origins the lower z would be -4.
    ExpectBoxNear(withOrigin, ZelBox(0, 0, -5, 3, 3, 3));

    // A node that overrides traversal answers for itself, so its children are not visited and the
    // child's lower z does not show up.
    root.m_bOverrides = true;
    ZelBox rootOnly;
    ZelMatrix4 m2;
    root.GetTransformedBounds(rootOnly, m2, false);
    ExpectBoxNear(rootOnly, ZelBox(2, 2, 2, 3, 3, 3));
}

TEST_F(ZelDisplayObjectTest, KindColourAndContainerBit)
{
    TestObject o("O");
    EXPECT_EQ(o.GetObjectKind(), 4);
    EXPECT_EQ(o.GetColor()[1], 0.75f);
    // Hiding alone changes the colour: the green part goes from 0.75 to 0.87.
    o.SetHidden(true);
    EXPECT_EQ(o.GetColor()[1], 0.87f);

    // Sets the bit by hand first, so the check proves that UpdateFromProperties clears it and not
    // merely that it was never set.
    o.SetContainerFlagBits(ZelPropertyContainer::kFlagDisplayObject, true);
    o.UpdateFromProperties();
    EXPECT_EQ(o.GetContainerFlags() & ZelPropertyContainer::kFlagDisplayObject, 0);
    EXPECT_FALSE(o.Supports3DRendering());
    EXPECT_TRUE(o.IsCullable());
    std::vector<ZelDisplayObject*> pass;
    EXPECT_FALSE(o.GetTraversalPass(0, pass));
    float w = 0, h = 0;
    o.GetSize2D(w, h);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(h, 1.0f);
}

namespace
{
// Logs the name of each drawing call in order and keeps the last box, so drawing can be tested
// without a graphics device.
class RecordingRenderer : public ZelDisplayObjectRenderer
{
public:
    void DrawCube() override { m_vCalls.push_back("cube"); }
    void DrawBoxCorners(const ZelBox& box) override
    {
        m_vCalls.push_back("corners");
        m_box = box;
    }
    void DrawUnitSquare2D() override { m_vCalls.push_back("square"); }

    std::vector<std::string> m_vCalls;
    ZelBox m_box;
};
}

TEST_F(ZelDisplayObjectTest, DefaultDrawingGoesThroughTheInstalledRenderer)
{
    TestObject o("O");
    o.Draw(0, false, nullptr);  // nothing installed: nothing happens
    {
        // The inner block ends the renderer's life before the last check: its destruction must
        // take it out of the installed slot, or Get would return a dangling pointer.
        RecordingRenderer renderer;
        ZelDisplayObjectRenderer::Install(&renderer);
        o.Draw(0, true, nullptr);
        o.DrawBounds(0, false, nullptr);  // bounds still empty
        o.Draw(0, false, nullptr);
        o.SetBounds(ZelBox(-1, -2, -3, 1, 2, 3));
        o.DrawBounds(0, true, nullptr);
        o.DrawBounds(0, false, nullptr);
        o.Draw2D();
        // Six calls leave three records: one cube from two Draw calls that differ in the second
        // argument, one set of corners from three DrawBounds calls, and one square.
        EXPECT_EQ(renderer.m_vCalls, (std::vector<std::string>{"cube", "corners", "square"}));
        EXPECT_EQ(renderer.m_box, ZelBox(-1, -2, -3, 1, 2, 3));
    }
    EXPECT_EQ(ZelDisplayObjectRenderer::Get(), nullptr);
}

// Every edit of a child list below the root changes the root's shape count;
// an edit of a detached object does not.
TEST_F(ZelDisplayObjectTest, ShapeCountFollowsEveryChildListBelow)
{
    TestObject root("R");
    // A and B are on the heap because the edits below, or the end of the test, delete them; c is a
    // local and must never be under a parent whose children are deleted.
    TestObject* pA = new TestObject("A");
    TestObject* pB = new TestObject("B");
    TestObject c("C");
    TestObject loose("L");
    root.AddChild(pA, true);
    pA->AddChild(pB, true);

    struct Edit
    {
        const char* m_pName;
        std::function<void()> m_fnDo;
    };
    // The edits run in order and build on one another. In particular c leaves A before A deletes
    // its children, so just D is destroyed there, and B has already lost c when it is deleted.
    const std::vector<Edit> edits = {
        {"a grandchild gains a child", [&] { pB->AddChild(&c, true); }},
        {"a grandchild loses it", [&] { pB->RemoveChild(&c, true); }},
        {"a child moves under another parent", [&] { c.SetParent(pA, true); }},
        {"a grandchild is destroyed", [&] { delete pB; }},
        {"a child leaves its parent", [&] { c.SetParent(nullptr, true); }},
        {"a child gains a child", [&] { pA->AddChild(new TestObject("D"), true); }},
        {"a child deletes its children", [&] { pA->DeleteChildren(); }},
        {"a child is re-added", [&] { root.AddChild(&c, true); }},
    };
    for (const Edit& edit : edits)
    {
        // Read again before each edit and compared for inequality, so an edit may raise the count
        // by more than one.
        const uint32_t uiBefore = root.GetShapeVersion();
        edit.m_fnDo();
        EXPECT_NE(root.GetShapeVersion(), uiBefore) << edit.m_pName;
    }

    // Loose is not linked to the root, so neither gaining nor deleting a child there may show up
    // in the root's count.
    const uint32_t uiBefore = root.GetShapeVersion();
    loose.AddChild(new TestObject("M"), true);
    loose.DeleteChildren();
    EXPECT_EQ(root.GetShapeVersion(), uiBefore);
    // Both remaining children are unlinked before A is deleted by hand; c is a local and goes away
    // by itself.
    root.RemoveChild(&c, true);
    root.RemoveChild(pA, true);
    delete pA;
}

TEST_F(ZelDisplayObjectTest, SubclassTagIsZeroUnlessSet)
{
    // The tag is set in the derived constructor, after the base part exists, and has to survive
    // until it is read; an object that sets none reports 0.
    class TaggedObject : public TestObject
    {
    public:
        TaggedObject()
            : TestObject("T")
        {
            SetSubclassTag(7);
        }
    };
    TestObject plain("P");
    TaggedObject tagged;
    EXPECT_EQ(plain.GetSubclassTag(), 0);
    EXPECT_EQ(tagged.GetSubclassTag(), 7);
}
