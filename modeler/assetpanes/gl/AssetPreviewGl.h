#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>
#include <vector>

class ZelTexture;
struct SMaterialAsset;
struct SMeshFraming;
struct SMeshLod;
struct SPreviewFit;

// The GL steps of the asset preview, apart from its widget: the widget
// decides what is shown, where and whether it is rebuilt; these draw it on
// the current context. Texture and display-list names are GL names (0 none).
namespace AssetPreviewGl
{
// Pushes the enable, lighting, polygon and viewport state, turns lighting,
// tests, texturing and programs off, clears to the kind's grey (light behind
// images) with a checker over it and leaves identity matrices.
void BeginPaint(int nWidth, int nHeight, bool bLight);
void EndPaint();

// The largest square in the middle of the view.
void SquareViewport(int nWidth, int nHeight);
// The red cross of an image or mesh whose file did not load.
void DrawMissingImage();

// A material layer: the bound layer over the fitted, zoomed and panned quad.
// nChannels: 0 RGBA, 1 RGB, 2 alpha. bInvertGreen runs the green inversion.
void DrawTextureLayer(const SMaterialAsset& material, int nLayer, const SPreviewFit& sFit, const ZelMatrix3& view,
                      int nChannels, bool bInvertGreen, bool bDimmed, int nWidth, int nHeight);

// Loads nWidth x nHeight grey values (0..1, at least that many) into the
// texture nName, made when 0; the texture's name.
unsigned UploadGreyImage(unsigned nName, const std::vector<float>& vPixels, int nWidth, int nHeight);
void DrawGreyImage(unsigned nName, const SPreviewFit& sFit, const ZelMatrix3& view);
void DeleteTexture(unsigned nName);

// A display list of the level's faces, framed, lit grey with black edges
// when bScribed; its name, 0 when GL made none.
unsigned BuildMeshList(const SMeshLod& lod, const SMeshFraming& sFraming, bool bQuads, bool bScribed);
void DeleteList(unsigned nName);
// The square viewport of a mesh level, untextured.
void BeginMeshView(int nWidth, int nHeight);
// The turntable: the list (none: only the marks) seen from the orbit of
// view, the axes at the origin marker and, with pAlignment, the alignment
// figure.
void DrawMeshView(unsigned nList, const ZelMatrix3& view, int nWidth, int nHeight, bool bLit, bool bCullBackfaces,
                  const float afOrigin[3], const ZelTexture* pAlignment);
// The level's texture coordinates as white lines on black, fitted square;
// only the black without a level.
void DrawUnwrappedUVs(const SMeshLod* pLod, int nWidth, int nHeight);
// The dark bar under the overlapping-coordinates warning.
void DrawOverlapBar(int nWidth, int nHeight);
// A bound logo texture, centred at half size.
void DrawLogo(const ZelTexture& logo);

// The orbit camera of the colour-set sphere; the eye position.
ZelVector3 BeginColorSetView(const ZelMatrix3& view, int nWidth, int nHeight);
// Whether the context offers the generic vertex attributes the sphere needs.
bool HasVertexAttributes();
// The sphere's triangles as the preview programs read them, scaled by its
// original size.
void DrawSphereAttributes(const SMeshLod& lod);
} // namespace AssetPreviewGl
