// The camera projection on camera records: aspect modes, gate fit, field of
// view, clipping planes, film offset, orthographic planes, the switcher and
// the producer cameras.

#include "ImportTestSupport.h"

#include "import/ProducerCameras.h"
#include "import/SceneCameraOptics.h"
#include "import/SceneCameraProjection.h"
#include "import/SceneTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace import_test;
using namespace SceneCameraSetting;

namespace
{
// A root and camera nodes "Cam1", "Cam2" below it, each 10 along -Y looking
// along its +X; Cam1's near plane is 1, Cam2's 2 (the producer cameras'
// 10 and 1), so the near plane tells which camera projected.
class CameraScene : public ::testing::Test
{
protected:
    CameraScene()
    {
        m_scene.Nodes.resize(3);
        m_scene.Nodes[0].Name = "Root";
        m_scene.Nodes[0].Children = {1, 2};
        // Node i and camera record i - 1 refer to each other, through node.Camera and camera.Node.
        // Both links have to agree, as the projection needs the record for the optics and the node
        // for the placement.
        for (int i = 1; i <= 2; ++i)
        {
            SSceneNode& node = m_scene.Nodes[static_cast<size_t>(i)];
            node.Name = "Cam" + std::to_string(i);
            node.Parent = 0;
            node.Attribute = SceneAttribute::Camera;
            node.Camera = i - 1;
            ZelMatrix4 position;
            // Element 13 is the y translation; the rest stays identity, so the camera keeps its
            // unrotated axes.
            position[13] = -10.0f;
            node.Steps.push_back(SSceneTransformStep{node.Name, position});
            SSceneCamera camera;
            camera.Name = node.Name;
            camera.Node = i;
            camera.NearPlane = i;
            camera.FarPlane = 100.0 * i;
            m_scene.Cameras.push_back(camera);
        }
        m_scene.DefaultCamera = "Cam1";
        m_nodes = {1, 2};
        // The view only points at the fixture's scene and node list, so later edits to either take
        // effect at the next projection without rebuilding the view.
        m_view.m_pScene = &m_scene;
        m_view.m_pCameraNodes = &m_nodes;
    }

    SSceneCamera& Cam1() { return m_scene.Cameras[0]; }

    // Each call starts from a fresh result, but the projection also writes into the camera record,
    // for example the fitted film size, the position and the angle derived from the focal length.
    // Two calls in one test are therefore not independent.
    SSceneCameraProjection Project()
    {
        SSceneCameraProjection projection;
        EXPECT_TRUE(ComputeCameraProjection(m_view, projection));
        return projection;
    }

    SImportedScene m_scene;
    std::vector<int> m_nodes;
    SSceneCameraView m_view;
};

// Two equal keys, at 0 and 1 second, so the value is the same at every time the tests use.
SSceneCurve Constant(float fValue)
{
    SSceneCurve curve;
    curve.Times = {0.0, 1.0};
    curve.Values = {fValue, fValue};
    return curve;
}
} // namespace

TEST_F(CameraScene, OrthographicPlanesFollowTheWindowAndTruncatedPixelRatio)
{
    Cam1().ProjectionType = kOrthographic;
    for (double dPixelRatio : {1.0, 1.5})
    {
        // Both ratios must give the same planes: 1.5 is cut to 1 before it scales the width.
        Cam1().PixelAspectRatio = dPixelRatio;
        const SSceneCameraProjection projection = Project();
        ASSERT_TRUE(projection.m_bOrthographic);
        // The half height is 178, and the half width is that times the window's 720 / 486, about
        // 263.70.
        EXPECT_NEAR(projection.m_dRight, 178.0 * 720.0 / 486.0, 1.0e-9) << dPixelRatio;
        EXPECT_NEAR(projection.m_dRight, 263.7037, 1.0e-4);
        EXPECT_DOUBLE_EQ(projection.m_dLeft, -projection.m_dRight);
        EXPECT_DOUBLE_EQ(projection.m_dTop, 178.0);
        EXPECT_DOUBLE_EQ(projection.m_dBottom, -178.0);
    }
    // A tall window: the height grows instead.
    m_view.m_nWindowWidth = 300;
    // The pixel ratio is still 1.5 from the last pass of the loop, and in a tall window it counts
    // in full: the half width is 178 * 1.5 = 267, the half height 178 * 600 / 300 = 356.
    m_view.m_nWindowHeight = 600;
    const SSceneCameraProjection tall = Project();
    EXPECT_DOUBLE_EQ(tall.m_dRight, 178.0 * 1.5);
    EXPECT_DOUBLE_EQ(tall.m_dTop, 356.0);
    // An orthographic camera has no aspect ratio to report; -1 stands for that.
    EXPECT_FLOAT_EQ(ComputeCameraAspectRatio(m_view), -1.0f);

    // Loaded through the renderer; the outputs stay as they were.
    RecordingCameraRenderer renderer;
    // The orthographic path must leave all four outputs alone, so they start at a value that would
    // reveal a write.
    float afOut[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    ApplyCameraProjection(m_view, afOut[0], afOut[1], afOut[2], afOut[3]);
    ASSERT_EQ(renderer.m_vLoads.size(), 1u);
    EXPECT_TRUE(renderer.m_vLoads[0].m_bOrthographic);
    for (float f : afOut)
        EXPECT_EQ(f, -7.0f);
}

// The aspect ratio by mode and gate fit.
TEST_F(CameraScene, AspectByModeAndGateFit)
{
    struct Case
    {
        const char* m_pName;
        std::function<void(SSceneCamera&)> m_fnSetUp;
        double m_dAspect;
    };
    // Fixed width divides the pixel ratio by the height, 2.0 / 0.5 = 4, and fixed height
    // multiplies it by the width, 0.5 * 3.0 = 1.5. The fallback for an unknown mode is the literal
    // 1.333333; an exact 4 / 3 differs by about 3.3e-7 and would miss the tolerance of 1e-9.
    const Case kCases[] = {
        {"window size 640/480", [](SSceneCamera& c) { c.AspectWidth = 640.0; c.AspectHeight = 480.0; }, 640.0 / 480.0},
        {"fixed ratio", [](SSceneCamera& c) { c.AspectRatioMode = kFixedRatio; c.AspectWidth = 1.75; }, 1.75},
        {"fixed resolution", [](SSceneCamera& c) {
             // 200 * 1.5 / 100 = 3: the pixel ratio widens the resolution's own ratio of 2.
             c.AspectRatioMode = kFixedResolution; c.AspectWidth = 200.0; c.AspectHeight = 100.0; c.PixelAspectRatio = 1.5;
         }, 3.0},
        {"fixed width", [](SSceneCamera& c) { c.AspectRatioMode = kFixedWidth; c.AspectHeight = 0.5; c.PixelAspectRatio = 2.0; }, 4.0},
        {"fixed height", [](SSceneCamera& c) { c.AspectRatioMode = kFixedHeight; c.AspectWidth = 0.5; c.PixelAspectRatio = 3.0; }, 1.5},
        {"unknown mode", [](SSceneCamera& c) { c.AspectRatioMode = 17; }, 1.333333},
        {"stretch takes the film's ratio", [](SSceneCamera& c) {
             // The film is 1.0 by 0.5, so its ratio of 2 replaces the 640 / 480 of the mode.
             c.AspectWidth = 640.0; c.AspectHeight = 480.0; c.GateFit = kFitStretch; c.FilmWidth = 1.0; c.FilmHeight = 0.5;
         }, 2.0},
        {"vertical fit keeps the mode's aspect", [](SSceneCamera& c) {
             // The same numbers as for stretch, but here the film is fitted to the aspect and not
             // the other way round.
             c.AspectWidth = 640.0; c.AspectHeight = 480.0; c.GateFit = kFitVertical; c.FilmWidth = 1.0; c.FilmHeight = 0.5;
         }, 640.0 / 480.0},
    };
    for (const Case& c : kCases)
    {
        // Every case starts from Cam2's untouched record, because the set-up and the projection
        // both write into Cam1. The name and node are put back next, as the default camera is
        // found by name and placed by its node.
        Cam1() = m_scene.Cameras[1];
        Cam1().Name = "Cam1";
        Cam1().Node = 1;
        c.m_fnSetUp(Cam1());
        EXPECT_NEAR(Project().m_dAspect, c.m_dAspect, 1.0e-9) << c.m_pName;
    }
}

TEST_F(CameraScene, GateFitWritesTheFittedApertureOnce)
{
    Cam1().AspectWidth = 16.0;
    Cam1().AspectHeight = 9.0;
    Cam1().GateFit = kFitVertical;
    Cam1().ApertureMode = kHorizontal;
    Cam1().FieldOfView = 70.0;
    for (double dSqueeze : {1.0, 2.0})
    {
        Cam1().FilmSqueezeRatio = dSqueeze;
        // The previous pass has already written a fitted width, so it is set back to give both
        // squeeze ratios the same start.
        Cam1().FilmWidth = 0.816;
        const SSceneCameraProjection first = Project();
        // The fit makes the squeezed width match the aspect: 0.612 * 16 / 9 = 1.088. With a
        // squeeze of 2 the stored width is half of that, 0.544.
        EXPECT_NEAR(Cam1().FilmWidth * dSqueeze, 0.612 * 16.0 / 9.0, 1.0e-12);
        // The second projection starts from the width the first one wrote. If the fit were applied
        // on top of itself, the aspect or the angle would drift from call to call.
        const SSceneCameraProjection second = Project();
        EXPECT_DOUBLE_EQ(second.m_dAspect, first.m_dAspect) << dSqueeze;
        EXPECT_DOUBLE_EQ(second.m_dFieldOfView, first.m_dFieldOfView) << dSqueeze;
    }
    // Horizontal fit writes the height.
    Cam1().GateFit = kFitHorizontal;
    Cam1().FilmSqueezeRatio = 1.0;
    Project();
    // Now the width is the given side: the 0.544 left by the last pass gives a height of 0.544 * 9
    // / 16 = 0.306.
    EXPECT_NEAR(Cam1().FilmHeight, Cam1().FilmWidth * 9.0 / 16.0, 1.0e-12);
}

TEST_F(CameraScene, VerticalFieldOfViewByApertureMode)
{
    // A square film without gate fit makes the horizontal and vertical angles equal, so a
    // conversion between them must return its input.
    Cam1().FilmWidth = 1.0;
    Cam1().FilmHeight = 1.0;
    Cam1().GateFit = kFitNone;
    Cam1().ApertureMode = kHorizontal;
    Cam1().FieldOfView = 90.0;
    EXPECT_NEAR(Project().m_dFieldOfView, 90.0, 1.0e-9);

    Cam1().ApertureMode = kVertical;
    Cam1().FieldOfView = 33.0;
    // In vertical mode the stored angle is the answer already and is passed through unconverted.
    EXPECT_DOUBLE_EQ(Project().m_dFieldOfView, 33.0);

    Cam1().ApertureMode = kHorizAndVert;
    Cam1().FieldOfViewY = 21.0;
    // With both angles given, the Y angle is used and the 33 degrees left in FieldOfView are
    // ignored.
    EXPECT_DOUBLE_EQ(Project().m_dFieldOfView, 21.0);

    // Focal length mode: the horizontal angle of a 1 inch film at 12.7 mm
    // is 90 degrees, and the square film keeps it vertically.
    Cam1().ApertureMode = kFocalLength;
    Cam1().FocalLength = 12.7;
    EXPECT_NEAR(Project().m_dFieldOfView, 90.0, 1.0e-9);
    // The derived angle is also written back to the record, replacing the 33 degrees set above.
    EXPECT_NEAR(Cam1().FieldOfView, 90.0, 1.0e-9);

    Cam1().ApertureMode = 9;
    // An aperture mode the code does not know gives exactly 0 instead of a default angle.
    EXPECT_EQ(Project().m_dFieldOfView, 0.0);
}

TEST_F(CameraScene, NodeScaleAlongZScalesTheClippingPlanes)
{
    ZelMatrix4 scale;
    // Element 10 is the scale along Z. The planes 1 and 100 double with it, while X and Y keep a
    // scale of 1.
    scale[10] = 2.0f;
    m_scene.Nodes[1].Steps.push_back(SSceneTransformStep{"scale", scale});
    const SSceneCameraProjection projection = Project();
    EXPECT_DOUBLE_EQ(projection.m_dNear, 2.0);
    EXPECT_DOUBLE_EQ(projection.m_dFar, 200.0);
}

TEST_F(CameraScene, HalfAFilmWidthOfOffsetShiftsByMinusOne)
{
    Cam1().GateFit = kFitNone;
    // The offset is measured in halves of the squeezed film width and changes sign: half a width
    // gives -1.
    Cam1().FilmOffsetX = Cam1().FilmWidth * Cam1().FilmSqueezeRatio / 2.0;
    // A whole film height downwards is two halves, so the result is +2.
    Cam1().FilmOffsetY = -Cam1().FilmHeight;
    const SSceneCameraProjection projection = Project();
    EXPECT_DOUBLE_EQ(projection.m_dFilmOffsetX, -1.0);
    EXPECT_DOUBLE_EQ(projection.m_dFilmOffsetY, 2.0);
}

// The look-at of a node camera: from its position along its rotated axis,
// rolled about the view direction.
TEST_F(CameraScene, LookAtFollowsTheNodeAndRoll)
{
    ZelMatrix4 turn;
    turn.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), 90.0f);
    // The turn is added after the position step, so it rotates the camera in place and the
    // viewpoint stays at (0, -10, 0).
    m_scene.Nodes[1].Steps.push_back(SSceneTransformStep{"turn", turn});
    SSceneCameraProjection projection = Project();
    ExpectNear(projection.m_lookAt.m_viewpoint, ZelVector3(0.0f, -10.0f, 0.0f));
    // The projection stores the node's position in the camera record as well.
    ExpectNear(Cam1().Position, ZelVector3(0.0f, -10.0f, 0.0f));
    // Distance to the interest point (the origin): 10, along +Y now.
    ExpectNear(projection.m_lookAt.m_center, ZelVector3(0.0f, 0.0f, 0.0f), 1.0e-5f);
    // The up vector is the node's Y axis, which the quarter turn about Z takes to -X.
    ExpectNear(projection.m_lookAt.m_up, ZelVector3(-1.0f, 0.0f, 0.0f));

    Cam1().Roll = 90.0f;
    projection = Project();
    // Up turns towards right = forward x up = (0, 1, 0) x (-1, 0, 0) = +Z.
    ExpectNear(projection.m_lookAt.m_up, ZelVector3(0.0f, 0.0f, 1.0f));

    // Standing on its interest point the camera still looks along its axis.
    Cam1().InterestPosition = ZelVector3(0.0f, -10.0f, 0.0f);
    Cam1().Roll = 0.0f;
    projection = Project();
    // The distance to the interest point is 0 here, so a distance of 1 is used instead: -10 + 1 =
    // -9. Viewpoint and centre thus stay apart and the view direction remains defined.
    ExpectNear(projection.m_lookAt.m_center, ZelVector3(0.0f, -9.0f, 0.0f), 1.0e-5f);
}

TEST_F(CameraScene, ActiveCameraByName)
{
    EXPECT_DOUBLE_EQ(Project().m_dNear, 1.0);
    m_scene.DefaultCamera = "Cam2";
    EXPECT_DOUBLE_EQ(Project().m_dNear, 2.0);
    // No such camera, or a name differing in case: the perspective producer.
    for (const char* pName : {"Nobody", "cam2"})
    {
        m_scene.DefaultCamera = pName;
        const SSceneCameraProjection projection = Project();
        EXPECT_FALSE(projection.m_bOrthographic);
        EXPECT_DOUBLE_EQ(projection.m_dNear, 10.0) << pName;
        // The result is a pointer into the scene's own cameras, so identity is checked by address
        // and not by comparing fields.
        EXPECT_EQ(FindActiveCamera(m_view), &m_scene.ProducerCameras[kProducerPerspective]);
    }
    // Producer names give the producer cameras, aimed at their interest.
    m_scene.DefaultCamera = "Producer Top";
    // The default interest is the origin and the camera stands 1000 above it, so it looks straight
    // down. A producer camera takes its aim from that point and not from a node.
    const SSceneCameraProjection top = Project();
    EXPECT_TRUE(top.m_bOrthographic);
    ExpectNear(top.m_lookAt.m_center, ZelVector3());
    ExpectNear(top.m_lookAt.m_viewpoint, ZelVector3(0.0f, 0.0f, 1000.0f));
    EXPECT_TRUE(IsStandardViewCamera(m_scene, FindActiveCamera(m_view)));
    EXPECT_FALSE(IsStandardViewCamera(m_scene, &Cam1()));
}

TEST_F(CameraScene, SwitcherPicksByItsCurve)
{
    // The near plane again tells who projected: 10 is the perspective producer, 1 and 2 are the
    // camera nodes.
    m_scene.DefaultCamera = "Camera Switcher";
    // No switcher: the perspective producer.
    EXPECT_DOUBLE_EQ(Project().m_dNear, 10.0);
    m_scene.Switcher.Present = true;
    // No curve on the layer: the first camera node.
    EXPECT_DOUBLE_EQ(Project().m_dNear, 1.0);
    // The curve value counts from 1 and is cut to a whole number: 2.7 means the second camera
    // node. Rounding would give 3, which lies past the two nodes.
    m_scene.Switcher.StackCameraIndex = {Constant(2.7f)};
    EXPECT_DOUBLE_EQ(Project().m_dNear, 1.0) << "no layer selected: the curve does not count";
    // The selected layer is the index into StackCameraIndex, so the curve above is read from here
    // on.
    m_view.m_nLayer = 0;
    EXPECT_DOUBLE_EQ(Project().m_dNear, 2.0);
    // 0.5 is cut to 0, which is below the first camera, so the perspective producer steps in.
    m_scene.Switcher.StackCameraIndex = {Constant(0.5f)};
    EXPECT_DOUBLE_EQ(Project().m_dNear, 10.0);
    m_scene.Switcher.StackCameraIndex = {Constant(3.0f)};
    EXPECT_DOUBLE_EQ(Project().m_dNear, 10.0) << "past the camera nodes";
}

TEST_F(CameraScene, AnimationCurvesDriveTheCameraOnItsLayer)
{
    Cam1().ApertureMode = kHorizontal;
    Cam1().FieldOfView = 40.0;
    SSceneCameraCurves curves;
    // Curve times are in seconds while the view's time is in ticks. At half a second the angle is
    // 20 + 0.5 * 40 = 40.
    curves.FieldOfView.Times = {0.0, 1.0};
    curves.FieldOfView.Values = {20.0f, 60.0f};
    curves.Roll = Constant(15.0f);
    Cam1().StackCurves = {curves};
    m_view.m_llTime = SceneTime::kTicksPerSecond / 2;
    UpdateCameraFromAnimation(m_view, 1);
    EXPECT_DOUBLE_EQ(Cam1().FieldOfView, 40.0) << "no layer: no curves";
    EXPECT_EQ(Cam1().Roll, 0.0f);
    m_view.m_nLayer = 0;
    UpdateCameraFromAnimation(m_view, 1);
    // The curve's 40 equals the value the record had before, so it is the roll, and the 60 degrees
    // at the full second, that show the curves at work.
    EXPECT_NEAR(Cam1().FieldOfView, 40.0, 1.0e-6);
    EXPECT_EQ(Cam1().Roll, 15.0f);
    // An animated angle carries the focal length along, so the two describe the same lens.
    EXPECT_NEAR(Cam1().FocalLength, ComputeFocalLength(Cam1(), 40.0), 1.0e-9);
    m_view.m_llTime = SceneTime::kTicksPerSecond;
    UpdateCameraFromAnimation(m_view, 1);
    EXPECT_NEAR(Cam1().FieldOfView, 60.0, 1.0e-6);

    // Both angles: the film follows the ratio of the tangents.
    Cam1().ApertureMode = kHorizAndVert;
    // Both angles and both film sides start equal. Only the X angle gets a curve, so Y keeps its
    // 90 degrees.
    Cam1().FieldOfViewX = 90.0;
    Cam1().FieldOfViewY = 90.0;
    Cam1().FilmWidth = 1.0;
    Cam1().FilmHeight = 1.0;
    Cam1().StackCurves[0].FieldOfViewX = Constant(53.130102f); // tan 26.57 degrees = 0.5
    UpdateCameraFromAnimation(m_view, 1);
    // The width becomes the height times tan 26.57 / tan 45 = 0.5. The height is the fixed side
    // and the film's ratio follows.
    EXPECT_NEAR(Cam1().FilmWidth, 0.5, 1.0e-6);
    EXPECT_DOUBLE_EQ(Cam1().FilmHeight, 1.0);
    EXPECT_NEAR(Cam1().FilmAspectRatio, 0.5, 1.0e-6);
}

TEST_F(CameraScene, PerspectiveLoadWritesTheOutputs)
{
    RecordingCameraRenderer renderer;
    Cam1().GateFit = kFitNone;
    float afOut[4] = {};
    ApplyCameraProjection(m_view, afOut[0], afOut[1], afOut[2], afOut[3]);
    ASSERT_EQ(renderer.m_vLoads.size(), 1u);
    const RecordingCameraRenderer::Load& load = renderer.m_vLoads[0];
    EXPECT_FALSE(load.m_bOrthographic);
    // The outputs are the loaded values narrowed to float, in the order field of view, aspect,
    // near, far.
    EXPECT_FLOAT_EQ(afOut[0], static_cast<float>(load.m_adValues[0]));
    EXPECT_FLOAT_EQ(afOut[1], static_cast<float>(load.m_adValues[1]));
    EXPECT_FLOAT_EQ(afOut[2], 1.0f);
    EXPECT_FLOAT_EQ(afOut[3], 100.0f);
    // The fixture sets no aspect, so 1.6 comes from the record's defaults; the 720 by 486 window
    // would give about 1.48.
    EXPECT_NEAR(ComputeCameraAspectRatio(m_view), 1.6f, 1.0e-6f);
}
