#pragma once

#include "nodes/CageWireRenderer.h"

// The OpenGL implementation of the cage's wire overlay.
class GlCageWireRenderer : public CageWireRenderer
{
public:
    void DrawCageWire(const WireQuads& quads) override;
};
