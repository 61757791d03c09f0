/*
 * Checks that extra compile presets survive being written to the settings store and read back, and
 * that damaged entries or unsuitable names are handled. The tests go through the preset functions,
 * and open the store directly where they need to see the raw keys or plant values the writer would
 * not produce. Each test has its own TempSettingsStore, held by the fixture.
 */
#include "TempSettingsStore.h"
#include "dialogs/ExtraCompilePresets.h"
#include "preferences/CompilerSettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace
{

class ExtraCompilePresetsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes Google Test skip the test body, so no preset is written if
    // the temporary store is not valid.
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }
    static SExtraCompileFields Sample()
    {
        SExtraCompileFields fields;
        fields.m_abPlatforms[SExtraCompileFields::PLATFORM_DX11] = true;
        fields.m_abPlatforms[SExtraCompileFields::PLATFORM_OTHER2] = true;
        fields.m_strDirectory = "/work/fx";
        fields.m_strPathDirectory = "/work/include";
        // Commas, quotes, tabs and line breaks have special meaning in text settings formats, so
        // these values show whether strings come back whole rather than split or altered.
        fields.m_strExtraCode = "#define A 1\n\t#define B, C\n";
        fields.m_strOptions = "-O3, \"a b\"";
        return fields;
    }
    // Comparing field by field makes a failure point at the field that differs.
    static void ExpectSame(const SExtraCompileFields& actual, const SExtraCompileFields& expected)
    {
        EXPECT_EQ(actual.m_abPlatforms, expected.m_abPlatforms);
        EXPECT_EQ(actual.m_strDirectory, expected.m_strDirectory);
        EXPECT_EQ(actual.m_strPathDirectory, expected.m_strPathDirectory);
        EXPECT_EQ(actual.m_strExtraCode, expected.m_strExtraCode);
        EXPECT_EQ(actual.m_strOptions, expected.m_strOptions);
    }

    TempSettingsStore m_folder;
};

TEST_F(ExtraCompilePresetsTest, APresetKeepsItsElevenValuesUnderItsOwnGroup)
{
    WriteExtraCompilePreset("Fast", Sample());
    // The second preset holds just default values, which shows that such a preset is still listed
    // and does not pick up values from "Fast".
    WriteExtraCompilePreset("Plain", SExtraCompileFields());
    EXPECT_EQ(ListExtraCompilePresets(), QStringList({"Fast", "Plain"}));
    ExpectSame(ReadExtraCompilePreset("Fast"), Sample());
    ExpectSame(ReadExtraCompilePreset("Plain"), SExtraCompileFields());

    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    QStringList vKeys = pStore->allKeys().filter("ExtraCompile/Fast/");
    // Sorting removes any dependence on the order in which the store lists its keys. The eleven
    // are seven platforms and four texts.
    vKeys.sort();
    EXPECT_EQ(vKeys, QStringList({"ExtraCompile/Fast/m_pwDirectory", "ExtraCompile/Fast/m_pwExtraCompileExtra",
                                  "ExtraCompile/Fast/m_pwOptions", "ExtraCompile/Fast/m_pwPathDirectory",
                                  "ExtraCompile/Fast/m_pwPlatform360", "ExtraCompile/Fast/m_pwPlatformDX11",
                                  "ExtraCompile/Fast/m_pwPlatformDX9", "ExtraCompile/Fast/m_pwPlatformOpenGL",
                                  "ExtraCompile/Fast/m_pwPlatformOther1", "ExtraCompile/Fast/m_pwPlatformOther2",
                                  "ExtraCompile/Fast/m_pwPlatformPS3"}));

    RemoveExtraCompilePreset("Fast");
    EXPECT_EQ(ListExtraCompilePresets(), QStringList({"Plain"}));
    // In QSettings, removing an empty key clears the whole current group, so an empty name must
    // leave the store alone for "Plain" to survive.
    RemoveExtraCompilePreset("");
    EXPECT_EQ(ListExtraCompilePresets(), QStringList({"Plain"}));
}

TEST_F(ExtraCompilePresetsTest, MissingOrWronglyTypedValuesReadAsTheFieldDefaults)
{
    {
        // The inner scope destroys this QSettings object, which writes out its pending changes
        // before the preset is read.
        const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
        pStore->setValue("ExtraCompile/Hand/m_pwPlatformDX9", "maybe");
        // Even the number 1 does not count as true: the platform reads as off, as it does for
        // "maybe" and for a list that starts with "true".
        pStore->setValue("ExtraCompile/Hand/m_pwPlatformDX11", 1);
        pStore->setValue("ExtraCompile/Hand/m_pwPlatformPS3", QStringList({"true", "false"}));
        pStore->setValue("ExtraCompile/Hand/m_pwPlatformOpenGL", "true");
        // A list, a byte array and a map stand where text is expected; each must read as the
        // default text rather than as a converted form.
        pStore->setValue("ExtraCompile/Hand/m_pwOptions", QStringList({"-O3", "-g"}));
        pStore->setValue("ExtraCompile/Hand/m_pwDirectory", QByteArray("\x01\x02", 2));
        pStore->setValue("ExtraCompile/Hand/m_pwExtraCompileExtra", QVariantMap{{"a", 1}});
        pStore->setValue("ExtraCompile/Hand/m_pwPathDirectory", "/ok");
    }
    const SExtraCompileFields fields = ReadExtraCompilePreset("Hand");
    SExtraCompileFields expected;
    // One bad value does not spoil the preset: the two well-formed ones, OpenGL and the include
    // path, are still taken.
    expected.m_abPlatforms[SExtraCompileFields::PLATFORM_OPENGL] = true;
    expected.m_strPathDirectory = "/ok";
    ExpectSame(fields, expected);
    // An absent preset reads the same as one holding the defaults, so a caller has to use the list
    // to tell whether a name exists.
    ExpectSame(ReadExtraCompilePreset("Absent"), SExtraCompileFields());
}

TEST_F(ExtraCompilePresetsTest, NamesThatWouldNotNameOnePresetAreRefused)
{
    // QSettings treats "/" as a group separator, so "a/b" would become a nested group instead of
    // one preset. An empty result means the name is accepted.
    for (const char* pBad : {"", "   ", "\t", "<Custom>", "a/b", "/", "a\\b"})
        EXPECT_FALSE(ExtraCompilePresetNameProblem(QString::fromLatin1(pBad)).isEmpty()) << pBad;
    // Blanks around a name are allowed as long as something else remains, and the reserved
    // "<Custom>" is matched with its exact case.
    for (const char* pGood : {"A", "New preset", " padded ", "<custom>", "dx9+glsl"})
        EXPECT_TRUE(ExtraCompilePresetNameProblem(QString::fromLatin1(pGood)).isEmpty()) << pGood;
}

} // namespace
