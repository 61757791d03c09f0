#pragma once

#include "ZelMatrix3.h"

#include <vector>

class CSpineNode;
struct SpineVertex;
struct ZelVector3;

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

    struct Walk;
    // The skeleton, fork flags and cuts a regrowth starts from.
    void ClearSkeleton();
    // The frame turned by the sum of the active forces at u; D0 the
    // direction before.
    void TurnByForces(Walk& walk, float u, const ZelVector3& D0) const;
    // The collision tests of point j (fStep to the next point): stop,
    // deflection, cut; false when a force removed the node.
    bool Collide(Walk& walk, size_t j, float u, float fStep, const ZelVector3& D0, ZelVector3& vNext);
    // The frames along the grown points, each side axis carried on from the
    // point before, turned by the roll curve (fRoll0 its start).
    void RollFrames(float fRoll, float fRoll0, std::vector<SpineVertex>& part) const;

    CSpineNode& m_node;
};
