/*
 * Open, Write and Commit run in that order, and a non-null stream marks a file still pending.
 * Commit and Discard both clear it, so the destructor removes nothing after a commit. A failed
 * write is remembered, and Commit then removes the staging file instead of renaming it.
 */
#include "CStagedFile.h"

namespace
{
const char* const kStagingSuffix = ".partial";
const size_t kBufferSize = size_t(1) << 20;
} // namespace

CStagedFile::~CStagedFile()
{
    Discard();
}

bool CStagedFile::Open(const std::string& strPath)
{
    Discard();
    m_strPath = strPath;
    m_strStagingPath = strPath + kStagingSuffix;
    m_pFile = std::fopen(m_strStagingPath.c_str(), "wb");
    m_bFailed = m_pFile == nullptr;
    // Images arrive row by row; a large buffer makes few system calls.
    if (m_pFile != nullptr)
        std::setvbuf(m_pFile, nullptr, _IOFBF, kBufferSize);
    return !m_bFailed;
}

bool CStagedFile::Write(const void* pData, size_t nSize)
{
    if (m_bFailed || m_pFile == nullptr)
    {
        m_bFailed = true;
        return false;
    }
    m_bFailed = std::fwrite(pData, 1, nSize, m_pFile) != nSize;
    return !m_bFailed;
}

bool CStagedFile::Commit()
{
    if (m_pFile == nullptr)
        return false;
    // Closing flushes the last buffered bytes, so a full disk may show only here; the result must
    // be known before the rename.
    const bool bClosed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    if (m_bFailed || !bClosed || std::rename(m_strStagingPath.c_str(), m_strPath.c_str()) != 0)
    {
        std::remove(m_strStagingPath.c_str());
        return false;
    }
    return true;
}

void CStagedFile::Discard()
{
    if (m_pFile == nullptr)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::remove(m_strStagingPath.c_str());
}
