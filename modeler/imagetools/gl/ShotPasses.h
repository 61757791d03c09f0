#pragma once

#include <cstdint>
#include <vector>

#include "ZelVector3.h"

// The GL steps of the shot maker's drawing, apart from its widget: scene
// set-up around the model's draw, the stencil alpha, the edge-bleed backdrop,
// read-backs and the preview's overlays. Each works on the current context
// and bound framebuffer.
namespace ShotPasses
{
// GLEW's entry points for a context made current for the first time;
// false when GLEW cannot start.
bool InitializeExtensions();

// Pushes the enable and lighting state, turns lighting, culling, programs,
// texturing and tests off (depth on), sets the viewport and the projection
// with an identity modelview, and hands the projection back (column-major).
// A shot's projection (fFrame 1) spans -zoom .. zoom across and 0 .. 2 zoom
// up; fFrame scales that square about its centre.
void BeginScene(int nWidth, int nHeight, float fZoom, float fFrame, double adProjection[16]);
// Loads the view matrix onto a pushed modelview for the model's draw.
void PushViewMatrix(const float afView[16]);
void PopViewMatrix();
// The cyan dot at the origin where the card attaches to its parent.
void DrawAttachDot();
void EndScene();

// Colour, depth and stencil cleared; alpha 0.
void ClearAll(const uint8_t auiColor[3]);
// What the next draw marks in the stencil, writing colour only.
void MarkStencil();
// Alpha 1 exactly where the stencil was marked, 0 elsewhere is kept.
void WriteStencilAlpha();
// The texture over the whole target, colour only, as a backdrop.
void DrawTextureBehind(unsigned int uiTexture);
// All colour writes, depth on, stencil off, then glFinish.
void FinishPass();
void DeleteTexture(unsigned int uiTexture);
// Multisampling and alpha-to-coverage off, scissor off, tight rows.
void PrepareTarget(int nWidth, int nHeight);
// Tightly packed B, G, R, A rows, bottom first.
void ReadPixels(int nWidth, int nHeight, uint8_t* pBgra);
void Finish();
// Cyan triangles through the points (in -1 .. 1 over a shot's square), as
// lines, in a view framed by fFrame as BeginScene frames it.
void DrawCutoutOverlay(const std::vector<ZelVector3>& vPoints, const std::vector<int32_t>& vIndices, float fFrame);
} // namespace ShotPasses
