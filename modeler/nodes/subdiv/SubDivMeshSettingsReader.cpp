#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/subdiv/SubDivNode.h"

namespace
{
float ReadFloat(const CSubDivNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

int32_t ReadInt(const CSubDivNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetInt() : 0;
}

int32_t ReadEditedInt(const CSubDivNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditedInt() : 0;
}

SpineMeshCurve ReadCurve(const CSubDivNode& node, int nIndex)
{
    SpineMeshCurve curve;
    curve.m_pRecord = node.GetPropertyRecord(nIndex);
    curve.m_pConsole = &node.GetHostServices();
    return curve;
}
} // namespace

SubDivMeshSettings ReadSubDivMeshSettings(const CSubDivNode& node)
{
    SubDivMeshSettings settings;
    node.GetDetailTexCoordSettings(settings.m_detailLayer);

    settings.m_fCapBorder = ReadFloat(node, CSubDivNode::kCapBorder);
    settings.m_fCapOffset = ReadFloat(node, CSubDivNode::kCapOffset);
    settings.m_fCapLip = ReadFloat(node, CSubDivNode::kCapLip);
    settings.m_fCapLipSharpness = ReadFloat(node, CSubDivNode::kCapLipSharpness);
    settings.m_fCapAngle = ReadFloat(node, CSubDivNode::kCapAngle);
    settings.m_fCapSlope = ReadFloat(node, CSubDivNode::kCapSlope);
    settings.m_fCapTexCoverage = ReadFloat(node, CSubDivNode::kCapTexCoverage);
    settings.m_fCapTexAngle = ReadFloat(node, CSubDivNode::kCapTexAngle);
    settings.m_nCapRings = ReadInt(node, CSubDivNode::kSegmentsCapRings);
    settings.m_fCapDisplacementAmount = ReadFloat(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_capDisplacementAmount = ReadCurve(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_fCapDisplacementAngle = ReadFloat(node, CSubDivNode::kDisplacementCapAngle);
    settings.m_fCapDisplacementTile = ReadFloat(node, CSubDivNode::kDisplacementCapUVTile);
    settings.m_fCapDisplacementUOffset = ReadFloat(node, CSubDivNode::kDisplacementCapUOffset);
    settings.m_fCapDisplacementVOffset = ReadFloat(node, CSubDivNode::kDisplacementCapVOffset);
    settings.m_nCapDisplacementSource = ReadEditedInt(node, CSubDivNode::kDisplacementCapSource);
    settings.m_nCapMaterial = node.m_nCapMaterial;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    settings.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;

    settings.m_fRelaxScale = ReadFloat(node, CSubDivNode::kIntersectionRelaxScale);
    settings.m_relaxScale = ReadCurve(node, CSubDivNode::kIntersectionRelaxScale);
    return settings;
}
