// Force drawing under a real context: every kind in the wireframe, overdraw
// and realistic modes without GL errors, the selected colour on screen, and a
// mesh piece through the model's material binding while shaders are in use.

#include "../../model/ModelTestFixture.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "forces/ForceDrawView.h"
#include "forces/gl/GlForceRenderer.h"
#include "model/SceneRenderer.h"
#include "model/gl/GlSceneRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Side in pixels of the square drawing surface, shared by the context, the viewport and the pixel
// loops. SetUp's projection shows 40 units across it, so one unit is 64 / 40 = 1.6 pixels.
const int kSize = 64;

class ForceGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        // As the Modeler does once it has a context: with shaders a mesh
        // force draws through the render batches.
        InstallModelerGlRenderers();
        ForceRenderer::Install(&m_renderer);
        // "<source>/tests/data/.." + "/../app_data/..." is <source>/app_data.
        m_app.m_strAppDirectory = TestDataPath("") + "..";
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-20.0, 20.0, -20.0, 20.0, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { ForceRenderer::Install(nullptr); }

    // Builds a force of the given kind and registers it with the model. Linear attenuation and the
    // indicator are both switched on, because the drawing test later expects an indicator list
    // from its forces. UpdateProperties comes last so that it sees these values; a caller that
    // changes more properties has to call it again.
    CForceObject* NewForce(int nKind)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, "Force");
        pForce->FindProperty("Force:Type")->SetInt(nKind);
        pForce->FindProperty("Attenuation:Type")->SetInt(CForceObject::kAttenuationLinear);
        pForce->FindProperty("Attenuation:Indicator")->SetInt(1);
        pForce->UpdateProperties();
        return pForce;
    }
    // A square mesh of 20 units; with bCollection a collection mesh.
    int AddMesh(bool bCollection)
    {
        CAssets& assets = m_model.GetAssets();
        // AddMesh gives an index, which serves only for this lookup; the function returns the
        // asset's ID, the value the force's mesh property takes.
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh(bCollection ? "Gathered" : "Square", -1));
        mesh.Collection = bCollection;
        SMeshLod& lod = mesh.Lods[0];
        const float afCorners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
        for (const auto& corner : afCorners)
        {
            SMeshVertex v;
            // Positions are stored in units of OrigScale: the corner at -10 becomes -10 / 20 =
            // -0.5, and the scale of 20 set below brings it back. Both numbers have to change
            // together or the square is drawn at another size.
            v.Position = ZelVector3(corner[0], corner[1], 0.0f) * (1.0f / 20.0f);
            v.Normal = ZelVector3(0, 0, 1);
            v.Tangent = ZelVector3(0, 1, 0);
            v.Binormal = ZelVector3(1, 0, 0);
            lod.Vertices.push_back(v);
        }
        lod.Indices = {0, 1, 2, 0, 2, 3};
        lod.OrigScale = 20.0f;
        return mesh.ID;
    }
    // Extends NewForce with a mesh and, for a material ID above 0, with a material and the
    // inclusion in the model; 0 leaves both out. The lists are handed over before a property picks
    // an ID from them. The second UpdateProperties is needed because the one inside NewForce ran
    // before these values were set.
    CForceObject* NewMeshForce(int nMesh, int nMaterial)
    {
        CForceObject* pForce = NewForce(CForceObject::kMesh);
        CAssets::AssetList meshes;
        m_model.GetAssets().GetMeshList(meshes);
        pForce->SetMeshList(meshes);
        pForce->FindProperty("Mesh:Mesh")->SetInt(nMesh);
        if (nMaterial > 0)
        {
            CAssets::AssetList materials = {{"Bark", nMaterial}};
            pForce->SetMaterialList(materials);
            pForce->FindProperty("Mesh:Include in model")->SetInt(1);
            pForce->FindProperty("Mesh:Material:Material")->SetInt(nMaterial);
        }
        pForce->UpdateProperties();
        return pForce;
    }

    int AddBarkMaterial()
    {
        CAssets& assets = m_model.GetAssets();
        return assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID;
    }
    // A mesh force with the bark material, off the view's centre, so that a
    // matrix applied twice or not at all shows.
    CForceObject* NewBarkMeshForceOffCentre()
    {
        const int nMaterial = AddBarkMaterial();
        CForceObject* pForce = NewMeshForce(AddMesh(false), nMaterial);
        pForce->SetTranslation(ZelVector3(8.0f, 0.0f, 0.0f));
        return pForce;
    }

    // The model's preview programs, with the display resources they bind.
    void LoadPreviewPrograms()
    {
        InstallModelerGlRenderers();
        ForceRenderer::Install(&m_renderer);
        m_model.GetAssets().LoadDisplayResources();
        // The programs are read from "<application folder>/../standard_shaders/".
        const std::string strForceFolder = m_app.m_strAppDirectory;
        // The folder is swapped only while the programs load: going up from it and back into
        // standard_shaders ends in the same folder. It is put back afterwards so that drawing runs
        // with the folder SetUp chose.
        m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");
        m_model.GetBatches().LoadShaders();
        m_app.m_strAppDirectory = strForceFolder;
    }
    // Whether each pixel differs from the black background.
    std::vector<bool> CoveredPixels()
    {
        std::vector<bool> vCovered;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                vCovered.push_back(m_ctx.readPixel(x, y) != 0x000000FFu);
        return vCovered;
    }

    // Declared first so that it is built before the other members and destroyed after them: the
    // model and the renderer may still hold GL objects when they go.
    GlTestContext m_ctx{kSize, kSize};
    ModelTestApp m_app;
    CTreeModel m_model;
    GlForceRenderer m_renderer;
};
} // namespace

TEST_F(ForceGlTest, EveryKindDrawsInWireframeOverdrawAndRealisticModesWithoutGlErrors)
{
    std::vector<CForceObject*> vForces;
    // The eight plain kinds take indices 0 to 7. The mesh forces added below follow as 8 (no
    // material), 9 (bark) and 10 (collection mesh), which is why vForces[9] is the one expected to
    // be included in the model.
    for (int nKind : {0, 1, 2, 3, 4, 5, 7, 8})
        vForces.push_back(NewForce(nKind));
    const int nMaterial = AddBarkMaterial();
    ASSERT_GT(nMaterial, 0);
    vForces.push_back(NewMeshForce(AddMesh(false), 0));
    vForces.push_back(NewMeshForce(AddMesh(false), nMaterial));
    vForces.push_back(NewMeshForce(AddMesh(true), 0));
    ASSERT_TRUE(vForces[9]->IsIncludedInModel(true));
    ForceDrawView view;
    view.fViewScale = 20.0f;
    view.bSelectionOutlines = true;
    // Clears errors left by the set-up. OpenGL can hold several error flags and hands out one per
    // call, so the loop runs until none is left; otherwise the first draw would be blamed for
    // them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Runs 3 modes x 2 selection states x 11 forces x 3 outline modes, 198 draws. The surface is
    // cleared once per mode, so the pixel count at the end of a mode judges the sum of its 66
    // draws, while the error check follows each single draw and names it.
    for (int nMode : {0, 6, 11})
    {
        m_model.GetDrawState().SetRenderMode(nMode);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (bool bSelected : {false, true})
        {
            for (size_t i = 0; i < vForces.size(); ++i)
            {
                vForces[i]->SetSelected(bSelected);
                for (int nOutline : {0, 1, 2})
                {
                    view.nOutlineMode = nOutline;
                    vForces[i]->DrawInView(view);
                    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
                        << "mode " << nMode << ", force " << i << ", outline " << nOutline;
                }
            }
        }
        int nLit = 0;
        for (int y = 0; y < kSize; y += 2)
            for (int x = 0; x < kSize; x += 2)
                nLit += m_ctx.readPixel(x, y) != 0x000000FFu ? 1 : 0;
        EXPECT_GT(nLit, 10) << "mode " << nMode;
    }
    for (CForceObject* pForce : vForces)
    {
        if (pForce->GetForceType() != CForceObject::kMesh)
        {
            EXPECT_NE(pForce->GetModelList(), 0u);
        }
        else
        {
            ASSERT_FALSE(pForce->GetMeshLods().empty());
            EXPECT_EQ(pForce->GetMeshLods()[0].m_cSkin.GetVertexCount(), 4u) << "the mesh was drawn from its piece";
        }
        EXPECT_NE(pForce->GetIndicatorList(), 0u);
    }
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();
}

TEST_F(ForceGlTest, ASelectedForceShowsItsPositionPointInYellow)
{
    CForceObject* pForce = NewForce(CForceObject::kDirection);
    pForce->FindProperty("Attenuation:Type")->SetInt(CForceObject::kAttenuationNone);
    pForce->UpdateProperties();
    pForce->SetSelected(true);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    ForceDrawView view;
    view.fViewScale = 1.0f; // the models stay far below a pixel
    // The view matrix places the force at the view's centre, as the
    // projection's own modelview would.
    pForce->DrawInView(view);
    // x = y = 0 falls on pixel 32 of 64, and 0xFFFF00FF is opaque yellow. The pixel near the
    // corner guards against a draw that simply fills the view.
    EXPECT_EQ(m_ctx.readPixel(kSize / 2, kSize / 2), 0xFFFF00FFu);
    EXPECT_EQ(m_ctx.readPixel(4, 4), 0x000000FFu);

    pForce->SetSelected(false);
    glClear(GL_COLOR_BUFFER_BIT);
    pForce->DrawInView(view);
    EXPECT_NE(m_ctx.readPixel(kSize / 2, kSize / 2), 0xFFFF00FFu);
}

namespace
{
// The GL scene renderer, counting the world matrices the model's material
// geometry is drawn under.
class CountingSceneRenderer : public GlSceneRenderer
{
public:
    void PushWorldMatrix(const float afWorld[16]) override
    {
        // Copies the 16 values, since the caller's array need not outlive the call, then forwards
        // to the base class so that drawing goes on unchanged.
        m_vWorlds.emplace_back(afWorld, afWorld + 16);
        GlSceneRenderer::PushWorldMatrix(afWorld);
    }
    std::vector<std::vector<float>> m_vWorlds;
};
} // namespace

// Draws the same force first with the programs, then with the fixed pipeline, and compares which
// sample points are covered. The order matters: SetUseShaders(false) is not reverted, so the
// shader pass has to come first.
TEST_F(ForceGlTest, AMeshPieceGoesThroughTheMaterialBindingWithShadersAndLandsWhereFixedFunctionPutsIt)
{
    LoadPreviewPrograms();
    CountingSceneRenderer scene;
    SceneRenderer::Install(&scene);
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError();

    CForceObject* pForce = NewBarkMeshForceOffCentre();
    ForceDrawView view;
    view.fViewScale = 20.0f;
    const auto pixelAt = [&](float x, float y) {
        return m_ctx.readPixel(static_cast<int>((x + 20.0f) * kSize / 40.0f),
                               static_cast<int>((y + 20.0f) * kSize / 40.0f));
    };
    std::vector<unsigned int> covered[2];
    for (bool bShaders : {true, false})
    {
        SCOPED_TRACE(bShaders ? "shaders" : "fixed-function");
        if (!bShaders)
            m_model.GetDrawState().SetUseShaders(false);
        ASSERT_EQ(bShaders, m_model.GetBatches().AreShadersInUse());
        scene.m_vWorlds.clear();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pForce->DrawInView(view);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint nProgram = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &nProgram);
        EXPECT_EQ(0, nProgram) << "no program left bound";
        if (bShaders)
        {
            ASSERT_FALSE(scene.m_vWorlds.empty()) << "drawn through the model's material geometry";
            // Element 12 of a column-major matrix is the x translation, here the 8 units given to
            // the force.
            EXPECT_FLOAT_EQ(8.0f, scene.m_vWorlds[0][12]) << "under the force's world matrix";
        }
        else
        {
            EXPECT_TRUE(scene.m_vWorlds.empty());
        }
        for (float x : {-9.0f, 0.0f, 9.0f, 15.0f})
            covered[bShaders ? 1 : 0].push_back(pixelAt(x, 0.0f) != 0x000000FFu ? 1u : 0u);
    }
    EXPECT_EQ((std::vector<unsigned int>{1, 1, 1, 0}), covered[0]) << "the square spans -10..10";
    EXPECT_EQ(covered[0], covered[1]);
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();
    SceneRenderer::Install(nullptr);
}

TEST_F(ForceGlTest, AMeshPieceThroughTheProgramsKeepsTheViewsPerspective)
{
    LoadPreviewPrograms();
    CountingSceneRenderer scene;
    SceneRenderer::Install(&scene);
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError();
    CForceObject* pForce = NewBarkMeshForceOffCentre();
    // The square 40 units in front of the eye: a quarter of the view's width.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the near plane at 1 and half a width of 1, the view is 80 units wide at a distance of
    // 40. The square's 20 units then take 20 / 80 of 64 pixels, 16 x 16 = 256 in all.
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -40.0f);
    ForceDrawView view;
    view.fViewScale = 20.0f;
    std::vector<bool> vCovered[2];
    for (bool bShaders : {true, false})
    {
        if (!bShaders)
            m_model.GetDrawState().SetUseShaders(false);
        ASSERT_EQ(bShaders, m_model.GetBatches().AreShadersInUse());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pForce->DrawInView(view);
        vCovered[bShaders ? 1 : 0] = CoveredPixels();
    }
    ASSERT_FALSE(scene.m_vWorlds.empty()) << "drawn through the model's material geometry";
    size_t nFixed = 0, nDiffering = 0;
    for (size_t i = 0; i < vCovered[0].size(); ++i)
    {
        nFixed += vCovered[0][i] ? 1 : 0;
        nDiffering += vCovered[0][i] != vCovered[1][i] ? 1 : 0;
    }
    // The bounds are 4096 / 32 = 128 and 4096 / 4 = 1024 pixels around the expected 256. They rule
    // out an empty or full image, for which the two passes would agree without proving anything.
    EXPECT_GT(nFixed, static_cast<size_t>(kSize * kSize / 32));
    EXPECT_LT(nFixed, static_cast<size_t>(kSize * kSize / 4));
    // One row or column of edge pixels may round the other way.
    EXPECT_LE(nDiffering, static_cast<size_t>(2 * kSize)) << "of " << nFixed << " covered pixels";
    SceneRenderer::Install(nullptr);
}
