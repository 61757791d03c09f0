/*
 * Lays out the strip of layer thumbnails and labels and finds the layer at a given height. Label
 * bottoms grow from layer to layer, which lets the search stop at the first one below the point.
 */
#include "atlas_view/AtlasLayerStrip.h"

#include "atlas_view/AtlasLayers.h"

#include <algorithm>

int AtlasThumbnailHeight(int nViewHeight, int nLayerCount)
{
    if (nLayerCount <= 0)
        return 0;
    // Three layers in 600 rows give 160, capped at 75; in 90 rows they give -10, which
    // AtlasThumbnailsShown turns down.
    return std::min(nViewHeight / nLayerCount - 40, 75);
}

bool AtlasThumbnailsShown(int nThumbnailHeight)
{
    return nThumbnailHeight > 5;
}

int AtlasStripLayerAt(int nY, const std::vector<int>& labelBottoms)
{
    for (size_t i = 0; i < labelBottoms.size(); ++i)
    {
        if (nY < labelBottoms[i])
            return static_cast<int>(i);
    }
    return -1;
}

void AtlasStripLabelRows(int nViewHeight, bool bMerged, std::vector<int>& firstLines, std::vector<int>& bottoms)
{
    firstLines.clear();
    bottoms.clear();
    const int nCount = AtlasLayerCount(bMerged);
    const int nThumbnail = AtlasThumbnailHeight(nViewHeight, nCount);
    // GL row of the thumbnail's lower edge; the text cursor runs downwards.
    int nLowerEdge = nViewHeight - nThumbnail - 3;
    for (int i = 0; i < nCount; ++i)
    {
        // Turns the GL row, counted from below, into a text row counted from above: 600 - 522 + 10
        // = 88.
        int nY = nViewHeight - nLowerEdge + 10;
        firstLines.push_back(nY);
        // Ten rows for each label line and ten more as a gap.
        nY += 10 * (static_cast<int>(AtlasLayerLabels(i).size()) + 1);
        bottoms.push_back(nY);
        nLowerEdge = nViewHeight - nY - nThumbnail;
    }
}
