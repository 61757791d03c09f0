#pragma once

#include <vector>

class RenderContext;
class ZelDisplayObject;
class ZelMouseState;

// What the display system's mouse routing asks of the transform manipulator
// (move, rotate and scale handles on the selection). The display system
// offers it every press and drag after the node handles; without one set,
// presses and drags fall through to the camera.
class ViewTransformTool
{
public:
    virtual ~ViewTransformTool() = default;
    // Lets go of a running manipulation.
    virtual void Cancel() = 0;
    // A left press in viewport pixels; true when a handle took it.
    virtual bool BeginManipulation(RenderContext& view, ZelMouseState& state, int nX, int nY) = 0;
    // A handle is being dragged.
    virtual bool HasActiveHandle() const = 0;
    virtual int GetActiveHandle() const = 0;
    // A drag step by the pointer's delta; the pointer in viewport pixels.
    virtual void Drag(RenderContext& view, ZelMouseState& state, int nX, int nY, float fDx, float fDy) = 0;
    // The handles placed for the view again.
    virtual void RebuildHandles(RenderContext& view) = 0;
    // A tool (move, rotate, scale) is chosen.
    virtual bool HasTool() const = 0;
    // The handle under the window pixel; 0 for none.
    virtual int HitTest(int nX, int nY) = 0;
    // The selection to manipulate.
    virtual void Attach(RenderContext& view, const std::vector<ZelDisplayObject*>& objects) = 0;
    virtual void SwitchToRotateTool() = 0;
    virtual void Draw(RenderContext& view, bool bCurrent) = 0;
    // Forgets its targets (they are about to change under it).
    virtual void DropTargets() = 0;
};
