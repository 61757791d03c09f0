#pragma once

#include "import/FbxPreviewHolder.h"

// What a viewport's projection needs of the display system that owns it:
// the FBX scene of its own tree window and the window's timeline.
class CProjectionOwner
{
public:
    virtual ~CProjectionOwner() = default;
    // The window's FBX scene cell; null, or an empty cell, when no scene is
    // loaded.
    virtual FbxPreviewHolder* GetFbxScene() = 0;
    // Moves the timeline by the frames (negative: back), clamped to its range.
    virtual void StepTimelineFrames(int nFrames) = 0;
};
