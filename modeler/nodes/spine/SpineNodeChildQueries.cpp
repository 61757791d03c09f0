// What a spine answers its children and the tree model: the wind values a
// child inherits where it sits, the span the generation algorithms spread
// children over, the wind edits cleared on a reset, whether the node waits
// for the collection meshes, its bounds with the skins it shows, and its
// share of the tree's wind anchors.

#include "nodes/spine/SpineNode.h"

#include "ZelBox.h"
#include "node/ActiveForceReadsCollection.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"
#include "nodes/spine/SpineSegmentSearch.h"

#include <algorithm>
#include <cmath>

namespace
{
// Template order: "Bifurcation:Adjust frequency", "Wind:Fronds:Ripple scale".
const int kBifurcationAdjustFrequencyIndex = 147;
const int kFrondRippleScaleIndex = 137;
// Mesh id of a frond mesh taken from the parent.
const int kInheritedMesh = -2;

// A packed wind slot: the whole parts interpolate (and stay whole), the
// fraction is the lower point's.
float InterpolatePacked(float fLower, float fUpper, float t)
{
    const float fLowerWhole = std::trunc(fLower);
    const float fUpperWhole = std::trunc(fUpper);
    return std::trunc(fLowerWhole + (fUpperWhole - fLowerWhole) * t) + (fLower - fLowerWhole);
}

void ExpandBySkin(const NodeSkin* pSkin, ZelBox& box)
{
    if (pSkin != nullptr)
        pSkin->ExpandBounds(box);
}
} // namespace

// --- wind ----------------------------------------------------------------------------------------------

void CSpineNode::GetWindDataAt(float afResult[4], float fPercent, uint32_t uiSeedId, int& nLevel) const
{
    std::fill(afResult, afResult + 4, 0.0f);
    nLevel = m_mesh.m_nWindLevel;
    if (m_mesh.m_vLods.empty())
        return;
    const float x = fPercent * (m_shape.IsGrowthMode() ? GetSpineScale() : 1.0f);
    const SpineSegmentSearch search = SegmentSearch();
    const int nPart = search.ChoosePart(x, uiSeedId);
    const SpineVertex* pLater = nullptr;
    const SpineVertex* pEarlier = nullptr;
    float t = 0.0f;
    int nLater = 0;
    int nEarlier = 0;
    bool bFound = search.FindSegment(x, pLater, pEarlier, t, nullptr, nPart, nLater, nEarlier, false);
    if (!bFound && m_shape.IsGrowthMode())
        bFound = search.FindSegment(x, pLater, pEarlier, t, nullptr, nPart, nLater, nEarlier, true);
    if (!bFound)
        return;
    const float* pLower = pEarlier->m_afWind;
    const float* pUpper = pLater->m_afWind;
    for (int i : {1, 3})
        afResult[i] = pLower[i] + (pUpper[i] - pLower[i]) * t;
    for (int i : {0, 2})
        afResult[i] = InterpolatePacked(pLower[i], pUpper[i], t);
}

void CSpineNode::CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || IsCulled() || Flags().IsNodeDeleted())
        return;
    if (m_mesh.m_nWindLevel == 1)
    {
        vSum += m_vecPosition;
        ++nCount;
        fMaxLength = std::max(fMaxLength, m_shape.m_fSpineLength);
    }
    CNode::CollectWindExtents(vSum, nCount, fMaxLength);
}

void CSpineNode::ResetGeneration()
{
    const int anWindEdits[] = {kWindWeight, kWindRotation, kFrondRippleScaleIndex};
    for (int nIndex : anWindEdits)
        Edits().ClearRecordEdit(nIndex);
    CNode::ResetGeneration();
}

// --- what children inherit and where they go -------------------------------------------------------

void CSpineNode::GetPlacementLimits(int& nCount, float& fScale) const
{
    if (RecordValues().Bool(kBifurcationAdjustFrequencyIndex) && m_shape.IsBifurcated())
    {
        nCount = 2;
        fScale = m_shape.m_fBifurcationPercent;
        return;
    }
    nCount = 1;
    fScale = 1.0f;
}

// --- collections ---------------------------------------------------------------------------------------

bool CSpineNode::TakesPartInPass(int nPass) const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // Later passes take everything; without collections nothing waits.
    if (nPass != 0 || pAssets == nullptr || !pAssets->HasMeshCollection())
        return true;
    if (m_pGenerator != nullptr && m_pGenerator->AnyCollectionEnabled())
        return true;
    if (ActiveForceReadsCollection(*this, *pAssets))
        return false;
    if (!RecordValues().Bool(kGeometryTypesFrond))
        return true;
    int nMesh = GetMeshId();
    if (nMesh == kInheritedMesh)
    {
        const CNode* pParent = GetParentNode();
        nMesh = pParent != nullptr ? pParent->GetPropertyRules().GetSecondaryMaterialIndexOf(kMaterialsFrond) : 0;
    }
    return nMesh == 0 || !pAssets->IsMeshCollection(nMesh);
}

// --- bounds ----------------------------------------------------------------------------------------------

void CSpineNode::ExpandBounds(ZelBox& box) const
{
    CNode::ExpandBounds(box);
    if (!IsActiveInTree())
        return;
    for (const SpineLod& lod : m_mesh.m_vLods)
    {
        for (int p = 0; p < m_shape.VisitedPartCount(); ++p)
        {
            const SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            if (!lod.m_bNoBranch)
                ExpandBySkin(pPart->m_pBranchSkin.get(), box);
            if (!lod.m_bNoFronds)
            {
                const NodeSkin* pMesh = pPart->m_pFrondMeshSkin.get();
                ExpandBySkin(pMesh != nullptr && pMesh->GetVertexCount() > 0 ? pMesh : pPart->m_pFrondSkin.get(),
                             box);
            }
            if (!lod.m_bNoCap && pPart->m_pCap)
                ExpandBySkin(&pPart->m_pCap->m_sSkin, box);
        }
    }
}
