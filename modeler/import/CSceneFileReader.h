#pragma once

#include <cstddef>
#include <string>

struct SImportedScene;

// Reads a scene file (FBX, Collada and the other formats the scene import
// library knows) into plain records; the library's own types stay inside
// this layer. Geometry arrives triangulated (points and lines dropped),
// checked, and otherwise as the file holds it: no welding, generated
// normals, flipped texture coordinates, flattened transforms or unit
// scaling. FBX axes arrive as the file declares them (SSceneAxes); other
// formats arrive Y-up.
class CSceneFileReader
{
public:
    // Checks that the file can be opened for reading; false with a message
    // otherwise.
    bool Initialize(const std::string& strPath);
    // Reads the file named at Initialize; false with the library's message
    // when it is refused. The scene is replaced only on success.
    bool Import(SImportedScene& scene);
    const std::string& GetError() const { return m_strError; }

    // Reads a file held in memory; strHint is its extension ("fbx", "dae"),
    // empty to let the content decide.
    static bool ImportMemory(const void* pData, size_t nSize, const std::string& strHint, SImportedScene& scene,
                             std::string& strError);

private:
    std::string m_strPath;
    std::string m_strError;
};
