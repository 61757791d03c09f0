#pragma once

#include <cstdint>
#include <memory>

struct ZelTextureDef;

// A 2D GL texture loaded from a file path and shared through the process-wide
// texture cache (ZelTextureCache): copies share the GL name and count as
// holders; the GL texture is deleted only at a purge
// (ZelTextureCachePurge, gl/ZelGlTexture.h) once nobody holds it.
//
// Construction, copying, Unload and the queries are GL-free; Load, Bind and
// UnbindAll belong to the GL library and need the application's GL context
// current.
class ZelTexture
{
public:
    ZelTexture();
    ZelTexture(const ZelTexture& other);
    ZelTexture& operator=(const ZelTexture& other);
    // Releases the name to the cache.
    virtual ~ZelTexture();

    // Releases what is held, then takes the cached texture of the path or
    // loads it: DDS files (extension "dds", any case) through the DDS loader,
    // anything else, or a DDS file it refuses, through ZelImage. With bWarn a
    // failure prints "<warning> Texture [path] failed to load". An empty path
    // answers false silently. (GL library.)
    bool Load(const char* pPath, bool bWarn);
    // Releases the name to the cache; name and size become 0.
    void Unload();
    // Binds the texture to GL_TEXTURE_2D; true when a texture is loaded. (GL library.)
    bool Bind() const;
    // Binds 0 to GL_TEXTURE_2D and GL_TEXTURE_CUBE_MAP. (GL library.)
    static void UnbindAll();

    bool IsLoaded() const;
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;
    // The GL texture name, 0 when nothing is loaded.
    uint32_t GetName() const;

private:
    std::unique_ptr<ZelTextureDef> m_pDef;
};
