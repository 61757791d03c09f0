#pragma once

#include <cstdint>
#include <memory>

struct ZelTextureDef;

// A 2D GL texture loaded from a file path and shared through the process-wide
// texture cache (ZelTextureCache): copies share the GL name and count as
// holders; the GL texture is deleted only at a purge
// (ZelTextureCachePurge, gl/ZelGlTexture.h) once nobody holds it.
//
// The class only holds names; loading and binding are the GL library's
// (ZelLoadTexture, ZelBindTexture and ZelUnbindAllTextures in
// gl/ZelGlTexture.h) and need the application's GL context current.
class ZelTexture
{
public:
    ZelTexture();
    ZelTexture(const ZelTexture& other);
    ZelTexture& operator=(const ZelTexture& other);
    // Releases the name to the cache.
    virtual ~ZelTexture();

    // Releases what is held, then holds the cached texture of the path when
    // the cache has one; false (holding nothing) otherwise.
    bool HoldCached(const char* pPath);
    // Holds a texture the GL library has just made for the path, entering it
    // in the cache with one holder. Releases what was held first.
    void HoldNew(const char* pPath, const ZelTextureDef& def);
    // Releases the name to the cache; name and size become 0.
    void Unload();

    bool IsLoaded() const;
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;
    // The GL texture name, 0 when nothing is loaded.
    uint32_t GetName() const;
    // Whether the texture was made from an image with an alpha channel.
    bool HasAlpha() const;

private:
    std::unique_ptr<ZelTextureDef> m_pDef;
};
