/*
 * Exercises CSplineProperty, which joins numbers, an enable mark, a combo index and two optional
 * curves: what its flags write to XML, how reading restores or bounds it, when a change clamps and
 * notifies, and how it evaluates. The fixture supplies a recording application, a property
 * container and an XML document. The document's cursor is shared state: Write leaves it on the
 * property's element, where ReadXml starts and must end. The application's busy switch holds back
 * clamping during a read. The last test compares evaluation on eight threads with a serial run.
 */
#include "CSplineProperty.h"

#include "DecimalCommaLocale.h"
#include "RandomTable.h"
#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"
#include "ZelBezierSpline.h"
#include "ZelMasterXMLInterface.h"
#include "ZelPropertyContainer.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Gives fixed answers to the identity queries; what the tests watch is the inherited update state,
// through NeedsUpdate and UpdateProperties.
class TestContainer : public ZelPropertyContainer
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Test"; }
    int GetObjectKind() const override { return 4; }
};

using Elements = XmlElements;

// The ASSERT lines stop at a null curve or unequal counts before anything is dereferenced or
// indexed, but they return from this helper only, so the calling test goes on. Tangents, which
// reading rescales to unit length, get an absolute tolerance instead of the few-ULP comparison.
void ExpectSamePoints(const ZelBezierSpline* a, const ZelBezierSpline* b)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->GetControlPoints().size(), b->GetControlPoints().size());
    for (size_t i = 0; i < a->GetControlPoints().size(); ++i)
    {
        const ZelBezierControlPoint& p = a->GetControlPoints()[i];
        const ZelBezierControlPoint& q = b->GetControlPoints()[i];
        EXPECT_FLOAT_EQ(p.x, q.x) << i;
        EXPECT_FLOAT_EQ(p.y, q.y) << i;
        EXPECT_NEAR(p.tangentX, q.tangentX, 1e-5f) << i;
        EXPECT_NEAR(p.tangentY, q.tangentY, 1e-5f) << i;
        EXPECT_FLOAT_EQ(p.length, q.length) << i;
    }
}

class SplineProperty : public ::testing::Test
{
protected:
    // Tests that build their elements by hand start under this root; those that call Write get a
    // new one there.
    void SetUp() override { m_xml.New("Model"); }

    // Hands the new property to the container; the returned pointer is for use only, and no test
    // deletes it.
    CSplineProperty* Add(const char* pName)
    {
        CSplineProperty* pProperty = new CSplineProperty(pName, &m_container);
        m_container.AddProperty(pProperty);
        return pProperty;
    }

    // Writes the property into a "SplineProperty" element and leaves the cursor
    // on that element.
    void Write(const CSplineProperty& property)
    {
        // A new document each time, so that elements from an earlier Write cannot mix with the
        // ones a test compares.
        m_xml.New("Model");
        m_xml.AddChild("SplineProperty");
        property.WriteXml(m_xml);
    }

    // Declared first, so it is constructed before the container and the document and destroyed
    // after both.
    RecordingSysApp m_app;
    TestContainer m_container;
    ZelMasterXMLInterface m_xml;
};

// The two default flags account for the three elements written at the end: kHasValue gives Value,
// while kHasParentLevel gives both ParentLevel and ParentCascade.
TEST_F(SplineProperty, NewPropertyDefaults)
{
    CSplineProperty* pProperty = Add("Spine:Length");
    EXPECT_EQ(pProperty->GetType(), static_cast<uint32_t>(ZEL_TYPE_REAL));
    EXPECT_TRUE(pProperty->IsPersistent());
    EXPECT_EQ(pProperty->GetCurveValue(), 1.0f);
    EXPECT_EQ(pProperty->GetVariance(), 0.0f);
    EXPECT_EQ(pProperty->GetParentLevel(), 0u);
    EXPECT_EQ(pProperty->GetFlagsA(), CSplineProperty::kHasValue);
    EXPECT_EQ(pProperty->GetFlagsB(), CSplineProperty::kHasParentLevel);
    EXPECT_EQ(pProperty->GetParentCurve(), nullptr);
    EXPECT_EQ(pProperty->GetProfileCurve(), nullptr);
    float minimum = 0, maximum = 0;
    EXPECT_EQ(pProperty->GetValueClamp(minimum, maximum), 0);
    EXPECT_EQ(minimum, -FLT_MAX);
    EXPECT_EQ(maximum, FLT_MAX);
    // Both start away from the expected 0 and 8, so a call that left its outputs untouched would
    // fail.
    uint32_t levelMinimum = 1, levelMaximum = 0;
    pProperty->GetParentLevelClamp(levelMinimum, levelMaximum);
    EXPECT_EQ(levelMinimum, 0u);
    EXPECT_EQ(levelMaximum, 8u);

    Write(*pProperty);
    EXPECT_EQ(ChildElements(m_xml), (Elements{{"Value", "1"}, {"ParentLevel", "0"}, {"ParentCascade", "0"}}));
}

TEST_F(SplineProperty, EachFlagWritesItsElement)
{
    struct Case
    {
        uint8_t flagsA, flagsB;
        std::vector<std::string> names;
    };
    // Names are compared in sequence, so the last row, with all flags set, also fixes the order in
    // which the elements are written.
    const Case cases[] = {
        {0, 0, {}},
        {CSplineProperty::kHasValue, 0, {"Value"}},
        {CSplineProperty::kHasVariance, 0, {"Variance"}},
        {CSplineProperty::kHasEnable, 0, {"Enabled"}},
        {0, CSplineProperty::kHasParentLevel, {"ParentLevel", "ParentCascade"}},
        {0, CSplineProperty::kHasEnabledCombo, {"EnabledCombo"}},
        {CSplineProperty::kHasParentCurve, 0, {"ParentSpline"}},
        {CSplineProperty::kHasProfileCurve, 0, {"ProfileSpline"}},
        // Flags that only shape editors and evaluation write nothing.
        {CSplineProperty::kProfileIsDistribution | CSplineProperty::kClampParent | CSplineProperty::kClampProfile,
         CSplineProperty::kEnabled | CSplineProperty::kRounded | CSplineProperty::kParentAltColor |
             CSplineProperty::kProfileAltColor | CSplineProperty::kNoVariance | CSplineProperty::kLabelIsLink,
         {}},
        {0xFF, 0xFF,
         {"Value", "Variance", "Enabled", "ParentLevel", "ParentCascade", "EnabledCombo", "ParentSpline",
          "ProfileSpline"}},
    };
    for (const Case& c : cases)
    {
        // Given the container but not passed to AddProperty, unlike the properties from Add, so it
        // can live on the stack and end with its case.
        CSplineProperty property("Curve", &m_container);
        property.SetAllFlags(c.flagsA, c.flagsB);
        // Both curves exist in every row, which leaves the flags alone to decide whether they are
        // written. Creating a curve must not set its flag either, or the first row would write two
        // elements.
        property.EnableParentSpline();
        property.EnableProfileSpline();
        Write(property);
        EXPECT_EQ(NamesOf(ChildElements(m_xml)), c.names)
            << "flags " << int(c.flagsA) << " " << int(c.flagsB);
    }

    // A curve flag without the curve writes nothing for it.
    CSplineProperty bare("Curve", &m_container);
    bare.SetAllFlags(CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve, 0);
    Write(bare);
    EXPECT_TRUE(ChildElements(m_xml).empty());
}

TEST_F(SplineProperty, AllMembersRoundTrip)
{
    CSplineProperty* pSource = Add("Source");
    pSource->SetAllFlags(0xFF, 0xFF);
    // Each number here differs from what a missing element reads as (1 for the value, 0 for the
    // others), so a member lost on the way cannot pass by chance.
    pSource->SetCurveValue(2.5f);
    pSource->SetVariance(0.25f);
    pSource->SetCurveEnabled(true);
    pSource->SetParentLevel(3);
    pSource->SetParentCascade(-1.5f);
    pSource->SetEnabledCombo(2);
    ZelBezierSpline parent;
    parent.SetPreset(9);
    ZelBezierSpline profile;
    profile.SetPreset(13);
    pSource->SetParentCurve(parent);
    pSource->SetProfileCurve(profile);

    Write(*pSource);
    // ReadXml descends into child elements; the name taken here shows afterwards that it climbed
    // back to where it began.
    const std::string before = m_xml.GetCurrentName();

    CSplineProperty* pTarget = Add("Target");
    // The target starts without kEnabled, so the true found after reading has to come from the
    // Enabled element.
    pTarget->SetAllFlags(0xFF, 0xFF & ~CSplineProperty::kEnabled);
    pTarget->ReadXml(m_xml);
    EXPECT_EQ(m_xml.GetCurrentName(), before);

    EXPECT_EQ(pTarget->GetCurveValue(), 2.5f);
    EXPECT_EQ(pTarget->GetVariance(), 0.25f);
    EXPECT_TRUE(pTarget->IsCurveEnabled());
    EXPECT_EQ(pTarget->GetParentLevel(), 3u);
    EXPECT_EQ(pTarget->GetParentCascade(), -1.5f);
    EXPECT_EQ(pTarget->GetEnabledCombo(), 2);
    ExpectSamePoints(pTarget->GetParentCurve(), pSource->GetParentCurve());
    ExpectSamePoints(pTarget->GetProfileCurve(), pSource->GetProfileCurve());

    // False survives as well.
    pSource->SetCurveEnabled(false);
    Write(*pSource);
    pTarget->ReadXml(m_xml);
    EXPECT_FALSE(pTarget->IsCurveEnabled());
}

TEST_F(SplineProperty, NumbersUseADotUnderACommaLocale)
{
    // With a decimal comma in force, locale-bound formatting would write 2.5 as "2,5", and
    // locale-bound parsing of "2.5" would stop at the dot and give 2.
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetCurveValue(2.5f);
    pProperty->SetParentCascade(0.75f);
    Write(*pProperty);
    const Elements elements = ChildElements(m_xml);
    CSplineProperty* pRead = Add("Read");
    pRead->ReadXml(m_xml);
    // Writing and reading are both done by now; the checks and their messages run under the usual
    // locale again.
    locale.Restore();
    EXPECT_EQ(elements, (Elements{{"Value", "2.5"}, {"ParentLevel", "0"}, {"ParentCascade", "0.75"}}));
    EXPECT_EQ(pRead->GetCurveValue(), 2.5f);
    EXPECT_EQ(pRead->GetParentCascade(), 0.75f);
}

TEST_F(SplineProperty, ReadingControlPoints)
{
    m_xml.AddChild("SplineProperty");
    m_xml.AddChild("ParentSpline");
    m_xml.AddChild("ControlPoint");
    m_xml.WriteFloat("X", 0.5f);
    m_xml.WriteFloat("Y", 0.25f);
    m_xml.ToParent();
    // A foreign element that also holds an X must be passed over: two points come out below, not
    // three.
    m_xml.AddChild("Comment");
    m_xml.WriteFloat("X", 0.9f);
    m_xml.ToParent();
    m_xml.AddChild("ControlPoint");
    m_xml.WriteFloat("X", 1.0f);
    m_xml.WriteFloat("TangentX", 3.0f);
    m_xml.WriteFloat("TangentY", 4.0f);
    m_xml.WriteFloat("Length", 0.2f);
    m_xml.ToParent();
    // Leaves ParentSpline too, so that ProfileSpline is added beside it and not inside it.
    m_xml.ToParent();
    // An empty profile element empties the curve.
    m_xml.AddChild("ProfileSpline");
    m_xml.ToParent();

    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetAllFlags(CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve, 0);
    // The profile gets its default curve first, which evaluates to 1, so that there is something
    // to empty. The parent curve is left for ReadXml to create.
    pProperty->EnableProfileSpline();
    pProperty->ReadXml(m_xml);
    EXPECT_EQ(m_xml.GetCurrentName(), "SplineProperty");

    const ZelBezierSpline* pParent = pProperty->GetParentCurve();
    ASSERT_NE(pParent, nullptr);
    ASSERT_EQ(pParent->GetControlPoints().size(), 2u);
    const ZelBezierControlPoint& first = pParent->GetControlPoints()[0];
    EXPECT_EQ(first.x, 0.5f);
    EXPECT_EQ(first.y, 0.25f);
    // A point without tangent or length elements reads as the unit tangent (1, 0) with a length of
    // 0.001.
    EXPECT_EQ(first.tangentX, 1.0f);
    EXPECT_EQ(first.tangentY, 0.0f);
    EXPECT_EQ(first.length, 0.001f);
    const ZelBezierControlPoint& second = pParent->GetControlPoints()[1];
    EXPECT_EQ(second.y, 0.0f);
    // The tangent (3, 4) has length 5 and is scaled to unit length: 3 / 5 = 0.6 and 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(second.tangentX, 0.6f);
    EXPECT_FLOAT_EQ(second.tangentY, 0.8f);
    EXPECT_EQ(second.length, 0.2f);

    ASSERT_NE(pProperty->GetProfileCurve(), nullptr);
    EXPECT_TRUE(pProperty->GetProfileCurve()->GetControlPoints().empty());
    // An empty profile answers 0 itself; only a missing one falls back to the parent curve, as the
    // Evaluate test shows.
    EXPECT_EQ(pProperty->Evaluate(0.5f, nullptr, true), 0.0f);
}

TEST_F(SplineProperty, MissingElementsGiveDefaultsAndKeepCurves)
{
    m_xml.AddChild("SplineProperty");
    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetAllFlags(0xFF, 0xFF);
    pProperty->SetCurveValue(4.0f);
    pProperty->SetVariance(0.5f);
    pProperty->SetCurveEnabled(true);
    pProperty->SetParentLevel(2);
    pProperty->SetParentCascade(1.0f);
    pProperty->SetEnabledCombo(1);
    ZelBezierSpline* pParent = pProperty->EnableParentSpline();
    pParent->SetPreset(10);
    // The element has no children. Numbers do not keep what was set but return to defaults (4
    // becomes 1), whereas the parent curve stays the same object with its three points, and no
    // profile is created although its flag is set.
    pProperty->ReadXml(m_xml);
    EXPECT_EQ(pProperty->GetCurveValue(), 1.0f);
    EXPECT_EQ(pProperty->GetVariance(), 0.0f);
    EXPECT_FALSE(pProperty->IsCurveEnabled());
    EXPECT_EQ(pProperty->GetParentLevel(), 0u);
    EXPECT_EQ(pProperty->GetParentCascade(), 0.0f);
    EXPECT_EQ(pProperty->GetEnabledCombo(), 0);
    EXPECT_EQ(pProperty->GetParentCurve(), pParent);
    EXPECT_EQ(pParent->GetControlPoints().size(), 3u);
    EXPECT_EQ(pProperty->GetProfileCurve(), nullptr);
}

TEST_F(SplineProperty, LevelsAndComboIndicesFromFilesStayInRange)
{
    struct Case
    {
        const char* levelText;
        uint32_t level;
        const char* comboText;
        int combo;
    };
    // The two members treat bad input differently: a level is clamped to 0..8, so 9 gives 8 and -1
    // gives 0, while a combo index outside 0..2 falls back to 0. The level 4000000000 does not fit
    // a signed 32-bit integer and must still end at 8, not at 0.
    const Case cases[] = {
        {"5", 5, "1", 1}, {"8", 8, "2", 2}, {"9", 8, "3", 0}, {"-1", 0, "-1", 0}, {"4000000000", 8, "99", 0},
    };
    // Busy, as during document reading, when Changed does not clamp: the bounds checked here have
    // to come from ReadXml itself.
    m_app.m_bActiveViewBusy = true;
    for (const Case& c : cases)
    {
        m_xml.New("Model");
        m_xml.AddChild("SplineProperty");
        m_xml.WriteString("ParentLevel", c.levelText);
        m_xml.WriteString("EnabledCombo", c.comboText);
        CSplineProperty property("Curve", &m_container);
        property.SetAllFlags(CSplineProperty::kHasValue,
                             CSplineProperty::kHasParentLevel | CSplineProperty::kHasEnabledCombo);
        property.ReadXml(m_xml);
        EXPECT_EQ(property.GetParentLevel(), c.level) << c.levelText;
        EXPECT_EQ(property.GetEnabledCombo(), c.combo) << c.comboText;
    }
}

TEST_F(SplineProperty, ChangedClampsOutsideDocumentReading)
{
    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetValueClamp(0.0f, 10.0f);
    pProperty->SetVarianceClamp(0.0f, 1.0f);
    float minimum = 0, maximum = 0;
    // A property without value bounds answers 0 here; with both ends set it answers 3.
    EXPECT_EQ(pProperty->GetValueClamp(minimum, maximum), 3);

    m_xml.AddChild("SplineProperty");
    m_xml.WriteDouble("Value", 12.0);
    m_app.m_bActiveViewBusy = true;
    pProperty->ReadXml(m_xml);
    // The 12 from the document stays above the maximum of 10 for as long as the view is busy.
    EXPECT_EQ(pProperty->GetCurveValue(), 12.0f);

    m_app.m_bActiveViewBusy = false;
    // No new value is set in between: this call alone brings the stored 12 down to 10.
    pProperty->Changed();
    EXPECT_EQ(pProperty->GetCurveValue(), 10.0f);

    pProperty->SetCurveValue(-3.0f);
    pProperty->SetVariance(4.0f);
    pProperty->SetParentLevel(9);
    // One call bounds all three members: -3 rises to 0, the variance 4 falls to 1, and level 9
    // falls to the default top of 8.
    pProperty->Changed();
    EXPECT_EQ(pProperty->GetCurveValue(), 0.0f);
    EXPECT_EQ(pProperty->GetVariance(), 1.0f);
    EXPECT_EQ(pProperty->GetParentLevel(), 8u);

    // Replaces the default range of 0 to 8, so that a level of 0, valid until now, rises to 2.
    pProperty->SetParentLevelClamp(2, 5);
    pProperty->SetParentLevel(0);
    pProperty->Changed();
    EXPECT_EQ(pProperty->GetParentLevel(), 2u);
}

TEST_F(SplineProperty, ChangedNotifiesContainerAndViews)
{
    CSplineProperty* pProperty = Add("Curve");
    // Clears the marks left by adding the property; with the records emptied as well, whatever
    // shows up below was caused by the Changed call.
    m_container.UpdateProperties();
    ASSERT_FALSE(m_container.NeedsUpdate());
    ASSERT_FALSE(pProperty->IsChanged());
    m_app.ClearRecords();

    pProperty->Changed();
    EXPECT_TRUE(m_container.NeedsUpdate());
    EXPECT_TRUE(pProperty->IsChanged());
    EXPECT_EQ(m_app.ViewUpdateRequests(), 1);

    m_container.UpdateProperties();
    pProperty->SetEnabledCombo(0);  // unchanged: no notice
    EXPECT_FALSE(m_container.NeedsUpdate());
    pProperty->SetEnabledCombo(2);
    EXPECT_TRUE(m_container.NeedsUpdate());
    // One request from Changed and one from setting the combo index to 2; setting it to the 0 it
    // already had asked for none.
    EXPECT_EQ(m_app.ViewUpdateRequests(), 2);

    // Without a container or an application nothing breaks.
    CSplineProperty loose("Loose", nullptr);
    m_app.Uninstall();
    // Neither a container nor an application is there to be told, yet the level must still be
    // clamped, from 20 to 8.
    loose.SetParentLevel(20);
    loose.Changed();
    EXPECT_EQ(loose.GetParentLevel(), 8u);
}

TEST_F(SplineProperty, CurvesAreCreatedAtTheirDefaults)
{
    CSplineProperty* pProperty = Add("Curve");
    // Without this the container could still be due for an update from adding the property, and
    // the check after creating the curves would mean nothing.
    m_container.UpdateProperties();
    ZelBezierSpline* pParent = pProperty->EnableParentSpline();
    ZelBezierSpline* pProfile = pProperty->EnableProfileSpline();
    EXPECT_FALSE(m_container.NeedsUpdate());  // creating is not an edit
    // Asking again gives the existing curve, so earlier pointers stay good and an edited curve is
    // not reset.
    EXPECT_EQ(pProperty->EnableParentSpline(), pParent);
    // A new parent curve returns its input, and a new profile is level at 1, so neither alters a
    // result until it is edited.
    EXPECT_EQ(pParent->Evaluate(0.3f), 0.3f);
    EXPECT_EQ(pProfile->Evaluate(0.3f), 1.0f);

    ZelBezierSpline bump;
    bump.SetPreset(10);
    // The points go into the curve that exists already, so pProfile stays valid; unlike creating a
    // curve, this counts as an edit.
    pProperty->SetProfileCurve(bump);
    EXPECT_EQ(pProperty->GetProfileCurve(), pProfile);
    EXPECT_EQ(pProfile->GetControlPoints().size(), 3u);
    EXPECT_TRUE(m_container.NeedsUpdate());
}

TEST_F(SplineProperty, Evaluate)
{
    CSplineProperty* pProperty = Add("Curve");
    EXPECT_EQ(pProperty->Evaluate(0.5f), 0.0f);  // no curve

    pProperty->SetCurveValue(2.0f);
    ZelBezierSpline* pParent = pProperty->EnableParentSpline();
    // The new parent curve gives 0.25 back, and the value multiplies it: 0.25 * 2 = 0.5.
    EXPECT_EQ(pProperty->Evaluate(0.25f), 0.5f);
    // The profile form without a profile curve reads the parent curve raw.
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, true), 0.25f);

    ZelBezierSpline* pProfile = pProperty->EnableProfileSpline();
    pProfile->SetPreset(4);
    // The profile form leaves the value of 2 out: 0.75 is the bare curve.
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, true), 0.75f);
    ZelBezierSpline one;
    one.SetPreset(1);
    // The extra curve is added to the profile, 0.75 + 1 = 1.75, which the profile clamp then cuts
    // to 1.
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, true, &one), 1.75f);
    pProperty->SetFlagsA(CSplineProperty::kClampProfile, true);
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, true, &one), 1.0f);

    // The parent clamp applies before the value.
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, false, &one), 2.5f);
    pProperty->SetFlagsA(CSplineProperty::kClampParent, true);
    // Unclamped, (0.25 + 1) * 2 is 2.5. Clamping the sum first gives 1 * 2 = 2; clamping last
    // would give 1.
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, false, &one), 2.0f);

    pProperty->SetFlagsB(CSplineProperty::kRounded, true);
    // 0.25 * 2 is 0.5, and a half rounds up to 1.
    EXPECT_EQ(pProperty->Evaluate(0.25f), 1.0f);
    EXPECT_EQ(pProperty->Evaluate(0.25f, nullptr, true), 0.75f);  // the profile form is not rounded
    (void)pParent;
}

TEST_F(SplineProperty, VarianceDrawsFromTheCursor)
{
    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetFlagsA(CSplineProperty::kHasVariance, true);
    pProperty->SetCurveValue(2.0f);
    pProperty->SetVariance(0.5f);
    // This preset evaluates to 1 at the position asked, so the expected results consist of the
    // value and the draw alone.
    pProperty->EnableParentSpline()->SetPreset(1);

    // The cursor moves before the draw and wraps at the table's end: from 9999 it goes to 0, and
    // entry 0 is the one used. With a variance of 0.5 the entry enters unscaled, as 2 - 0.5 +
    // entry.
    uint32_t cursor = 9999;
    EXPECT_FLOAT_EQ(pProperty->Evaluate(0.4f, &cursor), 2.0f - 0.5f + RandomTable[0]);
    EXPECT_EQ(cursor, 0u);
    EXPECT_FLOAT_EQ(pProperty->Evaluate(0.4f, &cursor), 2.0f - 0.5f + RandomTable[1]);
    EXPECT_EQ(cursor, 1u);

    // No draw without a cursor, with the no-variance mark, or in the profile form.
    EXPECT_EQ(pProperty->Evaluate(0.4f), 2.0f);
    // With no profile curve this reads the parent curve raw, hence 1 and not the 2 of the line
    // before.
    EXPECT_EQ(pProperty->Evaluate(0.4f, &cursor, true), 1.0f);
    EXPECT_EQ(cursor, 1u);
    pProperty->SetFlagsB(CSplineProperty::kNoVariance, true);
    EXPECT_EQ(pProperty->Evaluate(0.4f, &cursor), 2.0f);
    EXPECT_EQ(cursor, 1u);
    // Lifted again so that the missing kHasVariance flag is the only thing left to stop the draw;
    // the variance itself is still 0.5.
    pProperty->SetFlagsB(CSplineProperty::kNoVariance, false);
    pProperty->SetFlagsA(CSplineProperty::kHasVariance, false);
    EXPECT_EQ(pProperty->Evaluate(0.4f, &cursor), 2.0f);
    EXPECT_EQ(cursor, 1u);
}

TEST_F(SplineProperty, ProfileSampling)
{
    CSplineProperty* pProperty = Add("Curve");
    uint32_t cursor = 5;
    ZelBezierPoint position{0.5f, 0.5f};
    // The lone 7 is a marker: a call that touched the list without a profile curve would show.
    std::vector<float> distribution{7.0f};
    // A failed draw must leave both the cursor and the position as they were, so a caller's
    // sequence does not shift.
    EXPECT_FALSE(pProperty->RandomPositionOnProfile(cursor, position));
    EXPECT_EQ(cursor, 5u);
    EXPECT_EQ(position.x, 0.5f);
    EXPECT_EQ(pProperty->ProfileInverse(0.5f), 0.0f);
    pProperty->ProfileDistribution(4, distribution);
    EXPECT_EQ(distribution, std::vector<float>{7.0f});

    pProperty->EnableProfileSpline();
    EXPECT_TRUE(pProperty->RandomPositionOnProfile(cursor, position));
    EXPECT_EQ(cursor, 6u);
    // The default profile is level at 1, so all positions weigh the same and half of the weight
    // lies to the left of 0.5.
    EXPECT_NEAR(pProperty->ProfileInverse(0.5f), 0.5f, 2e-3f);
    pProperty->ProfileDistribution(1, distribution);
    // One step gives two entries, its ends 0 and 1, and they replace the 7 instead of following
    // it.
    EXPECT_EQ(distribution, (std::vector<float>{0.0f, 1.0f}));
}

// Compute workers evaluate one property at once, each with its own cursor.
TEST_F(SplineProperty, ParallelEvaluationMatchesSerial)
{
    CSplineProperty* pProperty = Add("Curve");
    pProperty->SetFlagsA(CSplineProperty::kHasVariance, true);
    pProperty->SetVariance(0.3f);
    pProperty->EnableParentSpline()->SetPreset(9);
    pProperty->EnableProfileSpline()->SetPreset(12);

    // A twin with the same settings takes the serial run, so pProperty is first evaluated inside
    // the parallel region, and anything it prepared on first use would be raced for there.
    CSplineProperty* pReference = Add("Reference");
    pReference->SetFlagsA(CSplineProperty::kHasVariance, true);
    pReference->SetVariance(0.3f);
    pReference->EnableParentSpline()->SetPreset(9);
    pReference->EnableProfileSpline()->SetPreset(12);
    std::vector<float> serial;
    // The threads start their cursors at 100 too and so draw the same table entries; the profile
    // form takes no draw and leaves the cursor alone.
    uint32_t serialCursor = 100;
    for (int i = 0; i <= 500; ++i)
    {
        const float x = static_cast<float>(i) / 500.0f;
        serial.push_back(pReference->Evaluate(x, &serialCursor));
        serial.push_back(pReference->Evaluate(x, nullptr, true));
    }

    // Sized before the threads start: each one appends only to its own entry, so no lock is needed
    // and the outer vector never moves.
    std::vector<std::vector<float>> results(8);
#pragma omp parallel num_threads(8)
    {
        const int thread = omp_get_thread_num();
        if (thread < 8)
        {
            uint32_t cursor = 100;
            for (int i = 0; i <= 500; ++i)
            {
                const float x = static_cast<float>(i) / 500.0f;
                results[thread].push_back(pProperty->Evaluate(x, &cursor));
                results[thread].push_back(pProperty->Evaluate(x, nullptr, true));
            }
        }
    }
    // Checked after the region, on one thread, and without tolerance: equal inputs and draws must
    // give exactly equal floats.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[t], serial) << "thread " << t;
}

} // namespace
