#pragma once

// The few GL states the tree window's frame sets itself before the display
// system draws; with the view's context current.
namespace TreeWindowFrameGl
{
// No clip plane and no stencil test left over from a pass that used them.
void ResetClipAndStencil();
// bEnable: alpha to coverage with multisampling; else bDisable turns alpha
// to coverage off; neither leaves both as they are. Nothing without GL 1.3.
void ApplyAlphaToCoverage(bool bEnable, bool bDisable);
} // namespace TreeWindowFrameGl
