/*
 * Gathers what a skin build needs from the node into one struct.
 */
#include "nodes/zone/ZoneMeshSettingsReader.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/zone/ZoneNode.h"

ZoneMeshSettings ReadZoneMeshSettings(const CZoneNode& node)
{
    ZoneMeshSettings settings;
    settings.m_bApplyWind = ReadRecordBool(node, CZoneNode::kApplyWind);
    CNodeTreeModel* pModel = node.GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    // A mesh with branch wind follows the branch quad switch, else the leaf one; without a model
    // there are no quads.
    settings.m_bQuads = pDraw != nullptr && (settings.m_bApplyWind ? pDraw->GetQuadBranches() : pDraw->GetQuadLeaves());
    settings.m_bActualSize = ReadRecordBool(node, CZoneNode::kUseActualSize);
    settings.m_fSize = ReadRecordFloat(node, CZoneNode::kMeshesSize);
    settings.m_fSizeScalar = node.GetSizeScalar();
    // Passed on as pointers, so the settings must not be used after the node's record is gone.
    settings.m_levelOfDetail.m_pRecord = node.Records().GetPropertyRecord(CZoneNode::kLevelOfDetail);
    settings.m_levelOfDetail.m_pConsole = &node.GetHostServices();
    return settings;
}
