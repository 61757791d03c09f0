/*
 * Turns image files into GL textures and ties them to the shared texture cache. ZelLoadTexture
 * asks the cache first, then tries the DDS loader or ZelImage with ZelUploadImageTexture, and
 * hands the resulting record to the texture object. A zero GL name marks failure throughout.
 * Deletion is separate: the cache picks the names and ZelTextureCachePurge frees them in GL.
 */
#include "gl/ZelGlTexture.h"

#include "ZelImage.h"
#include "ZelSysApp.h"
#include "ZelTexture.h"
#include "ZelTextureCache.h"
#include "ZelTextureDef.h"
#include "gl/ZelGlDds.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Looks only at what follows the last dot: "wood.DDS" gives "dds" and matches, while "wood" has no
// dot and "a.dds/wood" gives "dds/wood", so neither does.
bool HasDdsExtension(const char* pPath)
{
    const char* pDot = std::strrchr(pPath, '.');
    if (pDot == nullptr)
        return false;
    std::string strExtension(pDot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which plain char can hold.
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension == "dds";
}
} // namespace

bool ZelUploadImageTexture(const ZelImage& image, ZelTextureDef& def)
{
    // Cleared before any check, so every early return leaves a name of 0 for the caller to test.
    def = ZelTextureDef();
    const int nChannels = image.GetChannels();
    if (image.GetPixels() == nullptr || (nChannels != 3 && nChannels != 4) || image.GetWidth() <= 0 ||
        image.GetHeight() <= 0 || image.GetWidth() > ZelImage::MAX_DIMENSION ||
        image.GetHeight() > ZelImage::MAX_DIMENSION)
        return false;

    // The pixel-store state is the context's: put it back, or a later read
    // of the frame buffer (a widget grab) would use this image's row length.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, image.GetWidth());
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    GLuint uiName = 0;
    glGenTextures(1, &uiName);
    if (uiName == 0)
    {
        glPopClientAttrib();
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, uiName);
    // Must be set before the upload, since GL builds the smaller levels when level 0 is specified.
    // Without them the mip-mapped minification filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // Pixels are handed over in blue, green, red order; GL swaps them into the RGB8 or RGBA8
    // storage.
    const GLenum eFormat = (nChannels == 3) ? GL_BGR : GL_BGRA;
    // The driver builds the mip maps where it can (GL_GENERATE_MIPMAP, 1.4).
    if (glProgramEnvParameter4fARB != nullptr && GLEW_VERSION_1_4)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, (nChannels == 3) ? GL_RGB8 : GL_RGBA8, image.GetWidth(), image.GetHeight(), 0,
                     eFormat, GL_UNSIGNED_BYTE, image.GetPixels());
    }
    else
    {
        // GLU computes the levels on the CPU and rescales sizes the context cannot take, so the
        // stored level 0 may differ from the size recorded in the definition.
        gluBuild2DMipmaps(GL_TEXTURE_2D, nChannels, image.GetWidth(), image.GetHeight(), eFormat, GL_UNSIGNED_BYTE,
                          image.GetPixels());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopClientAttrib();

    def.uiName = uiName;
    def.uiWidth = static_cast<uint16_t>(image.GetWidth());
    def.uiHeight = static_cast<uint16_t>(image.GetHeight());
    def.bHasAlpha = nChannels == 4;
    return true;
}

void ZelTextureCachePurge(bool bForce)
{
    std::vector<uint32_t> names;
    // The cache hands over bare names, and the GL deletion happens here, which is why a context
    // must be current.
    ZelTextureCache::Instance().TakeNamesToDelete(bForce, names);
    for (uint32_t uiName : names)
    {
        const GLuint uiGlName = uiName;
        glDeleteTextures(1, &uiGlName);
    }
}

bool ZelLoadTexture(ZelTexture& texture, const char* pPath, bool bWarn)
{
    texture.Unload();
    if (pPath == nullptr || pPath[0] == '\0')
        return false;
    // A cache hit ends here, with no file read and no second GL texture.
    if (texture.HoldCached(pPath))
        return true;

    ZelTextureDef def;
    if (HasDdsExtension(pPath))
        def.uiName = ZelLoadDdsFile(pPath, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, def.uiWidth, def.uiHeight, true,
                                    nullptr, &def.bHasAlpha);
    // Reached with 0 both for other file types and for a DDS file that was refused; the upload
    // resets the record, so nothing from the failed attempt survives.
    if (def.uiName == 0)
    {
        ZelImage image;
        if (image.Load(pPath, true))
            ZelUploadImageTexture(image, def);
    }

    if (def.uiName == 0)
    {
        if (bWarn)
            ZelPrintf(ZelSysApp::Instance(), "<warning> Texture [%s] failed to load\n", pPath);
        return false;
    }
    // Only a nonzero name gets this far, so failed paths are not entered and a later call tries
    // the file again.
    texture.HoldNew(pPath, def);
    return true;
}

bool ZelBindTexture(const ZelTexture& texture)
{
    glBindTexture(GL_TEXTURE_2D, texture.GetName());
    return texture.GetName() != 0;
}

void ZelUnbindAllTextures()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}
