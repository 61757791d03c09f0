/*
 * A single install call must fill five separate global renderer slots, each read back through its
 * Get().
 */
#include "ZelDisplayObjectRenderer.h"
#include "ZelGeometryBufferRenderer.h"
#include "ZelGridRenderer.h"
#include "ZelLightRenderer.h"
#include "ZelViewRenderer.h"
#include "gl/ZelGlRenderers.h"

#include <gtest/gtest.h>

// Installing needs no GL context: the renderers touch GL only when used.
TEST(ZelGlRenderers, OneCallInstallsEveryRendererOfTheLibrary)
{
    InstallZelGlRenderers();
    EXPECT_NE(ZelGeometryBufferRenderer::Get(), nullptr);
    EXPECT_NE(ZelDisplayObjectRenderer::Get(), nullptr);
    EXPECT_NE(ZelGridRenderer::Get(), nullptr);
    EXPECT_NE(ZelLightRenderer::Get(), nullptr);
    EXPECT_NE(ZelViewRenderer::Get(), nullptr);
    // The slots outlive the test, so they are emptied again; otherwise later tests in the same
    // program would start with these renderers installed.
    ZelGeometryBufferRenderer::Install(nullptr);
    ZelDisplayObjectRenderer::Install(nullptr);
    ZelGridRenderer::Install(nullptr);
    ZelLightRenderer::Install(nullptr);
    ZelViewRenderer::Install(nullptr);
}
