#pragma once

#include <cstdint>

class ZelImage;
struct ZelTextureDef;

// GL side of ZelTexture (whose Load, Bind and UnbindAll are defined with
// these); everything needs the application's GL context current.

// Deletes the GL textures nobody holds: with the cache's dirty flag set, every
// entry at count 0; with bForce every entry at all; then every orphaned name.
// The application calls it with its shared context current: without force
// after reloading textures, with force when its main window closes.
void ZelTextureCachePurge(bool bForce);

// Uploads a 3- or 4-channel image as a new mip-mapped, repeating texture and
// fills the record (name, size); the record stays cleared when no texture
// results. Texture 0 is bound afterwards.
bool ZelUploadImageTexture(const ZelImage& image, ZelTextureDef& def);
