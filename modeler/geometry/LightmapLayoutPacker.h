#pragma once

#include "geometry/LightmapNode.h"
#include "geometry/LightmapPackEntry.h"

#include <cstdint>
#include <vector>

// Places the rectangles of a lightmap layout in one square atlas. It chooses
// one exponent for all pieces (cell = floor(base^exponent) + 1 texels per
// side, the extra texel being the gutter) as large as still fits, packs the
// cells with a guillotine tree and writes each entry's rectangle back as
// fractions of the atlas. When even the smallest cells cannot fit at the
// requested size, the atlas is doubled first and a warning is printed.
//
// The node pool and the working atlas size are program-wide, so one layout
// computation runs at a time; a second one started meanwhile (from another
// thread, or from inside a progress callback) is refused.
class LightmapLayoutPacker
{
public:
    // vEntries: the layout's entries in its key order. afSize: the requested
    // atlas width and height on input (positive), the final size on output.
    // True when the layout was computed (at once, changing nothing, for no
    // entries). False when the user cancels through the progress display
    // (entries may then hold an unfinished attempt), when another computation
    // is running, or for a request that is not positive or in which no cell
    // fits; the size is then left unchanged.
    static bool ComputeLightmapLayout(const std::vector<LightmapPackEntry*>& vEntries, float afSize[2]);

private:
    enum class Attempt
    {
        Fits,
        DoesNotFit,
        Cancelled
    };

    LightmapLayoutPacker() = default;

    bool Compute(const std::vector<LightmapPackEntry*>& vEntries, float afSize[2]);
    // Every entry's cell at exponent g, into its size fields.
    void ComputeCellSizes(float fExponent);
    double SumCellAreas() const;
    // Packs every entry at exponent g.
    Attempt TryLayout(float fExponent);
    // Places entry i of the sorted list (its cell size) in the tree.
    bool Insert(std::size_t uiEntry);
    // Brings the free extents of nNode and its ancestors up to date.
    void UpdateFreeExtents(std::int32_t nNode);
    // False when the user cancelled.
    bool Step(const char* pText) const;
    void Release();

    std::vector<LightmapNode> m_vPool;
    std::vector<std::int32_t> m_vStack;
    std::vector<LightmapPackEntry*> m_vSorted;
    // Smallest cell width and height among sorted entries i..n-1: a free
    // leaf below either can never be used again in the attempt.
    std::vector<float> m_vMinRemainingWidth;
    std::vector<float> m_vMinRemainingHeight;
    float m_fAtlasWidth = 0.0f;
    float m_fAtlasHeight = 0.0f;
};
