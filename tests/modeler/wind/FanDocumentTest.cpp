// The wind object in the document: its "Fan" element (golden file), the
// in-place reader with the closest-preset matching, and undo snapshots.
// Run with VERDAXION_REWRITE_BASELINES=1 to store the golden file anew after
// an intended change.

#include "../document/DocumentTestSupport.h"
#include "BaselineRewrite.h"
#include "../document/UndoTestHost.h"

#include "CSplineProperty.h"
#include "TestDataFiles.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "wind/CFan.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The beginning of the console message looked for when a custom style was replaced; CountConsole
// is asked for this text.
const char* const kCustomWarning =
    "<warning>This model was saved with custom wind settings.  The closest available preset has been selected.\n";

// Gives the tests two ways through the document's XML: ElementText writes an object and returns
// the text, and ReadFan feeds a handmade element to the reader. Both work on the model's own fan,
// which exists from the start, so a read changes that fan in place.
class FanDocument : public UndoTest
{
protected:
    CFan& Fan() { return *m_doc.GetTreeModel().GetFan(); }
    ZelProperty* Prop(const char* pPath) { return Fan().FindProperty(pPath); }

    // The element the writer makes for an object, as text, with its GUID
    // replaced (identifiers differ from run to run).
    std::string ElementText(ZelPropertyContainer* pObject)
    {
        ZelMasterXMLInterface xml;
        // The root goes in first, as the object's element is written into it.
        m_doc.WriteRootElement(&xml);
        m_doc.WriteObject(pObject, xml, 0, false);
        std::string strText = XmlText(xml);
        const std::string strGuid = GuidToText(pObject->m_guid);
        const size_t nAt = strText.find(strGuid);
        // Only the first occurrence is replaced, and a text without the identifier comes back
        // unchanged.
        if (nAt != std::string::npos)
            strText.replace(nAt, strGuid.size(), "GUID");
        return strText;
    }

    // Reads a "Fan" element holding the given properties into the model's fan.
    void ReadFan(const std::string& strProperties)
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, "<Verdaxion><Fan><Name>Fan</Name><Hidden>false</Hidden><Extra/><Properties>" +
                                         strProperties + "</Properties></Fan></Verdaxion>"));
        // ReadObject reads the element the cursor stands on, so the cursor has to move from the
        // root to the fan first.
        ASSERT_TRUE(xml.ToChild("Fan"));
        EXPECT_EQ(m_doc.ReadObject(xml, true, true, nullptr), nullptr) << "never made, only read into";
    }
    // Builds one property in the form the reader takes. Names are full paths such as
    // "Presets:Style", and several results can simply be joined.
    static std::string Property(const char* pName, int nValue)
    {
        return std::string("<Property><Name>") + pName + "</Name><Value>" + std::to_string(nValue) +
               "</Value></Property>";
    }
    // Switches are stored as the words true and false, so they need their own helper beside the
    // one for numbers.
    static std::string Flag(const char* pName, bool bValue)
    {
        return std::string("<Property><Name>") + pName + "</Name><Value>" + (bValue ? "true" : "false") +
               "</Value></Property>";
    }
};
} // namespace

TEST_F(FanDocument, ANewModelsFanElementMatchesTheGoldenFile)
{
    const std::string strText = ElementText(&Fan());
    // These two checks do not depend on the stored file, so they still say something on a run that
    // rewrites it.
    EXPECT_EQ(strText.find("Settings:Enabled"), std::string::npos) << "the wind switch is not saved";
    EXPECT_EQ(strText.find("Wind Commands"), std::string::npos) << "actions are not saved";

    const std::string strPath = TestDataPath("wind/new_model_fan.xml");
    // The temporary stream is closed at the end of its statement, so the new file is complete
    // before it is opened again below. On such a run the comparison shows only that the text was
    // stored and read back unchanged.
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << strText;
    std::ifstream in(strPath, std::ios::binary);
    ASSERT_TRUE(in) << strPath;
    // Reads the whole file in binary mode, so line ends count in the comparison. The extra
    // parentheses round the first iterator keep this a variable; without them it would declare a
    // function.
    const std::string strStored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strText, strStored);
}

// As the class id is the same for both objects, the element's name has to decide which one is
// written or read. The test checks this in both directions.
TEST_F(FanDocument, TheLightAndTheFanShareAClassIdButNotAnElement)
{
    CTreeModel& model = m_doc.GetTreeModel();
    ASSERT_EQ(model.GetLight()->GetClassId(), Fan().GetClassId());
    EXPECT_NE(ElementText(model.GetLight()).find("<Light>"), std::string::npos);
    EXPECT_EQ(ElementText(model.GetLight()).find("<Fan>"), std::string::npos);
    EXPECT_NE(ElementText(&Fan()).find("<Fan>"), std::string::npos);

    // Each element is read into its own object.
    const std::string strLightName = model.GetLight()->GetName();
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Verdaxion><Fan><Name>Breeze</Name></Fan></Verdaxion>"));
    ASSERT_TRUE(xml.ToChild("Fan"));
    m_doc.ReadObject(xml, true, true, nullptr);
    EXPECT_STREQ(Fan().GetName(), "Breeze");
    EXPECT_EQ(model.GetLight()->GetName(), strLightName);
}

// With the stored style 16, the other settings choose the preset: level 1 style 3 gives Palm,
// style 1 gives Best with tumbling and Better without, and style 0 gives Fast with a ripple and No
// wind without. Styles 2 and 4 are replaced without a warning, and 64 stays Fast although its
// other settings are those of the Palm row.
TEST_F(FanDocument, AJustReadStyleWithoutAnOptionBecomesTheClosestPreset)
{
    const struct
    {
        int nStored;
        int nLevel1Style;
        bool bTumble;
        int nRipple;
        int nExpected;
        bool bWarning;
    } rows[] = {
        {16, 3, true, 1, CFan::kStylePalm, true},    {16, 1, true, 1, CFan::kStyleBest, true},
        {16, 1, false, 1, CFan::kStyleBetter, true}, {16, 0, false, 1, CFan::kStyleFast, true},
        {16, 0, false, 0, CFan::kStyleNoWind, true}, {2, 1, false, 1, CFan::kStyleBetter, false},
        {4, 1, false, 1, CFan::kStyleBest, false},   {64, 3, true, 1, CFan::kStyleFast, false},
    };
    for (const auto& row : rows)
    {
        // Cleared for each row, so the count below is this row's own warning and not one left by
        // an earlier row.
        m_app.ClearRecords();
        ReadFan(Property("Presets:Style", row.nStored) + Property("Branch Motion:Level 1:Style", row.nLevel1Style) +
                Flag("Leaf Motion:Tumble 1:Enabled", row.bTumble) + Property("Leaf Motion:Ripple 1:Style", row.nRipple));
        EXPECT_EQ(Prop("Presets:Style")->GetInt(), row.nExpected) << row.nStored;
        EXPECT_EQ(m_app.CountConsole(kCustomWarning), row.bWarning ? 1u : 0u) << row.nStored;
        // The mark left by reading must be gone once the preset is settled, or later changes would
        // still count as part of a read.
        EXPECT_FALSE(Fan().IsJustRead());
    }
    // The chosen style's switches apply: "Palm" swings level 1 like fronds.
    ReadFan(Property("Presets:Style", 16) + Property("Branch Motion:Level 1:Style", 3));
    EXPECT_EQ(Prop("Frond Motion:Ripple:Style")->GetInt(), 1);
    // A style read in the ordinary way stays as it is.
    m_app.ClearRecords();
    ReadFan(Property("Presets:Style", CFan::kStyleBest));
    EXPECT_EQ(Prop("Presets:Style")->GetInt(), CFan::kStyleBest);
    // The warning text begins with "<", so counting that sign also catches other messages with a
    // tag in front.
    EXPECT_EQ(m_app.CountConsole("<"), 0u);
}

TEST_F(FanDocument, UndoAndRedoRestoreTheWindObject)
{
    // The snapshot is taken before the first change, and both changes fall between it and
    // EndUndoStep. One Undo therefore takes back the strength and the curve together.
    m_app.PushUndo(&Fan(), "wind change", false);
    Prop("Settings:Strength")->SetFloat(0.8f);
    // The pointer is used again after Undo and Redo, so the test relies on the snapshots being
    // read into the existing properties and not into new ones.
    CSplineProperty* pDistance = dynamic_cast<CSplineProperty*>(Prop("Global Motion:Distance"));
    pDistance->SetCurveValue(3.0f);
    pDistance->Changed();
    m_doc.EndUndoStep();

    m_doc.Undo();
    // 0.25 and 0.5 are the defaults of a new model, the values before the step.
    EXPECT_FLOAT_EQ(static_cast<float>(Prop("Settings:Strength")->GetFloat()), 0.25f);
    EXPECT_FLOAT_EQ(pDistance->GetCurveValue(), 0.5f);
    EXPECT_FLOAT_EQ(m_doc.GetTreeModel().GetCompute().GetWindState().m_fTargetStrength, 0.25f) << "the record follows";
    m_doc.Redo();
    EXPECT_FLOAT_EQ(static_cast<float>(Prop("Settings:Strength")->GetFloat()), 0.8f);
    EXPECT_FLOAT_EQ(pDistance->GetCurveValue(), 3.0f);
}

TEST_F(FanDocument, ASavedFanLoadsIntoAnotherModel)
{
    Prop("Presets:Style")->SetInt(CFan::kStyleBest);
    Prop("Gusting:Frequency")->SetFloat(0.125f);
    // Switched on before saving, so the switch found off in the other model shows that it was not
    // carried over.
    Prop("Settings:Enabled")->SetBool(true);
    Fan().SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 30.0f));
    ZelMasterXMLInterface xml;
    m_doc.WriteRootElement(&xml);
    m_doc.WriteObject(&Fan(), xml, 0, false);
    ReloadXml(xml);

    // A second document with a default fan of its own: the style and frequency differ from the
    // defaults, so the values found below must come from the element.
    UndoTestDocument other;
    ASSERT_TRUE(xml.ToChild("Fan"));
    other.ReadObject(xml, true, true, nullptr);
    CFan& fan = *other.GetTreeModel().GetFan();
    EXPECT_EQ(fan.FindProperty("Presets:Style")->GetInt(), CFan::kStyleBest);
    EXPECT_FLOAT_EQ(static_cast<float>(fan.FindProperty("Gusting:Frequency")->GetFloat()), 0.125f);
    EXPECT_FALSE(fan.IsWindEnabled()) << "the wind switch is not in the file";
    EXPECT_NEAR(fan.GetRotation().angle, 30.0f, 1e-4f);
    // A direction along X turned by 30 degrees about Z has y = sin 30 = 0.5, so the read rotation
    // has also reached the wind state.
    EXPECT_NEAR(other.GetTreeModel().GetCompute().GetWindState().m_vTargetDirection.y, 0.5f, 1e-5f);
}
