// The node's side of the branch surface's rings: the skin, the flares and
// the skeleton's values handed to the ring stage; and the ring vertex the
// weld reads between two ring vertices.

#include "nodes/spine/SpineNode.h"

#include "meshing/FlareProfile.h"
#include "meshing/spine/BranchRings.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cmath>

bool CSpineNode::AsksForQuads() const
{
    CNodeTreeModel* pModel = GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    return pDraw != nullptr && pDraw->GetQuadBranches();
}

bool CSpineNode::BuildBranchRings(SpineLod& lod, const SpineMeshSettings& settings, float h, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        part.m_pBranchSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pBranchSkin;
    skin.SetAnchor(m_vecPosition, false);
    if (m_fStartRadius == 0.0f)
        SetStateFlag(kStateHasSkin, false);

    PlaceFlares(lod, nPart);
    // Only the spine itself is flared, not the forks.
    std::vector<SkinFlare> vFlares;
    if (nPart == 0)
        for (const Flare& flare : part.m_vFlares)
            vFlares.push_back(ToSkinFlare(flare));

    const bool bForked = IsBifurcated();
    BranchRingInput input;
    input.m_nPart = nPart;
    input.m_fLevel = h;
    input.m_bForked = bForked;
    input.m_bGrowth = IsGrowthMode();
    input.m_fStartRadius = m_fStartRadius;
    input.m_fGrowthRadius = m_fGrowthRadius;
    input.m_fSizeScalar = GetSizeScalar();
    input.m_fSpineLength = m_fSpineLength;
    input.m_fForkRadiusJitter = nPart > 0 ? m_afForkRadiusJitter[nPart - 1] : 0.0f;
    input.m_fGrownLength = part.m_fGrownLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_nForkRingCount = pMain->m_vSpine.back().m_nRingVertexCount;
    if (!BranchRings::Build(settings, input, vFlares, part.m_vSpine, skin, m_computeBounds))
        return false;

    const std::vector<SpineVertex>& spine = part.m_vSpine;
    if (bForked && nPart == 0 && !spine.empty())
        lod.m_vBifurcationPoint = spine.back().m_vPosition + lod.m_vBifurcationAxis * lod.m_fBifurcationRadius *
                                                                 RecordFloat(kBifurcationDistance);
    return true;
}

float CSpineNode::InterpolateRingVertex(const SpineLod& lod, float fX, int nRing, NodeSkinVertex& vertex,
                                        NodeSkinVertexExtra& extra) const
{
    const SpinePart& part = *lod.m_apParts[0];
    const SpineVertex& point = part.m_vSpine[static_cast<size_t>(nRing)];
    const int32_t n = point.m_nRingVertexCount;
    const float y = static_cast<float>(n - 1) * fX;
    const int32_t c = std::max(static_cast<int32_t>(y), 0);
    const int32_t c1 = std::min(c + 1, n - 1);
    const float w = y - static_cast<float>(c);
    const NodeSkinVertex& a = part.m_pBranchSkin->GetVertices()[point.m_nFirstRingVertex + c];
    const NodeSkinVertex& b = part.m_pBranchSkin->GetVertices()[point.m_nFirstRingVertex + c1];
    const NodeSkinVertexExtra& ea = part.m_pBranchSkin->GetExtras()[point.m_nFirstRingVertex + c];
    const NodeSkinVertexExtra& eb = part.m_pBranchSkin->GetExtras()[point.m_nFirstRingVertex + c1];
    auto lerp = [w](const float* pA, const float* pB, float* pOut, int nCount) {
        for (int k = 0; k < nCount; ++k)
            pOut[k] = pA[k] + (pB[k] - pA[k]) * w;
    };
    lerp(a.m_afPosition, b.m_afPosition, vertex.m_afPosition, 3);
    lerp(a.m_afTexCoord, b.m_afTexCoord, vertex.m_afTexCoord, 2);
    lerp(a.m_afWindNonBranch, b.m_afWindNonBranch, vertex.m_afWindNonBranch, 2);
    lerp(&a.m_fWindNonBranchZ, &b.m_fWindNonBranchZ, &vertex.m_fWindNonBranchZ, 1);
    lerp(a.m_afTangent, b.m_afTangent, vertex.m_afTangent, 3);
    lerp(a.m_afBinormal, b.m_afBinormal, vertex.m_afBinormal, 3);
    lerp(a.m_afDetailTexCoord, b.m_afDetailTexCoord, vertex.m_afDetailTexCoord, 2);
    lerp(a.m_afBlendDetailTexCoord, b.m_afBlendDetailTexCoord, vertex.m_afBlendDetailTexCoord, 2);
    lerp(a.m_afBlendTexCoord, b.m_afBlendTexCoord, vertex.m_afBlendTexCoord, 3);
    lerp(a.m_afNormal, b.m_afNormal, vertex.m_afNormal, 3);
    lerp(ea.m_afDetailSource, eb.m_afDetailSource, extra.m_afDetailSource, 2);
    lerp(ea.m_afBaseUSpan, eb.m_afBaseUSpan, extra.m_afBaseUSpan, 2);
    lerp(ea.m_afDetailUSpan, eb.m_afDetailUSpan, extra.m_afDetailUSpan, 2);
    return extra.m_afDetailSource[0];
}
