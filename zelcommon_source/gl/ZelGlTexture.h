#pragma once

#include <cstdint>

class ZelImage;
class ZelTexture;
struct ZelTextureDef;

// GL side of ZelTexture; everything needs the application's GL context current.

// Releases what the texture holds, then takes the cached texture of the path
// or loads it: DDS files (extension "dds", any case) through the DDS loader,
// anything else, or a DDS file it refuses, through ZelImage. With bWarn a
// failure prints "<warning> Texture [path] failed to load". An empty path
// answers false silently.
bool ZelLoadTexture(ZelTexture& texture, const char* pPath, bool bWarn);
// Binds the texture to GL_TEXTURE_2D; true when a texture is loaded.
bool ZelBindTexture(const ZelTexture& texture);
// Binds 0 to GL_TEXTURE_2D and GL_TEXTURE_CUBE_MAP.
void ZelUnbindAllTextures();

// Deletes the GL textures nobody holds: with the cache's dirty flag set, every
// entry at count 0; with bForce every entry at all; then every orphaned name.
// The application calls it with its shared context current: without force
// after reloading textures, with force when its main window closes.
void ZelTextureCachePurge(bool bForce);

// Uploads a 3- or 4-channel image as a new mip-mapped, repeating texture and
// fills the record (name, size, alpha for 4 channels); the record stays
// cleared when no texture results. Texture 0 is bound afterwards.
bool ZelUploadImageTexture(const ZelImage& image, ZelTextureDef& def);
