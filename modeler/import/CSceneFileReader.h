#pragma once

#include "import/SImportLimits.h"

#include <string>
#include <vector>

struct SImportedScene;

// Reads a scene file (FBX, Collada and the other formats the scene import
// library knows) into plain records; the library's own types stay inside
// this layer. Geometry arrives triangulated (points and lines dropped),
// checked, and otherwise as the file holds it: no welding, generated
// normals, flipped texture coordinates, flattened transforms or unit
// scaling. FBX axes arrive as the file declares them (SSceneAxes); other
// formats arrive Y-up.
//
// The extension picks the library's reader; when no reader claims it, the
// library tells the format from the content. A file the library's check
// refuses for a part other than its geometry (a broken light or camera, an
// empty mesh) is read again without that check, its faces checked here, and
// the refusal kept as a warning. Every file is held to the import limits
// before the library allocates for it.
class CSceneFileReader
{
public:
    // Checks that the file can be opened for reading; false with a message
    // otherwise.
    bool Initialize(const std::string& strPath);
    // Reads the file named at Initialize in the scene reader program, a
    // process of its own stopped at the time and memory limits; false with
    // the library's message, or the limit that refused it. The scene is
    // replaced only on success.
    bool Import(SImportedScene& scene, const SImportLimits& limits = SImportLimits());
    const std::string& GetError() const { return m_strError; }
    // What the last Import read past: the library's refusal it worked round,
    // faces dropped for naming missing points.
    const std::vector<std::string>& GetWarnings() const { return m_vWarnings; }

    // The scene reader program: beside the running program, or in the
    // application folder beside the folder of the build's test programs.
    static std::string ReaderProgramPath();

private:
    std::string m_strPath;
    std::string m_strError;
    std::vector<std::string> m_vWarnings;
};
