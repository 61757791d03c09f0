/*
 * Turns the geometry blocks of one map into immediate-mode triangles, choosing texture, fragment
 * program and vertex colour per material. Each block first passes the index checks, then binds its
 * state for the diffuse or the normal path, then sends its vertices, and finally switches off the
 * program and the second texture unit so that the next block starts clean. Preview follows the
 * diffuse path with its own program and a flat grey. Blending, depth and alpha test are left as
 * the caller set them.
 */
#include "billboards/gl/DrawGeometryMap.h"

#include "ZelMatrix3.h"
#include "billboards/gl/SolidTextures.h"
#include "gl/ZelGlTexture.h"
#include "render/gl/FragmentPrograms.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace
{
const int32_t kLayerDiffuse = 0;
const int32_t kLayerPreview = 6;
const float kPreviewHighlighted = 1.0f;
const float kPreviewOther = 0.2f;

enum EProgram
{
    PROGRAM_LIT = 0,
    PROGRAM_LIT_DETAIL = 1,
    PROGRAM_NORMAL = 3,
    PROGRAM_PREVIEW = 4,
    PROGRAM_SILHOUETTE = 6
};

// One byte of a packed colour as 0 to 1; the callers below use shifts 0, 8 and 16 for red, green
// and blue, and 24 for alpha.
float Byte(uint32_t uiColor, int nShift)
{
    return static_cast<float>((uiColor >> nShift) & 0xffu) / 255.0f;
}

// A vector taken to the view: the row vector times the matrix, then
// (x, z, -y), normalised unless it is zero.
ZelVector3 ToView(const ZelMatrix3& matrix, const ZelVector3& v)
{
    // With the identity matrix a normal of (0, -1, 0) becomes (0, 0, 1), so a surface facing a
    // viewer who looks along +Y points along view Z.
    const ZelVector3 turned = matrix * v;
    ZelVector3 view(turned.x, turned.z, -turned.y);
    const float fLength = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    if (fLength > 0.0f)
        view = view * (1.0f / fLength);
    return view;
}

// The cast relies on the caller having already skipped negative material indices.
bool IsHighlighted(const std::vector<uint32_t>* pHighlighted, int32_t nMaterial)
{
    return pHighlighted != nullptr &&
           std::find(pHighlighted->begin(), pHighlighted->end(), static_cast<uint32_t>(nMaterial)) !=
               pHighlighted->end();
}

// GLEW leaves an entry point null when the driver lacks it, so these must be tested before any
// call through them.
bool HasMultitexture()
{
    return glActiveTextureARB != nullptr && glMultiTexCoord2fARB != nullptr && glMultiTexCoord3fARB != nullptr;
}
} // namespace

void DrawGeometryMap(int32_t nLayer, const CompilerGeometryMap& map, const std::vector<SCompilerMaterial>& vMaterials,
                     const std::vector<SCompilerColorSet>& vColorSets, const ZelMatrix3& normalMatrix,
                     float fAlphaExponent, const ZelMatrix3* pFacingMatrix, const std::vector<uint32_t>* pHighlighted,
                     bool bUnified, bool bCoverage)
{
    // Stays 0 without the extension; the places that use it test for the same extension.
    GLfloat fMaxAnisotropy = 0.0f;
    if (GLEW_EXT_texture_filter_anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMaxAnisotropy);
    const bool bPreview = nLayer == kLayerPreview;
    const int32_t nEffectiveLayer = bPreview ? kLayerDiffuse : nLayer;
    const bool bMultitexture = HasMultitexture();
    static const SCompilerColorSet s_defaultColorSet;

    for (const auto& entry : map)
    {
        const int32_t nMaterial = entry.first;
        const SCompilerGeometry& block = entry.second;
        if (block.m_vVertices.empty() || block.m_vIndices.empty())
            continue;
        if (nMaterial < 0 || static_cast<size_t>(nMaterial) >= vMaterials.size())
            continue;
        const SCompilerMaterial& material = vMaterials[static_cast<size_t>(nMaterial)];
        // A negative index turns into a huge number here, which is why the sign is tested
        // separately below before this value is used.
        const size_t nColorSet = static_cast<size_t>(material.m_nColorSetIndex);
        const SCompilerColorSet& colorSet =
            material.m_nColorSetIndex >= 0 && nColorSet < vColorSets.size() ? vColorSets[nColorSet] : s_defaultColorSet;
        const float r = Byte(colorSet.m_uiDiffuse, 0);
        const float g = Byte(colorSet.m_uiDiffuse, 8);
        const float b = Byte(colorSet.m_uiDiffuse, 16);

        const ZelTexture& diffuse = material.m_aLayerTextures[SCompilerMaterial::LAYER_DIFFUSE];
        const ZelTexture& normal = material.m_aLayerTextures[SCompilerMaterial::LAYER_NORMAL];
        const ZelTexture& detail = material.m_aLayerTextures[SCompilerMaterial::LAYER_DETAIL];
        // The billboard takes its effects from the material's last effect LOD; unless shaders are
        // unified, the normal map counts only if lighting is 1 there.
        const SEffectLod lastEffects = material.m_vEffectLods.empty() ? SEffectLod() : material.m_vEffectLods.back();
        const bool bUseNormalMap = (bUnified || lastEffects.m_anEffects[SEffectLod::LIGHTING] == 1) && normal.IsLoaded();

        bool bSecondUnit = false;
        float fAlphaFactor = 1.0f;
        if (nEffectiveLayer == kLayerDiffuse)
        {
            // A first choice only: a loaded detail texture replaces the lit program further down.
            UseFragmentProgram(bCoverage ? PROGRAM_SILHOUETTE : (bPreview ? PROGRAM_PREVIEW : PROGRAM_LIT));
            if (diffuse.IsLoaded())
            {
                glEnable(GL_TEXTURE_2D);
                ZelBindTexture(diffuse);
                if (!bPreview && !bCoverage && detail.IsLoaded() && bMultitexture)
                {
                    // Unit 0 must be active again afterwards, because the later texture binds and
                    // the anisotropy setting act on the active unit.
                    glActiveTextureARB(GL_TEXTURE1_ARB);
                    glEnable(GL_TEXTURE_2D);
                    ZelBindTexture(detail);
                    UseFragmentProgram(PROGRAM_LIT_DETAIL);
                    if (GLEW_EXT_texture_filter_anisotropic)
                        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, fMaxAnisotropy);
                    glActiveTextureARB(GL_TEXTURE0_ARB);
                    bSecondUnit = true;
                }
            }
            else
            {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, SharedWhiteTexture());
            }
            // Environment parameters are shared by all fragment programs, so this reaches
            // whichever one was chosen above.
            if (glProgramEnvParameter4fARB != nullptr)
                glProgramEnvParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, 1.0f,
                                           bPreview ? colorSet.m_fDiffuseAlphaScalar : fAlphaExponent, 0.0f, 0.0f);
        }
        else
        {
            glDisable(GL_TEXTURE_2D);
            // The brightest ambient channel times the ambient alpha, over the light scalar, capped
            // at 1: 0.5 with alpha 1 and scalar 2 gives 0.25, while scalar 0.25 would give 2 and
            // becomes 1.
            const float fMaxAmbient =
                std::max(std::max(Byte(colorSet.m_uiAmbient, 0), Byte(colorSet.m_uiAmbient, 8)), Byte(colorSet.m_uiAmbient, 16));
            // A light scalar of 0 or less would divide by zero: full alpha.
            fAlphaFactor = colorSet.m_fLightScalar > 0.0f
                               ? std::min(fMaxAmbient * Byte(colorSet.m_uiAmbient, 24) / colorSet.m_fLightScalar, 1.0f)
                               : 1.0f;
            UseFragmentProgram(PROGRAM_NORMAL);
            glEnable(GL_TEXTURE_2D);
            if (bUseNormalMap)
                ZelBindTexture(normal);
            else
                glBindTexture(GL_TEXTURE_2D, SharedFlatNormalTexture());
        }

        if (bPreview)
        {
            // Set once per block: the vertex loop sends no colour in preview, so this one holds
            // for all its triangles.
            const float v = IsHighlighted(pHighlighted, nMaterial) ? kPreviewHighlighted : kPreviewOther;
            glColor4f(v, v, v, 1.0f);
        }
        // Acts on the texture now bound to unit 0, so it has to follow the binds above.
        if (GLEW_EXT_texture_filter_anisotropic)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, fMaxAnisotropy);

        const std::vector<SCompilerVertex>& vVertices = block.m_vVertices;
        const std::vector<uint32_t>& vIndices = block.m_vIndices;
        glBegin(GL_TRIANGLES);
        // Adding 2 to i rather than taking 2 from the unsigned size avoids a wrap for tiny lists.
        // Leftover indices are dropped: 8 indices give triangles at 0 and 3.
        for (size_t i = 0; i + 2 < vIndices.size(); i += 3)
        {
            if (vIndices[i] >= vVertices.size() || vIndices[i + 1] >= vVertices.size() ||
                vIndices[i + 2] >= vVertices.size())
                continue;
            // glVertex3f emits the vertex with the current attributes, so colour and texture
            // coordinates must be sent before it.
            for (size_t k = i; k < i + 3; ++k)
            {
                const SCompilerVertex& v = vVertices[vIndices[k]];
                if (!bPreview && nEffectiveLayer == kLayerDiffuse)
                {
                    const float ao = v.m_fAmbientOcclusion;
                    glColor4f(ao * r, ao * g, ao * b, 1.0f);
                }
                else if (!bPreview)
                {
                    const ZelVector3 n = ToView(normalMatrix, v.m_vNormal);
                    if (bMultitexture)
                    {
                        const ZelVector3 t = ToView(normalMatrix, v.m_vTangent);
                        const ZelVector3 bi = ToView(normalMatrix, v.m_vBinormal);
                        glMultiTexCoord3fARB(GL_TEXTURE1_ARB, t.x, t.y, t.z);
                        glMultiTexCoord3fARB(GL_TEXTURE2_ARB, bi.x, bi.y, bi.z);
                        glMultiTexCoord3fARB(GL_TEXTURE3_ARB, n.x, n.y, n.z);
                    }
                    // Maps each component from -1..1 to 0..1, so a normal of (0, 0, 1) is stored
                    // as (0.5, 0.5, 1).
                    glColor4f((n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f, (n.z + 1.0f) * 0.5f, fAlphaFactor);
                }
                glTexCoord2f(v.m_vTexCoord.x, v.m_vTexCoord.y);
                if (bSecondUnit)
                    glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.m_vDetailTexCoord.x, v.m_vDetailTexCoord.y);
                // Only the offset is turned and the anchor added afterwards, so a facing card
                // swings about its anchor instead of about the tree's origin.
                const ZelVector3 offset = pFacingMatrix != nullptr ? (*pFacingMatrix) * v.m_vPosition : v.m_vPosition;
                const ZelVector3 p = v.m_vAnchor + offset;
                glVertex3f(p.x, p.y, p.z);
            }
        }
        glEnd();

        DisableFragmentProgram();
        // Without this, unit 1 would keep texturing for following blocks that have no detail
        // layer.
        if (bSecondUnit)
        {
            glActiveTextureARB(GL_TEXTURE1_ARB);
            glDisable(GL_TEXTURE_2D);
            glActiveTextureARB(GL_TEXTURE0_ARB);
        }
    }
}
