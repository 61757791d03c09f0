/*
 * Works directly on the context's light enable flags and keeps no record of its own, so a slot
 * handed out stays free until its caller enables it.
 */
#include "gl/ZelGlLights.h"

#include "ZelSysApp.h"

#include <GL/glew.h>

namespace
{
constexpr int LIGHT_SLOT_COUNT = 8;
}

void ZelDisableAllLights()
{
    for (int k = 0; k < LIGHT_SLOT_COUNT; ++k)
        glDisable(GL_LIGHT0 + k);
}

int ZelFindFreeLight()
{
    for (int k = 0; k < LIGHT_SLOT_COUNT; ++k)
    {
        // With slots 0 and 1 enabled and 2 disabled, this answers GL_LIGHT0 + 2.
        if (!glIsEnabled(GL_LIGHT0 + k))
            return GL_LIGHT0 + k;
    }
    ZelPrintf(ZelSysApp::Instance(), "<warning>More than 8 lights active at once is not supported.\n");
    return -1;
}
