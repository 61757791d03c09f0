#pragma once

// Helpers shared by the core library tests.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Core/CoreAllocator.h"
#include "Core/CoreAssert.h"
#include "Core/ErrorHandler.h"

namespace CoreTest
{

// Records contract violations instead of aborting, for as long as it lives.
class CAssertRecorder
{
public:
    CAssertRecorder()
    {
        Messages().clear();
        m_pPrevious = Verdaxion::SetCoreAssertHandler(&Record);
    }
    ~CAssertRecorder()
    {
        Verdaxion::SetCoreAssertHandler(m_pPrevious);
    }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_aMessages;
        return s_aMessages;
    }

private:
    static void Record(const char* pMessage, const char* /*pFile*/, int /*nLine*/)
    {
        Messages().push_back(pMessage);
    }

    Verdaxion::CoreAssertHandler m_pPrevious;
};

// Takes every queued core message out, oldest first.
inline std::vector<std::string> DrainCoreMessages()
{
    std::vector<std::string> aMessages;
    while (const char* pMessage = Verdaxion::GetCoreError())
        aMessages.push_back(pMessage);
    return aMessages;
}

// Heap statistics relative to the moment of construction; the peak is
// lowered to the current use so that a test sees its own peak.
class CHeapDelta
{
public:
    CHeapDelta()
        : m_uiInUse(*Verdaxion::CoreHeapBytesInUse())
        , m_uiCount(*Verdaxion::CoreHeapAllocationCount())
        , m_uiOldPeak(*Verdaxion::CoreHeapPeakBytes())
    {
        *Verdaxion::CoreHeapPeakBytes() = m_uiInUse;
    }
    ~CHeapDelta()
    {
        if (*Verdaxion::CoreHeapPeakBytes() < m_uiOldPeak)
            *Verdaxion::CoreHeapPeakBytes() = m_uiOldPeak;
    }

    int64_t InUse() const   { return int64_t(*Verdaxion::CoreHeapBytesInUse() - m_uiInUse); }
    int64_t Peak() const    { return int64_t(*Verdaxion::CoreHeapPeakBytes() - m_uiInUse); }
    int64_t Count() const   { return int64_t(*Verdaxion::CoreHeapAllocationCount() - m_uiCount); }

private:
    uint64_t m_uiInUse;
    uint64_t m_uiCount;
    uint64_t m_uiOldPeak;
};

// A core allocator over malloc that can be told to fail, and that records
// what it was asked for. Installed for as long as it lives.
class CTestAllocator : public Verdaxion::CoreAllocator
{
public:
    CTestAllocator()
    {
        m_pPrevious = *Verdaxion::CoreAllocatorSlot();
        *Verdaxion::CoreAllocatorSlot() = this;
    }
    ~CTestAllocator() override
    {
        *Verdaxion::CoreAllocatorSlot() = m_pPrevious;
    }

    void* Alloc(size_t uiSize, int nFlag) override
    {
        m_aSizes.push_back(uiSize);
        m_aFlags.push_back(nFlag);
        return m_bFail ? nullptr : std::malloc(uiSize);
    }
    void Free(void* pBlock) override
    {
        m_aFreed.push_back(pBlock);
        std::free(pBlock);
    }

    bool                    m_bFail = false;
    std::vector<size_t>     m_aSizes;
    std::vector<int>        m_aFlags;
    std::vector<void*>      m_aFreed;

private:
    Verdaxion::CoreAllocator* m_pPrevious;
};

// A fresh folder under the system's temporary folder, removed with its contents.
class CTempDir
{
public:
    CTempDir()
    {
        static std::atomic<unsigned> s_uiCounter(0);
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string strName = "verdaxion_core_";
        if (pInfo)
            strName += std::string(pInfo->test_suite_name()) + "_" + pInfo->name() + "_";
        strName += std::to_string(::getpid()) + "_" + std::to_string(s_uiCounter++);
        for (char& ch : strName)
            if (ch == '/')
                ch = '_';
        m_cPath = std::filesystem::temp_directory_path() / strName;
        std::filesystem::create_directories(m_cPath);
    }
    ~CTempDir()
    {
        std::error_code cError;
        std::filesystem::remove_all(m_cPath, cError);
    }

    const std::filesystem::path& Path() const { return m_cPath; }
    std::string File(const char* pName) const { return (m_cPath / pName).string(); }

private:
    std::filesystem::path m_cPath;
};

} // namespace CoreTest
