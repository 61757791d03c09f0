#pragma once

// The GL steps of a view widget's paint, apart from the widget; both work on
// the current context and do nothing without one.
namespace ViewFrameGl
{
// Whether the bound framebuffer is not ready to draw into (a resize in
// flight); false without a context.
bool FramebufferIncomplete();
// Alpha 1 over the whole finished frame, every other state kept.
void MakeFrameOpaque();
} // namespace ViewFrameGl
