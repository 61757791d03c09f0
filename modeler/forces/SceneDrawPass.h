#pragma once

#include "ZelMatrix4.h"
#include "ZelVector3.h"

// What scene helpers (collision objects, control points) read of the view
// while they draw: the view fills one per pass.
struct SceneDrawPass
{
    ZelMatrix4 m_matView;                      // the camera's view matrix
    ZelVector3 m_vCameraRight{1.0f, 0.0f, 0.0f};
    ZelVector3 m_vCameraUp{0.0f, 1.0f, 0.0f};
    float m_fIconSize = 1.0f;
    // Set while the display system reloads its display resources.
    bool m_bSkipOverlays = false;
    // The quick pass drawn while the camera moves.
    bool m_bSimplified = false;
};
