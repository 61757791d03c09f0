/*
 * Finds the object under a pixel by reading its depth before and after each draw and noting who
 * changed it. The state is global, so only one pick can run at a time.
 */
#include "gl/ZelPick.h"

#include "ZelViewportOffset.h"

#include <GL/glew.h>

namespace
{
struct PickState
{
    ZelDisplayObject* pObject = nullptr;
    int nPixelX = 0;
    int nPixelY = 0;
    float fDepth = 0.0f;
};

PickState g_pick;

float ReadDepthAtPickPixel()
{
    float fDepth = 0.0f;
    glReadPixels(g_pick.nPixelX, g_pick.nPixelY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    return fDepth;
}
}

void ZelBeginPick(int x, int y)
{
    g_pick.pObject = nullptr;
    ZelToViewportCoords(x, y, g_pick.nPixelX, g_pick.nPixelY);
    g_pick.fDepth = ReadDepthAtPickPixel();
}

// Example: the pick begins at depth 1.0, A draws at 0.6 and is taken, B at 0.8 fails a less-than
// depth test and changes nothing, C at 0.4 replaces A.
bool ZelTestPick(ZelDisplayObject* pObject)
{
    const float fDepth = ReadDepthAtPickPixel();
    // Exact comparison works here because an untouched pixel reads back the same value.
    if (fDepth == g_pick.fDepth)
        return false;
    g_pick.fDepth = fDepth;
    g_pick.pObject = pObject;
    return true;
}

// Forgets the object only; the pixel and the last depth stay.
void ZelClearPick()
{
    g_pick.pObject = nullptr;
}

ZelDisplayObject* ZelGetPickedObject()
{
    return g_pick.pObject;
}

float ZelGetPickedDepth()
{
    return g_pick.fDepth;
}
