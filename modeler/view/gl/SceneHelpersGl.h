#pragma once

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelRgba.h"
#include "ZelVector3.h"

class CShader;
class CShaderManager;
class RenderContext;
class ZelTexture;
class ZelTextureText;

// The helpers a 3D view draws into the scene around the tree: the soft
// ground shadow under it, the height ruler with the human figure and the
// marker of the wind's reach.
namespace SceneHelpersGl
{
// A black disc under the tree's box fading out to three times its radius,
// through the ground-plane program (registers 0-3 the view's projection x
// modelview, 6-9 the shadow matrix).
void DrawGroundShadow(const ZelBox& bounds, const RenderContext& view, const ZelMatrix4& shadowMatrix,
                      CShaderManager& manager, CShader& shader);

struct HeightRuler
{
    // The tree's bounds: the ruler stands beside max x and reaches max z.
    ZelBox m_bounds;
    float m_fSpacing = 10.0f;
    ZelRgba m_color;
    // The size-indicator height; no figure when not above 0.
    float m_fFigureHeight = 0.0f;
    const ZelTexture* m_pFigure = nullptr;
    ZelTextureText* m_pText = nullptr;
    // The drawn projection's size in pixels (the label's 2D space).
    unsigned m_uiWidth = 0;
    unsigned m_uiHeight = 0;
};
// The ruler with ticks every spacing below the top, the base line, the
// figure (when the tree is taller than 0.85 of it) and the height label.
void DrawHeightIndicator(const HeightRuler& ruler, const RenderContext& view);

// A white point at the wind's end and a faint one on the ground below it.
void DrawWindMarker(const ZelVector3& vEnd);
} // namespace SceneHelpersGl
