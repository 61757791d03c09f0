#pragma once

class ZelDisplaySystem;
struct FrameView;

// A display system that can describe the view it is about to draw. The tree
// model asks the display system handed to its per-frame update for it; a
// display system without it leaves the camera-based level-of-detail styles
// without a camera.
class FrameViewSource
{
public:
    virtual ~FrameViewSource() = default;

    // Fills the record for the frame about to be drawn; false when the view
    // has nothing to describe yet (no camera, no viewport captured).
    virtual bool GetFrameView(FrameView& view) const = 0;
};

// What the display system can say about the view it is about to draw: false
// for no display system, one that is no FrameViewSource, or one without a
// view yet.
bool DescribeFrameView(ZelDisplaySystem* pDisplay, FrameView& view);
