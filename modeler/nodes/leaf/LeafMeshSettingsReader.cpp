#include "nodes/leaf/LeafMeshSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/leaf/LeafNode.h"

namespace
{
using Leaf = CLeafNode;

float ReadFloat(const CLeafNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool ReadBool(const CLeafNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

int32_t ReadOption(const CLeafNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

SpineMeshCurve ReadCurve(const CLeafNode& node, int nIndex)
{
    SpineMeshCurve curve;
    curve.m_pRecord = node.GetPropertyRecord(nIndex);
    curve.m_pConsole = &node.GetHostServices();
    return curve;
}

// 0 for the generator's largest leaf, 1 for its smallest (and without a
// size range).
float ReadSizeRank(const CLeafNode& node, float fSize)
{
    if (node.m_pGenerator == nullptr)
        return 1.0f;
    const float* pRange = node.GetLodBasis(node.m_pGenerator);
    if (pRange == nullptr || pRange[0] == pRange[1])
        return 1.0f;
    return 1.0f - (fSize - pRange[1]) / (pRange[0] - pRange[1]);
}
} // namespace

LeafMeshSettings ReadLeafMeshSettings(const CLeafNode& node)
{
    LeafMeshSettings settings;
    settings.m_fCardJitter = ReadFloat(node, Leaf::kCardJitter);
    settings.m_afCornerOffsets[0] = ReadFloat(node, Leaf::kCardOffsetA);
    settings.m_afCornerOffsets[1] = ReadFloat(node, Leaf::kCardOffsetB);
    settings.m_afCornerOffsets[2] = ReadFloat(node, Leaf::kCardOffsetC);
    settings.m_afCornerOffsets[3] = ReadFloat(node, Leaf::kCardOffsetD);
    settings.m_fCardSmoothing = ReadFloat(node, Leaf::kCardSmoothing);
    settings.m_fWindScalar = ReadFloat(node, Leaf::kWindScalar);
    settings.m_windScalar = ReadCurve(node, Leaf::kWindScalar);
    settings.m_fAoDimming = ReadFloat(node, Leaf::kAoDimming);
    settings.m_aoDimming = ReadCurve(node, Leaf::kAoDimming);
    settings.m_lightingRange = ReadCurve(node, Leaf::kLightingRange);
    CNodeTreeModel* pModel = node.GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    settings.m_bQuadLeaves = pDraw != nullptr && pDraw->GetQuadLeaves();
    settings.m_bDropSavedOcclusion = pModel != nullptr && pModel->DropsSavedAmbientOcclusion();

    settings.m_fMeshJitter = ReadFloat(node, Leaf::kMeshesJitter);
    settings.m_meshJitter = ReadCurve(node, Leaf::kMeshesJitter);
    settings.m_fLodMeshIndex = ReadFloat(node, Leaf::kLodMeshIndex);
    settings.m_lodMeshIndex = ReadCurve(node, Leaf::kLodMeshIndex);
    const ModelComputeState* pState = node.GetModelComputeState();
    settings.m_bLowestLodMesh = pState != nullptr && pState->m_bDegradingInteractively &&
                                pState->m_bDegradationEnabled && pState->m_bUseLowestLodMesh;
    settings.m_fSeasonVisibility = ReadFloat(node, Leaf::kSeasonVisibility);
    settings.m_seasonVisibility = ReadCurve(node, Leaf::kSeasonVisibility);
    settings.m_nSeasonVisibilityStyle = ReadOption(node, Leaf::kSeasonVisibilityStyle);
    settings.m_seasonChange = ReadCurve(node, Leaf::kSeasonChangeDuration);

    settings.m_fLocalSmoothing = ReadFloat(node, Leaf::kLocalSmoothing);
    settings.m_fGlobalSmoothing = ReadFloat(node, Leaf::kGlobalSmoothing);
    settings.m_bPerVertexSmoothing = ReadBool(node, Leaf::kPerVertexSmoothing);
    settings.m_fPuffiness = ReadFloat(node, Leaf::kPuffiness);

    settings.m_fSizeRank = ReadSizeRank(node, ReadFloat(node, Leaf::kLeavesSize));
    const NodePropertyRecord* pOverride = node.GetPropertyRecord(Leaf::kKeepOverride);
    settings.m_nKeepOverride = pOverride != nullptr ? pOverride->GetEditInt() : 0;
    settings.m_fLodPositionInfluence = ReadFloat(node, Leaf::kLodPositionInfluence);
    settings.m_fLodSizeInfluence = ReadFloat(node, Leaf::kLodSizeInfluence);
    settings.m_fLodFuzziness = ReadFloat(node, Leaf::kLodFuzziness);
    settings.m_fLodKeep = ReadFloat(node, Leaf::kLodKeep);
    settings.m_lodKeep = ReadCurve(node, Leaf::kLodKeep);
    settings.m_fCollapsePoint = ReadFloat(node, Leaf::kCollapsePoint);
    settings.m_fCollapseLine = ReadFloat(node, Leaf::kCollapseLine);
    settings.m_fLodSizeScale = ReadFloat(node, Leaf::kLodSizeScale);
    settings.m_afGrowScale[0] = ReadFloat(node, Leaf::kGrowScaleX);
    settings.m_afGrowScale[1] = ReadFloat(node, Leaf::kGrowScaleY);
    settings.m_afGrowScale[2] = ReadFloat(node, Leaf::kGrowScaleZ);
    settings.m_fGrowPoint = ReadFloat(node, Leaf::kGrowPoint);
    return settings;
}
