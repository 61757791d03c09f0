/*
 * Reads the level, relaxation and its curve afresh on each call, so an override during a drag
 * never touches the stored records.
 */
#include "nodes/cage/CageMeshSettingsReader.h"

#include "HostServices.h"
#include "node/ModelComputeState.h"
#include "nodes/MeshSettingsReads.h"
#include "nodes/cage/CageNode.h"

#include <algorithm>

CageMeshSettings ReadCageMeshSettings(const CCageNode& node)
{
    CageMeshSettings settings;
    settings.m_nLevel = ReadRecordInt(node, CCageNode::kSubdivisionLevel);
    // A null compute state means no degradation, so the record's level stands.
    const ModelComputeState* pState = node.GetModelComputeState();
    if (pState != nullptr && pState->m_bDegradingInteractively && node.GetHostServices().IsInteractiveDrag())
        settings.m_nLevel = 0;
    // A record of -2 gives level 0.
    settings.m_nLevel = std::max(settings.m_nLevel, 0);
    settings.m_fRelax = ReadRecordFloat(node, CCageNode::kSubdivisionRelax);
    // The relax record supplies both the number and its curve.
    settings.m_relaxProfile = ReadRecordCurve(node, CCageNode::kSubdivisionRelax);
    return settings;
}
