/*
 * Checks the root node of a tree model together with its Tree generator: which properties are
 * offered, how changed settings reach the node, and what the node computes from them. Tests go in
 * from two sides. Some write values straight into the root's property records and then read a
 * result, such as the ground disc or the lightmap size; others set the generator's properties and
 * run the generator rules by hand before looking at what is enabled. The disc's records must be
 * written before ComputeSkeleton, which builds the mesh the checks read.
 */
#include "../../model/ModelTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The test framework builds a new fixture for each test, so records and properties changed in one
// test don't carry over to another. Within a test they persist from case to case.
class StartNodeBehaviour : public ModelTest
{
protected:
    CStartNode* Root() const { return m_model.GetRootNode(); }
    CGenerator* TreeGenerator() const { return m_model.GetTreeGenerator(); }

    // Template indices of the Tree generator's properties the bar lists.
    std::vector<int> ListedIndices(bool bBasic) const
    {
        // An index is the property's position in the derived list. The basic list is the enabled
        // one narrowed further, so it can't hold an index the full list lacks.
        std::vector<int> indices;
        const std::vector<ZelProperty*>& properties = TreeGenerator()->GetDerivedProperties();
        for (unsigned i = 0; i < properties.size(); ++i)
        {
            if (TreeGenerator()->IsPropertyEnabledAt(i) && (!bBasic || properties[i]->IsBasic()))
                indices.push_back(static_cast<int>(i));
        }
        return indices;
    }

    // Both ends are included: Range({}, 0, 3) gives 0, 1, 2, 3. The vector is taken by value and
    // returned, so a call has to be assigned back to extend a list.
    static std::vector<int> Range(std::vector<int> indices, int nFirst, int nLast)
    {
        for (int i = nFirst; i <= nLast; ++i)
            indices.push_back(i);
        return indices;
    }

    void SetRecord(int nIndex, float fValue)
    {
        Root()->Records().GetPropertyRecord(nIndex)->AssignFloat(fValue, nullptr);
    }
};

TEST_F(StartNodeBehaviour, TreeGeneratorListsItsTreeWideProperties)
{
    // The runs add up as 4 + 1 + 9 + 1 + 5 + 4 + 1 + 10 = 35. The size check guards this
    // hand-written list before it is compared, and the order matters: indices must rise as
    // ListedIndices yields them.
    std::vector<int> full = Range({}, 0, 3);
    full.push_back(8);
    full = Range(full, 10, 18);
    full.push_back(49);
    full = Range(full, 54, 58);
    full = Range(full, 71, 74);
    full.push_back(78);
    full = Range(full, 80, 89);
    ASSERT_EQ(full.size(), 35u);
    EXPECT_EQ(full, ListedIndices(false));

    std::vector<int> basic = Range({}, 0, 3);
    for (int i : {8, 10, 11, 15, 18, 49, 71, 74})
        basic.push_back(i);
    basic = Range(basic, 80, 89);
    ASSERT_EQ(basic.size(), 22u);
    EXPECT_EQ(basic, ListedIndices(true));
}

TEST_F(StartNodeBehaviour, SharedGenerationPropertiesFollowTheRootAndForceRules)
{
    CGenerator* pSpine = MakeGenerator("Spine");
    // Properties found on both generators: each is expected disabled on the Tree generator and
    // enabled on the spine generator.
    const char* const rootOnly[] = {"Random Seeds:Generation", "Generation:First", "Generation:Last",
                                    "Generation:Sink", "Generation:Pruning", "Random Seeds:Randomize all",
                                    "Generation:Mode", "Forces:Allow forces"};
    for (const char* pName : rootOnly)
    {
        SCOPED_TRACE(pName);
        ASSERT_NE(TreeGenerator()->FindProperty(pName), nullptr);
        EXPECT_FALSE(TreeGenerator()->IsPropertyEnabled(TreeGenerator()->FindProperty(pName)));
        EXPECT_TRUE(pSpine->IsPropertyEnabled(pSpine->FindProperty(pName)));
    }
    // Without forces there are no force groups to seed.
    ASSERT_TRUE(m_model.GetForces().empty());
    // Asked before and after the first force object is created, so the same property is seen to
    // switch on. The Tree generator's own stays off even then.
    EXPECT_FALSE(pSpine->IsPropertyEnabled(pSpine->FindProperty("Random Seeds:Forces")));
    CreateForceObject(&m_model);
    EXPECT_TRUE(pSpine->IsPropertyEnabled(pSpine->FindProperty("Random Seeds:Forces")));
    EXPECT_FALSE(TreeGenerator()->IsPropertyEnabled(TreeGenerator()->FindProperty("Random Seeds:Forces")));
    // The root generator never offers collections.
    for (ZelProperty* pProperty : TreeGenerator()->GetPropertyList())
    {
        // A search that may match only at position 0, which makes it a "starts with" test.
        if (std::string(pProperty->GetName()).rfind("Generation:Collections:", 0) == 0)
        {
            EXPECT_FALSE(TreeGenerator()->IsPropertyEnabled(pProperty)) << pProperty->GetName();
        }
    }
}

TEST_F(StartNodeBehaviour, GroundDiscGrowsItsRingWithTheRadius)
{
    struct Case
    {
        float fRadius;
        float fSizeScalar;
        uint32_t uiSegments; // 0: no disc
    };
    // Radius times size scalar decides the ring: 1.0 x 1.0 and 0.5 x 2.0 both give 42 segments.
    // The zero radius follows a case with a disc on the same root, so it also shows that the old
    // mesh is cleared.
    const Case cases[] = {{2.55f, 1.0f, 57}, {1.0f, 1.0f, 42}, {0.5f, 2.0f, 42}, {0.0f, 1.0f, 0}, {-3.0f, 1.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fRadius);
        SetRecord(CStartNode::kShapeRadius, c.fRadius);
        SetRecord(CStartNode::kShapeSink, 0.5f);
        SetRecord(CStartNode::kShapeRoll, 0.0f);
        Root()->SetLocalSizeScalar(c.fSizeScalar);
        Root()->ComputeSkeleton();
        const NodeSkin& disc = Root()->GetGroundDisc();
        // Expected in every case, including those that leave no disc.
        EXPECT_TRUE(Root()->Flags().HasStateFlag(NodeFlags::kStateValidPosition));
        if (c.uiSegments == 0)
        {
            EXPECT_EQ(disc.GetVertexCount(), 0u);
            EXPECT_EQ(disc.GetIndexCount(), 0u);
            continue;
        }
        const uint32_t n = c.uiSegments;
        const float fRadius = c.fRadius * c.fSizeScalar;
        EXPECT_FLOAT_EQ(Root()->m_fRadius, fRadius);
        EXPECT_FLOAT_EQ(Root()->GetLength(), fRadius + 0.001f);
        // The ring has n + 1 vertices, its last repeating the first position, and the centre makes
        // n + 2. For n = 42 that is 44 vertices and 86 indices.
        ASSERT_EQ(disc.GetVertexCount(), n + 2);
        ASSERT_EQ(disc.GetIndexCount(), 2 * n + 2);
        const NodeSkinVertex* pVertices = disc.GetVertices();
        // The ring closes on itself; the last vertex is the centre.
        EXPECT_NEAR(pVertices[0].m_afPosition[0], fRadius, 1e-5f);
        EXPECT_NEAR(pVertices[n].m_afPosition[0], fRadius, 1e-4f);
        EXPECT_NEAR(pVertices[n].m_afPosition[1], 0.0f, 1e-4f);
        // The division is whole-numbered, so this vertex isn't exactly at a quarter turn: for n =
        // 42 it is vertex 10, at about 85.7 degrees. The expected height therefore uses the sine
        // of that angle, not the plain radius.
        EXPECT_NEAR(pVertices[n / 4].m_afPosition[1], fRadius * std::sin(6.2831853f * (n / 4) / n), 1e-4f);
        EXPECT_FLOAT_EQ(pVertices[n + 1].m_afPosition[0], 0.0f);
        EXPECT_FLOAT_EQ(pVertices[n + 1].m_afPosition[2], -0.5f);
        for (uint32_t v = 0; v < n + 2; ++v)
        {
            const float* pFloats = pVertices[v].Floats();
            // The first three floats are left out; the rest must be the same for each vertex,
            // whatever the radius.
            for (int f = 3; f < 35; ++f)
            {
                const bool bOne = f == 3 || f == 8 || f == 12 || f == 23 || f == 34;
                ASSERT_EQ(pFloats[f], bOne ? 1.0f : 0.0f) << "vertex " << v << " float " << f;
            }
        }
        const uint32_t* pIndices = disc.GetIndices();
        // The indices run in pairs along the ring: 0, 1, 1, 2 and so on. For n = 42 the last ring
        // pair is 41, 42, and the two indices after it are the centre, 43, and vertex 0.
        for (uint32_t i = 0; i < n; ++i)
        {
            ASSERT_EQ(pIndices[2 * i], i);
            ASSERT_EQ(pIndices[2 * i + 1], i + 1);
        }
        EXPECT_EQ(pIndices[2 * n], n + 1);
        EXPECT_EQ(pIndices[2 * n + 1], 0u);
    }
}

TEST_F(StartNodeBehaviour, BillboardsLimitTheLevelOfDetailCount)
{
    const std::vector<ZelProperty*>& properties = TreeGenerator()->GetDerivedProperties();
    ZelProperty* pBillboards = properties[80];
    ZelProperty* pCount = properties[CStartNode::kLodCount];
    ZelProperty* pLod = properties[CStartNode::kLodEnabled];

    pLod->SetBool(true);
    pBillboards->SetBool(false);
    // Setting a property here is followed by running the rules by hand, as the enabled states and
    // the limit are checked only after that. The 4 set next has to survive without billboards; the
    // run after they are switched on brings it down to 3.
    Root()->GetGeneratorRules().OnGeneratorPropertyChanged(properties);
    pCount->SetInt(4);
    EXPECT_EQ(pCount->GetInt(), 4);
    EXPECT_FALSE(properties[81]->IsEnabled());
    EXPECT_TRUE(properties[4]->IsEnabled());

    pBillboards->SetBool(true);
    Root()->GetGeneratorRules().OnGeneratorPropertyChanged(properties);
    EXPECT_EQ(pCount->GetInt(), 3);
    EXPECT_TRUE(properties[81]->IsEnabled());
    EXPECT_TRUE(properties[82]->IsEnabled());

    // Levels of detail off: their settings grey out; low detail navigation never does.
    pLod->SetBool(false);
    Root()->GetGeneratorRules().OnGeneratorPropertyChanged(properties);
    // Billboards are still switched on at this point, yet their own switch and the settings
    // depending on it grey out too.
    for (int i : {3, 4, 5, 6, 7, 8, 9, 85, 80, 81, 82})
        EXPECT_FALSE(properties[static_cast<size_t>(i)]->IsEnabled()) << i;
    EXPECT_TRUE(properties[43]->IsEnabled());
}

TEST_F(StartNodeBehaviour, LightmapResolutionFollowsTheOptionIndex)
{
    struct Case
    {
        int nTarget;
        int nMultiplier;
        int nSize;
        int nDisplay;
    };
    // Index i gives 16 doubled i times, and the display size doubles that once per multiplier
    // step: index 3 gives 128, and multiplier 3 makes it 128 x 8 = 1024. In the last two rows both
    // values are out of range: the size falls back to 128 and the multiplier has no effect.
    const Case cases[] = {{0, 0, 16, 16},     {1, 1, 32, 64},       {2, 2, 64, 256},   {3, 3, 128, 1024},
                          {4, 0, 256, 256},   {5, 0, 512, 512},     {6, 0, 1024, 1024}, {7, 1, 2048, 4096},
                          {8, 0, 4096, 4096}, {-1, 4, 128, 128},    {9, -1, 128, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTarget);
        CStartNode* pRoot = Root();
        pRoot->Records().GetPropertyRecord(CStartNode::kLightmapTargetResolution)
            ->Assign(ZelVariant::FromInt(c.nTarget), nullptr);
        pRoot->Records().GetPropertyRecord(CStartNode::kLightmapDisplayMultiplier)
            ->Assign(ZelVariant::FromInt(c.nMultiplier), nullptr);
        EXPECT_EQ(Root()->GetLightmapResolution(false), c.nSize);
        EXPECT_EQ(Root()->GetLightmapResolution(true), c.nDisplay);
    }
}

TEST_F(StartNodeBehaviour, TreeWindowSwitchesReachTheGenerator)
{
    ZelProperty* pDegradation = TreeGenerator()->FindProperty("Degradation:Enabled");
    ASSERT_NE(pDegradation, nullptr);
    // The starting state is read rather than assumed, so the toggle is checked as a flip whatever
    // the default is.
    const bool bBefore = pDegradation->GetBool();
    Root()->ToggleDegradation();
    EXPECT_EQ(pDegradation->GetBool(), !bBefore);
    Root()->SetDegradation(false);
    EXPECT_FALSE(pDegradation->GetBool());
    Root()->SetLodPreviewStyle(1);
    EXPECT_EQ(TreeGenerator()->FindProperty("Level of Detail:Preview style")->GetInt(), 1);

    // A root node without a generator has nothing to switch.
    CStartNode loose;
    // There is no result to compare: the test passes if both calls return.
    loose.ToggleDegradation();
    loose.SetLodPreviewStyle(1);
}

TEST_F(StartNodeBehaviour, RootGeneratorIgnoresHidingAllNodes)
{
    TreeGenerator()->HideAllNodes();
    EXPECT_FALSE(Root()->IsHidden());
    // The visible count is read from this list, so it is rebuilt after the attempt to hide.
    TreeGenerator()->GetNodeList().RebuildVisibleNodeList();
    EXPECT_EQ(TreeGenerator()->GetNodeList().GetVisibleNodeCount(), TreeGenerator()->GetNodeList().GetNodeCount());
    // Pins the count to one, since equal counts alone would also hold for an empty list.
    EXPECT_EQ(TreeGenerator()->GetNodeList().GetNodeCount(), 1u);
}
} // namespace
