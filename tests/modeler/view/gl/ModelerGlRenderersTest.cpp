#include "assets/AssetTextureBackend.h"
#include "node/NodeDrawRenderer.h"
#include "node/RenderBatchRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <gtest/gtest.h>

// Installing needs no GL context: the renderers touch GL only when used.
TEST(ModelerGlRenderers, OneCallInstallsEveryRendererOfTheLibrary)
{
    InstallModelerGlRenderers();
    EXPECT_NE(RenderBatchRenderer::Get(), nullptr);
    EXPECT_NE(NodeDrawRenderer::Get(), nullptr);
    EXPECT_NE(AssetTextureBackend::Get(), nullptr);
    RenderBatchRenderer::Install(nullptr);
    NodeDrawRenderer::Install(nullptr);
    AssetTextureBackend::Install(nullptr);
}
