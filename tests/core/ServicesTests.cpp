// File access, shared temporary blocks, the message queue and tree loading.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Core.h"
#include "Core/CoreAllocator.h"
#include "Core/ErrorHandler.h"
#include "Core/FileSystem.h"
#include "Core/SharedHeapBlock.h"
#include "CoreTestUtil.h"

using namespace Verdaxion;
using CoreTest::CHeapDelta;
using CoreTest::CTempDir;
using CoreTest::CTestAllocator;
using CoreTest::DrainCoreMessages;

namespace
{

// Byte i is (i * 31 + 7) mod 256, so the data starts 7, 38, 69. As 31 is odd, the values repeat
// only after 256 bytes, and a read that is shifted or cut short does not compare equal.
std::string MakeBytes(size_t uiSize)
{
    std::string strBytes(uiSize, '\0');
    for (size_t i = 0; i < uiSize; ++i)
        strBytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return strBytes;
}

// Binary mode keeps newline bytes in the data untranslated, so the file's size equals
// strBytes.size(). The stream closes on return, which flushes the data before a test queries or
// loads the file. An existing file is replaced.
void WriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream cFile(strPath, std::ios::binary);
    cFile.write(strBytes.data(), std::streamsize(strBytes.size()));
}

// Starts each test with an empty queue and unlocked shared blocks, and checks
// that the test left every shared block unlocked.
class CCoreServices : public ::testing::Test
{
protected:
    // The queue and the blocks outlive a single test, so both are brought to a known state here. A
    // fatal failure in SetUp makes googletest skip the test body, so no test runs on top of a
    // block that is still locked.
    void SetUp() override
    {
        DrainCoreMessages();
        for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
            ASSERT_FALSE(CSharedHeapBlock::Block(i).IsLocked()) << "block " << i;
    }
    // googletest calls this after a fatal failure in the body too, so blocks are recovered even
    // when a test returned early.
    void TearDown() override
    {
        for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
        {
            EXPECT_FALSE(CSharedHeapBlock::Block(i).IsLocked()) << "block " << i;
            // A failed test must not leave the next one without blocks.
            if (CSharedHeapBlock::Block(i).IsLocked())
                CSharedHeapBlock::Unlock(i);
        }
        // Draining comes last so that messages queued by the test, or by the unlocks above, do not
        // reach the next test's expectations.
        DrainCoreMessages();
    }

    // A fresh fixture object is built for each test, so file names such as data.bin can be used
    // again in several tests.
    CTempDir m_cTemp;
};

} // namespace

// ---- message queue ---------------------------------------------------------

TEST_F(CCoreServices, MessagesComeOutOldestFirst)
{
    CErrorHandler::Instance().PushMessage("a");
    CErrorHandler::Instance().PushMessage("b");
    EXPECT_STREQ(GetCoreError(), "a");
    EXPECT_STREQ(GetCoreError(), "b");
    // An empty queue answers with a null pointer, which differs from a queued empty message,
    // returned as "".
    EXPECT_EQ(GetCoreError(), nullptr);

    // Past the 20 entries reserved at first use.
    for (int i = 0; i < 50; ++i)
        ReportCoreError("message %d", i);
    // Going from 20 to 50 entries must neither lose nor reorder messages, so entry i has to carry
    // the number i.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(std::string(GetCoreError()), "message " + std::to_string(i));
    EXPECT_EQ(GetCoreError(), nullptr);
}

// A caller may still be using the popped text when another report arrives, so the pointer must not
// refer to storage that the next push overwrites or moves.
TEST_F(CCoreServices, PoppedTextSurvivesTheNextPush)
{
    ReportCoreError("first");
    const char* pFirst = GetCoreError();
    ReportCoreError("second");
    EXPECT_STREQ(pFirst, "first");
}

// Both ways into the queue have the same limit: the formatted report and the direct push each turn
// 1500 characters into 1022. A null message is queued as an empty one instead of being dropped,
// which is why a third pop returns "".
TEST_F(CCoreServices, MessagesAreCutTo1022Characters)
{
    const std::string strLong(1500, 'm');
    ReportCoreError("%s", strLong.c_str());
    CErrorHandler::Instance().PushMessage(strLong.c_str());
    CErrorHandler::Instance().PushMessage(nullptr);
    EXPECT_EQ(std::string(GetCoreError()), strLong.substr(0, 1022));
    EXPECT_EQ(std::string(GetCoreError()), strLong.substr(0, 1022));
    EXPECT_STREQ(GetCoreError(), "");
}

TEST_F(CCoreServices, ConcurrentReportsAreAllQueued)
{
    // Four threads push 200 messages apiece, and the pair "thread:number" makes each text unique,
    // for example "3:199".
    std::vector<std::thread> aThreads;
    for (int t = 0; t < 4; ++t)
        aThreads.emplace_back([t]() {
            for (int i = 0; i < 200; ++i)
                ReportCoreError("%d:%d", t, i);
        });
    // The joins must come before the drain, otherwise late messages would be missing from the
    // count.
    for (std::thread& cThread : aThreads)
        cThread.join();

    const std::vector<std::string> aMessages = DrainCoreMessages();
    // The size alone would accept one message lost and another queued twice. Requiring 800
    // distinct texts as well rules that out.
    EXPECT_EQ(aMessages.size(), 800u);
    EXPECT_EQ(std::set<std::string>(aMessages.begin(), aMessages.end()).size(), 800u);
}

// ---- shared temporary blocks -----------------------------------------------

TEST_F(CCoreServices, SeventeenthBlockIsRefusedAndUnlockedMemoryIsReused)
{
    // Filled in order of acquisition, which need not be the order of the block indices. Find()
    // maps a pointer back to its block.
    unsigned char* apData[CSharedHeapBlock::c_nNumBlocks];
    std::set<int> aIndices;
    for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
    {
        int nIndex = -1;
        apData[i] = CSharedHeapBlock::Acquire(256, "test", nIndex);
        ASSERT_NE(apData[i], nullptr);
        ASSERT_GE(CSharedHeapBlock::Block(nIndex).GetCapacity(), 256u);
        EXPECT_STREQ(CSharedHeapBlock::Block(nIndex).GetName(), "test");
        EXPECT_EQ(CSharedHeapBlock::Find(apData[i]), nIndex);
        aIndices.insert(nIndex);
    }
    // Sixteen different indices show that no block was handed out twice while it was locked.
    EXPECT_EQ(aIndices.size(), 16u);

    // Starting from 99 shows that the refused request itself writes -1 to the index.
    int nIndex = 99;
    EXPECT_EQ(CSharedHeapBlock::Acquire(16, "seventeenth", nIndex), nullptr);
    EXPECT_EQ(nIndex, -1);

    const int nFreed = CSharedHeapBlock::Find(apData[5]);
    // The pattern is written while the block is still locked, so that the next holder can be
    // checked for finding the old bytes.
    std::memset(apData[5], 0x5A, 256);
    EXPECT_TRUE(CSharedHeapBlock::Unlock(nFreed));
    EXPECT_STREQ(CSharedHeapBlock::Block(nFreed).GetName(), "");

    CHeapDelta cDelta;
    // With the other fifteen blocks locked, the freed one is the only candidate. It holds at least
    // 256 bytes, so a request for 200 fits without growing and returns the same address.
    unsigned char* pReused = CSharedHeapBlock::Acquire(200, "again", nIndex);
    EXPECT_EQ(pReused, apData[5]);
    EXPECT_EQ(nIndex, nFreed);
    // Index 255 lies beyond the 200 bytes requested but within the capacity left from the first
    // request. The caller gets neither cleared nor trimmed memory.
    EXPECT_EQ(pReused[255], 0x5A);          // handed out unchanged
    EXPECT_EQ(cDelta.Count(), 0);

    for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
        EXPECT_TRUE(CSharedHeapBlock::Unlock(i));
    // Running out of blocks is signalled by the null result and the index -1 alone: the
    // seventeenth request queues no message.
    EXPECT_TRUE(DrainCoreMessages().empty());
}

TEST_F(CCoreServices, LargeEnoughBlockIsPreferredAndSmallOnesGrow)
{
    // Pin every block, then free exactly the ones the test looks at, so that
    // what earlier tests left in the blocks does not matter.
    uint64_t uiLargest = 0;
    // Requests of one byte lock the blocks whatever their present size. The largest capacity seen
    // is then the upper bound for all sixteen.
    for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
    {
        int nIndex = -1;
        ASSERT_NE(CSharedHeapBlock::Acquire(1, "pin", nIndex), nullptr);
        uiLargest = std::max(uiLargest, CSharedHeapBlock::Block(nIndex).GetCapacity());
    }
    // 4096 bytes more than the largest block, so no block can serve this size without growing.
    const size_t uiLarge = size_t(uiLargest) + 4096;

    // The only unlocked block grows to exactly the size, on the temporary-block flag.
    ASSERT_TRUE(CSharedHeapBlock::Unlock(3));
    int nIndex = -1;
    {
        // The allocator is scoped to this one request, so its record holds a single entry if
        // growth takes exactly one allocation.
        CTestAllocator cAllocator;
        ASSERT_NE(CSharedHeapBlock::Acquire(uiLarge, "large", nIndex), nullptr);
        EXPECT_EQ(nIndex, 3);
        EXPECT_EQ(CSharedHeapBlock::Block(3).GetCapacity(), uiLarge);
        EXPECT_EQ(cAllocator.m_aFlags, std::vector<int>{ 0 });
    }
    // Unlocking leaves the memory with the block, so this address can be compared when the block
    // is taken again.
    unsigned char* pLarge = CSharedHeapBlock::Block(3).GetData();
    ASSERT_TRUE(CSharedHeapBlock::Unlock(3));

    // Block 1 comes first but is too small: block 3 is taken, without allocating.
    ASSERT_TRUE(CSharedHeapBlock::Unlock(1));
    {
        // Two blocks are now free: block 1 with at most uiLargest bytes and block 3 with uiLarge.
        // A plain first-free search would pick block 1 and allocate, which the index and the zero
        // count would both reveal.
        CHeapDelta cDelta;
        EXPECT_EQ(CSharedHeapBlock::Acquire(uiLarge, "large again", nIndex), pLarge);
        EXPECT_EQ(nIndex, 3);
        EXPECT_EQ(cDelta.Count(), 0);
    }
    // Blocks 1 and 3 have to be free together for the last case. One byte more than block 3 holds
    // makes both too small, and the lower index decides.
    ASSERT_TRUE(CSharedHeapBlock::Unlock(3));

    // Neither fits: the first unlocked block grows.
    EXPECT_NE(CSharedHeapBlock::Acquire(uiLarge + 1, "larger", nIndex), nullptr);
    EXPECT_EQ(nIndex, 1);
    EXPECT_EQ(CSharedHeapBlock::Block(1).GetCapacity(), uiLarge + 1);

    for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
    {
        // Block 3 was unlocked above and the last request took block 1 instead. Unlocking block 3
        // again would return false and queue a misuse message.
        if (i == 3)
            continue;
        EXPECT_TRUE(CSharedHeapBlock::Unlock(i));
    }
}

// A block is chosen before its memory is known to be available, so a failed allocation has to give
// the lock back. Otherwise each failure would use up one of the sixteen blocks.
TEST_F(CCoreServices, FailedGrowthLeavesTheBlockUnlocked)
{
    CTestAllocator cAllocator;
    cAllocator.m_bFail = true;
    int nIndex = 0;
    // A request of 2^40 bytes is far beyond what the other tests leave in a block, so it has to go
    // to the failing allocator. The index starts at 0, a valid block, to show that it is
    // overwritten with -1.
    EXPECT_EQ(CSharedHeapBlock::Acquire(size_t(1) << 40, "too big", nIndex), nullptr);
    EXPECT_EQ(nIndex, -1);
    // TearDown checks that no block stayed locked.
}

// Misuse is answered with null or false plus a queued message, and the state of the block does not
// change: after the refused second Lock() the block still has its first name and can be unlocked
// once.
TEST_F(CCoreServices, LockAndUnlockMisuseIsReported)
{
    int nIndex = -1;
    ASSERT_NE(CSharedHeapBlock::Acquire(8, "once", nIndex), nullptr);
    EXPECT_EQ(CSharedHeapBlock::Block(nIndex).Lock(8, "twice"), nullptr);
    EXPECT_STREQ(CSharedHeapBlock::Block(nIndex).GetName(), "once");
    EXPECT_TRUE(CSharedHeapBlock::Unlock(nIndex));
    EXPECT_FALSE(CSharedHeapBlock::Unlock(nIndex));
    // 16 and -1 lie just outside the valid indices 0 to 15. They must be rejected before a block
    // is accessed, and they give the same message as a block that is not locked.
    EXPECT_FALSE(CSharedHeapBlock::Unlock(16));
    EXPECT_FALSE(CSharedHeapBlock::Unlock(-1));

    // One message for the second Lock(), then three for the repeated unlock, index 16 and index
    // -1.
    const std::vector<std::string> aExpected = {
        "CSharedHeapBlock::Lock(), overlapping tmp buffer requests; likely CCore::UnlockTmpBuffer was not called",
        "CSharedHeapBlock::Unlock() called when buffer was not locked",
        "CSharedHeapBlock::Unlock() called when buffer was not locked",
        "CSharedHeapBlock::Unlock() called when buffer was not locked",
    };
    EXPECT_EQ(DrainCoreMessages(), aExpected);

    int nLocal = 0;
    // An address that belongs to no block, here one on the stack, gives -1, as does null. Release
    // of a file buffer can thus tell the two kinds of memory apart.
    EXPECT_EQ(CSharedHeapBlock::Find(&nLocal), -1);
    EXPECT_EQ(CSharedHeapBlock::Find(nullptr), -1);
}

// ---- file system -----------------------------------------------------------

TEST_F(CCoreServices, ExistenceAndSize)
{
    const std::string strFile = m_cTemp.File("data.bin");
    const std::string strEmpty = m_cTemp.File("empty.bin");
    const std::string strMissing = m_cTemp.File("missing.bin");
    WriteFile(strFile, MakeBytes(1234));
    WriteFile(strEmpty, "");

    CFileSystem& cFileSystem = *GetFileSystem();
    // With no file system set, the accessor returns the default instance itself, not a copy.
    EXPECT_EQ(&cFileSystem, &DefaultFileSystem());
    EXPECT_TRUE(cFileSystem.FileExists(strFile.c_str()));
    EXPECT_TRUE(cFileSystem.FileExists(strEmpty.c_str()));
    EXPECT_FALSE(cFileSystem.FileExists(strMissing.c_str()));
    EXPECT_FALSE(cFileSystem.FileExists(nullptr));

    // An empty file and a missing one both have size 0, so a caller that must tell them apart
    // needs FileExists(). Neither case, nor a null path, queues a message.
    EXPECT_EQ(cFileSystem.FileSize(strFile.c_str()), 1234);
    EXPECT_EQ(cFileSystem.FileSize(strEmpty.c_str()), 0);
    EXPECT_EQ(cFileSystem.FileSize(strMissing.c_str()), 0);
    EXPECT_EQ(cFileSystem.FileSize(nullptr), 0);
    EXPECT_TRUE(DrainCoreMessages().empty());
}

// The heap argument decides where the buffer lives, yet both kinds go back through the same
// Release(): heap memory is freed, while a shared block is merely unlocked and keeps its memory.
TEST_F(CCoreServices, LoadFileIntoEitherHeapAndRelease)
{
    const std::string strFile = m_cTemp.File("data.bin");
    const std::string strBytes = MakeBytes(5000);
    WriteFile(strFile, strBytes);
    CFileSystem& cFileSystem = *GetFileSystem();
    CHeapDelta cDelta;

    unsigned char* pHeap = cFileSystem.LoadFile(strFile.c_str(), CFileSystem::c_nCoreHeap);
    ASSERT_NE(pHeap, nullptr);
    EXPECT_EQ(std::memcmp(pHeap, strBytes.data(), strBytes.size()), 0);
    // The accounting adds 8 bytes to each block, so a file of 5000 bytes counts as 5008.
    EXPECT_EQ(cDelta.InUse(), 5000 + 8);
    EXPECT_EQ(CSharedHeapBlock::Find(pHeap), -1);
    cFileSystem.Release(pHeap);
    EXPECT_EQ(cDelta.InUse(), 0);

    unsigned char* pShared = cFileSystem.LoadFile(strFile.c_str(), CFileSystem::c_nSharedBlock);
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(std::memcmp(pShared, strBytes.data(), strBytes.size()), 0);
    const int nBlock = CSharedHeapBlock::Find(pShared);
    ASSERT_GE(nBlock, 0);
    // The block's name includes the path, so a block left locked can be traced to the file it was
    // loaded from.
    EXPECT_EQ(std::string(CSharedHeapBlock::Block(nBlock).GetName()), "CFileSystem::LoadFile(" + strFile + ")");
    cFileSystem.Release(pShared);
    EXPECT_FALSE(CSharedHeapBlock::Block(nBlock).IsLocked());

    // Null is accepted by Release(), so the result of a failed load can be passed on unchecked.
    // Null, missing and empty files give a null result without a message.
    cFileSystem.Release(nullptr);
    EXPECT_EQ(cFileSystem.LoadFile(nullptr, CFileSystem::c_nCoreHeap), nullptr);
    EXPECT_EQ(cFileSystem.LoadFile(m_cTemp.File("missing").c_str(), CFileSystem::c_nCoreHeap), nullptr);
    WriteFile(m_cTemp.File("empty"), "");
    EXPECT_EQ(cFileSystem.LoadFile(m_cTemp.File("empty").c_str(), CFileSystem::c_nSharedBlock), nullptr);
    EXPECT_TRUE(DrainCoreMessages().empty());
}

namespace
{

// Reports a size that differs from the file's by uiDelta bytes, as if the
// file changed between the size query and the read.
class CStaleSizeFileSystem : public CFileSystem
{
public:
    explicit CStaleSizeFileSystem(int nDelta) : m_nDelta(nDelta) {}
    // The load asks for the size through the virtual call, so this value determines its buffer.
    // The qualified call fetches the real size; an unqualified one would recurse into this
    // override.
    int32_t FileSize(const char* pPath) override { return CFileSystem::FileSize(pPath) + m_nDelta; }

private:
    int m_nDelta;
};

} // namespace

// A size mismatch in either direction fails the whole load instead of returning partial data, and
// the buffer must be given back on that path as well.
TEST_F(CCoreServices, FileThatChangedSizeIsRefused)
{
    const std::string strFile = m_cTemp.File("changing.bin");
    WriteFile(strFile, MakeBytes(100));

    // The file has 100 bytes. With +10 the load expects 110 and meets the end after 100. With -10
    // the buffer holds 90, so the read stops there and the message gives the real size of 100.
    struct SCase { int nDelta; int nHeap; const char* pExpected; };
    const SCase asCases[] = {
        { +10, CFileSystem::c_nCoreHeap, "Only read 100 of 110 bytes from " },      // shrank
        { +10, CFileSystem::c_nSharedBlock, "Only read 100 of 110 bytes from " },
        { -10, CFileSystem::c_nCoreHeap, "Only read 90 of 100 bytes from " },       // grew: never read past the buffer
        { -10, CFileSystem::c_nSharedBlock, "Only read 90 of 100 bytes from " },
    };
    for (const SCase& sCase : asCases)
    {
        CStaleSizeFileSystem cFileSystem(sCase.nDelta);
        CHeapDelta cDelta;
        EXPECT_EQ(cFileSystem.LoadFile(strFile.c_str(), sCase.nHeap), nullptr) << sCase.nDelta;
        // The buffer went back: freed, or its shared block unlocked (keeping its memory).
        if (sCase.nHeap == CFileSystem::c_nCoreHeap)
        {
            EXPECT_EQ(cDelta.InUse(), 0);
        }
        for (int i = 0; i < CSharedHeapBlock::c_nNumBlocks; ++i)
            EXPECT_FALSE(CSharedHeapBlock::Block(i).IsLocked()) << "block " << i;

        const std::vector<std::string> aMessages = DrainCoreMessages();
        ASSERT_EQ(aMessages.size(), 1u) << sCase.nDelta;
        // A search with rfind() from position 0 succeeds there only if the text starts with the
        // prefix. What follows the bracket is left out of the comparison.
        EXPECT_EQ(aMessages[0].rfind(std::string(sCase.pExpected) + strFile + ": [", 0), 0u) << aMessages[0];
    }
}

// Without a caller buffer the function allocates one that the caller must free. With a caller
// buffer it returns that pointer even on a short read, so the count, not the pointer, tells
// whether the data is complete.
TEST_F(CCoreServices, LoadFileIntoBufferCases)
{
    const std::string strFile = m_cTemp.File("data.bin");
    const std::string strBytes = MakeBytes(100);
    WriteFile(strFile, strBytes);

    // Own buffer: accounted, exactly the file.
    {
        CHeapDelta cDelta;
        // The count starts at a wrong value in each case here, or at 0 where 100 is expected, so
        // that a count left unset would show.
        size_t uiCount = 99;
        unsigned char* pBuffer = CCore::LoadFileIntoBuffer(strFile.c_str(), uiCount);
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_EQ(uiCount, 100u);
        EXPECT_EQ(std::memcmp(pBuffer, strBytes.data(), 100), 0);
        // 100 bytes of file plus the 8 bytes of accounting, with no extra byte for a terminator.
        EXPECT_EQ(cDelta.InUse(), 108);
        CoreDeallocate(pBuffer);
    }
    // Caller buffer that fits.
    {
        unsigned char aucBuffer[128] = {};
        size_t uiCount = 0;
        EXPECT_EQ(CCore::LoadFileIntoBuffer(strFile.c_str(), uiCount, aucBuffer, sizeof(aucBuffer)), aucBuffer);
        EXPECT_EQ(uiCount, 100u);
        EXPECT_EQ(std::memcmp(aucBuffer, strBytes.data(), 100), 0);
    }
    // Caller buffer too small: nothing written past it, returned anyway, count 0.
    {
        unsigned char aucBuffer[64];
        std::memset(aucBuffer, 0xEE, sizeof(aucBuffer));
        size_t uiCount = 7;
        // The array has 64 bytes but just 16 are declared, so the filler from index 16 on acts as
        // a guard that shows a write past the stated size.
        EXPECT_EQ(CCore::LoadFileIntoBuffer(strFile.c_str(), uiCount, aucBuffer, 16), aucBuffer);
        EXPECT_EQ(uiCount, 0u);
        EXPECT_EQ(aucBuffer[16], 0xEE);
        EXPECT_EQ(DrainCoreMessages().at(0).rfind("Only read 16 of 100 bytes from " + strFile, 0), 0u);
    }
    // Missing and empty files.
    {
        size_t uiCount = 5;
        const std::string strMissing = m_cTemp.File("missing.bin");
        EXPECT_EQ(CCore::LoadFileIntoBuffer(strMissing.c_str(), uiCount), nullptr);
        EXPECT_EQ(uiCount, 0u);
        WriteFile(m_cTemp.File("empty.bin"), "");
        EXPECT_EQ(CCore::LoadFileIntoBuffer(m_cTemp.File("empty.bin").c_str(), uiCount), nullptr);
        EXPECT_EQ(CCore::LoadFileIntoBuffer(nullptr, uiCount), nullptr);

        // In the order of the calls: missing, empty, null. A null path is printed as empty
        // brackets, and the empty file has its own text because opening it succeeded.
        const std::vector<std::string> aExpected = {
            "Failed to open [" + strMissing + "]: [No such file or directory]\n",
            "File [" + m_cTemp.File("empty.bin") + "] is empty, or ftell() failed",
            "Failed to open []: [Invalid argument]\n",
        };
        EXPECT_EQ(DrainCoreMessages(), aExpected);
    }
}

TEST_F(CCoreServices, FilesOf2GiBOrMoreAreRefused)
{
    // Sparse files: no disk space is used.
    const std::string strLimit = m_cTemp.File("limit.bin");
    const std::string strHuge = m_cTemp.File("huge.bin");
    WriteFile(strLimit, "x");
    WriteFile(strHuge, "x");
    std::error_code cError;
    std::filesystem::resize_file(strLimit, 0x7FFFFFFFu, cError);
    std::filesystem::resize_file(strHuge, 0x80000000u, cError);
    if (cError)
        GTEST_SKIP() << "no sparse files here: " << cError.message();

    CFileSystem& cFileSystem = *GetFileSystem();
    // 0x7FFFFFFF, or 2147483647, is the largest value that the int32_t result can hold. One byte
    // more would turn negative if it were simply converted, so it is refused.
    EXPECT_EQ(cFileSystem.FileSize(strLimit.c_str()), 0x7FFFFFFF);
    EXPECT_TRUE(DrainCoreMessages().empty());

    // The refusal looks like a missing file by its result of 0, but it queues a message, which a
    // missing file does not.
    EXPECT_EQ(cFileSystem.FileSize(strHuge.c_str()), 0);
    EXPECT_EQ(cFileSystem.LoadFile(strHuge.c_str(), CFileSystem::c_nCoreHeap), nullptr);
    size_t uiCount = 1;
    EXPECT_EQ(CCore::LoadFileIntoBuffer(strHuge.c_str(), uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);

    const std::string strExpected = "File [" + strHuge + "] is 2 GiB or larger (2147483648 bytes), which is not supported";
    // One message for each of the three calls: the query, the load and the load into a buffer.
    // LoadFile() must not add a second one for the same refusal.
    EXPECT_EQ(DrainCoreMessages(), std::vector<std::string>(3, strExpected));
}

TEST_F(CCoreServices, CompareFileTimes)
{
    const std::string strOld = m_cTemp.File("old");
    const std::string strNew = m_cTemp.File("new");
    const std::string strSame = m_cTemp.File("same");
    WriteFile(strOld, "o");
    WriteFile(strNew, "n");
    WriteFile(strSame, "s");
    // The times are set explicitly from one reference because files written in quick succession
    // may get equal or different stamps, depending on the file system's resolution.
    const auto cNow = std::filesystem::last_write_time(strNew);
    std::filesystem::last_write_time(strOld, cNow - std::chrono::hours(1));
    std::filesystem::last_write_time(strSame, cNow);

    struct SCase { std::string strA; std::string strB; int nExpected; };
    // The result is 1 when the second file is newer, 2 when the first is, 0 for equal times, and 3
    // when either file is missing or its path is null.
    const SCase asCases[] = {
        { strOld, strNew, 1 },
        { strNew, strOld, 2 },
        { strNew, strSame, 0 },
        { strOld, m_cTemp.File("missing"), 3 },
        { m_cTemp.File("missing"), strOld, 3 },
    };
    for (const SCase& sCase : asCases)
        EXPECT_EQ(GetFileSystem()->CompareFileTimes(sCase.strA.c_str(), sCase.strB.c_str()), sCase.nExpected)
            << sCase.strA << " vs " << sCase.strB;
    EXPECT_EQ(GetFileSystem()->CompareFileTimes(nullptr, strOld.c_str()), 3);
}

// ---- tree loading ----------------------------------------------------------

TEST_F(CCoreServices, LoadTreeOfMissingFile)
{
    // Declared before the tree, so the measurement starts before anything the tree may allocate.
    CHeapDelta cDelta;
    CCore cTree;
    const std::string strMissing = m_cTemp.File("missing.vrt");
    EXPECT_FALSE(cTree.LoadTree(strMissing.c_str(), false, 1.0f));
    EXPECT_EQ(cTree.GetFileBlock(), nullptr);
    EXPECT_STREQ(cTree.GetFilename(), "");

    const std::vector<std::string> aExpected = {
        "CCore::LoadTree, failed to open [" + strMissing + "] : [No such file or directory]\n",
    };
    EXPECT_EQ(DrainCoreMessages(), aExpected);

    WriteFile(m_cTemp.File("empty.vrt"), "");
    // The same tree is used again after a failed load. An empty file and a null path are reported
    // as open failures too, but the reason in the last brackets is not compared.
    EXPECT_FALSE(cTree.LoadTree(m_cTemp.File("empty.vrt").c_str()));
    EXPECT_FALSE(cTree.LoadTree(nullptr));
    const std::vector<std::string> aMessages = DrainCoreMessages();
    ASSERT_EQ(aMessages.size(), 2u);
    EXPECT_EQ(aMessages[0].rfind("CCore::LoadTree, failed to open [" + m_cTemp.File("empty.vrt") + "] : [", 0), 0u);
    EXPECT_EQ(aMessages[1].rfind("CCore::LoadTree, failed to open [] : [", 0), 0u);
    // The tree still exists here, so a failed load must already have freed its buffers and not
    // leave them to the destructor.
    EXPECT_EQ(cDelta.InUse(), 0);
}

// Unlike the missing file, this one is loaded and then rejected by the parser, so the tree has to
// let go of a block it had already received.
TEST_F(CCoreServices, LoadTreeOfUnreadableContentKeepsNoBlock)
{
    const std::string strFile = m_cTemp.File("not_a_tree.vrt");
    WriteFile(strFile, "this is not a run-time model file");

    CHeapDelta cDelta;
    {
        CCore cTree;
        EXPECT_FALSE(cTree.LoadTree(strFile.c_str(), true, 2.0f));
        EXPECT_EQ(cTree.GetFileBlock(), nullptr);
        EXPECT_STREQ(cTree.GetFilename(), "");
        // The flag passed to LoadTree() stays set although the load failed, whereas the file name
        // is empty.
        EXPECT_TRUE(cTree.GetCallerFlag());
        // The file opened: the reason is the content, not the open.
        const std::vector<std::string> aMessages = DrainCoreMessages();
        ASSERT_FALSE(aMessages.empty());
        for (const std::string& strMessage : aMessages)
            EXPECT_EQ(strMessage.find("failed to open"), std::string::npos) << strMessage;
        EXPECT_EQ(cDelta.InUse(), 0);
    }
    // The second check follows the destructor: a double release would show as a negative balance,
    // a leak as a positive one.
    EXPECT_EQ(cDelta.InUse(), 0);
}

namespace
{

// Counts what the tree asks of it, and serves the default behaviour.
class CCountingFileSystem : public CFileSystem
{
public:
    // This counts calls from outside as well as the one that the inherited LoadFile() makes
    // through the virtual function.
    int32_t FileSize(const char* pPath) override            { ++m_nSizes; return CFileSystem::FileSize(pPath); }
    unsigned char* LoadFile(const char* pPath, int nHeap) override
    {
        m_aHeapFlags.push_back(nHeap);
        return CFileSystem::LoadFile(pPath, nHeap);
    }
    void Release(unsigned char* pBuffer) override           { ++m_nReleases; CFileSystem::Release(pBuffer); }

    int                 m_nSizes = 0;
    int                 m_nReleases = 0;
    std::vector<int>    m_aHeapFlags;
};

} // namespace

TEST_F(CCoreServices, LoadTreeGoesThroughTheFileSystemInUse)
{
    const std::string strFile = m_cTemp.File("tree.vrt");
    WriteFile(strFile, MakeBytes(64));

    CCountingFileSystem cFileSystem;
    // The file system in use is a process-wide pointer to this local object. It has to be reset
    // before the function returns, or later tests would call into a destroyed object.
    SetFileSystem(&cFileSystem);
    EXPECT_EQ(GetFileSystem(), &cFileSystem);
    {
        CCore cTree;
        // The result is ignored because the test is about the route, not the content: it does not
        // matter whether these 64 bytes are accepted.
        cTree.LoadTree(strFile.c_str());
        EXPECT_EQ(cFileSystem.m_nSizes, 2);     // the tree's own query and the load's
        EXPECT_EQ(cFileSystem.m_aHeapFlags, std::vector<int>{ CFileSystem::c_nCoreHeap });
        if (!cTree.GetFileBlock())
        {
            // When the tree keeps no file block, the buffer it loaded must have gone back through
            // the same file system exactly once.
            EXPECT_EQ(cFileSystem.m_nReleases, 1);
        }
    }
    // Null selects the default file system again. The tree has ended with the block above, so
    // whatever it released on the way out still went to the counting one.
    SetFileSystem(nullptr);
    EXPECT_EQ(GetFileSystem(), &DefaultFileSystem());
    DrainCoreMessages();
}
