#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/CollisionObject.h"
#include "Core/Extents.h"
#include "Core/FixedString.h"
#include "Core/Geometry.h"
#include "Core/LodProfile.h"
#include "Core/Wind.h"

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

    // Multiplies every spatial value of a loaded tree by fScale. Does nothing
    // for exactly 1; refuses (false, with a message) a scale that is not a
    // finite number above 0.
    bool                    ApplyScale(float fScale);

    // Takes the four distances and the enabled flag when near < far <
    // billboard start < billboard end and both ranges are >= 0; the ranges and
    // the squared profile are recomputed. Otherwise queues a message, changes
    // nothing and returns false.
    bool                    SetLodProfile(const SLodProfile& sProfile);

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

    // Tree records. Pointers in them lead into the file block.
    const STreeGeometry&    GetGeometry() const                 { return m_sGeometry; }
    const SLodProfile&      GetLodProfile() const               { return m_sLodProfile; }
    // Every distance squared, the ranges as differences of squares.
    const SLodProfile&      GetLodProfileSquared() const        { return m_sLodProfileSquared; }
    const SExtents&         GetExtents() const                  { return m_sExtents; }
    bool                    GetPlatformFlag() const             { return m_bPlatformFlag; }
    const SWind&            GetWind() const                     { return m_sWind; }
    int32_t                 GetNumCollisionObjects() const      { return m_nNumCollisionObjects; }
    const SCollisionObjectRecord* GetCollisionObjects() const   { return m_pCollisionObjects; }
    // User data text 0-4 of the model; null when not loaded or out of range.
    const char*             GetUserData(int nIndex) const
    {
        return (nIndex >= 0 && nIndex < c_nUserDataCount) ? m_apUserData[nIndex] : nullptr;
    }

    static const int        c_nUserDataCount = 5;

private:
                            CCore(const CCore&) = delete;
    CCore&                  operator=(const CCore&) = delete;

    // Fills the records from the file bytes (uiSize < 2 GiB). The parser writes
    // into the bytes (byte order, string fix-ups). Lives in CoreParse.cpp.
    bool                    ParseBlock(unsigned char* pData, size_t uiSize);

    CBasicFixedString<256>  m_strFilename;
    unsigned char*          m_pFileBlock;

    friend class CParser;

    // Tree records; ParseBlock and ApplyScale work on them.
    STreeGeometry           m_sGeometry;
    SLodProfile             m_sLodProfile;
    SLodProfile             m_sLodProfileSquared;
    SExtents                m_sExtents;
    bool                    m_bCallerFlag;
    bool                    m_bPlatformFlag = false;
    SWind                   m_sWind;
    int32_t                 m_nNumCollisionObjects = 0;
    SCollisionObjectRecord* m_pCollisionObjects = nullptr;
    const char*             m_apUserData[c_nUserDataCount] = { };
};

} // namespace Verdaxion
