#include "images/CDdsFileOutput.h"

#include <QString>

CDdsFileOutput::CDdsFileOutput(const std::string& strPath)
    : m_file(QString::fromStdString(strPath))
{
    m_bFailed = !m_file.open(QIODevice::WriteOnly);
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
    m_bFailed = m_file.write(static_cast<const char*>(pData), nSize) != nSize;
    return !m_bFailed;
}

bool CDdsFileOutput::Commit()
{
    if (m_bFailed)
    {
        Discard();
        return false;
    }
    return m_file.commit();
}

void CDdsFileOutput::Discard()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
    m_bFailed = true;
}
