/*
 * Checks the text block that lists a tree's polygon counts. A record is initialised, chosen
 * category slots are filled, and the statistics object built from it is read back as heading, rows
 * and total. The constructor also takes the flags that shape the heading and the bone and proxy
 * counts. Rows with a zero count are left out, while the total and the empty row after it stay.
 */
#include "treewindow/TreeWindowStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Texts(const TreeWindowStatistics& statistics, bool bLabels)
{
    std::vector<std::string> texts;
    for (const TreeWindowStatistics::Row& row : statistics.GetRows())
        texts.push_back(bLabels ? row.m_strLabel : row.m_strValue);
    return texts;
}

TreeStatistics Record()
{
    // Initialising first lets a test fill a few slots and rely on the rest counting nothing.
    TreeStatistics record;
    InitTreeStatistics(record);
    return record;
}
} // namespace

TEST(TreeWindowStatistics, RowsWithCountsTheirKindsAndTheTotal)
{
    TreeStatistics record = Record();
    record.m_aCategories[0].m_uiTriangles = 1234;
    record.m_aCategories[4].m_uiTriangles = 10;
    // The primitive type decides the word after the number; slots left alone read "tris".
    record.m_aCategories[4].m_nPrimitiveType = TreeStatistics::kQuads;
    // Both leaf-card slots in one row, with the kind of the first.
    record.m_aCategories[5].m_uiTriangles = 500;
    // Slots 5 and 7 add up to 1,100. The row reads "tris" although slot 7 holds quads, because
    // slot 5 names the kind.
    record.m_aCategories[7].m_uiTriangles = 600;
    record.m_aCategories[7].m_nPrimitiveType = TreeStatistics::kQuads;
    // This count feeds the mesh forces row; it is not the sum shown as the total.
    record.m_total.m_uiTriangles = 2;
    // Slots the block does not list stay out of the total.
    record.m_aCategories[9].m_uiTriangles = 77;
    // 1234 + 10 + 1100 + 2 gives 2,346, without the 77 of slot 9. The last two arguments are bones
    // and proxies; with 0 proxies that row is missing.
    const TreeWindowStatistics statistics(record, true, false, false, 3, 0);
    EXPECT_EQ(statistics.GetHeading(), "POLYGONS - TREE");
    EXPECT_FALSE(statistics.IsHeadingHighlighted());
    EXPECT_EQ(Texts(statistics, true),
              (std::vector<std::string>{"branches:", "fronds:", "leaf cards:", "mesh forces:", "TOTAL:", "", "# bones:"}));
    EXPECT_EQ(Texts(statistics, false),
              (std::vector<std::string>{"1,234 tris", "10 quads", "1,100 tris", "2 tris", "2,346", "", "3"}));
}

TEST(TreeWindowStatistics, TotalIsSummedInSixtyFourBits)
{
    TreeStatistics record = Record();
    // 4,000,000,000 still fits an unsigned 32-bit count, but two of them do not, so the leaf card
    // row needs the wider sum as much as the total does.
    for (int nSlot : {0, 5, 7, 13})
        record.m_aCategories[nSlot].m_uiTriangles = 4000000000u;
    const TreeWindowStatistics statistics(record, true, false, false, 0, 5);
    EXPECT_EQ(statistics.GetTotal(), 16000000000LL);
    // Row 0 is the branches, row 1 slots 5 and 7 together, row 2 slot 13 and row 3 the total.
    EXPECT_EQ(statistics.GetRows()[1].m_strValue, "8,000,000,000 tris");
    EXPECT_EQ(statistics.GetRows()[3].m_strValue, "16,000,000,000");
    EXPECT_EQ(statistics.GetRows().back().m_strLabel, "# proxies:");
}

TEST(TreeWindowStatistics, HeadingBySelectionDegradationAndIsolation)
{
    using Selection = TreeWindowStatistics::Selection;
    EXPECT_TRUE(TreeWindowStatistics::ShowsWholeTree(Selection{}));
    // One selected item with the last field true still counts as the whole tree; the same count
    // with false does not.
    EXPECT_TRUE(TreeWindowStatistics::ShowsWholeTree(Selection{1, 0, 0, true}));
    EXPECT_FALSE(TreeWindowStatistics::ShowsWholeTree(Selection{2, 0, 0, false}));
    EXPECT_FALSE(TreeWindowStatistics::ShowsWholeTree(Selection{1, 0, 0, false}));
    EXPECT_FALSE(TreeWindowStatistics::ShowsWholeTree(Selection{0, 3, 0, false}));
    EXPECT_FALSE(TreeWindowStatistics::ShowsWholeTree(Selection{0, 0, 1, false}));

    const TreeStatistics record = Record();
    const struct
    {
        bool bWhole, bDegradation, bIsolation;
        const char* pHeading;
    } aCases[] = {
        {false, false, false, "POLYGONS - SELECTED"},
        {true, true, false, "POLYGONS - TREE (DEGRADATION ENABLED)"},
        {true, false, true, "POLYGONS - TREE (ISOLATION 'I')"},
        {false, true, true, "POLYGONS - SELECTED (DEGRADATION ENABLED, ISOLATION 'I')"},
    };
    for (const auto& c : aCases)
    {
        const TreeWindowStatistics statistics(record, c.bWhole, c.bDegradation, c.bIsolation, 0, 0);
        EXPECT_EQ(statistics.GetHeading(), c.pHeading);
        // Either flag alone is enough to highlight the heading; showing a selection is not.
        EXPECT_EQ(statistics.IsHeadingHighlighted(), c.bDegradation || c.bIsolation);
        // Nothing counted: the total and the empty row alone.
        EXPECT_EQ(Texts(statistics, true), (std::vector<std::string>{"TOTAL:", ""}));
    }
}
