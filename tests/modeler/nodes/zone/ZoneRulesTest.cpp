/*
 * Sets the zone's switches and checks which properties respond, first on the generator's template
 * through IsPropertyShown, then on a node in the model through IsPropertyEnabled. Both questions
 * also update the enabled state of certain properties while answering, so the order is to set a
 * switch, ask, and then read IsEnabled. Further tests cover the helpers that write the switches
 * for a mesh or a dropped asset. The last one follows a changed edit through UpdateFromProperties
 * to the node's dirty flags and the model's compute request.
 */
#include "ZoneTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelMultiProperty.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using ZoneRules = ZoneTest;

// The properties a zone generator shows only with "Meshes:Enable" on.
const std::vector<int> kMeshOnly = {
    CZoneNode::kMeshesSize,     CZoneNode::kUseActualSize,  CZoneNode::kIncludeInModel,
    CZoneNode::kMeshes,         CZoneNode::kAoOffset,       CZoneNode::kAoContrast,
    CZoneNode::kAoMin,          CZoneNode::kAoMax,          CZoneNode::kInfluenceOfForces,
    CZoneNode::kIterationScale, CZoneNode::kAdaptToMasks,   CZoneNode::kSurfaceAdhesion,
    CZoneNode::kConstantSink,   CZoneNode::kSlopeSink,      CZoneNode::kLevelOfDetail,
    CZoneNode::kApplyWind,      CZoneNode::kAreaInfluence,  CZoneNode::kPlaceAtOrigin};
// These four are in kMeshOnly as well, so the generator shows them with both "Meshes:Enable" and
// "Include in model" on, and hides them if either is off.
const std::vector<int> kOcclusion = {CZoneNode::kAoOffset, CZoneNode::kAoContrast, CZoneNode::kAoMin,
                                     CZoneNode::kAoMax};

bool Contains(const std::vector<int>& list, int n)
{
    return std::find(list.begin(), list.end(), n) != list.end();
}

TEST_F(ZoneRules, TheGeneratorShowsMeshPropertiesOnlyWithMeshesOn)
{
    struct Case
    {
        bool bEnable;
        bool bInclude;
    };
    const CNode* pTemplate = m_pGenerator->GetTemplateNode();
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        SCOPED_TRACE(std::to_string(c.bEnable) + " " + std::to_string(c.bInclude));
        Property(CZoneNode::kMeshesEnable)->SetBool(c.bEnable);
        Property(CZoneNode::kIncludeInModel)->SetBool(c.bInclude);
        // The loop counter is itself the property index, so a failure's printed number identifies
        // the property.
        for (int i = 0; i < CZoneNode::kTemplateSize; ++i)
        {
            // The distance stays hidden in the generator under all four combinations; a node's own
            // edit for it is enabled, as a later test checks.
            bool bShown = i != CZoneNode::kDistance;
            if (!c.bEnable && Contains(kMeshOnly, i))
                bShown = false;
            // With meshes on and the mesh left out of the model, kAoMin turns hidden here while
            // kMeshesSize stays shown.
            if (!(c.bEnable && c.bInclude) && Contains(kOcclusion, i))
                bShown = false;
            EXPECT_EQ(bShown, pTemplate->GetGeneratorRules().IsPropertyShown(Property(i), Properties(), false)) << i;
        }
        // The mesh table's cells follow the table.
        auto* pTable = dynamic_cast<ZelMultiProperty*>(Property(CZoneNode::kMeshes));
        ASSERT_NE(nullptr, pTable);
        // Without a row the cell loop would have nothing to check. The table is shared by the four
        // cases, so a row added in the first is found again by the others.
        if (pTable->GetRowCount() == 0)
            pTable->AddRow();
        // The expected answer uses bEnable alone: "Include in model" does not hide cells, it
        // affects whether the Material cell can be edited.
        for (ZelProperty* pCell : pTable->GetRow(0))
            EXPECT_EQ(c.bEnable, pTemplate->GetGeneratorRules().IsPropertyShown(pCell, Properties(), false))
                << pCell->GetName();
    }
}

TEST_F(ZoneRules, GeneratorSwitchesEditability)
{
    const CNode* pTemplate = m_pGenerator->GetTemplateNode();
    Property(CZoneNode::kMeshesEnable)->SetBool(true);
    struct Case
    {
        // nSwitch is the property whose value decides whether nAsked can be edited; bInverted
        // marks a switch that disables when it is on.
        int nAsked;
        int nSwitch;
        bool bInverted;
    };
    for (const Case& c : {Case{CZoneNode::kMeshesSize, CZoneNode::kUseActualSize, true},
                          Case{CZoneNode::kIterationScale, CZoneNode::kAdaptToMasks, false},
                          Case{CZoneNode::kApplyWind, CZoneNode::kIncludeInModel, false}})
    {
        for (bool bOn : {false, true})
        {
            Property(c.nSwitch)->SetBool(bOn);
            // The answer is dropped on purpose. The call is made for its side effect, which is to
            // bring the asked property's enabled state in line with the switch.
            pTemplate->GetGeneratorRules().IsPropertyShown(Property(c.nAsked), Properties(), false);
            // For kUseActualSize switched on, true != true gives false, so the size must be
            // disabled; for kAdaptToMasks switched on, true != false gives true.
            EXPECT_EQ(bOn != c.bInverted, Property(c.nAsked)->IsEnabled()) << c.nAsked << " " << bOn;
        }
    }
    // The Material column of the mesh table follows "Include in model".
    auto* pTable = dynamic_cast<ZelMultiProperty*>(Property(CZoneNode::kMeshes));
    ASSERT_NE(nullptr, pTable);
    if (pTable->GetRowCount() == 0)
        pTable->AddRow();
    ZelProperty* pMaterial = nullptr;
    for (ZelProperty* pCell : pTable->GetRow(0))
    {
        // The cell is found by part of its name, so the test does not depend on the column order.
        // If several names matched, the last would be taken.
        if (std::string(pCell->GetName()).find("Material") != std::string::npos)
            pMaterial = pCell;
    }
    ASSERT_NE(nullptr, pMaterial);
    for (bool bOn : {true, false})
    {
        Property(CZoneNode::kIncludeInModel)->SetBool(bOn);
        pTemplate->GetGeneratorRules().IsPropertyShown(pMaterial, Properties(), false);
        EXPECT_EQ(bOn, pMaterial->IsEnabled());
    }
}

TEST_F(ZoneRules, NodeEditsFollowTheNodesMeshSwitches)
{
    CZoneNode* pZone = AddZone();
    // Comes before the lambda's first use, because the checks below read the edit properties of
    // this node's records, not the generator's properties.
    pZone->Edits().PrepareNodeEditing();
    auto edit = [pZone](int i) { return pZone->Records().GetPropertyRecord(i)->GetEditProperty(); };
    for (int i : {CZoneNode::kMaxDistance, CZoneNode::kMinDistance, CZoneNode::kExponent})
    {
        for (bool bMeshes : {false, true})
        {
            SetBool(pZone, CZoneNode::kMeshesEnable, bMeshes);
            // These three stay disabled on a node whichever way the mesh switch is set.
            EXPECT_FALSE(pZone->IsPropertyEnabled(edit(i))) << i;
        }
    }
    SetBool(pZone, CZoneNode::kMeshesEnable, false);
    for (int i : kMeshOnly)
        EXPECT_FALSE(pZone->IsPropertyEnabled(edit(i))) << i;
    EXPECT_TRUE(pZone->IsPropertyEnabled(edit(CZoneNode::kRadius)));
    EXPECT_TRUE(pZone->IsPropertyEnabled(edit(CZoneNode::kDistance)));

    // Occlusion needs meshes active at the last compute and "Include in model".
    SetBool(pZone, CZoneNode::kMeshesEnable, true);
    SetBool(pZone, CZoneNode::kIncludeInModel, true);
    // Both switches are on, yet the answer is still no, because kFlagMeshActive is not set on the
    // node.
    EXPECT_FALSE(pZone->IsPropertyEnabled(edit(CZoneNode::kAoOffset))) << "meshes not active yet";
    // Stands in for a compute that produced meshes. The flag stays set for the rest of the test,
    // so the next refusal comes from "Include in model" alone.
    pZone->m_uiZoneFlags = CZoneNode::kFlagMeshActive;
    for (int i : kOcclusion)
        EXPECT_TRUE(pZone->IsPropertyEnabled(edit(i))) << i;
    SetBool(pZone, CZoneNode::kIncludeInModel, false);
    EXPECT_FALSE(pZone->IsPropertyEnabled(edit(CZoneNode::kAoMax)));

    // "Apply wind" stays enabled but can be edited only with the mesh in the model.
    EXPECT_TRUE(pZone->IsPropertyEnabled(edit(CZoneNode::kApplyWind)));
    // Reads the state left by the question just above. The two answers differ: the rule reports
    // the property as enabled while the edit itself is locked.
    EXPECT_FALSE(edit(CZoneNode::kApplyWind)->IsEnabled());
    SetBool(pZone, CZoneNode::kIncludeInModel, true);
    // Asked again because the edit's own state is brought up to date by the question.
    pZone->IsPropertyEnabled(edit(CZoneNode::kApplyWind));
    EXPECT_TRUE(edit(CZoneNode::kApplyWind)->IsEnabled());

    // Every question switches the size and iteration-scale edits.
    SetBool(pZone, CZoneNode::kUseActualSize, false);
    SetBool(pZone, CZoneNode::kAdaptToMasks, true);
    // The radius has no link to either switch; asking about it shows that the size and
    // iteration-scale edits are refreshed whichever property is asked about.
    pZone->IsPropertyEnabled(edit(CZoneNode::kRadius));
    EXPECT_TRUE(edit(CZoneNode::kMeshesSize)->IsEnabled());
    EXPECT_TRUE(edit(CZoneNode::kIterationScale)->IsEnabled());
    SetBool(pZone, CZoneNode::kUseActualSize, true);
    SetBool(pZone, CZoneNode::kAdaptToMasks, false);
    pZone->IsPropertyEnabled(edit(CZoneNode::kRadius));
    EXPECT_FALSE(edit(CZoneNode::kMeshesSize)->IsEnabled());
    EXPECT_FALSE(edit(CZoneNode::kIterationScale)->IsEnabled());
}

TEST_F(ZoneRules, SetupForAMeshWritesEveryRowAndAddsOneToAnEmptyTable)
{
    auto* pTable = dynamic_cast<ZelMultiProperty*>(Property(CZoneNode::kMeshes));
    ASSERT_NE(nullptr, pTable);
    // Starts from an empty table, so the row found after the call must have been added by
    // SetupZoneForMesh.
    while (pTable->GetRowCount() > 0)
        pTable->RemoveRow();

    CZoneNode::SetupZoneForMesh(7, Properties());
    ASSERT_EQ(1, pTable->GetRowCount());
    EXPECT_EQ(7, pTable->GetChild(0, 0)->GetInt());
    EXPECT_TRUE(Property(CZoneNode::kMeshesEnable)->GetBool());
    EXPECT_TRUE(Property(CZoneNode::kPlaceAtOrigin)->GetBool());

    pTable->AddRow();
    // The first row still holds 7 from the earlier call. Both rows must read 9 afterwards, so
    // existing entries are overwritten and no third row is added.
    CZoneNode::SetupZoneForMesh(9, Properties());
    ASSERT_EQ(2, pTable->GetRowCount());
    EXPECT_EQ(9, pTable->GetChild(0, 0)->GetInt());
    EXPECT_EQ(9, pTable->GetChild(1, 0)->GetInt());
}

TEST_F(ZoneRules, DroppedAssetsSwitchTheGeneratorsMeshes)
{
    CNode* pTemplate = m_pGenerator->GetTemplateNode();
    pTemplate->GetGeneratorRules().ApplyDroppedMesh(Properties());
    EXPECT_TRUE(Property(CZoneNode::kMeshesEnable)->GetBool());
    EXPECT_FALSE(Property(CZoneNode::kIncludeInModel)->GetBool());
    // The dropped mesh left "Include in model" off, so finding it on afterwards is the material's
    // doing.
    pTemplate->GetGeneratorRules().ApplyDroppedMaterial(Properties());
    EXPECT_TRUE(Property(CZoneNode::kIncludeInModel)->GetBool());
}

TEST_F(ZoneRules, AChangedEditMarksTheNodeDirty)
{
    CZoneNode* pZone = AddZone();
    pZone->Edits().PrepareNodeEditing();
    for (int i : {CZoneNode::kRadius, CZoneNode::kAoOffset})
    {
        // The same zone serves both passes, so the flags and the compute request are cleared
        // first; otherwise a result left from the radius pass would satisfy the occlusion pass.
        pZone->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        pZone->Flags().SetNodeFlag(NodeFlags::kNodeEdited, false);
        m_model.GetCompute().ClearComputeRequest();
        NodePropertyRecord* pRecord = pZone->Records().GetPropertyRecord(i);
        // Some records are edited through a curve and others through a plain value. The curve path
        // also calls Changed() after setting its value.
        if (CSplineProperty* pCurve = pRecord->GetEditCurve())
        {
            pCurve->SetCurveValue(0.5f);
            pCurve->Changed();
        }
        else
        {
            pRecord->GetEditProperty()->SetFloat(0.5f);
        }
        pZone->UpdateFromProperties();
        EXPECT_TRUE(pZone->Flags().IsEdited()) << i;
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested()) << i;
        // The radius reshapes the zone; occlusion settings only recompute.
        EXPECT_EQ(i == CZoneNode::kRadius, pZone->Flags().IsSkeletonDirty()) << i;
    }
}
} // namespace
