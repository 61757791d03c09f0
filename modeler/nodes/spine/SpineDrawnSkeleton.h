#pragma once

#include "ZelMatrix3.h"

#include <vector>

class CSpineNode;

// The skeleton of a hand-drawn spine node, following the Bezier control
// points of its hand-drawn record instead of growing procedurally. It reads
// the node's records, forces and placement and writes the node's skeleton,
// lengths and spine record; made for one call on the compute's thread.
class SpineDrawnSkeleton
{
public:
    explicit SpineDrawnSkeleton(CSpineNode& node);

    // Control points in model space, the sampled curve, the drawn segments'
    // frames, then the grown spine. Nothing without the node base's record
    // or with fewer than two control points (the node keeps its skeleton).
    void Build();
    // The frames of the drawn segments along the spine record's curve,
    // starting from the placement frame; also sets the record's first frame.
    void ComputeFrames(const ZelMatrix3& matPlacement, std::vector<ZelMatrix3>& frames);
    // Regrows part 0 from the start position along the drawn turns under
    // disturbance, jinks, forces and collisions, then rebuilds its frames.
    void Grow(const std::vector<ZelMatrix3>& turns);

private:
    // The turn about the spine that keeps a converted spine's side axis.
    void ComputeRollAlignment();

    CSpineNode& m_node;
};
