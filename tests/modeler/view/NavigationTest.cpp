/*
 * Checks how the standard, trackball and traveler navigations move a camera in answer to framing,
 * drags, wheel steps and XML. A test places a plain display object as camera, aims it at a pivot
 * or frames a box, sets buttons, shift and scheme on the recording app and then sends a mouse
 * event. The outcome is read back from the camera's matrix and the navigation's getters, so pivot
 * and camera are checked against each other.
 */
#include "view/StandardNavigation.h"
#include "view/TrackballNavigation.h"
#include "view/TravelerNavigation.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"

#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Any display object can serve as camera; this one adds the transform properties that the tests
// place and read back.
class TestCamera : public ZelDisplayObject
{
public:
    TestCamera() { CreateTransformProperties(true, true, true); }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestCamera"; }
};

ZelMatrix4 MatrixOf(ZelDisplayObject& camera)
{
    ZelMatrix4 matrix;
    camera.GetMatrix(matrix);
    return matrix;
}

// The translation sits in elements 12 to 14; the axes take 0 to 2 (right), 4 to 6 (up) and 8 to 10
// (back).
ZelVector3 PositionOf(ZelDisplayObject& camera)
{
    return ZelVector3::Load(MatrixOf(camera).m_af + 12);
}

// The third axis points backwards, out of the scene, so the view direction is its negative.
ZelVector3 ForwardOf(ZelDisplayObject& camera)
{
    return -ZelVector3::Load(MatrixOf(camera).m_af + 8);
}

ZelVector3 PivotOf(const CNavigation& navigation)
{
    return ZelVector3::Load(navigation.GetPivot());
}

void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, float fTolerance, const std::string& strWhat)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance) << strWhat;
    EXPECT_NEAR(actual.y, expected.y, fTolerance) << strWhat;
    EXPECT_NEAR(actual.z, expected.z, fTolerance) << strWhat;
}

class NavigationTest : public testing::Test
{
protected:
    // The reverse switches are set by a free function and outlive the fixture; left on, they would
    // turn the zoom of later tests in the same process.
    void TearDown() override { ZelSetReverseNavigation(false, false, false); }

    // A standard navigation with its camera at pivot + offset, aimed at it.
    std::unique_ptr<CStandardNavigation> Aimed(const ZelVector3& pivot, const ZelVector3& offset)
    {
        auto pNavigation = std::make_unique<CStandardNavigation>(&m_camera);
        // The camera is placed before the pivot is set, because the view update aims from wherever
        // the camera stands.
        m_camera.SetTranslation(pivot + offset);
        pNavigation->SetPivotAndUpdateView(&pivot.x);
        return pNavigation;
    }

    // MouseDrag gets a default mouse state; the buttons that choose the gesture come from the app
    // and stay held until the next call.
    void Hold(bool bLeft, bool bMiddle, bool bRight)
    {
        m_app.m_abNavigationInput[0] = bLeft;
        m_app.m_abNavigationInput[1] = bMiddle;
        m_app.m_abNavigationInput[2] = bRight;
    }

    RecordingSysApp m_app;
    TestCamera m_camera;
    ZelMouseState m_state;
};
} // namespace

// Roll shows in the z components of the axes: the right axis must have none, the up axis a
// positive one.
TEST_F(NavigationTest, StandardUpdateViewAimsAtThePivotWithoutRoll)
{
    const ZelVector3 pivot(1, 2, 3);
    auto pNavigation = Aimed(pivot, ZelVector3(4, -3, 5));
    ExpectNear(ForwardOf(m_camera), Normalised(ZelVector3(-4, 3, -5)), 1e-5f, "forward");
    EXPECT_NEAR(MatrixOf(m_camera).m_af[2], 0.0f, 1e-5f) << "the right axis stays level";
    EXPECT_GT(MatrixOf(m_camera).m_af[6], 0.0f) << "up points up";
    ExpectNear(pNavigation->GetCameraToPivot(), ZelVector3(4, -3, 5), 1e-4f, "offset");
}

// The camera starts 10 from the pivot, so one step of 120 leaves it at 11.2 or 8.8. Scheme 0 zooms
// out on a positive step, schemes 1 and 2 zoom in, and the reverse switch swaps the two factors.
TEST_F(NavigationTest, WheelZoomFollowsTheSchemeAndTheReverseSwitch)
{
    const struct
    {
        int m_nScheme;
        bool m_bReverseZoom;
        float m_fFactor;
    } aCases[] = {
        {0, false, 1.12f}, {0, true, 0.88f}, {1, false, 0.88f}, {2, false, 0.88f}, {1, true, 1.12f}, {2, true, 1.12f},
    };
    const ZelVector3 pivot(1, 2, 3);
    for (const auto& c : aCases)
    {
        m_app.m_nControlScheme = c.m_nScheme;
        ZelSetReverseNavigation(false, false, c.m_bReverseZoom);
        auto pNavigation = Aimed(pivot, ZelVector3(0, -6, 8));
        const ZelVector3 forward = ForwardOf(m_camera);
        pNavigation->MouseWheel(m_state, 120);
        EXPECT_NEAR(Distance(PositionOf(m_camera), pivot), 10.0f * c.m_fFactor, 1e-4f)
            << "scheme " << c.m_nScheme << " reverse " << c.m_bReverseZoom;
        ExpectNear(ForwardOf(m_camera), forward, 1e-5f, "the orientation stays");
    }
}

// The limit is a thousandth of the longest extent, which is 1 while no box was framed. At 0.88 a
// step, 10 falls below 0.001 after about 73 steps, so 100 steps are enough to run into it.
TEST_F(NavigationTest, ZoomingInStopsAThousandthOfTheSceneFromThePivot)
{
    const ZelVector3 pivot(0, 0, 0);
    auto pNavigation = Aimed(pivot, ZelVector3(0, -10, 0));
    for (int i = 0; i < 100; ++i)
        pNavigation->MouseWheel(m_state, -120);
    EXPECT_NEAR(Distance(PositionOf(m_camera), pivot), 0.001f, 1e-6f);
    // Drag zoom (left and middle) stops there too.
    Hold(true, true, false);
    bool bRedraw = false;
    pNavigation->MouseDrag(m_state, 0.0f, -500.0f, bRedraw);
    EXPECT_TRUE(bRedraw);
    EXPECT_NEAR(Distance(PositionOf(m_camera), pivot), 0.001f, 1e-6f);
}

// Ten drags of 10 pixels at 0.5 degrees per pixel make 50 degrees, clockwise seen from above: the
// offset goes from (10, 0, 0) to about (6.43, -7.66, 0).
TEST_F(NavigationTest, StandardOrbitTurnsAboutZAndKeepsTheDistance)
{
    const ZelVector3 pivot(1, 2, 3);
    auto pNavigation = Aimed(pivot, ZelVector3(10, 0, 0));
    Hold(true, false, false);
    for (int i = 0; i < 10; ++i)
    {
        bool bRedraw = false;
        pNavigation->MouseDrag(m_state, 10.0f, 0.0f, bRedraw);
        ASSERT_TRUE(bRedraw);
    }
    const float fRadians = -50.0f * ZelMatrix4::DEG_TO_RAD;
    ExpectNear(PositionOf(m_camera) - pivot, ZelVector3(10 * std::cos(fRadians), 10 * std::sin(fRadians), 0), 1e-3f,
               "camera after -50 degrees");
    EXPECT_NEAR(MatrixOf(m_camera).m_af[2], 0.0f, 1e-5f) << "Z stays up";
    EXPECT_NEAR(MatrixOf(m_camera).m_af[6], 1.0f, 1e-5f) << "Z stays up";
    // An upward drag turns the camera about its right axis down under the
    // pivot, at the same distance.
    bool bRedraw = false;
    // 30 pixels at 0.5 degrees are 15 degrees, so the camera ends 10 sin 15 = 2.59 below the
    // pivot.
    pNavigation->MouseDrag(m_state, 0.0f, 30.0f, bRedraw);
    EXPECT_NEAR(Distance(PositionOf(m_camera), pivot), 10.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(m_camera).z - pivot.z, -10.0f * std::sin(15.0f * ZelMatrix4::DEG_TO_RAD), 1e-3f);
}

// On the pivot the constant 0.1 alone keeps the pan from standing still: 0.25 * 0.1 = 0.025 per
// pixel. At d = L = 1 it is 0.25 * 1.1 = 0.275.
TEST_F(NavigationTest, PanMovesThePivotByTheDistanceScaledGain)
{
    // g = 0.25 mT cT (d / L + 0.1): 0.025 on the pivot, 0.275 at d = L.
    const struct
    {
        float m_fDistance;
        float m_fGain;
    } aCases[] = {{0.0f, 0.025f}, {1.0f, 0.275f}};
    for (const auto& c : aCases)
    {
        const ZelVector3 pivot(1, 2, 3);
        auto pPlaced = Aimed(pivot, ZelVector3(0, -c.m_fDistance, 0));
        const ZelVector3 right = ZelVector3::Load(MatrixOf(m_camera).m_af);
        Hold(false, true, false);
        bool bRedraw = false;
        pPlaced->MouseDrag(m_state, 1.0f, 0.0f, bRedraw);
        EXPECT_TRUE(bRedraw);
        ExpectNear(PivotOf(*pPlaced), pivot - right * c.m_fGain, 1e-5f, "pivot");
        EXPECT_NEAR(Distance(PositionOf(m_camera), PivotOf(*pPlaced)), c.m_fDistance, 1e-5f) << "camera follows";
    }
}

// The right button alone is no gesture here. The pivot gets tolerance 0 because it must not be
// touched at all; the camera gets room for rounding.
TEST_F(NavigationTest, DragWithoutAGestureMovesNothing)
{
    const ZelVector3 pivot(1, 2, 3);
    auto pNavigation = Aimed(pivot, ZelVector3(3, 4, 0));
    const ZelVector3 position = PositionOf(m_camera);
    Hold(false, false, true);
    bool bRedraw = false;
    pNavigation->MouseDrag(m_state, 25.0f, 40.0f, bRedraw);
    EXPECT_FALSE(bRedraw);
    ExpectNear(PositionOf(m_camera), position, 1e-5f, "camera");
    ExpectNear(PivotOf(*pNavigation), pivot, 0.0f, "pivot");
}

// The box measures 4 by 4 by 2, so L = 4, the translation scale is L / 100 = 0.04 and the camera
// distance 2 L = 8. The wished axes would give a view along +y; they are left aside here in favour
// of the XY diagonal.
TEST_F(NavigationTest, StandardFramingOfAnUntouchedCameraLooksAlongXY)
{
    CStandardNavigation navigation(&m_camera);
    const ZelBox box(-1, -2, 0, 3, 2, 2);
    const float afCentre[3] = {1, 0, 1};
    navigation.SetPivot(afCentre);
    const float afRight[3] = {1, 0, 0};
    const float afUp[3] = {0, 0, 1};
    navigation.FrameBox(box, afRight, afUp);
    EXPECT_EQ(navigation.GetLongestExtent(), 4.0f);
    EXPECT_EQ(navigation.GetRotationScale(), 0.5f);
    EXPECT_FLOAT_EQ(navigation.GetTranslationScale(), 0.04f);
    ExpectNear(ForwardOf(m_camera), ZelVector3(0.70710678f, 0.70710678f, 0), 1e-5f, "forward");
    EXPECT_NEAR(Distance(PositionOf(m_camera), ZelVector3(1, 0, 1)), 8.0f, 1e-4f);

    // A box of size 0: L = 1 and the camera on the pivot.
    const ZelBox point(2, 2, 2, 2, 2, 2);
    // The box lies at (2, 2, 2), yet the camera goes to (1, 0, 1): framing keeps the pivot set
    // before. L falls back to 1, while the distance follows the real size, 0.
    navigation.FrameBox(point, afRight, afUp);
    EXPECT_EQ(navigation.GetLongestExtent(), 1.0f);
    ExpectNear(PositionOf(m_camera), ZelVector3(1, 0, 1), 1e-5f, "camera on the pivot");
}

// The camera stands along right x up = (-1, -1, 0.5), the axis pointing back from the pivot. The
// box has sides of 2, which makes the distance 4.
TEST_F(NavigationTest, TrackballFramingTakesTheWishedAxes)
{
    CTrackballNavigation navigation(&m_camera);
    const float afPivot[3] = {5, 5, 5};
    navigation.SetPivot(afPivot);
    const float afRight[3] = {1, -1, 0};
    const float afUp[3] = {0.25f, 0.25f, 1};
    navigation.FrameBox(ZelBox(4, 4, 4, 6, 6, 6), afRight, afUp);
    const ZelVector3 offset = PositionOf(m_camera) - ZelVector3(5, 5, 5);
    ExpectNear(offset, Normalised(ZelVector3(-1, -1, 0.5f)) * 4.0f, 1e-4f, "on the (-x, -y, +z) side");
    ExpectNear(ForwardOf(m_camera), Normalised(-offset), 1e-5f, "looking at the pivot");
    ExpectNear(navigation.GetCameraToPivot(), offset, 1e-5f, "offset");
}

// Right x and up y ask for a view straight down, where no level right axis can be derived from
// forward and Z, and normalising a zero vector would give NaN. The limits on forward.z leave a
// tilt between about 2.6 and 26 degrees.
TEST_F(NavigationTest, TravelerFramingStraightDownTiltsOffTheVertical)
{
    CTravelerNavigation navigation(&m_camera);
    const float afPivot[3] = {0, 0, 0};
    navigation.SetPivot(afPivot);
    const float afRight[3] = {1, 0, 0};
    const float afUp[3] = {0, 1, 0};
    navigation.FrameBox(ZelBox(-1, -1, -1, 1, 1, 1), afRight, afUp);
    EXPECT_EQ(navigation.GetRotationScale(), 0.25f);
    EXPECT_FLOAT_EQ(navigation.GetTranslationScale(), 0.015f);
    const ZelVector3 position = PositionOf(m_camera);
    EXPECT_GT(position.z, 3.9f) << "above the pivot";
    EXPECT_LT(position.y, -0.1f) << "tilted off the vertical";
    const ZelVector3 forward = ForwardOf(m_camera);
    EXPECT_LT(forward.z, -0.9f);
    EXPECT_GT(forward.z, -0.999f);
    for (float f : MatrixOf(m_camera).m_af)
        EXPECT_TRUE(std::isfinite(f));
}

// The traveler carries its pivot along on the view axis. The steps run on from each other without
// a reset, so an error in one also shows in the checks that follow.
TEST_F(NavigationTest, TravelerKeepsThePivotTenUnitsInFront)
{
    const ZelVector3 pivot(1, 2, 3);
    auto pStandard = Aimed(pivot, ZelVector3(6, 0, 8));
    CTravelerNavigation traveler(&m_camera);
    traveler.CopyFrom(*pStandard);
    traveler.UpdateView();
    const auto expectInFront = [&](const std::string& strStep) {
        const ZelVector3 toPivot = PivotOf(traveler) - PositionOf(m_camera);
        EXPECT_NEAR(Length(toPivot), 10.0f, 1e-3f) << strStep;
        ExpectNear(Normalised(toPivot), ForwardOf(m_camera), 1e-4f, strStep);
    };
    expectInFront("levelled");
    const struct
    {
        bool m_bLeft;
        bool m_bMiddle;
        bool m_bShift;
        const char* m_pStep;
    } aSteps[] = {
        {true, false, false, "walk"},   {true, true, false, "look around"}, {false, true, false, "slide"},
        {false, true, true, "slide along the view"}, {true, false, true, "fly"},
    };
    const ZelVector3 start = PositionOf(m_camera);
    for (const auto& step : aSteps)
    {
        Hold(step.m_bLeft, step.m_bMiddle, false);
        m_app.m_bShiftDown = step.m_bShift;
        bool bRedraw = false;
        traveler.MouseDrag(m_state, 12.0f, -7.0f, bRedraw);
        EXPECT_TRUE(bRedraw) << step.m_pStep;
        expectInFront(step.m_pStep);
    }
    // The left button and shift are still set from the last step when the wheel turns.
    traveler.MouseWheel(m_state, 240);
    expectInFront("wheel");
    // Without this the distance checks would also pass for a camera that stayed in place.
    EXPECT_GT(Distance(PositionOf(m_camera), start), 0.01f) << "the camera travelled";
    ExpectNear(traveler.GetCameraToPivot(), ZelVector3(6, 0, 8), 1e-4f, "the offset is never changed");
}

// From (0, -10, 10) the camera looks down at 45 degrees. The same drag is sent twice: without
// shift the height stays 10, with shift the move follows the view and loses height.
TEST_F(NavigationTest, TravelerWalksLevelUnlessShiftIsHeld)
{
    const ZelVector3 pivot(0, 0, 0);
    auto pStandard = Aimed(pivot, ZelVector3(0, -10, 10));
    CTravelerNavigation traveler(&m_camera);
    traveler.CopyFrom(*pStandard);
    const float fHeight = PositionOf(m_camera).z;
    Hold(true, false, false);
    bool bRedraw = false;
    traveler.MouseDrag(m_state, 0.0f, 50.0f, bRedraw);
    EXPECT_NEAR(PositionOf(m_camera).z, fHeight, 1e-4f);
    m_app.m_bShiftDown = true;
    traveler.MouseDrag(m_state, 0.0f, 50.0f, bRedraw);
    EXPECT_LT(PositionOf(m_camera).z, fHeight - 0.1f) << "flies down along the view";
}

// The framed box and the speeds give the source values that differ from the defaults, such as L =
// 7, so a field left out of a copy would show.
TEST_F(NavigationTest, SwitchingSchemesKeepsPivotScalesAndOffset)
{
    const ZelVector3 pivot(1, 2, 3);
    auto pStandard = Aimed(pivot, ZelVector3(4, 0, 3));
    const float afRight[3] = {1, 0, 0};
    const float afUp[3] = {0, 0, 1};
    pStandard->FrameBox(ZelBox(0, 0, 0, 7, 1, 1), afRight, afUp);
    pStandard->SetCameraSpeeds(2.0f, 3.0f);
    const ZelMatrix4 before = MatrixOf(m_camera);

    // Index 0 is the trackball, 1 the traveler and 2 the clone; the checks after the loop rely on
    // this order.
    std::vector<std::unique_ptr<CNavigation>> switched;
    switched.emplace_back(new CTrackballNavigation(&m_camera));
    switched.emplace_back(new CTravelerNavigation(&m_camera));
    TestCamera other;
    switched.emplace_back(pStandard->Clone(&other));
    for (auto& pNavigation : switched)
    {
        // The clone must carry the values already, so only the two navigations on m_camera are
        // copied into.
        if (pNavigation->GetCamera() == &m_camera)
            pNavigation->CopyFrom(*pStandard);
        EXPECT_EQ(PivotOf(*pNavigation), PivotOf(*pStandard));
        EXPECT_EQ(pNavigation->GetExtents(), pStandard->GetExtents());
        EXPECT_EQ(pNavigation->GetTranslationScale(), pStandard->GetTranslationScale());
        EXPECT_EQ(pNavigation->GetRotationScale(), pStandard->GetRotationScale());
        EXPECT_EQ(pNavigation->GetLongestExtent(), pStandard->GetLongestExtent());
        EXPECT_EQ(pNavigation->GetCameraToPivot(), pStandard->GetCameraToPivot());
        float fTranslation = 0.0f;
        float fRotation = 0.0f;
        pNavigation->GetCameraSpeeds(fTranslation, fRotation);
        EXPECT_EQ(fTranslation, 2.0f);
        EXPECT_EQ(fRotation, 3.0f);
    }
    EXPECT_EQ(switched[2]->GetType(), 0);
    EXPECT_EQ(switched[2]->GetCamera(), &other);
    // Switching to the trackball leaves the camera where it is.
    switched[0]->UpdateView();
    const ZelMatrix4 after = MatrixOf(m_camera);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]);
}

// The camera goes from (1, -2, 3) to (2, -4, 6), so its distance to the pivot doubles from 4 to 8
// while the direction stays.
TEST_F(NavigationTest, ScaleMovesPivotAndCameraAboutTheOrigin)
{
    auto pNavigation = Aimed(ZelVector3(1, 2, 3), ZelVector3(0, -4, 0));
    pNavigation->Scale(2.0f);
    ExpectNear(PivotOf(*pNavigation), ZelVector3(2, 4, 6), 1e-5f, "pivot");
    ExpectNear(PositionOf(m_camera), ZelVector3(2, -4, 6), 1e-4f, "camera");
    ExpectNear(ForwardOf(m_camera), ZelVector3(0, 1, 0), 1e-5f, "still aimed");
    EXPECT_FALSE(pNavigation->Animate());
}

// The order is pivot, box minimum, box maximum, three scalars, offset; elements 3 and 6 are thus
// the x of the minimum and of the maximum.
TEST_F(NavigationTest, XmlHoldsFifteenElementsInOrder)
{
    auto pNavigation = Aimed(ZelVector3(1, 2, 3), ZelVector3(0, -4, 0));
    ZelMasterXMLInterface xml;
    xml.New("Camera");
    pNavigation->WriteXml(xml);
    const std::vector<std::string> expected = {
        "m_vecPivot_0",         "m_vecPivot_1",         "m_vecPivot_2",         "m_boxExtents_min_0",
        "m_boxExtents_min_1",   "m_boxExtents_min_2",   "m_boxExtents_max_0",   "m_boxExtents_max_1",
        "m_boxExtents_max_2",   "m_fTranslationScale",  "m_fRotationScale",     "m_fLongestExtent",
        "m_vecCameraToPivot_0", "m_vecCameraToPivot_1", "m_vecCameraToPivot_2",
    };
    const XmlElements elements = ChildElements(xml);
    EXPECT_EQ(NamesOf(elements), expected);
    // The untouched box is the largest float and its negative.
    EXPECT_EQ(elements[3].second, "3.40282e+38");
    EXPECT_EQ(elements[6].second, "-3.40282e+38");

    TestCamera other;
    CTrackballNavigation read(&other);
    ASSERT_TRUE(read.ReadXml(xml));
    ExpectNear(PivotOf(read), ZelVector3(1, 2, 3), 0.0f, "pivot");
    ExpectNear(read.GetCameraToPivot(), pNavigation->GetCameraToPivot(), 1e-5f, "offset");
    // Six digits round the largest float down by about 3.5e32, which the tolerance of 1e33 covers.
    EXPECT_NEAR(read.GetExtents().m_vMin.x, 3.40282e+38f, 1e33f);
}

// The navigation holds other values beforehand, so a missing element must overwrite with its
// default and not leave the old value.
TEST_F(NavigationTest, XmlWithoutElementsReadsTheDefaults)
{
    ZelMasterXMLInterface xml;
    xml.New("Camera");
    auto pNavigation = Aimed(ZelVector3(1, 2, 3), ZelVector3(0, -4, 0));
    ASSERT_TRUE(pNavigation->ReadXml(xml));
    EXPECT_EQ(pNavigation->GetExtents(), ZelBox(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(pNavigation->GetTranslationScale(), 1.0f);
    EXPECT_EQ(pNavigation->GetRotationScale(), 0.5f);
    EXPECT_EQ(pNavigation->GetLongestExtent(), 1.0f);
    EXPECT_EQ(PivotOf(*pNavigation), ZelVector3(0, 0, 0));
    EXPECT_EQ(pNavigation->GetCameraToPivot(), ZelVector3(0, 0, 0));
}

// Each component is judged by itself: the 4 and the 5 survive next to bad neighbours. 1e999 is
// beyond the range of float and double and counts as infinite.
TEST_F(NavigationTest, NumbersThatAreNotFiniteTakeTheirDefaults)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Camera><m_vecPivot_0>nan</m_vecPivot_0><m_vecPivot_1>4</m_vecPivot_1>"
                                 "<m_vecPivot_2>inf</m_vecPivot_2><m_fLongestExtent>1e999</m_fLongestExtent>"
                                 "<m_fRotationScale>-inf</m_fRotationScale>"
                                 "<m_vecCameraToPivot_1>NaN</m_vecCameraToPivot_1>"
                                 "<m_vecCameraToPivot_2>5</m_vecCameraToPivot_2></Camera>"));
    CStandardNavigation navigation(&m_camera);
    ASSERT_TRUE(navigation.ReadXml(xml));
    EXPECT_EQ(PivotOf(navigation), ZelVector3(0, 4, 0));
    EXPECT_EQ(navigation.GetLongestExtent(), 1.0f);
    EXPECT_EQ(navigation.GetRotationScale(), 0.5f);
    EXPECT_EQ(navigation.GetCameraToPivot(), ZelVector3(0, 0, 5));
}
