// Heap accounting and the dynamic array.

#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Array.h"
#include "Core/CoreAllocator.h"
#include "CoreTestUtil.h"

using namespace Verdaxion;
using CoreTest::CAssertRecorder;
using CoreTest::CHeapDelta;
using CoreTest::CTestAllocator;

// Checks that the core heap's byte, peak and allocation counters stay exact, and that the dynamic
// array built on that heap grows, copies, inserts and fails as expected. A CHeapDelta built at the
// start of a test takes the baseline, so it has to exist before the first allocation it should
// measure. A CTestAllocator replaces the allocator for its lifetime, to record requests or make
// them fail. The array tests use the same two helpers to see when storage is taken, kept or
// released.
TEST(CoreHeap, AccountsHeadersAndKeepsPeakAndCount)
{
    CHeapDelta cDelta;

    void* p100 = CoreAllocate(100, "a", 1);
    void* p200 = CoreAllocate(200, "b", 1);
    void* p300 = CoreAllocate(300, "c", 1);
    ASSERT_TRUE(p100 && p200 && p300);
    CoreDeallocate(p200);

    EXPECT_EQ(p200, nullptr);
    // Each block costs its length plus an 8-byte header: 108 + 308 = 416 remain after the middle
    // block is freed, and the peak was 108 + 208 + 308 = 624.
    EXPECT_EQ(cDelta.InUse(), 416);
    EXPECT_EQ(cDelta.Peak(), 624);
    EXPECT_EQ(cDelta.Count(), 3);

    CoreDeallocate(p100);
    CoreDeallocate(p300);
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(cDelta.Peak(), 624);
    // The count is of allocations made, so releasing blocks does not lower it.
    EXPECT_EQ(cDelta.Count(), 3);
}

TEST(CoreHeap, ReleasingNullChangesNothing)
{
    CHeapDelta cDelta;
    // The pointers are named variables of three types because the deallocation calls reset the
    // caller's pointer to null.
    void* pRaw = nullptr;
    float* pFloats = nullptr;
    void** pPointers = nullptr;
    CoreDeallocate(pRaw);
    CoreDeallocateArray(pFloats);
    CoreDeallocateArray(pPointers);
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(cDelta.Peak(), 0);
    EXPECT_EQ(cDelta.Count(), 0);
}

TEST(CoreHeap, ArrayStorageAccountsCountTimesElementSize)
{
    CHeapDelta cDelta;
    uint32_t* pWords = CoreAllocateArray<uint32_t>(10);
    void** pPointers = CoreAllocateArray<void*>(10);
    ASSERT_TRUE(pWords && pPointers);
    // One header per array, not per element: 48 bytes for the words and 88 for the pointers.
    EXPECT_EQ(cDelta.InUse(), (10 * 4 + 8) + (10 * 8 + 8));

    CoreDeallocateArray(pWords);
    EXPECT_EQ(cDelta.InUse(), 10 * 8 + 8);
    CoreDeallocateArray(pPointers);
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(pWords, nullptr);
}

TEST(CoreHeap, InstalledAllocatorSeesLengthPlusHeaderAndFlag)
{
    CHeapDelta cDelta;
    CTestAllocator cAllocator;

    void* pBlock = CoreAllocate(24, "x", 0);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_EQ(cAllocator.m_aSizes.size(), 1u);
    EXPECT_EQ(cAllocator.m_aSizes[0], 32u);
    EXPECT_EQ(cAllocator.m_aFlags[0], 0);

    // Computed before the release, because CoreDeallocate sets pBlock to null. The allocator must
    // get back the address it returned, which lies 8 bytes below the caller's pointer.
    void* pExpectedHeader = static_cast<unsigned char*>(pBlock) - 8;
    CoreDeallocate(pBlock);
    ASSERT_EQ(cAllocator.m_aFreed.size(), 1u);
    EXPECT_EQ(cAllocator.m_aFreed[0], pExpectedHeader);
    EXPECT_EQ(cDelta.InUse(), 0);
}

TEST(CoreHeap, FailedAllocationChangesNothing)
{
    CHeapDelta cDelta;
    CTestAllocator cAllocator;
    // Alloc still records the request but returns null, so the counters may change only after the
    // allocator has succeeded.
    cAllocator.m_bFail = true;

    EXPECT_EQ(CoreAllocate(64, "x", 1), nullptr);
    EXPECT_EQ(CoreAllocateArray<float>(16), nullptr);
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(cDelta.Count(), 0);
}

TEST(CoreHeap, OverflowingSizesAreRefusedBeforeAllocating)
{
    CTestAllocator cAllocator;
    const size_t uiMax = std::numeric_limits<size_t>::max();

    // Adding the 8-byte header to this length wraps to exactly 0.
    EXPECT_EQ(CoreAllocate(uiMax - 7, "x", 1), nullptr);
    // With a 64-bit size_t the product still fits, at 2^64 - 4, and only the header pushes it
    // over, leaving 4. The next case already overflows in the multiplication.
    EXPECT_EQ(CoreAllocateArray<uint32_t>(uiMax / 4), nullptr);
    EXPECT_EQ(CoreAllocateArray<void*>(uiMax / 2), nullptr);
    // The maximum is divisible by 3, so the product is exactly the maximum and the header alone
    // causes the wrap.
    EXPECT_EQ(CoreAllocateElements(uiMax / 3, 3, "x", 1), nullptr);
    // Sizes that wrap around would otherwise reach the allocator as small requests.
    EXPECT_TRUE(cAllocator.m_aSizes.empty());
}

// Node updates allocate from worker threads; the accounting must stay exact.
TEST(CoreHeap, ConcurrentAllocationsKeepExactStatistics)
{
    CHeapDelta cDelta;
    constexpr int c_nThreads = 8;
    constexpr int c_nBlocks = 2000;
    std::vector<std::thread> aThreads;
    for (int t = 0; t < c_nThreads; ++t)
    {
        aThreads.emplace_back([]
        {
            for (int i = 0; i < c_nBlocks; ++i)
            {
                // Sizes run from 16 to 22 bytes, so a block added with one size and subtracted
                // with another would leave a remainder in the final sum.
                void* pBlock = Verdaxion::CoreAllocate(16 + (i % 7), "worker", Verdaxion::c_nCoreAllocFlagNormal);
                Verdaxion::CoreDeallocate(pBlock);
            }
        });
    }
    // The counters are final only once every worker has finished, so the joins must come before
    // the checks.
    for (std::thread& cThread : aThreads)
        cThread.join();
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(cDelta.Count(), int64_t(c_nThreads) * c_nBlocks);
    // How many blocks overlap depends on scheduling, so only a lower bound holds: one smallest
    // block with its header, 24 bytes.
    EXPECT_GE(cDelta.Peak(), 16 + 8);
}

TEST(CArrayTest, CapacityGrowsTwiceAtLeastEightPlusOne)
{
    CHeapDelta cDelta;
    CArray<int> aValues;
    std::vector<size_t> aCapacities;
    for (int i = 0; i < 72; ++i)
    {
        ASSERT_TRUE(aValues.push_back(i));
        // Notes a capacity only when it changes, which leaves one entry per growth.
        if (aCapacities.empty() || aCapacities.back() != aValues.capacity())
            aCapacities.push_back(aValues.capacity());
    }
    // A full array grows to twice its capacity plus one, with 8 as the least value to double: 2 *
    // 8 + 1 = 17, then 35, 71 and 143. The 72nd element forces the last step.
    EXPECT_EQ(aCapacities, (std::vector<size_t>{ 17, 35, 71, 143 }));
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ(aValues[i], i);

    // The storage is accounted: 143 slots of 4 bytes plus the header.
    EXPECT_EQ(cDelta.InUse(), 143 * 4 + 8);
    // Unlike a resize to a smaller size, clear gives the storage back.
    aValues.clear();
    EXPECT_EQ(cDelta.InUse(), 0);
    EXPECT_EQ(aValues.capacity(), 0u);
    EXPECT_EQ(aValues.data(), nullptr);
}

TEST(CArrayTest, PushBackOfOwnElementWhileGrowing)
{
    CArray<double> aValues;
    // Seventeen elements fill the first allocation, so the next push_back has to grow.
    for (int i = 0; i < 17; ++i)
        aValues.push_back(i + 0.5);
    ASSERT_EQ(aValues.size(), aValues.capacity());

    // The argument lives in the slots that the growth releases.
    ASSERT_TRUE(aValues.push_back(aValues[3]));
    EXPECT_EQ(aValues[17], 3.5);
    // There is room now, so nothing is reallocated, but the shift moves the argument's own slot. A
    // value read after the shift would be the 16.5 from slot 16.
    ASSERT_NE(aValues.insert(0, aValues[17]), nullptr);
    EXPECT_EQ(aValues[0], 3.5);
}

TEST(CArrayTest, ReserveAndResize)
{
    CArray<int> aValues;
    EXPECT_TRUE(aValues.reserve(5));
    // An explicit reserve gets exactly what it asks for; the growth formula applies to push_back.
    EXPECT_EQ(aValues.capacity(), 5u);
    EXPECT_EQ(aValues.size(), 0u);
    EXPECT_TRUE(aValues.reserve(3));
    EXPECT_EQ(aValues.capacity(), 5u);

    aValues.push_back(7);
    aValues.push_back(8);
    EXPECT_TRUE(aValues.resize(12));
    EXPECT_EQ(aValues.size(), 12u);
    // Resize also allocates exactly, and carries the two existing elements over.
    EXPECT_EQ(aValues.capacity(), 12u);
    EXPECT_EQ(aValues[0], 7);
    EXPECT_EQ(aValues[1], 8);
    EXPECT_TRUE(aValues.resize(1));
    EXPECT_EQ(aValues.size(), 1u);
    EXPECT_EQ(aValues.capacity(), 12u);
}

TEST(CArrayTest, InsertRotatesIntoPlace)
{
    struct SCase { size_t uiPosition; int nValue; std::vector<int> aExpected; };
    // Front, middle and end; position 3 equals the size and acts as an append.
    const SCase asCases[] = {
        { 0, 9, { 9, 1, 2, 3 } },
        { 1, 9, { 1, 9, 2, 3 } },
        { 3, 9, { 1, 2, 3, 9 } },
    };
    for (const SCase& sCase : asCases)
    {
        CArray<int> aValues;
        for (int n : { 1, 2, 3 })
            aValues.push_back(n);
        int* pInserted = aValues.insert(sCase.uiPosition, sCase.nValue);
        ASSERT_NE(pInserted, nullptr);
        EXPECT_EQ(pInserted, aValues.data() + sCase.uiPosition);
        EXPECT_EQ(std::vector<int>(aValues.begin(), aValues.end()), sCase.aExpected) << "position " << sCase.uiPosition;
    }
}

TEST(CArrayTest, ExternalMemoryNeverGrowsOrOverwrites)
{
    CHeapDelta cDelta;
    // The fifth element lies outside the four slots handed over, and its -1 reveals a write past
    // the end.
    int anBuffer[5] = { 0, 0, 0, 0, -1 };
    {
        CArray<int> aValues;
        // The length is given in bytes: 16 bytes make 4 slots of int.
        aValues.SetExternalMemory(anBuffer, 4 * sizeof(int));
        EXPECT_TRUE(aValues.IsExternalMemory());
        EXPECT_EQ(aValues.capacity(), 4u);
        EXPECT_TRUE(aValues.reserve(4));
        EXPECT_FALSE(aValues.reserve(5));

        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(aValues.push_back(i + 1));
        EXPECT_FALSE(aValues.push_back(99));
        // A refused insert must not have shifted anything, hence the check that the first slot
        // still holds 1.
        EXPECT_EQ(aValues.insert(0, 99), nullptr);
        EXPECT_EQ(anBuffer[0], 1);
        EXPECT_EQ(anBuffer[4], -1);

        aValues.resize(2);
        // A resize that cannot be met returns false, yet the size still rises from 2 to the full
        // capacity of 4.
        EXPECT_FALSE(aValues.resize(10));
        EXPECT_EQ(aValues.size(), 4u);
        EXPECT_EQ(aValues.capacity(), 4u);

        // Assignment into external slots copies what fits.
        CArray<int> aLonger;
        for (int i = 0; i < 6; ++i)
            aLonger.push_back(100 + i);
        aValues = aLonger;
        EXPECT_EQ(aValues.size(), 4u);
        EXPECT_EQ(anBuffer[3], 103);
        EXPECT_EQ(anBuffer[4], -1);
    }
    // Destruction forgot the buffer without freeing it (a stack buffer).
    EXPECT_EQ(anBuffer[0], 100);
    EXPECT_EQ(cDelta.InUse(), 0);
}

namespace
{

// Counts live instances, to see which slots an array constructs and destroys.
struct SCounted
{
    static int  s_nLive;
    int         m_nValue = 0;
    SCounted()                              { ++s_nLive; }
    SCounted(const SCounted& sRight)        : m_nValue(sRight.m_nValue) { ++s_nLive; }
    // Assignment writes into a slot that is already alive, so the count must not move.
    SCounted& operator=(const SCounted&)    = default;
    ~SCounted()                             { --s_nLive; }
};
int SCounted::s_nLive = 0;

} // namespace

TEST(CArrayTest, ConstructedStorageBuildsAndDestroysEverySlot)
{
    SCounted::s_nLive = 0;
    {
        CArray<SCounted, 0> aValues;
        SCounted sValue;
        sValue.m_nValue = 5;
        aValues.push_back(sValue);
        // One for sValue and one for each of the 17 slots, although only one element is in use.
        EXPECT_EQ(SCounted::s_nLive, 1 + 17);

        // Raw aligned bytes hold no objects, so the array has to construct all ten itself after
        // destroying its 17 heap slots.
        alignas(SCounted) unsigned char aucBuffer[10 * sizeof(SCounted)];
        aValues.SetExternalMemory(aucBuffer, sizeof(aucBuffer));
        EXPECT_EQ(aValues.capacity(), 10u);
        EXPECT_EQ(aValues.size(), 0u);
        EXPECT_EQ(SCounted::s_nLive, 1 + 10);

        // A null buffer ends external mode: the ten slots are destroyed and the array is empty,
        // ready to use the heap again.
        aValues.SetExternalMemory(nullptr, 0);
        EXPECT_FALSE(aValues.IsExternalMemory());
        EXPECT_EQ(aValues.capacity(), 0u);
        EXPECT_EQ(SCounted::s_nLive, 1);

        aValues.push_back(sValue);
        CArray<SCounted, 0> aCopy(aValues);
        EXPECT_EQ(aCopy.size(), 1u);
        EXPECT_EQ(aCopy[0].m_nValue, 5);
    }
    EXPECT_EQ(SCounted::s_nLive, 0);
}

TEST(CArrayTest, AssignmentCopiesAndTakesTheName)
{
    CArray<int> aSource;
    aSource.SetAllocationName("Source");
    for (int i = 0; i < 20; ++i)
        aSource.push_back(i);

    CArray<int> aTarget;
    aTarget = aSource;
    EXPECT_STREQ(aTarget.GetAllocationName(), "Source");
    EXPECT_EQ(aTarget.size(), 20u);
    // The copy is sized to the 20 elements, not to the source's capacity, which growth had taken
    // to 35.
    EXPECT_EQ(aTarget.capacity(), 20u);
    EXPECT_EQ(aTarget[19], 19);

    CArray<int> aNamed;
    aNamed.SetAllocationName("Mine");
    aNamed = aSource;
    // A name set beforehand wins; only an unnamed target takes the source's.
    EXPECT_STREQ(aNamed.GetAllocationName(), "Mine");

    // Assigned to itself through a second name, as aliasing callers do.
    const CArray<int>& aSame = aTarget;
    aTarget = aSame;
    EXPECT_EQ(aTarget.size(), 20u);
}

TEST(CArrayTest, FailedGrowthKeepsElementsAndCapacity)
{
    CArray<int> aValues;
    for (int i = 0; i < 17; ++i)
        aValues.push_back(i);
    const int* pOldData = aValues.data();

    // Installed after the array has its storage and destroyed before the array, so that storage
    // returns to the allocator it came from.
    CTestAllocator cAllocator;
    cAllocator.m_bFail = true;
    EXPECT_FALSE(aValues.push_back(17));
    EXPECT_EQ(aValues.insert(0, 17), nullptr);
    EXPECT_EQ(aValues.size(), 17u);
    EXPECT_EQ(aValues.capacity(), 17u);
    EXPECT_EQ(aValues.data(), pOldData);
    EXPECT_EQ(aValues[16], 16);

    aValues.resize(3);
    EXPECT_FALSE(aValues.resize(40));
    // The failed resize raises the size from 3 to the old capacity of 17, as it does with external
    // memory.
    EXPECT_EQ(aValues.size(), 17u);
    EXPECT_FALSE(aValues.reserve(std::numeric_limits<size_t>::max() / 2));
}

TEST(CArrayDeathTest, IndexBeyondSizeStops)
{
    CArray<int> aValues;
    // Gives slots 1 to 3 storage without making them elements, so index 1 shows that the check
    // uses the size and not the capacity.
    aValues.reserve(4);
    aValues.push_back(1);
    const CArray<int>& aConst = aValues;
    EXPECT_DEATH(aValues[1] = 2, "CArray index out of range.*Core/Array_inl");
    EXPECT_DEATH((void)aConst[4], "CArray index out of range.*Core/Array_inl");
}

TEST(CArrayDeathTest, IndexViolationStopsEvenWhenTheHandlerReturns)
{
    CArray<int> aValues;
    // The recorder's handler returns instead of aborting, so the process must still stop by other
    // means.
    CAssertRecorder cRecorder;
    EXPECT_DEATH((void)aValues[0], "");
}
