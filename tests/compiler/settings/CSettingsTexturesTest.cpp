/*
 * Checks the texture settings: their stored names and defaults, the size limits for copied and
 * atlas textures, and the file extension. The size limits halve a width and height in place, first
 * by the scalar of the texture's group and then until the group's maximum fits. The remaining
 * tests show that the file type settings do not influence the extension.
 */
#include "SettingsTestHelpers.h"

#include "settings/CSettingsTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

class SettingsTexturesTest : public ::testing::Test
{
protected:
    // Sets a value by property number. This works although the properties are disabled, because
    // being disabled does not block a set from code.
    void Set(CSettingsTextures::EProperty eNumber, int nValue)
    {
        m_textures.GetPropertyByNumber(eNumber)->SetInt(nValue);
    }

    SettingsFileHost m_host{"/work/settings"};
    CSettingsTextures m_textures;
};

TEST_F(SettingsTexturesTest, WritesAllPropertiesWithTheirDefaultsNoneEditable)
{
    EXPECT_STREQ(m_textures.GetTypeName(), "Textures");
    // The rows are in property number order, since the loop below uses the row index as the
    // property number as well.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Default:File type", "9"},
        {"Default:Boost mipmap alpha", "true"},
        {"Copied Textures:File type", "0"},
        {"Copied Textures:Size scalar", "0"},
        {"Copied Textures:Maximum size", "0"},
        {"Atlas Textures:File type", "0"},
        {"Atlas Textures:Size scalar", "0"},
        {"Atlas Textures:Maximum size", "0"},
        {"Atlas Textures:Suffixes:Diffuse", ""},
        {"Atlas Textures:Suffixes:Normal/Height", "_Normal"},
        {"Atlas Textures:Suffixes:Spec/Trans", "_Specular"},
        {"Normal Maps:File type", "0"},
        {"Normal Maps:Invert green", "true"},
    };
    const std::vector<WrittenProperty> written = WrittenProperties(m_textures);
    // Has to stop the test on a mismatch, because the loop indexes the written list with the
    // expected rows.
    ASSERT_EQ(written.size(), 13u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(written[i].m_strName, expected[i].first);
        EXPECT_EQ(written[i].m_value, std::optional<std::string>(expected[i].second)) << expected[i].first;
        EXPECT_FALSE(m_textures.GetPropertyByNumber(i)->IsEnabled()) << expected[i].first;
    }

    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(m_textures.GetPropertyByNumber(CSettingsTextures::COPIED_FILE_TYPE)->GetOptions(names, values));
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.front(), "Default");
    EXPECT_EQ(names[10], "TGA");
    ASSERT_TRUE(m_textures.GetPropertyByNumber(CSettingsTextures::NORMAL_MAP_FILE_TYPE)->GetOptions(names, values));
    EXPECT_EQ(names.size(), 14u);
    EXPECT_EQ(names[5], "DDS (DXT5n)");
}

// The scalar gives the number of halvings, and the maximum m stands for the limit 4096 / 2^m. With
// scalar 1 and maximum 2, 5000 x 3000 becomes 2500 x 1500, is still above 1024, and is halved
// twice more to 625 x 375. The longer side decides: 333 x 1001 with limit 512 becomes 166.5 x
// 500.5.
TEST_F(SettingsTexturesTest, SizeLimitsApplyTheGroupsScalarThenItsMaximum)
{
    struct LimitCase
    {
        float m_fWidth;
        float m_fHeight;
        int m_nScalar;
        int m_nMaximum;
        float m_fExpectedWidth;
        float m_fExpectedHeight;
        bool m_bChanged;
    };
    const LimitCase kCases[] = {
        {5000.0f, 3000.0f, 0, 0, 2500.0f, 1500.0f, true},
        {5000.0f, 3000.0f, 1, 2, 625.0f, 375.0f, true},
        {1000.0f, 800.0f, 0, 0, 1000.0f, 800.0f, false},
        {1000.0f, 800.0f, 2, 0, 250.0f, 200.0f, true},
        {100.0f, 30.0f, 0, 6, 50.0f, 15.0f, true},   // limit 64
        {4096.0f, 7.0f, 0, 0, 4096.0f, 7.0f, false}, // at the limit
        {333.0f, 1001.0f, 0, 3, 166.5f, 500.5f, true}, // not rounded
    };
    for (bool bCopied : {true, false})
    {
        for (const LimitCase& c : kCases)
        {
            CSettingsTextures textures;
            // The other group holds settings that would change every case.
            const auto eScalar = bCopied ? CSettingsTextures::COPIED_SIZE_SCALAR : CSettingsTextures::ATLAS_SIZE_SCALAR;
            const auto eMaximum = bCopied ? CSettingsTextures::COPIED_MAXIMUM_SIZE : CSettingsTextures::ATLAS_MAXIMUM_SIZE;
            const auto eOtherScalar = bCopied ? CSettingsTextures::ATLAS_SIZE_SCALAR : CSettingsTextures::COPIED_SIZE_SCALAR;
            textures.GetPropertyByNumber(eScalar)->SetInt(c.m_nScalar);
            textures.GetPropertyByNumber(eMaximum)->SetInt(c.m_nMaximum);
            // Two extra halvings would follow if the wrong group were read, so each row would
            // fail.
            textures.GetPropertyByNumber(eOtherScalar)->SetInt(2);
            float fWidth = c.m_fWidth;
            float fHeight = c.m_fHeight;
            EXPECT_EQ(textures.ApplySizeLimits(fWidth, fHeight, bCopied), c.m_bChanged)
                << c.m_fWidth << " x " << c.m_fHeight << (bCopied ? " copied" : " atlas");
            // Halving a float of this size is exact, so the results can be compared without a
            // tolerance.
            EXPECT_EQ(fWidth, c.m_fExpectedWidth);
            EXPECT_EQ(fHeight, c.m_fExpectedHeight);
        }
    }
}

// Half of infinity is still infinity and stays above the limit, so the halving needs an end of its
// own. The test passes by returning at all; the height is left open.
TEST_F(SettingsTexturesTest, AnInfiniteSizeEndsTheHalving)
{
    float fWidth = std::numeric_limits<float>::infinity();
    float fHeight = 10.0f;
    m_textures.ApplySizeLimits(fWidth, fHeight, true);
    EXPECT_TRUE(std::isinf(fWidth));
}

TEST_F(SettingsTexturesTest, TheExtensionIsAlwaysTga)
{
    // The types are set for all four groups at once, so no role can pick a different one.
    for (int nType : {0, 1, 2, 5, 13})
    {
        Set(CSettingsTextures::DEFAULT_FILE_TYPE, nType);
        Set(CSettingsTextures::COPIED_FILE_TYPE, nType);
        Set(CSettingsTextures::ATLAS_FILE_TYPE, nType);
        Set(CSettingsTextures::NORMAL_MAP_FILE_TYPE, nType);
        for (int nRole = 0; nRole < 4; ++nRole)
        {
            EXPECT_EQ(m_textures.GetFileExtension(nRole, true), "tga");
            EXPECT_EQ(m_textures.GetFileExtension(nRole, false), "tga");
        }
        // False even for type 5, which the normal map options list as "DDS (DXT5n)", because the
        // files are written as TGA whatever the setting says.
        EXPECT_FALSE(m_textures.IsNormalMapDxt5n());
    }
}

} // namespace
