#pragma once

#include "nodes/MeshSettingsReads.h"

#include <cstdint>

// A node's property records as the node's own code reads them, one value at
// a time: the same neutral values as the mesh settings readers for a record
// the node lacks (0, false, a curve that is the constant 1).
class NodeRecordReader
{
public:
    explicit NodeRecordReader(const CNode& node)
        : m_node(node)
    {
    }

    float Float(int nIndex) const { return ReadRecordFloat(m_node, nIndex); }
    int32_t Int(int nIndex) const { return ReadRecordInt(m_node, nIndex); }
    bool Bool(int nIndex) const { return ReadRecordBool(m_node, nIndex); }
    int32_t Option(int nIndex) const { return ReadRecordOption(m_node, nIndex); }
    // The record's curve at t.
    float Profile(int nIndex, float t) const { return ReadRecordCurve(m_node, nIndex).At(t); }
    uint32_t Seed(int nIndex) const { return ReadRecordSeed(m_node, nIndex); }
    // The node edit's value; 0 without an edit.
    int32_t EditInt(int nIndex) const { return ReadRecordEditInt(m_node, nIndex); }
    // The variance handed to the node; 0 without one.
    float Variance(int nIndex) const { return ReadRecordVariance(m_node, nIndex); }

private:
    const CNode& m_node;
};
