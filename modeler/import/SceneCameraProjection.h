#pragma once

#include "import/CameraProjectionRenderer.h"

#include <cstdint>
#include <vector>

struct SImportedScene;
struct SSceneCamera;

// What a camera projection looks at: the scene (whose cameras the
// projection updates), the time in ticks, the animation stack whose curves
// drive camera settings (-1 for none), the camera nodes in list order and
// the window size that orthographic views assume.
struct SSceneCameraView
{
    SImportedScene* m_pScene = nullptr;
    int64_t m_llTime = 0;
    int m_nLayer = -1;
    const std::vector<int>* m_pCameraNodes = nullptr;
    int m_nWindowWidth = 720;
    int m_nWindowHeight = 486;
};

// The projection of the active camera, worked out.
struct SSceneCameraProjection
{
    bool m_bOrthographic = false;
    CameraProjectionRenderer::LookAt m_lookAt;
    double m_dNear = 0.0;
    double m_dFar = 0.0;
    // Perspective.
    double m_dFieldOfView = 0.0; // vertical, degrees
    double m_dAspect = 0.0;      // width to height
    double m_dFilmOffsetX = 0.0;
    double m_dFilmOffsetY = 0.0;
    // Orthographic.
    double m_dLeft = 0.0;
    double m_dRight = 0.0;
    double m_dBottom = 0.0;
    double m_dTop = 0.0;
};

// The camera the scene's default camera name selects (a producer camera, a
// camera node by name, or the switcher's pick), brought to the time; the
// perspective producer camera when nothing matches. Makes the producer
// cameras when the scene has none.
SSceneCamera* FindActiveCamera(const SSceneCameraView& view);

// Writes the animated state of a camera node at the time into its camera:
// position, roll and the field of view, focal length or film size its
// aperture mode animates.
void UpdateCameraFromAnimation(const SSceneCameraView& view, int nNode);

// The active camera's projection; false when there is no camera.
bool ComputeCameraProjection(const SSceneCameraView& view, SSceneCameraProjection& projection);

// Loads the active camera's projection through the installed renderer and,
// for a perspective camera, writes the vertical field of view, aspect, near
// and far planes. Nothing is loaded or written without a camera; an
// orthographic camera leaves the outputs untouched.
void ApplyCameraProjection(const SSceneCameraView& view, float& fFieldOfView, float& fAspect, float& fNear,
                           float& fFar);

// The active perspective camera's aspect ratio after gate fit; -1.0 without a
// camera or for an orthographic one. Loads nothing.
float ComputeCameraAspectRatio(const SSceneCameraView& view);
