#pragma once

#include "ZelVector3.h"
#include "meshing/leaf/LeafLod.h"
#include "meshing/leaf/LeafMeshSettings.h"

#include <cstddef>
#include <vector>

struct NodeSkinVertex;

// Every vertex's level-of-detail position: the point it moves to as the view
// blends towards the next level. A leaf present at every level grows, one
// gone at the next level collapses. Positions are relative to the leaf's
// anchor, so the anchor is the origin of every rule here.
class LeafLodMotion
{
public:
    // The rules of the settings; a facing leaf collapses to its anchor and
    // grows evenly about it.
    LeafLodMotion(const LeafMeshSettings& settings, bool bFacing);

    // Fraction of level i of n: 0 for the first, 1 for the last, 0 alone.
    static float LevelFraction(size_t i, size_t n);

    // The level positions of every present level's skin.
    void Apply(std::vector<LeafLod>& lods) const;
    // Level position of a vertex of a leaf gone at the next level.
    void Collapse(const ZelVector3& vCentroid, NodeSkinVertex& vertex) const;
    // Growth of a vertex of a leaf present at every level: the position
    // moves by t0 of the growth, the level position by t1.
    void Grow(const ZelVector3& vCentroid, NodeSkinVertex& vertex, float t0, float t1) const;

private:
    float m_fCollapsePoint;
    float m_fCollapseLine;
    float m_fSizeScale;
    ZelVector3 m_vGrowAxes;
    float m_fGrowPoint;
};
