#pragma once

#include "view/FrameGeometry.h"
#include "view/gl/3dDisplaySystem.h"

#include <cstdint>

class ZelTexture;

// The fixed-function side of a 3D view's frame: the states set before each
// viewport with the reset list, the letterboxed viewport rectangle, the
// background image, the 2D set-up and the splitter bars.
namespace FrameStatesGl
{
// The display lists the states replay, built on first use.
struct ResetLists
{
    uint32_t m_uiReset = 0;
    uint32_t m_uiSecond = 0;
    bool m_bSeparateSpecular = false;
};

// Lights and clip planes off, then (unless the settings skip them) the
// render states, the headlight in camera space and the reset list.
void SetupRenderStates(const C3dDisplaySystem::RenderSettings& settings, ResetLists& lists);
// Deletes the lists; the next frame builds them again.
void ReleaseResetLists(ResetLists& lists);

// The GL viewport and scissor for the rectangle. With a fixed aspect above
// 0 the rectangle is filled with the background darkened to 0.85 and the
// inner rectangle with the background; the projections learn the inner
// rectangle's offset.
void SetViewportRect(const FrameGeometry::Rect& rect, float fFixedAspect, const float afBackground[4]);
// One quad over the viewport in the current colour, depth writes off.
void DrawFullViewportQuad();
// The image in the viewport of the given size in the style.
void DrawBackgroundImage(const ZelTexture& texture, int nStyle, int nWidth, int nHeight);
// Depth test off, the whole window as viewport, a pixel projection.
void Begin2D(int nWidth, int nHeight);
// The bars between the viewports of a multi-viewport layout, with their
// white highlight and black shadow lines; nothing for LO_SINGLE.
void DrawSplitters(const CViewportLayout& layout, const float afColor[4]);
} // namespace FrameStatesGl
