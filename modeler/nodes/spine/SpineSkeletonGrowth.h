#pragma once

#include "nodes/NodeRecordReader.h"

class CSpineNode;
struct SpineBreakInput;

// The procedural skeleton of one spine node: length, radius and start
// orientation, then the point-by-point growth of the main spine and its
// forks under disturbance, jinks, forces and collisions, and finally the
// breaks and the fork alignment. It reads the node's records, seeds, forces
// and placement and writes the node's skeleton, flags and lengths; made for
// one call on the compute's thread.
class SpineSkeletonGrowth
{
public:
    explicit SpineSkeletonGrowth(CSpineNode& node);

    // The spine grown from the node's properties, seeds and forces: N points
    // per part, position and frame each. A force that removes the node
    // leaves the skeleton empty.
    void Grow();
    // The unscaled length: absolute, or relative to the parent.
    float ComputeLength() const;
    // The start radius; also writes the node's growth radius.
    float ComputeRadius();
    // The start tilt in degrees.
    float ComputeStartAngle() const;
    // The node's welding bit and weld distance.
    void UpdateBuildFlags();

private:
    // The "Growth friendly" welding distance.
    void UpdateWeldDistanceByRatio();
    // The node's break records from the collision stop indices of the three
    // parts (-1 none) and the two draws that pick the forks.
    void ApplyBreaks(const int32_t anStop[3], float fDrawLeft, float fDrawRight);

    CSpineNode& m_node;
    NodeRecordReader m_records;
};
