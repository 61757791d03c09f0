/*
 * Makes one-colour textures directly in GL and leaves image loading and binding to the framework's
 * texture functions. The parameter and query calls act on the texture bound to the active unit, so
 * binding comes first and the unit's earlier binding is not restored. A current GL context is
 * needed.
 */
#include "assets/gl/GlAssetTextureBackend.h"

#include "ZelTexture.h"
#include "gl/ZelGlTexture.h"

#include <GL/glew.h>

namespace
{
const int kSolidSize = 4;
} // namespace

uint32_t GlAssetTextureBackend::CreateSolidTexture(uint32_t uiRgba)
{
    GLuint uiName = 0;
    glGenTextures(1, &uiName);
    if (uiName == 0)
        return 0;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiName);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Red sits in the top byte: 0xFF800040 gives the bytes FF, 80, 00, 40, whatever the machine's
    // byte order.
    const GLubyte abColor[4] = {static_cast<GLubyte>(uiRgba >> 24), static_cast<GLubyte>(uiRgba >> 16),
                                static_cast<GLubyte>(uiRgba >> 8), static_cast<GLubyte>(uiRgba)};
    GLubyte abTexels[kSolidSize * kSolidSize * 4];
    for (int i = 0; i < kSolidSize * kSolidSize; ++i)
    {
        for (int c = 0; c < 4; ++c)
            abTexels[i * 4 + c] = abColor[c];
    }
    // Rows of 16 bytes need no unpack alignment, but another upload may have
    // left a row length behind.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSolidSize, kSolidSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, abTexels);
    return uiName;
}

bool GlAssetTextureBackend::LoadTexture(ZelTexture& texture, const std::string& strPath)
{
    return ZelLoadTexture(texture, strPath.c_str(), true);
}

uint32_t GlAssetTextureBackend::BindTexture(const ZelTexture& texture)
{
    ZelBindTexture(texture);
    GLint nBound = 0;
    // Asks GL for the name, so the answer is what the active unit really has bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
    return static_cast<uint32_t>(nBound);
}

float GlAssetTextureBackend::GetMaxAnisotropy()
{
    if (!GLEW_EXT_texture_filter_anisotropic)
        return 1.0f;
    GLfloat fMaximum = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMaximum);
    return fMaximum;
}

void GlAssetTextureBackend::SetTextureAnisotropy(const ZelTexture& texture, float fAnisotropy)
{
    ZelBindTexture(texture);
    if (GLEW_EXT_texture_filter_anisotropic)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, fAnisotropy);
}
