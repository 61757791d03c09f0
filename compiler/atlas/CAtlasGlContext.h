#pragma once

class CSettingsTree;

// The GL context an atlas compile works in: made current while the atlas
// textures load, and the context the trees render their billboard images in.
// The GL library implements it (CAtlasRenderContext); the atlas itself stays
// free of GL.
class CAtlasGlContext
{
public:
    virtual ~CAtlasGlContext() = default;

    virtual void MakeCurrent() = 0;
    // Renders the tree's billboard images: bFinal at their placed size with
    // anti-aliasing and bleeding, otherwise a small preview.
    virtual void RenderBillboards(CSettingsTree& tree, bool bFinal) = 0;
};
