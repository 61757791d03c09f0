/*
 * Sums up the selected items of an atlas as rows of text. One entry point gathers the selected
 * textures and billboard images and picks the page; it hands them to the other, which needs no
 * atlas and does the arithmetic. Textures come before images, and the first item found supplies
 * the sizes, which are shown only when it is the sole one. A texture's size passes from its loaded
 * layer through the scales to the room it takes with margins.
 */
#include "atlas_view/AtlasInfoRows.h"

#include "ZelProperty.h"
#include "atlas_view/AtlasLayers.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QStringList>

#include <set>

namespace
{
using Item = CSettingsAtlasTexture;

float PropertyFloat(const Item& item, Item::EProperty eNumber)
{
    return static_cast<float>(item.GetPropertyByNumber(eNumber)->GetFloat());
}

// The size of the first loaded layer among diffuse, normal and specular;
// size is left as it is when none is loaded.
void LoadedLayerSize(const Item& item, ZelVector2& size)
{
    for (Item::ELayer eLayer : {Item::LAYER_DIFFUSE, Item::LAYER_NORMAL, Item::LAYER_SPECULAR})
    {
        const ZelTexture& texture = item.GetLayerTexture(eLayer);
        if (texture.IsLoaded())
        {
            size = ZelVector2(texture.GetWidth(), texture.GetHeight());
            return;
        }
    }
}

// The image scaled as the item says, before the inner scale.
ZelVector2 ScaledSize(const Item& item, const ZelVector2& size)
{
    // The two scales multiply: a width of 256 at uniform 0.5 and X 2 stays 256.
    const float fUniform = PropertyFloat(item, Item::SCALE_UNIFORM);
    return ZelVector2(size.x * fUniform * PropertyFloat(item, Item::SCALE_X),
                      size.y * fUniform * PropertyFloat(item, Item::SCALE_Y));
}

// The room the item takes on its page, margins included.
ZelVector2 UsedSize(const Item& item, const ZelVector2& size)
{
    // The margin is added on both sides after scaling, so 256 with a margin of 4 takes 264.
    const float fMargin = PropertyFloat(item, Item::OUTER_MARGIN);
    const ZelVector2 scaled = ScaledSize(item, size);
    return ZelVector2(scaled.x + 2.0f * fMargin, scaled.y + 2.0f * fMargin);
}
} // namespace

std::vector<SAtlasInfoRow> AtlasInfoRows(const CSettingsAtlas& atlas, int nLayer)
{
    std::vector<const Item*> textures;
    for (const auto& entry : atlas.GetTextureMap())
    {
        if (entry.second != nullptr && entry.second->IsSelected())
            textures.push_back(entry.second);
    }
    std::vector<AtlasInfoImage> images;
    const auto addImage = [&images](const CSettingsTree* pTree, const Item* pImage) {
        // Drops null images here, so the horizontal image of a tree can be passed without a check.
        if (pImage != nullptr && pImage->IsSelected())
            images.emplace_back(pTree, pImage);
    };
    for (const CSettingsTree* pTree : atlas.GetTrees())
    {
        if (pTree == nullptr)
            continue;
        for (const Item* pImage : pTree->GetBillboardImages())
            addImage(pTree, pImage);
        addImage(pTree, pTree->GetHorizontalBillboardImage());
    }
    // The layer has no say in which items are gathered, only in the page their area is compared
    // with.
    const ZelVector2 page = IsBillboardPageLayer(nLayer) ? atlas.GetBillboardPageSize() : atlas.GetTexturePageSize();
    return AtlasInfoRowsOf(textures, images, page);
}

std::vector<SAtlasInfoRow> AtlasInfoRowsOf(const std::vector<const Item*>& textures,
                                           const std::vector<AtlasInfoImage>& images, const ZelVector2& pageSize)
{
    const Item* pFirst = !textures.empty() ? textures.front() : (!images.empty() ? images.front().second : nullptr);
    if (pFirst == nullptr)
        return {};

    float fArea = 0.0f;
    // A set, because several selected items may share a tree that is to be listed once.
    std::set<const CSettingsTree*> trees;
    for (const Item* pTexture : textures)
    {
        ZelVector2 size;
        LoadedLayerSize(*pTexture, size);
        const ZelVector2 used = UsedSize(*pTexture, size);
        fArea += used.x * used.y;
        trees.insert(pTexture->GetUsers().begin(), pTexture->GetUsers().end());
    }
    for (const AtlasInfoImage& image : images)
    {
        trees.insert(image.first);
        // Billboard images count with the size they were placed at, textures with the size worked
        // out from scales and margins.
        fArea += image.second->GetPlacedSize().x * image.second->GetPlacedSize().y;
    }

    // A billboard image is measured by its base size. For a texture that is only the fallback,
    // kept when none of its layers is loaded.
    ZelVector2 size = pFirst->GetBaseSize();
    if (!pFirst->IsBillboard())
        LoadedLayerSize(*pFirst, size);
    const float fInner = PropertyFloat(*pFirst, Item::INNER_SCALE);
    const ZelVector2 scaled = ScaledSize(*pFirst, size);
    const bool bOne = textures.size() + images.size() == 1;
    const QString strMultiple = QStringLiteral("Multiple");
    // A page that was never laid out has no area: nothing of it is used.
    const float fPageArea = pageSize.x * pageSize.y;
    // A used area of 512 x 512 on a 1024 x 1024 page gives 25; the test keeps an empty page from
    // dividing by zero.
    const float fShare = fPageArea > 0.0f ? fArea * 100.0f / fPageArea : 0.0f;

    std::vector<SAtlasInfoRow> rows;
    // The inner scale enters this row alone: 256 at 0.9 is shown from 230.4, while the used room
    // below still counts the full 256.
    rows.push_back(
        {QStringLiteral("Size:"), bOne ? AtlasPageSizeLabel(ZelVector2(scaled.x * fInner, scaled.y * fInner)) : strMultiple});
    rows.push_back({QStringLiteral("Orig size:"), bOne ? AtlasPageSizeLabel(size) : strMultiple});
    // With several items the row shows the share alone, which covers all of them, as in "(25.0%)".
    rows.push_back({QStringLiteral("Atlas used:"),
                    (bOne ? AtlasPageSizeLabel(UsedSize(*pFirst, size)) + QLatin1Char(' ') : QString()) +
                        QStringLiteral("(%1%)").arg(static_cast<double>(fShare), 0, 'f', 1)});
    QStringList names;
    for (const CSettingsTree* pTree : trees)
    {
        if (pTree != nullptr)
            names.append(QString::fromUtf8(pTree->GetName()));
    }
    // The set is ordered by address, which can differ from run to run; sorting the names gives a
    // steady order.
    names.sort();
    for (int i = 0; i < names.size(); ++i)
        rows.push_back({i == 0 ? QStringLiteral("Used with:") : QString(), names[i]});
    return rows;
}
