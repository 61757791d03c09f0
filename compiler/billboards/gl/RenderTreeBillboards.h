#pragma once

class CCompileState;
class CRenderContext;
class CSettingsCompile;
class CSettingsTree;

// Renders every billboard image of the tree, diffuse and normal, and uploads
// them as the images' GL textures, in the render context whose textures the
// application shares; rebuilds the silhouette mask from the vertical views
// and then the cutout. bFinal renders at the placed size with anti-aliasing
// and bleeding, otherwise a small preview. The compile settings (none: the
// default) choose the unified shaders. During a compile it stops at the
// first Cancel of its progress steps.
void RenderTreeBillboards(CSettingsTree& tree, CRenderContext& context, bool bFinal, const CSettingsCompile* pCompile,
                          CCompileState& state);
