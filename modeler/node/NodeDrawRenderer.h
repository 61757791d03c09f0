#pragma once

#include "ZelRgba.h"

#include <functional>

class NodeDrawBuffers;
class NodeDrawModel;
class ZelDisplayObject;

// The GL side of a node's own drawing (NodeHelperDrawing). The GL-free side
// works out what to draw (the flat colour; per category the geometry, its
// solid primitive, the model's shader and mode) and hands it over; the
// renderer owns the GL state around it and the depth picking. The GL library
// implements it (GlNodeDrawRenderer, installed by InstallModelerGlRenderers)
// once its GL context exists.
class NodeDrawRenderer
{
public:
    // A node's helper drawing: the enable state is saved, lighting and alpha
    // testing turned off and m_color made current; then m_fnDrawCategories runs (it fills and
    // draws the categories through DrawCategory and tests picks); then the
    // saved state comes back.
    struct HelperDrawing
    {
        ZelRgba m_color;
        std::function<void()> m_fnDrawCategories;
    };

    // One geometry category of the node: with m_bLightingAndTexturingOff,
    // lighting and 2D texturing go off first (until the helper drawing ends);
    // then the model's shader of the category is bound in the mode, the solid
    // buffer drawn with its primitive, the lines and the points drawn, and the
    // shader unbound.
    struct CategoryDrawing
    {
        NodeDrawBuffers* m_pBuffers = nullptr;
        int m_nSolidPrimitive = 0; // a NodeDrawTable primitive
        NodeDrawModel* m_pModel = nullptr;
        int m_nCategory = 0;
        int m_nShaderMode = 0;
        bool m_bLightingAndTexturingOff = false;
    };

    virtual ~NodeDrawRenderer();

    virtual void DrawHelpers(const HelperDrawing& drawing) = 0;
    virtual void DrawCategory(const CategoryDrawing& drawing) = 0;
    // Depth picking of the current view (ZelTestPick, ZelGetPickedDepth).
    virtual bool TestPick(ZelDisplayObject* pObject) = 0;
    virtual float GetPickedDepth() = 0;

    static void Install(NodeDrawRenderer* pRenderer);
    // The installed renderer, or null.
    static NodeDrawRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static NodeDrawRenderer* ForDrawing();
};
