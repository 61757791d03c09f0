#pragma once

#include "nodes/NodeRecordReader.h"

#include <vector>

class CSpineNode;
class RandomStream;
struct ZelVector3;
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
    // False when mesh forces keep only the nodes they hit and none of them
    // was hit (collided: per force of the node).
    bool KeptByMeshForces(const std::vector<char>& collided) const;

private:
    struct OrientedStart;
    struct Walk;

    // The skeleton, fork flags and cuts a new growth starts from.
    void ClearSkeleton();
    // Whether the spine forks (drawn, or forced by the edit); a fork also
    // draws its radius and angle jitters.
    bool ChooseBifurcation(bool bGrowth, RandomStream& stream, float afAngleJitter[2]);
    // The start frame: tilt, unified orientation, half turn, alignment, roll.
    OrientedStart OrientStartFrame(bool bGrowth);
    // Disturbance and jinks, zero unless perturbance is on.
    void ReadPerturbance(Walk& walk) const;
    // The fork's point index, percent and angle.
    void PlaceFork(Walk& walk);
    // One part's points, a fork's from the fork on; false when a force
    // removed the node.
    bool GrowPart(Walk& walk, int p);
    // The turn of fork p away from the main spine at the fork point.
    void TurnIntoFork(Walk& walk, int p, float t);
    // Fork frame j blended back towards the main frame by the angle curve.
    void EaseForkFrame(Walk& walk, int j) const;
    // The frame turned by the sum of the active forces at t.
    void TurnByForces(Walk& walk, float t) const;
    // The collision tests of point j: stop, deflection, cut; false when a
    // force removed the node.
    bool Collide(Walk& walk, int p, int j, float t, const ZelVector3& vOldDirection, bool& bStopped,
                 ZelVector3& vNext);
    // No fork when the cuts leave too little of it.
    void DropForkCutShort(float fUncutLength);
    // After the breaks: the fork's last check and the parts' alignment.
    void SettleFork();
    // The "Growth friendly" welding distance.
    void UpdateWeldDistanceByRatio();
    // The node's break records from the collision stop indices of the three
    // parts (-1 none) and the two draws that pick the forks.
    void ApplyBreaks(const int32_t anStop[3], float fDrawLeft, float fDrawRight);

    CSpineNode& m_node;
    NodeRecordReader m_records;
};
