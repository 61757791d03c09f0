// The window in the model file: its properties and its "Extra" block through
// the document's save and load.
#include "TreeWindowFixture.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelSysApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Round-trips a tree window through a saved model file and checks both the written XML and the
// window that reads it back. The fixture's window is set up through its property slots,
// degradation states and display extras, then saved. The tests walk the resulting XML, load it
// into a second window or edit its text first, so that loading meets values the program did not
// write. The last test skips the file and feeds the window an empty block directly. The window
// being saved or loaded is the application's active one at that moment.
class TreeWindowFileTest : public ModelFileTest
{
protected:
    TreeWindowFileTest()
    {
        m_app.m_pActive = &m_window;
        // Paths are written as they are.
        m_app.m_fnMakeRelativePath = [](const char* pPath) { return std::string(pPath); };
        // With both conversions returning their input, an image path stands in the file exactly as
        // it was set, which the text search in the editing test relies on.
        m_app.m_fnMakeAbsolutePath = [](const char* pPath) { return std::string(pPath); };
    }

    // The window is a parameter so that one slot can be compared between the saved and the loaded
    // window. The slot must exist, as the pointer is dereferenced unchecked.
    ZelProperty& Property(CTreeWindow& window, int nSlot) { return *window.GetWindowProperty(nSlot); }

    // The names of the children of the element at the cursor.
    static std::vector<std::string> ChildNames(ZelMasterXMLInterface& xml)
    {
        std::vector<std::string> names;
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
            names.push_back(xml.GetCurrentName());
        // Back to the element whose children were listed, so the caller's next ToParent climbs
        // from "Properties" to "Window", where "Extra" is found.
        xml.ToParent();
        return names;
    }

    TestTreeWindow m_window;
};
} // namespace

TEST_F(TreeWindowFileTest, SavingWritesTheSavedPropertiesAndTheExtraBlock)
{
    const std::string strPath = PathOf("window.vpm");
    ASSERT_TRUE(m_window.Save(strPath, false).Report(ZelSysApp::Instance()));
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(ParseFile(strPath, xml));
    ASSERT_TRUE(xml.ToChild("Window"));
    ASSERT_TRUE(xml.ToChild("Properties"));
    const std::vector<std::string> properties = ChildNames(xml);
    EXPECT_EQ(properties.size(), 99u);
    // Size and count agreeing means that no element of another name is mixed in.
    EXPECT_EQ(std::count(properties.begin(), properties.end(), "Property"), 99);
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Extra"));
    const std::vector<std::string> extra = ChildNames(xml);
    ASSERT_GE(extra.size(), 4u);
    // Only the last four names are compared, so other entries may precede them. The size check
    // above keeps the iterator inside the vector.
    const std::vector<std::string> tail(extra.end() - 4, extra.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"RestoreLowDetailNavState", "RestoreInteractiveDegradationState",
                                              "RestoreDegradationState", "RestoreExtras"}));
    EXPECT_EQ(xml.ReadString("RestoreLowDetailNavState", ""), "true");
    EXPECT_EQ(xml.ReadString("RestoreInteractiveDegradationState", ""), "false");
    EXPECT_EQ(xml.ReadString("RestoreDegradationState", ""), "false");
    EXPECT_EQ(xml.ReadString("RestoreExtras", ""), "32");
}

TEST_F(TreeWindowFileTest, LoadingGivesBackEveryValue)
{
    Property(m_window, kTwTransparency).SetInt(3);
    Property(m_window, kTwAlphaTestValue).SetFloat(0.5);
    Property(m_window, kTwWireframe).SetBool(true);
    Property(m_window, kTwBackgroundColor).SetColor(0xFF204060u);
    Property(m_window, kTwBackgroundImage).SetString("/home/u/dusk.png");
    Property(m_window, kTwGridSpacing).SetInt(7);
    Property(m_window, kTwManualFarClip).SetFloat(250.0);
    Property(m_window, kTwUserConstant2W).SetFloat(-3.5);
    Property(m_window, kTwLayout).SetInt(3);
    // Each state is the opposite of what an untouched window saves (true, false, false), and 0x60
    // differs from its 32, so a value that was not read back shows up.
    m_window.GetDegradation().SetSavedDegradationStates(false, true, true);
    m_window.GetDisplayToggles().SetSavedExtras(0x60u);
    const std::string strPath = PathOf("values.vpm");
    ASSERT_TRUE(m_window.Save(strPath, false).Report(ZelSysApp::Instance()));

    TestTreeWindow loaded;
    m_app.m_pActive = &loaded;
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    // All slots are compared as text, including those not set above.
    for (int nSlot = 0; nSlot < kTreeWindowPropertyCount; ++nSlot)
        EXPECT_EQ(Property(loaded, nSlot).GetString(), Property(m_window, nSlot).GetString())
            << Property(m_window, nSlot).GetFullName();
    EXPECT_FALSE(loaded.GetDegradation().GetSavedLowDetailNavigation());
    EXPECT_TRUE(loaded.GetDegradation().GetSavedInteractiveDegradation());
    EXPECT_TRUE(loaded.GetDegradation().GetSavedDegradation());
    EXPECT_EQ(loaded.GetDisplayToggles().GetSavedExtras(), 0x60u);
    // The grids come from the view block, which the file holds as saved.
    loaded.UpdateProperties();
    EXPECT_EQ(loaded.GetDisplaySystem().GetGrids().GetGrid(loaded.GetDisplaySystem().GetCurrentSlot())->GetSpacing(), 7);
    EXPECT_EQ(loaded.GetDisplaySystem().GetLayout(), 3);
}

TEST_F(TreeWindowFileTest, AFileCannotSetForeignBitsSlashesOrValuesOutOfRange)
{
    Property(m_window, kTwBackgroundImage).SetString("/home/u/dusk.png");
    Property(m_window, kTwManualFarClip).SetFloat(250.0);
    Property(m_window, kTwTransparency).SetInt(2);
    Property(m_window, kTwAlphaTestValue).SetFloat(0.75);
    const std::string strPath = PathOf("edited.vpm");
    ASSERT_TRUE(m_window.Save(strPath, false).Report(ZelSysApp::Instance()));
    std::string strText = PlainText(strPath);
    for (const auto& edit : std::vector<std::pair<std::string, std::string>>{
             {"/home/u/dusk.png", "C:\\u\\dusk.png"},
             {"<Value>250</Value>", "<Value>0.01</Value>"},
             {"<RestoreExtras>32</RestoreExtras>", "<RestoreExtras>65535</RestoreExtras>"},
             {"General Rendering:Transparency", "General Rendering:Gone"}})
    {
        const size_t nAt = strText.find(edit.first);
        // Stops the test when the file's wording has changed, since an edit that matched nothing
        // would prove nothing. Only the first match is replaced.
        ASSERT_NE(nAt, std::string::npos) << edit.first;
        strText.replace(nAt, edit.first.size(), edit.second);
    }
    const std::string strEdited = PathOf("edited.xml");
    ZelTestScratchDir::Write(strEdited, strText);

    TestTreeWindow loaded;
    m_app.m_pActive = &loaded;
    ASSERT_TRUE(loaded.Load(strEdited).Report(ZelSysApp::Instance()));
    EXPECT_EQ(Property(loaded, kTwBackgroundImage).GetString(), "C:/u/dusk.png");
    // The edited 0.01 comes back raised to the lower limit.
    EXPECT_FLOAT_EQ(static_cast<float>(Property(loaded, kTwManualFarClip).GetFloat()), 0.1001f);
    // 65535 sets all sixteen low bits; only bits 5 to 8 survive, 0x20 + 0x40 + 0x80 + 0x100 =
    // 0x1E0.
    EXPECT_EQ(loaded.GetDisplayToggles().GetSavedExtras(), 0x1E0u);
    // An unknown name is skipped and the rest of the window is read.
    EXPECT_EQ(Property(loaded, kTwTransparency).GetInt(), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(Property(loaded, kTwAlphaTestValue).GetFloat()), 0.75f);
    EXPECT_TRUE(loaded.GetDegradation().GetSavedLowDetailNavigation());
}

TEST_F(TreeWindowFileTest, AnExtraBlockWithoutTheFourKeysKeepsTheMembers)
{
    // Values unlike those of an untouched window, so a reset to defaults on missing keys would be
    // noticed.
    m_window.GetDegradation().SetSavedDegradationStates(false, true, true);
    m_window.GetDisplayToggles().SetSavedExtras(0x40u);
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    m_window.ReadXml(xml);
    EXPECT_FALSE(m_window.GetDegradation().GetSavedLowDetailNavigation());
    EXPECT_TRUE(m_window.GetDegradation().GetSavedInteractiveDegradation());
    EXPECT_TRUE(m_window.GetDegradation().GetSavedDegradation());
    EXPECT_EQ(m_window.GetDisplayToggles().GetSavedExtras(), 0x40u);
}
