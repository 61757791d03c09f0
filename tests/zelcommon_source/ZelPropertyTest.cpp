/*
 * Checks how a property stores, compares, limits and reports its value, and when a change reaches
 * the container that owns it. The tests in the fixture share its console-recording app and a
 * container named "Tree" whose recomputations are counted. A typical test creates properties in
 * that container, runs an edit, then reads back the value, the need-update state, the counter or
 * the console text. Edits judged by their notice first bring the container up to date, since a
 * mark left by an earlier edit would look like a new one.
 */
#include "RecordingSysApp.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
// A container that counts its recomputations.
class CountingContainer : public ZelPropertyContainer
{
public:
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{9, 9, 9, 9}}; }
    const char* GetTypeName() const override { return "Counting"; }
    // The counter is the sole effect, so a test can compare it before and after a call to see
    // whether that call caused a recomputation.
    void UpdateFromProperties() override { ++m_nUpdates; }

    int m_nUpdates = 0;
};

class ZelPropertyTest : public ::testing::Test
{
protected:
    // The name becomes the front part of full names, as in "Tree.Label", which the warning and
    // naming tests compare letter by letter.
    void SetUp() override { m_container.SetName("Tree"); }

    // Runs the edit and tells whether it marked the container (a notice).
    bool Notified(ZelProperty* pProperty, const std::function<void()>& edit)
    {
        m_container.UpdateProperties(); // clears need-update and changed bits
        edit();
        const bool bMarked = m_container.NeedsUpdate();
        // Both flags must agree: a stored edit marks the container and the property, a skipped
        // edit neither. The property passed in must therefore be the one the edit touches.
        EXPECT_EQ(bMarked, pProperty->IsChanged());
        return bMarked;
    }

    // Members are built in this order and destroyed in reverse, so the app exists for the
    // container's whole life.
    RecordingSysApp m_app;
    CountingContainer m_container;
};

TEST_F(ZelPropertyTest, NewPropertiesStartAtTheirTypesDefaults)
{
    struct Case
    {
        uint32_t uiType;
        // What GetClamp returns: 0 when no bound is set, 3 when both are. A Boolean has both from
        // the start.
        int nClampBits;
        std::string strText;
    };
    const Case cases[] = {
        {ZEL_TYPE_BOOLEAN, 3, "false"}, {ZEL_TYPE_INTEGER, 0, "0"}, {ZEL_TYPE_REAL, 0, "0"},
        {ZEL_TYPE_STRING, 0, ""},       {ZEL_TYPE_COLOR, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uiType);
        ZelProperty* pProperty = m_container.CreateProperty("A:b", c.uiType, true);
        ASSERT_NE(pProperty, nullptr);
        float fMin = 0.0f, fMax = 0.0f;
        EXPECT_EQ(pProperty->GetClamp(fMin, fMax), c.nClampBits);
        EXPECT_EQ(pProperty->GetString(), c.strText);
        EXPECT_EQ(pProperty->GetType(), c.uiType);
        EXPECT_TRUE(pProperty->IsEnabled());
        EXPECT_TRUE(pProperty->IsLinked());
        EXPECT_TRUE(pProperty->IsPersistent());
        EXPECT_TRUE(pProperty->IsBasic());
        EXPECT_FALSE(pProperty->IsTableChild());
        EXPECT_FALSE(pProperty->HasOptions());
        // Each round begins without the property of the round before, so no earlier type can
        // affect the next case.
        m_container.DeleteProperty(pProperty);
    }
    ZelProperty* pColor = m_container.CreateProperty("Color", ZEL_TYPE_COLOR, false);
    // A new color has all four bytes full although its text form is empty, as the table above
    // expects; the two views have separate defaults.
    EXPECT_EQ(pColor->GetColor(), 0xFFFFFFFFu);
    // Persistence follows the third argument of CreateProperty: true in the loop above, false
    // here.
    EXPECT_FALSE(pColor->IsPersistent());
    EXPECT_TRUE(pColor->IsChanged()); // a new property starts changed
}

TEST_F(ZelPropertyTest, SettersStoreOnlyDifferingValuesAndNotifyOnce)
{
    ZelProperty* pBool = m_container.CreateProperty("B", ZEL_TYPE_BOOLEAN, true);
    ZelProperty* pInt = m_container.CreateProperty("I", ZEL_TYPE_INTEGER, true);
    ZelProperty* pReal = m_container.CreateProperty("R", ZEL_TYPE_REAL, true);
    ZelProperty* pColor = m_container.CreateProperty("C", ZEL_TYPE_COLOR, true);
    ZelProperty* pText = m_container.CreateProperty("S", ZEL_TYPE_STRING, true);
    // Only the address is used, as a non-null pointer value. No display object lives there, so
    // nothing on this path may dereference it.
    int nObject = 0;

    struct Case
    {
        const char* pLabel;
        ZelProperty* pProperty;
        std::function<void()> set;
    };
    // The order matters where cases share a property, because each first set must differ from what
    // the case before left. For example, "color" leaves 0xFF00FF00, so the 0xFF0000FF packed by
    // "rgba" counts as new, and "string" leaves "Spine" before "value" stores "a.png".
    const Case cases[] = {
        {"bool", pBool, [&] { pBool->SetBool(true); }},
        {"int", pInt, [&] { pInt->SetInt(42); }},
        {"real", pReal, [&] { pReal->SetFloat(0.25); }},
        {"color", pColor, [&] { pColor->SetColor(0xFF00FF00u); }},
        {"rgba", pColor, [&] { pColor->SetColorRgba(1.0f, 0.0f, 0.0f, 1.0f); }},
        {"string", pText, [&] { pText->SetString("Spine"); }},
        {"value", pText, [&] { pText->SetValue(ZelVariant::FromText(ZEL_TYPE_FILENAME, "a.png")); }},
        {"object", pInt, [&] { pInt->SetObject(reinterpret_cast<ZelDisplayObject*>(&nObject)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        int nUpdatesBefore = m_container.m_nUpdates;
        EXPECT_TRUE(Notified(c.pProperty, c.set)) << "first set stores and notifies";
        EXPECT_FALSE(Notified(c.pProperty, c.set)) << "the same value again is not stored";
        // Each Notified call runs one explicit update, which counts even when nothing is marked,
        // so two calls add 2. A setter that recomputed on the spot would push the count higher.
        EXPECT_EQ(m_container.m_nUpdates, nUpdatesBefore + 2); // only the explicit updates ran
    }
    EXPECT_TRUE(pBool->GetBool());
    EXPECT_EQ(pReal->GetFloat(), 0.25);
    EXPECT_EQ(pColor->GetColor(), 0xFF0000FFu); // opaque red
    EXPECT_EQ(pText->GetString(), "a.png");
    // SetValue keeps the variant's own type, so a property declared as String now holds a Filename
    // value.
    EXPECT_EQ(pText->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_FILENAME));
}

TEST_F(ZelPropertyTest, SettersCompareWithTheViewOfTheirKind)
{
    ZelProperty* pBool = m_container.CreateProperty("B", ZEL_TYPE_BOOLEAN, true);
    // A Real 0.0 given to a false Boolean is equal: nothing stored.
    EXPECT_FALSE(Notified(pBool, [&] { pBool->SetFloat(0.0); }));
    // The stored type reveals a skipped set: had the 0.0 been stored, the value would now be a
    // Real.
    EXPECT_EQ(pBool->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_BOOLEAN));

    // The Integer view of a Real 2.5 is 2, so SetInt(2) stores nothing.
    ZelProperty* pReal = m_container.CreateProperty("R", ZEL_TYPE_REAL, true);
    pReal->SetFloat(2.5);
    EXPECT_FALSE(Notified(pReal, [&] { pReal->SetInt(2); }));
    // The fraction survives because the set was skipped; storing the 2 would have turned 2.5 into
    // 2.
    EXPECT_EQ(pReal->GetFloat(), 2.5);

    // A typed setter changes the stored type, not the declared one.
    ZelProperty* pFile = m_container.CreateProperty("F", ZEL_TYPE_FILENAME, true);
    pFile->SetString("x.vpm");
    EXPECT_EQ(pFile->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_STRING));
    EXPECT_EQ(pFile->GetType(), static_cast<uint32_t>(ZEL_TYPE_FILENAME));

    // An object pointer counts as null unless the value has that very type.
    ZelProperty* pObject = m_container.CreateProperty("O", ZEL_TYPE_DISPLAY_SYSTEM, true);
    EXPECT_FALSE(Notified(pObject, [&] { pObject->SetObject(static_cast<ZelDisplaySystem*>(nullptr)); }));
    EXPECT_FALSE(Notified(pObject, [&] { pObject->SetObject(static_cast<ZelDisplayObject*>(nullptr)); }));
    int nObject = 0;
    auto* pDisplayObject = reinterpret_cast<ZelDisplayObject*>(&nObject);
    EXPECT_TRUE(Notified(pObject, [&] { pObject->SetObject(pDisplayObject); }));
    // The stored type comes from the pointer type of the argument, not from the declared
    // display-system type.
    EXPECT_EQ(pObject->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_DISPLAY_OBJECT));
    EXPECT_EQ(pObject->GetValue().GetObject(), static_cast<void*>(pDisplayObject));
    // The same pointer under another object type counts as a change.
    EXPECT_TRUE(Notified(pObject, [&] { pObject->SetObject(reinterpret_cast<ZelInput*>(&nObject)); }));
    EXPECT_EQ(pObject->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_INPUT_OBJECT));
}

TEST_F(ZelPropertyTest, IntegerClampAndNotice)
{
    ZelProperty* pInt = m_container.CreateProperty("Level", ZEL_TYPE_INTEGER, true);
    // Integer arguments pick the integer form of SetClamp, which suits this property and writes no
    // warning.
    pInt->SetClamp(0, 10);
    pInt->SetInt(10);
    // Beyond the maximum: stores the maximum and notifies, even though it
    // equals the current value.
    EXPECT_TRUE(Notified(pInt, [&] { pInt->SetInt(50); }));
    EXPECT_EQ(pInt->GetInt(), 10);
    EXPECT_TRUE(Notified(pInt, [&] { pInt->SetInt(-3); }));
    EXPECT_EQ(pInt->GetInt(), 0);
    // Crossed bounds: the lower one wins.
    pInt->SetClamp(8, 4);
    // The new bounds act without another set. The value was 0: held to at most 4 it stays 0, then
    // raised to at least 8 it becomes 8. Applying the bounds the other way round would give 4.
    EXPECT_EQ(pInt->GetInt(), 8);
    // Bounds beyond the int range saturate instead of overflowing.
    pInt->SetClamp(-1e30f, 1e30f);
    pInt->SetInt(INT_MAX);
    EXPECT_EQ(pInt->GetInt(), INT_MAX);
    // The warning does not stop the call, as the wide bounds above took effect. The two integer
    // calls before it added none, hence exactly one.
    EXPECT_EQ(m_app.CountConsole("<warning>"), 1u); // the float form on an Integer
}

TEST_F(ZelPropertyTest, RealClampNaNAndIntegerView)
{
    ZelProperty* pReal = m_container.CreateProperty("Scale", ZEL_TYPE_REAL, true);
    float fMin = 0.0f, fMax = 0.0f;
    EXPECT_EQ(pReal->GetClamp(fMin, fMax), 0);
    // With no bounds the outputs are still written, with the full float range, so callers need not
    // fill them in beforehand.
    EXPECT_EQ(fMin, -FLT_MAX);
    EXPECT_EQ(fMax, FLT_MAX);

    struct Case
    {
        double dSet;
        int32_t nInt;
    };
    // The Integer view cuts toward zero: 2.9 gives 2 where rounding would give 3, and -2.9 gives
    // -2 where flooring would give -3.
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{0.99, 0}})
    {
        pReal->SetFloat(c.dSet);
        EXPECT_EQ(pReal->GetInt(), c.nInt) << c.dSet;
    }

    pReal->SetClamp(-1.0f, 3.0f);
    EXPECT_EQ(pReal->GetClamp(fMin, fMax), 3);
    pReal->SetFloat(7.0);
    EXPECT_DOUBLE_EQ(pReal->GetFloat(), 3.0);
    pReal->SetFloat(-7.0);
    EXPECT_DOUBLE_EQ(pReal->GetFloat(), -1.0);
    // A NaN is never below the maximum, so the maximum is stored.
    pReal->SetFloat(std::numeric_limits<double>::quiet_NaN());
    // The value before was -1.0, so reading 3.0 shows that the NaN replaced it rather than being
    // ignored.
    EXPECT_DOUBLE_EQ(pReal->GetFloat(), 3.0);
    EXPECT_EQ(m_app.CountConsole("<warning>"), 0u);
}

TEST_F(ZelPropertyTest, ClampFormMismatchWarnsWithFullNameAndType)
{
    ZelProperty* pText = m_container.CreateProperty("Label", ZEL_TYPE_STRING, true);
    // Integer literals choose one overload and float literals the other. A String fits neither, so
    // each call writes its own message.
    pText->SetClamp(0, 1);
    pText->SetClamp(0.0f, 1.0f);
    const std::vector<std::string> expected = {
        "<warning> Integer version of ZelProperty::SetClamp called on property [Tree.Label] of type [String]\n",
        "<warning> Double/float version of ZelProperty::SetClamp called on property [Tree.Label] of type "
        "[String]\n",
    };
    // Comparing the whole list also fixes the order of the messages and rules out extra output.
    EXPECT_EQ(m_app.ConsoleLines(), expected);
}

TEST_F(ZelPropertyTest, NamesAreUniqueWithinTheContainer)
{
    ZelProperty* pA = m_container.CreateProperty("Generation:Mode", ZEL_TYPE_INTEGER, true);
    ZelProperty* pB = m_container.CreateProperty("Generation:Seed", ZEL_TYPE_INTEGER, true);
    EXPECT_FALSE(pB->SetName("Generation:Mode"));
    // A refused rename leaves the old name in place.
    EXPECT_STREQ(pB->GetName(), "Generation:Seed");
    EXPECT_TRUE(pA->SetName("Generation:Mode")); // its own name is free for it
    EXPECT_TRUE(pB->SetName("Generation:Count"));
    EXPECT_EQ(m_container.FindProperty("Generation:Count"), pB);
    EXPECT_EQ(pB->GetFullName(), "Tree.Generation:Count");

    ZelProperty loose("Loose", nullptr, ZEL_TYPE_INTEGER, false);
    // Without a container, a fixed text takes the place of the container's name.
    EXPECT_EQ(loose.GetFullName(), "(no container).Loose");
    EXPECT_EQ(loose.GetContainer(), nullptr);
    EXPECT_TRUE(loose.SetInt(3)); // no container: stored, no notice
    EXPECT_EQ(loose.GetInt(), 3);
}

TEST_F(ZelPropertyTest, OptionsOnlyForIntegers)
{
    const std::vector<std::string> names = {"Classic", "Proportional"};
    const std::vector<int32_t> values = {0, 1};
    ZelProperty* pReal = m_container.CreateProperty("R", ZEL_TYPE_REAL, true);
    EXPECT_FALSE(pReal->SetOptions(names, values));
    EXPECT_FALSE(pReal->HasOptions());

    ZelProperty* pMode = m_container.CreateProperty("Generation:Mode", ZEL_TYPE_INTEGER, true);
    // The filled list shows that a failed GetOptions leaves its outputs alone.
    std::vector<std::string> outNames = {"untouched"};
    std::vector<int32_t> outValues;
    EXPECT_FALSE(pMode->GetOptions(outNames, outValues));
    EXPECT_EQ(outNames.size(), 1u);
    EXPECT_TRUE(pMode->SetOptions({}, {}));
    EXPECT_FALSE(pMode->HasOptions()); // an empty name list is no options
    // The two lists need not match in length: two names with one value are accepted and handed
    // back as given, so readers must not index the values by the number of names.
    EXPECT_TRUE(pMode->SetOptions(names, {7}));
    EXPECT_TRUE(pMode->GetOptions(outNames, outValues));
    EXPECT_EQ(outNames, names);
    EXPECT_EQ(outValues, std::vector<int32_t>{7});
}

TEST_F(ZelPropertyTest, LabelFallsBackToTheName)
{
    ZelProperty* pProperty = m_container.CreateProperty("Wind:Strength", ZEL_TYPE_REAL, true);
    EXPECT_EQ(pProperty->GetLabel(), "Wind:Strength");
    pProperty->SetLabel("");
    EXPECT_EQ(pProperty->GetLabel(), "Wind:Strength");
    pProperty->SetLabel("Strength");
    pProperty->SetLabel("Wind strength");
    EXPECT_EQ(pProperty->GetLabel(), "Wind strength");
    // The range starts at -1 so that the 0 to 1 read below must come from the call; this property
    // had no range set.
    float fLow = -1.0f, fHigh = -1.0f;
    EXPECT_TRUE(pProperty->GetDisplayRange(fLow, fHigh));
    EXPECT_EQ(fLow, 0.0f);
    EXPECT_EQ(fHigh, 1.0f);
}

TEST_F(ZelPropertyTest, ColorViewAndRgbaPacking)
{
    ZelProperty* pColor = m_container.CreateProperty("C", ZEL_TYPE_COLOR, true);
    struct Case
    {
        float r, g, b, a;
        uint32_t uiPacked;
    };
    // Red goes in the lowest byte, green in the next and alpha in the highest. Fractions are cut,
    // not rounded: 0.5 * 255 = 127.5 becomes 127, or 0x7F. Out-of-range parts are limited first,
    // so 2.0 gives 0xFF and -1.0 gives 0.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 0xFF0000FFu},
        {0.0f, 1.0f, 0.0f, 0.0f, 0x0000FF00u},
        {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7Fu},
        {2.0f, -1.0f, 0.0f, 1.0f, 0xFF0000FFu}, // out of range stays in its byte
    };
    for (const Case& c : cases)
    {
        pColor->SetColorRgba(c.r, c.g, c.b, c.a);
        EXPECT_EQ(pColor->GetColor(), c.uiPacked);
    }
    // An Integer value is read as its stored number; other types through the Integer view.
    ZelProperty* pInt = m_container.CreateProperty("I", ZEL_TYPE_INTEGER, true);
    pInt->SetInt(-1);
    EXPECT_EQ(pInt->GetColor(), 0xFFFFFFFFu);
    ZelProperty* pText = m_container.CreateProperty("S", ZEL_TYPE_STRING, true);
    pText->SetString("255");
    EXPECT_EQ(pText->GetColor(), 255u);
}

TEST_F(ZelPropertyTest, SetTypeRefreshesButNeitherConvertsNorNotifies)
{
    ZelProperty* pProperty = m_container.CreateProperty("P", ZEL_TYPE_INTEGER, true);
    pProperty->SetInt(5);
    // Read while the SetInt above still awaits its update; SetType is expected to run that one
    // pending recomputation.
    const int nUpdates = m_container.m_nUpdates;
    pProperty->SetType(ZEL_TYPE_REAL);
    EXPECT_EQ(m_container.m_nUpdates, nUpdates + 1); // brought up to date first
    EXPECT_FALSE(m_container.NeedsUpdate());
    EXPECT_EQ(pProperty->GetType(), static_cast<uint32_t>(ZEL_TYPE_REAL));
    // Only the declared type changed; the stored 5 remains an Integer value.
    EXPECT_EQ(pProperty->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_INTEGER));
}

TEST_F(ZelPropertyTest, UnlinkedPropertiesNeitherNotifyNorRefresh)
{
    ZelProperty* pProperty = m_container.CreateProperty("P", ZEL_TYPE_INTEGER, true);
    m_container.UpdateProperties();
    pProperty->SetLinked(false);
    pProperty->SetInt(4);
    EXPECT_FALSE(m_container.NeedsUpdate());
    EXPECT_FALSE(pProperty->IsChanged());
    // Marked by hand because the unlinked edit did not do it. The read below must then leave the
    // counter alone, although an update is due.
    ZelPropertyContainer::MarkDirty(&m_container);
    const int nUpdates = m_container.m_nUpdates;
    EXPECT_EQ(pProperty->GetInt(), 4);
    EXPECT_EQ(m_container.m_nUpdates, nUpdates);
}
} // namespace
