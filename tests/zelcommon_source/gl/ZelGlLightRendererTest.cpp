/*
 * The light renderer runs here in a real 128 x 128 GL context and is judged by what GL reports
 * afterwards: light parameters, enable bits, matrices and single pixels. The fixture installs a
 * renderer as the shared one, and the tests then work through ZelLight, whose calls land in
 * whichever renderer is installed. Model loading is replaced by a callback that compiles plain
 * squares and records the requested paths. The installed renderer, the view reader, the viewport
 * offset and the texture cache are global, so they are reset after each test.
 */
#include "ZelLight.h"
#include "ZelProperty.h"
#include "ZelTextureCache.h"
#include "ZelViewportOffset.h"
#include "gl/ZelGlLightRenderer.h"
#include "gl/ZelGlLights.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelTextureText.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const float EPS = 1.0e-4f;

// Room for four floats is passed whatever is asked, because glGetLightfv writes one for a cutoff
// but four for a position or colour. Slots that GL leaves alone keep -99, so a too large nCount
// shows up as a mismatch.
std::vector<float> LightValues(GLenum eLight, GLenum eParameter, int nCount)
{
    std::vector<float> values(4, -99.0f);
    glGetLightfv(eLight, eParameter, values.data());
    values.resize(static_cast<size_t>(nCount));
    return values;
}

// A folder whose "/../app_data" is the source tree's app_data.
std::string SourceAppDirectory()
{
    // For /src/tests/data the cut gives /src/tests, from which "/../app_data" leads to
    // /src/app_data. A std::string must not be built from a null pointer, hence the check for an
    // unset variable.
    const char* pData = std::getenv("VERDAXION_TEST_DATA"); // <source>/tests/data
    const std::string strData = pData != nullptr ? pData : "";
    return strData.substr(0, strData.find_last_of('/'));
}

// Squares of half-size 1 in the three axis planes, in both windings, so that
// some face is seen from every direction with back faces culled. Stands in for
// every indicator model.
uint32_t PlanesList(const std::string& strPath, std::vector<std::string>* pPaths)
{
    // Paths are kept in call order, so a test can compare entry i with MODEL_FILES[i].
    pPaths->push_back(strPath);
    const GLuint uiList = glGenLists(1);
    glNewList(uiList, GL_COMPILE);
    glBegin(GL_QUADS);
    // Each pair a, b spans one plane and a x b is its normal: the x and y axes give (0, 0, 1).
    const float afAxes[3][2][3] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
    const float afCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& axes : afAxes)
    {
        const float* a = axes[0];
        const float* b = axes[1];
        const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        // The corners run counter-clockwise seen from the side n points to. For -1 the normal is
        // negated and the corners are taken as 3, 2, 1, 0; changing only one of the two would
        // leave winding and lighting in disagreement.
        for (int nSide : {1, -1})
        {
            glNormal3f(n[0] * nSide, n[1] * nSide, n[2] * nSide);
            for (int k = 0; k < 4; ++k)
            {
                const float* st = afCorners[nSide > 0 ? k : 3 - k];
                // Corner (s, t) becomes s * a + t * b: in the y-z plane (1, -1) lands at (0, 1,
                // -1).
                glVertex3f(st[0] * a[0] + st[1] * b[0], st[0] * a[1] + st[1] * b[1], st[0] * a[2] + st[1] * b[2]);
            }
        }
    }
    glEnd();
    glEndList();
    return uiList;
}

class ZelGlLightRendererTest : public testing::Test
{
protected:
    // A failed assertion here skips the test body. The identity modelview matters because GL
    // transforms a light's position and direction by it when they are set, and the tests compare
    // both exactly.
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        ZelLightRenderer::Install(&m_renderer);
        ZelDisableAllLights();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // This also runs after a failed SetUp, so the purge, which deletes GL textures, is done only
    // with a valid context. The context is a member and still alive at this point.
    void TearDown() override
    {
        ZelLightRenderer::Install(nullptr);
        ZelLight::SetViewReader(nullptr);
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
        if (m_ctx.valid())
            ZelTextureCachePurge(true);
    }

    // Members are destroyed in reverse order, so the context declared first outlives the renderer
    // and the recorder.
    GlTestContext m_ctx{128, 128};
    RecordingSysApp m_app;
    std::vector<std::string> m_vPaths;
    ZelGlLightRenderer m_renderer{[this](const std::string& strPath) { return PlanesList(strPath, &m_vPaths); }};
};

TEST_F(ZelGlLightRendererTest, SpotLightOf30And05SetsCutoff30AndExponent64)
{
    ZelLight light;
    light.FindProperty("Light:Type")->SetInt(2);
    light.FindProperty("Spotlight:Angle")->SetFloat(30.0);
    light.FindProperty("Spotlight:Focus")->SetFloat(0.5);
    light.FindProperty("Attenuation:Quadratic")->SetFloat(0.25);
    light.ApplyToGL();

    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_NEAR(LightValues(GL_LIGHT0, GL_SPOT_CUTOFF, 1)[0], 30.0f, EPS);
    EXPECT_NEAR(LightValues(GL_LIGHT0, GL_SPOT_EXPONENT, 1)[0], 64.0f, EPS);
    EXPECT_NEAR(LightValues(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 1)[0], 0.25f, EPS);
    // A position with w = 1 is a point in space; the directional light below reads back w = 0, and
    // its cutoff of 180 is GL's value for no cone.
    EXPECT_EQ(LightValues(GL_LIGHT0, GL_SPOT_DIRECTION, 3), (std::vector<float>{0, 0, -1}));
    EXPECT_EQ(LightValues(GL_LIGHT0, GL_POSITION, 4), (std::vector<float>{0, 0, 0, 1}));
    const std::vector<float> ambient = LightValues(GL_LIGHT0, GL_AMBIENT, 4);
    // The ambient colour was not set above, so this is the value a new light starts with.
    EXPECT_NEAR(ambient[0], 206.0f / 255.0f, EPS);
    EXPECT_NEAR(ambient[3], 1.0f, EPS);

    // The next light takes the next free slot; a directional one sits at infinity.
    ZelLight sun;
    sun.ApplyToGL();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_NEAR(LightValues(GL_LIGHT1, GL_SPOT_CUTOFF, 1)[0], 180.0f, EPS);
    EXPECT_EQ(LightValues(GL_LIGHT1, GL_POSITION, 4), (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlLightRendererTest, WithEightLightsBusyNothingIsSetUpAndTheWarningPrinted)
{
    // The enable bits alone mark a slot as busy; no parameters need to be set.
    for (int k = 0; k < 8; ++k)
        glEnable(GL_LIGHT0 + k);
    // GL starts GL_LIGHT0 with black ambient, unlike a ZelLight's 206 / 255, so a write to the
    // slot would show.
    const std::vector<float> before = LightValues(GL_LIGHT0, GL_AMBIENT, 4);
    ZelLight light;
    light.ApplyToGL();
    EXPECT_EQ(LightValues(GL_LIGHT0, GL_AMBIENT, 4), before);
    EXPECT_EQ(m_app.CountConsole("<warning>More than 8 lights active at once is not supported.\n"), 1u);
}

// The tests' render contexts are the views themselves.
bool ReadTestView(const RenderContext* pContext, ZelLightView& view)
{
    // This undoes the cast made in the test, so pContext must point to a ZelLightView. The view is
    // copied on each read, so a field changed between two draws takes effect in the next one.
    view = *reinterpret_cast<const ZelLightView*>(pContext);
    return true;
}

// The same light is drawn unselected and then selected. Only the gizmo's pixels may differ; the
// restored state and the GL light set up by Draw are expected both times.
TEST_F(ZelGlLightRendererTest, GizmoDrawsOnlyInTheTopRightSquareAndRestoresTheState)
{
    ZelSetViewportOffset(0, 0, 128, 128, 128, 128);
    ZelLight::SetViewReader(ReadTestView);
    ZelLight light;
    light.LoadDisplayResources();
    ASSERT_EQ(m_vPaths.size(), 4u);

    ZelLightView view;
    view.nGizmoMode = 1;
    view.anViewport[2] = 128;
    view.anViewport[3] = 128;
    view.fNearClip = 0.1f;
    view.fFarClip = 100.0f;
    RenderContext* pContext = reinterpret_cast<RenderContext*>(&view);

    struct
    {
        bool bSelected;
        bool bGizmo;
    } const aCases[] = {{false, false}, {true, true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.bSelected);
        // The previous round leaves GL_LIGHT0 on. Without this the second Draw would take the next
        // slot, and the GL_LIGHT0 check would pass on the old light.
        ZelDisableAllLights();
        // Cleared to zero in all four channels, an untouched pixel reads as 0 and anything else
        // means something was drawn.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Depth testing is off in a new context, so it is switched on to make its restoring
        // visible.
        glEnable(GL_DEPTH_TEST);
        light.SetSelected(c.bSelected);
        light.Draw(0, false, pContext);
        glFinish();

        // The gizmo's square is the 65 pixels at the top right.
        EXPECT_EQ(m_ctx.readPixel(128 - 33, 128 - 33) != 0u, c.bGizmo);
        // The square covers 63 to 127: the 95 probed above is its middle, and 61 lies just left of
        // it.
        EXPECT_EQ(m_ctx.readPixel(128 - 67, 128 - 33), 0u);
        EXPECT_EQ(m_ctx.readPixel(10, 10), 0u);

        GLint anViewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, anViewport);
        EXPECT_EQ(anViewport[2], 128);
        EXPECT_EQ(anViewport[3], 128);
        float afModelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, afModelView);
        // Elements 0 and 14 are the x scale and the z translation, enough to notice a leftover
        // rotation or a view moved back.
        EXPECT_EQ(afModelView[0], 1.0f);
        EXPECT_EQ(afModelView[14], 0.0f);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLfloat afDepthRange[2] = {};
        glGetFloatv(GL_DEPTH_RANGE, afDepthRange);
        EXPECT_EQ(afDepthRange[1], 1.0f);
        // The light itself is set up afterwards, in the first free slot.
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT7));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Without a font (none loaded before in this program) the label reports it.
    if (!ZelTextureText::IsFontLoaded())
    {
        EXPECT_GE(m_app.CountConsole("<error> ZelTextureText is not initialized.\n"), 1u);
    }

    // Suppressed: nothing at all, not even the GL light.
    ZelDisableAllLights();
    // pContext points at this same view, so the flag reaches Draw directly. The lights are
    // disabled first, or GL_LIGHT0 would still be on from the last round.
    view.bSuppress = true;
    light.Draw(0, false, pContext);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(ZelGlLightRendererTest, ResourcesComeFromTheApplicationDataFolder)
{
    // The folder must be set before loading, since the paths are built from it. Only the light map
    // is read from disk; the models are still the callback's squares.
    m_app.m_strAppDirectory = SourceAppDirectory();
    ZelLight light;
    light.LoadDisplayResources();
    ZelLightResources& resources = light.GetResources();
    EXPECT_TRUE(resources.bLoaded);
    EXPECT_TRUE(resources.lightMap.IsLoaded()) << m_app.ConsoleText();
    EXPECT_EQ(resources.lightMap.GetWidth(), 16);
    ASSERT_EQ(m_vPaths.size(), 4u);
    for (int i = 0; i < ZelLight::MODEL_PART_COUNT; ++i)
    {
        EXPECT_EQ(m_vPaths[i], m_app.m_strAppDirectory + ZelLight::MODEL_FILES[i]);
        EXPECT_TRUE(glIsList(resources.auiModelLists[i])) << i;
    }
    ASSERT_NE(resources.pLabel, nullptr);
    EXPECT_EQ(resources.pLabel->GetScale(), 1.0f);
    EXPECT_EQ(resources.pLabel->GetAlignment(), 0);

    // The name is saved before freeing, so that the check does not depend on what the array holds
    // afterwards.
    const uint32_t uiFirstList = resources.auiModelLists[0];
    light.FreeDisplayResources();
    EXPECT_FALSE(glIsList(uiFirstList));
    EXPECT_FALSE(resources.lightMap.IsLoaded());
    EXPECT_FALSE(resources.bLoaded);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlLightRendererTest, WithoutAModelLoaderTheListsAreEmptyAndReported)
{
    // A renderer built without a callback replaces the fixture's, so m_vPaths stays out of this
    // test.
    ZelGlLightRenderer bare;
    ZelLightRenderer::Install(&bare);
    m_app.m_strAppDirectory = "/nowhere";
    ZelLight light;
    light.LoadDisplayResources();
    for (int i = 0; i < ZelLight::MODEL_PART_COUNT; ++i)
    {
        // A failed model still gets a valid list name, so calling the list is harmless and simply
        // draws nothing.
        EXPECT_TRUE(glIsList(light.GetResources().auiModelLists[i])) << i;
        EXPECT_EQ(m_app.CountConsole(std::string("<error>Failed to load model '/nowhere") + ZelLight::MODEL_FILES[i] +
                                     "'.\n"),
                  1u);
    }
    EXPECT_EQ(
        m_app.CountConsole("<warning> Texture [/nowhere/../app_data/Scene Objects/LightMap.dds] failed to load\n"), 1u);
    light.FreeDisplayResources();
}
} // namespace
