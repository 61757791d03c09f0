#pragma once

#include "HostInput.h"

class ZelDisplaySystem;

// The state of the host's active tree window as model drawing reads it.
class HostViewState : public virtual HostInput
{
public:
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
    // The active tree window draws with shaders (generic vertex attributes).
    virtual bool UsesShaders() = 0;
    // Makes the active view's GL context current.
    virtual void MakeCurrent() = 0;
    // Swaps the GL buffers of the active view.
    virtual void SwapBuffers() = 0;
    // Shadow sample count chosen by a quality setting.
    virtual int GetSampleCount() = 0;
};
