#pragma once

#include "convert/TreeData70.h"

namespace Verdaxion
{

// The depth-prepass copies of the 3D and billboard render states: only the
// diffuse map (texture 0) is kept, the others become "", and the pass is the
// depth prepass. Declarations stay as they are. The caller decides whether the
// tree has a depth prepass.
void    MakeDepthRenderStates(STreeData70& sTree);

// The shadow-cast copies, made as the depth copies but for the shadow pass and
// without fading to billboards.
void    MakeShadowRenderStates(STreeData70& sTree);

} // namespace Verdaxion
