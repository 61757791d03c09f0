/*
 * Feeds word lists to the exporter's command-line parser and checks the fields it sets, without
 * loading or writing a tree. Parse supplies the program name and returns a configured exporter.
 * The tests pin down how each kind of word is treated: flags, switches that take a value, and
 * unknown words, which become file names. They also cover the preset that overrules other
 * switches, and the step from a raw file name to its output name.
 */
#include "run/ExporterCommandLine.h"
#include "run/Vrt70Exporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Parses the words as the program's arguments behind its name.
CVrt70Exporter Parse(std::vector<const char*> vWords)
{
    vWords.insert(vWords.begin(), "VRT_7x_Exporter");
    CVrt70Exporter exporter;
    ParseExporterCommandLine(exporter, static_cast<int>(vWords.size()), vWords.data());
    return exporter;
}

// Every field of the configuration as text, to compare whole configurations.
std::string ConfigText(const SVrt70ExporterConfig& c)
{
    // A field added to the configuration must be added here too, or the comparison will not notice
    // that it changed. The flags are one character each and need no separator; the numbers do, as
    // 1 and 12 would otherwise read the same as 11 and 2.
    std::string strText;
    for (bool bFlag : c.m_abPlatforms)
        strText += bFlag ? '1' : '0';
    for (bool bFlag : {c.m_bForestPreset, c.m_bLeaveSource, c.m_bEraseOld, c.m_bCopyTextures, c.m_bDeferred,
                       c.m_bWind, c.m_bRollingWind, c.m_bAlphaNoise, c.m_bDeferredA2C, c.m_bFlipTexCoords,
                       c.m_b3dShaders, c.m_bBillboardShaders, c.m_bDepth, c.m_bBones, c.m_bShowCommand, c.m_bDebug,
                       c.m_bOptimize, c.m_bHalfFloatPositions, c.m_bForceFullFloats, c.m_bLightmap, c.m_bParallel})
        strText += bFlag ? '1' : '0';
    for (int nValue : {c.m_nMergeMaterials, c.m_eShadowMaps, c.m_nFogCurve, c.m_nFogColor, c.m_nFogGeometry})
        strText += "|" + std::to_string(nValue);
    return strText + "|" + c.m_strShaderPath + "|" + c.m_strTemplatePath + "|" + c.m_strIncludePath;
}

// Lets an expected list be written inside EXPECT_EQ, where the preprocessor would split a bare
// braced list at its commas.
std::vector<std::string> Names(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}
} // namespace

TEST(ExporterCommandLineTest, DefaultsWithoutSwitches)
{
    const CVrt70Exporter exporter = Parse({"tree.xml"});
    const SVrt70ExporterConfig& config = exporter.m_sConfig;
    EXPECT_EQ(exporter.m_nCoordSys, 0);
    EXPECT_EQ(exporter.m_nReportLevel, 0);
    EXPECT_EQ(exporter.m_vRawTreeFilenames, Names({"tree.xml"}));
    // Without a platform switch the parser leaves every flag clear. The fallback platform is
    // chosen later, during the run.
    for (bool bPlatform : config.m_abPlatforms)
        EXPECT_FALSE(bPlatform);
    EXPECT_TRUE(config.m_bHalfFloatPositions);
    EXPECT_FALSE(config.m_bForceFullFloats);
    EXPECT_EQ(config.m_nMergeMaterials, 0);
    EXPECT_EQ(config.m_eShadowMaps, 0);
    EXPECT_EQ(config.m_nFogCurve, 1);
    EXPECT_EQ(config.m_nFogColor, 1);
    EXPECT_EQ(config.m_nFogGeometry, 1);
    EXPECT_TRUE(config.m_strShaderPath.empty());
}

TEST(ExporterCommandLineTest, TheCompilersCommandLine)
{
    // Mixes plain flags with switches that take a value, so a switch that consumed one word too
    // many or too few would shift the file list at the end.
    const CVrt70Exporter exporter = Parse({"-coordsys", "0", "-report", "1", "-wind", "-parallel", "-forcefullfloats",
                                           "-merge_materials", "6", "-lightmap", "a.xml", "b.xml"});
    const SVrt70ExporterConfig& config = exporter.m_sConfig;
    EXPECT_EQ(exporter.m_nCoordSys, 0);
    EXPECT_EQ(exporter.m_nReportLevel, 1);
    EXPECT_TRUE(config.m_bWind);
    EXPECT_TRUE(config.m_bParallel);
    EXPECT_TRUE(config.m_bForceFullFloats);
    EXPECT_EQ(config.m_nMergeMaterials, 6);
    EXPECT_TRUE(config.m_bLightmap);
    EXPECT_EQ(exporter.m_vRawTreeFilenames, Names({"a.xml", "b.xml"}));
    for (bool bPlatform : config.m_abPlatforms)
        EXPECT_FALSE(bPlatform);
}

TEST(ExporterCommandLineTest, NumberValues)
{
    struct SCase
    {
        std::vector<const char*> m_vWords;
        // The expected values come in this order in the table, and fields a case does not touch
        // hold their defaults. That is why the last column is mostly 1.
        int m_nCoordSys, m_nReportLevel, m_nMergeMaterials, m_nShadowMaps, m_nFogCurve;
    };
    // Two ways of reading numbers meet here. "-merge_materials" and "-fog_curve" take the leading
    // number, so "5x" gives 5 and "x5" gives 0, while "-report" needs the whole word to be a
    // number and turns "2x" into 0. The last case keeps the low 32 bits: 99999999999 - 23 *
    // 4294967296 = 1215752191.
    const SCase aCases[] = {
        {{"-merge_materials", "5x"}, 0, 0, 5, 0, 1},      // leading number
        {{"-merge_materials", " -3"}, 0, 0, -3, 0, 1},
        {{"-merge_materials", "x5"}, 0, 0, 0, 0, 1},
        {{"-report", "2x"}, 0, 0, 0, 0, 1},               // whole word or 0
        {{"-report", "2", "-coordsys", "3"}, 3, 2, 0, 0, 1},
        {{"-coordsys", "abc", "-shadowmaps", "2"}, 0, 0, 0, 2, 1},
        {{"-shadowmaps", ""}, 0, 0, 0, 0, 1},
        {{"-fog_curve", "7z"}, 0, 0, 0, 0, 7},
        {{"-fog_curve", "99999999999"}, 0, 0, 0, 0, 1215752191}, // wraps, never overflows
    };
    for (const SCase& testCase : aCases)
    {
        const CVrt70Exporter exporter = Parse(testCase.m_vWords);
        // Labels a failure with the first two words, so each case in the table needs at least two.
        const std::string strWords = testCase.m_vWords[0] + std::string(" ") + testCase.m_vWords[1];
        EXPECT_EQ(exporter.m_nCoordSys, testCase.m_nCoordSys) << strWords;
        EXPECT_EQ(exporter.m_nReportLevel, testCase.m_nReportLevel) << strWords;
        EXPECT_EQ(exporter.m_sConfig.m_nMergeMaterials, testCase.m_nMergeMaterials) << strWords;
        EXPECT_EQ(exporter.m_sConfig.m_eShadowMaps, testCase.m_nShadowMaps) << strWords;
        EXPECT_EQ(exporter.m_sConfig.m_nFogCurve, testCase.m_nFogCurve) << strWords;
        // A value that is not a number is still used up by its switch and never ends up as a file
        // name.
        EXPECT_TRUE(exporter.m_vRawTreeFilenames.empty()) << strWords;
    }
}

TEST(ExporterCommandLineTest, AValueSwitchTakesTheNextWordWhateverItIs)
{
    const CVrt70Exporter exporter = Parse({"-shader_path", "-wind", "-template_path", "t", "-include_path", "i"});
    // The word after the switch is taken before it is looked at as a switch, so "-wind" becomes
    // the path and the wind flag stays off.
    EXPECT_EQ(exporter.m_sConfig.m_strShaderPath, "-wind");
    EXPECT_FALSE(exporter.m_sConfig.m_bWind);
    EXPECT_EQ(exporter.m_sConfig.m_strTemplatePath, "t");
    EXPECT_EQ(exporter.m_sConfig.m_strIncludePath, "i");
}

// The last "-report" has no value to take. It leaves the level at 1 and is not added to the file
// names either.
TEST(ExporterCommandLineTest, AValueSwitchAsTheLastWordEndsTheWalk)
{
    const CVrt70Exporter exporter = Parse({"-report", "1", "tree.xml", "-report"});
    EXPECT_EQ(exporter.m_nReportLevel, 1);
    EXPECT_EQ(exporter.m_vRawTreeFilenames, Names({"tree.xml"}));
}

TEST(ExporterCommandLineTest, UnknownWordsAreFileNamesAndSomeSwitchesChangeNothing)
{
    // Matching is case-sensitive, so "-Wind" is a file name just like the unknown "-dxtn". The
    // other two switches are recognised and dropped without touching the configuration.
    const CVrt70Exporter exporter = Parse({"-dxtn", "-32bytealign", "-halffloatpos", "-Wind", "tree.xml"});
    EXPECT_EQ(exporter.m_vRawTreeFilenames, Names({"-dxtn", "-Wind", "tree.xml"}));
    EXPECT_EQ(ConfigText(exporter.m_sConfig), ConfigText(SVrt70ExporterConfig()));
    EXPECT_TRUE(exporter.m_sConfig.m_bHalfFloatPositions);
}

TEST(ExporterCommandLineTest, EveryFlagSwitchSetsItsField)
{
    const CVrt70Exporter exporter =
        Parse({"-rolling_wind", "-alpha_noise", "-deferred_a2c", "-deferred", "-3d_shaders", "-depth",
               "-billboard_shaders", "-bones", "-show_command", "-optimize", "-debug", "-leavesource", "-erase_old",
               "-copy_textures", "-flip_texcoords", "-opengl", "-dx9", "-dx11", "-360", "-durango", "-ps3", "-orbis",
               "-psvita"});
    const SVrt70ExporterConfig& config = exporter.m_sConfig;
    EXPECT_TRUE(exporter.m_vRawTreeFilenames.empty());
    for (bool bFlag : {config.m_bRollingWind, config.m_bAlphaNoise, config.m_bDeferredA2C, config.m_bDeferred,
                       config.m_b3dShaders, config.m_bDepth, config.m_bBillboardShaders, config.m_bBones,
                       config.m_bShowCommand, config.m_bOptimize, config.m_bDebug, config.m_bLeaveSource,
                       config.m_bEraseOld, config.m_bCopyTextures, config.m_bFlipTexCoords})
        EXPECT_TRUE(bFlag);
    for (bool bPlatform : config.m_abPlatforms)
        EXPECT_TRUE(bPlatform);

    // Listed in the order of the platform flags, as the position in this array is the index
    // expected to be set. Setting all switches at once, as above, could not reveal two that were
    // swapped; parsing each one alone does.
    const char* const astrPlatformSwitches[SHADER_PLATFORM_COUNT] = {"-opengl", "-dx9",  "-dx11",  "-360",
                                                                      "-durango", "-ps3", "-orbis", "-psvita"};
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        const CVrt70Exporter single = Parse({astrPlatformSwitches[nPlatform]});
        for (int nOther = 0; nOther < SHADER_PLATFORM_COUNT; ++nOther)
            EXPECT_EQ(single.m_sConfig.m_abPlatforms[nOther], nOther == nPlatform) << astrPlatformSwitches[nPlatform];
    }
}

TEST(ExporterCommandLineTest, TheForestPresetWinsWhereverItStands)
{
    // The same switches stand once behind the preset and once before it. Both lines must give the
    // same result: shadow maps at 4 instead of the requested 2, wind on, and the 3D, billboard and
    // depth shaders off.
    const std::vector<std::vector<const char*>> vLines = {
        {"-verdaxforest", "-3d_shaders", "-depth", "-dx11", "-billboard_shaders", "-shadowmaps", "2"},
        {"-shadowmaps", "2", "-3d_shaders", "-depth", "-dx11", "-billboard_shaders", "-verdaxforest"},
    };
    for (const std::vector<const char*>& vLine : vLines)
    {
        const SVrt70ExporterConfig config = Parse(vLine).m_sConfig;
        EXPECT_TRUE(config.m_bForestPreset);
        EXPECT_TRUE(config.m_bForceFullFloats);
        EXPECT_EQ(config.m_eShadowMaps, 4);
        EXPECT_TRUE(config.m_bWind);
        EXPECT_FALSE(config.m_b3dShaders);
        EXPECT_FALSE(config.m_bBillboardShaders);
        EXPECT_FALSE(config.m_bDepth);
        EXPECT_TRUE(config.m_abPlatforms[DirectX_11]); // the platform stays requested
    }
}

TEST(ExporterCommandLineTest, VrtFileNames)
{
    struct SCase
    {
        const char* m_strRaw;
        const char* m_strVrt;
    };
    // Only the text after the last dot of the file name is replaced, and a name without one gets
    // ".vrt" appended. The backslash counts as a folder separator too, so the dot in "v1.2" is
    // left alone.
    const SCase aCases[] = {
        {"tree.final.xml", "tree.final.vrt"},
        {"tree", "tree.vrt"},
        {"/data/trees/oak.xml", "/data/trees/oak.vrt"},
        {"./tree", "./tree.vrt"},          // a '.' of a folder is no extension
        {"v1.2\\tree", "v1.2\\tree.vrt"},
        {"dir.d/tree.xml", "dir.d/tree.vrt"},
    };
    for (const SCase& testCase : aCases)
        EXPECT_EQ(VrtFileNameOf(testCase.m_strRaw), testCase.m_strVrt) << testCase.m_strRaw;
}
