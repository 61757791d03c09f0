#pragma once

#include "ZelMatrix4.h"
#include "import/SSceneChannel.h"

#include <string>
#include <vector>

// What a node carries (its attribute).
enum class SceneAttribute
{
    None,
    Mesh,
    Camera,
    Light,
};

// One factor of a node's local transform. A file's pivots, offsets and
// pre- and post-rotations arrive as separate factors so that animation can
// replace the one it drives.
struct SSceneTransformStep
{
    std::string Name; // the name animation channels address
    ZelMatrix4 Static;
};

// A node of an imported scene. Node 0 is the root.
struct SSceneNode
{
    std::string Name;
    int Parent = -1;
    std::vector<int> Children; // in the file's order
    // Local transform: the product of the steps in order (identity when none).
    std::vector<SSceneTransformStep> Steps;
    // Offset of the node's own geometry (geometric translation, rotation and
    // scaling); children do not inherit it.
    ZelMatrix4 GeometricOffset;
    SceneAttribute Attribute = SceneAttribute::None;
    std::vector<int> Meshes; // indices into the scene's meshes
    int Camera = -1;         // index into the scene's cameras
    // Per animation stack (index as in the scene's stacks), the channels that
    // animate this node's steps; shorter than the stack list when the later
    // stacks do not animate it.
    std::vector<std::vector<SSceneChannel>> StackChannels;
};
