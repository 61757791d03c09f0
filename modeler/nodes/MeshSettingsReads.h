#pragma once

#include "HostServices.h"
#include "meshing/MeshCurve.h"
#include "node/CNode.h"
#include "node/NodePropertyRecord.h"

#include <cstdint>

// How the mesh settings readers of every kind read a node's property records
// once per compute: a record the node lacks reads 0, false, or a curve that
// is the constant 1.

inline float ReadRecordFloat(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

inline bool ReadRecordBool(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

inline int32_t ReadRecordOption(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

inline int32_t ReadRecordInt(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetInt() : 0;
}

inline int32_t ReadRecordEditedInt(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditedInt() : 0;
}

// The record as a random seed.
inline uint32_t ReadRecordSeed(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetSeed() : 0u;
}

// The node edit's value as an int (0 without an edit), unlike
// ReadRecordEditedInt, which falls back to the own value.
inline int32_t ReadRecordEditInt(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditValue().GetInt() : 0;
}

// The variance handed to the node with the record (its second value); 0
// without one.
inline float ReadRecordVariance(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    const ZelVariant* pVariance = pRecord != nullptr ? pRecord->GetSecondaryValue() : nullptr;
    return pVariance != nullptr ? pVariance->GetFloat() : 0.0f;
}

inline MeshCurve ReadRecordCurve(const CNode& node, int nIndex)
{
    MeshCurve curve;
    curve.m_pRecord = node.Records().GetPropertyRecord(nIndex);
    curve.m_pConsole = &node.GetHostServices();
    return curve;
}
