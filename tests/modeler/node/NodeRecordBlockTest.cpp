#include "node/NodeRecordBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>

namespace
{
// A record is at its defaults: Real 0, no second value, no curve, no edit, no flags.
void ExpectDefault(const NodePropertyRecord& record)
{
    EXPECT_EQ(ZelVariant::FromFloat(0.0f), record.GetValue());
    EXPECT_EQ(nullptr, record.GetSecondaryValue());
    EXPECT_EQ(nullptr, record.GetCurve());
    EXPECT_EQ(nullptr, record.GetEditLink());
    EXPECT_EQ(0, record.GetFlags());
}

// Gives every record a text, a second value, an edit link and flags.
void Dirty(NodeRecordBlock& block)
{
    for (NodePropertyRecord& record : block)
    {
        record.Assign(ZelVariant("a text long enough to live on the heap"), nullptr);
        record.SetSecondaryValue(ZelVariant::FromInt(7));
        record.SetEditLink(std::make_unique<NodeEditLink>());
        record.SetFlags(NodePropertyRecord::kIndexEdit);
    }
}
} // namespace

// Blocks are reused between nodes: a node never sees what an earlier one
// left in the same storage, whether the block was freed or replaced.
TEST(NodeRecordBlock, ReusedStorageStartsAtTheDefaults)
{
    const size_t nCount = 82;
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        NodeRecordBlock block;
        block.Reset(nCount);
        ASSERT_EQ(nCount, block.size());
        for (const NodePropertyRecord& record : block)
            ExpectDefault(record);
        Dirty(block);
        block.Reset(nCount);
        for (const NodePropertyRecord& record : block)
            ExpectDefault(record);
        Dirty(block);
    }
}

TEST(NodeRecordBlock, MovesHandOverTheRecordsAndResetToNoneFrees)
{
    NodeRecordBlock from;
    from.Reset(3);
    from[2].AssignFloat(2.5f, nullptr);
    NodeRecordBlock to(std::move(from));
    EXPECT_TRUE(from.empty());
    ASSERT_EQ(3u, to.size());
    EXPECT_EQ(2.5f, to[2].GetRawFloat());

    NodeRecordBlock other;
    other.Reset(5);
    other = std::move(to);
    ASSERT_EQ(3u, other.size());
    EXPECT_EQ(2.5f, other[2].GetRawFloat());

    other.Reset(0);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.begin(), other.end());
}

// Records ended ahead of the block's release are ended once: what they owned
// is freed then (the sanitizers see a leak or a second free otherwise), and
// the block, moved or not, reads as empty until it is given new records.
TEST(NodeRecordBlock, RecordsEndedEarlyAreFreedOnceAndTheBlockStaysUsable)
{
    const size_t nCount = 82;
    NodeRecordBlock block;
    block.Reset(nCount);
    Dirty(block);
    block.DestroyRecords();
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(block.begin(), block.end());

    NodeRecordBlock moved(std::move(block));
    EXPECT_TRUE(moved.empty());
    moved.Reset(nCount);
    ASSERT_EQ(nCount, moved.size());
    for (const NodePropertyRecord& record : moved)
        ExpectDefault(record);
    Dirty(moved);
    moved.DestroyRecords();
}

// Under a build-later scope a block holds storage but no records until
// Build(), on whichever thread; outside the scope (after it, or on another
// thread) records are made at once. Storage reused from dirtied records
// still builds to the defaults, and a block never built frees cleanly.
TEST(NodeRecordBlock, RecordsLeftForLaterAreBuiltOnceAtTheDefaults)
{
    const size_t nCount = 82;
    NodeRecordBlock dirtied;
    dirtied.Reset(nCount);
    Dirty(dirtied);
    dirtied.Reset(0);

    NodeRecordBlock later;
    NodeRecordBlock neverBuilt;
    NodeRecordBlock otherThread;
    {
        NodeRecordBlock::BuildLaterScope scope;
        {
            NodeRecordBlock::BuildLaterScope nested;
        }
        later.Reset(nCount);
        neverBuilt.Reset(nCount);
        std::thread([&otherThread, nCount] { otherThread.Reset(nCount); }).join();
    }
    EXPECT_TRUE(later.empty());
    EXPECT_TRUE(neverBuilt.empty());
    EXPECT_EQ(nCount, otherThread.size());

    NodeRecordBlock moved(std::move(later));
    std::thread([&moved] { moved.Build(); }).join();
    ASSERT_EQ(nCount, moved.size());
    for (const NodePropertyRecord& record : moved)
        ExpectDefault(record);
    Dirty(moved);
    moved.Build(); // built already: the records stay
    EXPECT_EQ(nCount, moved.size());
    EXPECT_EQ(7, moved[0].GetSecondaryValue()->GetInt());

    NodeRecordBlock after;
    after.Reset(nCount);
    EXPECT_EQ(nCount, after.size());
}
