/*
 * Pins the shader platform table to literal text, so that a changed path, compiler switch, folder
 * or flag shows up as a failing test. Each row is joined into one string and compared with the
 * expected one at the same position, after a check that the lookup by enum value hands out that
 * very row. A second test walks the same enum range and checks which platforms report an assembly
 * listing.
 */
#include "shaders/ShaderPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The rows joined with '|', in field order, booleans as 0 and 1.
std::string JoinRow(const SShaderPlatformInfo& row)
{
    std::string strRow = std::to_string(row.m_nIndex);
    // The separator goes in front of every field, so an empty one still takes its place: row 0 has
    // no compiler path and no settings key and reads "0|OpenGL_GLSL|||shaders_opengl_glsl".
    for (const char* strField :
         {row.m_strName, row.m_strDefaultCompilerPath, row.m_strSettingsKey, row.m_strOutputFolder,
          row.m_strObjectExtension, row.m_strVertexProfileOption, row.m_strPixelProfileOption, row.m_strOutputOption,
          row.m_strOptimizeOptions, row.m_strDebugOptions, row.m_strExtraOptions, row.m_strDefines,
          row.m_strIncludeOption})
        strRow += std::string("|") + strField;
    strRow += row.m_bPerInstanceVertexInputs ? "|1" : "|0";
    strRow += row.m_bUnifiedShaders ? "|1" : "|0";
    return strRow;
}
} // namespace

TEST(ShaderPlatformTest, RowsInTableOrder)
{
    // The order must follow the enum, since the loop uses one number for both. A surplus row here
    // does not compile; a missing one leaves a null pointer, which the string comparison must not
    // meet.
    const char* const astrExpected[SHADER_PLATFORM_COUNT] = {
        "0|OpenGL_GLSL|||shaders_opengl_glsl|glsl|||||||||0|1",
        "1|DirectX_9|C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe|strShaderCompilerDX9|shaders_directx9|"
        "fx9obj|/Tvs_3_0|/Tps_3_0|/Fo|/O2|/Od /Zi|/nologo|/DKZ_DIRECTX9=1|/I |1|0",
        "2|DirectX_11|C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe|strShaderCompilerDX11|shaders_directx11|"
        "fx11obj|/Tvs_5_0|/Tps_5_0|/Fo|/O2|/Od /Zi /Gis|/nologo|/DKZ_DIRECTX11=1|/I |1|1",
        "3|Xbox_360|%XEDK%/Bin/win32/fxc.exe|strShaderCompilerXB360|shaders_xbox_360|fx360obj|/Tvs_3_0|/Tps_3_0|/Fo||"
        "/Od /Zi|/nologo|/DKZ_DIRECTX9=1 /DKZ_XBOX_360=1|/I |0|1",
        "4|Xbox_One|%DurangoXDK%/xdk/FXC/amd64/FXC.exe|strShaderCompilerXBOne|shaders_xbox_one|x1obj|/Tvs_5_0|"
        "/Tps_5_0|/Fo|/O2|/Od /Zi|/nologo|/DKZ_DIRECTX11=1 /DKZ_XBOX_ONE=1|/I |1|1",
        "5|PlayStation_3|%SCE_PS3_ROOT%/host-win32/Cg/bin/sce-cgc.exe|strShaderCompilerPS3|shaders_ps3|cgobj|"
        "-profile sce_vp_rsx|-profile sce_fp_rsx|-o|-O3 -inline all -unroll all -fastprecision -fastmath||"
        "-ifcvt all -contalloc|-DKZ_PS3=1|-I|1|0",
        "6|PlayStation_4|%SCE_ORBIS_SDK_DIR%/host_tools/bin/orbis-psslc.exe|strShaderCompilerPS4|shaders_orbis|sb|"
        "-profile sce_vs_vs_orbis|-profile sce_ps_orbis|-o|-O3|||-DKZ_PS4=1|-I|1|1",
        "7|PSVita|%SCE_PSP2_SDK_DIR%/host_tools/build/bin/psp2cgc.exe|strShaderCompilerPSVita|shaders_psvita|cgobj|"
        "-profile sce_vp_psp2|-profile sce_fp_psp2|-o|-O3||-fx|-DPSP2=1||1|1",
    };
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        const SShaderPlatformInfo& row = GetShaderPlatformInfo(static_cast<ShaderPlatform>(nPlatform));
        // Compares addresses, not contents: the lookup has to return a reference into the table
        // itself, at the index equal to the enum value.
        EXPECT_EQ(&row, &ShaderPlatformTable[nPlatform]);
        EXPECT_EQ(JoinRow(row), astrExpected[nPlatform]);
    }
}

TEST(ShaderPlatformTest, AssemblyListingOnlyForDirectX9DirectX11AndXboxOne)
{
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        const ShaderPlatform ePlatform = static_cast<ShaderPlatform>(nPlatform);
        const bool bExpected = ePlatform == DirectX_9 || ePlatform == DirectX_11 || ePlatform == Xbox_One;
        EXPECT_EQ(WritesAssemblyListing(ePlatform), bExpected) << GetShaderPlatformInfo(ePlatform).m_strName;
    }
}
