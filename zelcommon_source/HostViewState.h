#pragma once

class ZelDisplaySystem;

// The state of the host's active view and input as model drawing reads it.
class HostViewState
{
public:
    virtual ~HostViewState() = default;
    // Geometry may be drawn from GL vertex buffers.
    virtual bool UseVertexBuffers() = 0;
    // A vertex-buffer allocation failed; UseVertexBuffers answers false after.
    virtual void OnRenderingFailure(const char* pReason) = 0;
    // The active view, or null.
    virtual ZelDisplaySystem* GetActiveDisplaySystem() = 0;
    // Views skip guide geometry (a screenshot is being rendered).
    virtual bool HideGuides() = 0;
    virtual bool IsRenderingScreenshot() = 0;
    // Scale of editing handles such as control points.
    virtual float GetHandleScale() = 0;
    virtual bool IsAltDown() = 0;
    // The key of that character is held; ' ' is the space bar.
    virtual bool IsKeyDown(int nCharacter) = 0;
    // Mouse input of kind 0 (left), 1 (middle) or 2 (right) is active.
    virtual bool IsNavigationInput(int nKind) = 0;
    // Makes the active view's GL context current.
    virtual void MakeCurrent() = 0;
    // Swaps the GL buffers of the active view.
    virtual void SwapBuffers() = 0;
    // Shadow sample count chosen by a quality setting.
    virtual int GetSampleCount() = 0;
};
