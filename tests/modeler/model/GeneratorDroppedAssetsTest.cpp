// A generator taking dropped materials and meshes into its groups.

#include "ModelTestFixture.h"

#include "ZelMultiProperty.h"

#include <vector>

namespace
{
using Rows = std::vector<std::pair<int, int>>;
// Both constants are indices into the generator's property list, so they have to change with it if
// properties are added or removed ahead of these groups.
const int kBranchMaterials = 16; // material group without geometry
const int kFrondMaterials = 79;  // geometry column first, then material
const int kBark = 11;
const int kMoss = 12;
const int kLichen = 13;

// Gives each test one generator, whose material groups are filled and read back as plain pairs
// that compare directly with the expected rows.
class DroppedAssets : public ModelTest
{
protected:
    DroppedAssets() { m_pGenerator = MakeGenerator("G"); }

    // The cast is unchecked, so the index must name a multiproperty.
    ZelMultiProperty* Group(int nIndex) { return static_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(nIndex)); }

    // The group's rows as (column 0, the frond group's material or -99) pairs.
    void SetRows(int nIndex, const std::vector<std::pair<int, int>>& rows)
    {
        ZelMultiProperty* pGroup = Group(nIndex);
        // Emptying the group first means that rows left by an earlier case can't affect the next
        // one.
        while (pGroup->GetRowCount() > 0)
            pGroup->RemoveRow();
        for (const auto& row : rows)
        {
            pGroup->AddRow();
            // The row just added is the last one, hence the count minus one.
            pGroup->GetChild(pGroup->GetRowCount() - 1, 0)->SetInt(row.first);
            if (nIndex == kFrondMaterials)
                pGroup->GetChild(pGroup->GetRowCount() - 1, 1)->SetInt(row.second);
        }
    }
    std::vector<std::pair<int, int>> RowsOf(int nIndex)
    {
        std::vector<std::pair<int, int>> rows;
        ZelMultiProperty* pGroup = Group(nIndex);
        for (int i = 0; i < pGroup->GetRowCount(); ++i)
        {
            // A group without a second column reports -99, the same marker the expected rows use,
            // so whole lists can be compared.
            const ZelProperty* pSecond = nIndex == kFrondMaterials ? pGroup->GetChild(i, 1) : nullptr;
            rows.emplace_back(pGroup->GetChild(i, 0)->GetInt(), pSecond != nullptr ? pSecond->GetInt() : -99);
        }
        return rows;
    }

    CGenerator* m_pGenerator = nullptr;
};

TEST_F(DroppedAssets, MaterialRowsMatchFallBackOrAppend)
{
    struct Case
    {
        const char* pName;
        int nAtDrop;
        bool bSelected, bAlt, bAppend;
        Rows before, after;
    };
    // In the first case the drop point has 11, so {11, 0, 12} becomes {13, 0, 12}: the 0 row is
    // left alone because a match was found. kLichen + 5 is 18, which no row holds, so the 0 row is
    // filled, or a row is added if there is none. In the last case 17 matches nothing either, yet
    // selection replaces both rows instead of adding one.
    const Case cases[] = {
        {"the picked material's rows", kBark, false, false, false, {{kBark, -99}, {0, -99}, {kMoss, -99}},
         {{kLichen, -99}, {0, -99}, {kMoss, -99}}},
        {"else the rows without one", kLichen + 5, false, false, false, {{kBark, -99}, {0, -99}},
         {{kBark, -99}, {kLichen, -99}}},
        {"else a new row", kLichen + 5, false, false, false, {{kBark, -99}}, {{kBark, -99}, {kLichen, -99}}},
        {"Alt appends", kBark, false, true, false, {{kBark, -99}}, {{kBark, -99}, {kLichen, -99}}},
        {"append appends", kBark, false, false, true, {{kBark, -99}}, {{kBark, -99}, {kLichen, -99}}},
        {"a selected generator takes it in every row", kMoss + 5, true, false, false, {{kBark, -99}, {kMoss, -99}},
         {{kLichen, -99}, {kLichen, -99}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetRows(kBranchMaterials, c.before);
        // Selection and the Alt state outlast a case, so both are set again every time round.
        m_pGenerator->SetSelected(c.bSelected);
        m_app.m_bAltDown = c.bAlt;
        m_pGenerator->GetAssetDrops().ApplyDroppedMaterial(c.nAtDrop, kLichen, kBranchMaterials, false, c.bAppend);
        EXPECT_EQ(c.after, RowsOf(kBranchMaterials));
    }
}

TEST_F(DroppedAssets, MeshRowsMatchGeometryAndMaterial)
{
    const Rows before = {{5, kBark}, {5, kMoss}, {6, kBark}};
    SetRows(kFrondMaterials, before);
    // The drop point has material 11 on geometry 5 and the new mesh is 9. Row {5, 12} fails on
    // material and row {6, 11} on geometry, so one row changes.
    m_pGenerator->GetAssetDrops().ApplyDroppedMesh(kBark, 5, 9, kFrondMaterials, false, false);
    EXPECT_EQ((Rows{{9, kBark}, {5, kMoss}, {6, kBark}}), RowsOf(kFrondMaterials));

    // An unknown geometry at the drop point: every row.
    SetRows(kFrondMaterials, before);
    m_pGenerator->GetAssetDrops().ApplyDroppedMesh(kBark, -1, 9, kFrondMaterials, false, false);
    EXPECT_EQ((Rows{{9, kBark}, {9, kMoss}, {9, kBark}}), RowsOf(kFrondMaterials));

    // Alt held: a new row with the mesh.
    SetRows(kFrondMaterials, before);
    m_app.m_bAltDown = true;
    m_pGenerator->GetAssetDrops().ApplyDroppedMesh(kBark, 5, 9, kFrondMaterials, false, false);
    // The size is asserted first because the next line indexes row 3. The new row's material is
    // left unchecked.
    ASSERT_EQ(4u, RowsOf(kFrondMaterials).size());
    EXPECT_EQ(9, RowsOf(kFrondMaterials)[3].first);

    // A group without geometry takes no mesh.
    m_app.m_bAltDown = false;
    // Alt is released and the geometry is -1, which replaced every row above, so an unchanged row
    // here comes from the group having no geometry column.
    SetRows(kBranchMaterials, {{kBark, -99}});
    m_pGenerator->GetAssetDrops().ApplyDroppedMesh(kBark, -1, 9, kBranchMaterials, false, false);
    EXPECT_EQ((Rows{{kBark, -99}}), RowsOf(kBranchMaterials));
}

TEST_F(DroppedAssets, IndicesOutsideOrNotAGroup)
{
    // Earlier console output is dropped so the counts below cover these calls alone.
    m_app.ClearRecords();
    m_pGenerator->GetAssetDrops().ApplyDroppedMaterial(0, kMoss, -1, false, false);
    m_pGenerator->GetAssetDrops().ApplyDroppedMaterial(0, kMoss, 100000, false, false);
    // Indices past either end are ignored without an error, whereas a valid index of the wrong
    // kind is reported once.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));
    // Index 0 is a plain property.
    ASSERT_FALSE(m_pGenerator->GetProperty(0)->IsMultiProperty());
    m_pGenerator->GetAssetDrops().ApplyDroppedMaterial(0, kMoss, 0, false, false);
    EXPECT_EQ(1u, m_app.CountConsole("property index 0 should be a multiproperty but isn't."));
}
} // namespace
