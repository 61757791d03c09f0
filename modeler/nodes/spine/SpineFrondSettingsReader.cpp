#include "nodes/spine/SpineFrondSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpineNode.h"

namespace
{
using Frond = SpineFrondProperties;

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

// "Frond:Flip": 1 mirrors U, 2 the contour, 3 both, on every other sibling
// (even seed ids); a node edit of 1 .. 4 picks 0 .. 3 for this node alone.
void ReadFlips(const CSpineNode& node, SpineFrondSettings& fronds)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(Frond::kFlip);
    const int32_t v = pRecord != nullptr ? pRecord->GetValue().GetInt() : 0;
    const int32_t nEdit = pRecord != nullptr ? pRecord->GetEditValue().GetInt() : 0;
    const bool bEven = node.m_uiSeedId % 2u == 0u;
    fronds.m_bMirrorU = (v == 1 || v == 3) && bEven;
    fronds.m_bReverseContour = (v == 2 || v == 3) && bEven;
    fronds.m_nInvalidFlipEdit = 0;
    if (nEdit >= 1 && nEdit <= 4)
    {
        fronds.m_bMirrorU = nEdit == 2 || nEdit == 4;
        fronds.m_bReverseContour = nEdit == 3 || nEdit == 4;
    }
    else if (nEdit != 0)
        fronds.m_nInvalidFlipEdit = nEdit;
    const int32_t nSetting = pRecord == nullptr ? 0 : nEdit >= 1 && nEdit <= 4 ? nEdit - 1 : v;
    fronds.m_bFlipCopies = nSetting != 0;
}
} // namespace

void ReadSpineFrondSettings(const CSpineNode& node, SpineFrondSettings& fronds)
{
    fronds.m_bLeafStyle = ReadBool(node, CSpineNode::kLeafStyleFronds);
    const NodePropertyRecord* pMesh = node.GetPropertyRecord(CSpineNode::kMaterialsFrond);
    fronds.m_nMeshRecord = pMesh != nullptr ? pMesh->GetSecondIndex() : 0;
    fronds.m_bLockAspect = ReadBool(node, Frond::kLockAspect);
    fronds.m_fWidth = ReadFloat(node, CSpineNode::kFrondShapeWidth);
    fronds.m_width = ReadCurve(node, CSpineNode::kFrondShapeWidth);
    fronds.m_fHeight = ReadFloat(node, Frond::kHeight);
    fronds.m_height = ReadCurve(node, Frond::kHeight);
    const NodePropertyRecord* pSegments = node.GetPropertyRecord(Frond::kSegmentsFrondShape);
    fronds.m_nShapeSegments = pSegments != nullptr ? pSegments->GetInt() : 0;
    fronds.m_fShapeSegments = ReadFloat(node, Frond::kSegmentsFrondShape);
    fronds.m_lodShapeSegments = ReadCurve(node, Frond::kLodShapeSegments);
    fronds.m_bContourRightSide = ReadOption(node, Frond::kContourStyle) == Frond::kContourRightSide;
    fronds.m_contour = ReadCurve(node, Frond::kContour);
    fronds.m_fRoll = ReadFloat(node, Frond::kRoll);
    fronds.m_roll = ReadCurve(node, Frond::kRoll);
    fronds.m_fOptimization = ReadFloat(node, Frond::kSegmentsFrondOptimization);
    fronds.m_optimization = ReadCurve(node, Frond::kSegmentsFrondOptimization);
    fronds.m_fDisplacementAmount = ReadFloat(node, Frond::kDisplacementAmount);
    fronds.m_displacementAmount = ReadCurve(node, Frond::kDisplacementAmount);
    fronds.m_fDisplacementOffset = ReadFloat(node, Frond::kDisplacementOffset);
    fronds.m_fDisplacementUTile = ReadFloat(node, Frond::kDisplacementUTile);
    fronds.m_fDisplacementUOffset = ReadFloat(node, Frond::kDisplacementUOffset);
    fronds.m_fDisplacementVTile = ReadFloat(node, Frond::kDisplacementVTile);
    fronds.m_fDisplacementVOffset = ReadFloat(node, Frond::kDisplacementVOffset);
    const NodePropertyRecord* pSource = node.GetPropertyRecord(Frond::kDisplacementSource);
    fronds.m_nDisplacementSource = pSource != nullptr ? pSource->GetEditedInt() : 0;
    fronds.m_fRippleScale = ReadFloat(node, Frond::kRippleScale);
    fronds.m_rippleScale = ReadCurve(node, Frond::kRippleScale);
    fronds.m_fWindWeight = ReadFloat(node, CSpineNode::kWindWeight);
    fronds.m_windWeight = ReadCurve(node, CSpineNode::kWindWeight);
    fronds.m_nMapping = ReadOption(node, Frond::kMapping);
    ReadFlips(node, fronds);
    // "Wind:Rotation" is unbounded: the product saturates instead of
    // overflowing, and a negative seed wraps as the other seeds do.
    const double dSeed = static_cast<double>(ReadFloat(node, CSpineNode::kWindRotation)) * 2147483648.0 +
                         static_cast<double>(node.m_uiSeedId);
    fronds.m_uiWindSeed = static_cast<uint32_t>(TruncateToInt32(dSeed));
    CNodeTreeModel* pModel = node.GetTreeModel();
    fronds.m_fGrowthValue =
        pModel != nullptr ? pModel->GetGrowthTimeline().m_fGrowthValue : GrowthTimeline().m_fGrowthValue;

    fronds.m_fAlignment = ReadFloat(node, Frond::kAlignment);
    fronds.m_alignment = ReadCurve(node, Frond::kAlignment);
    fronds.m_fSpread = ReadFloat(node, Frond::kSpread);
    fronds.m_spread = ReadCurve(node, Frond::kSpread);
    fronds.m_fLightSeamReduction = ReadFloat(node, Frond::kLightSeamReduction);
    fronds.m_lightSeamReduction = ReadCurve(node, Frond::kLightSeamReduction);

    fronds.m_fLodMeshIndex = ReadFloat(node, Frond::kLodMeshIndex);
    fronds.m_lodMeshIndex = ReadCurve(node, Frond::kLodMeshIndex);
    const ModelComputeState* pState = node.GetModelComputeState();
    fronds.m_bLowestMeshLevel = pState != nullptr && pState->m_bDegradingInteractively &&
                                pState->m_bDegradationEnabled && pState->m_bUseLowestLodMesh;
    fronds.m_fMeshNormalBias = ReadFloat(node, Frond::kMeshNormalBias);
    fronds.m_bMeshOffsetFromSpine = ReadOption(node, Frond::kMeshOffsetDirection) == 1;
    fronds.m_fMeshZScale = ReadFloat(node, Frond::kMeshZScale);
    fronds.m_meshZScale = ReadCurve(node, Frond::kMeshZScale);

    fronds.m_fSpacing = ReadFloat(node, Frond::kSpacing);
    fronds.m_spacing = ReadCurve(node, Frond::kSpacing);
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    fronds.m_bQuadLeaves = pDraw != nullptr && pDraw->GetQuadLeaves();
    fronds.m_bTwoSided = ReadBool(node, Frond::kTwoSided);
    fronds.m_bInvert = ReadBool(node, Frond::kInvert);
}
