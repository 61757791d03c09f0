/*
 * Checks which material a branch binds before each of its geometry categories is drawn. The test
 * gives the branch two different materials, prepares one category after another and reads the
 * model's draw state after each call, so a binding left by one call is the starting point of the
 * next.
 */
#include "SubDivTestTree.h"

#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using SubDivMaterialBinding = SubDivTestTree;

std::pair<int, int> Bound(CTreeModel& model)
{
    return {model.GetAssets().GetDrawState().GetBoundColorSetId(),
            model.GetAssets().GetDrawState().GetBoundMaterialId()};
}

TEST_F(SubDivMaterialBinding, TheBranchAndCapCategoriesBindTheirMaterialsUnderTheirPropertyKinds)
{
    CAssets& assets = m_model.GetAssets();
    const int nBark = assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID;
    const int nCap = assets.GetMaterialAt(assets.AddMaterial("Cap", -1))->ID;
    CSubDivNode* pBranch = AddBranch(AddCage());
    pBranch->m_nBranchMaterial = nBark;
    pBranch->m_nCapMaterial = nCap;

    pBranch->GetDrawing().PrepareGeometryCategory(1, 0);
    EXPECT_EQ(std::make_pair(64, nBark), Bound(m_model));
    pBranch->GetDrawing().PrepareGeometryCategory(3, 0);
    EXPECT_EQ(std::make_pair(65, nCap), Bound(m_model));
    // The spine's categories and every other one bind nothing here.
    for (int nCategory : {0, 2, 4, 5, 13, 15})
    {
        pBranch->GetDrawing().PrepareGeometryCategory(nCategory, 0);
        // The cap's pair from the call above must still be there, which shows that nothing was
        // bound.
        EXPECT_EQ(std::make_pair(65, nCap), Bound(m_model)) << "category " << nCategory;
    }
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}
} // namespace
