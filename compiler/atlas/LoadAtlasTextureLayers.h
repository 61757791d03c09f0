#pragma once

#include "settings/AtlasTextureKey.h"

class CCompileState;
class CSettingsAtlasTexture;

// (GL, gl/LoadAtlasTextureLayers.cpp) Loads the three layer images of the key
// into the atlas texture (the context must be current) and stores their
// names in its "Texture Maps" properties: a "<DISABLED>" layer stays empty, a
// file that fails to load is reported through the compile state with the
// name of the first user tree and leaves its property empty. For a new
// texture only: an opaque diffuse image sets the inner scale to 0.9, and
// invertGreen turns on "Normal Map:Invert green".
void LoadAtlasTextureLayers(CSettingsAtlasTexture& texture, const AtlasTextureKey& key, bool bIsNew,
                            bool bInvertGreen, CCompileState& state);
