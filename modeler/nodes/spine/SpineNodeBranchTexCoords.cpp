// The two texture layers' settings as the node's properties give them, and
// the node's side of the branch surface's texture step.

#include "nodes/spine/SpineNode.h"

#include "meshing/spine/BranchTexCoords.h"
#include "nodes/spine/SpinePart.h"

namespace
{
// Style options of both layers and of the detail clamp.
const int32_t kStyleURelative = 1;
const int32_t kStyleVRelative = 2;
const int32_t kStyleAbsolute = 3;
const int32_t kClampBoth = 0;
const int32_t kClampU = 1;
const int32_t kClampV = 2;
} // namespace

// --- settings ----------------------------------------------------------------------------------------

void CSpineNode::GatherBaseLayerSettings(TexCoordSettings& settings) const
{
    const int32_t nStyle = RecordOption(kTexBaseStyle);
    settings.uTile = RecordFloat(kTexBaseStyle + 1);
    settings.uAbsolute = nStyle == kStyleVRelative || nStyle == kStyleAbsolute;
    settings.uOffset = RecordFloat(kTexBaseStyle + 3);
    settings.vTile = RecordFloat(kTexBaseStyle + 2);
    settings.vAbsolute = nStyle == kStyleURelative || nStyle == kStyleAbsolute;
    settings.vOffset = -RecordFloat(kTexBaseStyle + 4);
    settings.twist = RecordFloat(kTexBaseStyle + 5);
    // Every other sibling twists the other way.
    if (RecordBool(kTexBaseStyle + 6) && m_uiSeedId % 2 == 0)
        settings.twist = -settings.twist;
    if (!settings.vAbsolute)
    {
        const float fSize = GetSizeScalar();
        settings.vTile *= fSize != 0.0f ? 1.0f / fSize : 0.0f;
    }
}

void CSpineNode::GatherDetailLayerSettings(TexCoordSettings& settings) const
{
    const int32_t nStyle = RecordOption(kTexDetailStyle);
    settings.uTile = RecordFloat(kTexDetailStyle + 1);
    settings.uAbsolute = nStyle == kStyleVRelative || nStyle == kStyleAbsolute;
    settings.uOffset = RecordFloat(kTexDetailStyle + 3);
    settings.vTile = RecordFloat(kTexDetailStyle + 2);
    settings.vAbsolute = nStyle == kStyleURelative || nStyle == kStyleAbsolute;
    settings.vOffset = -RecordFloat(kTexDetailStyle + 4);
    settings.twist = RecordFloat(kTexDetailStyle + 5);
    const int32_t nClamp = RecordOption(kTexDetailClampStyle);
    settings.uClamp = nClamp == kClampBoth || nClamp == kClampU;
    settings.vClamp = nClamp == kClampBoth || nClamp == kClampV;
    settings.clampLeft = RecordFloat(kTexDetailClampLeft);
    settings.clampRight = RecordFloat(kTexDetailClampRight);
    settings.clampBottom = RecordFloat(kTexDetailClampBottom);
    settings.clampTop = RecordFloat(kTexDetailClampTop);
    if (!settings.vAbsolute)
    {
        const float fSize = GetSizeScalar();
        settings.vTile *= fSize != 0.0f ? 1.0f / fSize : 0.0f;
    }
}

// --- the texture step --------------------------------------------------------------------------------

void CSpineNode::BuildBranchTexCoords(SpineLod& lod, const SpineMeshSettings& settings, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        return;
    BranchTexCoordInput input;
    input.m_nPart = nPart;
    input.m_bGrowth = IsGrowthMode();
    input.m_bWelded = (m_uSpineFlags & kFlagWelding) != 0;
    input.m_bNextLevelDropsBranch = (m_uSpineFlags & kFlagNextLodBranch) != 0;
    input.m_fStartRadius = m_fStartRadius;
    input.m_fGrowthRadius = m_fGrowthRadius;
    input.m_fSpineLength = m_fSpineLength;
    input.m_fSizeScalar = GetSizeScalar();
    const SpinePart* pFirst = m_vLods.empty() ? nullptr : m_vLods[0].m_apParts[0].get();
    if (pFirst != nullptr && pFirst->m_fLength > 0.0f)
        input.m_fGrownFraction = pFirst->m_fGrownLength / pFirst->m_fLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_pSpineEnd = &pMain->m_vSpine.back();
    input.m_nMaterial = m_nBranchMaterial;
    BranchTexCoords::Build(settings, input, part.m_vSpine, *part.m_pBranchSkin);
}
