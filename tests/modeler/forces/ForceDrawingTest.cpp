// Force drawing worked out without GL: when a force shows, which models it
// loads, its attenuation helpers, its bounds and colours, through a
// recording renderer.

#include "../model/ModelTestFixture.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "forces/ForceDrawView.h"
#include "forces/ForceDrawing.h"
#include "forces/ForceRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Keeps the names of the loaded models and a copy of each drawing passed to Draw, so that the
// tests can read what a force decided to show. Nothing is rendered.
class RecordingForceRenderer : public ForceRenderer
{
public:
    unsigned int LoadModel(const std::string& strPath) override
    {
        // Keeps the file name alone, so the expectations don't depend on the folder. A path
        // without a slash is kept whole, because npos + 1 is 0.
        m_vLoaded.push_back(strPath.substr(strPath.find_last_of('/') + 1));
        // The handle is the number of names held so far, so it is never 0, the value FreeList
        // leaves behind.
        return static_cast<unsigned int>(m_vLoaded.size());
    }
    void FreeList(unsigned int& uiList) override { uiList = 0; }
    void Draw(const ForceDrawing& drawing, unsigned int, unsigned int, unsigned int&) override
    {
        m_vDraws.push_back(drawing);
    }
    void DrawVertexFrames(const ForceDrawing&, float) override {}

    std::vector<std::string> m_vLoaded;
    std::vector<ForceDrawing> m_vDraws;
};

// An app whose answer to HideGuides a test can switch, to act as if a screenshot were being taken.
class ScreenshotApp : public ModelTestApp
{
public:
    bool HideGuides() override { return m_bScreenshot; }
    bool m_bScreenshot = false;
};

class ForceDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { ForceRenderer::Install(&m_renderer); }
    // Runs before the fixture's members are destroyed, so the installed pointer doesn't outlive
    // m_renderer, and whatever m_model tears down afterwards finds no renderer installed.
    void TearDown() override { ForceRenderer::Install(nullptr); }

    // The new force is handed to the model's registry; the tests keep a plain pointer and don't
    // delete it. UpdateProperties then makes the force take over its kind.
    CForceObject* NewForce(int nKind, const char* pName = "Force")
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        pForce->FindProperty("Force:Type")->SetInt(nKind);
        pForce->UpdateProperties();
        return pForce;
    }
    static void Set(CForceObject* pForce, const char* pPath, double dValue)
    {
        ZelProperty* pProperty = pForce->FindProperty(pPath);
        // A failed assertion leaves this helper and not the calling test, but it does so before
        // the null pointer is used.
        ASSERT_NE(pProperty, nullptr) << pPath;
        // Lets a test give each value as a double: a real property keeps it, the others get it cut
        // to an int, so kinds and switches such as "Mesh:Include in model" can go through here
        // too.
        if (pProperty->GetType() == ZEL_TYPE_REAL)
            pProperty->SetFloat(dValue);
        else
            pProperty->SetInt(static_cast<int>(dValue));
        pForce->UpdateProperties();
    }
    // How many draws the force hands to the renderer in the view.
    size_t Draws(CForceObject* pForce, const ForceDrawView& view)
    {
        // Counted as a difference, since m_vDraws grows over the whole test.
        const size_t uiBefore = m_renderer.m_vDraws.size();
        pForce->DrawInView(view);
        return m_renderer.m_vDraws.size() - uiBefore;
    }

    // Members are destroyed in reverse order, so the model goes first, while the app and the
    // renderer still exist.
    RecordingForceRenderer m_renderer;
    ScreenshotApp m_app;
    CTreeModel m_model;
};
} // namespace

TEST(AttenuationCircleSegments, TwentyPerUnitOfRadiusBetween24And400)
{
    // 20 x 1.2 = 24 just meets the lower limit, 20 x 7.25 = 145 lies between the limits, and 20 x
    // 30 = 600 is cut to 400. Radius 0 still gets 24.
    const struct
    {
        float fRadius;
        int nSegments;
    } aCases[] = {{0.0f, 24}, {1.0f, 24}, {1.2f, 24}, {1.5f, 30}, {7.25f, 145}, {20.0f, 400}, {30.0f, 400}};
    for (const auto& c : aCases)
        EXPECT_EQ(AttenuationCircleSegments(c.fRadius), c.nSegments) << c.fRadius;
}

TEST_F(ForceDrawingTest, EveryKindLoadsItsModelsAndMeshReturnAndSeasonLightUseTheMagnetIndicator)
{
    const struct
    {
        int nKind;
        std::vector<std::string> vFiles;
    } aCases[] = {
        {CForceObject::kDirection, {"DirectionForce.vqm", "DirectionForceIndicator.vqm"}},
        {CForceObject::kMagnet, {"MagnetForce.vqm", "MagnetForceIndicator.vqm"}},
        {CForceObject::kGnarl, {"GnarlForce.vqm", "GnarlForceIndicator.vqm"}},
        {CForceObject::kTwist, {"TwistForce.vqm", "TwistForceIndicator.vqm"}},
        {CForceObject::kCurl, {"CurlForce.vqm", "CurlForceIndicator.vqm"}},
        {CForceObject::kPlanar, {"PlanarForce.vqm", "PlanarForceIndicator.vqm"}},
        {CForceObject::kMesh, {"MagnetForceIndicator.vqm"}},
        {CForceObject::kReturn, {"ReturnForce.vqm", "MagnetForceIndicator.vqm"}},
        {CForceObject::kSeasonLight, {"SeasonLightForce.vqm", "MagnetForceIndicator.vqm"}},
    };
    for (const auto& c : aCases)
    {
        // Drops the names of the kinds before, so the list holds this force's loads alone. Their
        // order counts too: the indicator comes last.
        m_renderer.m_vLoaded.clear();
        CForceObject* pForce = NewForce(c.nKind);
        EXPECT_EQ(Draws(pForce, ForceDrawView()), 1u);
        EXPECT_EQ(m_renderer.m_vLoaded, c.vFiles) << c.nKind;
        // Loaded once, until the next change of kind.
        EXPECT_EQ(Draws(pForce, ForceDrawView()), 1u);
        EXPECT_EQ(m_renderer.m_vLoaded.size(), c.vFiles.size());
    }
}

TEST_F(ForceDrawingTest, HardAttenuationDrawsOneCircleAndLinearTwoEachWithItsSegments)
{
    CForceObject* pForce = NewForce(CForceObject::kMagnet);
    // Needed because the indicator setting, at its default, shows the circles of a selected force
    // only.
    pForce->SetSelected(true);
    Set(pForce, "Attenuation:Distance", 30.0);
    // The falloff runs inward from the distance, so it starts at 30 - 29 = 1. Hard attenuation has
    // no start circle and its count stays 0; the outer circle would come to 600 segments and gets
    // 400.
    Set(pForce, "Attenuation:Falloff distance", 29.0);
    Set(pForce, "Attenuation:Type", CForceObject::kAttenuationHard);
    ASSERT_EQ(Draws(pForce, ForceDrawView()), 1u);
    // This reference holds only until the next draw, because push_back may move the stored
    // drawings. The checks on it therefore come before the type is changed and drawn again.
    const ForceDrawing& hard = m_renderer.m_vDraws.back();
    EXPECT_TRUE(hard.bAttenuationCircles);
    EXPECT_EQ(hard.nEndSegments, 400);
    EXPECT_EQ(hard.nStartSegments, 0);

    Set(pForce, "Attenuation:Type", CForceObject::kAttenuationLinear);
    ASSERT_EQ(Draws(pForce, ForceDrawView()), 1u);
    const ForceDrawing& linear = m_renderer.m_vDraws.back();
    EXPECT_FLOAT_EQ(linear.fFalloffStart, 1.0f);
    // Radius 1 would give 20 segments and is raised to 24.
    EXPECT_EQ(linear.nStartSegments, 24);
    EXPECT_EQ(linear.nEndSegments, 400);

    // "Selected" shows them only while selected; "Never" never.
    pForce->SetSelected(false);
    Draws(pForce, ForceDrawView());
    EXPECT_FALSE(m_renderer.m_vDraws.back().bAttenuationCircles);
    Set(pForce, "Attenuation:Indicator", 1);
    Draws(pForce, ForceDrawView());
    EXPECT_TRUE(m_renderer.m_vDraws.back().bAttenuationCircles);
    Set(pForce, "Attenuation:Indicator", 2);
    Draws(pForce, ForceDrawView());
    EXPECT_FALSE(m_renderer.m_vDraws.back().bAttenuationCircles);
}

TEST_F(ForceDrawingTest, AnUnknownIndicatorValueIsReportedAtEveryDrawAndDrawsNoCircles)
{
    CForceObject* pForce = NewForce(CForceObject::kDirection);
    Set(pForce, "Attenuation:Type", CForceObject::kAttenuationLinear);
    // The property may turn down a value outside its options. Then there is no unknown value to
    // report, and the test is skipped instead of failing.
    pForce->FindProperty("Attenuation:Indicator")->SetInt(5);
    if (pForce->FindProperty("Attenuation:Indicator")->GetInt() != 5)
        GTEST_SKIP() << "the property refuses 5";
    m_app.ClearRecords();
    Draws(pForce, ForceDrawView());
    Draws(pForce, ForceDrawView());
    // Two draws give two messages, so the report is not held back after the first.
    EXPECT_EQ(m_app.CountConsole("<error>Unknown force indicator type [5].\n"), 2u);
    EXPECT_FALSE(m_renderer.m_vDraws.back().bAttenuationCircles);
}

TEST_F(ForceDrawingTest, PickingScreenshotsGroundAndRenderModesSkipTheForcesThePartsName)
{
    CForceObject* pMagnet = NewForce(CForceObject::kMagnet);
    CForceObject* pMesh = NewForce(CForceObject::kMesh);
    CForceObject* pIncluded = NewForce(CForceObject::kMesh);
    // Including the mesh in the model keeps it visible where a plain mesh force is hidden: in
    // screenshots and in render mode 6.
    Set(pIncluded, "Mesh:Include in model", 1);
    ForceDrawView picking;
    picking.bPicking = true;
    EXPECT_EQ(Draws(pMagnet, picking), 0u);
    EXPECT_EQ(Draws(pMesh, picking), 1u);

    m_app.m_bScreenshot = true;
    EXPECT_EQ(Draws(pMagnet, ForceDrawView()), 0u);
    EXPECT_EQ(Draws(pMesh, ForceDrawView()), 0u);
    EXPECT_EQ(Draws(pIncluded, ForceDrawView()), 1u);
    // Switched back, or the magnet would stay hidden in the checks that follow and their counts
    // would mean nothing.
    m_app.m_bScreenshot = false;

    CForceObject* pGround = NewForce(CForceObject::kPlanar);
    pGround->SetName("ground");
    // The ground is recognised by its name, so the test first makes sure that the name was taken
    // over unchanged.
    ASSERT_STREQ(pGround->GetName(), "ground");
    ForceDrawView hideGround;
    hideGround.bHideGround = true;
    EXPECT_EQ(Draws(pGround, hideGround), 0u);
    EXPECT_EQ(Draws(pMagnet, hideGround), 1u);
    EXPECT_EQ(Draws(pGround, ForceDrawView()), 1u);

    // The last three numbers of a row are the draws expected from the three forces. Modes 1 and 7
    // leave out the magnet alone, 6 leaves only the included mesh, and 11 and 0 show all three.
    const struct
    {
        int nMode;
        size_t uiMagnet, uiMesh, uiIncluded;
    } aModes[] = {{6, 0, 0, 1}, {1, 0, 1, 1}, {7, 0, 1, 1}, {11, 1, 1, 1}, {0, 1, 1, 1}};
    for (const auto& m : aModes)
    {
        m_model.GetDrawState().SetRenderMode(m.nMode);
        EXPECT_EQ(Draws(pMagnet, ForceDrawView()), m.uiMagnet) << m.nMode;
        EXPECT_EQ(Draws(pMesh, ForceDrawView()), m.uiMesh) << m.nMode;
        EXPECT_EQ(Draws(pIncluded, ForceDrawView()), m.uiIncluded) << m.nMode;
    }
}

TEST_F(ForceDrawingTest, BoundsFollowTheIndicatorScaleAndScaleZeroGivesZeroSize)
{
    CForceObject* pForce = NewForce(CForceObject::kTwist);
    ForceDrawView view;
    view.fViewScale = 2.0f;
    // The view scale reaches the force only through the view it is drawn in, so Draws is called
    // here for its effect on the bounds and the count is ignored.
    Draws(pForce, view);
    // 18 x 2 x 0.015 x 1.
    EXPECT_NEAR(pForce->GetBounds().m_vMax.x, 0.54f, 1.0e-5f);
    EXPECT_NEAR(pForce->GetBounds().m_vMin.z, -0.54f, 1.0e-5f);
    // The same product without the 18: 2 x 0.015 x 1 = 0.03.
    EXPECT_NEAR(m_renderer.m_vDraws.back().fModelScale, 0.03f, 1.0e-6f);

    // A draw at scale 0 must replace the box of the draw before, so neither 0.54 nor -0.54 may
    // linger.
    Set(pForce, "Force:Indicator scale", 0.0);
    Draws(pForce, view);
    EXPECT_EQ(pForce->GetBounds().m_vMin.x, 0.0f);
    EXPECT_EQ(pForce->GetBounds().m_vMax.x, 0.0f);
    EXPECT_EQ(pForce->GetBounds().m_vMax.y, 0.0f);
    EXPECT_EQ(pForce->GetIndicatorSize(), 0.0f);
}

TEST_F(ForceDrawingTest, ForceModelColoursFollowTheState)
{
    CForceObject* pForce = NewForce(CForceObject::kCurl);
    pForce->SetSelected(false);
    pForce->SetUsed(false);
    // One drawing serves all three calls below, so each call has to overwrite what the last one
    // left in it.
    ForceDrawing drawing;
    pForce->SetIndicatorColor(true, drawing);
    EXPECT_FALSE(drawing.bModelColor);
    EXPECT_NEAR(drawing.modelAmbient.r, 0.208f, 1.0e-5f);
    EXPECT_NEAR(drawing.modelDiffuse.b, 0.631f * 0.6f, 1.0e-5f);

    pForce->SetSelected(true);
    pForce->SetIndicatorColor(true, drawing);
    EXPECT_TRUE(drawing.bModelColor);
    EXPECT_EQ(drawing.modelColor.r, 1.0f);
    EXPECT_EQ(drawing.modelColor.g, 1.0f);
    EXPECT_EQ(drawing.modelColor.b, 0.0f);

    // The force is still selected, but disabling it dims the yellow: red goes from 1 to 0.6.
    Set(pForce, "Force:Enabled", 0);
    pForce->SetIndicatorColor(true, drawing);
    EXPECT_FLOAT_EQ(drawing.modelColor.r, 0.6f);
    EXPECT_FLOAT_EQ(drawing.modelAmbient.g, 0.3f);
}

TEST_F(ForceDrawingTest, AMeshForceDrawsNormalLinesFromEveryTriangleAtEveryDraw)
{
    CAssets& assets = m_model.GetAssets();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Tri", -1));
    SMeshLod& lod = mesh.Lods[0];
    const float afCorners[3][2] = {{0, 0}, {3, 0}, {0, 3}};
    for (const auto& corner : afCorners)
    {
        SMeshVertex v;
        // Corner (3, 0) is stored as (1.5, 0) and restored by OrigScale 2. The centre is then ((0
        // + 3 + 0) / 3, (0 + 0 + 3) / 3) = (1, 1).
        v.Position = ZelVector3(corner[0], corner[1], 0.0f) * 0.5f;
        v.Normal = ZelVector3(0, 0, 1);
        lod.Vertices.push_back(v);
    }
    lod.Indices = {0, 1, 2};
    lod.OrigScale = 2.0f; // back to the corners above
    CForceObject* pForce = NewForce(CForceObject::kMesh);
    CAssets::AssetList meshes;
    assets.GetMeshList(meshes);
    pForce->SetMeshList(meshes);
    // Set without an update of its own; the UpdateProperties call inside each Set below covers it.
    pForce->FindProperty("Mesh:Mesh")->SetInt(mesh.ID);
    Set(pForce, "Attenuation:Distance", 5.0);
    Set(pForce, "Attenuation:Falloff distance", 3.0);
    Set(pForce, "Attenuation:Type", CForceObject::kAttenuationLinear);
    // With 1 the indicator shows whatever the selection, so the force needn't be selected here.
    Set(pForce, "Attenuation:Indicator", 1);

    // The second draw shows that the lines are replaced: if they were appended, it would hold 32
    // floats instead of 16.
    for (int nDraw = 0; nDraw < 2; ++nDraw)
    {
        ASSERT_EQ(Draws(pForce, ForceDrawView()), 1u);
        const ForceDrawing& drawing = m_renderer.m_vDraws.back();
        EXPECT_TRUE(drawing.bMeshAttenuationLines) << "made anew at draw " << nDraw;
        EXPECT_FALSE(drawing.bAttenuationCircles);
        // Centre (1, 1, 0), normal +z: to the falloff start at 2, then to the end at 5.
        const std::vector<float> vExpected = {1, 1, 0, 0.1f, 1, 1, 2, 0.1f, 1, 1, 2, 0.1f, 1, 1, 5, 0.0f};
        // One triangle gives two lines, that is four points of four floats each. The falloff start
        // is 5 - 3 = 2, and the fourth float stays 0.1 up to there and is 0 at the far end.
        ASSERT_EQ(drawing.vAttenuationLines.size(), vExpected.size());
        for (size_t i = 0; i < vExpected.size(); ++i)
            EXPECT_NEAR(drawing.vAttenuationLines[i], vExpected[i], 1.0e-5f) << i;
    }
}
