#pragma once

#include "CStagedFile.h"

#include <nvtt/nvtt.h>

#include <string>

// Where the DDS compressor writes: the file, which appears only when Commit
// succeeds after a complete write. Any failure to open or write is kept and
// makes Commit false.
class CDdsFileOutput : public nvtt::OutputHandler
{
public:
    explicit CDdsFileOutput(const std::string& strPath);

    void beginImage(int nSize, int nWidth, int nHeight, int nDepth, int nFace, int nMipLevel) override;
    bool writeData(const void* pData, int nSize) override;

    // True when everything was written and the file is in place.
    bool Commit();
    // Drops what was written; the file does not appear.
    void Discard();

private:
    CStagedFile m_file;
    bool m_bFailed = false;
};
