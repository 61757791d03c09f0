/*
 * Checks the compile settings: their names and defaults as written, the limits put on values read
 * from a file, the choices offered, and the switches built for the exporter. Tests feed values in
 * through ReadFromFile and look at the outcome through the properties, the written list or the
 * switch string. Property numbers and the written order run in step, which lets one index address
 * both.
 */
#include "SettingsTestHelpers.h"

#include "settings/CSettingsCompile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// Each test starts with settings at their defaults, because gtest builds a new fixture for it. The
// file host is declared first and so outlives the settings.
class SettingsCompileTest : public ::testing::Test
{
protected:
    ZelProperty* Property(CSettingsCompile::EProperty eNumber) const
    {
        return m_compile.GetPropertyByNumber(eNumber);
    }

    SettingsFileHost m_host{"/work/settings"};
    CSettingsCompile m_compile;
};

TEST_F(SettingsCompileTest, WritesAllPropertiesWithTheirDefaultsNoneEditable)
{
    EXPECT_STREQ(m_compile.GetTypeName(), "Compile");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"General:Reporting", "1"},
        {"General:Coordinate system", "0"},
        {"General:Render mode", "0"},
        {"General:Template path", ""},
        {"General:Include path", ""},
        {"General:Shared shader path", ""},
        {"General:Include bones", "false"},
        {"General:Show commands", "false"},
        {"Platforms:DirectX 9", "true"},
        {"Platforms:DirectX 11", "false"},
        {"Platforms:OpenGL", "false"},
        {"Platforms:Xbox 360", "false"},
        {"Platforms:Xbox One", "false"},
        {"Platforms:PlayStation 3", "false"},
        {"Platforms:PlayStation 4", "false"},
        {"Effects:Enable wind", "true"},
        {"Effects:Enable rolling wind", "false"},
        {"Effects:Enable shadows", "false"},
        {"Effects:Shadow maps", "2"},
        {"Effects:Alpha effect", "2"},
        {"Effects:Flip texcoords", "false"},
        {"Fog:Falloff", "1"},
        {"Fog:Color", "1"},
        {"Fog:Apply to", "1"},
        {"Shader Types:3D", "true"},
        {"Shader Types:Billboard", "true"},
        {"Shader Types:Depth pre-pass", "false"},
        {"Shader Compilation:Material merging", "4"},
        {"Shader Compilation:Float precision", "1"},
        {"Shader Compilation:Optimization", "true"},
        {"Shader Compilation:Parallel build", "true"},
        {"Shader Compilation:Debugging info", "false"},
        {"Shader Compilation:Leave source", "false"},
        {"Shader Compilation:Erase old shaders", "true"},
    };
    const std::vector<WrittenProperty> written = WrittenProperties(m_compile);
    // Both sizes are asserted before the loop, since it indexes the two lists together and a
    // shorter one would be read past its end.
    ASSERT_EQ(written.size(), 34u);
    ASSERT_EQ(expected.size(), 34u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(written[i].m_strName, expected[i].first);
        // The written value is optional, so a property written without a value differs from one
        // written with an empty string, as the three path entries expect.
        EXPECT_EQ(written[i].m_value, std::optional<std::string>(expected[i].second)) << expected[i].first;
        EXPECT_FALSE(m_compile.GetPropertyByNumber(i)->IsEnabled()) << expected[i].first;
    }
}

TEST_F(SettingsCompileTest, ExporterSwitchesFollowCoordinatesAndReportingOnly)
{
    // Fixed text, including the trailing space. The merge number here is 6 although the material
    // merging property starts at 4 and goes no higher than 5, so it is not taken from that
    // property.
    const std::string strTail = "-wind -parallel -forcefullfloats -merge_materials 6 -lightmap ";
    EXPECT_EQ(m_compile.BuildExporterSwitches(), "-coordsys 0 -report 1 " + strTail);

    // The settings object is kept, so the values 3 and 2 read here are still in force for the
    // later comparison.
    ReadFromFile(m_compile, {{"General:Coordinate system", "3"}, {"General:Reporting", "2"}});
    EXPECT_EQ(m_compile.BuildExporterSwitches(), "-coordsys 3 -report 2 " + strTail);

    // Nothing else reaches the switches or the unified-shader answers.
    ReadFromFile(m_compile, {{"Shader Compilation:Material merging", "0"},
                             {"Shader Compilation:Float precision", "0"},
                             {"Effects:Enable wind", "false"},
                             {"General:Render mode", "1"}});
    EXPECT_EQ(m_compile.BuildExporterSwitches(), "-coordsys 3 -report 2 " + strTail);
    EXPECT_TRUE(m_compile.UsesUnifiedShaders());
    EXPECT_TRUE(m_compile.UsesUnifiedShadersForBillboards());
    // Shows that the file above did reach the property, so the unchanged switches are not the
    // result of a read that was skipped.
    EXPECT_EQ(Property(CSettingsCompile::MATERIAL_MERGING)->GetInt(), 0);
}

// A value outside the range moves to the nearest end: shadow maps run from 1 to 4, so 0 becomes 1
// and 9 becomes 4. For a property with choices the ends are its lowest and highest stored numbers,
// so fog 2 stays and 3 becomes 2.
TEST_F(SettingsCompileTest, NumbersAreClampedToTheirRangeOrChoices)
{
    struct ClampCase
    {
        const char* m_pName;
        const char* m_pValue;
        CSettingsCompile::EProperty eNumber;
        int m_nExpected;
    };
    const ClampCase kCases[] = {
        {"Effects:Shadow maps", "0", CSettingsCompile::SHADOW_MAPS, 1},
        {"Effects:Shadow maps", "9", CSettingsCompile::SHADOW_MAPS, 4},
        {"General:Coordinate system", "7", CSettingsCompile::COORDINATE_SYSTEM, 3},
        {"General:Reporting", "-1", CSettingsCompile::REPORTING, 0},
        {"Fog:Apply to", "2", CSettingsCompile::FOG_APPLY_TO, 2},
        {"Fog:Apply to", "3", CSettingsCompile::FOG_APPLY_TO, 2},
        {"Shader Compilation:Material merging", "6", CSettingsCompile::MATERIAL_MERGING, 5},
    };
    for (const ClampCase& c : kCases)
    {
        // New settings for each row, so a value left by an earlier row cannot make a later one
        // pass.
        CSettingsCompile compile;
        ReadFromFile(compile, {{c.m_pName, c.m_pValue}});
        EXPECT_EQ(compile.GetPropertyByNumber(c.eNumber)->GetInt(), c.m_nExpected) << c.m_pName << " = " << c.m_pValue;
    }
}

// The two lists are parallel, and a position in the list is not the stored number: "None" comes
// first but stores 2. The default of 1 is therefore the third entry, "Billboards & 3D geometry".
TEST_F(SettingsCompileTest, FogApplyToShowsNoneFirstAndStoresTwo)
{
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(Property(CSettingsCompile::FOG_APPLY_TO)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"None", "Billboards only", "Billboards & 3D geometry"}));
    EXPECT_EQ(values, (std::vector<int32_t>{2, 0, 1}));

    ASSERT_TRUE(Property(CSettingsCompile::MATERIAL_MERGING)->GetOptions(names, values));
    // The vectors still held the three fog entries, so a size of 6 also shows that GetOptions
    // replaces their contents and does not append.
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names.back(), "Unified shaders");
}

TEST_F(SettingsCompileTest, ResetToDefaultsUndoesAFile)
{
    // Taken before the file is read, so the comparison needs no second table of defaults. The file
    // then changes a path, a switch, a number and a choice.
    const std::vector<WrittenProperty> defaults = WrittenProperties(m_compile);
    ReadFromFile(m_compile, {{"General:Template path", "templates"},
                             {"Platforms:DirectX 9", "false"},
                             {"Effects:Shadow maps", "4"},
                             {"Fog:Apply to", "0"}});
    m_compile.ResetToDefaults();
    const std::vector<WrittenProperty> reset = WrittenProperties(m_compile);
    ASSERT_EQ(reset.size(), defaults.size());
    for (size_t i = 0; i < reset.size(); ++i)
        EXPECT_EQ(reset[i].m_value, defaults[i].m_value) << reset[i].m_strName;
}

} // namespace
