#pragma once

class CAtlasGlContext;
class CCompileState;
class CCompilerHost;
class CSettingsAtlas;

// Lays the atlas out: brings it and its unloaded trees up to date, gathers
// one atlas texture per distinct material texture of the trees (reusing
// those of earlier compiles, deleting the unused ones), sizes the billboard
// images, packs the dirty pages and searches the largest billboard scale that
// fits, then clears the dirty flags and has the trees render their billboard
// images in the context when asked (bRenderImages, also final images) or out
// of date. Outside batch mode the Control key and the host's "Skip image
// creation" turn bRenderImages off. With nothing dirty and nothing to render
// it only brings properties up to date and fits the cutouts whose type or
// count changed over their last silhouettes. Billboards that do not fit their page
// even at scale 1 are warned about and keep their last placements. A call
// made while a compile of any atlas runs returns at once; a Cancel during a
// document compile stops before the next tree and leaves the billboards to
// render again.
void CompileAtlas(CSettingsAtlas& atlas, CAtlasGlContext& context, bool bRenderImages, CCompileState& state,
                  CCompilerHost& host);
