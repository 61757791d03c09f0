/*
 * Fixes the byte layout of a material's drawing state so that it can be used directly inside a
 * loaded file buffer. Text slots come first, then scalars and flags, the vertex declaration, and
 * two more text slots. The word offset table names the parts that depend on byte order, and the
 * assertions tie the struct to the offsets. Changing a member therefore means checking the table,
 * the assertions and the file format together.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/RecordSlot.h"
#include "Core/VertexDecl.h"

namespace Verdaxion
{

// Render passes of a render state.
enum ERenderPass
{
    RENDER_PASS_MAIN = 0,
    RENDER_PASS_DEPTH_PREPASS = 1,
    RENDER_PASS_SHADOW_CAST = 2
};

// Eight slots of 8 bytes place the first scalar at 64, so another count would shift everything
// behind them.
const int RENDER_STATE_TEXTURE_COUNT = 8;

// How a material is drawn: 720 bytes, laid out exactly as in a run-time file,
// where loaded states are reached in place. Flags are single bytes (any
// non-zero value is true) because file bytes may hold any value.
struct SRenderState
{
    // In file bytes a slot starts as an index and becomes an address on loading, so the text
    // getters make sense only after that step.
    SRecordSlot     m_asTextures[RENDER_STATE_TEXTURE_COUNT];   // 0: diffuse, normal, detail, detail normal, specular mask, transmission mask, two more
    int32_t         m_nLightingModel;                           // 64
    float           m_afAmbientColor[3];                        // 68
    int32_t         m_nAmbientContrastMode;                     // 80
    float           m_fAmbientContrastFactor;                   // 84
    unsigned char   m_bAmbientOcclusion;                        // 88
    // Explicit filler up to the next 4-byte boundary: 88 + 1 + 3 = 92. Spelling it out keeps the
    // layout visible and gives the bytes a defined place.
    unsigned char   m_auiReserved89[3];
    float           m_afDiffuseColor[3];                        // 92
    float           m_fDiffuseScalar;                           // 104
    unsigned char   m_bDiffuseAlphaMaskIsOpaque;                // 108
    unsigned char   m_bBranchWindLevel1;                        // 109
    unsigned char   m_auiReserved110[2];
    int32_t         m_nDetailLayerMode;                         // 112
    int32_t         m_nSpecularMode;                            // 116
    float           m_fShininess;                               // 120
    float           m_afSpecularColor[3];                       // 124
    int32_t         m_nTransmissionMode;                        // 136
    float           m_afTransmissionColor[3];                   // 140
    float           m_fTransmissionShadowBrightness;            // 152
    float           m_fTransmissionViewDependency;              // 156
    int32_t         m_nBranchSeamSmoothingMode;                 // 160
    float           m_fBranchSeamSmoothingWeight;               // 164
    int32_t         m_nLodMethod;                               // 168
    unsigned char   m_bFadeToBillboard;                         // 172
    unsigned char   m_bBillboardRenderState;                    // 173
    unsigned char   m_bHorizontalBillboard;                     // 174
    unsigned char   m_uiReserved175;
    int32_t         m_nShaderSharingMode;                       // 176
    unsigned char   m_bUsedAsGrass;                             // 180
    unsigned char   m_auiReserved181[3];
    int32_t         m_nFaceCulling;                             // 184
    unsigned char   m_bBlending;                                // 188
    unsigned char   m_auiReserved189[3];
    int32_t         m_nAmbientImageLightingMode;                // 192
    int32_t         m_nHueVariationMode;                        // 196
    int32_t         m_nFogCurve;                                // 200
    int32_t         m_nFogColorType;                            // 204
    // Four flags fill 208 to 211 completely, so the float at 212 needs no filler.
    unsigned char   m_bCastsShadows;                            // 208
    unsigned char   m_bReceivesShadows;                         // 209
    unsigned char   m_bShadowSmoothing;                         // 210
    unsigned char   m_bBranchWindLevel2;                        // 211
    float           m_fAlphaScalar;                             // 212
    int32_t         m_nWindLodMode;                             // 216
    int32_t         m_nRenderPass;                              // 220
    unsigned char   m_bBranchesPresent;                         // 224
    unsigned char   m_bFrondsPresent;                           // 225
    unsigned char   m_bLeavesPresent;                           // 226
    unsigned char   m_bFacingLeavesPresent;                     // 227
    unsigned char   m_bRigidMeshesPresent;                      // 228
    // Starts at an odd offset, which works because the declaration consists of single bytes. Its
    // 472 bytes cover 229 to 700, and three filler bytes then bring the name slot to 704.
    SVertexDecl     m_sVertexDecl;                              // 229; its vertex size lies at 700
    unsigned char   m_auiReserved701[3];
    SRecordSlot     m_sName;                                    // 704: material name
    SRecordSlot     m_sUserData;                                // 712: material user data

                    SRenderState(void);

    // Texts are valid once the state is loaded (or set by the caller); null otherwise.
    const char*     GetTexture(int nIndex) const;
    // Stores the address and not the characters, so the caller must keep the text alive as long as
    // the state refers to it.
    void            SetTexture(int nIndex, const char* pText);
    const char*     GetName(void) const;
    void            SetName(const char* pText);
    const char*     GetUserData(void) const;
    void            SetUserData(const char* pText);

    // Held in one byte, so it cannot exceed 255; an empty declaration gives 0.
    int             GetVertexSize(void) const       { return m_sVertexDecl.m_uiVertexSize; }
};

// Byte offsets of the 32-bit values of a render state that follow the file's
// byte order: the first word of each text slot and every 32-bit scalar.
const int RENDER_STATE_WORD_COUNT = 44;
// The gaps are deliberate: offsets such as 88, 108 and 208 hold single-byte flags, and 229 to 700
// the declaration, whose bytes would be scrambled by a word swap. The entries are 8 texture slots,
// 34 scalars and 2 text slots, 44 in all. If the count exceeded the list, the rest would be zero
// and name offset 0 again.
inline constexpr uint16_t c_auiRenderStateWordOffsets[RENDER_STATE_WORD_COUNT] =
{
    0, 8, 16, 24, 32, 40, 48, 56,
    64, 68, 72, 76, 80, 84,
    92, 96, 100, 104,
    112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 156, 160, 164, 168,
    176, 184,
    192, 196, 200, 204,
    212, 216, 220,
    704, 712
};

// The alignment of 4 matters as much as the size, since records sit at 4-byte offsets in the
// buffer; a pointer or 64-bit member would raise it to 8.
static_assert(sizeof(SRenderState) == 720 && alignof(SRenderState) == 4, "render state layout");
// The checked members mostly follow a run of flags or slots, where a wrong filler size would show.
// Swapping two neighbours of equal size between these points would still compile.
static_assert(offsetof(SRenderState, m_nLightingModel) == 64, "render state layout");
static_assert(offsetof(SRenderState, m_nDetailLayerMode) == 112, "render state layout");
static_assert(offsetof(SRenderState, m_nShaderSharingMode) == 176, "render state layout");
static_assert(offsetof(SRenderState, m_nAmbientImageLightingMode) == 192, "render state layout");
static_assert(offsetof(SRenderState, m_fAlphaScalar) == 212, "render state layout");
static_assert(offsetof(SRenderState, m_bRigidMeshesPresent) == 228, "render state layout");
static_assert(offsetof(SRenderState, m_sVertexDecl) == 229, "render state layout");
static_assert(offsetof(SRenderState, m_sVertexDecl) + offsetof(SVertexDecl, m_uiVertexSize) == 700, "render state layout");
static_assert(offsetof(SRenderState, m_sName) == 704, "render state layout");
static_assert(offsetof(SRenderState, m_sUserData) == 712, "render state layout");

} // namespace Verdaxion

#include "Core/RenderState_inl.h"
