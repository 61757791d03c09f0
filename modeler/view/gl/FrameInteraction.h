#pragma once

class RenderContext;

// What the picking and the manipulators add to a frame. The frame calls
// these at their places in each viewport's scene; the default does nothing,
// so a frame without picking draws the scene alone.
class FrameInteraction
{
public:
    virtual ~FrameInteraction() = default;
    // Before the cull volumes: decides whether this viewport runs a click
    // pick, records the pick pixel and sets the context's picking flag.
    virtual void BeginViewportPick(RenderContext& context, bool bCurrent)
    {
        (void)context;
        (void)bCurrent;
    }
    // Colour-ID picking of the tree's nodes; true when it ran (the tree
    // model is then not walked again in this viewport).
    virtual bool PickByColor(RenderContext& context)
    {
        (void)context;
        return false;
    }
    // After the walk: takes the pick result of this viewport.
    virtual void ResolveViewportPick(RenderContext& context) { (void)context; }
    // Last in each viewport, over the grid.
    virtual void DrawManipulators(RenderContext& context, bool bCurrent)
    {
        (void)context;
        (void)bCurrent;
    }
};
