/*
 * Rewrites the caller's pixels with the edge streak, then uploads them as a texture and leaves
 * texture 2D unbound.
 */
#include "imagetools/gl/EdgeBleedTexture.h"

#include "imagetools/ScreenshotPixels.h"

#include <GL/glew.h>

unsigned int CreateEdgeBleedTexture(uint8_t* pBgra, int nWidth, int nHeight)
{
    if (pBgra == nullptr || nWidth <= 0 || nHeight <= 0)
        return 0;
    ScreenshotPixels::ApplyEdgeStreak(pBgra, nWidth, nHeight);
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    // Tightly packed rows need an alignment of 1, so that GL expects no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pBgra);
    glBindTexture(GL_TEXTURE_2D, 0);
    return uiTexture;
}
