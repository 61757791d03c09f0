/*
 * Loads a camera into OpenGL's fixed-function matrices: each public method replaces the projection
 * matrix, then hands over to LoadLookAt for the view, so a current GL context is needed.
 */
#include "import/gl/GlCameraProjectionRenderer.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace
{
void LoadLookAt(const CameraProjectionRenderer::LookAt& lookAt)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(lookAt.m_viewpoint.x, lookAt.m_viewpoint.y, lookAt.m_viewpoint.z, lookAt.m_center.x, lookAt.m_center.y,
              lookAt.m_center.z, lookAt.m_up.x, lookAt.m_up.y, lookAt.m_up.z);
}
} // namespace

void GlCameraProjectionRenderer::LoadPerspectiveProjection(double dFieldOfView, double dAspect, double dNear,
                                                           double dFar, const LookAt& lookAt, double dFilmOffsetX,
                                                           double dFilmOffsetY)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Multiplied in before the perspective, the shift acts on the projected result: after the
    // divide by w, an offset of 0.5 moves the image by 0.5 in normalized coordinates, a quarter of
    // the viewport, at every depth.
    glTranslated(dFilmOffsetX, dFilmOffsetY, 0.0);
    gluPerspective(dFieldOfView, dAspect, dNear, dFar);
    LoadLookAt(lookAt);
}

void GlCameraProjectionRenderer::LoadOrthographicProjection(double dLeft, double dRight, double dBottom, double dTop,
                                                            double dNear, double dFar, const LookAt& lookAt)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(dLeft, dRight, dBottom, dTop, dNear, dFar);
    LoadLookAt(lookAt);
}
