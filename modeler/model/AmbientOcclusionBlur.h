#pragma once

#include "ZelBox.h"
#include "model/AmbientOcclusionOctree.h"
#include "model/AmbientOcclusionPointSet.h"

#include <vector>

// The Gaussian blur of the bake's normalised records over all points of all
// levels: each point's blurred record is the weighted mean of every point's
// record (bent normal renormalised). Wide Gaussians that reach across the
// whole box sum over every pair; narrow ones gather through the octree.
// Every point's sum runs in one fixed order, so the result does not depend
// on the thread count.
class AmbientOcclusionBlur
{
public:
    // sigma = fBlur times the box's largest extent.
    static CAmbientOcclusionOctree::GatherConstants MakeConstants(const ZelBox& box, float fBlur);
    // The Gaussian reaches across the whole box: the octree would skip nothing.
    static bool ReachesWholeBox(const ZelBox& box, const CAmbientOcclusionOctree::GatherConstants& constants);
    // Fills every set's blurred records, choosing the path as above.
    static void Run(std::vector<AmbientOcclusionPointSet>& sets, const ZelBox& box, float fBlur);
    // The two paths, each filling every set's blurred records completely.
    static void RunExhaustive(std::vector<AmbientOcclusionPointSet>& sets,
                              const CAmbientOcclusionOctree::GatherConstants& constants);
    static void RunWithOctree(std::vector<AmbientOcclusionPointSet>& sets, const ZelBox& box,
                              const CAmbientOcclusionOctree::GatherConstants& constants);
};
