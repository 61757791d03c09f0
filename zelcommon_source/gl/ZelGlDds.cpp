/*
 * Turns DDS data into a GL texture with its mip levels. The file loader reads the bytes and hands
 * them to the memory loader, which parses and checks them before it creates a texture name, so a
 * refusal leaves no GL object behind. The parsed levels are offsets into the caller's bytes, which
 * must therefore stay in place until the last upload.
 */
#include "gl/ZelGlDds.h"

#include "ZelDdsFile.h"
#include "ZelFileBytes.h"
#include "ZelSysApp.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace
{
// Answers the texture name 0 after storing the reason.
uint32_t Refuse(std::string* pError, const std::string& strReason)
{
    if (pError != nullptr)
        *pError = strReason;
    return 0;
}

// Anything but DXT1 and DXT3 is answered as DXT5, so ask only for compressed formats.
GLenum CompressedFormat(ZelDdsFile::Format eFormat)
{
    switch (eFormat)
    {
    case ZelDdsFile::FORMAT_DXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case ZelDdsFile::FORMAT_DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// The counterpart for uncompressed data; formats not listed are answered as GL_BGR.
GLenum PixelFormat(ZelDdsFile::Format eFormat)
{
    switch (eFormat)
    {
    case ZelDdsFile::FORMAT_LUMINANCE_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case ZelDdsFile::FORMAT_LUMINANCE:
        return GL_LUMINANCE;
    case ZelDdsFile::FORMAT_BGRA:
        return GL_BGRA;
    default:
        return GL_BGR;
    }
}
} // namespace

uint32_t ZelLoadDdsFile(const char* pPath, int nMinFilter, int nMagFilter, uint16_t& uiWidth, uint16_t& uiHeight,
                        bool bFlip, std::string* pError, bool* pHasAlpha)
{
    // Cleared here as well, because a failed read never reaches ZelLoadDdsFromMemory.
    uiWidth = 0;
    uiHeight = 0;
    std::vector<unsigned char> bytes;
    std::string strError;
    uint32_t uiName = 0;
    if (!ZelReadFileBytes(pPath, bytes, &strError))
        strError = "cannot read the file (" + strError + ")";
    else
        uiName = ZelLoadDdsFromMemory(bytes.data(), bytes.size(), nMinFilter, nMagFilter, uiWidth, uiHeight, bFlip,
                                      &strError, pHasAlpha);
    // Name 0 is the one sign of failure, whether reading or loading failed, so both are reported
    // here.
    if (uiName == 0)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error> DDS file [%s] refused: %s\n", pPath != nullptr ? pPath : "",
                  strError.c_str());
        Refuse(pError, strError);
    }
    return uiName;
}

uint32_t ZelLoadDdsFromMemory(unsigned char* pBytes, size_t nSize, int nMinFilter, int nMagFilter,
                              uint16_t& uiWidth, uint16_t& uiHeight, bool bFlip, std::string* pError, bool* pHasAlpha)
{
    uiWidth = 0;
    uiHeight = 0;
    if (pHasAlpha != nullptr)
        *pHasAlpha = false;
    if (!GLEW_ARB_texture_compression)
        return Refuse(pError, "texture compression is not available");

    ZelDdsFile dds;
    std::string strError;
    if (!dds.Parse(pBytes, nSize, &strError))
        return Refuse(pError, strError);
    // Without S3TC the upload would fail and leave an empty texture behind a
    // name reported as loaded.
    if (dds.IsCompressed() && !GLEW_EXT_texture_compression_s3tc)
        return Refuse(pError, "S3TC texture compression is not available");
    // GL takes byte counts as int.
    for (const ZelDdsFile::Level& level : dds.GetLevels())
    {
        if (level.nSize > static_cast<size_t>(INT32_MAX))
            return Refuse(pError, "a mip level is too large to upload");
    }

    GLuint uiName = 0;
    glGenTextures(1, &uiName);
    if (uiName == 0)
        return Refuse(pError, "no texture name could be created");
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiName);

    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows are read without padding: a BGR row 3 pixels wide takes 9 bytes, where GL's default
    // alignment of 4 would step 12 and skew the image. The setting stays in force after the
    // return.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Must be set before the uploads: specifying level 0 then makes GL derive the smaller levels,
    // and stored levels uploaded later replace them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const bool bMipMaps = dds.GetStoredMipMapCount() != 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bMipMaps ? nMinFilter : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bMipMaps ? nMagFilter : GL_LINEAR);

    uiWidth = static_cast<uint16_t>(dds.GetWidth());
    uiHeight = static_cast<uint16_t>(dds.GetHeight());
    if (pHasAlpha != nullptr)
        *pHasAlpha = dds.HasAlpha();

    const std::vector<ZelDdsFile::Level>& levels = dds.GetLevels();
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const ZelDdsFile::Level& level = levels[i];
        // The offset counts from the start of pBytes. A flip rewrites these bytes, so loading the
        // same buffer again with bFlip would turn the image back.
        unsigned char* pLevel = pBytes + level.nOffset;
        if (bFlip)
            ZelDdsFile::FlipLevel(dds.GetFormat(), pLevel, level.nSize, level.uiWidth, level.uiHeight);
        const GLsizei nWidth = static_cast<GLsizei>(level.uiWidth);
        const GLsizei nHeight = static_cast<GLsizei>(level.uiHeight);
        if (dds.IsCompressed())
        {
            // The position in the level list serves as the GL mip level, here and in the
            // uncompressed upload.
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), CompressedFormat(dds.GetFormat()), nWidth,
                                   nHeight, 0, static_cast<GLsizei>(level.nSize), pLevel);
        }
        else
        {
            glPixelStorei(GL_PACK_ROW_LENGTH, nWidth);
            // The component count goes in as the internal format, a legacy form in which GL
            // accepts 1 to 4.
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(dds.GetComponents()), nWidth,
                         nHeight, 0, PixelFormat(dds.GetFormat()), GL_UNSIGNED_BYTE, pLevel);
        }
    }
    return uiName;
}
