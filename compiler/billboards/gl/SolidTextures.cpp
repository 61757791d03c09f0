/*
 * Makes small one-colour GL textures and keeps two of them, white and flat normal, in function
 * statics that are filled by the first call to find the name still 0.
 */
#include "billboards/gl/SolidTextures.h"

#include <GL/glew.h>

#include <array>

namespace
{
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kFlatNormal = 0x8080FF00u;
const int kSide = 4;
} // namespace

uint32_t MakeSolidTexture(uint32_t uiColor)
{
    std::array<GLubyte, kSide * kSide * 4> texels{};
    // Splits 0xRRGGBBAA into bytes in the order R, G, B, A, whatever the byte order of the
    // machine: 0x8080FF00 gives 128, 128, 255, 0.
    for (size_t i = 0; i < texels.size(); i += 4)
    {
        texels[i] = static_cast<GLubyte>(uiColor >> 24);
        texels[i + 1] = static_cast<GLubyte>(uiColor >> 16);
        texels[i + 2] = static_cast<GLubyte>(uiColor >> 8);
        texels[i + 3] = static_cast<GLubyte>(uiColor);
    }
    GLuint uiName = 0;
    glGenTextures(1, &uiName);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiName);
    // Only level 0 is uploaded, so a minifying filter that uses mipmaps would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return uiName;
}

uint32_t SharedWhiteTexture()
{
    static uint32_t s_uiWhite = 0;
    if (s_uiWhite == 0)
        s_uiWhite = MakeSolidTexture(kWhite);
    return s_uiWhite;
}

uint32_t SharedFlatNormalTexture()
{
    static uint32_t s_uiFlatNormal = 0;
    if (s_uiFlatNormal == 0)
        s_uiFlatNormal = MakeSolidTexture(kFlatNormal);
    return s_uiFlatNormal;
}
