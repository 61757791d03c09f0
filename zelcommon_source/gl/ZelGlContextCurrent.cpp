/*
 * Asks GLX whether the calling thread has a current context.
 */
#include "gl/ZelGlContextCurrent.h"

#include <GL/glx.h>

bool ZelIsGlContextCurrent()
{
    return glXGetCurrentContext() != nullptr;
}
