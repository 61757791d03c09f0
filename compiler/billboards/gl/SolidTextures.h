#pragma once

#include <cstdint>

// Small one-colour textures for materials without a layer image. GL thread
// only; the current context must share the application's textures.

// A new 4 x 4 texture of the colour 0xRRGGBBAA (nearest filtering), left
// bound to GL_TEXTURE_2D with 2D texturing enabled; returns its name.
uint32_t MakeSolidTexture(uint32_t uiColor);
// The shared opaque white texture (0xFFFFFFFF) and the flat normal
// (0x8080FF00), made on first use and kept for the life of the program.
uint32_t SharedWhiteTexture();
uint32_t SharedFlatNormalTexture();
