/*
 * Checks the light object from its property table up to drawing, without a real GL context. The
 * first half changes properties, recomputes and looks at the derived state: float colours, enabled
 * flags, GL settings, and the values carried over by copy and paste. The second half installs a
 * recording renderer and a view reader, so that a draw call runs from a fake render context
 * through the light's decisions into the recorder. The copied settings and the view reader belong
 * to the process and not to one light, so some tests depend on when they are set and reset.
 */
#include "ZelLight.h"
#include "ZelLightRenderer.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Absolute tolerance for colour channels, far smaller than one 8-bit step of 1/255 (about 0.0039).
const float EPS = 1.0e-5f;

// The copy/paste record lives for the whole process, so this test must run
// before any copy in the program (ctest runs each test in its own process).
TEST(ZelLightClipboardTest, PasteWithoutAnyCopyChangesNothingAndPushesNoUndo)
{
    RecordingSysApp app;
    ASSERT_FALSE(ZelLight::HasCopiedSettings());
    ZelLight light;
    light.FindProperty("Color:Ambient")->SetColor(0xFF102030u);
    light.UpdateProperties();
    // Drops what construction and the update recorded, so an undo push seen below can only come
    // from the two pastes.
    app.ClearRecords();
    // Both ways in are tried, the direct call and the command property; neither may touch the
    // colour or push an undo.
    light.PasteSettings();
    light.DoAction(light.FindProperty("Light Commands:Paste"));
    EXPECT_TRUE(app.UndoPushes().empty());
    EXPECT_EQ(light.FindProperty("Color:Ambient")->GetColor(), 0xFF102030u);
    EXPECT_FALSE(light.FindProperty("Light Commands:Paste")->IsEnabled());
}

// One expected property. The test compares by index, so the order of the table is the expected
// order in the light's list.
struct PropertyRow
{
    const char* pName;
    uint32_t uiType;
    // A double holds each 32-bit integer exactly, so one column serves packed colours, integers
    // and reals.
    double dDefault; // colours: the packed value
    float fMinimum;  // -FLT_MAX / FLT_MAX: unbounded
    float fMaximum;
    const char* pHelp;
};

// Limits are compared as floats: 1073741823.0f is not representable and rounds to 1073741824, so
// the light's own limit must round to the same value.
const PropertyRow PROPERTY_TABLE[] = {
    {"Light Commands:Copy", ZEL_TYPE_BOOLEAN, 0, 0, 1, ""},
    {"Light Commands:Paste", ZEL_TYPE_BOOLEAN, 0, 0, 1, ""},
    {"Light:Type", ZEL_TYPE_INTEGER, 1, -FLT_MAX, FLT_MAX, "Type of light: point, directional, or spot"},
    {"Icon:Scale", ZEL_TYPE_REAL, 1.0, 0, FLT_MAX, ""},
    {"Icon:Show influence", ZEL_TYPE_INTEGER, 1, -FLT_MAX, FLT_MAX,
     "Show the extents of the influence of this light when attenuated"},
    {"Icon:Attenuation segments", ZEL_TYPE_INTEGER, 5, 3, 1073741823.0f, ""},
    {"Color:Diffuse", ZEL_TYPE_COLOR, double(0xFFFFFFFFu), -FLT_MAX, FLT_MAX,
     "Diffuse color of the light; affected by light direction"},
    {"Color:Ambient", ZEL_TYPE_COLOR, double(0xFFCECECEu), -FLT_MAX, FLT_MAX,
     "Ambient color of the light; unaffected by light direction"},
    {"Color:Specular", ZEL_TYPE_COLOR, double(0xFFFFFFFFu), -FLT_MAX, FLT_MAX,
     "Specular color of the light; shiny component"},
    {"Color:Scalar", ZEL_TYPE_REAL, 1.0, 0, FLT_MAX, ""},
    {"Attenuation:Constant", ZEL_TYPE_REAL, 1.0, 1, FLT_MAX,
     "Overall dimming effect; to higher the number, the dimmer the light becomes"},
    {"Attenuation:Linear", ZEL_TYPE_REAL, 0.0, 0, FLT_MAX, "Attenuation (dimming) due to distance; dims linearly"},
    {"Attenuation:Quadratic", ZEL_TYPE_REAL, 0.0, 0, FLT_MAX,
     "Attenuation (dimming) due to distance squared; dims exponentially"},
    {"Spotlight:Angle", ZEL_TYPE_REAL, 45.0, 0, 90, "Angle of the spot light, higher yields wider lighting"},
    {"Spotlight:Focus", ZEL_TYPE_REAL, 0.25, 0, 1, "Softens the edges of the spotlight; higher is softer"},
};

// The recorder exists before a test body creates its lights and outlives them, so messages from
// construction and destruction are recorded too.
class ZelLightTest : public testing::Test
{
protected:
    // Uses EXPECT because ASSERT macros only compile in functions returning void. A missing
    // property is reported by name, and the null is still returned to the caller.
    ZelProperty* Prop(ZelLight& light, const char* pName)
    {
        ZelProperty* pProperty = light.FindProperty(pName);
        EXPECT_NE(pProperty, nullptr) << pName;
        return pProperty;
    }

    RecordingSysApp m_app;
};

TEST_F(ZelLightTest, PropertiesInOrderWithTheirTypesDefaultsRangesAndHelp)
{
    ZelLight light;
    const std::vector<ZelProperty*>& properties = light.GetPropertyList();
    // At least as many, not equal: the rotation properties follow the rows of the table.
    ASSERT_GE(properties.size(), std::size(PROPERTY_TABLE));
    for (size_t i = 0; i < std::size(PROPERTY_TABLE); ++i)
    {
        const PropertyRow& row = PROPERTY_TABLE[i];
        SCOPED_TRACE(row.pName);
        ZelProperty* pProperty = properties[i];
        EXPECT_STREQ(pProperty->GetName(), row.pName);
        EXPECT_EQ(pProperty->GetType(), row.uiType);
        EXPECT_TRUE(pProperty->IsPersistent());
        if (row.uiType == ZEL_TYPE_COLOR)
            EXPECT_EQ(pProperty->GetColor(), static_cast<uint32_t>(row.dDefault));
        else
            EXPECT_DOUBLE_EQ(pProperty->GetFloat(), row.dDefault);
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        pProperty->GetClamp(fMinimum, fMaximum);
        EXPECT_EQ(fMinimum, row.fMinimum);
        EXPECT_EQ(fMaximum, row.fMaximum);
        EXPECT_EQ(light.GetPropertyHelp(pProperty), row.pHelp);
    }
    // Then the rotation group only, at 45 degrees about x.
    EXPECT_TRUE(light.HasRotation());
    EXPECT_FALSE(light.HasTranslation());
    EXPECT_FALSE(light.HasScale());
    const ZelAxisAngle rotation = light.GetRotation();
    EXPECT_FLOAT_EQ(rotation.x, 1.0f);
    EXPECT_FLOAT_EQ(rotation.y, 0.0f);
    EXPECT_FLOAT_EQ(rotation.z, 0.0f);
    EXPECT_FLOAT_EQ(rotation.angle, 45.0f);
    EXPECT_EQ(light.GetPropertyHelp(light.GetTransformProperty(ZelTransform::ROTATE_ANGLE)), "");

    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(Prop(light, "Light:Type")->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Point light", "Directional light", "Spot light"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2}));
    // The same two vectors are passed again, so GetOptions must replace their contents; appending
    // would leave six entries instead of three.
    ASSERT_TRUE(Prop(light, "Icon:Show influence")->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Never", "When selected", "Always"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(ZelLightTest, IdentityAndSceneRole)
{
    ZelLight light;
    // Checked first, while construction is the only thing that can have written to the console;
    // the text is printed on failure.
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
    EXPECT_STREQ(light.GetName(), "Light");
    EXPECT_STREQ(light.GetTypeName(), "Light");
    const ZelGuid guid = light.GetClassId();
    EXPECT_EQ(guid.m_auiData[0], 0xB8C41D0Au);
    EXPECT_EQ(guid.m_auiData[1], 0x43974921u);
    EXPECT_EQ(guid.m_auiData[2], 0x46199DBFu);
    EXPECT_EQ(guid.m_auiData[3], 0xB024E22Eu);
    EXPECT_EQ(light.GetObjectKind(), 4);
    // The light takes no part in the scene's extent: its bounds are invalid, its radius is zero
    // and it stays out of the bounds of others, yet it must still be drawn and never culled.
    EXPECT_FALSE(light.GetBounds().IsValid());
    EXPECT_EQ(light.GetRadius(), 0.0f);
    EXPECT_FALSE(light.IncludeInBounds());
    EXPECT_TRUE(light.Supports3DRendering());
    EXPECT_FALSE(light.IsCullable());
    EXPECT_TRUE(light.PrefersFrontOfParentList());
    // One icon texture for every light, never loaded.
    ZelLight other;
    ASSERT_NE(light.GetIconTexture(), nullptr);
    EXPECT_EQ(light.GetIconTexture(), other.GetIconTexture());
    EXPECT_FALSE(light.GetIconTexture()->IsLoaded());
    EXPECT_FLOAT_EQ(light.GetIntensity(), 1.0f);
    Prop(light, "Color:Scalar")->SetFloat(2.5);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 2.5f);
    // With the property gone the intensity falls back to 1.0 and does not keep the last value of
    // 2.5.
    light.DeleteProperty(Prop(light, "Color:Scalar"));
    EXPECT_FLOAT_EQ(light.GetIntensity(), 1.0f);
}

TEST_F(ZelLightTest, FloatColoursFollowThePackedProperties)
{
    ZelLight light;
    // The default ambient colour is 0xFFCECECE, and 0xCE is 206.
    EXPECT_NEAR(light.GetAmbientColor()[0], 206.0f / 255.0f, EPS);
    EXPECT_NEAR(light.GetAmbientColor()[3], 1.0f, EPS);
    Prop(light, "Color:Diffuse")->SetColor(0x80402010u); // alpha 0x80, blue 0x40, green 0x20, red 0x10
    // Recompute after the edit and before fetching the pointer, so that the float colours reflect
    // the new packed value.
    light.UpdateProperties();
    const float* pDiffuse = light.GetDiffuseColor();
    // The float array starts with red although red is the lowest byte of the packed value: 0x10 is
    // 16, so the first entry is 16/255, about 0.063.
    EXPECT_NEAR(pDiffuse[0], 16.0f / 255.0f, EPS);
    EXPECT_NEAR(pDiffuse[1], 32.0f / 255.0f, EPS);
    EXPECT_NEAR(pDiffuse[2], 64.0f / 255.0f, EPS);
    EXPECT_NEAR(pDiffuse[3], 128.0f / 255.0f, EPS);
    EXPECT_GE(m_app.ViewUpdateRequests(), 1);
}

TEST_F(ZelLightTest, EnableRulesFollowTheLightType)
{
    ZelLight light;
    const char* const apAttenuation[] = {"Attenuation:Constant", "Attenuation:Linear", "Attenuation:Quadratic"};
    const char* const apSpot[] = {"Spotlight:Angle", "Spotlight:Focus"};
    // Types are 0 point, 1 directional, 2 spot. The directional case comes first and last: the
    // second time it must switch off again what the spot and point cases switched on.
    struct
    {
        int nType;
        bool bAttenuation;
        bool bSpot;
    } const aCases[] = {{1, false, false}, {2, true, true}, {0, true, false}, {1, false, false}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nType);
        Prop(light, "Light:Type")->SetInt(c.nType);
        // The enabled flags follow the type at the recomputation, so this has to come before the
        // checks.
        light.UpdateProperties();
        for (const char* pName : apAttenuation)
            EXPECT_EQ(Prop(light, pName)->IsEnabled(), c.bAttenuation) << pName;
        for (const char* pName : apSpot)
            EXPECT_EQ(Prop(light, pName)->IsEnabled(), c.bSpot) << pName;
        // The copied settings are the process's: an earlier case may have copied.
        EXPECT_EQ(Prop(light, "Light Commands:Paste")->IsEnabled(), ZelLight::HasCopiedSettings());
        EXPECT_TRUE(Prop(light, "Light Commands:Copy")->IsEnabled());
    }
}

TEST_F(ZelLightTest, PropertyBarListsColoursScalarCommandsAndRotationOnly)
{
    ZelLight light;
    // The same questions are asked through a base reference as well, because code that only knows
    // the base class must get the light's answers and not the base's defaults.
    const CVerdaxionBaseObject& base = light;
    for (ZelProperty* pProperty : light.GetPropertyList())
    {
        const std::string strName = pProperty->GetName();
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        const bool bListed = strName.rfind("Color:", 0) == 0 || strName.rfind("Light Commands:", 0) == 0 ||
                             strName.rfind("Transform:Rotation:", 0) == 0;
        EXPECT_EQ(light.IsPropertyEnabled(pProperty), bListed) << strName;
        EXPECT_EQ(base.IsPropertyEnabled(pProperty), bListed) << strName;
    }
    EXPECT_FALSE(base.HasRandomizeButton(Prop(light, "Color:Scalar")));
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups;
    base.GetPropertyGroups(groups);
    EXPECT_TRUE(groups.empty());
}

TEST_F(ZelLightTest, ActionsAreCopyPasteAndTheRotationReset)
{
    ZelLight light;
    EXPECT_TRUE(light.IsActionProperty(Prop(light, "Light Commands:Copy")));
    EXPECT_TRUE(light.IsActionProperty(Prop(light, "Light Commands:Paste")));
    ZelProperty* pReset = light.GetTransformProperty(ZelTransform::ROTATE_RESET);
    ASSERT_NE(pReset, nullptr);
    EXPECT_TRUE(light.IsActionProperty(pReset));
    EXPECT_FALSE(light.IsActionProperty(Prop(light, "Color:Scalar")));

    // Moves the rotation away from its default, so the reset has something to restore.
    light.SetRotation(ZelAxisAngle(0.0f, 1.0f, 0.0f, 10.0f));
    m_app.ClearRecords();
    light.DoAction(pReset);
    const ZelAxisAngle rotation = light.GetRotation();
    // The reset returns to the light's own default of 45 degrees about x, not to a zero rotation.
    EXPECT_FLOAT_EQ(rotation.x, 1.0f);
    EXPECT_FLOAT_EQ(rotation.angle, 45.0f);
    EXPECT_EQ(m_app.RedrawRequests(), 1);
    EXPECT_TRUE(m_app.UndoPushes().empty());

    // A plain property is no action.
    light.DoAction(Prop(light, "Color:Scalar"));
    // Still 1, the request made by the reset: the plain property caused no further redraw.
    EXPECT_EQ(m_app.RedrawRequests(), 1);
}

TEST_F(ZelLightTest, GlSettingsByType)
{
    ZelLight light;
    // No UpdateProperties call follows these edits, so GetGlSettings has to work from the current
    // property values.
    Prop(light, "Attenuation:Linear")->SetFloat(0.5);
    Prop(light, "Spotlight:Angle")->SetFloat(30.0);
    Prop(light, "Spotlight:Focus")->SetFloat(0.5);

    Prop(light, "Light:Type")->SetInt(2);
    ZelLightGlSettings spot = light.GetGlSettings();
    EXPECT_TRUE(spot.bValidType);
    EXPECT_TRUE(spot.bSpot);
    EXPECT_FLOAT_EQ(spot.fSpotCutoff, 30.0f);
    // A focus of 0.5 gives 64, the middle of OpenGL's exponent range of 0 to 128.
    EXPECT_FLOAT_EQ(spot.fSpotExponent, 64.0f);
    EXPECT_EQ(spot.afSpotDirection[2], -1.0f);
    // In OpenGL a fourth coordinate of 1 makes the light positional, with the position in the
    // first three.
    EXPECT_EQ(spot.afPosition[3], 1.0f);
    EXPECT_FLOAT_EQ(spot.fConstantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(spot.fLinearAttenuation, 0.5f);
    EXPECT_NEAR(spot.afAmbient[0], 206.0f / 255.0f, EPS);

    Prop(light, "Light:Type")->SetInt(0);
    const ZelLightGlSettings point = light.GetGlSettings();
    EXPECT_FALSE(point.bSpot);
    // 180 is OpenGL's special cutoff for light in all directions, so the angle of 30 set above
    // must not leak into a point light.
    EXPECT_EQ(point.fSpotCutoff, 180.0f);
    EXPECT_EQ(point.afPosition[2], 0.0f);
    EXPECT_EQ(point.afPosition[3], 1.0f);

    Prop(light, "Light:Type")->SetInt(1);
    const ZelLightGlSettings directional = light.GetGlSettings();
    EXPECT_EQ(directional.fSpotCutoff, 180.0f);
    EXPECT_EQ(directional.afPosition[2], 1.0f);
    // A fourth coordinate of 0 makes the light directional; the first three then point towards the
    // light, here along +z.
    EXPECT_EQ(directional.afPosition[3], 0.0f);

    // The type has no clamp in the property table, so 5 is stored as it is. GetGlSettings has to
    // flag it, since only 0 to 2 have a meaning.
    Prop(light, "Light:Type")->SetInt(5);
    EXPECT_FALSE(light.GetGlSettings().bValidType);
}

TEST_F(ZelLightTest, CopyThenPasteCarriesColoursScalarAndRotationButNotTheType)
{
    ZelLight source;
    // The three colours differ from each other and from the defaults, and one is fully zero, so a
    // swapped or skipped colour shows after the paste.
    Prop(source, "Color:Ambient")->SetColor(0xFF010203u);
    Prop(source, "Color:Diffuse")->SetColor(0x80FF7F00u);
    Prop(source, "Color:Specular")->SetColor(0x00000000u);
    Prop(source, "Color:Scalar")->SetFloat(3.25);
    // Differs from the default of 1, so that a type wrongly carried over would be visible in the
    // last check.
    Prop(source, "Light:Type")->SetInt(2);
    source.SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 30.0f));

    ZelLight target;
    // Cleared after both lights exist, so the counts below cover only the copy and what follows
    // it.
    m_app.ClearRecords();
    source.DoAction(Prop(source, "Light Commands:Copy"));
    EXPECT_TRUE(ZelLight::HasCopiedSettings());
    EXPECT_TRUE(Prop(source, "Light Commands:Paste")->IsEnabled());
    EXPECT_EQ(m_app.PropertyBarRefreshes().size(), 1u);
    // Another light enables its Paste at its next recomputation.
    Prop(target, "Color:Scalar")->SetFloat(0.5);
    target.UpdateProperties();
    EXPECT_TRUE(Prop(target, "Light Commands:Paste")->IsEnabled());

    target.DoAction(Prop(target, "Light Commands:Paste"));
    // One push for the whole paste: colours, scalar and rotation then come back in a single undo
    // step.
    const std::vector<RecordingSysApp::UndoPush> pushes = m_app.UndoPushes();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].m_pObject, &target);
    EXPECT_EQ(pushes[0].m_strDescription, "paste light");
    EXPECT_FALSE(pushes[0].m_bCreated);

    for (const char* pName : {"Color:Ambient", "Color:Diffuse", "Color:Specular"})
        EXPECT_EQ(Prop(target, pName)->GetColor(), Prop(source, pName)->GetColor()) << pName;
    EXPECT_DOUBLE_EQ(Prop(target, "Color:Scalar")->GetFloat(), 3.25);
    const ZelAxisAngle rotation = target.GetRotation();
    EXPECT_NEAR(rotation.z, 1.0f, EPS);
    EXPECT_NEAR(rotation.angle, 30.0f, 1.0e-3f);
    // Still the target's default, although the source was set to 2 before the copy.
    EXPECT_EQ(Prop(target, "Light:Type")->GetInt(), 1);
}

// A renderer that records what the light asks of it.
class RecordingLightRenderer : public ZelLightRenderer
{
public:
    // Registers itself on construction, so creating one is all a test has to do for its lights to
    // reach it.
    RecordingLightRenderer() { Install(this); }

    // Sets the loaded flag itself, because that flag is the renderer's to change and the tests
    // read it back through the light.
    void LoadResources(ZelLightResources& resources, const std::string& strAppDirectory) override
    {
        m_strAppDirectory = strAppDirectory;
        resources.bLoaded = true;
        ++m_nLoads;
    }
    void FreeResources(ZelLightResources& resources) override
    {
        resources.bLoaded = false;
        ++m_nFrees;
    }
    void ApplyToGL(const ZelLightGlSettings& settings) override { m_applied.push_back(settings); }
    void Draw(ZelLight& light, const ZelLightView& view, bool bDrawGizmo) override
    {
        (void)light;
        m_vDraws.push_back(bDrawGizmo);
        m_lastView = view;
    }
    void DrawGizmo(ZelLight& light, const ZelLightView& view) override
    {
        (void)light;
        m_lastView = view;
        ++m_nGizmos;
    }

    std::string m_strAppDirectory;
    int m_nLoads = 0;
    int m_nFrees = 0;
    int m_nGizmos = 0;
    std::vector<ZelLightGlSettings> m_applied;
    // One entry for each Draw call, holding its gizmo flag. An empty list means the light decided
    // not to draw, so one comparison covers both the number of calls and the flag.
    std::vector<bool> m_vDraws;
    ZelLightView m_lastView;
};

// The tests' render contexts are the views themselves.
bool ReadTestView(const RenderContext* pContext, ZelLightView& view)
{
    // Undoes the cast in AsContext, so it is valid only for contexts made there. The view is
    // copied out, and later changes need another read.
    view = *reinterpret_cast<const ZelLightView*>(pContext);
    return true;
}

// The result is not a real RenderContext. It may only go to code that passes it on to ReadTestView
// or does not look inside, and the view must outlive the call.
RenderContext* AsContext(ZelLightView& view)
{
    return reinterpret_cast<RenderContext*>(&view);
}

// Makes the answer a plain member, so one test can switch guides on and off between draws without
// a new application object.
class GuideHidingSysApp : public RecordingSysApp
{
public:
    bool HideGuides() override { return m_bHide; }
    bool m_bHide = false;
};

// Each display call must be harmless without a renderer, even with a null context. The loaded flag
// stays false because only a renderer sets it.
TEST(ZelLightDrawTest, WithoutARendererNothingHappens)
{
    RecordingSysApp app;
    ZelLight light;
    light.LoadDisplayResources();
    light.Draw(0, false, nullptr);
    light.ApplyToGL();
    light.DrawGizmo(nullptr);
    light.FreeDisplayResources();
    EXPECT_FALSE(light.GetResources().bLoaded);
}

TEST(ZelLightDrawTest, DrawHonoursSuppressionHiddenGuidesAndTheGizmoMode)
{
    GuideHidingSysApp app;
    // Must be set before the resources are loaded, since the light hands this folder to the
    // renderer during that call.
    app.m_strAppDirectory = "/opt/verdaxion/bin";
    RecordingLightRenderer renderer;
    // The reader is shared by the whole process, so the test sets it back to null before it ends.
    ZelLight::SetViewReader(ReadTestView);

    ZelLight light;
    light.LoadDisplayResources();
    EXPECT_EQ(renderer.m_strAppDirectory, "/opt/verdaxion/bin");
    EXPECT_TRUE(light.GetResources().bLoaded);

    ZelLightView view;
    // Suppression and hidden guides prevent drawing even where mode 2 and a selection would ask
    // for the gizmo. Otherwise the light is drawn, and mode 0 never asks for the gizmo, mode 1
    // only for a selected light, and mode 2 also for an unselected one.
    struct
    {
        bool bSuppress;
        bool bHide;
        int nMode;
        bool bSelected;
        int nExpected; // -1 not drawn, else whether the gizmo is asked for
    } const aCases[] = {
        {true, false, 2, true, -1}, {false, true, 2, true, -1}, {false, false, 0, true, 0},
        {false, false, 1, false, 0}, {false, false, 1, true, 1},  {false, false, 2, false, 1},
    };
    for (const auto& c : aCases)
    {
        // Emptied for each case, so the comparison below sees this single draw and no earlier one.
        renderer.m_vDraws.clear();
        view.bSuppress = c.bSuppress;
        view.nGizmoMode = c.nMode;
        app.m_bHide = c.bHide;
        light.SetSelected(c.bSelected);
        light.Draw(0, false, AsContext(view));
        if (c.nExpected < 0)
            EXPECT_TRUE(renderer.m_vDraws.empty());
        else
            EXPECT_EQ(renderer.m_vDraws, std::vector<bool>{c.nExpected == 1});
    }

    // The context's values reach the renderer.
    view = ZelLightView();
    view.fFarClip = 123.0f;
    view.anViewport[2] = 640;
    light.DrawGizmo(AsContext(view));
    EXPECT_EQ(renderer.m_nGizmos, 1);
    EXPECT_EQ(renderer.m_lastView.fFarClip, 123.0f);
    EXPECT_EQ(renderer.m_lastView.anViewport[2], 640);

    light.ApplyToGL();
    ASSERT_EQ(renderer.m_applied.size(), 1u);
    // Type 1 is the default, as this light's type was never set.
    EXPECT_EQ(renderer.m_applied[0].nType, 1);

    light.FreeDisplayResources();
    EXPECT_EQ(renderer.m_nFrees, 1);
    ZelLight::SetViewReader(nullptr);
    // Without a reader the defaults hold: drawn, no gizmo.
    renderer.m_vDraws.clear();
    // Mode 2 would ask for the gizmo if the context were read, so the recorded false shows that it
    // was not.
    view.nGizmoMode = 2;
    light.Draw(0, false, AsContext(view));
    EXPECT_EQ(renderer.m_vDraws, std::vector<bool>{false});
}
} // namespace
