/*
 * Collects in one LeafMeshSettings the values that shape a leaf's mesh. Most come from the node's
 * property records by index, and some properties give both a number and a curve. The model adds
 * its draw and compute flags, and the generator's size range turns the leaf's size into a rank.
 * The node is only read, and a missing model, draw model, compute state or override record gives
 * false or 0 instead of failing.
 */
#include "nodes/leaf/LeafMeshSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/leaf/LeafNode.h"

namespace
{
using Leaf = CLeafNode;

// 0 for the generator's largest leaf, 1 for its smallest (and without a
// size range).
float ReadSizeRank(const CLeafNode& node, float fSize)
{
    if (node.m_pGenerator == nullptr)
        return 1.0f;
    const float* pRange = node.GetLodBasis(node.m_pGenerator);
    // Equal ends would make the division below divide by zero.
    if (pRange == nullptr || pRange[0] == pRange[1])
        return 1.0f;
    // The range holds the largest size first. For a range of 10 and 2, a size of 4 gives 1 - 2 / 8
    // = 0.75. Nothing is clamped, so a size of 12 would give -0.25.
    return 1.0f - (fSize - pRange[1]) / (pRange[0] - pRange[1]);
}
} // namespace

LeafMeshSettings ReadLeafMeshSettings(const CLeafNode& node)
{
    LeafMeshSettings settings;
    settings.m_fCardJitter = ReadRecordFloat(node, Leaf::kCardJitter);
    settings.m_afCornerOffsets[0] = ReadRecordFloat(node, Leaf::kCardOffsetA);
    settings.m_afCornerOffsets[1] = ReadRecordFloat(node, Leaf::kCardOffsetB);
    settings.m_afCornerOffsets[2] = ReadRecordFloat(node, Leaf::kCardOffsetC);
    settings.m_afCornerOffsets[3] = ReadRecordFloat(node, Leaf::kCardOffsetD);
    settings.m_fCardSmoothing = ReadRecordFloat(node, Leaf::kCardSmoothing);
    // Number and curve are read from the same index and stored side by side; a change of index has
    // to be made in both lines.
    settings.m_fWindScalar = ReadRecordFloat(node, Leaf::kWindScalar);
    settings.m_windScalar = ReadRecordCurve(node, Leaf::kWindScalar);
    settings.m_fAoDimming = ReadRecordFloat(node, Leaf::kAoDimming);
    settings.m_aoDimming = ReadRecordCurve(node, Leaf::kAoDimming);
    settings.m_lightingRange = ReadRecordCurve(node, Leaf::kLightingRange);
    CNodeTreeModel* pModel = node.GetTreeModel();
    // Each step of the chain may be null, and quad leaves then stay off.
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    settings.m_bQuadLeaves = pDraw != nullptr && pDraw->GetQuadLeaves();
    settings.m_bDropSavedOcclusion = pModel != nullptr && pModel->DropsSavedAmbientOcclusion();

    settings.m_fMeshJitter = ReadRecordFloat(node, Leaf::kMeshesJitter);
    settings.m_meshJitter = ReadRecordCurve(node, Leaf::kMeshesJitter);
    settings.m_fLodMeshIndex = ReadRecordFloat(node, Leaf::kLodMeshIndex);
    settings.m_lodMeshIndex = ReadRecordCurve(node, Leaf::kLodMeshIndex);
    const ModelComputeState* pState = node.GetModelComputeState();
    // All three flags must be set together: the lowest mesh is used only while the model is being
    // degraded interactively, with degradation enabled and this choice switched on.
    settings.m_bLowestLodMesh = pState != nullptr && pState->m_bDegradingInteractively &&
                                pState->m_bDegradationEnabled && pState->m_bUseLowestLodMesh;
    settings.m_fSeasonVisibility = ReadRecordFloat(node, Leaf::kSeasonVisibility);
    settings.m_seasonVisibility = ReadRecordCurve(node, Leaf::kSeasonVisibility);
    const int32_t nSeasonStyle = ReadRecordOption(node, Leaf::kSeasonVisibilityStyle);
    // The scale style sets both flags, scale-in-pop-out only the first and pop-in-scale-out only
    // the second. Any other style leaves both false, so a new style that scales must be added
    // here.
    settings.m_bSeasonScalesIn = nSeasonStyle == Leaf::kSeasonScale || nSeasonStyle == Leaf::kSeasonScaleInPopOut;
    settings.m_bSeasonScalesOut = nSeasonStyle == Leaf::kSeasonScale || nSeasonStyle == Leaf::kSeasonPopInScaleOut;
    settings.m_seasonChange = ReadRecordCurve(node, Leaf::kSeasonChangeDuration);

    settings.m_fLocalSmoothing = ReadRecordFloat(node, Leaf::kLocalSmoothing);
    settings.m_fGlobalSmoothing = ReadRecordFloat(node, Leaf::kGlobalSmoothing);
    settings.m_bPerVertexSmoothing = ReadRecordBool(node, Leaf::kPerVertexSmoothing);
    settings.m_fPuffiness = ReadRecordFloat(node, Leaf::kPuffiness);

    // The rank is taken from this leaf's own size record, measured against the range of its whole
    // generator.
    settings.m_fSizeRank = ReadSizeRank(node, ReadRecordFloat(node, Leaf::kLeavesSize));
    // Fetched as a record because the edited integer is wanted, not the float the other reads
    // return; without a record the override is 0.
    const NodePropertyRecord* pOverride = node.Records().GetPropertyRecord(Leaf::kKeepOverride);
    settings.m_nKeepOverride = pOverride != nullptr ? pOverride->GetEditInt() : 0;
    settings.m_fLodPositionInfluence = ReadRecordFloat(node, Leaf::kLodPositionInfluence);
    settings.m_fLodSizeInfluence = ReadRecordFloat(node, Leaf::kLodSizeInfluence);
    settings.m_fLodFuzziness = ReadRecordFloat(node, Leaf::kLodFuzziness);
    settings.m_fLodKeep = ReadRecordFloat(node, Leaf::kLodKeep);
    settings.m_lodKeep = ReadRecordCurve(node, Leaf::kLodKeep);
    settings.m_fCollapsePoint = ReadRecordFloat(node, Leaf::kCollapsePoint);
    settings.m_fCollapseLine = ReadRecordFloat(node, Leaf::kCollapseLine);
    settings.m_fLodSizeScale = ReadRecordFloat(node, Leaf::kLodSizeScale);
    settings.m_afGrowScale[0] = ReadRecordFloat(node, Leaf::kGrowScaleX);
    settings.m_afGrowScale[1] = ReadRecordFloat(node, Leaf::kGrowScaleY);
    settings.m_afGrowScale[2] = ReadRecordFloat(node, Leaf::kGrowScaleZ);
    settings.m_fGrowPoint = ReadRecordFloat(node, Leaf::kGrowPoint);
    return settings;
}
