#pragma once

#include "ZelTextScanner.h"
#include "assets/SMeshAsset.h"
#include "assets/TextMeshFile.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace MeshTest
{
inline SMeshVertex Vertex(ZelVector3 position, ZelVector3 normal = ZelVector3(0.0f, 0.0f, 1.0f), float u = 0.0f,
                          float v = 0.0f)
{
    SMeshVertex vertex;
    vertex.Position = position;
    vertex.Normal = normal;
    vertex.TexCoords[0] = u;
    vertex.TexCoords[1] = v;
    vertex.Color[0] = vertex.Color[1] = vertex.Color[2] = 1.0f;
    return vertex;
}

inline SMeshLod Lod(std::vector<SMeshVertex> vertices, std::vector<uint32_t> indices)
{
    SMeshLod lod;
    lod.Vertices = std::move(vertices);
    lod.Indices = std::move(indices);
    return lod;
}

// Reads the text as a .vqm file into the level of a fresh mesh (or the given one).
inline void ReadVqm(const std::string& text, SMeshAsset& mesh, int level = 0, const char* name = "test.vqm")
{
    ZelTextScanner scanner;
    scanner.OpenMemory(text.data(), text.size());
    ReadTextMeshLod(scanner, mesh, level, name);
}

inline SMeshLod ReadVqm(const std::string& text)
{
    SMeshAsset mesh;
    ReadVqm(text, mesh);
    return mesh.Lods[0];
}

// The positions of the triangle list's corners, in list order.
inline std::vector<std::vector<float>> CornerPositions(const SMeshLod& lod)
{
    std::vector<std::vector<float>> corners;
    for (uint32_t i : lod.Indices)
    {
        const ZelVector3& p = lod.Vertices.at(i).Position;
        corners.push_back({p.x, p.y, p.z});
    }
    return corners;
}
} // namespace MeshTest
