/*
 * Gathers what the frond geometry of one node needs into a plain settings struct, without changing
 * the node. Many settings come as a pair, a number and a curve read under the same index, and are
 * passed on uncombined. The property records come first; the flips and the wind seed also depend
 * on the node's seed id, while growth value, mesh level and quad drawing come from the model, its
 * compute state and its draw model, each of which may be absent.
 */
#include "nodes/spine/SpineFrondSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpineNode.h"

namespace
{
using Frond = SpineFrondProperties;

// "Frond:Flip": 1 mirrors U, 2 the contour, 3 both, on every other sibling
// (even seed ids); a node edit of 1 .. 4 picks 0 .. 3 for this node alone.
void ReadFlips(const CSpineNode& node, SpineFrondSettings& fronds)
{
    // A missing record reads as setting 0 and edit 0, which leaves both flips off.
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(Frond::kFlip);
    const int32_t v = pRecord != nullptr ? pRecord->GetValue().GetInt() : 0;
    const int32_t nEdit = pRecord != nullptr ? pRecord->GetEditValue().GetInt() : 0;
    // Parity decides which siblings flip: with setting 3, seed id 6 gets both flips and seed id 7
    // gets none.
    const bool bEven = node.m_uiSeedId % 2u == 0u;
    fronds.m_bMirrorU = (v == 1 || v == 3) && bEven;
    fronds.m_bReverseContour = (v == 2 || v == 3) && bEven;
    // Stays 0 for an absent or accepted edit. An edit outside 1 to 4, such as 7 or -1, is stored
    // here, and the flips keep the values derived from the setting.
    fronds.m_nInvalidFlipEdit = 0;
    if (nEdit >= 1 && nEdit <= 4)
    {
        // A valid edit replaces both results and ignores parity: edit 2 mirrors U even on an odd
        // seed id, and edit 1 clears both flips on an even one.
        fronds.m_bMirrorU = nEdit == 2 || nEdit == 4;
        fronds.m_bReverseContour = nEdit == 3 || nEdit == 4;
    }
    else if (nEdit != 0)
        fronds.m_nInvalidFlipEdit = nEdit;
    // Edits are one higher than the setting they pick, so edit 3 stands for setting 2.
    const int32_t nSetting = pRecord == nullptr ? 0 : nEdit >= 1 && nEdit <= 4 ? nEdit - 1 : v;
    // Follows the setting, not this node's own result: with setting 1 and an odd seed id, U is not
    // mirrored, yet this flag is true.
    fronds.m_bFlipCopies = nSetting != 0;
}
} // namespace

void ReadSpineFrondSettings(const CSpineNode& node, SpineFrondSettings& fronds)
{
    fronds.m_bLeafStyle = ReadRecordBool(node, CSpineNode::kLeafStyleFronds);
    const NodePropertyRecord* pMesh = node.Records().GetPropertyRecord(CSpineNode::kMaterialsFrond);
    fronds.m_nMeshRecord = pMesh != nullptr ? pMesh->GetSecondIndex() : 0;
    fronds.m_bLockAspect = ReadRecordBool(node, Frond::kLockAspect);
    fronds.m_fWidth = ReadRecordFloat(node, CSpineNode::kFrondShapeWidth);
    fronds.m_width = ReadRecordCurve(node, CSpineNode::kFrondShapeWidth);
    fronds.m_fHeight = ReadRecordFloat(node, Frond::kHeight);
    fronds.m_height = ReadRecordCurve(node, Frond::kHeight);
    // One record is read twice here, as an integer and as a float, and the level-of-detail curve
    // for it comes from a separate property.
    fronds.m_nShapeSegments = ReadRecordInt(node, Frond::kSegmentsFrondShape);
    fronds.m_fShapeSegments = ReadRecordFloat(node, Frond::kSegmentsFrondShape);
    fronds.m_lodShapeSegments = ReadRecordCurve(node, Frond::kLodShapeSegments);
    fronds.m_bContourRightSide = ReadRecordOption(node, Frond::kContourStyle) == Frond::kContourRightSide;
    fronds.m_contour = ReadRecordCurve(node, Frond::kContour);
    fronds.m_fRoll = ReadRecordFloat(node, Frond::kRoll);
    fronds.m_roll = ReadRecordCurve(node, Frond::kRoll);
    fronds.m_fOptimization = ReadRecordFloat(node, Frond::kSegmentsFrondOptimization);
    fronds.m_optimization = ReadRecordCurve(node, Frond::kSegmentsFrondOptimization);
    fronds.m_fDisplacementAmount = ReadRecordFloat(node, Frond::kDisplacementAmount);
    fronds.m_displacementAmount = ReadRecordCurve(node, Frond::kDisplacementAmount);
    fronds.m_fDisplacementOffset = ReadRecordFloat(node, Frond::kDisplacementOffset);
    fronds.m_fDisplacementUTile = ReadRecordFloat(node, Frond::kDisplacementUTile);
    fronds.m_fDisplacementUOffset = ReadRecordFloat(node, Frond::kDisplacementUOffset);
    fronds.m_fDisplacementVTile = ReadRecordFloat(node, Frond::kDisplacementVTile);
    fronds.m_fDisplacementVOffset = ReadRecordFloat(node, Frond::kDisplacementVOffset);
    fronds.m_nDisplacementSource = ReadRecordEditedInt(node, Frond::kDisplacementSource);
    fronds.m_fRippleScale = ReadRecordFloat(node, Frond::kRippleScale);
    fronds.m_rippleScale = ReadRecordCurve(node, Frond::kRippleScale);
    fronds.m_fWindWeight = ReadRecordFloat(node, CSpineNode::kWindWeight);
    fronds.m_windWeight = ReadRecordCurve(node, CSpineNode::kWindWeight);
    fronds.m_nMapping = ReadRecordOption(node, Frond::kMapping);
    ReadFlips(node, fronds);
    // "Wind:Rotation" is unbounded: the product saturates instead of
    // overflowing, and a negative seed wraps as the other seeds do.
    const double dSeed = static_cast<double>(ReadRecordFloat(node, CSpineNode::kWindRotation)) * 2147483648.0 +
                         static_cast<double>(node.m_uiSeedId);
    // The sum is formed in double because a float could not hold a large seed id exactly. Rotation
    // 0.5 with seed id 10 gives 1073741834; rotation -0.5 gives -1073741814, which wraps to
    // 3221225482.
    fronds.m_uiWindSeed = static_cast<uint32_t>(TruncateToInt32(dSeed));
    CNodeTreeModel* pModel = node.GetTreeModel();
    // A node without a model takes the growth value of a default-constructed timeline.
    fronds.m_fGrowthValue =
        pModel != nullptr ? pModel->GetGrowthTimeline().m_fGrowthValue : GrowthTimeline().m_fGrowthValue;

    fronds.m_fAlignment = ReadRecordFloat(node, Frond::kAlignment);
    fronds.m_alignment = ReadRecordCurve(node, Frond::kAlignment);
    fronds.m_fSpread = ReadRecordFloat(node, Frond::kSpread);
    fronds.m_spread = ReadRecordCurve(node, Frond::kSpread);
    fronds.m_fLightSeamReduction = ReadRecordFloat(node, Frond::kLightSeamReduction);
    fronds.m_lightSeamReduction = ReadRecordCurve(node, Frond::kLightSeamReduction);

    fronds.m_fLodMeshIndex = ReadRecordFloat(node, Frond::kLodMeshIndex);
    fronds.m_lodMeshIndex = ReadRecordCurve(node, Frond::kLodMeshIndex);
    const ModelComputeState* pState = node.GetModelComputeState();
    // All three state flags must be set, and without a compute state the answer is false.
    fronds.m_bLowestMeshLevel = pState != nullptr && pState->m_bDegradingInteractively &&
                                pState->m_bDegradationEnabled && pState->m_bUseLowestLodMesh;
    fronds.m_fMeshNormalBias = ReadRecordFloat(node, Frond::kMeshNormalBias);
    fronds.m_bMeshOffsetFromSpine = ReadRecordOption(node, Frond::kMeshOffsetDirection) == 1;
    fronds.m_fMeshZScale = ReadRecordFloat(node, Frond::kMeshZScale);
    fronds.m_meshZScale = ReadRecordCurve(node, Frond::kMeshZScale);

    fronds.m_fSpacing = ReadRecordFloat(node, Frond::kSpacing);
    fronds.m_spacing = ReadRecordCurve(node, Frond::kSpacing);
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    // Either the model or its draw model can be null; both cases mean no quad leaves.
    fronds.m_bQuadLeaves = pDraw != nullptr && pDraw->GetQuadLeaves();
    fronds.m_bTwoSided = ReadRecordBool(node, Frond::kTwoSided);
    fronds.m_bInvert = ReadRecordBool(node, Frond::kInvert);
}
