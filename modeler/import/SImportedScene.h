#pragma once

#include "import/SSceneAxes.h"
#include "import/SSceneCamera.h"
#include "import/SSceneCurve.h"
#include "import/SSceneMesh.h"
#include "import/SSceneNode.h"
#include "import/SSceneStack.h"

#include <string>
#include <vector>

// The switcher that picks one of the scene's camera nodes over time: per
// animation stack a curve of 1-based camera numbers.
struct SSceneCameraSwitcher
{
    bool Present = false;
    std::vector<SSceneCurve> StackCameraIndex;
};

// A scene file read into plain records. Nodes[0] is the root; node, mesh and
// camera references are indices into these lists.
struct SImportedScene
{
    std::vector<SSceneNode> Nodes;
    std::vector<SSceneMesh> Meshes;
    std::vector<SSceneCamera> Cameras;
    std::vector<SSceneStack> Stacks;
    // File names of the textures the scene's materials use, first use first,
    // each once.
    std::vector<std::string> TextureFiles;
    SSceneAxes Axes;
    // The seven producer cameras (perspective, bottom, top, front, back,
    // right, left) once made; empty before.
    std::vector<SSceneCamera> ProducerCameras;
    SSceneCameraSwitcher Switcher;
    // The camera the view looks through, by name.
    std::string DefaultCamera;
    // The stack node transforms follow; -1 for the static transforms.
    int CurrentStack = -1;
};
