/*
 * Maps the view's layer numbers to the page a layer belongs to, the texture kind it shows and the
 * text that labels it. It rests on one numbering, in which a billboard layer is the texture layer
 * of the same kind plus 3.
 */
#include "atlas_view/AtlasLayers.h"

#include "ZelProperty.h"
#include "settings/CSettingsAtlas.h"

#include <cmath>
#include <limits>

bool IsAtlasMerged(const CSettingsAtlas* pAtlas)
{
    return pAtlas != nullptr && pAtlas->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
}

int AtlasLayerCount(bool bMerged)
{
    return bMerged ? 3 : 5;
}

bool IsBillboardPageLayer(int nLayer)
{
    return nLayer >= 3;
}

int TextureLayerOfAtlasLayer(int nLayer)
{
    return IsBillboardPageLayer(nLayer) ? nLayer - 3 : nLayer;
}

int AtlasLayerForAtlas(int nLayer, bool bMerged)
{
    // In a merged atlas layer 4 becomes 1, so the normal images stay in view; layers 0 to 2 pass
    // through unchanged.
    return bMerged && nLayer > 2 ? nLayer - 3 : nLayer;
}

QStringList AtlasLayerLabels(int nLayer)
{
    switch (nLayer)
    {
    case 0:
        return {QStringLiteral("Diffuse")};
    case 1:
        return {QStringLiteral("Normal")};
    case 2:
        return {QStringLiteral("Specular/"), QStringLiteral("Transmission")};
    case 3:
        return {QStringLiteral("Billboard"), QStringLiteral("Diffuse")};
    case 4:
        return {QStringLiteral("Billboard"), QStringLiteral("Normal")};
    default:
        return {};
    }
}

namespace
{
// Truncation of a float that may be anything a broken page size holds; the
// plain cast would be undefined outside int range.
int TruncatedSide(float fSide)
{
    // As a float the int maximum rounds up to 2147483648, so >= also turns away the first value
    // that no longer fits.
    if (!std::isfinite(fSide) || std::fabs(fSide) >= static_cast<float>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(fSide);
}
} // namespace

QString AtlasPageSizeLabel(const ZelVector2& pageSize)
{
    return QStringLiteral("%1x%2").arg(TruncatedSide(pageSize.x)).arg(TruncatedSide(pageSize.y));
}
