#pragma once

#include "HostConsole.h"
#include "node/NodePropertyRecord.h"

// A curve of a node's property over 0..1 as the mesh stages read it:
// the record's profile, or a constant where the node has no record (1, as a
// missing curve reads). The record stays the node's; the curve only points
// at it for one compute.
struct MeshCurve
{
    const NodePropertyRecord* m_pRecord = nullptr;
    HostConsole* m_pConsole = nullptr; // curve faults go here
    float m_fConstant = 1.0f;

    float At(float t) const { return m_pRecord != nullptr ? m_pRecord->EvaluateProfile(*m_pConsole, t) : m_fConstant; }
};
