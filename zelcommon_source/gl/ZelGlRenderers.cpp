/*
 * Creates one static instance of each GL renderer and registers its address with the matching
 * interface.
 */
#include "gl/ZelGlRenderers.h"

#include "gl/ZelGlDisplayObjectRenderer.h"
#include "gl/ZelGlGeometryBufferRenderer.h"
#include "gl/ZelGlGridRenderer.h"
#include "gl/ZelGlViewRenderer.h"

#include <utility>

void InstallZelGlRenderers(ZelGlLightRenderer::ModelListLoader modelLoader)
{
    static ZelGlGeometryBufferRenderer s_geometry;
    static ZelGlDisplayObjectRenderer s_displayObjects;
    static ZelGlGridRenderer s_grid;
    static ZelGlLightRenderer s_light;
    static ZelGlViewRenderer s_view;
    // Assigning into the static object keeps its address, so a pointer installed by an earlier
    // call stays valid and sees the new loader.
    s_light = ZelGlLightRenderer(std::move(modelLoader));
    ZelGeometryBufferRenderer::Install(&s_geometry);
    ZelDisplayObjectRenderer::Install(&s_displayObjects);
    ZelGridRenderer::Install(&s_grid);
    ZelLightRenderer::Install(&s_light);
    ZelViewRenderer::Install(&s_view);
}
