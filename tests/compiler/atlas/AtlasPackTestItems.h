#pragma once

// Atlas items of chosen sizes for packing tests, without GL: a material
// texture's first layer is a made-up GL name of that size in the texture
// cache; a billboard image gets its size at packing scale 1 directly.

#include "ZelTextureDef.h"
#include "settings/CSettingsAtlasTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Gives the texture's first layer a loaded image of that size.
inline void GiveLayerSize(CSettingsAtlasTexture& texture, uint16_t uiWidth, uint16_t uiHeight)
{
    static uint32_t s_uiName = 0x7b000000u;
    ZelTextureDef def;
    def.uiName = ++s_uiName;
    def.uiWidth = uiWidth;
    def.uiHeight = uiHeight;
    texture.GetLayerTexture(CSettingsAtlasTexture::LAYER_DIFFUSE)
        .HoldNew(("pack-layer/" + std::to_string(def.uiName)).c_str(), def);
}

class PackTestItems
{
public:
    CSettingsAtlasTexture* AddTexture(uint16_t uiWidth, uint16_t uiHeight)
    {
        CSettingsAtlasTexture* pTexture = Add();
        GiveLayerSize(*pTexture, uiWidth, uiHeight);
        return pTexture;
    }

    CSettingsAtlasTexture* AddBillboard(float fWidth, float fHeight)
    {
        CSettingsAtlasTexture* pImage = Add();
        pImage->SetBillboard(true);
        pImage->SetScaledSize(ZelVector2(fWidth, fHeight));
        return pImage;
    }

    const std::vector<CSettingsAtlasTexture*>& Items() const { return m_vItems; }

    // Every item at a position no pack writes, so a write shows.
    void MarkUnplaced()
    {
        for (CSettingsAtlasTexture* pItem : m_vItems)
        {
            pItem->SetPosition(ZelVector2(-1.0f, -1.0f));
            pItem->SetPlacedSize(ZelVector2(-1.0f, -1.0f));
            pItem->SetRotated(false);
        }
    }

private:
    CSettingsAtlasTexture* Add()
    {
        m_vOwned.push_back(std::make_unique<CSettingsAtlasTexture>());
        m_vItems.push_back(m_vOwned.back().get());
        return m_vItems.back();
    }

    std::vector<std::unique_ptr<CSettingsAtlasTexture>> m_vOwned;
    std::vector<CSettingsAtlasTexture*> m_vItems;
};

// The rectangle an item occupies on its page as placed: x, y, width, height.
inline std::vector<float> OccupiedRect(const CSettingsAtlasTexture& item)
{
    ZelVector2 size = item.IsBillboard() ? item.GetPlacedSize() : item.GetPackedSize(1.0f, {});
    if (item.IsRotated())
        std::swap(size.x, size.y);
    return {item.GetPosition().x, item.GetPosition().y, size.x, size.y};
}

// Every item lies on the page and no two overlap.
inline ::testing::AssertionResult PlacedWithoutOverlap(const std::vector<CSettingsAtlasTexture*>& items,
                                                       const ZelVector2& page)
{
    std::vector<std::vector<float>> rects;
    for (const CSettingsAtlasTexture* pItem : items)
        rects.push_back(OccupiedRect(*pItem));
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const std::vector<float>& a = rects[i];
        if (a[0] < 0.0f || a[1] < 0.0f || a[0] + a[2] > page.x || a[1] + a[3] > page.y)
            return ::testing::AssertionFailure() << "item " << i << " leaves the page";
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            const std::vector<float>& b = rects[j];
            const bool bApart = a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] ||
                                b[1] + b[3] <= a[1];
            if (!bApart)
                return ::testing::AssertionFailure() << "items " << i << " and " << j << " overlap";
        }
    }
    return ::testing::AssertionSuccess();
}
