// The assets a subdivision branch reports to the cleanup: its own positive
// branch and cap materials and a branch displacement source of 0 or above.

#include "SubDivTestTree.h"

#include "ZelVariant.h"

#include <set>

namespace
{
TEST_F(SubDivTestTree, ABranchReportsItsOwnMaterialsAndDisplacementSource)
{
    struct Case
    {
        int m_nBranch;
        int m_nCap;
        int m_nSource;
        std::set<int> m_materials;
        std::set<int> m_displacements;
    };
    const Case cases[] = {
        {4, 6, 0, {4, 6}, {0}},
        // 0 is the parent's material, "Noise" (-2) and "Use material" (-3) no map.
        {0, 6, -2, {6}, {}},
        {4, 0, -3, {4}, {}},
        {0, 0, 9, {}, {9}},
    };
    CSubDivNode* pBranch = AddBranch(AddCage());
    for (const Case& c : cases)
    {
        pBranch->SetRecordValue(CSubDivNode::kMaterialsBranch, ZelVariant::FromInt(c.m_nBranch), nullptr);
        pBranch->SetRecordValue(CSubDivNode::kMaterialsCap, ZelVariant::FromInt(c.m_nCap), nullptr);
        pBranch->SetRecordValue(CSubDivNode::kDisplacementBranchSource, ZelVariant::FromInt(c.m_nSource), nullptr);
        std::set<int> unused, materials, meshes, displacements, masks;
        m_model.GetRootNode()->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
        EXPECT_EQ(c.m_materials, materials) << c.m_nBranch << " " << c.m_nCap;
        EXPECT_EQ(c.m_displacements, displacements) << c.m_nSource;
        EXPECT_TRUE(unused.empty() && meshes.empty() && masks.empty());
    }
}
} // namespace
