// Assets dropped on generator boxes of the generation editor, without widgets.

#include "../model/ModelTestFixture.h"

#include "assets/CAssets.h"
#include "generation/CLink.h"
#include "generation_editor/GeneratorAssetDrop.h"
#include "model/AssetDropRecord.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Candidates = std::vector<GeneratorAssetDrop::Candidate>;

// Sets only the kind and the id; whatever else the record holds keeps its default.
AssetDropRecord Record(int32_t nKind, int32_t nId)
{
    AssetDropRecord record;
    record.m_nKind = nKind;
    record.m_nAssetId = nId;
    return record;
}

// Spines A, B, C and a leaf L; the drops go to A.
class GeneratorAssetDropTest : public ModelTest
{
protected:
    // L is made from the leaf template while the others come from the fixture's helper, so it is
    // the one generator of another kind. The tests use it to tell drops limited to one kind from
    // drops that are not.
    GeneratorAssetDropTest()
    {
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
        m_pL = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
    }

    // The generator's first material candidate, which every test kind has.
    int FirstMaterialIndex(const CGenerator& generator)
    {
        // The result is an index into the property records of the generator's template, not into
        // the candidate list. It is -1 when there is no candidate, so callers check it before
        // passing it to Apply.
        const Candidates candidates = GeneratorAssetDrop::CollectCandidates(generator, AssetDropRecord::kMaterial);
        return candidates.empty() ? -1 : candidates.front().m_nDataIndex;
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pL = nullptr;
};

TEST_F(GeneratorAssetDropTest, OnlyPayloadsOfExactlyTwelveBytesAreRead)
{
    // Larger than a record so that the sizes 13 and 16 still lie within the array.
    unsigned char aBytes[16] = {};
    Record(AssetDropRecord::kMaterial, 7).ToBytes(aBytes);
    for (size_t nSize : {0u, 11u, 12u, 13u, 16u})
    {
        SCOPED_TRACE(nSize);
        AssetDropRecord record;
        EXPECT_EQ(GeneratorAssetDrop::ReadPayload(aBytes, nSize, record), nSize == 12u);
        // A refused payload must leave the record untouched, so its id stays at the default 0 even
        // though the bytes hold 7.
        EXPECT_EQ(record.m_nAssetId, nSize == 12u ? 7 : 0);
    }
}

// Only the part after the last colon is used, in lower case, followed by the word for the asset
// kind. "A:B:Leaf Mesh" becomes "leaf mesh" and then "leaf mesh mesh", as the kind is added even
// when the label already ends with it. An empty last part leaves two spaces in a row.
TEST_F(GeneratorAssetDropTest, EntryTextsNameTheLastLabelLowerCased)
{
    struct Case
    {
        int nKind;
        const char* pName;
        bool bAdd;
        const char* pText;
    };
    const Case cases[] = {
        {AssetDropRecord::kMaterial, "Branches:Bark Material", false, "Replace bark material material"},
        {AssetDropRecord::kMaterial, "Fronds", true, "Add fronds material"},
        {AssetDropRecord::kMesh, "A:B:Leaf Mesh", true, "Add leaf mesh mesh"},
        {AssetDropRecord::kMesh, "Cap", false, "Replace cap mesh"},
        // Displacements and colour sets replace whatever Alt says.
        {AssetDropRecord::kDisplacement, "Skin:Bark", true, "Replace bark displacement source"},
        {AssetDropRecord::kColorSet, "Skin:Bark", true, "Replace color set on bark material(s)"},
        {AssetDropRecord::kMaterial, "Trailing:", false, "Replace  material"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(GeneratorAssetDrop::EntryText(c.nKind, c.pName, c.bAdd), c.pText);
    }
}

TEST_F(GeneratorAssetDropTest, CandidatesAreTheEnabledGroupsOfTheirKind)
{
    const std::vector<PropertyTemplateRecord>& records = m_pA->GetTemplateNode()->GetPropertyTemplate();
    Candidates materials = GeneratorAssetDrop::CollectCandidates(*m_pA, AssetDropRecord::kMaterial);
    ASSERT_FALSE(materials.empty());
    for (const GeneratorAssetDrop::Candidate& candidate : materials)
    {
        // Asserted rather than expected, because the index is used on the records right after.
        ASSERT_GE(candidate.m_nDataIndex, 0);
        const PropertyTemplateRecord& record = records[static_cast<size_t>(candidate.m_nDataIndex)];
        EXPECT_TRUE(record.m_bMaterialGroup);
        EXPECT_EQ(candidate.m_strName, record.m_strName);
    }
    for (const GeneratorAssetDrop::Candidate& candidate :
         GeneratorAssetDrop::CollectCandidates(*m_pA, AssetDropRecord::kMesh))
        EXPECT_TRUE(records[static_cast<size_t>(candidate.m_nDataIndex)].m_bGeometryColumn);
    // A displacement goes to the group's paired source, never to the group.
    for (const GeneratorAssetDrop::Candidate& candidate :
         GeneratorAssetDrop::CollectCandidates(*m_pA, AssetDropRecord::kDisplacement))
        EXPECT_FALSE(records[static_cast<size_t>(candidate.m_nDataIndex)].m_bMaterialGroup);
    // A mask belongs to the generator as a whole and not to one of its properties, so there is
    // nothing to choose from.
    EXPECT_TRUE(GeneratorAssetDrop::CollectCandidates(*m_pA, AssetDropRecord::kMask).empty());
    // Groups the generator switched off take nothing.
    size_t nEnabled = 0;
    // Counts the enabled material groups directly from the template, independently of
    // CollectCandidates. Together with the checks above this shows that no enabled group was left
    // out.
    for (size_t i = 0; i < records.size(); ++i)
        nEnabled += records[i].m_bMaterialGroup && m_pA->IsPropertyEnabledAt(static_cast<unsigned>(i)) ? 1 : 0;
    EXPECT_EQ(materials.size(), nEnabled);
}

// Whether the selection counts depends on the receiver. If it is not selected, it alone changes,
// although B and L are. If it is selected, the drop spreads to selected generators of the same
// kind, which brings in B and leaves out the leaf L.
TEST_F(GeneratorAssetDropTest, MaterialReachesSelectedFellowsOfItsKindOnly)
{
    // An index found on A can be applied to B as well, since both are spines and share the same
    // property records.
    const int nIndex = FirstMaterialIndex(*m_pA);
    ASSERT_GE(nIndex, 0);
    struct Case
    {
        const char* pName;
        bool bReceiverSelected;
        std::vector<CGenerator*> changed;
    };
    m_pB->SetSelected(true);
    m_pL->SetSelected(true);
    const Case cases[] = {
        {"an unselected receiver alone", false, {m_pA}},
        {"a selected receiver and the selected spines", true, {m_pA, m_pB}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Clears what the previous case recorded, so that the undo entries counted below come from
        // this drop alone.
        m_app.ClearRecords();
        m_pA->SetSelected(c.bReceiverSelected);
        const int nChanged =
            GeneratorAssetDrop::Apply(m_model, *m_pA, Record(AssetDropRecord::kMaterial, 41), nIndex, false);
        // In the second case A already has material 41 from the first one, yet it is still counted
        // and recorded again.
        EXPECT_EQ(nChanged, static_cast<int>(c.changed.size()));
        const std::vector<ZelPropertyContainer*> pushed = Pushed("dropped material");
        // The sizes have to agree before the loop reads both lists by the same index. The order
        // matters too: A comes before B.
        ASSERT_EQ(pushed.size(), c.changed.size());
        for (size_t i = 0; i < pushed.size(); ++i)
            EXPECT_EQ(pushed[i], c.changed[i]);
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    }
}

// The index is -1 because a mask has no property to go to. With A selected both A and the leaf L
// change, giving 2; with A deselected only A does, giving 1, although L is still selected.
TEST_F(GeneratorAssetDropTest, MaskReachesEverySelectedGeneratorWhateverItsKind)
{
    m_pA->SetSelected(true);
    m_pL->SetSelected(true);
    EXPECT_EQ(GeneratorAssetDrop::Apply(m_model, *m_pA, Record(AssetDropRecord::kMask, 3), -1, false), 2);
    m_pA->SetSelected(false);
    EXPECT_EQ(GeneratorAssetDrop::Apply(m_model, *m_pA, Record(AssetDropRecord::kMask, 3), -1, false), 1);
}

// An id counts only within its own kind: 4205 is known as a mask, and the same number is refused
// as a material.
TEST_F(GeneratorAssetDropTest, IdsTheLibraryDoesNotHoldAreRefused)
{
    m_model.GetAssets().AddMask("Moss", 4205);
    EXPECT_TRUE(GeneratorAssetDrop::LibraryHolds(m_model, Record(AssetDropRecord::kMask, 4205)));
    EXPECT_FALSE(GeneratorAssetDrop::LibraryHolds(m_model, Record(AssetDropRecord::kMask, 4206)));
    EXPECT_FALSE(GeneratorAssetDrop::LibraryHolds(m_model, Record(AssetDropRecord::kMaterial, 4205)));
}

TEST_F(GeneratorAssetDropTest, GeneratorsHiddenByACollapseReceiveNothing)
{
    // The link makes B part of A's subtree; without it, collapsing A would not hide B.
    CreateLink(&m_model, m_pA, m_pB);
    m_pA->GetEditorState().SetEditorPosition(EditorPoint(0.0f, 0.0f), true);
    m_pB->GetEditorState().SetEditorPosition(EditorPoint(0.0f, 4.0f), true);
    m_pC->GetEditorState().SetEditorPosition(EditorPoint(0.5f, 4.0f), true);
    // The boxes of B at x 0 and C at x 0.5 overlap at this point. C's centre is nearer, 0.2
    // against 0.3, but B gets the drop, so the choice is not made by distance.
    EXPECT_EQ(GeneratorAssetDrop::GeneratorAt(m_model, EditorPoint(0.3f, 4.0f)), m_pB);
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    ASSERT_TRUE(m_pB->GetEditorState().IsHiddenByCollapse());
    // With B hidden, the same point falls through to C instead of being blocked by the hidden box.
    EXPECT_EQ(GeneratorAssetDrop::GeneratorAt(m_model, EditorPoint(0.3f, 4.0f)), m_pC);
    EXPECT_EQ(GeneratorAssetDrop::GeneratorAt(m_model, EditorPoint(5.0f, 4.0f)), nullptr);
}
} // namespace
