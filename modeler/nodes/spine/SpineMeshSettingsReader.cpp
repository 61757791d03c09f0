/*
 * Copies a spine node's property records, with the curves and model state that go with them, into
 * the settings its mesher works from. ReadSpineMeshSettings starts from default settings and lets
 * one reader after another fill its group. Their order matters, because the cap's detail layer
 * starts as a copy of the base layer. The two layer readers also serve on their own, as for the
 * parent's side of a weld, and ReadCapBuildInput needs only a model, which may be null. Some
 * settings point at the node's records, so they must not outlive them.
 */
#include "nodes/spine/SpineMeshSettingsReader.h"

#include "HostServices.h"
#include "meshing/spine/TruncateCount.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/spine/SpineFrondSettingsReader.h"
#include "nodes/spine/SpineNode.h"

#include <algorithm>

namespace
{
// Style options of both texture layers and of the detail clamp.
const int32_t kStyleURelative = 1;
const int32_t kStyleVRelative = 2;
const int32_t kStyleAbsolute = 3;
const int32_t kClampBoth = 0;
const int32_t kClampU = 1;
const int32_t kClampV = 2;

// The U and V tiles, offsets and twist of the layer whose style record is
// nStyleIndex; a relative V tile repeats by the node's size.
void ReadLayer(const CSpineNode& node, int nStyleIndex, TexCoordSettings& settings)
{
    // The layer's records must follow its style record in this order: U tile, V tile, U offset, V
    // offset, twist. Both layers rely on it, so moving one of these indices breaks the reading
    // without any error.
    const int32_t nStyle = ReadRecordOption(node, nStyleIndex);
    settings.uTile = ReadRecordFloat(node, nStyleIndex + 1);
    // U is absolute when the style names only V as relative, or neither. Style 0 leaves both
    // relative, 1 only U, 2 only V, and 3 none.
    settings.uAbsolute = nStyle == kStyleVRelative || nStyle == kStyleAbsolute;
    settings.uOffset = ReadRecordFloat(node, nStyleIndex + 3);
    settings.vTile = ReadRecordFloat(node, nStyleIndex + 2);
    settings.vAbsolute = nStyle == kStyleURelative || nStyle == kStyleAbsolute;
    // The V offset changes sign on the way in: a property value of 0.25 is stored as -0.25.
    settings.vOffset = -ReadRecordFloat(node, nStyleIndex + 4);
    settings.twist = ReadRecordFloat(node, nStyleIndex + 5);
}

// A relative V tile of 2 on a node of size 4 becomes 0.5, and a size of 0 gives a tile of 0
// instead of a division by zero. The tile is changed in place, so this may run only once after
// each ReadLayer.
void ScaleRelativeVTile(const CSpineNode& node, TexCoordSettings& settings)
{
    if (!settings.vAbsolute)
    {
        const float fSize = node.GetSizeScalar();
        settings.vTile *= fSize != 0.0f ? 1.0f / fSize : 0.0f;
    }
}
} // namespace

// The base layer has one record more than ReadLayer reads, the switch at offset 6. With it on, a
// twist of 30 becomes -30 for seed 4 and stays 30 for seed 5. The clamp fields are not touched
// here.
void ReadBaseLayerSettings(const CSpineNode& node, TexCoordSettings& settings)
{
    ReadLayer(node, CSpineNode::kTexBaseStyle, settings);
    // Every other sibling twists the other way.
    if (ReadRecordBool(node, CSpineNode::kTexBaseStyle + 6) && node.m_uiSeedId % 2 == 0)
        settings.twist = -settings.twist;
    ScaleRelativeVTile(node, settings);
}

void ReadDetailLayerSettings(const CSpineNode& node, TexCoordSettings& settings)
{
    ReadLayer(node, CSpineNode::kTexDetailStyle, settings);
    // Option 0 clamps both directions, 1 only U and 2 only V; any other value clamps neither.
    const int32_t nClamp = ReadRecordOption(node, CSpineNode::kTexDetailClampStyle);
    settings.uClamp = nClamp == kClampBoth || nClamp == kClampU;
    settings.vClamp = nClamp == kClampBoth || nClamp == kClampV;
    settings.clampLeft = ReadRecordFloat(node, CSpineNode::kTexDetailClampLeft);
    settings.clampRight = ReadRecordFloat(node, CSpineNode::kTexDetailClampRight);
    settings.clampBottom = ReadRecordFloat(node, CSpineNode::kTexDetailClampBottom);
    settings.clampTop = ReadRecordFloat(node, CSpineNode::kTexDetailClampTop);
    ScaleRelativeVTile(node, settings);
}

namespace
{
// Length segments and their LOD, welding, fork distance, frond range,
// geometry types and the LOD thresholds.
void ReadLengthAndLod(const CSpineNode& node, SpineMeshSettings& settings)
{
    // The length record is used in three forms: as a whole number, as a float and as the record
    // itself, which the node still owns. A missing record gives 0 segments and a null pointer.
    const NodePropertyRecord* pLength = node.Records().GetPropertyRecord(CSpineNode::kSegmentsLength);
    settings.m_nLengthSegments = pLength != nullptr ? pLength->GetInt() : 0;
    settings.m_fLengthSegments = ReadRecordFloat(node, CSpineNode::kSegmentsLength);
    settings.m_pLengthDistribution = pLength;
    settings.m_fSampleMultiplier = ReadRecordFloat(node, CSpineNode::kSegmentsMultiplier);
    // The scalar is taken over only while the user interacts and degradation is enabled; at other
    // times the settings' default stays.
    if (const ModelComputeState* pState = node.GetModelComputeState())
    {
        if (pState->m_bInteractionInProgress && pState->m_bDegradationEnabled)
            settings.m_fInteractiveSampleScalar = pState->m_fInteractiveSegmentsScalar;
    }
    settings.m_lodLengthSegments = ReadRecordCurve(node, CSpineNode::kLodLengthSegments);
    // ReadWeld stores this same record again as the number of kept points.
    settings.m_nWeldSegments = ReadRecordInt(node, CSpineNode::kSegmentsWeld);
    settings.m_nWeldingStyle = ReadRecordOption(node, CSpineNode::kWeldingStyle);
    settings.m_bWeldingEnabled = ReadRecordBool(node, CSpineNode::kWeldingEnabled);
    settings.m_fBifurcationDistance = ReadRecordFloat(node, CSpineNode::kBifurcationDistance);
    settings.m_fFrondStart = ReadRecordFloat(node, CSpineNode::kFrondStart);
    settings.m_fFrondEnd = ReadRecordFloat(node, CSpineNode::kFrondEnd);
    settings.m_bAdjustFrondStart = ReadRecordBool(node, CSpineNode::kBifurcationAdjustFrondStart);
    const NodePropertyRecord* pFrondMaterial = node.Records().GetPropertyRecord(CSpineNode::kMaterialsFrond);
    // Any index but 0 counts as frond geometry, also -2, which ReadSpineMeshInput resolves through
    // the parent.
    settings.m_bFrondGeometry = pFrondMaterial != nullptr && pFrondMaterial->GetSecondIndex() != 0;
    settings.m_bBranch = ReadRecordBool(node, CSpineNode::kGeometryTypesBranch);
    settings.m_bFronds = ReadRecordBool(node, CSpineNode::kGeometryTypesFrond);
    // One record fills two settings: the override is the integer of its edit value alone, the keep
    // switch is the record read as a bool.
    const NodePropertyRecord* pKeep = node.Records().GetPropertyRecord(CSpineNode::kLodKeepOverride);
    settings.m_nLodKeepOverride = pKeep != nullptr ? pKeep->GetEditValue().GetInt() : 0;
    settings.m_bLodKeepFronds = ReadRecordBool(node, CSpineNode::kLodKeepOverride);
    // Like many settings here, a threshold comes as a pair, the node's value and the curve that
    // belongs to the same record.
    settings.m_fLodBranchVolumeThreshold = ReadRecordFloat(node, CSpineNode::kLodBranchVolumeThreshold);
    settings.m_lodBranchVolumeThreshold = ReadRecordCurve(node, CSpineNode::kLodBranchVolumeThreshold);
    settings.m_fLodFrondAreaThreshold = ReadRecordFloat(node, CSpineNode::kLodFrondAreaThreshold);
    settings.m_lodFrondAreaThreshold = ReadRecordCurve(node, CSpineNode::kLodFrondAreaThreshold);
    settings.m_nFrondCount = ReadRecordInt(node, CSpineNode::kFrondCount);
    settings.m_lodFrondCount = ReadRecordCurve(node, CSpineNode::kLodFrondCount);
}

// Radial segments, the radius and fork scales, cap, quads, flare records
// and the light seam.
void ReadRadialAndShape(const CSpineNode& node, SpineMeshSettings& settings)
{
    settings.m_nSegmentsStyle = ReadRecordOption(node, CSpineNode::kSegmentsStyle);
    settings.m_nRadialSegments = ReadRecordInt(node, CSpineNode::kSegmentsRadial);
    settings.m_fRadialSegments = ReadRecordFloat(node, CSpineNode::kSegmentsRadial);
    // The two scalars below multiply into this value and both can apply: a multiplier of 1 with
    // two scalars of 0.5 ends at 0.25. The length and cap multipliers read the same record but
    // stay unscaled.
    settings.m_fSegmentsMultiplier = ReadRecordFloat(node, CSpineNode::kSegmentsMultiplier);
    if (const ModelComputeState* pState = node.GetModelComputeState())
    {
        if (pState->m_bDegradedMode)
            settings.m_fSegmentsMultiplier *= pState->m_fDegradedSegmentsScalar;
        if (pState->IsDegrading())
            settings.m_fSegmentsMultiplier *= pState->m_fInteractiveSegmentsScalar;
    }
    settings.m_lodRadialSegments = ReadRecordCurve(node, CSpineNode::kLodRadialSegments);
    settings.m_lodSegmentMultiplier = ReadRecordCurve(node, CSpineNode::kLodSegmentMultiplier);
    settings.m_radialSegments = ReadRecordCurve(node, CSpineNode::kSegmentsRadial);
    settings.m_branchRadius = ReadRecordCurve(node, CSpineNode::kBranchRadius);
    settings.m_fBranchRoll = ReadRecordFloat(node, CSpineNode::kBranchRoll);
    settings.m_fForkRadiusScale = ReadRecordFloat(node, CSpineNode::kBifurcationRadiusScale);
    // Index 0 is the left side of the fork and index 1 the right.
    settings.m_afForkSideRadiusScale[0] = ReadRecordFloat(node, CSpineNode::kBifurcationLeftRadiusScale);
    settings.m_afForkSideRadiusScale[1] = ReadRecordFloat(node, CSpineNode::kBifurcationRightRadiusScale);
    settings.m_bCap = ReadRecordBool(node, CSpineNode::kGeometryTypesCap);
    // Without a tree model or a draw model the branches are not built as quads.
    const NodeDrawModel* pDraw = node.GetTreeModel() != nullptr ? node.GetTreeModel()->GetDrawModel() : nullptr;
    settings.m_bQuads = pDraw != nullptr && pDraw->GetQuadBranches();
    // The flare length record serves across and the height record along. Both are borrowed from
    // the node and may be null.
    settings.m_pFlareAcross = node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresLength);
    settings.m_pFlareAlong = node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresHeight);
    settings.m_pConsole = &node.GetHostServices();
    settings.m_fLightSeamReduction = ReadRecordFloat(node, CSpineNode::kBranchLightSeamReduction);
    settings.m_lightSeamReduction = ReadRecordCurve(node, CSpineNode::kBranchLightSeamReduction);
}

// Both texture layers, the U locks and correction, and the displacement.
void ReadTextureAndDisplacement(const CSpineNode& node, SpineMeshSettings& settings)
{
    for (TexCoordSettings* pLayer : {&settings.m_baseLayer, &settings.m_detailLayer})
    {
        pLayer->uTile = 0.0f;
        pLayer->vTile = 0.0f;
    }
    // This must be done before ReadCap, which copies the finished base layer.
    ReadBaseLayerSettings(node, settings.m_baseLayer);
    ReadDetailLayerSettings(node, settings.m_detailLayer);
    // Offset 2 from the style record is the base layer's V tile, the same index ReadLayer uses, so
    // the curve belongs to the value read there.
    settings.m_baseVTile = ReadRecordCurve(node, CSpineNode::kTexBaseStyle + 2);
    settings.m_bBaseULock = ReadRecordBool(node, CSpineNode::kTexBaseULock);
    settings.m_bDetailULock = ReadRecordBool(node, CSpineNode::kTexDetailULock);
    settings.m_nUCorrection = ReadRecordOption(node, CSpineNode::kTexBaseUCorrection);
    settings.m_bPullTexture = ReadRecordBool(node, CSpineNode::kGrowthPullTexture);
    settings.m_fDisplacementAmount = ReadRecordFloat(node, CSpineNode::kDisplacementAmount);
    settings.m_displacementAmount = ReadRecordCurve(node, CSpineNode::kDisplacementAmount);
    settings.m_fJaggedness = ReadRecordFloat(node, CSpineNode::kDisplacementJaggedness);
    settings.m_jaggedness = ReadRecordCurve(node, CSpineNode::kDisplacementJaggedness);
    settings.m_fJaggednessTile = ReadRecordFloat(node, CSpineNode::kDisplacementJaggednessTile);
    settings.m_fDisplacementOffset = ReadRecordFloat(node, CSpineNode::kDisplacementOffset);
    settings.m_fDisplacementUOffset = ReadRecordFloat(node, CSpineNode::kDisplacementUOffset);
    settings.m_fDisplacementVOffset = ReadRecordFloat(node, CSpineNode::kDisplacementVOffset);
    // The U tile is read as a whole number and then stored as a float, unlike the V tile; a
    // missing record gives 0.
    const NodePropertyRecord* pUTile = node.Records().GetPropertyRecord(CSpineNode::kDisplacementUTile);
    settings.m_fDisplacementUTile = static_cast<float>(pUTile != nullptr ? pUTile->GetInt() : 0);
    settings.m_fDisplacementVTile = ReadRecordFloat(node, CSpineNode::kDisplacementVTile);
    // Only mapping option 1 turns the override on.
    settings.m_bDisplacementOverride = ReadRecordOption(node, CSpineNode::kDisplacementMapping) == 1;
    settings.m_bAnimateDisplacement = ReadRecordBool(node, CSpineNode::kGrowthAnimateDisplacement);
    settings.m_nDisplacementSource = ReadRecordEditedInt(node, CSpineNode::kDisplacementSource);
    const CNodeTreeModel* pModel = node.GetTreeModel();
    // Borrowed from the model, and null for a node outside a model.
    settings.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
}

// The weld's flare, texture pull and blend.
void ReadWeld(const CSpineNode& node, SpineMeshSettings& settings)
{
    // Every welding style from 1 up counts as growth friendly; the style itself is kept in
    // m_nWeldingStyle.
    settings.m_bGrowthFriendlyWeld = ReadRecordOption(node, CSpineNode::kWeldingStyle) >= 1;
    settings.m_weldDistanceFlare = ReadRecordCurve(node, CSpineNode::kWeldingDistance);
    settings.m_weldRatioFlare = ReadRecordCurve(node, CSpineNode::kWeldingRatio);
    settings.m_fWeldTexturePull = ReadRecordFloat(node, CSpineNode::kWeldingTexturePull);
    settings.m_fWeldBlendOffset = ReadRecordFloat(node, CSpineNode::kWeldingBlendOffset);
    settings.m_nWeldBlendStyle = ReadRecordOption(node, CSpineNode::kWeldingBlendStyle);
    settings.m_nWeldKeptPoints = ReadRecordInt(node, CSpineNode::kSegmentsWeld);
}

// The flares, none unless their curves are found.
void ReadFlares(const CSpineNode& node, SpineMeshSettings& settings)
{
    const NodePropertyRecord* pFlares = node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresNumber);
    // A missing record or a negative count means no flares, so the tests below need only ask for
    // more than 0.
    settings.m_flares.m_nCount = std::max(pFlares != nullptr ? pFlares->GetInt() : 0, 0);
    // The curves are looked up only when flares are wanted. A failed lookup sets the count to 0,
    // which also skips the block below, so no flares are built from missing curves.
    if (settings.m_flares.m_nCount > 0 &&
        !FindFlareCurves(node.GetGenerator(), CSpineNode::kBranchFlaresLength, CSpineNode::kBranchFlaresWidth,
                         CSpineNode::kBranchFlaresHeight, node.GetName(), settings.m_flareCurves))
        settings.m_flares.m_nCount = 0;
    if (settings.m_flares.m_nCount > 0)
    {
        const NodePropertyRecord* pWidth = node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresWidth);
        // Must be set before the height, which is multiplied by it: a height of 0.5 on a node of
        // size 4 becomes 2. The flare length is not scaled here.
        settings.m_flares.m_fSizeScalar = node.GetSizeScalar();
        settings.m_flares.m_fBalance = ReadRecordFloat(node, CSpineNode::kBranchFlaresBalance);
        // Takes only the node's edit of the width, not the record's full value.
        settings.m_flares.m_fWidthEdit = pWidth != nullptr ? pWidth->GetEditValue().GetFloat() : 0.0f;
        settings.m_flares.m_fHeight =
            ReadRecordFloat(node, CSpineNode::kBranchFlaresHeight) * settings.m_flares.m_fSizeScalar;
        settings.m_flares.m_fLength = ReadRecordFloat(node, CSpineNode::kBranchFlaresLength);
        const NodePropertyRecord* pSeed = node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresSeed);
        // Stays at its default when there are no flares, and is 0 when the seed record is missing.
        settings.m_uiFlareSeed = pSeed != nullptr ? pSeed->GetSeed() : 0u;
    }
}

// The cap: its thresholds, segments, shape, displacement and detail layer.
void ReadCap(const CSpineNode& node, SpineMeshSettings& settings)
{
    // The same radius record whose curve ReadRadialAndShape stores.
    settings.m_fCapBranchRadius = ReadRecordFloat(node, CSpineNode::kBranchRadius);
    settings.m_fLodCapThreshold = ReadRecordFloat(node, CSpineNode::kLodCapThreshold);
    settings.m_lodCapThreshold = ReadRecordCurve(node, CSpineNode::kLodCapThreshold);
    settings.m_nCapSegments = ReadRecordInt(node, CSpineNode::kSegmentsCap);
    settings.m_fCapSegments = ReadRecordFloat(node, CSpineNode::kSegmentsCap);
    settings.m_lodCapRings = ReadRecordCurve(node, CSpineNode::kLodCapRings);
    // Taken without the degradation scalars that ReadRadialAndShape applies to its own copy.
    settings.m_fCapSegmentsMultiplier = ReadRecordFloat(node, CSpineNode::kSegmentsMultiplier);
    settings.m_fCapTextureScale = ReadRecordFloat(node, CSpineNode::kBranchCapScale);
    settings.m_fCapBorder = ReadRecordFloat(node, CSpineNode::kBranchCapBorder);
    settings.m_fCapOffset = ReadRecordFloat(node, CSpineNode::kBranchCapOffset);
    settings.m_fCapAngle = ReadRecordFloat(node, CSpineNode::kBranchCapAngle);
    settings.m_fCapSlope = ReadRecordFloat(node, CSpineNode::kBranchCapSlope);
    settings.m_fCapDisplacementUOffset = ReadRecordFloat(node, CSpineNode::kDisplacementCapUOffset);
    settings.m_fCapDisplacementVOffset = ReadRecordFloat(node, CSpineNode::kDisplacementCapVOffset);
    settings.m_fCapDisplacementTile = ReadRecordFloat(node, CSpineNode::kDisplacementCapTile);
    settings.m_fCapDisplacementAngle = ReadRecordFloat(node, CSpineNode::kDisplacementCapAngle);
    // The record itself is passed on, not a value read from it, and it is null if the node has
    // none.
    settings.m_pCapDisplacementAmount = node.Records().GetPropertyRecord(CSpineNode::kDisplacementCapAmount);
    settings.m_nCapDisplacementSource = ReadRecordEditedInt(node, CSpineNode::kDisplacementCapSource);
    const NodePropertyRecord* pForkSeed = node.Records().GetPropertyRecord(CSpineNode::kBifurcationSeed);
    // The seed is the generated part plus the node's edit: 12 and an edit of 3 give 15. The cast
    // makes a negative sum wrap, so -1 becomes 4294967295, which is still a usable seed.
    settings.m_uiForkCapSeed =
        pForkSeed != nullptr ? static_cast<uint32_t>(TruncateCount(pForkSeed->GetRawFloat()) + pForkSeed->GetEditInt())
                             : 0u;
    settings.m_fForkCapVariance = ReadRecordFloat(node, CSpineNode::kBifurcationCapVariance);
    // The copy supplies the fields that ReadDetailLayerSettings does not write; tiles, offsets,
    // twist and clamps are then replaced by the detail layer's. It relies on the base layer having
    // been read already.
    settings.m_capDetailLayer = settings.m_baseLayer;
    ReadDetailLayerSettings(node, settings.m_capDetailLayer);
}

// Optimization, fork web, wind and growth.
void ReadOptimizationWindGrowth(const CSpineNode& node, SpineMeshSettings& settings)
{
    // The optimization is read twice, once from the segment properties and once from the LOD
    // properties, each with its own curve.
    settings.m_fOptimization = ReadRecordFloat(node, CSpineNode::kSegmentsOptimization);
    settings.m_optimization = ReadRecordCurve(node, CSpineNode::kSegmentsOptimization);
    settings.m_fLodOptimization = ReadRecordFloat(node, CSpineNode::kLodOptimization);
    settings.m_lodOptimization = ReadRecordCurve(node, CSpineNode::kLodOptimization);
    settings.m_fWebSpread = ReadRecordFloat(node, CSpineNode::kBifurcationWebSpread);
    settings.m_fWebThickness = ReadRecordFloat(node, CSpineNode::kBifurcationWebThickness);
    settings.m_fWebAngle = ReadRecordFloat(node, CSpineNode::kBifurcationWebAngle);
    settings.m_bWindApply = ReadRecordBool(node, CSpineNode::kWindApply);
    settings.m_fWindWeight = ReadRecordFloat(node, CSpineNode::kWindWeight);
    settings.m_windWeight = ReadRecordCurve(node, CSpineNode::kWindWeight);
    settings.m_fWindRotation = ReadRecordFloat(node, CSpineNode::kWindRotation);
    // ReadSpineMeshInput compares this option with 2 to decide whether it fetches the parent's
    // spine scale, so the settings must be complete before the input is read.
    settings.m_nGrowthSyncWith = ReadRecordOption(node, CSpineNode::kGrowthSyncWith);
    settings.m_fGrowthStartSize = ReadRecordFloat(node, CSpineNode::kGrowthStartSize);
    settings.m_fGrowthSpeed = ReadRecordFloat(node, CSpineNode::kGrowthSpeedScale);
    settings.m_growthSpeed = ReadRecordCurve(node, CSpineNode::kGrowthSpeedScale);
    // The growth speed is given as a value, a curve and the record itself, which stays the node's.
    settings.m_pGrowthSpeed = node.Records().GetPropertyRecord(CSpineNode::kGrowthSpeedScale);
    settings.m_growthRadius = ReadRecordCurve(node, CSpineNode::kGrowthRadius);
    settings.m_fLodFrondSizeScalar = ReadRecordFloat(node, CSpineNode::kLodFrondSizeScalar);
}
} // namespace

// Reads everything afresh on each call and keeps nothing between calls. The texture reader must
// stay ahead of the cap reader; a group moved past one it depends on would silently get default
// values.
SpineMeshSettings ReadSpineMeshSettings(const CSpineNode& node)
{
    SpineMeshSettings settings;
    ReadLengthAndLod(node, settings);
    ReadRadialAndShape(node, settings);
    ReadTextureAndDisplacement(node, settings);
    ReadSpineFrondSettings(node, settings.m_fronds);
    ReadWeld(node, settings);
    ReadFlares(node, settings);
    ReadCap(node, settings);
    ReadOptimizationWindGrowth(node, settings);
    return settings;
}

// Works with a null model too: the asset library is then null and the growth, quad and ambient
// occlusion switches are off. The source, material and growth scale are passed on as given, so the
// caller must have settled them before.
CapBuildInput ReadCapBuildInput(CNodeTreeModel* pModel, int32_t nSource, int32_t nMaterial, float fGrowthScale)
{
    CapBuildInput input;
    // Called even when the model is null, since the input needs the address of some host services.
    input.m_pConsole = &CNodeTreeModel::HostServicesOf(pModel);
    input.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    input.m_nSource = nSource;
    input.m_nMaterial = nMaterial;
    // Growth comes from the model's timeline here, while ReadSpineMeshInput takes its own growth
    // switch from the node's shape flags.
    input.m_bGrowth = pModel != nullptr && pModel->GetGrowthTimeline().m_bGrowth;
    input.m_fGrowthScale = fGrowthScale;
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    // The same test as in ReadRadialAndShape, so cap and branch agree on quads.
    input.m_bQuads = pDraw != nullptr && pDraw->GetQuadBranches();
    input.m_bDropSavedAmbientOcclusion = pModel != nullptr && pModel->DropsSavedAmbientOcclusion();
    return input;
}
