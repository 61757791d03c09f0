#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Core/RecordSlot.h"
#include "Core/RenderState.h"

namespace Verdaxion
{

// One draw call of a LOD (40 bytes, kept in the file bytes).
struct SDrawCallRecord
{
    SRecordSlot     m_sRenderState;         // entry of the main render-state set
    int32_t         m_nRenderStateIndex;
    int32_t         m_nNumVertices;
    SRecordSlot     m_sVertexData;
    int32_t         m_nNumIndices;
    unsigned char   m_b32BitIndices;        // non-zero: unsigned 32-bit indices, else 16-bit
    unsigned char   m_auiReserved[3];
    SRecordSlot     m_sIndexData;

    const SRenderState*     GetRenderState(void) const  { return m_sRenderState.GetPointer<const SRenderState>( ); }
    unsigned char*          GetVertexData(void) const   { return m_sVertexData.GetPointer<unsigned char>( ); }
    // Index data follows the vertices without padding, so it may be unaligned:
    // read it through GetIndex.
    const unsigned char*    GetIndexData(void) const    { return m_sIndexData.GetPointer<const unsigned char>( ); }
    int                     GetIndexSize(void) const    { return m_b32BitIndices ? 4 : 2; }
    // Index number nIndex, 0 when out of range or not loaded.
    uint32_t                GetIndex(int32_t nIndex) const
    {
        const unsigned char* pData = GetIndexData( );
        if (!pData || nIndex < 0 || nIndex >= m_nNumIndices)
            return 0;
        if (m_b32BitIndices)
        {
            uint32_t uiValue;
            std::memcpy(&uiValue, pData + 4 * static_cast<size_t>(nIndex), 4);
            return uiValue;
        }
        uint16_t uiValue;
        std::memcpy(&uiValue, pData + 2 * static_cast<size_t>(nIndex), 2);
        return uiValue;
    }
};

// One bone of a LOD (48 bytes, kept in the file bytes).
struct SBoneRecord
{
    int32_t         m_nId;
    int32_t         m_nParentId;
    float           m_afStart[3];           // values 2 to 8 scale with the tree
    float           m_afEnd[3];
    float           m_fRadius;
    float           m_fMass;
    float           m_fMassWithChildren;
    unsigned char   m_bBreakable;
    unsigned char   m_auiReserved[3];
};

// One level of detail (24 bytes, kept in the file bytes).
struct SLodRecord
{
    int32_t         m_nNumDrawCalls;
    SRecordSlot     m_sDrawCalls;
    int32_t         m_nNumBones;
    SRecordSlot     m_sBones;

    SDrawCallRecord*    GetDrawCalls(void) const    { return m_sDrawCalls.GetPointer<SDrawCallRecord>( ); }
    SBoneRecord*        GetBones(void) const        { return m_sBones.GetPointer<SBoneRecord>( ); }
};

// Render states, billboards and 3D geometry of a loaded tree. Pointers lead
// into the file bytes the tree holds.
struct STreeGeometry
{
    int32_t         m_nNumRenderStates;
    bool            m_bDepthPrepass;                // first optional render-state set present
    bool            m_bShadowCasting;               // second optional render-state set present
    const char*     m_pRenderStateText;             // shader folder path
    SRenderState*   m_pRenderStates;                // main set
    SRenderState*   m_pDepthRenderStates;
    SRenderState*   m_pShadowRenderStates;
    SRenderState    m_asBillboardRenderStates[3];   // main, depth prepass, shadow cast (copied)

    int32_t         m_nNumLods;
    SLodRecord*     m_pLods;

    float           m_afBillboardSize[3];           // width, top, bottom
    int32_t         m_nNumBillboards;
    const float*    m_pBillboardTexCoords;          // u, v, width, height per image
    const unsigned char* m_pBillboardRotated;       // one flag byte per image
    int32_t         m_nNumCutoutVertices;
    const float*    m_pCutoutVertices;              // x, y per vertex
    int32_t         m_nNumCutoutIndices;
    const uint16_t* m_pCutoutIndices;
    bool            m_bHorizontalBillboard;
    float           m_afHorizontalCorners[12];      // four corners x, y, z
    float           m_afHorizontalTexCoords[8];     // four corners u, v

                    STreeGeometry(void)
                        : m_nNumRenderStates(0), m_bDepthPrepass(false), m_bShadowCasting(false), m_pRenderStateText(nullptr),
                          m_pRenderStates(nullptr), m_pDepthRenderStates(nullptr), m_pShadowRenderStates(nullptr),
                          m_nNumLods(0), m_pLods(nullptr),
                          m_afBillboardSize{ -1.0f, -1.0f, -1.0f },
                          m_nNumBillboards(0), m_pBillboardTexCoords(nullptr), m_pBillboardRotated(nullptr),
                          m_nNumCutoutVertices(0), m_pCutoutVertices(nullptr), m_nNumCutoutIndices(0), m_pCutoutIndices(nullptr),
                          m_bHorizontalBillboard(false), m_afHorizontalTexCoords( )
                    {
                        for (float& fCorner : m_afHorizontalCorners)
                            fCorner = -1.0f;
                    }
};

static_assert(sizeof(SDrawCallRecord) == 40 && alignof(SDrawCallRecord) == 4, "draw call layout");
static_assert(offsetof(SDrawCallRecord, m_nNumIndices) == 24 && offsetof(SDrawCallRecord, m_sIndexData) == 32, "draw call layout");
static_assert(sizeof(SBoneRecord) == 48 && alignof(SBoneRecord) == 4, "bone layout");
static_assert(sizeof(SLodRecord) == 24 && alignof(SLodRecord) == 4, "LOD layout");
static_assert(offsetof(SLodRecord, m_nNumBones) == 12, "LOD layout");

} // namespace Verdaxion
