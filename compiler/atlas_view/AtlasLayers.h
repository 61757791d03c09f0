#pragma once

#include "ZelVector2.h"

#include <QString>
#include <QStringList>

class CSettingsAtlas;

// The layers the atlas view shows: 0 diffuse, 1 normal and 2
// specular/transmission of the texture page, 3 billboard diffuse and 4
// billboard normal of the billboard page. A merged atlas has one page and
// only layers 0 to 2; its billboard images sit among the textures.

// The atlas's "Layout:Merge atlases"; false for none.
bool IsAtlasMerged(const CSettingsAtlas* pAtlas);
// 3 for a merged atlas, else 5.
int AtlasLayerCount(bool bMerged);
// True for the billboard page's layers 3 and 4.
bool IsBillboardPageLayer(int nLayer);
// The texture layer an item shows on a view layer: 0 diffuse, 1 normal,
// 2 specular/transmission.
int TextureLayerOfAtlasLayer(int nLayer);
// The layer to keep showing when an atlas is attached: a billboard layer of
// a merged atlas becomes the texture layer of the same kind.
int AtlasLayerForAtlas(int nLayer, bool bMerged);
// The strip's label lines of a layer ("Specular/", "Transmission" for 2).
QStringList AtlasLayerLabels(int nLayer);
// "512x256": each side truncated to a whole number; a side that is not a
// finite number or out of int range shows as 0. Also the information box's
// sizes.
QString AtlasPageSizeLabel(const ZelVector2& pageSize);
