#pragma once

#include <string>

class CCompileState;
class CRenderContext;
class CSettingsTextures;
class CSettingsTree;

// Renders the texture layers the compile copies for the tree (layers of
// copied materials, and detail layers of every used material) into images at
// the copied-texture size limits of the texture settings and queues them for
// writing into the atlas folder under their file's base name. A file the
// current atlas already copied (the compile state knows) is skipped; one
// that does not load is reported. Stops at the compile's cancel flag.
void CopyTreeTextures(CSettingsTree& tree, CRenderContext& context, const CSettingsTextures& textures,
                      const std::string& strAtlasFolder, CCompileState& state);
