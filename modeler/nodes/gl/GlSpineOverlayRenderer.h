#pragma once

#include "nodes/spine/SpineOverlayRenderer.h"

// The OpenGL implementation of the spine's bones and guides.
class GlSpineOverlayRenderer : public SpineOverlayRenderer
{
public:
    void DrawBones(const Bones& bones) override;
    void DrawGuides(const Guides& guides) override;
};
