#pragma once

struct SRawMaterial;

// Tests whether two materials may share one run-time material. Texture paths
// compare as exact byte strings, colours as 32-bit values, floats exactly.

// Equal Diffuse textures, and the Normal, Specular, Detail and DetailNormal
// textures wherever either material's render states use them. With
// bLenientMasks an empty Specular texture matches any.
bool TexturesMatch(const SRawMaterial& a, const SRawMaterial& b, bool bLenientMasks);
// Equal diffuse and ambient colours, light and alpha scalars, and the
// specular, contrast and transmission values wherever either material uses
// them; transmission also needs a non-zero ShadowLightness on both sides.
bool ValuesMatch(const SRawMaterial& a, const SRawMaterial& b);
// Equal lighting model, detail, LOD, culling and "FadeToBillboard". Not
// aggressive: also equal contrast, specular, transmission, branch seam
// blending and "Opaque". Aggressive: contrast, specular, transmission, hue
// variation and image ambient may be off on one side, branch seam blending
// must be equal.
bool RenderStatesMatch(const SRawMaterial& a, const SRawMaterial& b, bool bAggressive);
