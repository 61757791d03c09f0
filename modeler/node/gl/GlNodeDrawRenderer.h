#pragma once

#include "node/NodeDrawRenderer.h"

// The OpenGL implementation of a node's helper drawing.
class GlNodeDrawRenderer : public NodeDrawRenderer
{
public:
    void DrawHelpers(const HelperDrawing& drawing) override;
    void DrawCategory(const CategoryDrawing& drawing) override;
    bool TestPick(ZelDisplayObject* pObject) override;
    float GetPickedDepth() override;
};
