#pragma once

#include "import/CameraProjectionRenderer.h"

// The OpenGL implementation of the camera projection renderer: the fixed
// function matrix stacks with GLU's perspective and look-at.
class GlCameraProjectionRenderer : public CameraProjectionRenderer
{
public:
    void LoadPerspectiveProjection(double dFieldOfView, double dAspect, double dNear, double dFar,
                                   const LookAt& lookAt, double dFilmOffsetX, double dFilmOffsetY) override;
    void LoadOrthographicProjection(double dLeft, double dRight, double dBottom, double dTop, double dNear,
                                    double dFar, const LookAt& lookAt) override;
};
