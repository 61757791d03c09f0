/*
 * Checks what the root node does with the values written to its records: some run leaf or proxy
 * passes, some change the model's root settings, some ask for a recompute, and others are only
 * stored. The test model replaces the passes with log entries, so a case compares the order of
 * pass names, not leaf geometry. Control enters through the root's setters or through the tree
 * generator's actions, and results are read from the log, the root settings, the dirty flag and
 * the compute request. That state outlives a single call, so a case clears it before the step it
 * measures.
 */
#include "RecordingSysApp.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/LeafPassModel.h"
#include "nodes/start/StartNode.h"
#include "node/NodeGeneratorRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A model that logs its leaf and proxy passes instead of running them.
class PassLogModel : public CTreeModel, public LeafPassModel
{
public:
    // The model hands out itself as the pass runner, so whoever asks it for the leaf passes ends
    // up in the log below.
    LeafPassModel& GetLeafPasses() override { return *this; }
    void SpreadLeaves() override { Log("spread"); }
    void CullLeaves() override { Log("cull"); }
    void RestoreLeafPositions() override { Log("restore positions"); }
    void RestoreCulledLeaves() override { Log("restore culled"); }
    void CullProxies() override { Log("cull proxies"); }
    void RestoreProxies() override { Log("restore proxies"); }

    // Pass names in call order, growing until a test clears it. Comparing the whole vector catches
    // extra, missing and reordered passes alike.
    std::vector<std::string> m_vPasses;

private:
    void Log(const char* pName) { m_vPasses.emplace_back(pName); }
};

using Passes = std::vector<std::string>;

class RootDispatch : public ::testing::Test
{
protected:
    RootDispatch()
    {
        // Construction applied every value once; start from a computed tree.
        m_model.GetCompute().ClearComputeRequest();
        m_model.m_vPasses.clear();
    }

    CStartNode* Root() const { return m_model.GetRootNode(); }
    CGenerator* TreeGenerator() const { return m_model.GetTreeGenerator(); }
    // Goes through the root's setter, whose side effects are under test. Assigning to a record
    // directly, as the degradation test does, takes a different route and starts no compute.
    void Set(int nIndex, const ZelVariant& value) { Root()->SetRecordValue(nIndex, value, nullptr); }
    // Settings the case starts from; their own passes are not part of it.
    void Prepare(int nMode, bool bCollision)
    {
        // Modes as the cases use them: 0 none, 1 cull, 2 spread, 3 spread then cull, 4 cull then
        // spread.
        Set(CStartNode::kLeafCollisionAutomatic, ZelVariant::FromInt(nMode));
        Set(CStartNode::kLeafCollisionEnabled, ZelVariant::FromBool(bCollision));
        // Both writes above can start passes or a compute. A request left pending would hold back
        // the automatic pass, so it has to go as well as the log.
        m_model.GetCompute().ClearComputeRequest();
        m_model.m_vPasses.clear();
    }

    // Declared before the model because members are built in this order and destroyed in reverse:
    // the application object exists for the model's whole lifetime.
    RecordingSysApp m_app;
    PassLogModel m_model;
};

// A value runs its own step alone when the mode does not contain that step. When the mode does
// contain it, the whole automatic pass runs instead, and with collision off that pass does
// nothing.
TEST_F(RootDispatch, LeafCollisionValuesCullOrSpreadAtOnceUnlessTheAutomaticPassDoes)
{
    struct Case
    {
        const char* pName;
        int nIndex;
        int nMode;
        bool bCollision;
        Passes passes;
    };
    // Mode 4 ends with a spread, so it first restores positions, then culls and spreads. Mode 3
    // ends with a cull, so it first restores the culled leaves, then spreads and culls. A changed
    // order in either list is a failure.
    const Case cases[] = {
        {"tolerance, mode None", CStartNode::kLeafCullTolerance, 0, true, {"cull"}},
        {"tolerance, mode Spread", CStartNode::kLeafCullTolerance, 2, true, {"cull"}},
        {"tolerance, mode Cull then spread", CStartNode::kLeafCullTolerance, 4, true,
         {"restore positions", "cull", "spread"}},
        {"tolerance, automatic pass while collision is off", CStartNode::kLeafCullTolerance, 4, false, {}},
        {"spread factor, mode Cull", CStartNode::kLeafSpreadFactor, 1, true, {"spread"}},
        {"spread factor, mode Spread then cull", CStartNode::kLeafSpreadFactor, 3, true,
         {"restore culled", "spread", "cull"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prepare(c.nMode, c.bCollision);
        // Several cases write the same 0.3 to the same index one after another, so the passes must
        // run even when the value does not change.
        Set(c.nIndex, ZelVariant::FromFloat(0.3f));
        EXPECT_EQ(m_model.m_vPasses, c.passes);
        const TreeRootSettings& settings = m_model.GetRootSettings();
        // Only two indices occur in the table, so anything but the tolerance is read as the spread
        // factor. A row with a third index would need its own getter here.
        const float fStored = c.nIndex == CStartNode::kLeafCullTolerance ? settings.GetLeafCullTolerance()
                                                                          : settings.GetLeafSpreadFactor();
        EXPECT_FLOAT_EQ(fStored, 0.3f);
    }
}

// While a compute is pending, the new value is stored and a view update is requested, but no pass
// runs on leaves that are about to be recomputed.
TEST_F(RootDispatch, TheAutomaticPassWaitsForAPendingCompute)
{
    Prepare(4, true);
    // Has to follow Prepare, which clears any request.
    m_model.RequestCompute();
    // Taken as a baseline because the setup may already have asked for view updates. The check
    // below wants more than this, not an exact number.
    const int nUpdates = m_app.ViewUpdateRequests();
    Set(CStartNode::kLeafCullTolerance, ZelVariant::FromFloat(0.2f));
    EXPECT_TRUE(m_model.m_vPasses.empty());
    EXPECT_GT(m_app.ViewUpdateRequests(), nUpdates);
    EXPECT_FLOAT_EQ(m_model.GetRootSettings().GetLeafCullTolerance(), 0.2f);
}

// The cull and spread buttons follow the same rule as the two leaf values: their own step alone,
// or the whole pass when the mode contains it. The restore and proxy buttons run one step even in
// mode 4.
TEST_F(RootDispatch, ButtonsRunOneStepOrTheWholeAutomaticPass)
{
    struct Case
    {
        const char* pName;
        int nIndex;
        int nMode;
        Passes passes;
    };
    const Case cases[] = {
        {"cull, mode Spread", CStartNode::kLeafCullButton, 2, {"cull"}},
        {"cull, mode Spread then cull", CStartNode::kLeafCullButton, 3, {"restore culled", "spread", "cull"}},
        {"spread out, mode Cull", CStartNode::kLeafSpreadButton, 1, {"spread"}},
        {"spread out, mode Cull then spread", CStartNode::kLeafSpreadButton, 4,
         {"restore positions", "cull", "spread"}},
        {"restore culled", CStartNode::kLeafRestoreCulledButton, 4, {"restore culled"}},
        {"restore spread", CStartNode::kLeafRestoreSpreadButton, 4, {"restore positions"}},
        {"proxy cull", CStartNode::kProxyCullButton, 4, {"cull proxies"}},
        {"proxy restore", CStartNode::kProxyRestoreButton, 4, {"restore proxies"}},
    };
    const std::vector<ZelProperty*>& properties = TreeGenerator()->GetDerivedProperties();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prepare(c.nMode, true);
        // The generator's derived properties are looked up with the same constants as the root's
        // records, so the property order has to match the record order.
        ZelProperty* pButton = properties[static_cast<size_t>(c.nIndex)];
        // A fatal check, so the action is not run on a property that is not a button.
        ASSERT_TRUE(TreeGenerator()->IsActionProperty(pButton));
        TreeGenerator()->DoAction(pButton);
        EXPECT_EQ(m_model.m_vPasses, c.passes);
    }

    // Exactly the six buttons.
    int nButtons = 0;
    // Scans all properties to catch an ordinary value taken for a button. The table above has
    // eight rows but six distinct buttons, since cull and spread each appear in two modes.
    for (ZelProperty* pProperty : properties)
        nButtons += Root()->GetGeneratorRules().IsGeneratorActionProperty(pProperty, properties) ? 1 : 0;
    EXPECT_EQ(nButtons, 6);
    // A null property is answered with false.
    EXPECT_FALSE(Root()->GetGeneratorRules().IsGeneratorActionProperty(nullptr, properties));
}

// Switching proxy culling on culls at once and switching it off restores the proxies. What the
// scale does depends on that switch.
TEST_F(RootDispatch, ProxyCullingFollowsItsSwitchAndScale)
{
    Set(CStartNode::kProxyCollisionAutomatic, ZelVariant::FromBool(true));
    EXPECT_TRUE(m_model.GetRootSettings().IsProxyCullingOn());
    EXPECT_EQ(m_model.m_vPasses, Passes{"cull proxies"});

    // Automatic: the scale runs the whole pass after the leaves.
    Prepare(1, true);
    Set(CStartNode::kProxyCollisionScale, ZelVariant::FromFloat(2.0f));
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the comma
    // inside the braces.
    EXPECT_EQ(m_model.m_vPasses, (Passes{"cull", "cull proxies"}));
    EXPECT_FLOAT_EQ(m_model.GetRootSettings().GetProxyCullingAmount(), 2.0f);

    m_model.m_vPasses.clear();
    Set(CStartNode::kProxyCollisionAutomatic, ZelVariant::FromBool(false));
    EXPECT_EQ(m_model.m_vPasses, Passes{"restore proxies"});
    m_model.m_vPasses.clear();
    // Not automatic: the scale culls at once, also while a compute is pending.
    m_model.RequestCompute();
    Set(CStartNode::kProxyCollisionScale, ZelVariant::FromFloat(0.5f));
    EXPECT_EQ(m_model.m_vPasses, Passes{"cull proxies"});
    EXPECT_FLOAT_EQ(m_model.GetRootSettings().GetProxyCullingAmount(), 0.5f);
}

// Both indices share one reaction: undo culling, undo spreading, then run the pass of the current
// mode, here a cull. With collision off there is nothing to undo or repeat, so no pass runs.
TEST_F(RootDispatch, ViewBasedAndCollisionTestRestoreThenCollideAgain)
{
    for (int nIndex : {83, 84})
    {
        SCOPED_TRACE(nIndex);
        Prepare(1, true);
        Set(nIndex, ZelVariant::FromBool(true));
        EXPECT_EQ(m_model.m_vPasses, (Passes{"restore culled", "restore positions", "cull"}));
        // The write must leave the collision switch itself on.
        EXPECT_TRUE(m_model.GetRootSettings().IsLeafCollisionEnabled());

        Prepare(1, false);
        Set(nIndex, ZelVariant::FromInt(1));
        EXPECT_TRUE(m_model.m_vPasses.empty());
    }
}

// A change of mode or style first undoes both kinds of earlier result, since the old mode may have
// culled, moved or done both, and then runs the new pass from the original leaves.
TEST_F(RootDispatch, ModeAndStyleRestoreBeforeTheNewPass)
{
    // Starts from mode 0, so the switch to 2 is a real change.
    Prepare(0, true);
    Set(CStartNode::kLeafCollisionAutomatic, ZelVariant::FromInt(2));
    EXPECT_EQ(m_model.m_vPasses, (Passes{"restore culled", "restore positions", "spread"}));
    EXPECT_EQ(m_model.GetRootSettings().GetLeafAutoCollisionMode(), 2);

    m_model.m_vPasses.clear();
    // Index 78 holds the collision style, as the getter below shows. The mode is still 2, so the
    // pass that follows the restores is again a spread.
    Set(78, ZelVariant::FromInt(1));
    EXPECT_EQ(m_model.m_vPasses, (Passes{"restore culled", "restore positions", "spread"}));
    EXPECT_EQ(m_model.GetRootSettings().GetLeafCollisionStyle(), 1);

    // Switching collision off restores both.
    m_model.m_vPasses.clear();
    Set(CStartNode::kLeafCollisionEnabled, ZelVariant::FromBool(false));
    EXPECT_EQ(m_model.m_vPasses, (Passes{"restore culled", "restore positions"}));
    EXPECT_FALSE(m_model.GetRootSettings().IsLeafCollisionEnabled());
    m_model.m_vPasses.clear();
    // The switch is compared with its current state: a second "off" must not restore again, unlike
    // the tolerance, which acts on every write.
    Set(CStartNode::kLeafCollisionEnabled, ZelVariant::FromBool(false));
    EXPECT_TRUE(m_model.m_vPasses.empty()) << "unchanged: nothing to do";

    // An unknown mode reaches the model only through a broken file.
    Prepare(0, true);
    // Calls the settings directly, past the root's records. Collision is on and no compute is
    // pending, so the mode is acted on, and 9 has to be reported exactly once.
    m_model.GetRootSettings().SetLeafAutoCollisionMode(9);
    EXPECT_EQ(m_app.CountConsole("<error>[INTERNAL ERROR] Invalid leaf auto collision style [9].\n"), 1u);
}

// The rows run in order on one model and build on each other, so they can't be shuffled. "Near
// kept by far" expects the 120 of the second row, "start kept by end" the 410 of the billboard
// start row, and "triangles again" undoes an earlier switch.
TEST_F(RootDispatch, ModelSettingsTakeTheValues)
{
    struct Case
    {
        const char* pName;
        int nIndex;
        ZelVariant value;
        // Returns float so that counts, switches and distances share one comparison; a bool reads
        // as 0 or 1.
        std::function<float(const CTreeModel&)> read;
        float fExpected;
    };
    // Index 9 is the odd one: 0.3 is written, yet the model reports 1. The check after the loop
    // confirms that the record itself still holds 0.3.
    const Case cases[] = {
        {"LOD count", CStartNode::kLodCount, ZelVariant::FromInt(2), [](const CTreeModel& m) { return m.GetLodCount(); },
         2.0f},
        {"LOD near", CStartNode::kLodNear, ZelVariant::FromFloat(120.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodNear(); }, 120.0f},
        {"LOD far", CStartNode::kLodFar, ZelVariant::FromFloat(350.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodFar(); }, 350.0f},
        {"near kept by far", CStartNode::kLodFar, ZelVariant::FromFloat(360.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodNear(); }, 120.0f},
        {"billboard start", CStartNode::kBillboardStart, ZelVariant::FromFloat(410.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetBillboardStart(); }, 410.0f},
        {"billboard end", CStartNode::kBillboardEnd, ZelVariant::FromFloat(520.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetBillboardEnd(); }, 520.0f},
        {"start kept by end", CStartNode::kBillboardEnd, ZelVariant::FromFloat(530.0f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetBillboardStart(); }, 410.0f},
        {"preview style", 8, ZelVariant::FromInt(1),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodPreviewStyle(); }, 1.0f},
        {"transition range stays whole", 9, ZelVariant::FromFloat(0.3f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodTransitionRange(); }, 1.0f},
        {"LOD enabled", CStartNode::kLodEnabled, ZelVariant::FromBool(true),
         [](const CTreeModel& m) { return m.IsLodEnabled(); }, 1.0f},
        {"screen area scale", 85, ZelVariant::FromFloat(2.5f),
         [](const CTreeModel& m) { return m.GetRootSettings().GetLodScreenAreaScale(); }, 2.5f},
        {"quad branches", 75, ZelVariant::FromInt(1),
         [](const CTreeModel& m) { return m.GetRootSettings().IsQuadBranches(); }, 1.0f},
        {"quad subdivision", 77, ZelVariant::FromInt(1),
         [](const CTreeModel& m) { return m.GetRootSettings().IsQuadSubdivision(); }, 1.0f},
        {"subdivision leaves the leaves", 77, ZelVariant::FromInt(1),
         [](const CTreeModel& m) { return m.GetRootSettings().IsQuadLeaves(); }, 0.0f},
        {"quad leaves", 76, ZelVariant::FromInt(1),
         [](const CTreeModel& m) { return m.GetRootSettings().IsQuadLeaves(); }, 1.0f},
        {"triangles again", 75, ZelVariant::FromBool(false),
         [](const CTreeModel& m) { return m.GetRootSettings().IsQuadBranches(); }, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Set(c.nIndex, c.value);
        EXPECT_FLOAT_EQ(c.read(m_model), c.fExpected);
    }
    // The stored value stays what the generator gave.
    EXPECT_FLOAT_EQ(Root()->Records().GetPropertyRecord(9)->GetFloat(), 0.3f);
    // Levels of detail on: the count takes effect.
    EXPECT_EQ(m_model.GetRootSettings().GetActiveLodCount(), 2);
}

// Follows the degradation values twice: as the root reads them from its records, and as the model
// keeps them. The two differ on purpose in the main switch and the interactive values.
TEST_F(RootDispatch, DegradationReachesTheModelWithFixedInteractiveValues)
{
    struct Value
    {
        int nIndex;
        ZelVariant value;
    };
    const Value values[] = {
        {33, ZelVariant::FromBool(true)},  {34, ZelVariant::FromFloat(0.5f)}, {35, ZelVariant::FromBool(false)},
        {36, ZelVariant::FromBool(false)}, {37, ZelVariant::FromBool(false)}, {50, ZelVariant::FromFloat(0.25f)},
        {79, ZelVariant::FromBool(false)}, {38, ZelVariant::FromBool(true)},  {39, ZelVariant::FromFloat(0.1f)},
        {40, ZelVariant::FromBool(false)}, {41, ZelVariant::FromBool(false)}, {42, ZelVariant::FromBool(true)},
        {43, ZelVariant::FromBool(true)},  {44, ZelVariant::FromBool(true)},  {51, ZelVariant::FromBool(true)},
    };
    // Assigned straight to the records, so the compute requests checked below come from the Set
    // calls.
    for (const Value& v : values)
        Root()->Records().GetPropertyRecord(v.nIndex)->Assign(v.value, nullptr);

    // The root reads its records as they are.
    const DegradationSettings read = Root()->ReadDegradationSettings();
    EXPECT_TRUE(read.m_bEnabled);
    EXPECT_FLOAT_EQ(read.m_fInteractiveSegmentsScalar, 0.1f);
    EXPECT_TRUE(read.m_bInteractiveAllowPropagation);
    EXPECT_FALSE(read.m_bBlockForceCompute);

    // An interactive value: no recompute.
    Root()->ComputeSkeleton();
    // The record already holds 0.1, just as 34 already holds 0.5 below. The different outcomes
    // therefore come from which index is written, not from a change of value.
    Set(39, ZelVariant::FromFloat(0.1f));
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_FALSE(Root()->Flags().IsSkeletonDirty());
    // A degradation value: the tree recomputes.
    Set(34, ZelVariant::FromFloat(0.5f));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(Root()->Flags().IsSkeletonDirty());

    // Compare with the values read above: the interactive segments scalar was 0.1 and is kept as
    // 1, interactive propagation was on and is kept off, and block force compute was off and is
    // kept on.
    const DegradationSettings& kept = m_model.GetRootSettings().GetDegradationSettings();
    EXPECT_FALSE(kept.m_bEnabled) << "stays off so collision is never gated";
    EXPECT_FLOAT_EQ(kept.m_fSegmentsScalar, 0.5f);
    EXPECT_FALSE(kept.m_bAllowWelding);
    EXPECT_FALSE(kept.m_bAllowCollision);
    EXPECT_FLOAT_EQ(kept.m_fFrequencyScalar, 0.25f);
    EXPECT_FALSE(kept.m_bDrawProxiesAsSpikes);
    EXPECT_FALSE(kept.m_bUseLowestLodMesh);
    EXPECT_TRUE(kept.m_bInteractiveEnabled);
    EXPECT_FLOAT_EQ(kept.m_fInteractiveSegmentsScalar, 1.0f);
    EXPECT_TRUE(kept.m_bInteractiveAllowWelding);
    EXPECT_TRUE(kept.m_bInteractiveAllowSkinCompute);
    EXPECT_FALSE(kept.m_bInteractiveAllowPropagation);
    EXPECT_FALSE(kept.m_bInteractiveLowDetailNavigation);
    EXPECT_FALSE(kept.m_bInteractiveAllowCurveEditCompute);
    EXPECT_TRUE(kept.m_bBlockForceCompute);
    // The model still reports degradation as enabled although the kept switch is off, so the two
    // answers must not be merged.
    EXPECT_TRUE(m_model.IsDegradationEnabled());
    EXPECT_FLOAT_EQ(m_model.GetDegradationFrequencyScalar(), 0.25f);

    // Collision still runs with "allow collision" off: the gate stays open.
    Prepare(1, true);
    m_model.GetRootSettings().ApplyLeafCollisionAndCulling(true);
    EXPECT_EQ(m_model.m_vPasses, Passes{"cull"});
}

// A non-zero seed gives each generator a new seed derived from it: the same number yields the same
// result, another number a different one. Zero leaves everything alone.
TEST_F(RootDispatch, RandomizeWithSeedReseedsEveryGeneratorReproducibly)
{
    // A second generator next to the Tree generator, so the test can see that reseeding reaches
    // more than the root's own.
    CGenerator* pSpine = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    ZelProperty* pSeed = pSpine->GetOwnProperties().m_pGenerationSeedProperty;
    ASSERT_NE(pSeed, nullptr);
    pSeed->SetInt(12345);
    // The list of undo pushes keeps growing over the test, so this is a running total. It is
    // compared only up to the first non-zero seed.
    auto RandomizePushes = [this]() {
        int nCount = 0;
        for (const auto& push : m_app.UndoPushes())
            nCount += push.m_strDescription == "randomize" ? 1 : 0;
        return nCount;
    };

    m_model.GetCompute().ClearComputeRequest();
    Set(CStartNode::kRandomizeWithSeed, ZelVariant::FromInt(0));
    EXPECT_EQ(RandomizePushes(), 0);
    EXPECT_EQ(pSeed->GetInt(), 12345);
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());

    Set(CStartNode::kRandomizeWithSeed, ZelVariant::FromInt(77));
    EXPECT_EQ(RandomizePushes(), 2) << "the Tree generator and the spine generator";
    const int nFirst = pSeed->GetInt();
    EXPECT_NE(nFirst, 12345);
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());

    // Puts the start value back first. Otherwise a second write of 77 that did nothing would leave
    // the old result in place and still pass.
    pSeed->SetInt(12345);
    Set(CStartNode::kRandomizeWithSeed, ZelVariant::FromInt(77));
    EXPECT_EQ(pSeed->GetInt(), nFirst);
    Set(CStartNode::kRandomizeWithSeed, ZelVariant::FromInt(78));
    EXPECT_NE(pSeed->GetInt(), nFirst);
}

TEST_F(RootDispatch, OtherValuesAreOnlyStored)
{
    // The lightmap resolution recomputes the tree; user data is only kept.
    Root()->ComputeSkeleton();
    Set(CStartNode::kLightmapTargetResolution, ZelVariant::FromInt(5));
    EXPECT_TRUE(Root()->Flags().IsSkeletonDirty());
    // The record holds the choice 5, while the getter returns the resolution that belongs to it.
    EXPECT_EQ(Root()->GetLightmapResolution(false), 512);

    // The lightmap write left the skeleton dirty. Computing it and clearing the request gives user
    // data a clean start, so any flag seen afterwards is its own doing.
    Root()->ComputeSkeleton();
    m_model.GetCompute().ClearComputeRequest();
    Set(CStartNode::kUserData1, ZelVariant::FromText(ZEL_TYPE_STRING, "owner"));
    EXPECT_EQ(Root()->Records().GetPropertyRecord(CStartNode::kUserData1)->GetText(), "owner");
    EXPECT_FALSE(Root()->Flags().IsSkeletonDirty());
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.m_vPasses.empty());

    // Outside the template: ignored, nothing written.
    Set(-1, ZelVariant::FromInt(1));
    // The template size is the first index past the end, as -1 is the first before the start.
    // Writing there must not grow the records.
    Set(CStartNode::kTemplateSize, ZelVariant::FromInt(1));
    Root()->SetRecordFloat(500, 1.0f, nullptr);
    EXPECT_EQ(Root()->Records().size(), static_cast<size_t>(CStartNode::kTemplateSize));

    // A root node without a model stores and does nothing more.
    CStartNode loose;
    loose.SetRecordValue(CStartNode::kLodCount, ZelVariant::FromInt(2), nullptr);
    // With a model this write would reach the leaf passes, so it covers the missing model in the
    // float setter as the line above does in the variant one.
    loose.SetRecordFloat(CStartNode::kLeafCullTolerance, 0.1f, nullptr);
    EXPECT_EQ(loose.Records().GetPropertyRecord(CStartNode::kLodCount)->GetInt(), 2);
    EXPECT_TRUE(m_model.m_vPasses.empty());
}

// Here the direction is reversed: the root changes the generator's property, so the property is
// checked and not the record.
TEST_F(RootDispatch, DisableLeafCollisionSwitchesTheGeneratorOff)
{
    ZelProperty* pEnabled = TreeGenerator()->FindProperty("Leaf Collision:Enabled");
    ASSERT_NE(pEnabled, nullptr);
    // Switched on first, so that the final false can only come from the call under test.
    pEnabled->SetBool(true);
    TreeGenerator()->UpdateProperties();
    Root()->DisableLeafCollision();
    EXPECT_FALSE(pEnabled->GetBool());
}
} // namespace
