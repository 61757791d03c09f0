/*
 * Holds the per-platform compiler settings as a constant table and looks rows up by position.
 * Since the enum value is used directly as the index, a new platform needs an enum value, a raised
 * SHADER_PLATFORM_COUNT and a row at the matching place. The OpenGL_GLSL row has no compiler path
 * or options, because its source file also serves as its object.
 */
#include "shaders/ShaderPlatform.h"

#include "Core/CoreAssert.h"

// clang-format off
const SShaderPlatformInfo ShaderPlatformTable[SHADER_PLATFORM_COUNT] =
{
    { OpenGL_GLSL, "OpenGL_GLSL", "", "",
      "shaders_opengl_glsl", "glsl",
      "", "", "", "", "", "", "", "",
      false, true },
    { DirectX_9, "DirectX_9", "C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe", "strShaderCompilerDX9",
      "shaders_directx9", "fx9obj",
      "/Tvs_3_0", "/Tps_3_0", "/Fo", "/O2", "/Od /Zi", "/nologo", "/DKZ_DIRECTX9=1", "/I ",
      true, false },
    { DirectX_11, "DirectX_11", "C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe", "strShaderCompilerDX11",
      "shaders_directx11", "fx11obj",
      "/Tvs_5_0", "/Tps_5_0", "/Fo", "/O2", "/Od /Zi /Gis", "/nologo", "/DKZ_DIRECTX11=1", "/I ",
      true, true },
    { Xbox_360, "Xbox_360", "%XEDK%/Bin/win32/fxc.exe", "strShaderCompilerXB360",
      "shaders_xbox_360", "fx360obj",
      "/Tvs_3_0", "/Tps_3_0", "/Fo", "", "/Od /Zi", "/nologo", "/DKZ_DIRECTX9=1 /DKZ_XBOX_360=1", "/I ",
      false, true },
    { Xbox_One, "Xbox_One", "%DurangoXDK%/xdk/FXC/amd64/FXC.exe", "strShaderCompilerXBOne",
      "shaders_xbox_one", "x1obj",
      "/Tvs_5_0", "/Tps_5_0", "/Fo", "/O2", "/Od /Zi", "/nologo", "/DKZ_DIRECTX11=1 /DKZ_XBOX_ONE=1", "/I ",
      true, true },
    { PlayStation_3, "PlayStation_3", "%SCE_PS3_ROOT%/host-win32/Cg/bin/sce-cgc.exe", "strShaderCompilerPS3",
      "shaders_ps3", "cgobj",
      "-profile sce_vp_rsx", "-profile sce_fp_rsx", "-o", "-O3 -inline all -unroll all -fastprecision -fastmath", "",
      "-ifcvt all -contalloc", "-DKZ_PS3=1", "-I",
      true, false },
    { PlayStation_4, "PlayStation_4", "%SCE_ORBIS_SDK_DIR%/host_tools/bin/orbis-psslc.exe", "strShaderCompilerPS4",
      "shaders_orbis", "sb",
      "-profile sce_vs_vs_orbis", "-profile sce_ps_orbis", "-o", "-O3", "", "", "-DKZ_PS4=1", "-I",
      true, true },
    { PSVita, "PSVita", "%SCE_PSP2_SDK_DIR%/host_tools/build/bin/psp2cgc.exe", "strShaderCompilerPSVita",
      "shaders_psvita", "cgobj",
      "-profile sce_vp_psp2", "-profile sce_fp_psp2", "-o", "-O3", "", "-fx", "-DPSP2=1", "",
      true, true },
};
// clang-format on

const SShaderPlatformInfo& GetShaderPlatformInfo(ShaderPlatform ePlatform)
{
    const int nIndex = static_cast<int>(ePlatform);
    // The check comes before the table is indexed. A default-constructed SShaderJob carries
    // SHADER_PLATFORM_COUNT, which is 8 and one past the last row, so a job whose platform was
    // never set is caught here.
    CORE_ASSERT_FATAL(nIndex >= 0 && nIndex < SHADER_PLATFORM_COUNT,
                      "ePlatform >= 0 && ePlatform < SHADER_PLATFORM_COUNT");
    return ShaderPlatformTable[nIndex];
}

bool WritesAssemblyListing(ShaderPlatform ePlatform)
{
    // Xbox_360 is not in this list although its compiler is also an fxc.exe, so its progress lines
    // show no instruction count and its jobs add nothing to the count table.
    return ePlatform == DirectX_9 || ePlatform == DirectX_11 || ePlatform == Xbox_One;
}
