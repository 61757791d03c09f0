#include "model/LevelChildLists.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// The lists only store the pointers: stand-ins for children are the
// addresses of an array's slots.
std::array<int, 16> g_slots;
CNode* Child(int k)
{
    return reinterpret_cast<CNode*>(&g_slots[static_cast<size_t>(k)]);
}

// A level of five nodes: node i has children 3i, 3i+1 (node 3 has none).
// The threads take the nodes in an order no thread count would give the
// same way; node 2 is left out and listed when the lists are joined.
TEST(LevelChildLists, JoinsInLevelOrderWhicheverThreadListedANode)
{
    struct Take
    {
        int nThread;
        int nNode;
    };
    const Take takes[] = {{1, 4}, {0, 1}, {2, 0}, {1, 3}};
    LevelChildLists lists;
    lists.Begin(5, 3);
    for (const Take& take : takes)
    {
        lists.BeginNode(take.nThread, take.nNode);
        if (take.nNode != 3)
        {
            lists.Add(take.nThread, Child(3 * take.nNode), false);
            lists.Add(take.nThread, Child(3 * take.nNode + 1), false);
        }
        lists.EndNode(take.nThread, take.nNode);
    }
    EXPECT_FALSE(lists.IsListed(2));
    EXPECT_TRUE(lists.IsListed(3));

    std::vector<CNode*> next = {Child(15)}; // appended to, not replaced
    ZelBox box;
    std::vector<int> leftOut;
    const bool bWaits = lists.Join(next, box, [&](int i, std::vector<CNode*>& level) {
        leftOut.push_back(i);
        level.push_back(Child(3 * i));
    });
    EXPECT_FALSE(bWaits);
    EXPECT_EQ(leftOut, std::vector<int>{2});
    const std::vector<CNode*> expected = {Child(15), Child(0), Child(1),  Child(3),
                                          Child(4),  Child(6), Child(12), Child(13)};
    EXPECT_EQ(next, expected);
}

TEST(LevelChildLists, BoundsAndCageWaitsOfEveryThreadAndNothingFromThreadsWithout)
{
    LevelChildLists lists;
    lists.Begin(2, 4);
    lists.AddBounds(1, ZelBox(-1.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f));
    lists.AddBounds(3, ZelBox(0.0f, -3.0f, 0.0f, 0.5f, 0.5f, 4.0f));
    lists.BeginNode(3, 1);
    lists.Add(3, Child(1), true);
    lists.EndNode(3, 1);
    lists.BeginNode(0, 0);
    lists.EndNode(0, 0);

    std::vector<CNode*> next;
    ZelBox box; // empty: threads 0 and 2 added no bounds and must not reach it
    EXPECT_TRUE(lists.Join(next, box, [](int, std::vector<CNode*>&) { FAIL() << "nothing was left out"; }));
    EXPECT_EQ(box.m_vMin.x, -1.0f);
    EXPECT_EQ(box.m_vMin.y, -3.0f);
    EXPECT_EQ(box.m_vMin.z, 0.0f);
    EXPECT_EQ(box.m_vMax.x, 1.0f);
    EXPECT_EQ(box.m_vMax.y, 2.0f);
    EXPECT_EQ(box.m_vMax.z, 4.0f);
    EXPECT_EQ(next, std::vector<CNode*>{Child(1)});

    // The next level starts clean: nothing listed, no bounds, no waits.
    lists.Begin(1, 4);
    EXPECT_FALSE(lists.IsListed(0));
    std::vector<CNode*> after;
    ZelBox afterBox;
    EXPECT_FALSE(lists.Join(after, afterBox, [](int, std::vector<CNode*>&) {}));
    EXPECT_FALSE(afterBox.IsValid());
}
} // namespace
