#pragma once

class RenderContext;
struct FanView;
struct ForceDrawView;
struct ZelLightView;

// The readers through which the light, the forces, the fan and the node
// helpers read the render context of the view that draws them. Installed
// with the GL renderers; the readers themselves only copy values.
namespace ViewReaders
{
void Install();

bool ReadLightView(const RenderContext* pContext, ZelLightView& view);
bool ReadForceView(const RenderContext* pContext, ForceDrawView& view);
bool ReadFanView(const RenderContext* pContext, FanView& view);
bool ReadPickingFlag(const RenderContext* pContext);
// A shot without ground: the forces named "ground" stay out of it.
void SetGroundHidden(bool bHidden);
} // namespace ViewReaders
