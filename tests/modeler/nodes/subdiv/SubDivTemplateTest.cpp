/*
 * Checks the property template a subdivision node builds and the rules that act on it. The plain
 * tests make a bare node and compare its records, display order, flag bytes and property groups
 * with literal values. The SubDivRules tests work on the cage and branch generators of the shared
 * test tree: they change a generator property or a node edit, then ask the generator rules or the
 * node what is shown, enabled, invalidated or treated as a button. Generator properties and node
 * records are reached by the same template indices, so a moved record affects both kinds of test.
 */
#include "SubDivTestTree.h"
#include "node/NodeGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "node/NodePropertyRecord.h"
#include "node/TemplateFlagBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

namespace
{
// The order list maps a display position to a template index. A record can therefore move in the
// display without changing the index that the rest of the code uses.
TEST(SubDivTemplate, HundredAndFourRecordsInTheirDisplayOrder)
{
    CSubDivNode node;
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    const std::vector<int32_t>& order = node.GetPropertyOrder();
    ASSERT_EQ(104u, templ.size());
    ASSERT_EQ(104u, order.size());
    // Sorting a copy keeps the real order for the position checks below. If the sorted copy reads
    // 0 to 103, the order is a permutation, with no record lost or listed twice.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 104; ++i)
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]);
    // Position 13 shows record 14 while record 13 waits until position 16, so position and index
    // differ here and must not be swapped for one another.
    EXPECT_EQ(14, order[13]);
    EXPECT_EQ("Spine:Perturbance:Jink frequency", templ[14].m_strName);
    EXPECT_EQ(13, order[16]) << "the perturbance seed after its return";
    EXPECT_EQ(88, order[17]) << "the hand-drawn group right after the spine";
    EXPECT_EQ(61, order[58]) << "the detail start first in the detail group";
    EXPECT_EQ(99, order[103]);
    EXPECT_EQ("Lightmap:Scale", templ[99].m_strName);
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Spine", "Random Seeds:Skin"}), node.GetSeedNames());

    // Building again changes nothing.
    const PropertyTemplateRecord* pFirst = templ.data();
    // The same data pointer and the same count together show that the second call neither appended
    // records nor moved the storage.
    node.BuildPropertyTemplate();
    EXPECT_EQ(pFirst, node.GetPropertyTemplate().data());
    EXPECT_EQ(104u, node.Records().size());
}

// A row of the template as the tests read it; flag bytes in file order.
struct ExpectedRow
{
    // Index into the template, not a position in the display order.
    int nIndex;
    const char* pName;
    uint32_t eType;
    // Type held by the default value itself. It may differ from the property's type:
    // "Displacement:Branch:Mapping" is an integer property whose default is stored as a real.
    uint32_t eDefaultKind;
    float fDefault;
    float fVariance; // read as a float; 0 for the default Integer 0
    float fMin;
    float fMax;
    // The rows use -1, 0 and 1. The node names two seeds, so -1 cannot be an index into that list.
    int nSeed;
    uint32_t uiFlags;
    int nProfilePreset;
    float fCascade;
    // Length of the record's option list, 0 where it has none. It is independent of the maximum:
    // "Texture Coordinates:Base:Style" has four options and a maximum of 1.
    size_t nOptions;
};

TEST(SubDivTemplate, RowsCarryEveryColumn)
{
    const uint32_t kB = ZEL_TYPE_BOOLEAN;
    const uint32_t kI = ZEL_TYPE_INTEGER;
    const uint32_t kR = ZEL_TYPE_REAL;
    // A sample of the 104 records, in rising template index. FLT_MAX stands for an open end of the
    // range, and the perturbance seed's maximum is 2 to the power 31, which a float holds exactly.
    const ExpectedRow rows[] = {
        {0, "Segments:Accuracy", kI, kI, 50, 0, 0, 100000, -1, FlagBytes(0xE0, 0, 0, 1), 1, 0, 0},
        {1, "Segments:Length Style", kI, kI, 1, 0, 0, 1, -1, FlagBytes(0xE0, 0x80, 0x01, 1), 3, 0, 2},
        {7, "Spine:Length", kR, kR, 20, 5, 0, FLT_MAX, 0, FlagBytes(0xF2, 0, 0, 1), 1, 1, 0},
        {11, "Spine:Perturbance:Enabled", kB, kB, 1, 0, 0, 1, -1, FlagBytes(0xF0, 0x80, 0, 1), 3, 0, 0},
        {13, "Spine:Perturbance:Seed", kI, kI, 15000, 15000, 0, 2147483648.0f, 0, FlagBytes(0xF2, 0, 0, 1), 1, 0, 0},
        {15, "Spine:Perturbance:Jink amount", kR, kR, 0.25f, 0.2f, 0, FLT_MAX, 0, FlagBytes(0xF3, 0, 0, 1), 9, 0, 0},
        {18, "Branch:Absolute radius", kR, kR, 3, 0.05f, 0, FLT_MAX, 1, FlagBytes(0xF3, 0, 0, 1), 4, 0, 0},
        {35, "Branch:Flares:Contribution", kR, kR, 0, 0, 0, 1, 1, FlagBytes(0x81, 0, 0, 1), 1, 0, 0},
        {42, "Texture Coordinates:Base:Style", kI, kI, 0, 0, 0, 1, -1, FlagBytes(0xA0, 0, 0, 1), 4, 0, 4},
        {62, "Texture Coordinates:Cap:Coverage", kR, kR, 1, 0, 0.01f, 1, 1, FlagBytes(0xB2, 0, 0, 1), 3, 0, 0},
        {64, "Materials:Branch", kI, kI, 0, 0, 0, 1, 1, FlagBytes(0xE0, 0x03, 0, 1), 4, 0, 0},
        {66, "Displacement:Branch:Source", kI, kI, 0, 0, -FLT_MAX, FLT_MAX, -1, FlagBytes(0xB0, 0x20, 0, 1), 1, 0, 0},
        {67, "Displacement:Branch:Mapping", kI, kR, 1, 0, -FLT_MAX, FLT_MAX, -1, FlagBytes(0xB0, 0, 0, 1), 1, 0, 2},
        {75, "Displacement:Cap:Source", kI, kR, 0, 0, -FLT_MAX, FLT_MAX, -1, FlagBytes(0xB0, 0x20, 0, 1), 1, 0, 0},
        {82, "Wind:Weight", kR, kR, 1, 0, -FLT_MAX, FLT_MAX, 0, FlagBytes(0xF3, 0, 0, 1), 5, 0, 0},
        {84, "Ambient Occlusion:Offset", kR, kR, 0.3f, 0, -FLT_MAX, FLT_MAX, -1, FlagBytes(0x30, 0, 0x08, 1), 3, 0, 0},
        {88, "Hand Drawn:Toggle hand drawn", kB, kB, 0, 0, 0, 1, -1, FlagBytes(0xE0, 0, 0x01, 0x09), 3, 0, 0},
        {91, "Hand Drawn:Resample:Curve fit scalar", kR, kR, 1, 0, 0, FLT_MAX, -1, FlagBytes(0x22, 0, 0, 3), 1, 0, 0},
        {95, "Physics:Breakable chance", kR, kR, 0, 0, 0, 1, -1, FlagBytes(0xB3, 0, 0, 1), 2, 0, 0},
        {99, "Lightmap:Scale", kR, kR, 1, 0, 0, FLT_MAX, 1, FlagBytes(0xF7, 0, 0, 1), 8, 0, 0},
        {103, "Branch:Contribute to collections", kB, kB, 1, 0, 0, 1, -1, FlagBytes(0xF0, 0x80, 0, 1), 3, 0, 0},
    };
    const std::vector<PropertyTemplateRecord>& templ = CSubDivNode().GetPropertyTemplate();
    for (const ExpectedRow& row : rows)
    {
        SCOPED_TRACE(row.pName);
        const PropertyTemplateRecord& record = templ[static_cast<size_t>(row.nIndex)];
        // Compared first because it ties the index to the property: if a record is inserted ahead
        // of this one, the name fails along with the columns and explains why they differ.
        EXPECT_EQ(row.pName, record.m_strName);
        EXPECT_EQ(row.eType, record.m_eType);
        EXPECT_EQ(row.eDefaultKind, record.m_vDefault.GetType());
        // Exact comparison is enough here, since the expected literals are floats too and no
        // arithmetic lies between them and the record.
        EXPECT_EQ(row.fDefault, record.m_vDefault.GetFloat());
        EXPECT_EQ(row.fVariance, record.m_vVariance.GetFloat());
        EXPECT_EQ(row.fMin, record.m_fMin);
        EXPECT_EQ(row.fMax, record.m_fMax);
        EXPECT_EQ(row.nSeed, record.m_nSeedIndex);
        // The record holds separate booleans. They are packed back into four bytes here, so one
        // comparison covers the whole set of flags.
        EXPECT_EQ(row.uiFlags, GetFlagBytes(record));
        EXPECT_EQ(row.nProfilePreset, record.m_nProfileCurvePreset);
        EXPECT_EQ(row.fCascade, record.m_fParentCascade);
        EXPECT_EQ(row.nOptions, record.m_vOptions.size());
    }
    // Both material groups hand dropped displacement maps to their own source.
    EXPECT_EQ(CSubDivNode::kDisplacementBranchSource, templ[CSubDivNode::kMaterialsBranch].m_nLinkedProperty);
    // The linked property is itself a template index, so this goes from the cap material record to
    // its link and then looks up the linked record's name.
    EXPECT_EQ("Displacement:Cap:Source", templ[templ[CSubDivNode::kMaterialsCap].m_nLinkedProperty].m_strName);
    EXPECT_TRUE(templ[CSubDivNode::kMaterialsBranch].m_bMaterialGroup);
    EXPECT_TRUE(templ[CSubDivNode::kToggleHandDrawn].m_bPlainBooleanEdit);
    EXPECT_TRUE(templ[CSubDivNode::kResampleControlPointStyle].m_bRefitsHandDrawn);
}

// The applied pattern has six bits set, one in each of the first two bytes and two in each of the
// others, and six flags are expected to be true. The two flags checked as false have no bit in the
// pattern.
TEST(SubDivTemplate, FlagBytesSetTheFlagsInTheirDeclaredOrder)
{
    PropertyTemplateRecord record;
    // A new record does not start with all flags clear, so applying bytes has to work on a record
    // that already has some set.
    EXPECT_EQ(FlagBytes(0x30, 0x00, 0x00, 0x01), GetFlagBytes(record)) << "the constructed record's flags";
    ApplyFlagBytes(record, FlagBytes(0x02, 0x40, 0x88, 0x12));
    EXPECT_TRUE(record.m_bParentCurve);
    EXPECT_FALSE(record.m_bRandomVariance);
    EXPECT_TRUE(record.m_bRebuildPanel);
    EXPECT_TRUE(record.m_bRebuildsDrawBatches);
    EXPECT_TRUE(record.m_bVarianceToNode);
    EXPECT_TRUE(record.m_bRefitsHandDrawn);
    EXPECT_TRUE(record.m_bAdvanced);
    EXPECT_FALSE(record.m_bSaved);
}

using SubDivRules = SubDivTestTree;

// Asking whether a property is shown also updates its enabled state. All five values stay visible
// while perturbance is off, and only the first three are greyed.
TEST_F(SubDivRules, PerturbanceOffGreysItsValuesButNotSeedOrReturn)
{
    CSubDivNode* pTemplate = static_cast<CSubDivNode*>(m_pBranchGenerator->GetTemplateNode());
    const CNode::GeneratorProperties& properties = m_pBranchGenerator->GetDerivedProperties();
    m_pBranchGenerator->FindProperty("Spine:Perturbance:Enabled")->SetBool(false);
    // The order matters to the loop below: entries 0 to 2 depend on the switch, entries 3 and 4
    // must stay editable.
    const char* const apNames[] = {"Spine:Perturbance:Disturbance", "Spine:Perturbance:Jink frequency",
                                   "Spine:Perturbance:Jink amount", "Spine:Perturbance:Seed",
                                   "Spine:Perturbance:Return"};
    for (const char* pName : apNames)
    {
        ZelProperty* pProperty = m_pBranchGenerator->FindProperty(pName);
        ASSERT_NE(nullptr, pProperty) << pName;
        // Enabling the property beforehand means that a disabled state seen later can only come
        // from the rule call that follows.
        pProperty->SetEnabled(true);
        EXPECT_TRUE(pTemplate->GetGeneratorRules().IsPropertyShown(pProperty, properties, false)) << pName;
    }
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(i >= 3, m_pBranchGenerator->FindProperty(apNames[i])->IsEnabled()) << apNames[i];

    // The greying has to be reversible: the same query enables the value again once the switch is
    // back on.
    m_pBranchGenerator->FindProperty("Spine:Perturbance:Enabled")->SetBool(true);
    pTemplate->GetGeneratorRules().IsPropertyShown(m_pBranchGenerator->FindProperty(apNames[0]), properties, false);
    EXPECT_TRUE(m_pBranchGenerator->FindProperty(apNames[0])->IsEnabled());
}

TEST_F(SubDivRules, StylesChooseWhichValueIsEditable)
{
    CCageNode* pCage = AddCage();
    CSubDivNode* pNode = AddBranch(pCage);
    // Creates the edit properties that the enabled check reads from the records, then resets them,
    // so the node begins without edits of its own.
    pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
    pNode->Edits().ResetEditProperties(pNode->GetPropertyTemplate());
    const CNode::GeneratorProperties& properties = m_pBranchGenerator->GetDerivedProperties();
    // Asks about the generator's property, so its answer follows the style values set on the
    // generator.
    auto shown = [&](int nIndex) {
        return pNode->GetGeneratorRules().IsPropertyShown(properties[static_cast<size_t>(nIndex)], properties, false);
    };
    // Asks about this node's own edit of the same record, so its answer can differ from the
    // generator's.
    auto enabled = [&](int nIndex) {
        return pNode->IsPropertyEnabled(pNode->Records().GetPropertyRecord(nIndex)->GetEditProperty());
    };
    // Defaults: absolute segments, absolute length and radius.
    EXPECT_FALSE(shown(CSubDivNode::kSegmentsRelativeLength));
    EXPECT_TRUE(shown(CSubDivNode::kSegmentsAbsoluteLength));
    EXPECT_TRUE(shown(CSubDivNode::kSpineLength));
    EXPECT_FALSE(shown(CSubDivNode::kSpineLengthPercent));
    EXPECT_TRUE(shown(CSubDivNode::kAbsoluteRadius));
    EXPECT_FALSE(shown(CSubDivNode::kRelativeRadius));
    // With the defaults this value is hidden on the generator and also disabled on the node, so
    // both sides apply the rule.
    EXPECT_FALSE(shown(CSubDivNode::kPhysicsBreakableChance));
    EXPECT_FALSE(enabled(CSubDivNode::kPhysicsBreakableChance));

    // The two styles count in opposite directions: 0 means relative for the segments, while 1
    // means percent for the spine length.
    properties[CSubDivNode::kSegmentsLengthStyle]->SetInt(0);
    properties[CSubDivNode::kSpineLengthStyle]->SetInt(1);
    EXPECT_TRUE(shown(CSubDivNode::kSegmentsRelativeLength));
    EXPECT_FALSE(shown(CSubDivNode::kSegmentsAbsoluteLength));
    EXPECT_FALSE(shown(CSubDivNode::kSpineLength));
    EXPECT_TRUE(shown(CSubDivNode::kSpineLengthPercent));

    // A node that edits the style to "Relative" and back to "Absolute"
    // (option edit n selects option n - 1).
    pNode->Records().GetPropertyRecord(CSubDivNode::kSegmentsLengthStyle)->GetEditProperty()->SetInt(1);
    EXPECT_TRUE(enabled(CSubDivNode::kSegmentsRelativeLength));
    EXPECT_FALSE(enabled(CSubDivNode::kSegmentsAbsoluteLength));
    // Edit 2 selects option 1, absolute, although the generator's style is still 0 from above. The
    // node's edit therefore wins over the generator's value.
    pNode->Records().GetPropertyRecord(CSubDivNode::kSegmentsLengthStyle)->GetEditProperty()->SetInt(2);
    EXPECT_FALSE(enabled(CSubDivNode::kSegmentsRelativeLength));
    EXPECT_TRUE(enabled(CSubDivNode::kSegmentsAbsoluteLength));
}

// Each case edits one record of a fresh branch and checks which dirty flags its flag bytes lead
// to. A compute is requested in all three cases, even where nothing is marked dirty.
TEST_F(SubDivRules, NodeEditsInvalidateByTheirDescriptor)
{
    struct Case
    {
        const char* pName;
        int nIndex;
        // Expected skeleton flag of the edited node.
        bool bNodeDirty;
        // Expected geometry flag of the edited node and also the expected skeleton flag of its
        // cage, as the two agree in all the cases.
        bool bGeometryDirty;
    };
    const Case cases[] = {
        {"byte 0 = 0x30 only asks for a compute", CSubDivNode::kAmbientOcclusionOffset, false, false},
        {"bit 6 marks node and cage", CSubDivNode::kSpineLength, true, true},
        {"bit 7 alone (\"Segments:Radial\") marks the geometry and the cage", 4, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CCageNode* pCage = AddCage();
        CSubDivNode* pNode = AddBranch(pCage);
        pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
        pNode->Edits().ResetEditProperties(pNode->GetPropertyTemplate());
        // Clearing the flags and the request after the setup ties everything checked below to the
        // single edit.
        for (CNode* p : {static_cast<CNode*>(pCage), static_cast<CNode*>(pNode)})
            p->Flags().SetStateFlag(kAllDirty, false);
        m_model.GetCompute().ClearComputeRequest();

        // The edit only changes the value. The update on the next line is what has to notice it
        // and set the flags.
        EditRecord(*pNode->Records().GetPropertyRecord(c.nIndex));
        pNode->UpdateProperties();
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
        EXPECT_TRUE(pNode->Flags().IsEdited());
        EXPECT_EQ(c.bNodeDirty, pNode->Flags().IsSkeletonDirty());
        EXPECT_EQ(c.bGeometryDirty, pNode->Flags().IsGeometryDirty());
        EXPECT_EQ(c.bGeometryDirty, pCage->Flags().IsSkeletonDirty());
    }
}

TEST_F(SubDivRules, TheBonesRoundingFollowsTheBoneStyleOnTheGenerator)
{
    CNode* pTemplate = m_pBranchGenerator->GetTemplateNode();
    auto* pBones = dynamic_cast<CSplineProperty*>(m_pBranchGenerator->FindProperty("Physics:Bones"));
    ASSERT_NE(nullptr, pBones);
    // Style 1 comes first and 0 second, so the handler has to remove the rounded flag and then put
    // it back.
    for (int nStyle : {1, 0})
    {
        m_pBranchGenerator->FindProperty("Physics:Bone style")->SetInt(nStyle);
        pTemplate->GetGeneratorRules().OnGeneratorPropertyChanged(m_pBranchGenerator->GetDerivedProperties());
        EXPECT_EQ(nStyle == 0, pBones->HasFlagsB(CSplineProperty::kRounded)) << nStyle;
        // The start values are the reverse of a valid range, so a clamp query that wrote nothing
        // would fail the checks.
        float fMin = 1.0f;
        float fMax = 0.0f;
        pBones->GetValueClamp(fMin, fMax);
        EXPECT_EQ(0.0f, fMin);
        EXPECT_EQ(FLT_MAX, fMax);
    }
}

// The node side is asked with the record's edit property and the generator side with the derived
// property. Wind apply is the counterexample, a boolean that must remain an ordinary switch.
TEST_F(SubDivRules, TheToggleIsAPushButtonOnBothSides)
{
    CSubDivNode* pNode = AddBranch(AddCage());
    pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
    const CNode::GeneratorProperties& properties = m_pBranchGenerator->GetDerivedProperties();
    EXPECT_TRUE(
        pNode->IsActionProperty(pNode->Records().GetPropertyRecord(CSubDivNode::kToggleHandDrawn)->GetEditProperty()));
    EXPECT_FALSE(
        pNode->IsActionProperty(pNode->Records().GetPropertyRecord(CSubDivNode::kWindApply)->GetEditProperty()));
    EXPECT_TRUE(
        pNode->GetGeneratorRules().IsGeneratorActionProperty(properties[CSubDivNode::kToggleHandDrawn], properties));
    EXPECT_FALSE(pNode->GetGeneratorRules().IsGeneratorActionProperty(properties[CSubDivNode::kWindApply], properties));
}

TEST_F(SubDivRules, GeneratorSwitchesWriteTheGeneratorsProperties)
{
    const NodeGeneratorRules& rules = m_pBranchGenerator->GetTemplateNode()->GetGeneratorRules();
    const CNode::GeneratorProperties& properties = m_pBranchGenerator->GetDerivedProperties();
    ZelProperty* pPerturbance = properties[CSubDivNode::kPerturbanceEnabled];
    ZelProperty* pApply = properties[CSubDivNode::kWindApply];
    // Switched on first so that the value read after the conversion shows a real change.
    pPerturbance->SetBool(true);
    rules.ConvertToHandDrawn(properties);
    EXPECT_FALSE(pPerturbance->GetBool()) << "a drawn branch is not perturbed";
    // The sequence ends on true, which the check after the short list relies on.
    for (bool bOn : {true, false, true})
    {
        rules.SetGeneratorToggle(bOn, properties);
        EXPECT_EQ(bOn, pApply->GetBool());
    }
    // Too short a list: nothing to write, nothing to fail.
    const CNode::GeneratorProperties shortList(properties.begin(),
                                               properties.begin() + CSubDivNode::kPerturbanceEnabled);
    // The list stops just before the perturbance switch, so the index that the conversion needs is
    // already one past its end.
    rules.ConvertToHandDrawn(shortList);
    rules.SetGeneratorToggle(false, shortList);
    // The call above asked for false, so a value that is still true proves nothing was written
    // through the short list.
    EXPECT_TRUE(pApply->GetBool());
}

TEST(SubDivCategories, AskedTwiceStillSix)
{
    CSubDivNode node;
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups;
    node.GetPropertyGroups(groups);
    // The same vector is passed twice without being cleared, so appending on each call would give
    // twelve groups.
    node.GetPropertyGroups(groups);
    ASSERT_EQ(6u, groups.size());
    const char* const apLabels[] = {"Gen", "Spine", "Branch", "Cap", "Material", "Animation"};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ(apLabels[i], groups[i].strLabel);
        EXPECT_TRUE(groups[i].strIcon.empty());
    }
    // A filter joins name prefixes with a bar. This group takes in names under "Segments:", under
    // "Cap:" and those starting with "Texture Coordinates:Cap".
    EXPECT_EQ("Segments:|Cap:|Texture Coordinates:Cap", groups[3].strFilter);
}
} // namespace
