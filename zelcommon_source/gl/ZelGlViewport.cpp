/*
 * Applies one offset-corrected rectangle to both viewport and scissor box, because the viewport
 * alone does not limit glClear.
 */
#include "gl/ZelGlViewport.h"

#include "ZelViewportOffset.h"

#include <GL/glew.h>

void ZelSetViewport(int x, int y, int nWidth, int nHeight)
{
    int nFullWidth = 0;
    int nFullHeight = 0;
    ZelGetViewportFullSize(nFullWidth, nFullHeight);
    if (nFullWidth == 0 || nFullHeight == 0)
        return;

    int nX = 0;
    int nY = 0;
    ZelToViewportCoords(x, y, nX, nY);
    glViewport(nX, nY, nWidth, nHeight);
    glScissor(nX, nY, nWidth, nHeight);
}
