/*
 * Checks how a click becomes a picked object, a selection and a pick point. The resolver takes the
 * candidates of the depth pick and the colour pick, chooses one, and asks its host for the
 * object's kind, the selection and the point. The fake host records these calls and answers from
 * its fields, so a test sets the answers first, resolves, and then looks at both the resolver's
 * state and the host's records. The rules for clearing, double clicks and ignored moves are static
 * and need no host.
 */
#include "view/PickResolver.h"

#include "ZelDisplayObject.h"
#include "ZelGuid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
class Thing : public ZelDisplayObject
{
public:
    explicit Thing(const char* pName) { SetName(pName); }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Thing"; }
};

// Records what the resolution asks; answers kinds, the unprojected point and
// translations from its fields.
class FakeHost : public PickResolverHost
{
public:
    // An object without an entry counts as a surface, so a test registers just the kinds that
    // differ.
    PickKind GetPickKind(ZelDisplayObject& object) override
    {
        const auto it = m_kinds.find(&object);
        return it != m_kinds.end() ? it->second : PICK_SURFACE;
    }
    void SetActiveNode(ZelDisplayObject& object) override { m_pActive = &object; }
    void Select(ZelDisplayObject& object, SelectRule eRule) override { m_vSelects.push_back({&object, eRule}); }
    void SwitchToRotateTool() override { ++m_nRotateSwitches; }
    // The point is filled in even when the answer is false, so the resolver has to go by the
    // return value.
    bool UnprojectPointer(float fDepth, float afPoint[3]) override
    {
        m_vDepths.push_back(fDepth);
        afPoint[0] = 1.0f;
        afPoint[1] = 2.0f;
        afPoint[2] = 3.0f;
        return m_bUnprojects;
    }
    // The numbers differ from those of UnprojectPointer, which lets a test tell where a pick point
    // came from.
    void GetTranslation(ZelDisplayObject& object, float afPoint[3]) override
    {
        (void)object;
        afPoint[0] = 7.0f;
        afPoint[1] = 8.0f;
        afPoint[2] = 9.0f;
    }

    std::map<ZelDisplayObject*, PickKind> m_kinds;
    ZelDisplayObject* m_pActive = nullptr;
    std::vector<std::pair<ZelDisplayObject*, SelectRule>> m_vSelects;
    int m_nRotateSwitches = 0;
    std::vector<float> m_vDepths;
    bool m_bUnprojects = true;
};

class PickResolverTest : public testing::Test
{
protected:
    // A default Click requests no pick and stands for hovering; this is a plain click without
    // keys.
    PickResolver::Click Clicked() const
    {
        PickResolver::Click click;
        click.m_bPickRequested = true;
        return click;
    }

    Thing m_wall{"wall"};
    Thing m_node{"node"};
    FakeHost m_host;
    // Holds on to m_host, so it has to be declared after it: members are built in the order of
    // declaration.
    PickResolver m_resolver{m_host};
};

// A smaller depth is nearer, and the colour node must be strictly nearer to win: at 0.5 against
// 0.5 the wall stays. An empty name stands for no pick.
TEST_F(PickResolverTest, TheNearerOfDepthAndColourPickWinsAndEqualDepthsKeepTheDepthObject)
{
    struct Case
    {
        const char* pName;
        bool bDepth, bColor;
        float fDepth, fColorDepth;
        const char* pExpected;
    };
    const Case aCases[] = {
        {"colour nearer", true, true, 0.6f, 0.4f, "node"},
        {"colour farther", true, true, 0.4f, 0.6f, "wall"},
        {"equal depths", true, true, 0.5f, 0.5f, "wall"},
        {"only colour", false, true, 1.0f, 0.7f, "node"},
        {"only depth", true, false, 0.3f, 1.0f, "wall"},
        {"nothing", false, false, 1.0f, 1.0f, ""},
    };
    for (const Case& c : aCases)
    {
        PickResolver::Candidates candidates;
        candidates.m_pDepthObject = c.bDepth ? &m_wall : nullptr;
        candidates.m_fDepth = c.fDepth;
        candidates.m_pColorNode = c.bColor ? &m_node : nullptr;
        candidates.m_fColorDepth = c.fColorDepth;
        ZelDisplayObject* pPicked = m_resolver.Resolve(candidates, Clicked(), true);
        EXPECT_EQ(std::string(pPicked != nullptr ? pPicked->GetName() : ""), c.pExpected) << c.pName;
        if (pPicked != nullptr)
        {
            // The picked depth must be that of the winner, not of the other candidate. With
            // nothing picked there is no depth to compare.
            EXPECT_EQ(m_resolver.GetPickedDepth(), pPicked == &m_node ? c.fColorDepth : c.fDepth) << c.pName;
        }
    }
}

// The kind that rotates is still made active and selected, but the tool switch takes the place of
// the pick point: the empty list of depths shows that the pointer was not even unprojected.
TEST_F(PickResolverTest, ALightSwitchesToRotationWithoutAPickPoint)
{
    m_host.m_kinds[&m_wall] = PickResolverHost::PICK_ROTATES;
    PickResolver::Candidates candidates;
    candidates.m_pDepthObject = &m_wall;
    candidates.m_fDepth = 0.5f;
    EXPECT_EQ(m_resolver.Resolve(candidates, Clicked(), true), &m_wall);
    EXPECT_EQ(m_host.m_nRotateSwitches, 1);
    EXPECT_TRUE(m_resolver.HasToolChanged());
    EXPECT_FALSE(m_resolver.IsPickPointValid());
    EXPECT_TRUE(m_host.m_vDepths.empty());
    ASSERT_EQ(m_host.m_vSelects.size(), 1u);
    EXPECT_EQ(m_host.m_pActive, &m_wall);
}

// One resolver handles three clicks in a row, so the pick point and its validity must be settled
// anew by each. The x of the point tells its source: 1 from the unprojected pointer, 7 from the
// object's translation.
TEST_F(PickResolverTest, TheForcePickPointIsItsPositionAndAnyOtherTheSurfacePoint)
{
    PickResolver::Candidates candidates;
    candidates.m_pDepthObject = &m_wall;
    candidates.m_fDepth = 0.25f;
    m_resolver.Resolve(candidates, Clicked(), true);
    ASSERT_TRUE(m_resolver.IsPickPointValid());
    EXPECT_EQ(m_resolver.GetPickPoint()[0], 1.0f);
    EXPECT_EQ(m_host.m_vDepths, std::vector<float>{0.25f});

    m_host.m_kinds[&m_wall] = PickResolverHost::PICK_FORCE;
    m_resolver.Resolve(candidates, Clicked(), true);
    ASSERT_TRUE(m_resolver.IsPickPointValid());
    EXPECT_EQ(m_resolver.GetPickPoint()[0], 7.0f);
    EXPECT_EQ(m_resolver.GetPickPoint()[2], 9.0f);
    EXPECT_FALSE(m_resolver.HasToolChanged());

    // A pointer that cannot be unprojected leaves no point.
    m_host.m_bUnprojects = false;
    // The wall is still of the force kind here, so a failed unprojection also rules out the point
    // taken from the translation.
    m_resolver.Resolve(candidates, Clicked(), true);
    EXPECT_FALSE(m_resolver.IsPickPointValid());
}

// Shift outranks ctrl, so both together take the subtree. Alt selects one object like a plain
// click but keeps the earlier selection. Clearing is a separate question put to
// ClearsSelectionFirst; the host has no call for it, so the caller has to do it.
TEST_F(PickResolverTest, KeysChooseHowAClickSelectsAndOnlyAPlainClickClearsFirst)
{
    struct Case
    {
        const char* pName;
        bool bControl, bShift, bAlt;
        PickResolverHost::SelectRule eRule;
        bool bClears;
    };
    const Case aCases[] = {
        {"plain", false, false, false, PickResolverHost::SELECT_ONE, true},
        {"ctrl toggles", true, false, false, PickResolverHost::SELECT_TOGGLE, false},
        {"shift takes the subtree", false, true, false, PickResolverHost::SELECT_SUBTREE, false},
        {"ctrl and shift", true, true, false, PickResolverHost::SELECT_SUBTREE, false},
        {"alt", false, false, true, PickResolverHost::SELECT_ONE, false},
    };
    PickResolver::Candidates candidates;
    candidates.m_pDepthObject = &m_wall;
    for (const Case& c : aCases)
    {
        PickResolver::Click click = Clicked();
        click.m_bControl = c.bControl;
        click.m_bShift = c.bShift;
        click.m_bAlt = c.bAlt;
        EXPECT_EQ(PickResolver::ClearsSelectionFirst(click), c.bClears) << c.pName;
        // The host's list grows across cases and is emptied here so that the count of 1 belongs to
        // this click alone.
        m_host.m_vSelects.clear();
        m_resolver.Resolve(candidates, click, true);
        ASSERT_EQ(m_host.m_vSelects.size(), 1u) << c.pName;
        EXPECT_EQ(m_host.m_vSelects[0].second, c.eRule) << c.pName;
    }
    // A drop, the focus tool or a pick nobody requested (hover) never clear
    // nor select.
    PickResolver::Click drop = Clicked();
    drop.m_bDropPick = true;
    PickResolver::Click focus = Clicked();
    focus.m_bFocusArmed = true;
    PickResolver::Click hover;
    for (const PickResolver::Click& click : {drop, focus, hover})
        EXPECT_FALSE(PickResolver::ClearsSelectionFirst(click));
    m_host.m_vSelects.clear();
    m_resolver.Resolve(candidates, hover, true);
    EXPECT_TRUE(m_host.m_vSelects.empty());
}

TEST_F(PickResolverTest, ABackgroundClickLeavesNoPickPointAndADoubleClickThereFramesTheScene)
{
    PickResolver::Candidates candidates;
    candidates.m_pDepthObject = &m_wall;
    m_resolver.Resolve(candidates, Clicked(), true);
    ASSERT_TRUE(m_resolver.IsPickPointValid());
    m_host.m_vSelects.clear();
    m_host.m_pActive = nullptr;
    // Candidates without an object must drop the point left by the click before, and neither
    // select nor activate anything.
    EXPECT_EQ(m_resolver.Resolve(PickResolver::Candidates(), Clicked(), true), nullptr);
    EXPECT_FALSE(m_resolver.IsPickPointValid());
    EXPECT_TRUE(m_host.m_vSelects.empty());
    EXPECT_EQ(m_host.m_pActive, nullptr);
    EXPECT_EQ(PickResolver::GetDoubleClickAction(m_resolver.IsPickPointValid(), false, false),
              PickResolver::DOUBLE_FRAME_SCENE);
    // With a valid pick point both flags are needed to hide the node; with just one of them the
    // action is to look at the point.
    EXPECT_EQ(PickResolver::GetDoubleClickAction(true, true, true), PickResolver::DOUBLE_HIDE_NODE);
    EXPECT_EQ(PickResolver::GetDoubleClickAction(true, true, false), PickResolver::DOUBLE_LOOK_AT);
    EXPECT_EQ(PickResolver::GetDoubleClickAction(true, false, true), PickResolver::DOUBLE_LOOK_AT);
}

// The limit itself still counts as a move: 300 passes and 301 is ignored, in either direction. The
// rule is given the x difference alone, so a jump on y cannot trigger it.
TEST(PickResolverMoveTest, OnlyJumpsOfMoreThan300PixelsOnXAreIgnored)
{
    for (float fDx : {301.0f, -301.0f, 5000.0f})
        EXPECT_TRUE(PickResolver::IsMoveIgnored(fDx)) << fDx;
    for (float fDx : {300.0f, -300.0f, 0.0f})
        EXPECT_FALSE(PickResolver::IsMoveIgnored(fDx)) << fDx;
}
} // namespace
