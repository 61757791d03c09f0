/*
 * Exercises the edits a user lays over a node's generated values: how a record combines the two,
 * which edit properties a template yields, how option lists are refreshed, and what resetting,
 * clearing, deleting and selecting do to the node. The fixture supplies a fresh model, generator
 * and node for each test. The value tests write a generated value, set an edit, and read the
 * combined result from the record. Edit properties do not exist at first, so a test that reaches
 * for them directly calls MakeEdits beforehand or lets a setter or a selection create them.
 */
#include "CSplineProperty.h"
#include "EditTestNode.h"
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The smallest concrete force the property test can register; its name reappears there as the
// property "Forces:Wind".
class WindForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "Wind"; }
    ZelGuid GetForceId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool bUsed) override { (void)bUsed; }
};

class NodeEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGenerator = m_model.AddGenerator("Branches", 1);
        m_pNode = NewNode();
    }

    // Ownership goes to the model, and callers get a borrowed pointer that is valid only while the
    // model keeps the node. The cast relies on Adopt returning the very object it was given. The
    // node shares the fixture's generator, which a test can take away again by nulling the member.
    EditTestNode* NewNode()
    {
        auto* pNode = static_cast<EditTestNode*>(m_model.Adopt(std::make_unique<EditTestNode>()));
        pNode->m_pGenerator = m_pGenerator;
        return pNode;
    }

    // Creates the edit properties and then puts them at rest, so every record starts out unedited.
    // Calling it again on the same node adds no properties and serves as a way back to rest
    // between cases.
    void MakeEdits(CNode* pNode)
    {
        pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
        pNode->Edits().ResetEditProperties(pNode->GetPropertyTemplate());
    }

    // Dereferences without a check, so the index must lie inside the template.
    NodePropertyRecord& Record(int nIndex) { return *m_pNode->Records().GetPropertyRecord(nIndex); }
    // Null until the node's edit properties have been made.
    ZelProperty* Edit(int nIndex) { return Record(nIndex).GetEditProperty(); }

    // Lowers the three dirty flags so that a later look at them shows only what the step under
    // test has done.
    void MarkClean(CNode* pNode)
    {
        pNode->Flags().SetStateFlag(
            NodeFlags::kStateSkeletonDirty | NodeFlags::kStateGeometryDirty | NodeFlags::kStateChildrenDirty, false);
    }

    RecordingSysApp m_app;
    EditTestTreeModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
    EditTestNode* m_pNode = nullptr;
};

// The edit is a three-way choice: 0 defers to the generated value, 1 forces true and 2 forces
// false. A generated true under edit 2 therefore reads false.
TEST_F(NodeEdits, BooleanEditGeneratedTrueFalse)
{
    // Without edits the generator's value stands.
    m_pNode->SetRecordValue(EditTestNode::kEnabled, ZelVariant::FromBool(true), nullptr);
    EXPECT_TRUE(Record(EditTestNode::kEnabled).GetBool());

    struct Case
    {
        int nEdit;
        bool bGenerated;
        bool bExpected;
    } cases[] = {
        {0, true, true}, {0, false, false}, {1, false, true}, {1, true, true}, {2, true, false}, {2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "edit " << c.nEdit << " generated " << c.bGenerated);
        m_pNode->SetRecordValue(EditTestNode::kEnabled, ZelVariant::FromBool(c.bGenerated), nullptr);
        m_pNode->Edits().SetEditInt(c.nEdit, EditTestNode::kEnabled);
        EXPECT_EQ(Record(EditTestNode::kEnabled).GetBool(), c.bExpected);
    }
}

// A two-state edit has no room for a separate "Generated" choice, so false has to count as
// unedited and only true takes effect over the generated value.
TEST_F(NodeEdits, PlainBooleanEditOverridesOnlyWhenTrue)
{
    MakeEdits(m_pNode);
    NodePropertyRecord& record = Record(EditTestNode::kPlainSwitch);
    ASSERT_EQ(record.GetEditProperty()->GetType(), ZEL_TYPE_BOOLEAN);
    m_pNode->SetRecordValue(EditTestNode::kPlainSwitch, ZelVariant::FromBool(false), nullptr);
    EXPECT_FALSE(record.GetBool());
    EXPECT_TRUE(record.IsUnedited());
    record.GetEditProperty()->SetBool(true);
    EXPECT_TRUE(record.GetBool());
    EXPECT_FALSE(record.IsUnedited());
}

// Position 0 of the edit means "Generated", which shifts the real options up by one: edit n
// selects option n - 1. With a generated option of 1, edits 0 and 2 both read 1, the former from
// the generator and the latter by choice.
TEST_F(NodeEdits, OptionEditSelectsOptionBeforeIt)
{
    m_pNode->SetRecordValue(EditTestNode::kStyle, ZelVariant::FromInt(1), nullptr);
    const int aExpected[] = {1, 0, 1, 2};
    for (int nEdit = 0; nEdit < 4; ++nEdit)
    {
        m_pNode->Edits().SetEditInt(nEdit, EditTestNode::kStyle);
        EXPECT_EQ(Record(EditTestNode::kStyle).GetOptionIndex(), aExpected[nEdit]) << "edit " << nEdit;
    }
}

TEST_F(NodeEdits, TwoColumnEditIndexes)
{
    // The record carries two generated values: 7 is the material, read through GetIndex, and 12 is
    // the geometry, read through GetSecondIndex. The 7 shows through in the first and last cases,
    // where the material edit is 0, and the 12 only in the second, where the geometry edit is 0.
    m_pNode->SetRecordValue(EditTestNode::kLeafMaterial, ZelVariant::FromInt(7), nullptr);
    Record(EditTestNode::kLeafMaterial).SetSecondaryValue(ZelVariant::FromInt(12));
    struct Case
    {
        int nGeometry;
        int nMaterial;
        int nSecondIndex;
        int nIndex;
    } cases[] = {
        {-1, 0, 0, 7},   // "None" reads geometry 0; no material edit: the generator's
        {0, -1, 12, 0},  // geometry from the generator's second value; "Inherit" material reads 0
        {-2, 9, -2, 9},  // "Inherit" geometry stays -2
        {13, 4, 13, 4},  // explicit ids
        {-3, 0, -3, 7},  // "Simple leaf" as it stands
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "geometry " << c.nGeometry << " material " << c.nMaterial);
        // Both columns are written for each case, so no edit is left over from the one before.
        m_pNode->Edits().SetEditGeometry(c.nGeometry, EditTestNode::kLeafMaterial);
        m_pNode->Edits().SetEditMaterial(c.nMaterial, EditTestNode::kLeafMaterial);
        EXPECT_EQ(Record(EditTestNode::kLeafMaterial).GetSecondIndex(), c.nSecondIndex);
        EXPECT_EQ(Record(EditTestNode::kLeafMaterial).GetIndex(), c.nIndex);
    }

    // Without a second value the generated geometry reads 0.
    EditTestNode* pOther = NewNode();
    pOther->Edits().SetEditGeometry(0, EditTestNode::kLeafMaterial);
    EXPECT_EQ(pOther->Records().GetPropertyRecord(EditTestNode::kLeafMaterial)->GetSecondIndex(), 0);
}

TEST_F(NodeEdits, TwoColumnSettersIgnoreOtherRecords)
{
    MakeEdits(m_pNode);
    // The branch material has a single edit without columns, so its 4 has to survive both
    // two-column setters.
    Edit(EditTestNode::kBranchMaterial)->SetInt(4);
    m_pNode->Edits().SetEditGeometry(9, EditTestNode::kBranchMaterial);
    m_pNode->Edits().SetEditMaterial(9, EditTestNode::kBranchMaterial);
    m_pNode->Edits().SetEditGeometry(9, -1);
    EXPECT_EQ(Edit(EditTestNode::kBranchMaterial)->GetInt(), 4);

    m_pNode->Edits().SetEditMaterial(9, EditTestNode::kLeafMaterial);
    m_pNode->Edits().SetEditGeometry(12, EditTestNode::kLeafMaterial);
    // Cell 0 is the geometry column and cell 1 the material column.
    EXPECT_EQ(Record(EditTestNode::kLeafMaterial).GetEditCell(1)->GetInt(), 9);
    EXPECT_EQ(Record(EditTestNode::kLeafMaterial).GetEditCell(0)->GetInt(), 12);
    // Out of the template: nothing, no crash.
    m_pNode->Edits().SetEditInt(3, EditTestNode::kPropertyCount);
    m_pNode->Edits().SetEditInt(3, -5);
}

// Index 0 is a real choice for this kind of edit, so -1 takes over the role of deferring to the
// generator. The generated 5 reads the same with no edit property and with one resting at -1;
// after that 2 and 0 each replace it, and 0 counts as an edit, unlike in the boolean and option
// edits.
TEST_F(NodeEdits, IndexEditDefersAtMinusOne)
{
    m_pNode->SetRecordValue(EditTestNode::kDisplacement, ZelVariant::FromInt(5), nullptr);
    EXPECT_EQ(Record(EditTestNode::kDisplacement).GetEditedInt(), 5);
    MakeEdits(m_pNode);
    EXPECT_EQ(Edit(EditTestNode::kDisplacement)->GetInt(), -1);
    EXPECT_TRUE(Record(EditTestNode::kDisplacement).IsUnedited());
    EXPECT_EQ(Record(EditTestNode::kDisplacement).GetEditedInt(), 5);
    m_pNode->Edits().SetEditInt(2, EditTestNode::kDisplacement);
    EXPECT_EQ(Record(EditTestNode::kDisplacement).GetEditedInt(), 2);
    m_pNode->Edits().SetEditInt(0, EditTestNode::kDisplacement);
    EXPECT_EQ(Record(EditTestNode::kDisplacement).GetEditedInt(), 0);
    EXPECT_FALSE(Record(EditTestNode::kDisplacement).IsUnedited());
}

// A numeric edit is a difference added to the generated value, not a replacement: 1.5 with an edit
// of 0.25 reads 1.75, and 4 with an edit of -1 reads 3. The raw value stays as generated.
TEST_F(NodeEdits, NumbersAddTheEditAsOffset)
{
    MakeEdits(m_pNode);
    m_pNode->SetRecordFloat(EditTestNode::kLength, 1.5f, nullptr);
    Edit(EditTestNode::kLength)->SetFloat(0.25);
    EXPECT_FLOAT_EQ(Record(EditTestNode::kLength).GetFloat(), 1.75f);
    EXPECT_FLOAT_EQ(Record(EditTestNode::kLength).GetRawFloat(), 1.5f);
    // A plain number's text shows the edit alone, whereas the curve record further down gives the
    // text of its generated 2.0.
    EXPECT_EQ(Record(EditTestNode::kLength).GetText(), "0.25");

    m_pNode->SetRecordValue(EditTestNode::kCount, ZelVariant::FromInt(4), nullptr);
    Edit(EditTestNode::kCount)->SetInt(-1);
    EXPECT_EQ(Record(EditTestNode::kCount).GetInt(), 3);

    NodePropertyRecord& bend = Record(EditTestNode::kBend);
    m_pNode->SetRecordFloat(EditTestNode::kBend, 2.0f, nullptr);
    ASSERT_NE(bend.GetEditCurve(), nullptr);
    bend.GetEditCurve()->SetCurveValue(0.6f);
    EXPECT_FLOAT_EQ(bend.GetFloat(), 2.6f);
    // The integer reading rounds the combined 2.6 to 3; cutting off the fraction would give 2.
    EXPECT_EQ(bend.GetInt(), 3);
    // The edit value of a curve is its offset alone, as a real number, without the generated part.
    EXPECT_EQ(bend.GetEditValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_REAL));
    EXPECT_FLOAT_EQ(bend.GetEditValue().GetFloat(), 0.6f);
    EXPECT_EQ(bend.GetText(), ZelVariant::FromFloat(2.0f).GetText());
}

TEST_F(NodeEdits, FreshEditsAreUneditedAndEachEditCounts)
{
    MakeEdits(m_pNode);
    for (int i = 0; i < EditTestNode::kPropertyCount; ++i)
    {
        EXPECT_TRUE(Record(i).IsUnedited()) << i;
        EXPECT_FALSE(m_pNode->Edits().IsRecordEdited(i)) << i;
    }
    // One entry for each way of editing a record. The leaf material and the bend appear twice,
    // because a change to either of their two parts must be enough to count as an edit.
    struct Case
    {
        int nIndex;
        void (*fnEdit)(NodePropertyRecord&);
    } cases[] = {
        {EditTestNode::kLength, [](NodePropertyRecord& r) { r.GetEditProperty()->SetFloat(0.1); }},
        {EditTestNode::kEnabled, [](NodePropertyRecord& r) { r.GetEditProperty()->SetInt(2); }},
        {EditTestNode::kStyle, [](NodePropertyRecord& r) { r.GetEditProperty()->SetInt(1); }},
        {EditTestNode::kBranchMaterial, [](NodePropertyRecord& r) { r.GetEditProperty()->SetInt(4); }},
        {EditTestNode::kLeafMaterial, [](NodePropertyRecord& r) { r.GetEditCell(0)->SetInt(-1); }},
        {EditTestNode::kLeafMaterial, [](NodePropertyRecord& r) { r.GetEditCell(1)->SetInt(9); }},
        {EditTestNode::kDisplacement, [](NodePropertyRecord& r) { r.GetEditProperty()->SetInt(-2); }},
        {EditTestNode::kBend, [](NodePropertyRecord& r) { r.GetEditCurve()->SetCurveValue(0.5f); }},
        {EditTestNode::kBend, [](NodePropertyRecord& r) { r.GetEditCurve()->GetProfileCurve()->SetPreset(3); }},
        {EditTestNode::kCount, [](NodePropertyRecord& r) { r.GetEditProperty()->SetInt(2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nIndex);
        // Back to rest first, so that the edited state seen below can only come from this case's
        // own change.
        MakeEdits(m_pNode);
        ASSERT_TRUE(Record(c.nIndex).IsUnedited());
        c.fnEdit(Record(c.nIndex));
        EXPECT_TRUE(m_pNode->Edits().IsRecordEdited(c.nIndex));
        // Clearing has to undo each kind of edit, including a profile preset that leaves the
        // curve's value untouched.
        m_pNode->Edits().ClearRecordEdit(c.nIndex);
        EXPECT_FALSE(m_pNode->Edits().IsRecordEdited(c.nIndex));
    }
}

TEST_F(NodeEdits, EditPropertiesFollowDisplayOrderAndTemplateFlags)
{
    WindForce wind;
    // Registered before the edits are made, so that its property is created along with them, right
    // behind "Forces:Allow forces".
    m_pNode->Forces().AddForceProperty(&wind, true);
    MakeEdits(m_pNode);
    const size_t nCount = m_pNode->GetPropertyCount();

    std::vector<std::string> names;
    for (ZelProperty* pProperty : m_pNode->GetPropertyList())
        names.push_back(pProperty->GetName());
    // Node-wide edits come first, then the forces, then the records' own edits in display order.
    // The two cells of the leaf table are listed as properties of their own, directly after the
    // table.
    const std::vector<std::string> expected = {
        "Common:Clear node edits", "Common:Position", "Common:Rotation", "Common:Size scalar",
        "Common:Number of children", "Common:X", "Common:Y", "Common:Z", "Common:Sink", "Forces:Allow forces",
        "Forces:Wind", "Spine:Length", "Spine:Style", "Spine:Enabled", "Spine:Plain switch", "Materials:Branch",
        "Spine:Bend", "Materials:Leaf", "Materials:Leaf:0:Geometry", "Materials:Leaf:0:Material", "Spine:Count",
        "Displacement:Branch", "Spine:Plain style"};
    EXPECT_EQ(names, expected);

    std::vector<std::string> options;
    std::vector<int32_t> values;
    ASSERT_TRUE(Edit(EditTestNode::kEnabled)->GetOptions(options, values));
    EXPECT_EQ(options, (std::vector<std::string>{"Generated", "True", "False"}));
    // With no values given, an option is identified by its position, which is why the boolean edit
    // is stored as 0, 1 or 2.
    EXPECT_TRUE(values.empty());
    ASSERT_TRUE(Edit(EditTestNode::kStyle)->GetOptions(options, values));
    EXPECT_EQ(options, (std::vector<std::string>{"Generated", "Thin", "Thick", "Flat"}));
    ASSERT_TRUE(Edit(EditTestNode::kPlainStyle)->GetOptions(options, values));
    // This option edit has no "Generated" entry, unlike the style above, so its positions are not
    // shifted by one.
    EXPECT_EQ(options, (std::vector<std::string>{"Round", "Square"}));
    EXPECT_FALSE(Edit(EditTestNode::kCount)->HasOptions());

    EXPECT_NE(Record(EditTestNode::kBend).GetEditCurve(), nullptr);
    EXPECT_FALSE(Edit(EditTestNode::kBend)->IsBasic());
    EXPECT_FALSE(Edit(EditTestNode::kBend)->IsPersistent());
    EXPECT_TRUE(Edit(EditTestNode::kLength)->IsBasic());
    EXPECT_TRUE(Edit(EditTestNode::kLength)->IsPersistent());

    // The cast itself checks nothing; the assertion after it guards the table calls that follow.
    auto* pTable = static_cast<ZelMultiProperty*>(Edit(EditTestNode::kLeafMaterial));
    ASSERT_TRUE(pTable->IsMultiProperty());
    EXPECT_EQ(pTable->GetRowCount(), 1);
    EXPECT_EQ(pTable->GetColumnCount(), 2);
    EXPECT_FALSE(pTable->IsResizable());
    EXPECT_EQ(pTable->GetMaxRows(), 1);
    EXPECT_EQ(Record(EditTestNode::kLeafMaterial).GetFlags(),
              NodePropertyRecord::kOptionEdit | NodePropertyRecord::kGeometryColumn |
                  NodePropertyRecord::kInheritMesh | NodePropertyRecord::kSimpleLeaf);
    // The unary plus hands EXPECT_EQ a plain integer value, as the macro would otherwise bind a
    // reference to the named constant.
    EXPECT_EQ(Record(EditTestNode::kBranchMaterial).GetFlags(), +NodePropertyRecord::kOptionEdit);
    EXPECT_EQ(Record(EditTestNode::kDisplacement).GetFlags(), +NodePropertyRecord::kIndexEdit);

    const NodeEditRecord* pEdits = m_pNode->Edits().GetNodeEdits();
    ASSERT_NE(pEdits, nullptr);
    EXPECT_FALSE(pEdits->m_pSink->IsBasic());
    EXPECT_TRUE(pEdits->m_pPosition->IsBasic());
    ASSERT_NE(m_pNode->Forces().GetForceProperties()[0].m_pProperty, nullptr);

    // A second call adds nothing.
    MakeEdits(m_pNode);
    EXPECT_EQ(m_pNode->GetPropertyCount(), nCount);
}

// When the display order does not match the records in length, no record gets an edit property,
// though the node-wide edits are still made. The message and the node's name each reach the
// console once.
TEST_F(NodeEdits, OrderOfWrongLengthLeavesRecordsWithoutEdits)
{
    m_pNode->m_bBrokenOrder = true;
    MakeEdits(m_pNode);
    EXPECT_EQ(m_app.CountConsole("Property order vector does not match property record vector - no properties "
                                 "added."),
              1u);
    EXPECT_EQ(m_app.CountConsole(m_pNode->GetName()), 1u);
    ASSERT_NE(m_pNode->Edits().GetNodeEdits(), nullptr);
    for (int i = 0; i < EditTestNode::kPropertyCount; ++i)
        EXPECT_EQ(Record(i).GetEditProperty(), nullptr);
    // The setters cope with the missing edits.
    m_pNode->Edits().SetEditInt(1, EditTestNode::kEnabled);
    m_pNode->Edits().SetEditMaterial(1, EditTestNode::kLeafMaterial);
    // Edit 1 would have forced true, so reading false shows that the setter stored nothing.
    EXPECT_FALSE(Record(EditTestNode::kEnabled).GetBool());
}

// Disturbs node-wide edits, single edits, a table cell and both parts of a curve, then expects one
// reset to bring them all back. The reset must also leave no property marked as changed, or the
// next update would take the reset for a user's edit.
TEST_F(NodeEdits, ResetPutsEveryEditAtRestWithoutMarkingTheNode)
{
    MakeEdits(m_pNode);
    const NodeEditRecord* pEdits = m_pNode->Edits().GetNodeEdits();
    pEdits->m_pPosition->SetFloat(0.3);
    pEdits->m_pChildrenCount->SetInt(4);
    pEdits->m_pAllowForces->SetBool(false);
    Edit(EditTestNode::kEnabled)->SetInt(1);
    Edit(EditTestNode::kDisplacement)->SetInt(2);
    Record(EditTestNode::kLeafMaterial).GetEditCell(0)->SetInt(13);
    Record(EditTestNode::kBend).GetEditCurve()->SetCurveValue(0.4f);
    Record(EditTestNode::kBend).GetEditCurve()->GetProfileCurve()->SetPreset(5);
    // Lowered by hand, so that the check further down shows whether the reset itself raises the
    // flag.
    m_pNode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, false);

    m_pNode->Edits().ResetEditProperties(m_pNode->GetPropertyTemplate());
    // Checked before any read brings the node up to date (which clears them too).
    for (ZelProperty* pProperty : m_pNode->GetPropertyList())
    {
        if (pProperty != pEdits->m_pClear)
        {
            EXPECT_FALSE(pProperty->IsChanged()) << pProperty->GetName();
        }
    }
    for (int i = 0; i < EditTestNode::kPropertyCount; ++i)
        EXPECT_TRUE(Record(i).IsUnedited()) << i;
    EXPECT_EQ(pEdits->m_pPosition->GetFloat(), 0.0);
    EXPECT_EQ(pEdits->m_pChildrenCount->GetInt(), 0);
    // Rest for this switch is true, where the numeric edits rest at 0.
    EXPECT_TRUE(pEdits->m_pAllowForces->GetBool());
    EXPECT_FALSE(m_pNode->Flags().IsEdited());
    const CSplineProperty* pBend = Record(EditTestNode::kBend).GetEditCurve();
    EXPECT_TRUE(pBend->HasFlagsA(CSplineProperty::kHasProfileCurve | CSplineProperty::kHasValue));
    EXPECT_FALSE(pBend->HasFlagsA(CSplineProperty::kHasVariance));
    // The profile goes back to its default, which drops preset 5, but the curve keeps having one.
    EXPECT_TRUE(pBend->GetProfileCurve()->IsDefault());
}

TEST_F(NodeEdits, OptionListRefreshKeepsOnlyKnownValues)
{
    MakeEdits(m_pNode);
    NodePropertyRecord& leaf = Record(EditTestNode::kLeafMaterial);
    // Being offered in the list is not enough to survive a refresh. Ids from the library stay, and
    // so does the mesh "Inherit" at -2, but the other special entries fall back to the rest value:
    // 0 for materials and meshes, -1 for displacement. An id must also belong to the right list: 4
    // is a material, so it stays in the material cell and becomes 0 in the geometry cell.
    struct Case
    {
        ZelProperty* pCell;
        int nBefore;
        int nAfter;
    } cases[] = {
        {Edit(EditTestNode::kBranchMaterial), -1, 0}, // "Inherit" goes back to "Generated"
        {Edit(EditTestNode::kBranchMaterial), 9, 9},
        {Edit(EditTestNode::kBranchMaterial), 77, 0},
        {leaf.GetEditCell(1), -1, 0},
        {leaf.GetEditCell(1), 4, 4},
        {leaf.GetEditCell(0), -2, -2}, // a mesh "Inherit" survives
        {leaf.GetEditCell(0), -1, 0},
        {leaf.GetEditCell(0), -3, 0},
        {leaf.GetEditCell(0), 12, 12},
        {leaf.GetEditCell(0), 4, 0},
        {Edit(EditTestNode::kDisplacement), 2, 2},
        {Edit(EditTestNode::kDisplacement), -2, -1},
        {Edit(EditTestNode::kDisplacement), 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pCell->GetName() << " " << c.nBefore);
        c.pCell->SetInt(c.nBefore);
        m_pNode->Edits().RefreshOptionLists(false);
        EXPECT_EQ(c.pCell->GetInt(), c.nAfter);
    }

    // Names and values run in parallel: "Moss" sits at position 3 but stands for the value 9, so
    // these edits hold values and not positions.
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(Edit(EditTestNode::kBranchMaterial)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Generated", "Inherit", "Bark", "Moss"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, -1, 4, 9}));
    ASSERT_TRUE(leaf.GetEditCell(0)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Generated", "None", "Inherit", "Simple leaf", "Oak leaf", "Fern"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, -1, -2, -3, 12, 13}));
    ASSERT_TRUE(Edit(EditTestNode::kDisplacement)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Generated", "Noise", "Use material", "Ridges"}));
    EXPECT_EQ(values, (std::vector<int32_t>{-1, -2, -3, 2}));

    // Without this trait the material list loses its "Inherit" entry.
    m_pNode->m_traits.m_bCanInheritMaterial = false;
    m_pNode->Edits().RefreshOptionLists(false);
    ASSERT_TRUE(Edit(EditTestNode::kBranchMaterial)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Generated", "Bark", "Moss"}));
}

// The calls need the leading :: because the plain name NodeEdits, inside a test of this fixture,
// means the fixture class.
TEST_F(NodeEdits, MeshListForCardsOffersOnlyWhatTheFlagsSay)
{
    MakeEdits(m_pNode);
    ZelProperty* pCell = Record(EditTestNode::kLeafMaterial).GetEditCell(0);
    // Not among the values 0, -1 and 12 that these flags and meshes give, so filling the list has
    // to take the cell back to 0.
    pCell->SetInt(-3);
    ::NodeEdits::FillMeshOptions(pCell, NodePropertyRecord::kCardsLabel, {{"Oak leaf", 12}});
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(pCell->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Generated", "Cards", "Oak leaf"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, -1, 12}));
    EXPECT_EQ(pCell->GetInt(), 0);
    ::NodeEdits::FillMeshOptions(nullptr, 0, {}); // no cell: nothing
}

// The argument decides how far a refresh goes: false stays with the node it is called on, true
// carries on to its descendants.
TEST_F(NodeEdits, OptionListRefreshReachesDescendantsWhenAsked)
{
    EditTestNode* pChild = NewNode();
    pChild->SetParent(m_pNode, true);
    MakeEdits(m_pNode);
    MakeEdits(pChild);
    // Serves as a marker: a refresh turns -1 into 0, so the value tells whether the child was
    // reached.
    pChild->Records().GetPropertyRecord(EditTestNode::kBranchMaterial)->GetEditProperty()->SetInt(-1);
    m_pNode->Edits().RefreshOptionLists(false);
    EXPECT_EQ(pChild->Records().GetPropertyRecord(EditTestNode::kBranchMaterial)->GetEditProperty()->GetInt(), -1);
    m_pNode->Edits().RefreshOptionLists(true);
    EXPECT_EQ(pChild->Records().GetPropertyRecord(EditTestNode::kBranchMaterial)->GetEditProperty()->GetInt(), 0);
}

// A node without edit properties has no list of its own, yet passes the
// refresh on to its children, and is given no edits by it.
TEST_F(NodeEdits, OptionListRefreshPassesThroughNodesWithoutEdits)
{
    EditTestNode* pBare = NewNode();
    pBare->SetParent(m_pNode, true);
    EditTestNode* pGrandChild = NewNode();
    pGrandChild->SetParent(pBare, true);
    MakeEdits(pGrandChild);
    ZelProperty* pCell = pGrandChild->Records().GetPropertyRecord(EditTestNode::kBranchMaterial)->GetEditProperty();
    // 77 is no known material, so a refresh that gets this far has to replace it by 0.
    pCell->SetInt(77);
    // Neither m_pNode nor pBare has edits, so the call has to pass through two such nodes before
    // it reaches the grandchild.
    m_pNode->Edits().RefreshOptionLists(true);
    EXPECT_EQ(pCell->GetInt(), 0);
    EXPECT_EQ(m_pNode->Edits().GetNodeEdits(), nullptr);
    EXPECT_EQ(pBare->Edits().GetNodeEdits(), nullptr);
    EXPECT_EQ(pBare->Records().GetPropertyRecord(EditTestNode::kBranchMaterial)->GetEditProperty(), nullptr);
}

TEST_F(NodeEdits, OptionListRefreshWithoutLibraryReports)
{
    MakeEdits(m_pNode);
    m_model.m_bHasLibrary = false;
    // A completed refresh would turn this into 0; finding -1 afterwards shows that the edit was
    // left alone when the assets could not be had.
    Edit(EditTestNode::kBranchMaterial)->SetInt(-1);
    m_pNode->Edits().RefreshOptionLists(true);
    EXPECT_EQ(m_app.CountConsole(std::string("<error>[INTERNAL ERROR - ") + m_pNode->GetName() +
                                 "]Failed to get assets.\n"),
              1u);
    EXPECT_EQ(Edit(EditTestNode::kBranchMaterial)->GetInt(), -1);
}

// Clearing differs from ResetEditProperties in one point: the reset sets the allow-forces switch
// back to true, while clearing leaves the user's false in place. It also lifts the deleted mark
// and the edited flag.
TEST_F(NodeEdits, ClearNodeEditsKeepsAllowForcesAndUndeletes)
{
    MakeEdits(m_pNode);
    const NodeEditRecord* pEdits = m_pNode->Edits().GetNodeEdits();
    pEdits->m_pAllowForces->SetBool(false);
    pEdits->m_pRotation->SetFloat(12.0);
    pEdits->m_pChildrenCount->SetInt(3);
    Edit(EditTestNode::kEnabled)->SetInt(2);
    Edit(EditTestNode::kDisplacement)->SetInt(2);
    Record(EditTestNode::kLeafMaterial).GetEditCell(1)->SetInt(9);
    // The update carries changed properties over into the node's flags, which the assertion on
    // IsEdited depends on.
    m_pNode->UpdateProperties();
    m_pNode->Edits().DeleteNode();
    // Both flags must be up before the clearing, or finding them down at the end would prove
    // nothing.
    ASSERT_TRUE(m_pNode->Flags().IsEdited());
    ASSERT_TRUE(m_pNode->Flags().IsNodeDeleted());

    m_pNode->ClearNodeEdits();
    EXPECT_FALSE(pEdits->m_pAllowForces->GetBool());
    EXPECT_EQ(pEdits->m_pRotation->GetFloat(), 0.0);
    EXPECT_EQ(m_pNode->Edits().GetChildrenCountEdit(), 0);
    for (int i = 0; i < EditTestNode::kPropertyCount; ++i)
        EXPECT_TRUE(Record(i).IsUnedited()) << i;
    EXPECT_FALSE(m_pNode->Flags().IsNodeDeleted());
    EXPECT_FALSE(m_pNode->Flags().IsEdited());
}

TEST_F(NodeEdits, AllowForcesAloneMarksDirtyButNotEdited)
{
    MakeEdits(m_pNode);
    // This first update takes in whatever making the edits left behind, and MarkClean then lowers
    // the dirty flags, so the second update answers for the switch alone.
    m_pNode->UpdateProperties();
    MarkClean(m_pNode);
    m_pNode->Edits().GetNodeEdits()->m_pAllowForces->SetBool(false);
    m_pNode->UpdateProperties();
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());
    EXPECT_FALSE(m_pNode->Flags().IsEdited());

    // The contrast case: an ordinary node-wide edit does raise the edited flag.
    m_pNode->Edits().GetNodeEdits()->m_pPosition->SetFloat(0.5);
    m_pNode->UpdateProperties();
    EXPECT_TRUE(m_pNode->Flags().IsEdited());
}

TEST_F(NodeEdits, SettersMakeEditsOnDemandAndMarkDirty)
{
    ASSERT_EQ(Edit(EditTestNode::kEnabled), nullptr);
    MarkClean(m_pNode);
    // There is no MakeEdits here: this one call has to create the whole set, node-wide edits
    // included, store the 2 and mark the skeleton dirty.
    m_pNode->Edits().SetEditInt(2, EditTestNode::kEnabled);
    ASSERT_NE(Edit(EditTestNode::kEnabled), nullptr);
    EXPECT_EQ(Edit(EditTestNode::kEnabled)->GetInt(), 2);
    EXPECT_NE(m_pNode->Edits().GetNodeEdits(), nullptr);
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());
    // The other edits start at rest.
    EXPECT_TRUE(Record(EditTestNode::kDisplacement).IsUnedited());
}

// Covers the calls that must give a harmless answer when there is little to work on: -1 for a
// record without a second index or an index outside the template, and 0 children while no edits
// exist.
TEST_F(NodeEdits, SmallAccessors)
{
    EXPECT_EQ(m_pNode->Edits().GetDescriptorSecondIndex(EditTestNode::kBranchMaterial), EditTestNode::kDisplacement);
    EXPECT_EQ(m_pNode->Edits().GetDescriptorSecondIndex(EditTestNode::kLength), -1);
    EXPECT_EQ(m_pNode->Edits().GetDescriptorSecondIndex(EditTestNode::kPropertyCount), -1);
    EXPECT_EQ(m_pNode->Edits().GetDescriptorSecondIndex(-1), -1);

    EXPECT_EQ(m_pNode->Edits().GetChildrenCountEdit(), 0);
    m_pNode->Edits().DisallowForces(); // without edits: nothing to do
    MakeEdits(m_pNode);
    m_pNode->Edits().GetNodeEdits()->m_pChildrenCount->SetInt(3);
    EXPECT_EQ(m_pNode->Edits().GetChildrenCountEdit(), 3);
    m_pNode->Edits().DisallowForces();
    EXPECT_FALSE(m_pNode->Edits().GetNodeEdits()->m_pAllowForces->GetBool());
}

// In node editing mode a selection makes the node's edits and fills their option lists, and none
// of this may count as an edit by the user. The flag that suppresses reactions must be down again
// afterwards, and the generator stays unselected.
TEST_F(NodeEdits, SelectingInNodeEditingModePreparesTheNode)
{
    m_model.m_bNodeEditing = true;
    m_pNode->SetSelected(true);
    EXPECT_TRUE(m_pNode->IsSelected());
    ASSERT_NE(Edit(EditTestNode::kBranchMaterial), nullptr);
    EXPECT_TRUE(Edit(EditTestNode::kBranchMaterial)->HasOptions()); // lists refreshed
    EXPECT_FALSE(m_pNode->Flags().HasStateFlag(NodeFlags::kStateSuppressReactions));
    EXPECT_FALSE(m_pNode->Flags().IsEdited());
    EXPECT_FALSE(m_pGenerator->IsSelected());

    m_pNode->SetSelected(false);
    EXPECT_FALSE(m_pNode->IsSelected());
    EXPECT_TRUE(m_model.m_vEditedNodes.empty());
    m_pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    // The node is already deselected, so the hand-drawn record alone makes the difference: without
    // it the earlier call added nothing to the edited nodes, with it this call adds the node once.
    m_pNode->SetSelected(false);
    ASSERT_EQ(m_model.m_vEditedNodes.size(), 1u);
    EXPECT_EQ(m_model.m_vEditedNodes[0], m_pNode);
}

// Outside node editing mode the selection is passed on to the generator, and the node gets no edit
// properties.
TEST_F(NodeEdits, SelectingOutsideNodeEditingSelectsTheGenerator)
{
    m_pNode->SetSelected(true);
    EXPECT_FALSE(m_pNode->IsSelected());
    EXPECT_TRUE(m_pGenerator->IsSelected());
    EXPECT_EQ(Edit(EditTestNode::kEnabled), nullptr);

    EditTestNode* pOrphan = NewNode();
    // NewNode has set the generator, so it is taken away here; selecting then reports one failed
    // assertion on the console.
    pOrphan->m_pGenerator = nullptr;
    pOrphan->SetSelected(true);
    EXPECT_EQ(m_app.CountConsole("Assertion failed: m_pGenerator"), 1u);
}

TEST_F(NodeEdits, DeleteNodeMarksDropsControlPointsAndDeselects)
{
    m_model.m_bNodeEditing = true;
    m_pNode->SetSelected(true);
    m_pNode->Edits().DeleteNode();
    EXPECT_TRUE(m_pNode->Flags().IsNodeDeleted());
    EXPECT_FALSE(m_pNode->IsSelected());
    // Stops the test if nothing was recorded, since calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(m_model.m_vControlPointRemovals.empty());
    // The cast makes the pair hold a CNode pointer, the type in which the node is compared with
    // the recorded removal.
    EXPECT_EQ(m_model.m_vControlPointRemovals.back(), std::make_pair(static_cast<CNode*>(m_pNode), false));
}
} // namespace
