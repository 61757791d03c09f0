#pragma once

#include "ZelTexture.h"
#include "ZelTextureDef.h"
#include "assets/AssetTextureBackend.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A texture backend without GL that records what the library asks of it.
// Only the paths in m_setFiles load; a path's texture is shared through the
// process-wide texture cache, and every texture made gets a name of its own
// for the whole process.
class FakeAssetTextureBackend : public AssetTextureBackend
{
public:
    FakeAssetTextureBackend() { Install(this); }
    ~FakeAssetTextureBackend() override { Install(nullptr); }

    uint32_t CreateSolidTexture(uint32_t uiRgba) override
    {
        m_vSolidColors.push_back(uiRgba);
        return NextName();
    }
    bool LoadTexture(ZelTexture& texture, const std::string& strPath) override
    {
        m_vLoads.push_back(strPath);
        texture.Unload();
        if (m_setFiles.count(strPath) == 0)
            return false;
        // One texture per path, as the texture cache shares them.
        if (texture.HoldCached(strPath.c_str()))
            return true;
        ZelTextureDef def;
        def.uiName = NextName();
        def.uiWidth = 8;
        def.uiHeight = 8;
        def.bHasAlpha = m_bAlpha;
        texture.HoldNew(strPath.c_str(), def);
        return true;
    }
    uint32_t BindTexture(const ZelTexture& texture) override { return texture.GetName(); }
    float GetMaxAnisotropy() override { return m_fMaxAnisotropy; }
    void SetTextureAnisotropy(const ZelTexture& texture, float fAnisotropy) override
    {
        m_vAnisotropy.emplace_back(texture.GetName(), fAnisotropy);
    }

    std::set<std::string> m_setFiles;
    bool m_bAlpha = false;
    float m_fMaxAnisotropy = 16.0f;
    std::vector<uint32_t> m_vSolidColors;
    std::vector<std::string> m_vLoads;
    // (texture name, anisotropy) per SetTextureAnisotropy.
    std::vector<std::pair<uint32_t, float>> m_vAnisotropy;

private:
    static uint32_t NextName()
    {
        static uint32_t s_uiNext = 0x70000;
        return ++s_uiNext;
    }
};
