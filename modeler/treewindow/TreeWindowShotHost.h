#pragma once

#include <cstdint>

// What the tree window's shots ask of the window around them.
class TreeWindowShotHost
{
public:
    virtual ~TreeWindowShotHost() = default;
    virtual uint32_t GetViewWidth() const = 0;
    virtual uint32_t GetViewHeight() const = 0;
    // The view's size: a shot renders at its own and puts the view's back.
    virtual void Resize(int32_t nWidth, int32_t nHeight) = 0;
    virtual void SelectAll(bool bSelected) = 0;
    // The scene light into the preview shaders.
    virtual void ApplyLight() = 0;
    virtual void SetAnotherPassRequested(bool bRequested) = 0;
    // Frames the scene (kind 0: everything).
    virtual void ZoomExtents(int32_t nKind) = 0;
    // The timeline renders an image sequence.
    virtual bool IsSequenceRendering() const = 0;
};
