#pragma once

#include <string>

class CCompileState;
class CRenderContext;
class CSettingsAtlas;
class CSettingsTextures;

// Renders the atlas pages into images and queues them for writing into the
// atlas folder (ending with its separator): the texture page's diffuse,
// normal and specular layers, then, unless merged, the billboard page's
// diffuse and normal layers (named with "_Billboards"), at the size limits,
// suffixes and formats of the texture settings. A layer on which nothing was
// drawn is not written. Each layer is a step of the compile; stops at its
// cancel flag.
void CreateAtlasLayers(const CSettingsAtlas& atlas, CRenderContext& context, const CSettingsTextures& textures,
                       const std::string& strAtlasFolder, CCompileState& state);
