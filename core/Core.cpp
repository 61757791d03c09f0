/*
 * Loads a tree file into memory and parses it, and offers a separate routine that reads a whole
 * file into a buffer. LoadTree checks the scale, drops the previous block, fetches the file
 * through the installed file system, parses it and applies the scale last. The object owns the
 * block from then on and frees it at the next load or on destruction. Failures are reported
 * through ReportCoreError and shown in the return value or the byte count.
 */
#include "Core/Core.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Core/CoreAllocator.h"
#include "Core/ErrorHandler.h"
#include "Core/FileSystem.h"

namespace Verdaxion
{

CCore::CCore()
    : m_pFileBlock(nullptr)
    , m_bCallerFlag(false)
{
}

CCore::~CCore()
{
    // Does nothing when no block is held.
    CoreDeallocate(m_pFileBlock);
}

bool CCore::LoadTree(const char* pFilename, bool bFlag, float fScale)
{
    // A scale the tree cannot take would leave an unscaled tree behind a
    // successful load; refuse it before anything is read.
    if (fScale != 1.0f && !(fScale > 0.0f && std::isfinite(fScale)))
    {
        // This return comes before the old block is released, so a refused scale such as 0, -2 or
        // NaN leaves the earlier tree's block in place.
        ReportCoreError("CCore::LoadTree, refused scale %g for [%s]: it must be a finite number above 0\n",
                        static_cast<double>(fScale), pFilename ? pFilename : "");
        return false;
    }

    CFileSystem* pFileSystem = GetFileSystem();

    // The old block goes before the new file is opened, so a load that fails from here on leaves
    // the object without one.
    if (m_pFileBlock)
    {
        pFileSystem->Release(m_pFileBlock);
        m_pFileBlock = nullptr;
    }

    // Cleared so that the message below cannot show an error left over from an earlier call.
    errno = 0;
    const int32_t nSize = pFilename ? pFileSystem->FileSize(pFilename) : 0;
    unsigned char* pBlock = nSize > 0 ? pFileSystem->LoadFile(pFilename, CFileSystem::c_nCoreHeap) : nullptr;
    if (!pBlock)
    {
        char szError[c_uiSystemErrorTextSize];
        GetSystemErrorText(pFilename ? errno : EINVAL, szError, sizeof(szError));
        ReportCoreError("CCore::LoadTree, failed to open [%s] : [%s]\n", pFilename ? pFilename : "", szError);
        return false;
    }

    m_pFileBlock = pBlock;
    m_bCallerFlag = bFlag;

    if (ParseBlock(m_pFileBlock, static_cast<size_t>(nSize)))
    {
        // A NaN scale counts as different from 1.
        if (!(fScale == 1.0f))
            ApplyScale(fScale);
        // The name goes through "%s" because a percent sign in a path would otherwise be read as a
        // format. It is replaced only after a successful parse.
        m_strFilename.Format("%s", pFilename);
        return true;
    }

    // An unparsable block is given back at once and the pointer cleared, so the destructor does
    // not free it a second time.
    pFileSystem->Release(m_pFileBlock);
    m_pFileBlock = nullptr;
    return false;
}

// Callers must judge success by uiCount: it is 0 on every failure, while the returned pointer is
// then just pBuffer again, possibly with part of its contents overwritten. With a null pBuffer the
// block comes from the core heap and passes to the caller, who has to free it with CoreDeallocate.
unsigned char* CCore::LoadFileIntoBuffer(const char* pPath, size_t& uiCount, unsigned char* pBuffer, size_t uiBufferSize)
{
    uiCount = 0;
    char szError[c_uiSystemErrorTextSize];

    FILE* pFile = pPath ? std::fopen(pPath, "rb") : nullptr;
    if (!pFile)
    {
        GetSystemErrorText(pPath ? errno : EINVAL, szError, sizeof(szError));
        ReportCoreError("Failed to open [%s]: [%s]\n", pPath ? pPath : "", szError);
        return pBuffer;
    }

    unsigned char* pResult = pBuffer;
    // Starting at -1 sends a failed seek into the same error branch as an empty file.
    off_t nSize = -1;
    if (fseeko(pFile, 0, SEEK_END) == 0)
        nSize = ftello(pFile);

    if (nSize <= 0)
        ReportCoreError("File [%s] is empty, or ftell() failed", pPath);
    else if (nSize > std::numeric_limits<int32_t>::max())
        ReportCoreError("File [%s] is 2 GiB or larger (%lld bytes), which is not supported", pPath, static_cast<long long>(nSize));
    else if (fseeko(pFile, 0, SEEK_SET) != 0)
    {
        GetSystemErrorText(errno, szError, sizeof(szError));
        ReportCoreError("fseek() failed to return to the beginning of the file [%s]: [%s]\n", pPath, szError);
    }
    else
    {
        const size_t uiSize = static_cast<size_t>(nSize);
        unsigned char* pTarget = pBuffer;
        size_t uiRoom = uiBufferSize;
        if (!pTarget)
        {
            pTarget = static_cast<unsigned char*>(CoreAllocate(uiSize, "CCore::LoadFileIntoBuffer", c_nCoreAllocFlagNormal));
            uiRoom = uiSize;
        }

        if (!pTarget)
            ReportCoreError("CCore::LoadFileIntoBuffer, out of memory for %d bytes of [%s]", static_cast<int>(nSize), pPath);
        else
        {
            // Never more than the buffer holds: a file larger than the caller's
            // buffer reads short and fails.
            errno = 0;
            // A 100-byte file and a 64-byte buffer: 64 bytes are read, 64 differs from 100, and
            // the call fails with uiCount still 0.
            const size_t uiRead = std::fread(pTarget, 1, uiSize < uiRoom ? uiSize : uiRoom, pFile);
            if (uiRead == uiSize)
            {
                uiCount = uiSize;
                pResult = pTarget;
            }
            else
            {
                GetSystemErrorText(errno, szError, sizeof(szError));
                ReportCoreError("Only read %d of %d bytes from %s: [%s]", static_cast<int>(uiRead), static_cast<int>(nSize), pPath, szError);
                // Frees only a block allocated above; the caller's own buffer is left alone.
                if (pTarget != pBuffer)
                    CoreDeallocate(pTarget);
            }
        }
    }

    std::fclose(pFile);
    return pResult;
}

} // namespace Verdaxion
