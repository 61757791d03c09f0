/*
 * Guards merging mode 5 before a run: other modes pass at once, otherwise each requested platform
 * is looked up by index for unified shader support.
 */
#include "shaders/UnifiedShaderCheck.h"

#include "run/ExporterConsole.h"
#include "shaders/ShaderPlatform.h"
#include "run/Vrt70ExporterConfig.h"

namespace
{
const int32_t UNIFIED_SHADERS_MERGE_MODE = 5;
}

bool CheckUnifiedShaderPlatforms(const SVrt70ExporterConfig& config)
{
    if (config.m_nMergeMaterials != UNIFIED_SHADERS_MERGE_MODE)
        return true;

    // The loop does not stop at the first unsupported platform, so one run names them all.
    bool bSupported = true;
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        if (!config.m_abPlatforms[nPlatform])
            continue;
        const SShaderPlatformInfo& sInfo = GetShaderPlatformInfo(static_cast<ShaderPlatform>(nPlatform));
        if (!sInfo.m_bUnifiedShaders)
        {
            PrintConsoleLine("\n<error> 'Unified shaders' compilation mode not supported for platform [%s]\n\n",
                             sInfo.m_strName);
            bSupported = false;
        }
    }
    return bSupported;
}
