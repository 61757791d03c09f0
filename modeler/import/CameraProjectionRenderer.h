#pragma once

#include "ZelVector3.h"

// The GL side of a scene camera's projection: it loads the projection and
// modelview matrices the GL-free projection worked out. The GL library
// implements it (GlCameraProjectionRenderer, installed by
// InstallModelerGlRenderers). Neither call touches the viewport; both leave
// the matrix mode at modelview.
class CameraProjectionRenderer
{
public:
    struct LookAt
    {
        ZelVector3 m_viewpoint;
        ZelVector3 m_center;
        ZelVector3 m_up;
    };

    virtual ~CameraProjectionRenderer();

    // Projection: identity, translated by the film offset, then the
    // perspective; modelview: identity, then the look-at.
    virtual void LoadPerspectiveProjection(double dFieldOfView, double dAspect, double dNear, double dFar,
                                           const LookAt& lookAt, double dFilmOffsetX, double dFilmOffsetY) = 0;
    // Projection: identity, then the orthographic box; modelview as above.
    virtual void LoadOrthographicProjection(double dLeft, double dRight, double dBottom, double dTop, double dNear,
                                            double dFar, const LookAt& lookAt) = 0;

    static void Install(CameraProjectionRenderer* pRenderer);
    static CameraProjectionRenderer* Get();
    // The installed renderer for loading; null, reported once, when none is.
    static CameraProjectionRenderer* ForDrawing();
};
