/*
 * Passes the DDS compressor's bytes on to a staged file and remembers failure in m_bFailed. After
 * a failed open or write, later writes are refused and Commit discards the file; Discard sets the
 * flag too, so a later Commit returns false.
 */
#include "images/CDdsFileOutput.h"

CDdsFileOutput::CDdsFileOutput(const std::string& strPath)
{
    m_bFailed = !m_file.Open(strPath);
}

void CDdsFileOutput::beginImage(int nSize, int nWidth, int nHeight, int nDepth, int nFace, int nMipLevel)
{
    (void)nSize;
    (void)nWidth;
    (void)nHeight;
    (void)nDepth;
    (void)nFace;
    (void)nMipLevel;
}

bool CDdsFileOutput::writeData(const void* pData, int nSize)
{
    if (m_bFailed || nSize < 0)
    {
        m_bFailed = true;
        return false;
    }
    m_bFailed = !m_file.Write(pData, static_cast<size_t>(nSize));
    return !m_bFailed;
}

bool CDdsFileOutput::Commit()
{
    if (m_bFailed)
    {
        Discard();
        return false;
    }
    return m_file.Commit();
}

void CDdsFileOutput::Discard()
{
    m_file.Discard();
    m_bFailed = true;
}
