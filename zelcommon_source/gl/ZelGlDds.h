#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// DDS textures on the GPU; both need a current GL context with GLEW
// initialised. The answer is the new GL texture name, or 0 when the file is
// refused (the reason goes to pError). Both write 0 to the sizes first.
//
// The texture is left bound to GL_TEXTURE_2D with 2D texturing enabled. The
// minification and magnification filters apply when the file stores mip maps;
// a file without (count 0) gets GL_LINEAR for both. Compressed levels go up
// with glCompressedTexImage2D as stored; with bFlip each level is first turned
// upside down in place (ZelDdsFile::FlipLevel), which changes pBytes.

// Reads the whole file and calls ZelLoadDdsFromMemory; a refused file is also
// reported as "<error>" through ZelPrintf.
// pHasAlpha, when given, tells whether the format carries an alpha channel.
uint32_t ZelLoadDdsFile(const char* pPath, int nMinFilter, int nMagFilter, uint16_t& uiWidth, uint16_t& uiHeight,
                        bool bFlip, std::string* pError = nullptr, bool* pHasAlpha = nullptr);

// Refuses what ZelDdsFile::Parse refuses, and everything when
// GL_ARB_texture_compression is missing (compressed files also when S3TC is).
uint32_t ZelLoadDdsFromMemory(unsigned char* pBytes, size_t nSize, int nMinFilter, int nMagFilter,
                              uint16_t& uiWidth, uint16_t& uiHeight, bool bFlip, std::string* pError = nullptr,
                              bool* pHasAlpha = nullptr);
