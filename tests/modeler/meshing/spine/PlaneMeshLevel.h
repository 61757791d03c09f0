#pragma once

#include "ZelVector3.h"
#include "assets/SMeshAsset.h"

#include <algorithm>
#include <cstdint>

// A flat mesh level of cols x rows vertices spanning raw x in [x0, x1] and
// raw y in [0, fHeight] at z = 0, stored divided by its largest extent, with
// normal +z, tangent +x and binormal +y; triangles, and one quad per cell.
inline SMeshLod MakePlaneLevel(int nCols, int nRows, float fX0, float fX1, float fHeight)
{
    SMeshLod level;
    const float S = std::max(fX1 - fX0, fHeight);
    for (int r = 0; r < nRows; ++r)
    {
        for (int c = 0; c < nCols; ++c)
        {
            SMeshVertex vertex;
            const float u = static_cast<float>(c) / static_cast<float>(nCols - 1);
            const float v = static_cast<float>(r) / static_cast<float>(nRows - 1);
            vertex.Position = ZelVector3(fX0 + (fX1 - fX0) * u, fHeight * v, 0.0f) / S;
            vertex.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
            vertex.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
            vertex.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
            vertex.TexCoords[0] = u;
            vertex.TexCoords[1] = v;
            vertex.TexCoords2[0] = 2.0f * u;
            vertex.TexCoords2[1] = 2.0f * v;
            vertex.LightmapTexCoords[0] = 0.5f * u;
            vertex.LightmapTexCoords[1] = 0.5f * v;
            level.Vertices.push_back(vertex);
            level.VertexRadii.push_back(Length(ZelVector3(fX0 + (fX1 - fX0) * u, fHeight * v, 0.0f)) / S);
        }
    }
    for (int r = 0; r + 1 < nRows; ++r)
    {
        for (int c = 0; c + 1 < nCols; ++c)
        {
            const uint32_t a = static_cast<uint32_t>(r * nCols + c);
            const uint32_t b = a + 1;
            const uint32_t d = a + static_cast<uint32_t>(nCols);
            const uint32_t e = d + 1;
            level.Indices.insert(level.Indices.end(), {a, b, e, a, e, d});
            level.QuadIndices.insert(level.QuadIndices.end(), {a, b, e, d});
        }
    }
    const float afRaw[6] = {fX0, 0.0f, 0.0f, fX1, fHeight, 0.0f};
    for (int i = 0; i < 6; ++i)
    {
        level.OrigExtents[i] = afRaw[i];
        level.Extents[i] = afRaw[i] / S;
    }
    level.OrigScale = S;
    return level;
}
