/*
 * Decides at the start of an export whether it can go ahead and which platforms get shaders. The
 * platform flags in the configuration are both the input and the result, since a platform whose
 * compiler is not found loses its flag. Counts of requested platforms can therefore differ before
 * and after the gate.
 */
#include "shaders/ShaderGate.h"

#include "run/ExporterConsole.h"
#include "shaders/ShaderCompiler.h"
#include "run/Vrt70ExporterConfig.h"

#include <cstdio>

namespace
{
int RequestedPlatformCount(const SVrt70ExporterConfig& config)
{
    int nCount = 0;
    for (bool bRequested : config.m_abPlatforms)
        nCount += bRequested ? 1 : 0;
    return nCount;
}
} // namespace

bool RequestsAnyPlatform(const SVrt70ExporterConfig& config)
{
    return RequestedPlatformCount(config) > 0;
}

bool RequestsSeveralPlatforms(const SVrt70ExporterConfig& config)
{
    return RequestedPlatformCount(config) > 1;
}

bool CheckRequestedShaderCompilers(SVrt70ExporterConfig& config)
{
    // One usable platform is enough. With DirectX_11 and OpenGL_GLSL requested and no DirectX_11
    // compiler, the first flag is cleared and the result is still true.
    bool bAnyPassed = false;
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        if (!config.m_abPlatforms[nPlatform])
            continue;
        const ShaderPlatform ePlatform = static_cast<ShaderPlatform>(nPlatform);
        if (CheckShaderCompiler(ePlatform))
        {
            bAnyPassed = true;
            continue;
        }
        PrintErrorLine("Cannot locate the %s shader compiler (most likely error is that the SDK for that platform is "
                       "not installed). Try editing Compiler location manually in Compiler app: "
                       "Edit->Preferences->Shader Compilers",
                       GetShaderPlatformInfo(ePlatform).m_strName);
        config.m_abPlatforms[nPlatform] = false;
    }
    return bAnyPassed;
}

bool OpenShaderGate(SVrt70ExporterConfig& config)
{
    const bool bShadersRequested = config.m_b3dShaders || config.m_bBillboardShaders || config.m_bDepth;
    // This exit comes before the compiler check, so an export without shaders never fails for lack
    // of a compiler and keeps its platform flags as they were.
    if (!RequestsAnyPlatform(config) || !bShadersRequested)
    {
        std::printf("Writing VRT files%s...\n", "");
        return true;
    }
    if (!CheckRequestedShaderCompilers(config))
        return false;
    std::printf("Writing VRT files%s...\n", " and generating shaders");
    return true;
}
