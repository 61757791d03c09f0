/*
 * Switches off six consecutive fixed-function clip planes, whatever their state.
 */
#include "gl/ZelGlClipPlanes.h"

#include <GL/glew.h>

namespace
{
constexpr int CLIP_PLANE_COUNT = 6;
}

void ZelDisableClipPlanes()
{
    for (int k = 0; k < CLIP_PLANE_COUNT; ++k)
        glDisable(GL_CLIP_PLANE0 + k);
}
