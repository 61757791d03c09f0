#pragma once

#include "meshing/leaf/FacingCardFrame.h"

class HostServices;
class RenderBatch;

// Facing leaf card batches drawn without a preview program. Their vertices
// hold corner offsets around an anchor, which the facing programs turn to
// the viewer; drawn as stored they would lie flat around the world origin.
// Here a copy is turned to the frame of the view being drawn and drawn from
// client memory.
//
// The tree views draw on the GUI thread only, one model at a time, and each
// model's draw sets its view's frame before its batches: the pass keeps that
// frame and one scratch copy for the process.
class FacingCardPass
{
public:
    // The frame (the camera's, or the light's in the shadow pass) and the
    // fraction towards the next lower level, as the programs read them from
    // their registers.
    static void SetFrame(const FacingCardFrame& frame, float fLodFraction);
    // The batch's indices over its vertices turned to the frame.
    static void Draw(RenderBatch& batch, HostServices& host);
};
