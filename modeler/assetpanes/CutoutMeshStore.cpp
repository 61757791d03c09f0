/*
 * Fills one level of a mesh asset from a generated card, bringing it to unit size, and formats a
 * covered fraction as percent text.
 */
#include "assetpanes/CutoutMeshStore.h"

#include "assets/SMeshAsset.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

void StoreCutoutLod(const SMeshAsset& generated, bool bGenerated, SMeshLod& target)
{
    // Old geometry goes first, so a card that was not generated leaves an empty level with
    // OrigScale 1.
    target.Indices.clear();
    target.QuadIndices.clear();
    target.Vertices.clear();
    target.OrigScale = 1.0f;
    if (bGenerated)
    {
        target.Vertices = generated.Lods[0].Vertices;
        target.Indices = generated.Lods[0].Indices;
    }

    float afBox[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const SMeshVertex& v : target.Vertices)
    {
        const float afAt[3] = {v.Position.x, v.Position.y, v.Position.z};
        for (int i = 0; i < 3; ++i)
        {
            afBox[i] = std::min(afBox[i], afAt[i]);
            afBox[i + 3] = std::max(afBox[i + 3], afAt[i]);
        }
    }
    // Both boxes keep the generated size, because they are taken before the positions are divided.
    std::copy(afBox, afBox + 6, target.Extents);
    std::copy(afBox, afBox + 6, target.OrigExtents);

    float fLargest = 0.0f;
    if (!target.Vertices.empty())
        fLargest = std::max({afBox[3] - afBox[0], afBox[4] - afBox[1], afBox[5] - afBox[2]});
    // No vertices or all on one point: nothing to divide by.
    if (!(fLargest > 0.0f) || !std::isfinite(fLargest))
        return;
    // A card 2 wide and 4 high gets OrigScale 4 and positions spanning 0.5 by 1.
    target.OrigScale = fLargest;
    for (SMeshVertex& v : target.Vertices)
        v.Position = v.Position / fLargest;
}

std::string CoverageText(float fCoveredFraction)
{
    char acText[64];
    // 0.125 gives "12.5%", since %g drops trailing zeros.
    std::snprintf(acText, sizeof acText, "%.6g%%", static_cast<double>(fCoveredFraction) * 100.0);
    return acText;
}
