/*
 * Pops the attributes before the matrices, so modelview mode is current on return.
 */
#include "wind/gl/CornerIndicatorGl.h"

#include <GL/glew.h>

void EndCornerIndicator()
{
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDepthRange(0.0, 1.0);
}
