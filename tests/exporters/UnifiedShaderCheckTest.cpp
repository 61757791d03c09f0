/*
 * Pins down when unified shader compilation is refused: with m_nMergeMaterials at 5, an
 * unsupported platform makes the check return false and print an error. Check captures stdout
 * around the call and hands back both results. The tests compare that text exactly, so its order
 * and blank lines count too.
 */
#include "shaders/ShaderPlatform.h"
#include "shaders/UnifiedShaderCheck.h"
#include "run/Vrt70ExporterConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
bool Check(const SVrt70ExporterConfig& config, std::string& strConsole)
{
    testing::internal::CaptureStdout();
    const bool bResult = CheckUnifiedShaderPlatforms(config);
    strConsole = testing::internal::GetCapturedStdout();
    return bResult;
}

TEST(UnifiedShaderCheckTest, EveryUnsupportedPlatformGetsItsLine)
{
    SVrt70ExporterConfig config;
    config.m_nMergeMaterials = 5;
    // PlayStation_3 is switched on first, yet DirectX_9 is expected first, so the report does not
    // follow the order of these assignments.
    config.m_abPlatforms[PlayStation_3] = true;
    config.m_abPlatforms[DirectX_11] = true;
    config.m_abPlatforms[DirectX_9] = true;
    std::string strConsole;
    EXPECT_FALSE(Check(config, strConsole));
    EXPECT_EQ(strConsole,
              "\n<error> 'Unified shaders' compilation mode not supported for platform [DirectX_9]\n\n"
              "\n<error> 'Unified shaders' compilation mode not supported for platform [PlayStation_3]\n\n");
}

TEST(UnifiedShaderCheckTest, SupportingPlatformsAndOtherModesPass)
{
    for (const ShaderPlatform ePlatform : {OpenGL_GLSL, DirectX_11, Xbox_360, Xbox_One, PlayStation_4, PSVita})
    {
        SVrt70ExporterConfig config;
        config.m_nMergeMaterials = 5;
        config.m_abPlatforms[ePlatform] = true;
        std::string strConsole;
        EXPECT_TRUE(Check(config, strConsole)) << ePlatform;
        EXPECT_EQ(strConsole, "");
    }

    // The neighbours of 5 and its negative must leave even DirectX_9 unreported.
    for (const int32_t nMode : {0, 4, 6, -5})
    {
        SVrt70ExporterConfig config;
        config.m_nMergeMaterials = nMode;
        config.m_abPlatforms[DirectX_9] = true;
        std::string strConsole;
        EXPECT_TRUE(Check(config, strConsole)) << nMode;
        EXPECT_EQ(strConsole, "");
    }
}
} // namespace
