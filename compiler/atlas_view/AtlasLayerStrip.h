#pragma once

#include <vector>

// The layer strip at the atlas view's left: a thumbnail and the label lines
// of every layer, one under the other, 75 pixels wide.

const int kAtlasLayerStripWidth = 75;

// Thumbnail height for a view nViewHeight pixels high showing nLayerCount
// layers: a fifth (or third) of the height less 40 for the labels, at most
// 75. Thumbnails of 5 pixels or less are not drawn.
int AtlasThumbnailHeight(int nViewHeight, int nLayerCount);
bool AtlasThumbnailsShown(int nThumbnailHeight);
// The layer a click at widget y (downwards) selects: the first whose last
// label line ends below y; -1 below the last label or before the first
// paint (no bottoms yet).
int AtlasStripLayerAt(int nY, const std::vector<int>& labelBottoms);
// The strip's text rows for a view nViewHeight high: per layer, the widget
// y (downwards) of its first label line and the y just below its last one
// (the layer's label lines and then its page size, 10 pixels each). Each
// entry starts 3 pixels below the previous one's labels with its thumbnail
// of AtlasThumbnailHeight. The vectors are refilled, keeping their storage.
void AtlasStripLabelRows(int nViewHeight, bool bMerged, std::vector<int>& firstLines, std::vector<int>& bottoms);
