/*
 * Keeps one private record per texture object in step with the shared cache's holder counts.
 * Copying adds a holder; unloading, destruction and reassignment each give one back by GL name.
 * The Hold methods drop the old texture first, then fill the record from a cached entry or a new
 * one.
 */
#include "ZelTexture.h"

#include "ZelTextureCache.h"
#include "ZelTextureDef.h"

ZelTexture::ZelTexture() : m_pDef(new ZelTextureDef())
{
}

ZelTexture::ZelTexture(const ZelTexture& other) : m_pDef(new ZelTextureDef())
{
    *this = other;
}

ZelTexture& ZelTexture::operator=(const ZelTexture& other)
{
    if (this == &other || m_pDef == other.m_pDef)
        return *this;
    // Take the other's reference before dropping ours, so assigning a texture
    // that shares our name never lets its count touch 0.
    ZelTextureCacheAddRef(other.m_pDef->uiName);
    ZelTextureCacheRelease(m_pDef->uiName);
    *m_pDef = *other.m_pDef;
    return *this;
}

ZelTexture::~ZelTexture()
{
    ZelTextureCacheRelease(m_pDef->uiName);
}

bool ZelTexture::HoldCached(const char* pPath)
{
    // Releasing first is harmless even for the same path: an entry at count 0 stays in the cache,
    // so the count goes 1, 0, 1.
    Unload();
    ZelTextureCache::Entry* pEntry = ZelTextureCacheFind(pPath);
    if (pEntry == nullptr)
        return false;
    ++pEntry->nCount;
    m_pDef->uiName = pEntry->uiName;
    m_pDef->uiWidth = pEntry->uiWidth;
    m_pDef->uiHeight = pEntry->uiHeight;
    m_pDef->bHasAlpha = pEntry->bHasAlpha;
    return true;
}

void ZelTexture::HoldNew(const char* pPath, const ZelTextureDef& def)
{
    Unload();
    // Add starts the entry at count 1, which is this object's hold, so no AddRef follows.
    ZelTextureCache::Instance().Add(pPath, def.uiName, def.uiWidth, def.uiHeight, def.bHasAlpha);
    *m_pDef = def;
}

void ZelTexture::Unload()
{
    ZelTextureCacheRelease(m_pDef->uiName);
    *m_pDef = ZelTextureDef();
}

bool ZelTexture::IsLoaded() const
{
    return m_pDef->uiName != 0;
}

uint16_t ZelTexture::GetWidth() const
{
    return m_pDef->uiWidth;
}

uint16_t ZelTexture::GetHeight() const
{
    return m_pDef->uiHeight;
}

uint32_t ZelTexture::GetName() const
{
    return m_pDef->uiName;
}

bool ZelTexture::HasAlpha() const
{
    return m_pDef->bHasAlpha;
}
