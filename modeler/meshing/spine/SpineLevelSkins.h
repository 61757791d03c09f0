#pragma once

#include "ZelBox.h"

#include <vector>

struct SpineLod;
struct SpinePart;

// The last stages of a geometry compute, on the skins every level has
// built: frond size across levels, next-level positions and the sink.
// nParts: the parts each level visits (3 on a forked spine, else 1).
class SpineLevelSkins
{
public:
    // Scales the part's frond skins (positions by fScale, next-level
    // positions by fNextScale) about the spine point each vertex's row
    // keeps in its occlusion slots, then consumes their ambient occlusion.
    // Leaf-style strips come back from their anchor first; leaf-style frond
    // meshes scale about the origin. bDropSaved: the model drops saved and
    // kept occlusion (a bake or its clearing is under way).
    static void ScaleFronds(SpinePart& part, float fScale, float fNextScale, bool bLeafStyle, bool bDropSaved);
    // Caps and end rings move to the spine end at the next level where that
    // level drops the cap (or the part) or the branch; then the branch skins
    // consume their ambient occlusion (bDropSaved as above).
    static void SetNextLevelPositions(std::vector<SpineLod>& lods, int nParts, bool bDropSaved);
    // Moves every skin of every level, and the box, fSink back along the
    // direction of level 0's second main-part point (into the parent for a
    // positive sink); nothing with fewer than two points or no sink.
    static void ApplySink(float fSink, std::vector<SpineLod>& lods, int nParts, ZelBox& bounds);
};
