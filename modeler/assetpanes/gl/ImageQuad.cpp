/*
 * Corners run counter-clockwise from the lower left; t grows upwards with y.
 */
#include "assetpanes/gl/ImageQuad.h"

#include <GL/gl.h>

void DrawImageQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
}
