// Block pool and the sorted map built on it.

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/BlockPool.h"
#include "Core/FixedString.h"
#include "Core/Map.h"
#include "CoreTestUtil.h"

using namespace Verdaxion;
using CoreTest::CAssertRecorder;
using CoreTest::CHeapDelta;

// Empty fixture: the typed tests share no state, because each builds its own pool from TypeParam.
template <class POOL>
class CBlockPoolTest : public ::testing::Test
{
};
// Each TYPED_TEST below runs once per listed type, so its expectations have to hold for both
// template arguments.
typedef ::testing::Types<CBlockPool<1>, CBlockPool<0>> PoolTypes;
TYPED_TEST_SUITE(CBlockPoolTest, PoolTypes);

TYPED_TEST(CBlockPoolTest, GrowsTwicePlusOneAndHandsOutTheHighestFreeBlock)
{
    TypeParam cPool(32);
    std::vector<uint32_t> aSizes;
    std::vector<CRef> aRefs;
    // A full pool grows from n to 2n + 1 blocks: 0 to 1, then 3, then 7. Growth happens only when
    // no block is free, so the third allocation leaves the size at 3 and the last three leave it
    // at 7.
    for (int i = 0; i < 7; ++i)
    {
        aRefs.push_back(cPool.Allocate());
        aSizes.push_back(cPool.size());
    }
    EXPECT_EQ(aSizes, (std::vector<uint32_t>{ 1, 3, 3, 7, 7, 7, 7 }));
    // A reference is a byte offset: 4 plus the block number times the block size. Block 0
    // therefore gives 4, and 0 stays free to mean no block. The fourth allocation grows the pool
    // to 7 and takes block 6, at 4 + 6 * 32 = 196.
    EXPECT_EQ(aRefs[0], 4u);
    EXPECT_EQ(aRefs[1], 4u + 2 * 32);      // new blocks 1 and 2: the highest first
    EXPECT_EQ(aRefs[2], 4u + 1 * 32);
    EXPECT_EQ(aRefs[3], 4u + 6 * 32);
    EXPECT_EQ(cPool.FreeCount(), 0u);

    // Blocks go back before the pool dies, since its destructor reports blocks still in use.
    for (CRef cRef : aRefs)
        cPool.Release(cRef);
    EXPECT_EQ(cPool.FreeCount(), 7u);
}

TYPED_TEST(CBlockPoolTest, ReferencesSurviveGrowth)
{
    // From two blocks the growth rule gives 5, 11, 23 and 47, so forty allocations cross four
    // growths while earlier references are held.
    TypeParam cPool(24, 2);
    std::vector<CRef> aRefs;
    for (int i = 0; i < 40; ++i)
    {
        const CRef cRef = cPool.Allocate();
        ASSERT_NE(cRef, 0u);
        // References are 4 modulo 8 here, so the alignment is checked on the resolved address and
        // not on the reference.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(cPool.Resolve(cRef)) % 8, 0u);
        // Each block gets its own nonzero byte, 1 to 40. An overlap with a neighbour or a loss
        // during growth would show in the first or last byte read back below.
        std::memset(cPool.Resolve(cRef), i + 1, 24);
        aRefs.push_back(cRef);
    }
    EXPECT_EQ(std::set<CRef>(aRefs.begin(), aRefs.end()).size(), aRefs.size());
    for (int i = 0; i < 40; ++i)
    {
        const unsigned char* pBlock = static_cast<const unsigned char*>(cPool.Resolve(aRefs[i]));
        EXPECT_EQ(pBlock[0], i + 1);
        EXPECT_EQ(pBlock[23], i + 1);
    }
    EXPECT_EQ(cPool.Resolve(0), nullptr);
    for (CRef cRef : aRefs)
        cPool.Release(cRef);
}

TYPED_TEST(CBlockPoolTest, ContractViolationsAreReportedAndIgnored)
{
    // The recorder must outlive the pool in the inner scope, because the last message comes from
    // the pool's destructor.
    CAssertRecorder cRecorder;
    {
        TypeParam cPool(16, 2);
        const CRef cRef = cPool.Allocate();

        // Two blocks of 16 bytes end at offset 4 + 32 = 36, so 36 is the first reference outside
        // the pool.
        EXPECT_EQ(cPool.Resolve(4 + 2 * 16), nullptr);
        cPool.Release(5);                      // not the start of a block
        cPool.Release(4 + 2 * 16);             // beyond the pool
        EXPECT_EQ(cPool.FreeCount(), 1u);
        cPool.Release(cRef);
        cPool.Release(cRef);                   // one release too many
        EXPECT_EQ(cPool.FreeCount(), 2u);

        // The messages are the text of the failed conditions, so renaming a member used in them
        // changes this list.
        const std::vector<std::string> aExpected = {
            "(size_t)cRef < (m_uiSize * m_uiBlockSize + 4)",
            "(size_t)cRef < (m_uiSize * m_uiBlockSize + 4)",
            "(size_t)cRef < (m_uiSize * m_uiBlockSize + 4)",
            "m_uiCurrent < m_uiSize",
        };
        EXPECT_EQ(CAssertRecorder::Messages(), aExpected);
        // Emptied so that the destructor's message can be compared alone.
        CAssertRecorder::Messages().clear();

        cPool.Allocate();                      // still in use at destruction
    }
    EXPECT_EQ(CAssertRecorder::Messages(), std::vector<std::string>{ "m_uiCurrent == m_uiSize" });
}

TEST(CBlockPoolTest, ReferencesBeyond32BitsAreRefused)
{
    CHeapDelta cDelta;
    // Two blocks of 2^31 bytes plus the leading 4 end beyond 2^32. The refusal has to come before
    // any memory is taken, hence the heap count of 0.
    CBlockPool<1> cPool(0x80000000u);
    EXPECT_FALSE(cPool.reserve(2));
    EXPECT_EQ(cPool.size(), 0u);
    EXPECT_EQ(cDelta.Count(), 0);
}

namespace
{

// Checks links, order and the AA-tree levels below cNode; returns the node count.
template <class MAP>
size_t CheckSubtree(const MAP& cMap, CRef cNode, CRef cParent, std::vector<typename MAP::SNode>* pInOrder)
{
    // Reference 0 ends the recursion, and an empty tree counts 0 nodes.
    if (!cNode)
        return 0;
    const typename MAP::SNode* pNode = cMap.GetNode(cNode);
    EXPECT_EQ(pNode->m_cParent, cParent);

    // Left subtree, node, right subtree: this visiting order is what makes pInOrder a list in key
    // order for a correct tree.
    size_t uiCount = CheckSubtree(cMap, pNode->m_cLeft, cNode, pInOrder);
    pInOrder->push_back(*pNode);
    uiCount += 1 + CheckSubtree(cMap, pNode->m_cRight, cNode, pInOrder);

    const typename MAP::SNode* pLeft = cMap.GetNode(pNode->m_cLeft);
    const typename MAP::SNode* pRight = cMap.GetNode(pNode->m_cRight);
    // A leaf is on level 0; a node above it has two children.
    if (!pLeft || !pRight)
    {
        EXPECT_EQ(pNode->m_uiLevel, 0u);
    }
    if (pLeft)
    {
        EXPECT_EQ(pLeft->m_uiLevel + 1, pNode->m_uiLevel);
    }
    // A right child may share its parent's level, but not two in a row: levels 1, 1, 0 down the
    // right side pass, while 1, 1, 1 fail.
    if (pRight)
    {
        EXPECT_TRUE(pRight->m_uiLevel == pNode->m_uiLevel || pRight->m_uiLevel + 1 == pNode->m_uiLevel);
        const typename MAP::SNode* pRightRight = cMap.GetNode(pRight->m_cRight);
        if (pRightRight)
        {
            EXPECT_LT(pRightRight->m_uiLevel, pNode->m_uiLevel);
        }
    }
    return uiCount;
}

// Comparing the count with size() finds nodes that were stored but never linked. The nodes are
// returned in order so that a caller can compare their keys and values.
template <class MAP>
std::vector<typename MAP::SNode> CheckTree(const MAP& cMap)
{
    std::vector<typename MAP::SNode> aInOrder;
    EXPECT_EQ(CheckSubtree(cMap, cMap.GetRoot(), 0, &aInOrder), cMap.size());
    return aInOrder;
}

} // namespace

TEST(CMapTest, RandomInsertionsStaySortedAndBalanced)
{
    CHeapDelta cDelta;
    {
        std::vector<unsigned int> aKeys(3000);
        // Keys are 1, 8, 15 and so on up to 20994, which leaves gaps for the failed lookups
        // further down.
        for (unsigned int i = 0; i < aKeys.size(); ++i)
            aKeys[i] = i * 7 + 1;
        std::mt19937 cRandom(1234);
        std::shuffle(aKeys.begin(), aKeys.end(), cRandom);

        CMap<unsigned int, unsigned int> cMap(10);
        std::map<unsigned int, unsigned int> cReference;
        for (size_t i = 0; i < aKeys.size(); ++i)
        {
            unsigned int* pValue = cMap.FindOrInsert(aKeys[i]);
            ASSERT_NE(pValue, nullptr);
            EXPECT_EQ(*pValue, 0u);                 // a new value starts at zero
            *pValue = aKeys[i] * 2;
            cReference[aKeys[i]] = aKeys[i] * 2;
            // The check walks the whole tree, so it runs only at every 500th insertion.
            if (i % 500 == 0)
                CheckTree(cMap);
        }
        EXPECT_EQ(cMap.size(), cReference.size());

        const std::vector<CMap<unsigned int, unsigned int>::SNode> aInOrder = CheckTree(cMap);
        ASSERT_EQ(aInOrder.size(), cReference.size());
        auto itReference = cReference.begin();
        for (const auto& sNode : aInOrder)
        {
            EXPECT_EQ(sNode.first, itReference->first);
            EXPECT_EQ(sNode.second, itReference->second);
            ++itReference;
        }

        // Iteration walks the same order.
        std::vector<unsigned int> aIterated;
        for (auto it = cMap.begin(); it != cMap.end(); ++it)
            aIterated.push_back(it->first);
        std::vector<unsigned int> aSorted(aKeys);
        std::sort(aSorted.begin(), aSorted.end());
        EXPECT_EQ(aIterated, aSorted);

        for (unsigned int uiKey : aKeys)
        {
            auto it = cMap.find(uiKey);
            ASSERT_NE(it, cMap.end());
            EXPECT_EQ(it->second, uiKey * 2);
        }
        // The misses cover a key below the smallest, one between 1 and 8, and 21001, above the
        // largest.
        EXPECT_EQ(cMap.find(0), cMap.end());
        EXPECT_EQ(cMap.find(2), cMap.end());
        EXPECT_EQ(cMap.find(7 * 3000 + 1), cMap.end());

        // Present keys are not inserted again.
        cMap[aKeys[0]] = 5;
        EXPECT_EQ(cMap.size(), aKeys.size());
        EXPECT_EQ(cMap.find(aKeys[0])->second, 5u);

        // A cleared map has to be usable again, not just empty.
        cMap.clear();
        EXPECT_EQ(cMap.size(), 0u);
        EXPECT_EQ(cMap.begin(), cMap.end());
        EXPECT_EQ(cMap.find(aKeys[1]), cMap.end());
        cMap[3] = 4;
        EXPECT_EQ(cMap.size(), 1u);
    }
    // Read after the inner scope, when the map and the vectors have released their memory.
    EXPECT_EQ(cDelta.InUse(), 0);
}

TEST(CMapTest, SortedInsertionsStayBalanced)
{
    // Keys in sorted order would turn an unbalanced tree into a list, in one direction or the
    // other.
    for (bool bAscending : { true, false })
    {
        CMap<int, int, CLess<int>, 0> cMap;
        for (int i = 0; i < 1023; ++i)
            cMap[bAscending ? i : -i] = i;
        CheckTree(cMap);
        // An AA tree of 1023 nodes is at most about 2 log2(n) deep: the root's level bounds it.
        EXPECT_LE(cMap.GetNode(cMap.GetRoot())->m_uiLevel, 10u);
    }
}

TEST(CMapTest, FixedStringKeysMoveWithThePool)
{
    // The Modeler's resource map: 256-character keys.
    CMap<CBasicFixedString<256>, int> cMap(1);
    // 37 and 200 share no factor, so the keys run through 0 to 199 once each in mixed order: 0,
    // 37, 74, 111, 148, 185, 22.
    for (int i = 0; i < 200; ++i)
    {
        CBasicFixedString<256> strKey;
        strKey.Format("resource_%03d", (i * 37) % 200);
        cMap[strKey] = (i * 37) % 200;
    }
    EXPECT_EQ(cMap.size(), 200u);
    CheckTree(cMap);

    int nExpected = 0;
    for (auto it = cMap.begin(); it != cMap.end(); ++it, ++nExpected)
    {
        CBasicFixedString<256> strKey;
        // The zero padding makes text order equal to number order, so a plain counter predicts
        // each key.
        strKey.Format("resource_%03d", nExpected);
        EXPECT_STREQ(it->first.c_str(), strKey.c_str());
        EXPECT_EQ(it->second, nExpected);
    }
    EXPECT_EQ(cMap.find(CBasicFixedString<256>("resource_200")), cMap.end());
}
