#include "SpineRulesFixture.h"
#include "node/NodeGeneratorRules.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "ZelBezierSpline.h"
#include "generation/CLink.h"
#include "node/CNodeForce.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace
{

// An index into Properties(), used beside the CSpineNode constants. The cast to CSplineProperty
// and the assertion after it stop the test if the index no longer meets a curve.
const int kGrowthTimingStart = 200;

// --- reference length ----------------------------------------------------------------------------

class SpineReferenceLength : public SpineRulesTest
{
protected:
    // All generators made here come from the spine template, so each has the "Spine:" properties
    // that the test looks up by name.
    CGenerator* AddGenerator(const char* pName)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        return pGenerator;
    }
    // The ASSERT macros return from the enclosing function, which is why this returns void. A
    // missing curve ends only this helper; the calling test records the failure and carries on.
    static void SetCurve(CGenerator* pGenerator, const char* pName, float fValue)
    {
        auto* pCurve = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName));
        ASSERT_NE(nullptr, pCurve) << pName;
        pCurve->SetCurveValue(fValue);
        pCurve->Changed();
    }
    // The length is asked of the generator's template node with the generator's own derived
    // properties, so the test needs no grown nodes.
    static float ReferenceOf(CGenerator* pGenerator)
    {
        return pGenerator->GetTemplateNode()->GetLengthFactor(pGenerator, pGenerator->GetDerivedProperties());
    }
};

// The steps build on one another, so their order matters. The child gets 0.4 x 10 = 4 and then 2 x
// 10 = 20; the limit takes the smaller of this and the absolute length, giving 7 for a length of 7
// and 20 for a length of 25. The grandchild multiplies the child's limited result, 0.5 x 20 = 10,
// and not the child's absolute 25.
TEST_F(SpineReferenceLength, FollowsTheLengthStyleAndTheParentGenerators)
{
    CGenerator* pParent = m_pGenerator;
    SetCurve(pParent, "Spine:Length", 10.0f);
    CGenerator* pChild = AddGenerator("Twigs");
    ASSERT_NE(nullptr, CreateLink(&m_model, pParent, pChild));
    SetCurve(pChild, "Spine:Length", 7.0f);
    SetCurve(pChild, "Spine:Length %", 0.4f);
    EXPECT_FLOAT_EQ(7.0f, ReferenceOf(pChild)) << "absolute";

    pChild->FindProperty("Spine:Length style")->SetInt(1);
    EXPECT_FLOAT_EQ(4.0f, ReferenceOf(pChild)) << "relative to the one parent";

    // Limited: never beyond the absolute length.
    SetCurve(pChild, "Spine:Length %", 2.0f);
    EXPECT_FLOAT_EQ(20.0f, ReferenceOf(pChild));
    pChild->FindProperty("Spine:Limit length")->SetBool(true);
    EXPECT_FLOAT_EQ(7.0f, ReferenceOf(pChild));
    SetCurve(pChild, "Spine:Length", 25.0f);
    EXPECT_FLOAT_EQ(20.0f, ReferenceOf(pChild));

    // A relative parent asks its own parent in turn.
    CGenerator* pGrandChild = AddGenerator("Leaflets");
    ASSERT_NE(nullptr, CreateLink(&m_model, pChild, pGrandChild));
    pGrandChild->FindProperty("Spine:Length style")->SetInt(1);
    SetCurve(pGrandChild, "Spine:Length %", 0.5f);
    EXPECT_FLOAT_EQ(10.0f, ReferenceOf(pGrandChild));

    // A second parent link leaves nothing to be relative to.
    CGenerator* pOther = AddGenerator("Trunk");
    // Created without ends and joined up afterwards, which leaves the child as the target of two
    // links.
    CLink* pSecond = CreateLink(&m_model, nullptr, nullptr);
    ASSERT_NE(nullptr, pSecond);
    pSecond->SetSource(pOther);
    pSecond->SetTarget(pChild);
    EXPECT_EQ(0.0f, ReferenceOf(pChild));
    // Without a parent there is none either.
    CGenerator* pLoose = AddGenerator("Loose");
    pLoose->FindProperty("Spine:Length style")->SetInt(1);
    EXPECT_EQ(0.0f, ReferenceOf(pLoose));
}

// --- growth frames -------------------------------------------------------------------------------

// A parent generator with a stored frame pair, and a generator below it.
class FramedGenerator : public StandInGenerator
{
public:
    using StandInGenerator::StandInGenerator;
    // Returns the pair as set, even with the minimum above the maximum; the "unsigned span" case
    // depends on that.
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const override
    {
        uiMin = m_uiMin;
        uiMax = m_uiMax;
    }
    std::vector<CNodeGenerator*> GetParentNodeGenerators() const override { return m_vParents; }

    unsigned m_uiMin = 0;
    unsigned m_uiMax = 0;
    // Empty until the test fills it, so the first call sees a generator without a parent.
    std::vector<CNodeGenerator*> m_vParents;
};

struct FrameCase
{
    const char* pWhat;
    unsigned uiParentMin;
    unsigned uiParentMax;
    // The letters in this struct are the symbols of the formulas in the test below. There u, a and
    // v are the factors from the parent curves, and they come out as 1 wherever preset 1 is used.
    float d, e; // "Growth:Timing:Start %" value and variance
    float f, g; // "Spine:Length"
    float h, k; // "Growth:Speed scale"
    int nStartPreset; // parent curve of the start
    uint32_t uiFirst;
    uint32_t uiLast;
};

// In "early start" the start is 100 x (0.25 - 0.5) = -25, which becomes frame 0, while the end is
// 16 + 100 x 0.75 = 91. In "unsigned span" the start works out as 2147483718, which is above
// 2147483647, so the search for the earliest start keeps that initial value.
TEST_F(SpineRulesTest, GrowthFramesComeFromTheParentsFramesAndTheGrowthSpeed)
{
    StandInTreeModel model;
    model.m_fBranchRate = 0.5f;
    FramedGenerator parent(&model, "Parent", 1);
    FramedGenerator generator(&model, "Below", 2);
    CNode* pTemplate = m_pGenerator->GetTemplateNode();
    // Both begin at 7 so that the zeros expected below can only have been written by the call.
    uint32_t uiFirst = 7;
    uint32_t uiLast = 7;
    pTemplate->GetGeneratorRules().GetCountRange(Properties(), &generator, uiFirst, uiLast);
    EXPECT_EQ(0u, uiFirst) << "no parent generator";
    EXPECT_EQ(0u, uiLast);
    generator.m_vParents = {&parent};

    // s = rate x (v h + |k|); end = trunc((a f + |g|) / s) + trunc(span (u d + |e|) + min);
    // start = trunc(span (u d - |e|) + min), frames unsigned.
    const FrameCase cases[] = {
        // s = 0.5 x 3 = 1.5: 24 / 1.5 = 16 frames of growth; starts 10 + 100 x 0.25, ends 16 + 10 + 100 x 0.75.
        {"plain", 10, 110, 0.5f, 0.25f, 20.0f, 4.0f, 2.0f, 1.0f, 1, 35, 101},
        // No speed: the end frames are the start frames with the variance added.
        {"no speed", 10, 110, 0.5f, 0.25f, 20.0f, 4.0f, 0.0f, 0.0f, 1, 35, 85},
        // A rising start curve: the earliest start at t = 0, the latest end at t = 1.
        {"rising start", 0, 100, 0.5f, 0.0f, 20.0f, 4.0f, 0.0f, 0.0f, 3, 0, 50},
        // An inverted parent pair: the span is 2^32 - 60. The end's second term
        // 2^32 - 60 + 100 keeps its low bits, 40, so the end is 16 + 40; the
        // start 2147483618 + 100 lies above the first frame's start value.
        {"unsigned span", 100, 40, 0.75f, 0.25f, 20.0f, 4.0f, 2.0f, 1.0f, 1, 2147483647u, 56},
        // A start before the parent's first frame counts as frame 0.
        {"early start", 0, 100, 0.25f, 0.5f, 20.0f, 4.0f, 2.0f, 1.0f, 1, 0, 91},
    };
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        parent.m_uiMin = c.uiParentMin;
        parent.m_uiMax = c.uiParentMax;
        // Value, variance and preset of all three curves are set for every case, so no case
        // inherits numbers from the one before.
        const struct
        {
            int nIndex;
            float fValue;
            float fVariance;
            int nPreset;
        } curves[] = {{kGrowthTimingStart, c.d, c.e, c.nStartPreset},
                      {CSpineNode::kSpineLength, c.f, c.g, 1},
                      {CSpineNode::kGrowthSpeedScale, c.h, c.k, 1}};
        for (const auto& curve : curves)
        {
            auto* pCurve = dynamic_cast<CSplineProperty*>(Properties()[static_cast<size_t>(curve.nIndex)]);
            ASSERT_NE(nullptr, pCurve);
            pCurve->SetCurveValue(curve.fValue);
            pCurve->SetVariance(curve.fVariance);
            // Preset 1 leaves the value unchanged along the parent. Preset 3 rises from 0 to 1,
            // which is why "rising start" runs from frame 0 to 100 x 0.5 = 50.
            pCurve->EnableParentSpline()->SetPreset(curve.nPreset);
            pCurve->Changed();
        }
        pTemplate->GetGeneratorRules().GetCountRange(Properties(), &generator, uiFirst, uiLast);
        EXPECT_EQ(c.uiFirst, uiFirst);
        EXPECT_EQ(c.uiLast, uiLast);
    }
}

// --- mesh collections ----------------------------------------------------------------------------

class CollectionGenerator : public StandInGenerator
{
public:
    using StandInGenerator::StandInGenerator;
    // Appends to the list and leaves ids that are already in it alone.
    void GetEnabledCollections(std::vector<int>& ids) const override
    {
        ids.insert(ids.end(), m_vCollections.begin(), m_vCollections.end());
    }
    std::vector<int> m_vCollections;
};

class CollectingModel : public StandInTreeModel
{
public:
    // The skin is kept as a bare pointer, because the test compares identity and not content. It
    // is valid only as long as the node's levels exist. The position is stored by value.
    struct Copy
    {
        const NodeSkin* pSkin;
        int nMeshId;
        ZelVector3 vPoint;
        int nCategory;
    };
    void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                              const float*) override
    {
        m_vCopies.push_back({pSkin, nMeshId, vPoint, nCategory});
    }
    std::vector<Copy> m_vCopies;
};

class MeshForce : public CNodeForce
{
public:
    explicit MeshForce(int nMeshId) : m_nMeshId(nMeshId) {}
    const char* GetForceName() const override { return "Mesh"; }
    ZelGuid GetForceId() const override { return ZelGuid{{5, 6, 7, 8}}; }
    int GetMeshAssetId() const override { return m_nMeshId; }
    void SetUsed(bool) override {}
    // Open to change so that a test can turn the mesh from 8 into collection id 6 after the force
    // has been attached.
    int m_nMeshId;
};

class SpineCollections : public ::testing::Test
{
protected:
    // Node and child share the generator and the frond mesh, but only the node gets the force.
    // Mesh 8 therefore separates the two, while the other ids in use concern both.
    SpineCollections()
    {
        m_generator.m_vCollections = {5, 6};
        for (CSpineNode* pNode : {&m_node, &m_child})
        {
            pNode->m_pGenerator = &m_generator;
            pNode->SetRecordValue(CSpineNode::kMaterialsFrond, ZelVariant::FromInt(kFrondMesh), nullptr);
        }
        m_node.AddChild(&m_child, true);
        NodeForceProperty entry;
        entry.m_pForce = &m_force;
        entry.SetActiveBit(true);
        m_node.Forces().GetForceProperties().push_back(entry);
        Clean();
    }

    // The marking test only ever sees flags being set, so a flag left from setup or from an
    // earlier case would pass for a new one. The child, for example, is dirty after the first case
    // and must be found unmarked after the second.
    void Clean()
    {
        for (CSpineNode* pNode : {&m_node, &m_child})
        {
            for (uint8_t uiFlag :
                 {NodeFlags::kStateSkeletonDirty, NodeFlags::kStateGeometryDirty, NodeFlags::kStateChildrenDirty})
                pNode->Flags().SetStateFlag(uiFlag, false);
        }
    }

    static constexpr int kFrondMesh = 12;
    // Members are destroyed in reverse order, so the model, the generator and the force outlive
    // the two nodes that point to them.
    RecordingSysApp m_app;
    CollectingModel m_model;
    CollectionGenerator m_generator{&m_model, "Branches", 1};
    MeshForce m_force{8};
    CSpineNode m_node;
    CSpineNode m_child;
};

// Normally a changed id must match the frond mesh, a force's mesh or an enabled collection. With
// the any-collection switch on, having a collection at all is enough, so 9 counts until the list
// is cleared. After that only 8 does, through the force.
TEST_F(SpineCollections, ChangedMeshesReachTheNodesThatUseThem)
{
    struct Case
    {
        std::set<int> changed;
        bool bAnyCollection;
        bool bUses;
    };
    const Case cases[] = {
        {{kFrondMesh}, false, true}, // the frond mesh
        {{8}, false, true},          // a mesh force's mesh
        {{6}, false, true},          // an enabled collection
        {{9}, false, false},
        {{9}, true, true},           // any collection, and the generator has some
        {{}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].bUses, m_node.GetMeshCollections().UsesAnyMesh(cases[i].bAnyCollection, cases[i].changed))
            << "case " << i;
    m_generator.m_vCollections.clear();
    EXPECT_FALSE(m_node.GetMeshCollections().UsesAnyMesh(true, {9}));
    EXPECT_TRUE(m_node.GetMeshCollections().UsesAnyMesh(true, {8}));
}

// The force must be active and its mesh id must be among the generator's collections 5 and 6. Mesh
// 8 fails the second condition, and switching the force off fails the first.
TEST_F(SpineCollections, AForcedCollectionIsOneOfTheGeneratorsCollectionsInAMeshForce)
{
    EXPECT_FALSE(m_node.GetMeshCollections().ForceReadsFedCollection()) << "the force's mesh 8 is no collection";
    m_force.m_nMeshId = 6;
    EXPECT_TRUE(m_node.GetMeshCollections().ForceReadsFedCollection());
    m_node.Forces().GetForceProperties()[0].SetActiveBit(false);
    EXPECT_FALSE(m_node.GetMeshCollections().ForceReadsFedCollection()) << "an inactive force";
}

// The call goes to the node alone but reaches its child as well, and each is judged by its own
// use. Mesh 8 marks the node and leaves the child as it was.
TEST_F(SpineCollections, AfterTheForcesChangedMeshesMarkTheUsersDirty)
{
    struct Case
    {
        std::set<int> changed;
        bool bNodeDirty;
        bool bChildDirty;
    };
    const Case cases[] = {
        {{kFrondMesh}, true, true}, // both use the frond mesh
        {{8}, true, false},         // only the node has the mesh force
        {{5}, true, true},          // the generator's collection
        {{9, 7}, false, false},
    };
    // Each case needs at least one id, because the failure messages print the first element of the
    // set.
    for (const Case& c : cases)
    {
        Clean();
        m_node.GetMeshCollections().MarkDirtyForChangedMeshes(c.changed);
        EXPECT_EQ(c.bNodeDirty, m_node.Flags().IsSkeletonDirty()) << *c.changed.begin();
        EXPECT_EQ(c.bChildDirty, m_child.Flags().IsSkeletonDirty()) << *c.changed.begin();
    }
}

// Four skins go to each of two collections, which makes eight copies. The second level is built
// just like the first and must add nothing, or there would be sixteen.
TEST_F(SpineCollections, LevelZerosSkinsGoIntoEveryEnabledCollection)
{
    m_node.AfterCompute();
    EXPECT_TRUE(m_model.m_vCopies.empty()) << "no levels yet";

    m_node.m_vecPosition = ZelVector3(1.0f, 2.0f, 3.0f);
    for (int nLevel = 0; nLevel < 2; ++nLevel)
    {
        m_node.m_mesh.m_vLods.emplace_back();
        SpineLod& lod = m_node.m_mesh.m_vLods.back();
        lod.m_apParts[0] = std::make_unique<SpinePart>();
        lod.m_apParts[1] = std::make_unique<SpinePart>();
        SpinePart& main = *lod.m_apParts[0];
        main.m_pBranchSkin = std::make_unique<NodeSkin>();
        main.m_pCap = std::make_unique<Cap>();
        main.m_pFrondSkin = std::make_unique<NodeSkin>();
        main.m_pFrondMeshSkin = std::make_unique<NodeSkin>();
        // Three indices make one triangle, which is enough for the mesh fronds to be sent in place
        // of the main part's strips.
        ASSERT_TRUE(main.m_pFrondMeshSkin->ResizeIndices(3));
        // The fork's mesh fronds hold no faces: its frond strips go instead.
        SpinePart& fork = *lod.m_apParts[1];
        fork.m_pFrondSkin = std::make_unique<NodeSkin>();
        fork.m_pFrondMeshSkin = std::make_unique<NodeSkin>();
    }
    m_node.AfterCompute();

    const SpinePart& main = *m_node.m_mesh.m_vLods[0].m_apParts[0];
    const SpinePart& fork = *m_node.m_mesh.m_vLods[0].m_apParts[1];
    const std::vector<std::pair<const NodeSkin*, int>> perCollection = {{main.m_pBranchSkin.get(), 0},
                                                                       {main.m_pFrondMeshSkin.get(), 4},
                                                                       {&main.m_pCap->m_sSkin, 2},
                                                                       {fork.m_pFrondSkin.get(), 4}};
    ASSERT_EQ(2 * perCollection.size(), m_model.m_vCopies.size());
    // The copies are grouped by collection: 0 to 3 go to mesh 5 and 4 to 7 to mesh 6, with the
    // same skins in the same order. The remainder of i therefore finds the expected skin.
    for (size_t i = 0; i < m_model.m_vCopies.size(); ++i)
    {
        const CollectingModel::Copy& copy = m_model.m_vCopies[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(i < perCollection.size() ? 5 : 6, copy.nMeshId);
        EXPECT_EQ(perCollection[i % perCollection.size()].first, copy.pSkin);
        EXPECT_EQ(perCollection[i % perCollection.size()].second, copy.nCategory);
        // The y of 2 is that of the node's position set above, so the skins are handed over
        // together with the place of the node.
        EXPECT_EQ(2.0f, copy.vPoint.y);
    }

    m_model.m_vCopies.clear();
    m_generator.m_vCollections.clear();
    m_node.AfterCompute();
    EXPECT_TRUE(m_model.m_vCopies.empty()) << "no enabled collection";
}

} // namespace
