#pragma once

#include "meshing/spine/SpineMeshSettings.h"

class HostConsole;
struct SpineLod;

// The joins of a forked level: the trunk's end ring spread towards the
// forks, the inner halves of the forks' first rings laid along a web that
// bulges towards the ridge between the join points, and the forks' first
// rings welded onto the trunk's end ring with shared frames at the seams.
// Each step reads the rings the level's spine points name in the parts'
// branch skins and leaves a level without them as it is.
class BifurcationWeb
{
public:
    // After the rings: the trunk's end ring pulled towards the middle of
    // the ring before it and the forks' second rings, by the web spread less
    // the forks' alignment (1 parallel forks: no pull); the crotch points
    // stay.
    static void SpreadEndRing(const SpineMeshSettings& settings, float fForkAlignment, SpineLod& lod);
    // The join points: the middle of the forks' nearest second-ring
    // projections onto the fork axis, one end-ring diameter either side.
    static void SetJoinPoints(SpineLod& lod);
    // After the texture coordinates: the inner halves of both forks' first
    // rings laid along the web, their texture coordinates stretched with
    // the spoke from the second ring.
    static void ShapeWebs(const SpineMeshSettings& settings, SpineLod& lod);
    // Last: the forks' first rings take over the trunk's end ring and meet
    // each other along the web. Next-level positions collapse onto the
    // spine end when the next level drops the branch. Mismatched ring counts
    // or an even ring vertex count warn (naming pName) and leave the seam open.
    static void Complete(SpineLod& lod, bool bNextLevelDropsBranch, HostConsole& console, const char* pName);
};
