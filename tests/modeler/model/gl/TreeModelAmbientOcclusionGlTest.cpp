// The ambient-occlusion bake on the graphics card: a ground grid half under a
// closed box, both mesh forces of the model. The covered vertices see no sky
// from any sample; the others see most of it.

#include "../MeshForceStandIn.h"
#include "../ModelTestFixture.h"

#include "forces/CForceObject.h"
#include "model/OcclusionQueryRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Grid vertices per side over -1..1 at height 0.
const int kGridSide = 9;

// Bakes ambient occlusion over a small scene through OpenGL and compares vertices under a box with
// vertices in the open. SetUp needs a working context before it installs the renderers, then
// points the application at a view whose side is the test parameter. The test adds both meshes
// before it starts the bake, since the box matters only as something that blocks the sky, and
// reads the result back from the ground's skin alone. TearDown removes the occlusion renderer,
// which is shared static state and would otherwise stay installed after the fixture.
class TreeModelAmbientOcclusionGl : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, so nothing below runs without a
        // context.
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        InstallModelerGlRenderers();
        // "<source>/tests/data/.." + "/../app_data/..." is <source>/app_data.
        m_app.m_strAppDirectory = TestDataPath("") + "..";
        m_model.GetBatches().SetShadersDirty(false);
        m_model.GetDrawState().SetUseShaders(false);
        // Cleared again so that the flag ends up false whatever the shader switch above does to
        // it.
        m_model.GetBatches().SetShadersDirty(false);
        m_model.GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 16;
        m_view.Resize(GetParam(), GetParam());
        m_app.m_pActiveDisplaySystem = &m_view;
    }
    void TearDown() override { OcclusionQueryRenderer::Install(nullptr); }

    CForceObject* AddGround()
    {
        std::vector<ZelVector3> positions;
        std::vector<uint32_t> indices;
        // Nine vertices per side give a step of 0.25, so x runs -1, -0.75, -0.5 and so on up to 1.
        // Rows follow each other in memory, which the index arithmetic below relies on.
        for (int j = 0; j < kGridSide; ++j)
            for (int i = 0; i < kGridSide; ++i)
                positions.emplace_back(-1.0f + 2.0f * static_cast<float>(i) / (kGridSide - 1),
                                       -1.0f + 2.0f * static_cast<float>(j) / (kGridSide - 1), 0.0f);
        for (uint32_t j = 0; j + 1 < kGridSide; ++j)
            for (uint32_t i = 0; i + 1 < kGridSide; ++i)
            {
                // Both triangles of a cell wind counter-clockwise seen from above, matching the +z
                // normals. The first cell gives 0, 1, 10 and 0, 10, 9.
                const uint32_t a = j * kGridSide + i;
                indices.insert(indices.end(), {a, a + 1, a + kGridSide + 1, a, a + kGridSide + 1, a + kGridSide});
            }
        return AddMeshForce(m_model, positions, std::vector<ZelVector3>(positions.size(), ZelVector3(0, 0, 1)),
                            indices, true);
    }

    // A closed box over x < -0.1 of the grid, from below it to 0.4 above.
    CForceObject* AddBox()
    {
        const float afLow[3] = {-1.3f, -1.3f, -0.1f};
        const float afHigh[3] = {-0.1f, 1.3f, 0.4f};
        std::vector<ZelVector3> positions;
        std::vector<ZelVector3> normals;
        std::vector<uint32_t> indices;
        // Each face: its axis, its side, and the two axes it spans.
        for (int nAxis = 0; nAxis < 3; ++nAxis)
            for (int nSide = 0; nSide < 2; ++nSide)
            {
                // Taking the axes in cyclic order makes u cross v point along +nAxis, so one
                // winding rule serves all three axes.
                const int u = (nAxis + 1) % 3;
                const int v = (nAxis + 2) % 3;
                // Each face gets its own four vertices, because a shared corner could not carry
                // three different face normals.
                const uint32_t uiFirst = static_cast<uint32_t>(positions.size());
                for (int k = 0; k < 4; ++k)
                {
                    float af[3];
                    af[nAxis] = nSide != 0 ? afHigh[nAxis] : afLow[nAxis];
                    // k walks round the face as (low, low), (high, low), (high, high), (low, high)
                    // in u and v.
                    af[u] = (k == 1 || k == 2) ? afHigh[u] : afLow[u];
                    af[v] = k >= 2 ? afHigh[v] : afLow[v];
                    positions.emplace_back(af[0], af[1], af[2]);
                    float afNormal[3] = {0, 0, 0};
                    afNormal[nAxis] = nSide != 0 ? 1.0f : -1.0f;
                    normals.emplace_back(afNormal[0], afNormal[1], afNormal[2]);
                }
                // Outward winding on the high side, reversed on the low.
                const uint32_t a = uiFirst;
                if (nSide != 0)
                    indices.insert(indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
                else
                    indices.insert(indices.end(), {a, a + 2, a + 1, a, a + 3, a + 2});
            }
        return AddMeshForce(m_model, positions, normals, indices, true);
    }

    // Declared first so that it is destroyed last: the model is torn down while the context still
    // exists.
    GlTestContext m_ctx{64, 64};
    ModelTestApp m_app;
    RecordingDisplaySystem m_view;
    CTreeModel m_model;
};

INSTANTIATE_TEST_SUITE_P(WindowSides, TreeModelAmbientOcclusionGl, ::testing::Values(64, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Side" + std::to_string(info.param); });

TEST_P(TreeModelAmbientOcclusionGl, VerticesUnderTheBoxEndWellBelowExposedOnes)
{
    CForceObject* pGround = AddGround();
    AddBox();
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(m_model.GetBakeTools().IsAmbientOcclusionCurrent());
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();

    const NodeSkin& skin = pGround->GetMeshLods()[0].m_cSkin;
    ASSERT_EQ(skin.GetVertexCount(), static_cast<uint32_t>(kGridSide * kGridSide));
    // Both extremes start at the end that the loop can only move towards failure, so a single bad
    // vertex decides the result.
    float fCoveredMax = 0.0f;
    float fExposedMin = 1.0f;
    int nCovered = 0;
    int nExposed = 0;
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        // Away from the box's edge, where the blur mixes both sides.
        const float x = skin.GetVertices()[i].m_afPosition[0];
        const float fOcclusion = skin.GetExtras()[i].m_afAmbientOcclusion[3];
        // Columns -1, -0.75 and -0.5 count as covered and 0.5, 0.75 and 1 as exposed, 27 vertices
        // each. The three columns between are ignored.
        if (x < -0.4f)
        {
            fCoveredMax = std::max(fCoveredMax, fOcclusion);
            ++nCovered;
        }
        else if (x > 0.4f)
        {
            fExposedMin = std::min(fExposedMin, fOcclusion);
            ++nExposed;
        }
    }
    // With no vertices in a group the starting values 0 and 1 would pass the comparison below
    // without testing anything.
    ASSERT_GT(nCovered, 0);
    ASSERT_GT(nExposed, 0);
    EXPECT_LT(fCoveredMax + 0.4f, fExposedMin)
        << "covered up to " << fCoveredMax << ", exposed from " << fExposedMin;
}
} // namespace
