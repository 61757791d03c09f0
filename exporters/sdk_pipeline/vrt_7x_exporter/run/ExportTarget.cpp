/*
 * Derives from the configuration the single platform the .vrt files are written for and its byte
 * order, and from a raw file's path the tree's name.
 */
#include "run/ExportTarget.h"

#include "run/Vrt70ExporterConfig.h"

ShaderPlatform OutputPlatform(const SVrt70ExporterConfig& config)
{
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
        if (config.m_abPlatforms[nPlatform])
            return static_cast<ShaderPlatform>(nPlatform);
    return DirectX_9;
}

bool IsBigEndianPlatform(ShaderPlatform ePlatform)
{
    return ePlatform == Xbox_360 || ePlatform == PlayStation_3;
}

std::string RawTreeName(const std::string& strRawTreeFilename)
{
    const size_t nSeparator = strRawTreeFilename.find_last_of("/\\");
    const std::string strName =
        nSeparator == std::string::npos ? strRawTreeFilename : strRawTreeFilename.substr(nSeparator + 1);
    // The folder is already cut off, so its dots cannot count: "v1.2/oak" gives "oak", and
    // "oak.lod.xml" gives "oak.lod".
    const size_t nDot = strName.rfind('.');
    return nDot == std::string::npos ? strName : strName.substr(0, nDot);
}
