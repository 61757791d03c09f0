/*
 * Gathers into one SpineMeshInput what the mesher needs from the node's shape, growth and mesh
 * state, its parent and its model. The settings must be read first, because the growth sync and
 * the cap's displacement source are taken from them. Values that depend on a parent or a model
 * stay at their defaults or become zero or null when there is none. The result borrows pointers
 * into the node and its model, so it must be used while they live and stay unchanged.
 */
#include "nodes/spine/SpineMeshInputReader.h"

#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpineNode.h"

#include <algorithm>
#include <iterator>

namespace
{
// A frond mesh id (-2 resolved to the parent's frond mesh when the parent
// names one; else the lookup finds nothing under -2) and its mesh record.
int32_t ResolveFrondMeshId(const CSpineNode& node, int32_t nMeshId)
{
    // Other ids, 0 included, pass through unchanged. With -2, a parent that answers 7 gives 7; a
    // parent that answers 0, or no parent, leaves -2.
    if (nMeshId != -2)
        return nMeshId;
    const CNode* pParent = node.GetParentNode();
    const int32_t nParent =
        pParent != nullptr ? pParent->GetPropertyRules().GetSecondaryMaterialIndexOf(CSpineNode::kMaterialsFrond) : 0;
    return nParent != 0 ? nParent : nMeshId;
}

const SMeshAsset* FindFrondMesh(const CSpineNode& node, int32_t nMeshId)
{
    // Id 0 means no frond mesh, so the library is not asked.
    if (nMeshId == 0)
        return nullptr;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    return pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
}

// The parent's side of the weld: a spine parent's detail layer and branch
// material.
void ReadParentWeld(const CSpineNode& node, const CNode& parent, BranchWeldInput& input)
{
    // For a parent of another kind the weld input keeps its defaults.
    const CSpineNode* pSpineParent = dynamic_cast<const CSpineNode*>(&parent);
    if (pSpineParent == nullptr)
        return;
    input.m_bParentIsSpine = true;
    ReadDetailLayerSettings(*pSpineParent, input.m_parentDetailLayer);
    // Compares the ids stored in both nodes, so both must have their branch material set before
    // this runs.
    input.m_bOtherMaterial = pSpineParent->m_mesh.m_nBranchMaterial != node.m_mesh.m_nBranchMaterial;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    input.m_bOwnDetailLayer = pAssets != nullptr && pAssets->MaterialHasDetailLayer(node.m_mesh.m_nBranchMaterial);
}
} // namespace

SpineMeshInput ReadSpineMeshInput(const CSpineNode& node, const SpineMeshSettings& settings, WeldSurface* pSurface)
{
    SpineMeshInput input;
    // The skeletons are handed over as raw pointers and the node keeps ownership; rebuilding its
    // shape would leave this input dangling.
    for (int p = 0; p < SpineShape::kPartCount; ++p)
    {
        input.m_apSkeleton[p] = node.m_shape.m_apSkeleton[p].get();
        input.m_afCutPercent[p] = node.m_shape.m_afCutPercent[p];
        input.m_aBreaks[p] = node.m_shape.m_aBreaks[p];
    }
    input.m_nBifurcationIndex = node.m_shape.m_nBifurcationIndex;
    input.m_fBifurcationPercent = node.m_shape.m_fBifurcationPercent;
    std::copy(std::begin(node.m_shape.m_afForkAlignment), std::end(node.m_shape.m_afForkAlignment),
              std::begin(input.m_afForkAlignment));
    std::copy(std::begin(node.m_shape.m_afForkRadiusJitter), std::end(node.m_shape.m_afForkRadiusJitter),
              std::begin(input.m_afForkRadiusJitter));
    // This one byte carries the forked, welding, flipped and growth switches read below.
    const uint8_t uiFlags = node.m_shape.m_uSpineFlags;
    input.m_bForked = (uiFlags & SpineShape::kFlagBifurcated) != 0;

    input.m_vPosition = node.m_vecPosition;
    input.m_vFrameSide = node.m_matFrame.Column(0);
    input.m_vStartUp = node.m_shape.m_vStartUp;
    input.m_fStartRadius = node.m_shape.m_fStartRadius;
    input.m_fGrowthRadius = node.m_growth.m_fGrowthRadius;
    input.m_fSizeScalar = node.GetSizeScalar();
    input.m_fSpineLength = node.m_shape.m_fSpineLength;
    input.m_fWeldDistance = node.m_mesh.m_fWeldDistance;
    input.m_fParentRadiusAux = node.m_fParentRadiusAux;
    input.m_fSink = node.GetScaledSink();
    input.m_bWelding = (uiFlags & SpineShape::kFlagWelding) != 0;
    input.m_bOrientationFlipped = (uiFlags & SpineShape::kFlagOrientationFlipped) != 0;
    input.m_nBranchMaterial = node.m_mesh.m_nBranchMaterial;
    input.m_nFrondMaterial = node.m_mesh.m_nFrondMaterial;
    input.m_nFrondMesh = node.m_mesh.m_nFrondMesh;
    // A missing record counts as id 0 and so gives no frond mesh.
    const NodePropertyRecord* pMesh = node.Records().GetPropertyRecord(CSpineNode::kMaterialsFrond);
    input.m_nFrondMeshId = ResolveFrondMeshId(node, pMesh != nullptr ? pMesh->GetSecondIndex() : 0);
    input.m_pFrondMesh = FindFrondMesh(node, input.m_nFrondMeshId);

    CNodeTreeModel* pModel = node.GetTreeModel();
    CNode* pParent = node.GetParentNode();
    input.m_bGrowth = (uiFlags & SpineShape::kFlagGrowthMode) != 0;
    input.m_fGrowthRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0f;
    input.m_nGrowthAge = node.m_growth.m_nGrowthAge;
    // A node whose generator is at level 1 never syncs with its parent, even if it has one.
    input.m_bParentSync = pParent != nullptr && node.m_pGenerator != nullptr && node.m_pGenerator->GetLevel() > 1;
    // The parent's scale is fetched only for sync option 2; otherwise the field keeps its default.
    if (input.m_bParentSync && settings.m_nGrowthSyncWith == 2)
        input.m_fParentSpineScale = pParent->GetSpineScale();
    input.m_fGrowthFactor = node.m_growth.m_fGrowthFactor;
    input.m_fGrowthRadiusFactor = node.m_growth.m_fGrowthRadiusFactor;
    input.m_vGrowthOffset = node.m_growth.m_vGrowthOffset;

    if (pParent != nullptr)
    {
        // The position edit is added so that the parent's wind is sampled where the edited node
        // sits: a start of 0.4 with an edit of 0.1 samples at 0.5.
        const float fStart = node.m_fAbsoluteStartPercent + node.Edits().GetEditValue(&NodeEditRecord::m_pPosition);
        pParent->GetWindDataAt(input.m_afParentWind, fStart, node.m_uiSeedId, input.m_nParentWindLevel);
    }
    std::copy(std::begin(node.m_mesh.m_afWindData), std::end(node.m_mesh.m_afWindData), std::begin(input.m_afWindData));
    input.m_nWindLevel = node.m_mesh.m_nWindLevel;

    // Only a welding node welds, and nothing turns welding on while it meshes.
    if (pParent != nullptr && input.m_bWelding)
    {
        // Without welding or a parent, both the surface and the weld input keep their defaults,
        // whatever the caller passed.
        input.m_pWeldSurface = pSurface;
        ReadParentWeld(node, *pParent, input.m_weld);
    }
    // The cap is built at a fixed growth scale of 1 here.
    input.m_capBuild = ReadCapBuildInput(pModel, settings.m_nCapDisplacementSource, node.m_mesh.m_nCapMaterial, 1.0f);
    input.m_pConsole = &node.GetHostServices();
    input.m_pName = node.GetName();
    return input;
}
