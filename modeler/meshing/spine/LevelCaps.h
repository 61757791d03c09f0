#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "meshing/spine/CapBuildInput.h"
#include "meshing/spine/CapSetupInput.h"
#include "meshing/spine/SpineMeshSettings.h"

struct SpineLod;

// The end caps of one level's visited parts (3 on a forked spine, else 1).
class LevelCaps
{
public:
    // The cap decision of every part (CapSetup): the input's part and
    // texture length are each part's; a fork's texture runs on from the
    // spine's length.
    static void Decide(const SpineMeshSettings& settings, CapSetupInput input, SpineLod& lod, int nParts);
    // Builds the cap of every part that has one and a branch skin; each cap
    // skin widens the box and is anchored at vAnchor.
    static void Build(const CapBuildInput& input, const ZelVector3& vAnchor, SpineLod& lod, int nParts, ZelBox& bounds);
};
