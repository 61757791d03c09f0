/*
 * Pins the draw table down by value. One test compares each row's flag bit, branch-group mark and
 * ordered steps with a hand-written copy, and the other tries SolidPrimitive with the eight
 * combinations of its three flags. The expectations are literals, so a change to the table has to
 * be repeated here.
 */
#include "node/NodeDrawTable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NodeDrawTable, RowsRunZonesFirstAndProxiesLast)
{
    using Pass = NodeDrawTable::Pass;
    struct Expected
    {
        int m_nBit;
        std::vector<Pass> m_vPasses;
        std::vector<int> m_vCategories;
        std::vector<int> m_vVariants;
    };
    const Expected aExpected[NodeDrawTable::kNumRows] = {
        {9, {Pass::Zone}, {13}, {0}},
        {2, {Pass::Branch, Pass::SubDiv, Pass::Cap, Pass::SubDivCap}, {0, 1, 2, 3}, {0, 0, 0, 0}},
        {3, {Pass::Frond}, {4}, {0}},
        {0, {Pass::FacingLeaf, Pass::FacingLeaf}, {5, 7}, {1, 2}},
        {1, {Pass::LeafMesh, Pass::LeafMesh}, {6, 8}, {1, 2}},
        {10, {Pass::Proxy}, {15}, {0}},
    };
    for (int r = 0; r < NodeDrawTable::kNumRows; ++r)
    {
        const NodeDrawTable::Row& row = NodeDrawTable::s_aRows[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(row.m_uiFlag, 1u << aExpected[r].m_nBit);
        EXPECT_EQ(row.m_bBranchGroup, aExpected[r].m_nBit == 2);
        // Stops the test on a mismatch, since the loop below indexes the expected vectors by the
        // row's own step count.
        ASSERT_EQ(row.m_nSteps, static_cast<int>(aExpected[r].m_vPasses.size()));
        for (int s = 0; s < row.m_nSteps; ++s)
        {
            EXPECT_EQ(row.m_aSteps[s].m_ePass, aExpected[r].m_vPasses[s]);
            EXPECT_EQ(row.m_aSteps[s].m_nCategory, aExpected[r].m_vCategories[s]);
            EXPECT_EQ(row.m_aSteps[s].m_nVariant, aExpected[r].m_vVariants[s]);
        }
    }
}

TEST(NodeDrawTable, EachPrimitiveFlagGovernsItsCategories)
{
    // Which flag (0 A, 1 B, 2 C, -1 none) turns each category to quads.
    const int aFlagOf[16] = {0, 1, 0, 1, 2, 2, 2, 2, 2, -1, -1, -1, -1, 2, -1, -1};
    // The categories used by the table's rows; 9 to 12 and 14 occur in none.
    const int aCategories[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 15};
    for (int nCategory : aCategories)
    {
        for (int nFlags = 0; nFlags < 8; ++nFlags)
        {
            const bool abFlags[3] = {(nFlags & 1) != 0, (nFlags & 2) != 0, (nFlags & 4) != 0};
            const int nFlag = aFlagOf[nCategory];
            // Category 1 follows flag 1, so nFlags 2 expects 8 and nFlags 5 expects 6; a -1 stops
            // before the array is indexed.
            const bool bQuads = nFlag >= 0 && abFlags[nFlag];
            EXPECT_EQ(NodeDrawTable::SolidPrimitive(nCategory, abFlags[0], abFlags[1], abFlags[2]), bQuads ? 8 : 6)
                << "category " << nCategory << " flags " << nFlags;
        }
    }
}
