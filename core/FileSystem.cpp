/*
 * Loads whole files into memory through a file system object that can be replaced for the whole
 * process. LoadFile takes the size first, allocates exactly that much from a shared block or the
 * core heap, and hands the buffer over only if the full size was read. The caller gives it back
 * through Release, which finds out which source it came from. The replacement pointer is a plain
 * global, neither owned nor locked here.
 */
#include "Core/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "Core/Core.h"
#include "Core/CoreAllocator.h"
#include "Core/ErrorHandler.h"
#include "Core/FixedString.h"
#include "Core/SharedHeapBlock.h"

namespace Verdaxion
{

namespace
{

CFileSystem* g_pFileSystem = nullptr;

} // namespace

CFileSystem& DefaultFileSystem()
{
    static CFileSystem s_cDefault;
    return s_cDefault;
}

CFileSystem* GetFileSystem()
{
    // SetFileSystem with null therefore brings back the built-in instance, and the result is never
    // null.
    return g_pFileSystem ? g_pFileSystem : &DefaultFileSystem();
}

void SetFileSystem(CFileSystem* pFileSystem)
{
    g_pFileSystem = pFileSystem;
}

CFileSystem::~CFileSystem()
{
}

bool CFileSystem::FileExists(const char* pPath)
{
    if (!pPath)
        return false;
    // Opening for reading is the test, so a file that exists but cannot be opened counts as
    // absent.
    FILE* pFile = std::fopen(pPath, "r");
    if (!pFile)
        return false;
    std::fclose(pFile);
    return true;
}

int32_t CFileSystem::FileSize(const char* pPath)
{
    if (!pPath)
        return 0;
    FILE* pFile = std::fopen(pPath, "rb");
    if (!pFile)
        return 0;

    off_t nSize = -1;
    if (fseeko(pFile, 0, SEEK_END) == 0)
        nSize = ftello(pFile);
    // fclose may change errno, so the value is put back afterwards.
    const int nError = errno;
    std::fclose(pFile);
    errno = nError;

    // An empty file and a failed seek both give 0, and LoadFile then returns null.
    if (nSize <= 0)
        return 0;
    // The largest size accepted is 2147483647 bytes.
    if (nSize > std::numeric_limits<int32_t>::max())
    {
        ReportCoreError("File [%s] is 2 GiB or larger (%lld bytes), which is not supported", pPath, static_cast<long long>(nSize));
        return 0;
    }
    return static_cast<int32_t>(nSize);
}

unsigned char* CFileSystem::LoadFile(const char* pPath, int nHeapFlag)
{
    if (!pPath)
        return nullptr;
    const int32_t nSize = FileSize(pPath);
    if (nSize <= 0)
        return nullptr;

    CBasicFixedString<256> strLabel;
    strLabel.Format("CFileSystem::LoadFile(%s)", pPath);

    const size_t uiSize = static_cast<size_t>(nSize);
    unsigned char* pBuffer = nullptr;
    int nBlock = -1;
    if (nHeapFlag == c_nSharedBlock)
        pBuffer = CSharedHeapBlock::Acquire(uiSize, strLabel.c_str(), nBlock);
    else
        pBuffer = static_cast<unsigned char*>(CoreAllocate(uiSize, strLabel.c_str(), c_nCoreAllocFlagNormal));
    if (!pBuffer)
        return nullptr;

    // The buffer holds exactly the size taken above; a file that changed size
    // since then is refused rather than read short or past the buffer.
    size_t uiCount = 0;
    CCore::LoadFileIntoBuffer(pPath, uiCount, pBuffer, uiSize);
    if (uiCount == uiSize)
        return pBuffer;

    // A count of 0 adds no message here; a partial or mismatched count does.
    if (uiCount != 0)
    {
        char szError[c_uiSystemErrorTextSize];
        GetSystemErrorText(errno, szError, sizeof(szError));
        ReportCoreError("Only read %d of %d bytes from %s: [%s]", static_cast<int>(uiCount), nSize, pPath, szError);
    }
    if (nHeapFlag == c_nSharedBlock)
        CSharedHeapBlock::Unlock(nBlock);
    else
        CoreDeallocate(pBuffer);
    return nullptr;
}

void CFileSystem::Release(unsigned char* pBuffer)
{
    if (!pBuffer)
        return;
    // A non-negative index marks a shared block, which is unlocked; other buffers go back to the
    // core heap.
    const int nBlock = CSharedHeapBlock::Find(pBuffer);
    if (nBlock >= 0)
        CSharedHeapBlock::Unlock(nBlock);
    else
        CoreDeallocate(pBuffer);
}

// Returns 0 for equal times, 1 if A is older, 2 if B is older, and 3 if a path is null or a time
// cannot be read.
int CFileSystem::CompareFileTimes(const char* pPathA, const char* pPathB)
{
    if (!pPathA || !pPathB)
        return 3;

    std::error_code cErrorA;
    std::error_code cErrorB;
    const std::filesystem::file_time_type cTimeA = std::filesystem::last_write_time(pPathA, cErrorA);
    const std::filesystem::file_time_type cTimeB = std::filesystem::last_write_time(pPathB, cErrorB);
    if (cErrorA || cErrorB)
        return 3;
    if (cTimeA < cTimeB)
        return 1;
    if (cTimeB < cTimeA)
        return 2;
    return 0;
}

} // namespace Verdaxion
