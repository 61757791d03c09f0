#pragma once

#include "ZelVector2.h"

#include <QString>

#include <utility>
#include <vector>

class CSettingsAtlas;
class CSettingsAtlasTexture;
class CSettingsTree;

// One row of the atlas view's information box; only the first tree row
// carries a label.
struct SAtlasInfoRow
{
    QString m_strLabel;
    QString m_strValue;
};

// A selected billboard image with the tree it belongs to.
using AtlasInfoImage = std::pair<const CSettingsTree*, const CSettingsAtlasTexture*>;

// The information box's rows for the selected atlas textures (map order)
// and billboard images (per tree its vertical images, then its horizontal
// one) of the atlas, with the page of nLayer for the share of the page they
// use. Empty when nothing is selected.
std::vector<SAtlasInfoRow> AtlasInfoRows(const CSettingsAtlas& atlas, int nLayer);
// The same for items gathered already: "Size:", "Orig size:" and "Atlas
// used:" ("Multiple" sizes for more than one item), then one "Used with:"
// row per tree, by name. A page without area counts as 0 % used.
std::vector<SAtlasInfoRow> AtlasInfoRowsOf(const std::vector<const CSettingsAtlasTexture*>& textures,
                                           const std::vector<AtlasInfoImage>& images, const ZelVector2& pageSize);
