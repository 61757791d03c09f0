#include "nodes/spine/SpineMeshSettingsReader.h"

#include "HostServices.h"
#include "meshing/spine/TruncateCount.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineFrondSettingsReader.h"
#include "nodes/spine/SpineNode.h"

#include <algorithm>

namespace
{
float ReadFloat(const CSpineNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool ReadBool(const CSpineNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

int32_t ReadOption(const CSpineNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

SpineMeshCurve ReadCurve(const CSpineNode& node, int nIndex)
{
    SpineMeshCurve curve;
    curve.m_pRecord = node.GetPropertyRecord(nIndex);
    curve.m_pConsole = &node.GetHostServices();
    return curve;
}
} // namespace

SpineMeshSettings ReadSpineMeshSettings(const CSpineNode& node)
{
    SpineMeshSettings settings;
    const NodePropertyRecord* pLength = node.GetPropertyRecord(CSpineNode::kSegmentsLength);
    settings.m_nLengthSegments = pLength != nullptr ? pLength->GetInt() : 0;
    settings.m_fLengthSegments = ReadFloat(node, CSpineNode::kSegmentsLength);
    settings.m_pLengthDistribution = pLength;
    settings.m_fSampleMultiplier = ReadFloat(node, CSpineNode::kSegmentsMultiplier);
    if (const ModelComputeState* pState = node.GetModelComputeState())
    {
        if (pState->m_bInteractionInProgress && pState->m_bDegradationEnabled)
            settings.m_fInteractiveSampleScalar = pState->m_fInteractiveSegmentsScalar;
    }
    settings.m_lodLengthSegments = ReadCurve(node, CSpineNode::kLodLengthSegments);
    const NodePropertyRecord* pWeld = node.GetPropertyRecord(CSpineNode::kSegmentsWeld);
    settings.m_nWeldSegments = pWeld != nullptr ? pWeld->GetInt() : 0;
    settings.m_nWeldingStyle = ReadOption(node, CSpineNode::kWeldingStyle);
    settings.m_bWeldingEnabled = ReadBool(node, CSpineNode::kWeldingEnabled);
    settings.m_fBifurcationDistance = ReadFloat(node, CSpineNode::kBifurcationDistance);
    settings.m_fFrondStart = ReadFloat(node, CSpineNode::kFrondStart);
    settings.m_fFrondEnd = ReadFloat(node, CSpineNode::kFrondEnd);
    settings.m_bAdjustFrondStart = ReadBool(node, CSpineNode::kBifurcationAdjustFrondStart);
    const NodePropertyRecord* pFrondMaterial = node.GetPropertyRecord(CSpineNode::kMaterialsFrond);
    settings.m_bFrondGeometry = pFrondMaterial != nullptr && pFrondMaterial->GetSecondIndex() != 0;
    settings.m_bBranch = ReadBool(node, CSpineNode::kGeometryTypesBranch);
    settings.m_bFronds = ReadBool(node, CSpineNode::kGeometryTypesFrond);
    const NodePropertyRecord* pKeep = node.GetPropertyRecord(CSpineNode::kLodKeepOverride);
    settings.m_nLodKeepOverride = pKeep != nullptr ? pKeep->GetEditValue().GetInt() : 0;
    settings.m_bLodKeepFronds = ReadBool(node, CSpineNode::kLodKeepOverride);
    settings.m_fLodBranchVolumeThreshold = ReadFloat(node, CSpineNode::kLodBranchVolumeThreshold);
    settings.m_lodBranchVolumeThreshold = ReadCurve(node, CSpineNode::kLodBranchVolumeThreshold);
    settings.m_fLodFrondAreaThreshold = ReadFloat(node, CSpineNode::kLodFrondAreaThreshold);
    settings.m_lodFrondAreaThreshold = ReadCurve(node, CSpineNode::kLodFrondAreaThreshold);
    const NodePropertyRecord* pFrondCount = node.GetPropertyRecord(CSpineNode::kFrondCount);
    settings.m_nFrondCount = pFrondCount != nullptr ? pFrondCount->GetInt() : 0;
    settings.m_lodFrondCount = ReadCurve(node, CSpineNode::kLodFrondCount);

    settings.m_nSegmentsStyle = ReadOption(node, CSpineNode::kSegmentsStyle);
    const NodePropertyRecord* pRadial = node.GetPropertyRecord(CSpineNode::kSegmentsRadial);
    settings.m_nRadialSegments = pRadial != nullptr ? pRadial->GetInt() : 0;
    settings.m_fRadialSegments = ReadFloat(node, CSpineNode::kSegmentsRadial);
    settings.m_fSegmentsMultiplier = ReadFloat(node, CSpineNode::kSegmentsMultiplier);
    if (const ModelComputeState* pState = node.GetModelComputeState())
    {
        if (pState->m_bDegradedMode)
            settings.m_fSegmentsMultiplier *= pState->m_fDegradedSegmentsScalar;
        if (pState->IsDegrading())
            settings.m_fSegmentsMultiplier *= pState->m_fInteractiveSegmentsScalar;
    }
    settings.m_lodRadialSegments = ReadCurve(node, CSpineNode::kLodRadialSegments);
    settings.m_lodSegmentMultiplier = ReadCurve(node, CSpineNode::kLodSegmentMultiplier);
    settings.m_radialSegments = ReadCurve(node, CSpineNode::kSegmentsRadial);
    settings.m_branchRadius = ReadCurve(node, CSpineNode::kBranchRadius);
    settings.m_fBranchRoll = ReadFloat(node, CSpineNode::kBranchRoll);
    settings.m_fForkRadiusScale = ReadFloat(node, CSpineNode::kBifurcationRadiusScale);
    settings.m_afForkSideRadiusScale[0] = ReadFloat(node, CSpineNode::kBifurcationLeftRadiusScale);
    settings.m_afForkSideRadiusScale[1] = ReadFloat(node, CSpineNode::kBifurcationRightRadiusScale);
    settings.m_bCap = ReadBool(node, CSpineNode::kGeometryTypesCap);
    settings.m_bQuads = node.AsksForQuads();
    settings.m_pFlareAcross = node.GetPropertyRecord(CSpineNode::kBranchFlaresLength);
    settings.m_pFlareAlong = node.GetPropertyRecord(CSpineNode::kBranchFlaresHeight);
    settings.m_pConsole = &node.GetHostServices();
    settings.m_fLightSeamReduction = ReadFloat(node, CSpineNode::kBranchLightSeamReduction);
    settings.m_lightSeamReduction = ReadCurve(node, CSpineNode::kBranchLightSeamReduction);

    for (TexCoordSettings* pLayer : {&settings.m_baseLayer, &settings.m_detailLayer})
    {
        pLayer->uTile = 0.0f;
        pLayer->vTile = 0.0f;
    }
    node.GatherBaseLayerSettings(settings.m_baseLayer);
    node.GatherDetailLayerSettings(settings.m_detailLayer);
    settings.m_baseVTile = ReadCurve(node, CSpineNode::kTexBaseStyle + 2);
    settings.m_bBaseULock = ReadBool(node, CSpineNode::kTexBaseULock);
    settings.m_bDetailULock = ReadBool(node, CSpineNode::kTexDetailULock);
    settings.m_nUCorrection = ReadOption(node, CSpineNode::kTexBaseUCorrection);
    settings.m_bPullTexture = ReadBool(node, CSpineNode::kGrowthPullTexture);
    settings.m_fDisplacementAmount = ReadFloat(node, CSpineNode::kDisplacementAmount);
    settings.m_displacementAmount = ReadCurve(node, CSpineNode::kDisplacementAmount);
    settings.m_fJaggedness = ReadFloat(node, CSpineNode::kDisplacementJaggedness);
    settings.m_jaggedness = ReadCurve(node, CSpineNode::kDisplacementJaggedness);
    settings.m_fJaggednessTile = ReadFloat(node, CSpineNode::kDisplacementJaggednessTile);
    settings.m_fDisplacementOffset = ReadFloat(node, CSpineNode::kDisplacementOffset);
    settings.m_fDisplacementUOffset = ReadFloat(node, CSpineNode::kDisplacementUOffset);
    settings.m_fDisplacementVOffset = ReadFloat(node, CSpineNode::kDisplacementVOffset);
    const NodePropertyRecord* pUTile = node.GetPropertyRecord(CSpineNode::kDisplacementUTile);
    settings.m_fDisplacementUTile = static_cast<float>(pUTile != nullptr ? pUTile->GetInt() : 0);
    settings.m_fDisplacementVTile = ReadFloat(node, CSpineNode::kDisplacementVTile);
    settings.m_bDisplacementOverride = ReadOption(node, CSpineNode::kDisplacementMapping) == 1;
    settings.m_bAnimateDisplacement = ReadBool(node, CSpineNode::kGrowthAnimateDisplacement);
    const NodePropertyRecord* pSource = node.GetPropertyRecord(CSpineNode::kDisplacementSource);
    settings.m_nDisplacementSource = pSource != nullptr ? pSource->GetEditedInt() : 0;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    settings.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    ReadSpineFrondSettings(node, settings.m_fronds);
    settings.m_bGrowthFriendlyWeld = ReadOption(node, CSpineNode::kWeldingStyle) >= 1;
    settings.m_weldDistanceFlare = ReadCurve(node, CSpineNode::kWeldingDistance);
    settings.m_weldRatioFlare = ReadCurve(node, CSpineNode::kWeldingRatio);
    settings.m_fWeldTexturePull = ReadFloat(node, CSpineNode::kWeldingTexturePull);
    settings.m_fWeldBlendOffset = ReadFloat(node, CSpineNode::kWeldingBlendOffset);
    settings.m_nWeldBlendStyle = ReadOption(node, CSpineNode::kWeldingBlendStyle);
    const NodePropertyRecord* pKept = node.GetPropertyRecord(CSpineNode::kSegmentsWeld);
    settings.m_nWeldKeptPoints = pKept != nullptr ? pKept->GetInt() : 0;

    const NodePropertyRecord* pFlares = node.GetPropertyRecord(CSpineNode::kBranchFlaresNumber);
    settings.m_flares.m_nCount = std::max(pFlares != nullptr ? pFlares->GetInt() : 0, 0);
    if (settings.m_flares.m_nCount > 0 &&
        !FindFlareCurves(node.GetGenerator(), CSpineNode::kBranchFlaresLength, CSpineNode::kBranchFlaresWidth,
                         CSpineNode::kBranchFlaresHeight, node.GetName(), settings.m_flareCurves))
        settings.m_flares.m_nCount = 0;
    if (settings.m_flares.m_nCount > 0)
    {
        const NodePropertyRecord* pWidth = node.GetPropertyRecord(CSpineNode::kBranchFlaresWidth);
        settings.m_flares.m_fSizeScalar = node.GetSizeScalar();
        settings.m_flares.m_fBalance = ReadFloat(node, CSpineNode::kBranchFlaresBalance);
        settings.m_flares.m_fWidthEdit = pWidth != nullptr ? pWidth->GetEditValue().GetFloat() : 0.0f;
        settings.m_flares.m_fHeight =
            ReadFloat(node, CSpineNode::kBranchFlaresHeight) * settings.m_flares.m_fSizeScalar;
        settings.m_flares.m_fLength = ReadFloat(node, CSpineNode::kBranchFlaresLength);
        const NodePropertyRecord* pSeed = node.GetPropertyRecord(CSpineNode::kBranchFlaresSeed);
        settings.m_uiFlareSeed = pSeed != nullptr ? pSeed->GetSeed() : 0u;
    }

    settings.m_fCapBranchRadius = ReadFloat(node, CSpineNode::kBranchRadius);
    settings.m_fLodCapThreshold = ReadFloat(node, CSpineNode::kLodCapThreshold);
    settings.m_lodCapThreshold = ReadCurve(node, CSpineNode::kLodCapThreshold);
    const NodePropertyRecord* pCapSegments = node.GetPropertyRecord(CSpineNode::kSegmentsCap);
    settings.m_nCapSegments = pCapSegments != nullptr ? pCapSegments->GetInt() : 0;
    settings.m_fCapSegments = ReadFloat(node, CSpineNode::kSegmentsCap);
    settings.m_lodCapRings = ReadCurve(node, CSpineNode::kLodCapRings);
    settings.m_fCapSegmentsMultiplier = ReadFloat(node, CSpineNode::kSegmentsMultiplier);
    settings.m_fCapTextureScale = ReadFloat(node, CSpineNode::kBranchCapScale);
    settings.m_fCapBorder = ReadFloat(node, CSpineNode::kBranchCapBorder);
    settings.m_fCapOffset = ReadFloat(node, CSpineNode::kBranchCapOffset);
    settings.m_fCapAngle = ReadFloat(node, CSpineNode::kBranchCapAngle);
    settings.m_fCapSlope = ReadFloat(node, CSpineNode::kBranchCapSlope);
    settings.m_fCapDisplacementUOffset = ReadFloat(node, CSpineNode::kDisplacementCapUOffset);
    settings.m_fCapDisplacementVOffset = ReadFloat(node, CSpineNode::kDisplacementCapVOffset);
    settings.m_fCapDisplacementTile = ReadFloat(node, CSpineNode::kDisplacementCapTile);
    settings.m_fCapDisplacementAngle = ReadFloat(node, CSpineNode::kDisplacementCapAngle);
    settings.m_pCapDisplacementAmount = node.GetPropertyRecord(CSpineNode::kDisplacementCapAmount);
    const NodePropertyRecord* pCapSource = node.GetPropertyRecord(CSpineNode::kDisplacementCapSource);
    settings.m_nCapDisplacementSource = pCapSource != nullptr ? pCapSource->GetEditedInt() : 0;
    const NodePropertyRecord* pForkSeed = node.GetPropertyRecord(CSpineNode::kBifurcationSeed);
    settings.m_uiForkCapSeed =
        pForkSeed != nullptr ? static_cast<uint32_t>(TruncateCount(pForkSeed->GetRawFloat()) + pForkSeed->GetEditInt())
                             : 0u;
    settings.m_fForkCapVariance = ReadFloat(node, CSpineNode::kBifurcationCapVariance);
    settings.m_capDetailLayer = settings.m_baseLayer;
    node.GatherDetailLayerSettings(settings.m_capDetailLayer);
    return settings;
}

CapBuildInput ReadCapBuildInput(CNodeTreeModel* pModel, int32_t nSource, int32_t nMaterial, float fGrowthScale)
{
    CapBuildInput input;
    input.m_pConsole = &CNodeTreeModel::HostServicesOf(pModel);
    input.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    input.m_nSource = nSource;
    input.m_nMaterial = nMaterial;
    input.m_bGrowth = pModel != nullptr && pModel->GetGrowthTimeline().m_bGrowth;
    input.m_fGrowthScale = fGrowthScale;
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    input.m_bQuads = pDraw != nullptr && pDraw->GetQuadBranches();
    input.m_bDropSavedAmbientOcclusion = pModel != nullptr && pModel->DropsSavedAmbientOcclusion();
    return input;
}
