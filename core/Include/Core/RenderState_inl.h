/*
 * Gives a new state its default values and passes text addresses through the record slots, which
 * copy them byte-wise and take no ownership of the text.
 */
#pragma once

// Inline definitions of Core/RenderState.h.

#include <cstring>

namespace Verdaxion
{

inline SRenderState::SRenderState(void)
{
    // Everything not listed below is zero; the declaration starts empty.
    SVertexDecl sEmpty;
    // Clearing the whole object also zeroes the filler bytes, but it wipes the declaration's 0xFF
    // markers as well. The empty declaration must be assigned afterwards, since zero bytes would
    // read as full-float position data.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    m_sVertexDecl = sEmpty;

    for (int i = 0; i < 3; ++i)
    {
        m_afAmbientColor[i] = 1.0f;
        m_afDiffuseColor[i] = 1.0f;
        m_afSpecularColor[i] = 1.0f;
    }
    // The third component stays at 0 from the clearing above, unlike the other colours.
    m_afTransmissionColor[0] = 1.0f;
    m_afTransmissionColor[1] = 1.0f;
    m_fDiffuseScalar = 1.0f;
    m_fShininess = 30.0f;
    m_fTransmissionShadowBrightness = 0.2f;
    m_fTransmissionViewDependency = 0.5f;
    m_fBranchSeamSmoothingWeight = 1.0f;
    m_fAlphaScalar = 1.4f;
    m_bFadeToBillboard = 1;
}

inline const char* SRenderState::GetTexture(int nIndex) const
{
    if (nIndex < 0 || nIndex >= RENDER_STATE_TEXTURE_COUNT)
        return nullptr;
    return m_asTextures[nIndex].GetPointer<const char>( );
}

inline void SRenderState::SetTexture(int nIndex, const char* pText)
{
    // An index outside 0 to 7 is ignored without notice, matching the null that GetTexture returns
    // for it.
    if (nIndex >= 0 && nIndex < RENDER_STATE_TEXTURE_COUNT)
        m_asTextures[nIndex].SetPointer(pText);
}

inline const char* SRenderState::GetName(void) const
{
    return m_sName.GetPointer<const char>( );
}

inline void SRenderState::SetName(const char* pText)
{
    m_sName.SetPointer(pText);
}

inline const char* SRenderState::GetUserData(void) const
{
    return m_sUserData.GetPointer<const char>( );
}

inline void SRenderState::SetUserData(const char* pText)
{
    m_sUserData.SetPointer(pText);
}

} // namespace Verdaxion
