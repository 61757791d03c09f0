/*
 * Checks how a settings object is written to XML and read back. Most tests put property texts into
 * a settings file, read it into an object and compare the texts the object writes afterwards, so
 * one expectation covers both parsing and formatting. The rest check what a read has to leave
 * alone, such as a pending update, unsaved properties and names the object does not know. Path
 * properties depend on the host, whose settings folder /work/settings is the base for relative
 * paths, and updates run lazily at the next value read.
 */
#include "SettingsTestHelpers.h"

#include "DecimalCommaLocale.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

class SettingsObjectTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the host exists for the
    // object's whole life.
    SettingsFileHost m_host{"/work/settings"};
    TestSettingsObject m_object;
};

// A "Value" text read into a fresh object, then written again.
struct ValueCase
{
    const char* m_pName;
    const char* m_pValue; // null: no "Value" attribute
    const char* m_pWritten;
};

// The written text shows the value after parsing, not the input. 2.5e1 comes back as 25, FF00ff00
// in lower case, and 1234567 keeps six significant digits, so reading its written form again would
// give 1234570.
TEST_F(SettingsObjectTest, ValuesAreReadByTheirTypeAndWrittenBack)
{
    const ValueCase kCases[] = {
        {"Kind:Flag", "TRUE", "true"},
        {"Kind:Flag", "yes", "false"},
        {"Kind:Flag", "1", "false"},
        {"Kind:Count", "9", "4"},      // range 1 to 4
        {"Kind:Count", "-3", "1"},
        {"Kind:Count", "3.9", "3"},
        {"Kind:Count", "many", "1"},   // no digits: 0, then clamped
        {"Kind:Count", nullptr, "2"},  // kept
        {"Kind:Scale", "2.5e1", "25"},
        {"Kind:Scale", "0.125", "0.125"},
        {"Kind:Scale", "1234567", "1.23457e+06"},
        {"Kind:Label", "with blanks & <marks>", "with blanks & <marks>"},
        {"Kind:Label", "", ""},
        {"Colors:Tint", "ff0000ff", "ff0000ff"},  // opaque red: alpha 255, red 255
        {"Colors:Tint", "ff", "ff"},              // alpha 0: fewer digits
        {"Colors:Tint", "FF00ff00", "ff00ff00"},
        {"Colors:Tint", "12zz", "12"},            // digits up to the first other character
        {"Colors:Tint", "zz", "12345678"},        // no hexadecimal digit: kept
        {"Colors:Tint", "", "12345678"},
        {"Colors:Tint", nullptr, "12345678"},
    };
    for (const ValueCase& c : kCases)
    {
        // A new object per row, because rows that expect a kept value (2 for the count, 12345678
        // for the tint) would otherwise see what the row before them read.
        TestSettingsObject object;
        ReadFromFile(object, {{c.m_pName, c.m_pValue}});
        // The optional separates a property that is not written at all from one written as empty
        // text, which the empty label row expects.
        EXPECT_EQ(WrittenValue(object, c.m_pName), std::optional<std::string>(c.m_pWritten))
            << c.m_pName << " = " << (c.m_pValue != nullptr ? c.m_pValue : "(missing)");
    }
}

TEST_F(SettingsObjectTest, ColoursRoundTripAsPackedValues)
{
    // Two of these have alpha 0 and so fewer than eight digits when written. Zero is the edge
    // case: its text has to count as a digit read, or the copy would keep its own tint of
    // 12345678.
    for (uint32_t uiColor : {0xff0000ffu, 0x000000ffu, 0x00000000u, 0xffffffffu})
    {
        m_object.Property(TestSettingsObject::TINT)->SetColor(uiColor);
        TestSettingsObject copy;
        CopyThroughFile(m_object, copy);
        EXPECT_EQ(copy.Property(TestSettingsObject::TINT)->GetColor(), uiColor) << std::hex << uiColor;
    }
    m_object.Property(TestSettingsObject::TINT)->SetColor(0xff0000ffu);
    EXPECT_EQ(WrittenValue(m_object, "Colors:Tint"), std::optional<std::string>("ff0000ff"));
}

TEST_F(SettingsObjectTest, WritesSavedEnabledPropertiesInNumberOrderUnderTheElementName)
{
    m_object.Property(TestSettingsObject::FLAG)->SetBool(true);
    ZelMasterXMLInterface xml;
    xml.New("VerdaxionCompiler");
    // The object adds its own element below the cursor and has to put the cursor back, so that an
    // object written next lands beside this one and not inside it.
    m_object.WriteXml(xml);
    EXPECT_EQ(xml.GetCurrentName(), "VerdaxionCompiler") << "the cursor returns to the parent";
    ASSERT_TRUE(xml.ToChild("Test_Object")) << "blanks become underscores";

    // No action, no disabled and no unsaved property.
    const std::vector<std::string> expected = {"Kind:Flag",   "Kind:Count",   "Kind:Scale", "Kind:Label",
                                               "Paths:File", "Paths:Folder", "Colors:Tint"};
    EXPECT_EQ(WrittenNames(m_object), expected);
    EXPECT_EQ(WrittenValue(m_object, "Kind:Flag"), std::optional<std::string>("true"));
}

TEST_F(SettingsObjectTest, ReadingRunsNoUpdateAndKeepsAPendingOne)
{
    // Three values change here, yet a single update follows further down: changes mark the object,
    // and the next value read does the work once.
    ReadFromFile(m_object, {{"Kind:Count", "3"}, {"Kind:Scale", "0.5"}, {"Kind:Flag", "true"}});
    // The counter is a plain field, so looking at it does not bring the object up to date as a
    // GetInt would.
    EXPECT_EQ(m_object.m_nUpdates, 0);
    EXPECT_TRUE(m_object.NeedsUpdate()) << "the changed values mark the object";
    EXPECT_EQ(m_object.Property(TestSettingsObject::COUNT)->GetInt(), 3);
    EXPECT_EQ(m_object.m_nUpdates, 1) << "the next read brings it up to date";

    // An edit still waiting for its update is not dropped by a read of equal values.
    m_object.Property(TestSettingsObject::LABEL)->SetString("edited");
    // The count is 3 already, so this read changes nothing itself. The mark comes from the label
    // edit and has to survive.
    ReadFromFile(m_object, {{"Kind:Count", "3"}});
    EXPECT_EQ(m_object.m_nUpdates, 1);
    EXPECT_TRUE(m_object.NeedsUpdate());
}

TEST_F(SettingsObjectTest, PropertiesAreFoundByNameInAnyOrder)
{
    // The elements are not in property number order, and the label and the flag occur twice. A
    // reader that walked file and properties side by side would miss some of them.
    ReadFromFile(m_object, {{"Colors:Tint", "ff"},
                            {"Kind:Label", "first"},
                            {"Kind:Flag", "true"},
                            {"Kind:Label", "second"},
                            {"Kind:Count", "3"},
                            {"Kind:Scale", "0.5"},
                            {"Kind:Flag", "false"}});
    EXPECT_EQ(m_object.Property(TestSettingsObject::TINT)->GetColor(), 0xffu);
    EXPECT_EQ(m_object.Property(TestSettingsObject::LABEL)->GetString(), "second") << "the last element wins";
    EXPECT_FALSE(m_object.Property(TestSettingsObject::FLAG)->GetBool());
    EXPECT_EQ(m_object.Property(TestSettingsObject::COUNT)->GetInt(), 3);
    EXPECT_EQ(m_object.Property(TestSettingsObject::SCALE)->GetFloat(), 0.5);
}

// The text "true" would set an ordinary flag. For an action it may neither change the value nor
// run the action, otherwise opening a settings file would trigger a reset.
TEST_F(SettingsObjectTest, ActionsAreNeitherWrittenNorRead)
{
    ReadFromFile(m_object, {{"Actions:Reset", "true"}});
    EXPECT_FALSE(m_object.Property(TestSettingsObject::RESET_ACTION)->GetBool());
    EXPECT_EQ(m_object.m_nActions, 0);
    EXPECT_EQ(WrittenValue(m_object, "Actions:Reset"), std::nullopt);
}

// Being disabled holds back the writing alone: a file that names the property still sets it, here
// to 17.
TEST_F(SettingsObjectTest, ADisabledPropertyIsReadButNotWritten)
{
    ReadFromFile(m_object, {{"Hidden:Value", "17"}});
    EXPECT_EQ(m_object.Property(TestSettingsObject::HIDDEN)->GetInt(), 17);
    for (const std::string& strName : WrittenNames(m_object))
        EXPECT_NE(strName, "Hidden:Value");
}

// In contrast to a disabled property, an unsaved one ignores the file as well, so the 5 is dropped
// and the value stays 0.
TEST_F(SettingsObjectTest, AnUnsavedPropertyIsNeitherWrittenNorRead)
{
    ReadFromFile(m_object, {{"Session:Value", "5"}});
    EXPECT_EQ(m_object.Property(TestSettingsObject::SESSION)->GetInt(), 0);
    for (const std::string& strName : WrittenNames(m_object))
        EXPECT_NE(strName, "Session:Value");
}

TEST_F(SettingsObjectTest, UnknownOrMissingNamesAndOtherElementsChangeNothing)
{
    const std::vector<WrittenProperty> before = WrittenProperties(m_object);
    ZelMasterXMLInterface xml;
    // Names have to match exactly. The four elements have an unknown name, no name, the right name
    // in lower case, and the right name with a further part.
    MakeSettingsFile(xml, "Test_Object",
                     {{"Kind:Nothing", "3"}, {nullptr, "4"}, {"kind:count", "3"}, {"Kind:Count:Extra", "3"}});
    ASSERT_TRUE(xml.ToChild("Test_Object"));
    // A sibling of the property elements with a valid name and a value within the range of 1 to 4.
    // It differs from the default 2, so it would show if the reader did not look at the element's
    // own name.
    xml.AddChild("Other");
    xml.WriteAttributeString("Name", "Kind:Count");
    xml.WriteAttributeString("Value", "4");
    // Building the file left the cursor deep in the tree. ReadXml looks for the object's element
    // from the current one, so the cursor goes back first.
    xml.ToTop();
    m_object.ReadXml(xml);

    const std::vector<WrittenProperty> after = WrittenProperties(m_object);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].m_value, before[i].m_value) << after[i].m_strName;
    EXPECT_EQ(m_object.GetPropertyCount(), 10u) << "a file adds no properties";
    // The object's element was there, so the step after reading ran although no property matched.
    EXPECT_EQ(m_object.m_vPostReads.size(), 1u);
}

TEST_F(SettingsObjectTest, PostReadRunsOnlyWhenTheElementIsThere)
{
    ZelMasterXMLInterface xml;
    MakeSettingsFile(xml, "Another_Object", {{"Kind:Count", "3"}});
    m_object.ReadXml(xml);
    EXPECT_TRUE(m_object.m_vPostReads.empty());
    EXPECT_EQ(m_object.Property(TestSettingsObject::COUNT)->GetInt(), 2);
    EXPECT_EQ(xml.GetCurrentName(), "VerdaxionCompiler");

    // An element without a single property is enough for the step after reading.
    MakeSettingsFile(xml, "Test_Object", {});
    m_object.ReadXml(xml);
    ASSERT_EQ(m_object.m_vPostReads.size(), 1u);
    EXPECT_EQ(m_object.m_vPostReads[0], std::make_pair(6, 0)) << "no version source: a 6.0 file";
    EXPECT_EQ(xml.GetCurrentName(), "VerdaxionCompiler");

    SSettingsFileVersion version;
    version.m_nMajor = 7;
    version.m_nMinor = 2;
    // The object gets the address, so the version has to stay alive while files are read. The XML
    // read next is the same as before, which shows that 7.2 comes from this source and not from
    // the file.
    m_object.SetFileVersionSource(&version);
    m_object.ReadXml(xml);
    ASSERT_EQ(m_object.m_vPostReads.size(), 2u);
    EXPECT_EQ(m_object.m_vPostReads[1], std::make_pair(7, 2));
}

TEST_F(SettingsObjectTest, PathsAreStoredRelativeToTheSettingsFile)
{
    struct PathCase
    {
        std::string m_strPath;
        const char* m_pWritten;
    };
    const PathCase kCases[] = {
        {"/work/settings", "."},
        {"/work/settings/textures/bark.png", "textures/bark.png"},
        {"/work/other/bark.png", "../other/bark.png"},
        {"*/opt/shared/bark.png", "*/opt/shared/bark.png"},
        {"<DISABLED>", "<DISABLED>"},
        {"", ""},
    };
    // Matched with kCases by index, so both tables need the same number of rows in the same order.
    // Of these rows only the path is used.
    const PathCase kReadBack[] = {
        {"/work/settings", nullptr},
        {"/work/settings/textures/bark.png", nullptr},
        {"/work/other/bark.png", nullptr},
        {"/opt/shared/bark.png", nullptr}, // read without the '*'
        {"<DISABLED>", nullptr},
        {"/kept/by/an/empty/value", nullptr},
    };
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
    {
        // File and folder properties follow the same rules, so both go through each row.
        for (size_t nNumber : {size_t(TestSettingsObject::FILE_PATH), size_t(TestSettingsObject::FOLDER_PATH)})
        {
            TestSettingsObject source;
            source.Property(nNumber)->SetString(kCases[i].m_strPath);
            const std::string strName = source.Property(nNumber)->GetName();
            EXPECT_EQ(WrittenValue(source, strName), std::optional<std::string>(kCases[i].m_pWritten))
                << kCases[i].m_strPath;

            TestSettingsObject target;
            // The target starts with a different path. An empty written value leaves that path in
            // place, which is what the last row expects, while the other rows replace it.
            target.Property(nNumber)->SetString("/kept/by/an/empty/value");
            CopyThroughFile(source, target);
            EXPECT_EQ(target.Property(nNumber)->GetString(), kReadBack[i].m_strPath) << kCases[i].m_strPath;
        }
    }
}

TEST_F(SettingsObjectTest, AnEmptyRelativeAnswerIsWrittenAsTheFolderItself)
{
    // A host whose relative path of the folder itself is empty text.
    m_host.App().m_fnMakeRelativePath = [](const char* pPath) {
        // Cuts the folder off the front: the folder itself gives empty text and a path elsewhere
        // comes back unchanged. Writing that empty text would lose the path, since an empty value
        // is not applied when read, so "." has to be written.
        const std::string strPath = pPath;
        const std::string strFolder = "/work/settings";
        return strPath.compare(0, strFolder.size(), strFolder) == 0 ? strPath.substr(strFolder.size()) : strPath;
    };
    m_object.Property(TestSettingsObject::FOLDER_PATH)->SetString("/work/settings");
    EXPECT_EQ(WrittenValue(m_object, "Paths:Folder"), std::optional<std::string>("."));
}

TEST_F(SettingsObjectTest, AMissingPathValueEmptiesThePath)
{
    m_object.Property(TestSettingsObject::FILE_PATH)->SetString("/work/settings/bark.png");
    m_object.Property(TestSettingsObject::FOLDER_PATH)->SetString("/work/settings");
    // A path without a "Value" attribute becomes empty, unlike the count, which keeps its value in
    // that case, and unlike a path whose value is present but empty.
    ReadFromFile(m_object, {{"Paths:File", nullptr}, {"Paths:Folder", "C:/Textures"}});
    EXPECT_EQ(m_object.Property(TestSettingsObject::FILE_PATH)->GetString(), "");
    EXPECT_EQ(m_object.Property(TestSettingsObject::FOLDER_PATH)->GetString(), "C:/Textures")
        << "a text with ':' is taken unchanged";
}

TEST_F(SettingsObjectTest, NumbersUseADecimalPointUnderACommaLocale)
{
    // Under such a locale the C functions write 1.5 as "1,5" and stop reading "0.25" at the point,
    // which would give 0. Both directions are checked while it is active.
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    m_object.Property(TestSettingsObject::SCALE)->SetFloat(1.5);
    EXPECT_EQ(WrittenValue(m_object, "Kind:Scale"), std::optional<std::string>("1.5"));
    ReadFromFile(m_object, {{"Kind:Scale", "0.25"}});
    EXPECT_EQ(m_object.Property(TestSettingsObject::SCALE)->GetFloat(), 0.25);
}

TEST(SettingsObject, IdentityAndSecondBaseDefaults)
{
    RecordingSysApp app;
    TestSettingsObject object;
    EXPECT_TRUE(object.GetClassId().IsNull());
    ZelProperty* pCount = object.Property(TestSettingsObject::COUNT);
    // Asks through the second base class, where the randomize button still has its default answer
    // of false.
    const CVerdaxionBaseObject& base = object;
    EXPECT_FALSE(base.HasRandomizeButton(pCount));
    EXPECT_FALSE(base.IsPropertyEnabled(object.Property(TestSettingsObject::HIDDEN)))
        << "one override answers both bases";
    // A number beyond the ten properties gives null, so callers can probe without knowing the
    // count.
    EXPECT_EQ(object.GetPropertyByNumber(99), nullptr);
}

} // namespace
