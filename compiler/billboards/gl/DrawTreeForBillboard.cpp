// Drawing a level of detail of a tree for the billboard renders and the
// effect preview.

#include "billboards/gl/DrawTreeForBillboard.h"

#include "ZelMatrix3.h"
#include "ZelProperty.h"
#include "billboards/gl/DrawGeometryMap.h"
#include "settings/CSettingsTree.h"

#include <GL/glew.h>

#include <initializer_list>

namespace
{
const int32_t kLayerNormal = 1;
const int32_t kLayerPreview = 6;
const float kAlphaTestReference = 0.3f;

bool HasMultisample()
{
    return GLEW_ARB_multisample != 0;
}

// Multisampling and alpha-to-coverage switch as a pair; without the extension this does nothing.
void SetMultisample(bool bOn)
{
    if (!HasMultisample())
        return;
    if (bOn)
    {
        glEnable(GL_MULTISAMPLE_ARB);
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
    }
    else
    {
        glDisable(GL_MULTISAMPLE_ARB);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
    }
}
} // namespace

void DrawTreeForBillboard(const CSettingsTree& tree, int32_t nLayer, float fAngle, bool bHorizontal, bool bCoverage,
                          const std::vector<uint32_t>* pHighlighted, bool bUnified)
{
    const SCompilerTreeRecord& record = tree.GetRecord();
    if (record.m_vLods.empty())
        return;
    const SCompilerLod& lod = nLayer == kLayerPreview ? record.m_vLods.front() : record.m_vLods.back();

    // Saves the enable flags only, which also covers the texturing switched on by DrawGeometryMap;
    // the alpha and blend functions set below stay in force after the pop.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    SetMultisample(false);

    ZelMatrix3 normalMatrix;
    normalMatrix.SetIdentity();
    ZelMatrix3 facingMatrix;
    facingMatrix.SetIdentity();
    if (bHorizontal)
    {
        normalMatrix.RotateX(90.0f);
    }
    else
    {
        // Facing cards turn with the camera of the view.
        facingMatrix.RotateZ(-fAngle);
        facingMatrix.RotateX(90.0f);
        // The diffuse and preview layers never read the normal matrix, so only the normal layer
        // needs the turn.
        if (nLayer == kLayerNormal)
            normalMatrix.RotateZ(fAngle);
    }

    if (nLayer == kLayerNormal)
    {
        // The billboard renderer draws normals with an equal depth test over a diffuse pass, which
        // has already cut away the transparent texels.
        glDisable(GL_ALPHA_TEST);
    }
    else if (nLayer == kLayerPreview)
    {
        SetMultisample(true);
    }
    else
    {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, kAlphaTestReference);
    }

    // Overrides the layer's state above: every surface blends over the others instead of hiding
    // them, so two half-opaque white ones build up 0.5 and then 0.75.
    if (bCoverage)
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        SetMultisample(false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // The exponent falls as the scalar rises: 1 gives 1, 0.5 gives 1.5.
    const float fAlphaExponent = 2.0f - tree.GetPropertyByNumber(CSettingsTree::BILLBOARD_ALPHA_SCALAR)->GetFloat();

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Multiplies onto the caller's modelview matrix, so the view must be set before this call.
    glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    for (int nMap : {SCompilerLod::BRANCH, SCompilerLod::BRANCH_BLENDED, SCompilerLod::CAP, SCompilerLod::FROND,
                     SCompilerLod::LEAF, SCompilerLod::LEAF_GROUP2, SCompilerLod::MESH})
        DrawGeometryMap(nLayer, lod.m_amapGeometry[nMap], record.m_vMaterials, record.m_vColorSets, normalMatrix,
                        fAlphaExponent, nullptr, pHighlighted, bUnified, bCoverage);
    // Facing leaves alone get the facing matrix, which is still the identity in the horizontal
    // view.
    for (int nMap : {SCompilerLod::FACING_LEAF, SCompilerLod::FACING_LEAF_GROUP2})
        DrawGeometryMap(nLayer, lod.m_amapGeometry[nMap], record.m_vMaterials, record.m_vColorSets, normalMatrix,
                        fAlphaExponent, &facingMatrix, pHighlighted, bUnified, bCoverage);
    glPopMatrix();
    glPopAttrib();
    // Has to follow the pop, which may bring multisampling back from the saved flags.
    SetMultisample(false);
}
