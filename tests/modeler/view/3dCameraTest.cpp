/*
 * Puts a camera through its property slots, the wheel, dragging, framing and XML, then checks the
 * navigation scheme, matrix, pivot and field of view that result. After writing a scheme or a
 * speed the tests call UpdateProperties, which passes the values on to the navigation object. The
 * fixture's recording application supplies the modifier keys and navigation buttons as plain flags
 * and collects the console messages that the tests count. A scheme change replaces the navigation
 * object, so helpers and tests fetch it again instead of keeping a pointer.
 */
#include "view/3dCamera.h"
#include "view/Navigation.h"
#include "model/RenderContext.h"

#include "ZelBox.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A bare scene object that serves as a camera target and as a parent. It is given no geometry, so
// as a parent its bounds are empty.
class TestObject : public ZelDisplayObject
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestObject"; }
};

// Returns a copy, so a matrix taken before a step can be compared with the one after it.
ZelMatrix4 MatrixOf(ZelTransform& object)
{
    ZelMatrix4 matrix;
    object.GetMatrix(matrix);
    return matrix;
}

// The 16 floats are stored column by column, so column n starts at index 4 * n and its fourth
// component is dropped. Columns 0 to 2 are the object's axes and column 3 is its position, at
// indices 12 to 14.
ZelVector3 Column(const ZelMatrix4& matrix, int nColumn)
{
    return ZelVector3::Load(matrix.m_af + 4 * nColumn);
}

// Writes the position column only and relies on a default matrix being the identity for the rest.
ZelMatrix4 Translation(float x, float y, float z)
{
    ZelMatrix4 matrix;
    matrix.m_af[12] = x;
    matrix.m_af[13] = y;
    matrix.m_af[14] = z;
    return matrix;
}

// Uses an absolute tolerance, because the vectors compared have been through rotations and
// normalising, where a component that should be 0 may be slightly off.
void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, const std::string& strWhat)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << strWhat;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << strWhat;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << strWhat;
}

// m_app is declared before m_camera, so the application exists before the camera is constructed
// and outlives its destruction.
class C3dCameraTest : public testing::Test
{
protected:
    // The reverse flags are set by a free function and belong to no fixture member, so they would
    // carry over into the next test if they were not cleared here.
    void TearDown() override { ZelSetReverseNavigation(false, false, false); }

    ZelProperty* P(C3dCamera::PropertySlot eSlot) { return m_camera.Property(eSlot); }
    float FieldOfView() { return static_cast<float>(P(C3dCamera::PROP_FIELD_OF_VIEW)->GetFloat()); }
    ZelVector3 Pivot() { return ZelVector3::Load(m_camera.GetNavigation()->GetPivot()); }

    // A document holding a "Camera" element with the given special attributes.
    void Document(ZelMasterXMLInterface& xml, const std::vector<std::pair<const char*, float>>& values)
    {
        // Values go into the Special_Camera_Attributes child, and ToTop then returns to the Camera
        // element, because ReadSpecialAttributes looks for that child below the current element.
        xml.New("Camera");
        xml.AddChild("Special_Camera_Attributes");
        for (const auto& value : values)
            xml.WriteFloat(value.first, value.second);
        xml.ToTop();
    }

    RecordingSysApp m_app;
    C3dCamera m_camera;
    ZelMouseState m_state;
};
} // namespace

TEST_F(C3dCameraTest, IdentityAndPropertiesInOrder)
{
    EXPECT_STREQ(m_camera.GetName(), "Camera");
    EXPECT_STREQ(m_camera.GetTypeName(), "Camera");
    const ZelGuid id = m_camera.GetClassId();
    EXPECT_EQ(id.m_auiData[0], 0x176F12DEu);
    EXPECT_EQ(id.m_auiData[3], 0x9C9BCA86u);
    EXPECT_FLOAT_EQ(m_camera.GetColor()[1], 0.68235296f);
    EXPECT_FALSE(m_camera.IncludeInBounds());

    const char* apNames[] = {"Projection type", "Navigation type", "Translation scale", "Rotation scale",
                             "Grid size", "Frozen", "Color", "Field of view", "Icon size scale", "Target",
                             "Handle zooming by", "Look at focal point"};
    const std::vector<ZelProperty*>& properties = m_camera.GetPropertyList();
    // Stops the test before the loop could index past the end. Further properties may follow the
    // first twelve, whose order is fixed here.
    ASSERT_GE(properties.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_STREQ(properties[i]->GetName(), apNames[i]) << i;
    EXPECT_EQ(P(C3dCamera::PROP_COLOR)->GetColor(), 0xFF808080u);
    EXPECT_FLOAT_EQ(m_camera.GetGridHalfSize(), 30.0f);
    EXPECT_FLOAT_EQ(FieldOfView(), 45.0f);
    EXPECT_TRUE(m_camera.IsActionProperty(P(C3dCamera::PROP_LOOK_AT_FOCAL_POINT)));
    EXPECT_EQ(m_camera.GetPropertyHelp(P(C3dCamera::PROP_TARGET)),
              "When linked, the camera will 'look' at this object");
    std::vector<std::string> options;
    std::vector<int32_t> values;
    ASSERT_TRUE(P(C3dCamera::PROP_ZOOM_MODE)->GetOptions(options, values));
    // The second option is the mode other tests select by setting PROP_ZOOM_MODE to 1.
    EXPECT_EQ(options, (std::vector<std::string>{"Moving the camera", "Changing the field of view"}));
    std::vector<ZelProperty*> navigation;
    m_camera.GetNavigationProperties(navigation);
    EXPECT_EQ(navigation.size(), 5u);
    EXPECT_EQ(m_camera.GetNavigationTypeProperty(), P(C3dCamera::PROP_NAVIGATION_TYPE));
}

TEST_F(C3dCameraTest, ChangingTheSchemeKeepsPivotAndSpeeds)
{
    const float afPivot[3] = {1.0f, 2.0f, 3.0f};
    m_camera.GetNavigation()->SetPivot(afPivot);
    // The two speeds differ, so exchanging them during a scheme change would show.
    P(C3dCamera::PROP_TRANSLATION_SCALE)->SetFloat(2.0);
    P(C3dCamera::PROP_ROTATION_SCALE)->SetFloat(3.0);
    m_camera.UpdateProperties();

    // Each scheme is a new object of its type (the one it replaces is freed,
    // so its address may come back: the type tells them apart).
    for (int nType : {1, 2, 0})
    {
        // The order 1, 2, 0 makes every pass after the first a change to a different type.
        P(C3dCamera::PROP_NAVIGATION_TYPE)->SetInt(nType);
        m_camera.UpdateProperties();
        CNavigation* pNavigation = m_camera.GetNavigation();
        EXPECT_EQ(pNavigation->GetType(), nType) << "a new scheme for " << nType;
        float fTranslation = 0.0f;
        float fRotation = 0.0f;
        pNavigation->GetCameraSpeeds(fTranslation, fRotation);
        EXPECT_FLOAT_EQ(fTranslation, 2.0f);
        EXPECT_FLOAT_EQ(fRotation, 3.0f);
        // The trackball's view update moves nothing: the pivot came across.
        if (nType == 1)
            ExpectNear(Pivot(), ZelVector3(1, 2, 3), "pivot");
    }
    // This message is what an unknown type prints, so a count of zero shows that all three types
    // were recognised.
    EXPECT_EQ(m_app.CountConsole("Default reached"), 0u);
}

// Type 5 is not among the schemes 0, 1 and 2. The update has to report it exactly once and leave
// the existing navigation object in place.
TEST_F(C3dCameraTest, AnUnknownSchemeIsReportedAndKeepsTheNavigation)
{
    CNavigation* pBefore = m_camera.GetNavigation();
    P(C3dCamera::PROP_NAVIGATION_TYPE)->SetInt(5);
    m_camera.UpdateProperties();
    EXPECT_EQ(m_camera.GetNavigation(), pBefore);
    EXPECT_EQ(m_app.CountConsole("Default reached in C3dCamera::Calculate( )\n"), 1u);
}

TEST_F(C3dCameraTest, SpecialAttributesRoundTripAndRefuseBrokenElements)
{
    // A rotation and a translation together make both the axes and the position differ from the
    // identity, so losing either in the round trip would be noticed.
    ZelMatrix4 placed = Translation(4.0f, 5.0f, 6.0f);
    placed.RotateAxis(ZelVector3(0, 0, 1), 30.0f);
    m_camera.SetMatrix(placed);
    P(C3dCamera::PROP_NAVIGATION_TYPE)->SetInt(1);
    P(C3dCamera::PROP_TRANSLATION_SCALE)->SetFloat(2.5);
    m_camera.UpdateProperties();
    ZelMasterXMLInterface saved;
    saved.New("Camera");
    m_camera.WriteSpecialAttributes(saved);
    // The writer must leave the Camera element current, since the read below starts from it
    // without calling ToTop.
    EXPECT_EQ(saved.GetCurrentName(), "Camera");

    C3dCamera copy;
    ASSERT_TRUE(copy.ReadSpecialAttributes(saved));
    EXPECT_EQ(copy.GetNavigation()->GetType(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(copy.Property(C3dCamera::PROP_TRANSLATION_SCALE)->GetFloat()), 2.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(MatrixOf(copy).m_af[i], MatrixOf(m_camera).m_af[i], 1e-5f) << i;

    // Without matrix elements: the identity.
    ZelMasterXMLInterface bare;
    Document(bare, {{"Translation_scale", 1.0f}});
    ASSERT_TRUE(copy.ReadSpecialAttributes(bare));
    // Indices 0, 5, 10 and 15 are the diagonal. The copy still held the rotated matrix from the
    // first read, so this shows that absent matrix elements reset it instead of leaving it alone.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(MatrixOf(copy).m_af[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // Refused elements change nothing and say why.
    const ZelMatrix4 before = MatrixOf(m_camera);
    // Each case carries a single bad value. The camera keeps scheme 1 and its placed matrix from
    // above, neither of which is a default, so a partly applied read would be visible.
    const struct
    {
        std::vector<std::pair<const char*, float>> values;
        const char* pMessage;
    } aBroken[] = {
        {{{"Navigation_type", 7.0f}}, "Default reached in C3dCamera::Calculate( )\n"},
        {{{"transform_3_0", NAN}}, "not a finite number"},
        {{{"Rotation_scale", INFINITY}}, "not a finite number"},
    };
    for (const auto& c : aBroken)
    {
        ZelMasterXMLInterface xml;
        Document(xml, c.values);
        // Clears the earlier messages so that the count below belongs to this case alone.
        m_app.ClearRecords();
        EXPECT_FALSE(m_camera.ReadSpecialAttributes(xml)) << c.pMessage;
        EXPECT_EQ(m_app.CountConsole(c.pMessage), 1u) << c.pMessage;
        EXPECT_EQ(m_camera.GetNavigation()->GetType(), 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(MatrixOf(m_camera).m_af[i], before.m_af[i]) << c.pMessage;
    }
    // Here the Camera element has no attributes child at all, which is a different failure from a
    // bad value inside it.
    ZelMasterXMLInterface missing;
    missing.New("Camera");
    m_app.ClearRecords();
    EXPECT_FALSE(m_camera.ReadSpecialAttributes(missing));
    EXPECT_EQ(m_app.CountConsole("Failed to find child node 'Special_Camera_Attributes'\n"), 1u);
    EXPECT_EQ(m_camera.GetNavigation()->GetType(), 1);
}

TEST_F(C3dCameraTest, ATargetTurnsTheCameraTowardsIt)
{
    TestObject target;
    P(C3dCamera::PROP_TARGET)->SetObject(&target);
    ASSERT_TRUE(m_camera.HasTarget());
    // The camera sits at the origin, so the expected forward vector is the target position divided
    // by its length: (-3, 0, 4) has length 5 and gives (-0.6, 0, 0.8).
    const struct
    {
        ZelVector3 target;
        ZelVector3 forward;
    } aCases[] = {
        {ZelVector3(10, 0, 0), ZelVector3(1, 0, 0)},
        {ZelVector3(0, 10, 0), ZelVector3(0, 1, 0)},
        {ZelVector3(-3, 0, 4), ZelVector3(-0.6f, 0, 0.8f)},
    };
    for (const auto& c : aCases)
    {
        target.SetLocalMatrix(Translation(c.target.x, c.target.y, c.target.z));
        RenderContext context;
        // Aiming happens while the camera is applied to a context, so its own matrix must be read
        // after this call.
        m_camera.ApplyToRenderContext(&context);
        const ZelMatrix4 own = MatrixOf(m_camera);
        // A camera looks along its negative z axis, hence the minus sign before column 2.
        ExpectNear(-Column(own, 2), c.forward, "forward");
        // For the target (-3, 0, 4) the up vector leans to (0.8, 0, 0.6), so its z stays positive.
        // A horizontal right vector, checked next, means the camera has no roll.
        EXPECT_GE(Column(own, 1).z, 0.0f) << "up keeps +Z";
        EXPECT_NEAR(Column(own, 0).z, 0.0f, 1e-5f) << "no roll";
        ExpectNear(-Column(context.m_matModelview, 2), c.forward, "the view looks through the aimed matrix");
    }

    // Aimed cameras ignore the wheel.
    P(C3dCamera::PROP_ZOOM_MODE)->SetInt(1);
    // In this zoom mode the wheel would normally change the angle, so an unchanged 45 shows that
    // the linked target blocks it.
    m_camera.OnMouseWheel(m_state, 120);
    EXPECT_FLOAT_EQ(FieldOfView(), 45.0f);
}

TEST_F(C3dCameraTest, FieldOfViewModeFollowsWheelModifiersAndDragButtons)
{
    P(C3dCamera::PROP_ZOOM_MODE)->SetInt(1);
    // A wheel step of -120 changes the angle by -4.8 degrees, or 0.04 per unit. Alt multiplies
    // that by 4 to -19.2, Control divides it by 4 to -1.2, both together cancel out, and the
    // reverse flag flips the sign.
    const struct
    {
        bool bAlt;
        bool bControl;
        bool bReverse;
        float fChange;
    } aCases[] = {
        {false, false, false, -4.8f}, {true, false, false, -19.2f}, {false, true, false, -1.2f},
        {true, true, false, -4.8f},   {false, false, true, 4.8f},
    };
    for (const auto& c : aCases)
    {
        m_app.m_bAltDown = c.bAlt;
        m_app.m_bControlDown = c.bControl;
        ZelSetReverseNavigation(false, false, c.bReverse);
        // Every case starts again from 45, otherwise the changes would add up.
        P(C3dCamera::PROP_FIELD_OF_VIEW)->SetFloat(45.0);
        m_camera.OnMouseWheel(m_state, -120);
        EXPECT_NEAR(FieldOfView(), 45.0f + c.fChange, 1e-4f) << c.bAlt << c.bControl << c.bReverse;
    }
    // The last case left zooming reversed. Without this reset the next wheel step would widen the
    // angle and never reach the lower limit.
    ZelSetReverseNavigation(false, false, false);
    m_app.m_bAltDown = false;
    m_app.m_bControlDown = false;
    P(C3dCamera::PROP_FIELD_OF_VIEW)->SetFloat(1.0);
    // At 0.04 per unit this step asks for 1 - 48 = -47 degrees, so the result is held at the
    // minimum of 0.001.
    m_camera.OnMouseWheel(m_state, -1200);
    EXPECT_FLOAT_EQ(FieldOfView(), 0.001f);

    // Left alone orbits through the scheme; left and middle change the angle.
    P(C3dCamera::PROP_FIELD_OF_VIEW)->SetFloat(45.0);
    // The camera stands 10 units from the pivot, because orbiting around its own position would
    // not move it.
    m_camera.SetMatrix(Translation(0, -10, 0));
    const float afOrigin[3] = {0, 0, 0};
    m_camera.GetNavigation()->SetPivotAndUpdateView(afOrigin);
    const ZelVector3 before = Column(MatrixOf(m_camera), 3);
    m_app.m_abNavigationInput[0] = true;
    bool bConsumed = false;
    m_camera.OnMouseDrag(m_state, 20.0f, 0.0f, &bConsumed);
    EXPECT_TRUE(bConsumed);
    EXPECT_GT(Length(Column(MatrixOf(m_camera), 3) - before), 0.1f) << "the camera orbited";
    EXPECT_FLOAT_EQ(FieldOfView(), 45.0f);
    // Button 0 is still held from the first drag, so this makes the left and middle combination. A
    // vertical drag of 3 then adds 3 degrees to 45.
    m_app.m_abNavigationInput[1] = true;
    m_camera.OnMouseDrag(m_state, 0.0f, 3.0f, &bConsumed);
    EXPECT_FLOAT_EQ(FieldOfView(), 48.0f);
}

TEST_F(C3dCameraTest, FramingSetsThePivotFromTheBoxOrTheParent)
{
    const float afRight[3] = {1, 0, 0};
    const float afUp[3] = {0, 0, 1};
    // The centre of the box from (0, 0, 0) to (2, 4, 6) is (1, 2, 3).
    m_camera.FrameBox(ZelBox(0, 0, 0, 2, 4, 6), afRight, afUp, 1.5f);
    ExpectNear(Pivot(), ZelVector3(1, 2, 3), "without a parent: the box centre");

    TestObject parent;
    parent.AddChild(&m_camera, true);
    parent.SetLocalMatrix(Translation(5, 5, 5));
    // The same box is passed again, but the parent's bounds now decide. They are empty, so the
    // pivot is the origin, neither the box centre nor the parent's position (5, 5, 5).
    m_camera.FrameBox(ZelBox(0, 0, 0, 2, 4, 6), afRight, afUp, 1.0f);
    ExpectNear(Pivot(), ZelVector3(0, 0, 0), "a parent with empty bounds: the origin");

    const float afElsewhere[3] = {7, 7, 7};
    // Moves the pivot away first, so that its return to the origin can only come from the action.
    m_camera.GetNavigation()->SetPivot(afElsewhere);
    m_camera.DoAction(P(C3dCamera::PROP_LOOK_AT_FOCAL_POINT));
    ExpectNear(Pivot(), ZelVector3(0, 0, 0), "look at the focal point");
    // The local parent is destroyed before the fixture's camera, so the link is undone while both
    // still exist.
    parent.RemoveChild(&m_camera, true);
}

TEST_F(C3dCameraTest, CopyingTakesTheOtherSchemeAndSpeedsAndUnfreezes)
{
    C3dCamera other;
    other.Property(C3dCamera::PROP_NAVIGATION_TYPE)->SetInt(1);
    other.UpdateProperties();
    other.Property(C3dCamera::PROP_ROTATION_SCALE)->SetFloat(4.0);
    other.UpdateProperties();
    const float afPivot[3] = {3, 2, 1};
    other.GetNavigation()->SetPivot(afPivot);
    // Freezes the receiving camera, so that the freeze state of 0 checked below is a result of the
    // copy.
    P(C3dCamera::PROP_FROZEN)->SetInt(1);

    m_camera.CopyNavigationFrom(&other);
    EXPECT_EQ(m_camera.GetNavigation()->GetType(), 1);
    // The navigation taken over must drive this camera. One still bound to the other camera would
    // move the wrong object.
    EXPECT_EQ(m_camera.GetNavigation()->GetCamera(), &m_camera);
    EXPECT_EQ(P(C3dCamera::PROP_NAVIGATION_TYPE)->GetInt(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(P(C3dCamera::PROP_ROTATION_SCALE)->GetFloat()), 4.0f);
    EXPECT_EQ(m_camera.GetFreezeState(), 0);
    ExpectNear(Pivot(), ZelVector3(3, 2, 1), "pivot");
}
