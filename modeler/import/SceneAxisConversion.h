#pragma once

#include "ZelMatrix4.h"

struct SImportedScene;
struct SSceneAxes;

// Whether the axes name three different file axes with signs of +-1.
bool AreSceneAxesValid(const SSceneAxes& axes);

// The matrix that takes coordinates of the declared axis system into the
// system's own (Z up, front -Y, right +X): right := the file's right
// component, y := minus its front component, z := its up component.
ZelMatrix4 SceneAxisConversionMatrix(const SSceneAxes& axes);

// Converts the scene into the system's axes when it declares others: the
// conversion becomes the root's first transform step, and the scene then
// declares the system's axes. Units are not touched. True when it converted.
bool ConvertSceneToZUp(SImportedScene& scene);
