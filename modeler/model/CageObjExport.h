#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class CCageNode;
class ZelDisplayObject;

// The model's subdivision cages as one Wavefront OBJ text: every cage's
// control-mesh positions, then every cage's quads numbered into that one
// vertex list (the first cage's from 1, the next from 1 plus the vertices
// before it). No normals, texture coordinates, groups or materials.
class CageObjExport
{
public:
    // One cage's welded control mesh: positions, and four 0-based indices
    // into them per quad.
    struct Mesh
    {
        const std::vector<ZelVector3>* pVertices = nullptr;
        const std::vector<int32_t>* pQuads = nullptr;
    };

    // The cages below the root (itself included), breadth first through the
    // display children, in visiting order.
    static std::vector<const CCageNode*> CollectCages(const ZelDisplayObject& root);
    static std::vector<Mesh> MeshesOf(const std::vector<const CCageNode*>& cages);

    static std::string WriteText(const std::vector<Mesh>& meshes);
    // The proposed file name: the model file's name without folder and
    // extension (text before the last '.'), then "_cage.obj".
    static std::string DefaultFileName(const std::string& strModelPath);
    // Writes the text; a file that could not be written whole is removed,
    // so a failure (false) leaves no partial file.
    static bool WriteFile(const std::string& strPath, const std::string& strText);
};
