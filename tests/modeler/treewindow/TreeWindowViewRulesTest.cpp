/*
 * Checks the tree window's view rules and ribbon table as plain functions and data. The flag tests
 * work on bit masks: the extras toggle returns both the new flags and the extras to remember, and
 * the caller hands both back on the next call. The remaining tests hold the menu entries, icon
 * names, stored setting and button rows to the order and fallbacks that callers rely on.
 */
#include "treewindow/TreeWindowRibbonTable.h"
#include "treewindow/TreeWindowViewRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace TreeWindowViewRules;

TEST(TreeWindowViewRules, ExtrasToggleHidesRestoresAndFallsBackToBones)
{
    // The cleared bits are 32, 64, 128 and 256, together 0x1E0.
    const uint32_t uiFresh = 0xFFFFFE1Fu; // no extras shown
    ExtrasToggle first = ToggleExtras(uiFresh, 32);
    EXPECT_EQ(first.m_uiFlags, uiFresh | 32u);

    // Bones and Normals hide, then both come back.
    const uint32_t uiShown = uiFresh | 32u | 256u;
    const ExtrasToggle hidden = ToggleExtras(uiShown, 0);
    EXPECT_EQ(hidden.m_uiFlags, uiFresh);
    // 288 is 32 + 256, the two extras that were showing.
    EXPECT_EQ(hidden.m_uiSavedExtras, 288u);
    const ExtrasToggle restored = ToggleExtras(hidden.m_uiFlags, hidden.m_uiSavedExtras);
    EXPECT_EQ(restored.m_uiFlags, uiShown);

    // A draw-flag toggle between forgets what was remembered: Bones only.
    const ExtrasToggle forgotten = ToggleExtras(hidden.m_uiFlags ^ 3u, 0);
    EXPECT_EQ(forgotten.m_uiFlags, (uiFresh ^ 3u) | 32u);
    EXPECT_EQ(forgotten.m_uiSavedExtras, 32u);
}

TEST(TreeWindowViewRules, QuickActionsCheckedFromTheirBits)
{
    // One common bit is enough for a check mark, so either half of mask 3 shows it.
    EXPECT_TRUE(IsDrawFlagShown(1u, 3u));
    EXPECT_TRUE(IsDrawFlagShown(2u, 3u));
    EXPECT_FALSE(IsDrawFlagShown(4u, 3u));
    EXPECT_FALSE(IsDrawFlagShown(0xFFFFFDFFu, 512u));
    // Leaves with one bit set swaps the bits.
    EXPECT_EQ(1u ^ kLeavesFlags, 2u);
}

TEST(TreeWindowViewRules, RenderModeEntriesHoldTenModesAndTwoSeparators)
{
    const auto& entries = RenderModeEntries();
    ASSERT_EQ(entries.size(), 12u);
    // An entry without text is a separator, so code walking the list must test for null before
    // using the text.
    EXPECT_EQ(entries[4].m_pText, nullptr);
    EXPECT_EQ(entries[10].m_pText, nullptr);
    for (const ValueEntry& entry : entries)
    {
        if (entry.m_pText == nullptr)
            continue;
        // Modes 2, 5 and 9 have no entry.
        EXPECT_NE(entry.m_nValue, 2);
        EXPECT_NE(entry.m_nValue, 5);
        EXPECT_NE(entry.m_nValue, 9);
    }
    // Qt menus show what follows the tab as the shortcut column.
    EXPECT_STREQ(entries[0].m_pText, "Realistic\tCtrl+1");
    // Values are not positions: the entry at index 11 carries mode 12.
    EXPECT_EQ(entries[11].m_nValue, 12);
}

TEST(TreeWindowViewRules, ToolIconAndStoredCompression)
{
    EXPECT_STREQ(ToolIconFile(0), "selection_only.png");
    EXPECT_STREQ(ToolIconFile(1), "translate.png");
    EXPECT_STREQ(ToolIconFile(2), "rotate.png");
    EXPECT_STREQ(ToolIconFile(3), "scale.png");
    // Tools outside 0 to 3, negative ones included, fall back to the selection icon instead of
    // indexing past a table.
    EXPECT_STREQ(ToolIconFile(7), "selection_only.png");
    EXPECT_STREQ(ToolIconFile(-1), "selection_only.png");

    EXPECT_TRUE(ReadCompressedSetting("true"));
    EXPECT_FALSE(ReadCompressedSetting("false"));
    EXPECT_FALSE(ReadCompressedSetting("maybe"));
    EXPECT_FALSE(ReadCompressedSetting(""));
}

TEST(TreeWindowRibbonTable, SixteenButtonsInGroupOrder)
{
    const auto& rows = TreeWindowRibbonTable::Rows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(TreeWindowRibbonTable::kButtonCount));
    const auto& groups = TreeWindowRibbonTable::Groups();
    size_t nGroup = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // A row's position equals its button's enum value, so inserting a button means changing
        // both in step.
        EXPECT_EQ(rows[i].m_eButton, static_cast<TreeWindowRibbonTable::Button>(i));
        // The group index moves forward only. Rows in the order A, B, A would push it past the
        // last group at the second A, and the assertion below fails.
        while (nGroup < groups.size() && std::string(groups[nGroup]) != rows[i].m_pGroup)
            ++nGroup;
        ASSERT_LT(nGroup, groups.size()) << "row " << i << " out of group order";
    }
}
