/*
 * Passes a camera's icon colour, alpha included, to fixed-function GL drawing.
 */
#include "gl/ZelGlCameraIcon.h"

#include "Zel3dCamera.h"

#include <GL/glew.h>

void ZelApplyCameraIconColor(const Zel3dCamera& camera)
{
    const ZelRgba color = camera.GetIconColor();
    glColor4f(color.r, color.g, color.b, color.a);
}
