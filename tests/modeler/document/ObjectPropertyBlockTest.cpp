/*
 * Checks how ObjectPropertyBlock writes a container's properties to XML and reads them back,
 * together with its colour text rule. Most tests fill a PropertyBox, pass it through Write or
 * through the fixture's Read helper, and then look at the XML or at the values in the box. The
 * fixture's app object supplies the path hooks for both directions, so file names can be checked
 * without a real folder. The box counts its updates and can react to them, which makes the passes
 * inside a read visible from outside.
 */
#include "DocumentTestSupport.h"

#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "ZelBezierSpline.h"
#include "ZelInterpColorProperty.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "document/ObjectPropertyBlock.h"
#include "node/AddSplineProperty.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{


// A container with one action property and a settable reaction to updates.
class PropertyBox : public ZelPropertyContainer
{
public:
    PropertyBox() { SetName("Box"); }
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{9, 9, 9, 9}}; }
    const char* GetTypeName() const override { return "PropertyBox"; }
    // Compared by pointer, so while m_pAction is null no real property counts as an action. A test
    // marks one by storing what CreateProperty returned.
    bool IsActionProperty(ZelProperty* pProperty) const override { return pProperty == m_pAction; }
    void UpdateFromProperties() override
    {
        // Counted before the reaction runs and also when none is set, so the number is that of
        // calls, not of reactions.
        ++m_nUpdates;
        if (m_fnOnUpdate)
            m_fnOnUpdate(*this);
    }

    ZelProperty* m_pAction = nullptr;
    int m_nUpdates = 0;
    // Empty by default, and then an update only counts. It is handed the box itself, so it can
    // create properties in the middle of a read.
    std::function<void(PropertyBox&)> m_fnOnUpdate;
};

// Paths in files are relative to "/models/".
class PropertyBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Searching backwards from position 0 can match only at the front, which makes this a
        // prefix test: "/models/tex/bark.png" loses its 8 leading characters and becomes
        // "tex/bark.png", while a path elsewhere comes back unchanged.
        m_app.m_fnMakeRelativePath = [](const char* pPath) {
            const std::string strPath = pPath;
            return strPath.rfind("/models/", 0) == 0 ? strPath.substr(8) : strPath;
        };
        // Prefixes whatever it gets, so an empty path would become "/models/". The test that
        // expects "" for a file name without a value therefore also shows that the reader does not
        // store this result for an empty path.
        m_app.m_fnMakeAbsolutePath = [](const char* pPath) { return std::string("/models/") + pPath; };
    }

    // The properties element read from "<Object><Properties>...</Properties></Object>".
    void Read(PropertyBox& box, const std::string& strProperties, bool bIntoTarget = false)
    {
        ZelMasterXMLInterface xml;
        // A failed ASSERT leaves only this helper, not the calling test, whose checks then still
        // run on a box that was never read.
        ASSERT_TRUE(LoadXmlText(xml, "<Object><Properties>" + strProperties + "</Properties><After/></Object>"));
        ObjectPropertyBlock::Read(box, xml, m_app, bIntoTarget);
        // The cursor is back on the object element.
        EXPECT_EQ("Object", xml.GetCurrentName());
    }

    // The inner text goes in unescaped: callers pass whole child elements and must escape markup
    // characters themselves. An empty inner text gives an entry with a name and no Value.
    static std::string Property(const std::string& strName, const std::string& strInner)
    {
        return "<Property><Name>" + strName + "</Name>" + strInner + "</Property>";
    }

    RecordingSysApp m_app;
};

// The cases fit a digit by digit rule: each character shifts the value up four bits and adds its
// hexadecimal digit, or zero if it is none. So "f#f" runs 0xF, 0xF0, 0xF0F, which is 3855, and
// "#ff" begins with a zero digit and ends at 255. In "1ffffffff" the ninth digit pushes the
// leading 1 out of the 32 bits.
TEST(ObjectPropertyBlockColor, HexadecimalTextRule)
{
    struct Case
    {
        const char* m_pText;
        uint32_t m_uiColor;
    };
    const Case cases[] = {
        {"", 0u},
        {"ff", 0xFFu},                   // two digits: red only
        {"80ff0000", 0x80FF0000u},       // eight digits: alpha first
        {"f#f", 3855u},                  // a stray character still shifts
        {"#ff", 255u},
        {"FFfF", 0xFFFFu},               // either case
        {"1ffffffff", 0xFFFFFFFFu},      // wraps at 32 bits
        {"zz", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m_uiColor, ObjectPropertyBlock::ParseColorText(c.m_pText)) << c.m_pText;
    // Formatting uses lower case and drops leading zeros, yet zero itself still gives one digit.
    // The short text parses back to the same number, because digits that are not there count as
    // zero.
    EXPECT_EQ("ff00ff80", ObjectPropertyBlock::FormatColorText(0xFF00FF80u));
    EXPECT_EQ("ff", ObjectPropertyBlock::FormatColorText(0xFFu));
    EXPECT_EQ("0", ObjectPropertyBlock::FormatColorText(0u));
}

TEST_F(PropertyBlockTest, WritesEverySavedPropertyInContainerOrder)
{
    PropertyBox box;
    box.CreateProperty("Flags:On", ZEL_TYPE_BOOLEAN, true)->SetBool(true);
    box.CreateProperty("Shape:Count", ZEL_TYPE_INTEGER, true)->SetInt(7);
    // Created with false as the last argument, so it must not show up in the expected text
    // although it holds a value.
    box.CreateProperty("Hidden:Scratch", ZEL_TYPE_INTEGER, false)->SetInt(3);
    box.CreateProperty("Shape:Length", ZEL_TYPE_REAL, true)->SetFloat(2.5);
    box.CreateProperty("Label:Text", ZEL_TYPE_STRING, true)->SetString("oak bark");
    box.CreateProperty("Files:Texture", ZEL_TYPE_FILENAME, true)->SetString("/models/tex/bark.png");
    // Nothing is set here, so the expected entry has the name alone, without a Value element.
    box.CreateProperty("Files:Folder", ZEL_TYPE_FOLDER, true);
    box.CreateProperty("Color:Tint", ZEL_TYPE_COLOR, true)->SetColor(0xFF00FF80u);
    // Created as saved like its neighbours but marked as the action. It is absent from the
    // expected text, so being an action outranks the saved flag.
    box.m_pAction = box.CreateProperty("Do:Reset", ZEL_TYPE_BOOLEAN, true);
    // The table gives one entry of its own, with the row count, followed by an entry for each
    // row's cell. The %d in the pattern becomes the row index, so two rows end up as
    // "Rows:0:Weight" and "Rows:1:Weight".
    ZelMultiProperty* pRows = box.CreateMultiProperty("Rows", {":%d:Weight"}, {ZEL_TYPE_REAL}, true);
    pRows->AddRow()->SetFloat(0.25);
    pRows->AddRow()->SetFloat(0.75);
    AddSplineProperty(&box, "Curve");
    box.CreateProperty("Ref:Target", ZEL_TYPE_DISPLAY_OBJECT, true);

    ZelMasterXMLInterface xml;
    xml.New("Object");
    ObjectPropertyBlock::Write(box, xml, m_app, false, nullptr);
    // Write has to return the cursor to the element it started on, so that a caller can go on
    // adding siblings of Properties.
    EXPECT_EQ("Object", xml.GetCurrentName());
    // Compared as one text, so the order of elements, the tabs and the number format are pinned as
    // well: 2.5 has no trailing zeros, the texture path is relative and the colour is in lower
    // case. A change here means the saved format has changed.
    const char* const pExpected = "<?xml version=\"1.0\"?>\n"
                                  "<Object>\n"
                                  "\t<Properties>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Flags:On</Name>\n"
                                  "\t\t\t<Value>true</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Shape:Count</Name>\n"
                                  "\t\t\t<Value>7</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Shape:Length</Name>\n"
                                  "\t\t\t<Value>2.5</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Label:Text</Name>\n"
                                  "\t\t\t<Value>oak bark</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Files:Texture</Name>\n"
                                  "\t\t\t<Value>tex/bark.png</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Files:Folder</Name>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Color:Tint</Name>\n"
                                  "\t\t\t<Value>ff00ff80</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Rows</Name>\n"
                                  "\t\t\t<MultiPropertyChildren>2</MultiPropertyChildren>\n"
                                  "\t\t\t<Value>0</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Rows:0:Weight</Name>\n"
                                  "\t\t\t<Value>0.25</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Rows:1:Weight</Name>\n"
                                  "\t\t\t<Value>0.75</Value>\n"
                                  "\t\t</Property>\n"
                                  "\t\t<SplineProperty>\n"
                                  "\t\t\t<Name>Curve</Name>\n"
                                  "\t\t\t<Value>1</Value>\n"
                                  "\t\t\t<ParentLevel>0</ParentLevel>\n"
                                  "\t\t\t<ParentCascade>0</ParentCascade>\n"
                                  "\t\t</SplineProperty>\n"
                                  "\t\t<Property>\n"
                                  "\t\t\t<Name>Ref:Target</Name>\n"
                                  "\t\t</Property>\n"
                                  "\t</Properties>\n"
                                  "</Object>\n";
    EXPECT_EQ(pExpected, XmlText(xml));
}

// In template mode a displacement source of 3 is written as -2, while 0 stays 0; outside that mode
// 3 stays 3. The scale entry, from the same group, keeps its 3 in template mode, so the rule does
// not cover the whole group.
TEST_F(PropertyBlockTest, TemplateModeRules)
{
    struct Case
    {
        const char* m_pName;
        int m_nValue;
        bool m_bTemplateMode;
        const char* m_pWritten; // null: left out
    };
    const Case cases[] = {
        {"Geometry:Displacement Source", 3, true, "-2"},
        {"Geometry:Displacement Source", 3, false, "3"},
        {"Geometry:Displacement Source", 0, true, "0"},
        {"Geometry:Displacement Scale", 3, true, "3"},
        {"Skip:Me", 5, true, nullptr},
    };
    for (const Case& c : cases)
    {
        PropertyBox box;
        box.CreateProperty(c.m_pName, ZEL_TYPE_INTEGER, true)->SetInt(c.m_nValue);
        ZelMasterXMLInterface xml;
        xml.New("Object");
        // Returning true leaves the property out. The filter is passed in each case but matches
        // only "Skip:Me", so the other rows show the template rule alone.
        ObjectPropertyBlock::Write(box, xml, m_app, c.m_bTemplateMode, [](ZelProperty* pProperty) {
            return std::string(pProperty->GetName()) == "Skip:Me";
        });
        // The Properties element is expected even when its only property was filtered out, so this
        // check comes before the cases part.
        ASSERT_TRUE(xml.ToChild("Properties"));
        if (c.m_pWritten == nullptr)
        {
            EXPECT_FALSE(xml.ToChild("Property")) << c.m_pName;
            continue;
        }
        ASSERT_TRUE(xml.ToChild("Property")) << c.m_pName;
        // The fallback "missing" equals none of the expected texts, so an absent Value fails the
        // check instead of passing as an empty one.
        EXPECT_EQ(c.m_pWritten, xml.ReadString("Value", "missing")) << c.m_pName;
    }
}

// The properties start with values that differ from their type's default. A reader that merely
// skipped an entry without a Value would leave those in place and fail the checks, so such an
// entry resets its property.
TEST_F(PropertyBlockTest, MissingValueTakesTheTypeDefault)
{
    PropertyBox box;
    box.CreateProperty("B", ZEL_TYPE_BOOLEAN, true)->SetBool(true);
    box.CreateProperty("I", ZEL_TYPE_INTEGER, true)->SetInt(9);
    box.CreateProperty("R", ZEL_TYPE_REAL, true)->SetFloat(4.5);
    box.CreateProperty("S", ZEL_TYPE_STRING, true)->SetString("text");
    box.CreateProperty("F", ZEL_TYPE_FILENAME, true)->SetString("/models/a.png");
    box.CreateProperty("C", ZEL_TYPE_COLOR, true)->SetColor(0xFFFFFFFFu);
    std::string strProperties;
    for (const char* pName : {"B", "I", "R", "S", "F", "C"})
        strProperties += Property(pName, "");
    Read(box, strProperties);
    EXPECT_FALSE(box.FindProperty("B")->GetBool());
    EXPECT_EQ(0, box.FindProperty("I")->GetInt());
    EXPECT_EQ(0.0, box.FindProperty("R")->GetFloat());
    EXPECT_EQ("", box.FindProperty("S")->GetString());
    EXPECT_EQ("", box.FindProperty("F")->GetString());
    EXPECT_EQ(0u, box.FindProperty("C")->GetColor());
}

TEST_F(PropertyBlockTest, ValuesReadBack)
{
    PropertyBox box;
    box.CreateProperty("B", ZEL_TYPE_BOOLEAN, true);
    box.CreateProperty("I", ZEL_TYPE_INTEGER, true);
    box.CreateProperty("R", ZEL_TYPE_REAL, true);
    box.CreateProperty("F", ZEL_TYPE_FILENAME, true);
    // Starts with a path so that the empty result below can only come from the read.
    box.CreateProperty("D", ZEL_TYPE_FOLDER, true)->SetString("/old");
    box.CreateProperty("C", ZEL_TYPE_COLOR, true);
    box.m_pAction = box.CreateProperty("A", ZEL_TYPE_INTEGER, true);
    // "TRUE" is in capitals to show that case does not matter. XML turns each &amp; into a plain
    // ampersand, so the folder's text reaches the reader as the marker itself. "Nobody" names no
    // property of the box and Comment is no property element; both must be passed over without
    // disturbing the others.
    Read(box, Property("B", "<Value>TRUE</Value>") + Property("I", "<Value>-12</Value>") +
                  Property("R", "<Value>0.125</Value>") + Property("F", "<Value>tex/a.png</Value>") +
                  Property("D", "<Value>&amp;$UNKNOWN&amp;$</Value>") + Property("C", "<Value>f#f</Value>") +
                  Property("A", "<Value>5</Value>") + Property("Nobody", "<Value>5</Value>") +
                  "<Comment>ignored</Comment>");
    EXPECT_TRUE(box.FindProperty("B")->GetBool());
    EXPECT_EQ(-12, box.FindProperty("I")->GetInt());
    EXPECT_EQ(0.125, box.FindProperty("R")->GetFloat());
    EXPECT_EQ("/models/tex/a.png", box.FindProperty("F")->GetString());
    // The marker stands for no path.
    EXPECT_EQ("", box.FindProperty("D")->GetString());
    EXPECT_EQ(3855u, box.FindProperty("C")->GetColor());
    // Action properties are never set from a file.
    EXPECT_EQ(0, box.m_pAction->GetInt());
    EXPECT_EQ(nullptr, box.FindProperty("Nobody"));
}

TEST_F(PropertyBlockTest, TableRowsFollowTheFileWithinTheBlock)
{
    struct Case
    {
        const char* m_pRows; // null: no MultiPropertyChildren element
        int m_nExpected;
    };
    // The row count comes from the file and not from the box; a missing or negative count means no
    // rows. In the last case the limit is the number of elements in the block: Rows, its two
    // weights and Other make 4.
    const Case cases[] = {
        {"2", 2},
        {"0", 0},
        {nullptr, 0},
        {"-4", 0},
        // A count beyond what the block could hold is cut to its size.
        {"2000000000", 4},
    };
    for (const Case& c : cases)
    {
        PropertyBox box;
        ZelMultiProperty* pRows = box.CreateMultiProperty("Rows", {":%d:Weight"}, {ZEL_TYPE_REAL}, true);
        // Three rows to begin with, so the cases cover shrinking to 2, clearing to 0 and growing
        // to 4.
        pRows->AddRow();
        pRows->AddRow();
        pRows->AddRow();
        std::string strCount = c.m_pRows != nullptr ? std::string("<MultiPropertyChildren>") + c.m_pRows +
                                                          "</MultiPropertyChildren>"
                                                    : std::string();
        Read(box, Property("Rows", strCount) + Property("Rows:0:Weight", "<Value>0.5</Value>") +
                      Property("Rows:1:Weight", "<Value>0.25</Value>") + "<Other/>");
        EXPECT_EQ(c.m_nExpected, pRows->GetRowCount()) << (c.m_pRows ? c.m_pRows : "missing");
        if (c.m_nExpected >= 2)
        {
            EXPECT_EQ(0.5, box.FindProperty("Rows:0:Weight")->GetFloat());
            EXPECT_EQ(0.25, box.FindProperty("Rows:1:Weight")->GetFloat());
        }
        // Once the count has cleared the table, the weights that follow in the file must not bring
        // the rows back.
        if (c.m_nExpected == 0)
        {
            EXPECT_EQ(nullptr, box.FindProperty("Rows:0:Weight"));
        }
    }
}

// The first pass finds no "Late:Value" and sets only the switch. The update after it creates the
// late property, the second pass then gives it 42, and a second update follows.
TEST_F(PropertyBlockTest, PropertiesMadeByTheFirstUpdateAreReadInTheSecondPass)
{
    PropertyBox box;
    box.CreateProperty("Early:Switch", ZEL_TYPE_BOOLEAN, true);
    // The null check matters because the reaction runs again after the second pass, when the
    // property already exists and holds the value just read.
    box.m_fnOnUpdate = [](PropertyBox& self) {
        if (self.FindProperty("Early:Switch")->GetBool() && self.FindProperty("Late:Value") == nullptr)
            self.CreateProperty("Late:Value", ZEL_TYPE_INTEGER, true);
    };
    // The late property comes first in the file, before its switch.
    Read(box, Property("Late:Value", "<Value>42</Value>") + Property("Early:Switch", "<Value>true</Value>"));
    ASSERT_NE(nullptr, box.FindProperty("Late:Value"));
    EXPECT_EQ(42, box.FindProperty("Late:Value")->GetInt());
    // One update after each pass that applied something.
    EXPECT_EQ(2, box.m_nUpdates);
}

// A read that set nothing must leave the container alone, whether the block holds only an unknown
// name or is empty. Both reads use the same box, so an update from either would show in the count.
TEST_F(PropertyBlockTest, NothingAppliedMeansNoUpdate)
{
    PropertyBox box;
    Read(box, Property("Nobody", "<Value>1</Value>"));
    EXPECT_EQ(0, box.m_nUpdates);
    Read(box, "");
    EXPECT_EQ(0, box.m_nUpdates);
}

TEST_F(PropertyBlockTest, InterpolatedColorIsSetAfterItsCompanions)
{
    PropertyBox box;
    ZelProperty* pColor = box.CreateProperty("Leaf:Tint", ZEL_TYPE_INTERP_COLOR, true);
    // Makes sure the type code gave the special colour class; with a plain colour the test would
    // pass by the steps it means to check.
    ASSERT_NE(nullptr, dynamic_cast<ZelInterpColorProperty*>(pColor));
    // The colour stands first in the file, the reverse of the order in which it has to be set. If
    // a companion set later changed it, the first check below would fail.
    Read(box, Property("Leaf:Tint", "<Value>ff102030</Value>") +
                  Property("Leaf:Tint:High color", "<Value>ff0000ff</Value>") +
                  Property("Leaf:Tint:Interpolation", "<Value>0.5</Value>"));
    EXPECT_EQ(0xFF102030u, box.FindProperty("Leaf:Tint")->GetColor());
    EXPECT_EQ(0xFF0000FFu, box.FindProperty("Leaf:Tint:High color")->GetColor());
    EXPECT_EQ(0.5, box.FindProperty("Leaf:Tint:Interpolation")->GetFloat());
    // The remembered colour asks for one more update.
    EXPECT_EQ(2, box.m_nUpdates);
}

TEST_F(PropertyBlockTest, CurvesReadTheirElementOrAPlainValue)
{
    PropertyBox box;
    CSplineProperty* pFromElement = AddSplineProperty(&box, "Shape:Curve");
    CSplineProperty* pFromValue = AddSplineProperty(&box, "Shape:Plain");
    // A variance is set beforehand so that the zero expected below shows that reading a plain
    // value clears it.
    pFromValue->SetFlagsA(CSplineProperty::kHasVariance, true);
    pFromValue->SetVariance(0.3f);
    Read(box, "<SplineProperty><Name>Shape:Curve</Name><Value>2.5</Value></SplineProperty>" +
                  Property("Shape:Plain", "<Value>0.75</Value>"));
    EXPECT_EQ(2.5f, pFromElement->GetCurveValue());
    EXPECT_EQ(0.75f, pFromValue->GetCurveValue());
    EXPECT_EQ(0.0f, pFromValue->GetVariance());
    // The plain value runs along the first preset curve.
    ASSERT_NE(nullptr, pFromValue->GetParentCurve());
    // The curve is compared by what it evaluates to, at both ends and at one inner point, against
    // a fresh spline with the same preset.
    ZelBezierSpline preset;
    preset.SetPreset(1);
    for (float fX : {0.0f, 0.4f, 1.0f})
        EXPECT_FLOAT_EQ(preset.Evaluate(fX), pFromValue->GetParentCurve()->Evaluate(fX)) << fX;
}

// The type of the property in the box decides how the entry is read, not the name of its element:
// a real number takes the 3.5 from a spline element.
TEST_F(PropertyBlockTest, SplineElementForAPlainPropertyIsReadAsAProperty)
{
    PropertyBox box;
    box.CreateProperty("Shape:Length", ZEL_TYPE_REAL, true);
    Read(box, "<SplineProperty><Name>Shape:Length</Name><Value>3.5</Value></SplineProperty>");
    EXPECT_EQ(3.5, box.FindProperty("Shape:Length")->GetFloat());
}

// Reading into a target leaves the "Random Seeds:" and "Generation:" entries as they were, curves
// included, while "Shape:Count" takes the file's 4. The same text is then read without the flag
// and does set them, which proves that the entries were readable and that the flag alone held them
// back.
TEST_F(PropertyBlockTest, TargetKeepsItsSeedsAndGenerationSettings)
{
    PropertyBox box;
    box.CreateProperty("Random Seeds:Generation", ZEL_TYPE_INTEGER, true)->SetInt(11);
    box.CreateProperty("Generation:Mode", ZEL_TYPE_INTEGER, true)->SetInt(1);
    CSplineProperty* pFirst = AddSplineProperty(&box, "Generation:First");
    box.CreateProperty("Shape:Count", ZEL_TYPE_INTEGER, true)->SetInt(1);
    const std::string strProperties = Property("Random Seeds:Generation", "<Value>99</Value>") +
                                      Property("Generation:Mode", "<Value>3</Value>") +
                                      "<SplineProperty><Name>Generation:First</Name><Value>5</Value></SplineProperty>" +
                                      Property("Shape:Count", "<Value>4</Value>");
    Read(box, strProperties, true);
    EXPECT_EQ(11, box.FindProperty("Random Seeds:Generation")->GetInt());
    EXPECT_EQ(1, box.FindProperty("Generation:Mode")->GetInt());
    EXPECT_EQ(1.0f, pFirst->GetCurveValue());
    EXPECT_EQ(4, box.FindProperty("Shape:Count")->GetInt());

    Read(box, strProperties, false);
    EXPECT_EQ(99, box.FindProperty("Random Seeds:Generation")->GetInt());
    EXPECT_EQ(3, box.FindProperty("Generation:Mode")->GetInt());
    EXPECT_EQ(5.0f, pFirst->GetCurveValue());
}

TEST_F(PropertyBlockTest, WrittenBlockReadsBackIntoAFreshObject)
{
    // Both boxes need the same properties before the read, since the reader creates none for names
    // it does not know. The rows are left out on purpose: those of the copy must come from the row
    // count in the file.
    auto fill = [](PropertyBox& box) {
        box.CreateProperty("Flags:On", ZEL_TYPE_BOOLEAN, true);
        box.CreateProperty("Shape:Length", ZEL_TYPE_REAL, true);
        box.CreateProperty("Files:Texture", ZEL_TYPE_FILENAME, true);
        box.CreateProperty("Color:Tint", ZEL_TYPE_COLOR, true);
        box.CreateMultiProperty("Rows", {":%d:Weight"}, {ZEL_TYPE_REAL}, true);
    };
    PropertyBox source;
    fill(source);
    source.FindProperty("Flags:On")->SetBool(true);
    // Written as 0.333333, about 3.3e-7 below the true third, hence the tolerance of 1e-6 in the
    // check.
    source.FindProperty("Shape:Length")->SetFloat(1.0 / 3.0);
    source.FindProperty("Files:Texture")->SetString("/models/tex/bark.png");
    // The leading zero is dropped in writing, giving "1020304" with seven digits, and the alpha of
    // 1 must survive that.
    source.FindProperty("Color:Tint")->SetColor(0x01020304u);
    auto* pRows = static_cast<ZelMultiProperty*>(source.FindProperty("Rows"));
    pRows->AddRow()->SetFloat(0.5);
    pRows->AddRow()->SetFloat(1.5);

    ZelMasterXMLInterface xml;
    xml.New("Object");
    ObjectPropertyBlock::Write(source, xml, m_app, false, nullptr);
    PropertyBox copy;
    fill(copy);
    // Reads straight from the document just built, with no step to reposition it. This relies on
    // Write leaving the cursor on the Object element.
    ObjectPropertyBlock::Read(copy, xml, m_app, false);
    EXPECT_TRUE(copy.FindProperty("Flags:On")->GetBool());
    // Six significant digits.
    EXPECT_NEAR(1.0 / 3.0, copy.FindProperty("Shape:Length")->GetFloat(), 1e-6);
    EXPECT_EQ("/models/tex/bark.png", copy.FindProperty("Files:Texture")->GetString());
    EXPECT_EQ(0x01020304u, copy.FindProperty("Color:Tint")->GetColor());
    ASSERT_NE(nullptr, copy.FindProperty("Rows:1:Weight"));
    EXPECT_EQ(1.5, copy.FindProperty("Rows:1:Weight")->GetFloat());
}

} // namespace
