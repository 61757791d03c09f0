#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/subdiv/SubDivNode.h"

SubDivMeshSettings ReadSubDivMeshSettings(const CSubDivNode& node)
{
    SubDivMeshSettings settings;
    node.GetDetailTexCoordSettings(settings.m_detailLayer);

    settings.m_fCapBorder = ReadRecordFloat(node, CSubDivNode::kCapBorder);
    settings.m_fCapOffset = ReadRecordFloat(node, CSubDivNode::kCapOffset);
    settings.m_fCapLip = ReadRecordFloat(node, CSubDivNode::kCapLip);
    settings.m_fCapLipSharpness = ReadRecordFloat(node, CSubDivNode::kCapLipSharpness);
    settings.m_fCapAngle = ReadRecordFloat(node, CSubDivNode::kCapAngle);
    settings.m_fCapSlope = ReadRecordFloat(node, CSubDivNode::kCapSlope);
    settings.m_fCapTexCoverage = ReadRecordFloat(node, CSubDivNode::kCapTexCoverage);
    settings.m_fCapTexAngle = ReadRecordFloat(node, CSubDivNode::kCapTexAngle);
    settings.m_nCapRings = ReadRecordInt(node, CSubDivNode::kSegmentsCapRings);
    settings.m_fCapDisplacementAmount = ReadRecordFloat(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_capDisplacementAmount = ReadRecordCurve(node, CSubDivNode::kDisplacementCapAmount);
    settings.m_fCapDisplacementAngle = ReadRecordFloat(node, CSubDivNode::kDisplacementCapAngle);
    settings.m_fCapDisplacementTile = ReadRecordFloat(node, CSubDivNode::kDisplacementCapUVTile);
    settings.m_fCapDisplacementUOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementCapUOffset);
    settings.m_fCapDisplacementVOffset = ReadRecordFloat(node, CSubDivNode::kDisplacementCapVOffset);
    settings.m_nCapDisplacementSource = ReadRecordEditedInt(node, CSubDivNode::kDisplacementCapSource);
    settings.m_nCapMaterial = node.m_nCapMaterial;
    const CNodeTreeModel* pModel = node.GetTreeModel();
    settings.m_pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;

    settings.m_fRelaxScale = ReadRecordFloat(node, CSubDivNode::kIntersectionRelaxScale);
    settings.m_relaxScale = ReadRecordCurve(node, CSubDivNode::kIntersectionRelaxScale);
    return settings;
}
