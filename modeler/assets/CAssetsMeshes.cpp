// What the library does with mesh assets beyond adding and removing them:
// collection use, agreeing triangle and quad lists, and the list of source
// files that are neither embedded nor found.

#include "assets/CAssets.h"

#include "assets/MeshQuads.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
void SetEmptyBox(float* pBox)
{
    std::fill(pBox, pBox + 3, FLT_MAX);
    std::fill(pBox + 3, pBox + 6, -FLT_MAX);
}

bool PairwiseDifferent(uint32_t a, uint32_t b, uint32_t c)
{
    return a != b && b != c && a != c;
}
} // namespace

void CAssets::SetMeshCollection(SMeshAsset& mesh, bool bCollection)
{
    if (mesh.Collection == bCollection)
        return;
    mesh.Collection = bCollection;
    if (!bCollection)
    {
        LoadMeshLod(mesh, -1);
        return;
    }
    std::fill(std::begin(mesh.CollectionAnchor), std::end(mesh.CollectionAnchor), 0.0f);
    mesh.CollectionBaseVertexCount = 0;
    mesh.CollectionBaseIndexCount = 0;
    for (SMeshLod& lod : mesh.Lods)
    {
        lod.Vertices.clear();
        lod.Indices.clear();
        lod.VertexRadii.clear();
        lod.QuadIndices.clear();
        SetEmptyBox(lod.Extents);
        SetEmptyBox(lod.OrigExtents);
    }
}

void CAssets::SyncLodIndexLists(SMeshLod& lod, bool bKeep)
{
    if (!bKeep && !lod.Indices.empty() && !lod.QuadIndices.empty())
    {
        // Both lists came from the file: the triangles paired into quads,
        // then the file's own quads, make the one complete face list.
        std::vector<uint32_t> vFileQuads;
        vFileQuads.swap(lod.QuadIndices);
        BuildQuadIndices(lod);
        lod.QuadIndices.insert(lod.QuadIndices.end(), vFileQuads.begin(),
                               vFileQuads.begin() + static_cast<std::ptrdiff_t>(vFileQuads.size() / 4 * 4));
        lod.Indices.clear();
    }
    if (lod.Indices.empty())
    {
        const size_t nQuads = lod.QuadIndices.size() / 4;
        lod.Indices.reserve(lod.QuadIndices.size() * 3 / 4 + 1);
        for (size_t q = 0; q < nQuads; ++q)
        {
            const uint32_t* p = &lod.QuadIndices[4 * q];
            if (PairwiseDifferent(p[0], p[1], p[3]))
                lod.Indices.insert(lod.Indices.end(), {p[0], p[1], p[3]});
            if (PairwiseDifferent(p[1], p[2], p[3]))
                lod.Indices.insert(lod.Indices.end(), {p[1], p[2], p[3]});
        }
    }
    else if (lod.QuadIndices.empty())
        BuildQuadIndices(lod);
}

void CAssets::GetUnembeddedMeshes(std::vector<std::string>& entries) const
{
    for (const SMeshAsset& mesh : m_vMeshes)
    {
        if (mesh.Embedded)
            continue;
        for (const SMeshLod& lod : mesh.Lods)
        {
            if (lod.Loaded || lod.FileName.empty())
                continue;
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::path(lod.FileName), error))
                entries.push_back(mesh.Name + ": " + lod.FileName);
        }
    }
}
