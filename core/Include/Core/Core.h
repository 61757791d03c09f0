#pragma once

#include <cstddef>

#include "Core/FixedString.h"

namespace Verdaxion
{

// One run-time tree loaded from a compiled .vrt model file. The tree owns the
// whole file as read; its records point into those bytes, so the block is
// released only when the tree is destroyed or reloaded.
class CCore
{
public:
                            CCore();
    virtual                 ~CCore();

    // Reads the file through the process-wide file system, parses it into the
    // records, rescales the tree when fScale is not 1 and keeps the bytes.
    // bFlag is the caller's; the tree only stores it. False with a queued
    // message on failure; the records must not be used after a failed load.
    bool                    LoadTree(const char* pFilename, bool bFlag = false, float fScale = 1.0f);

    // Multiplies every spatial value of a loaded tree by fScale.
    bool                    ApplyScale(float fScale);

    // Reads the whole file at pPath. Without a buffer one of the file's size is
    // taken from the core heap and returned (null on failure). With a buffer of
    // uiBufferSize bytes the file is read into it only when it fits, and the
    // buffer is returned whatever happens. uiCount is the file size after a
    // complete read and 0 otherwise. Files of 2 GiB or more are refused.
    static unsigned char*   LoadFileIntoBuffer(const char* pPath, size_t& uiCount,
                                               unsigned char* pBuffer = nullptr, size_t uiBufferSize = 0);

    // Path of the last successful load (cut to 254 characters); empty until then.
    const char*             GetFilename() const         { return m_strFilename.c_str(); }
    // The file bytes held by the tree, null when none is held.
    const unsigned char*    GetFileBlock() const        { return m_pFileBlock; }
    // The flag given to the last LoadTree.
    bool                    GetCallerFlag() const       { return m_bCallerFlag; }

private:
                            CCore(const CCore&) = delete;
    CCore&                  operator=(const CCore&) = delete;

    // Fills the records from the file bytes (uiSize < 2 GiB). The parser writes
    // into the bytes (byte order, string fix-ups). Lives in CoreParse.cpp.
    bool                    ParseBlock(unsigned char* pData, size_t uiSize);

    CBasicFixedString<256>  m_strFilename;
    unsigned char*          m_pFileBlock;

    // Tree records (geometry, LOD profiles, extents, ...) go here, in their
    // order, around the caller flag; ParseBlock and ApplyScale work on them.
    bool                    m_bCallerFlag;
};

} // namespace Verdaxion
