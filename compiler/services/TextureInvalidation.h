#pragma once

#include <string>

class CSettingsDocument;

// A texture file changed on disk: every loaded layer texture of that exact
// file name (same bytes) is unloaded, in the tree materials and in the atlas
// textures of every atlas, and every atlas, whether it used the file or not,
// is marked for repacking and for rendering its billboards again. The GL
// textures themselves go at the next purge of the texture cache.
void UnloadTextureFile(CSettingsDocument& document, const std::string& strFileName);
