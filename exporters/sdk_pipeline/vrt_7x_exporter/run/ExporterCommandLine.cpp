/*
 * Turns the command line into settings on the run object and its configuration. Two tables map
 * switch names to member pointers, one for switches that take the next word as their value and one
 * for plain flags, so a new switch of either sort needs a table row and no new code.
 * ParseExporterCommandLine tries the value switches first, then the flags and platforms, and takes
 * what is left as raw tree file names. The forest preset is applied after the last word, on top of
 * everything set before.
 */
#include "run/ExporterCommandLine.h"

#include "run/Vrt70Exporter.h"

#include <cstdint>
#include <cstring>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Moves the caller's cursor past the digits, so the caller can see what stopped it: "42x" returns
// 42 with the cursor on 'x'. The sum is unsigned, so long numbers wrap modulo 2^32 instead of
// overflowing: "4294967295" gives -1.
int32_t Accumulate(const char*& pCursor)
{
    uint32_t uValue = 0;
    while (IsDigit(*pCursor))
        uValue = uValue * 10u + static_cast<uint32_t>(*pCursor++ - '0');
    return static_cast<int32_t>(uValue);
}

// A decimal integer that makes up the whole word (optional sign); anything
// else, "2x" or an empty word among them, gives 0.
int32_t WholeWordInteger(const char* pWord)
{
    const char* pCursor = pWord;
    const bool bNegative = *pCursor == '-';
    if (*pCursor == '-' || *pCursor == '+')
        ++pCursor;
    // Remembers where the digits begin. If the cursor has not moved from here, there were none, as
    // with "" or "-".
    const char* pDigits = pCursor;
    const int32_t nValue = Accumulate(pCursor);
    if (pCursor == pDigits || *pCursor != '\0')
        return 0;
    // Negated as unsigned because the most negative value has no positive counterpart in int32_t;
    // "-2147483648" comes out right this way.
    return bNegative ? static_cast<int32_t>(0u - static_cast<uint32_t>(nValue)) : nValue;
}

// The leading decimal integer of the word: blanks skipped, optional sign,
// digits up to the first other character; no digits give 0.
int32_t LeadingInteger(const char* pWord)
{
    const char* pCursor = pWord;
    while (*pCursor == ' ' || *pCursor == '\t' || *pCursor == '\n' || *pCursor == '\r' || *pCursor == '\v' ||
           *pCursor == '\f')
        ++pCursor;
    const bool bNegative = *pCursor == '-';
    if (*pCursor == '-' || *pCursor == '+')
        ++pCursor;
    // What follows the digits is not looked at, so "12abc" gives 12.
    const int32_t nValue = Accumulate(pCursor);
    return bNegative ? static_cast<int32_t>(0u - static_cast<uint32_t>(nValue)) : nValue;
}

// How the word after a value switch is read. The two number kinds differ on trailing characters:
// "2x" is 0 as WholeWord and 2 as Leading.
enum class ValueKind
{
    WholeWord,
    Leading,
    Text
};

// One row of the value switch table. Exactly one of the three member pointers is set in each row,
// and it must fit the kind: Text needs m_pConfigText, the number kinds need one of the two integer
// pointers.
struct SValueSwitch
{
    const char* m_strName;
    ValueKind   m_eKind;
    int32_t CVrt70Exporter::*m_pExporterInt;
    int32_t SVrt70ExporterConfig::*m_pConfigInt;
    std::string SVrt70ExporterConfig::*m_pConfigText;
};

// Names are compared as whole words and with case, so the order of the rows does not matter, even
// where one name begins like another.
const SValueSwitch c_aValueSwitches[] = {
    {"-coordsys", ValueKind::WholeWord, &CVrt70Exporter::m_nCoordSys, nullptr, nullptr},
    {"-shadowmaps", ValueKind::WholeWord, nullptr, &SVrt70ExporterConfig::m_eShadowMaps, nullptr},
    {"-report", ValueKind::WholeWord, &CVrt70Exporter::m_nReportLevel, nullptr, nullptr},
    {"-shader_path", ValueKind::Text, nullptr, nullptr, &SVrt70ExporterConfig::m_strShaderPath},
    {"-merge_materials", ValueKind::Leading, nullptr, &SVrt70ExporterConfig::m_nMergeMaterials, nullptr},
    {"-fog_curve", ValueKind::Leading, nullptr, &SVrt70ExporterConfig::m_nFogCurve, nullptr},
    {"-fog_color", ValueKind::Leading, nullptr, &SVrt70ExporterConfig::m_nFogColor, nullptr},
    {"-fog_geometry", ValueKind::Leading, nullptr, &SVrt70ExporterConfig::m_nFogGeometry, nullptr},
    {"-template_path", ValueKind::Text, nullptr, nullptr, &SVrt70ExporterConfig::m_strTemplatePath},
    {"-include_path", ValueKind::Text, nullptr, nullptr, &SVrt70ExporterConfig::m_strIncludePath},
};

// A flag switch can only turn its member on; no word on the command line turns one off again.
struct SFlagSwitch
{
    const char* m_strName;
    bool SVrt70ExporterConfig::*m_pFlag;
};

const SFlagSwitch c_aFlagSwitches[] = {
    {"-wind", &SVrt70ExporterConfig::m_bWind},
    {"-rolling_wind", &SVrt70ExporterConfig::m_bRollingWind},
    {"-alpha_noise", &SVrt70ExporterConfig::m_bAlphaNoise},
    {"-deferred_a2c", &SVrt70ExporterConfig::m_bDeferredA2C},
    {"-parallel", &SVrt70ExporterConfig::m_bParallel},
    {"-deferred", &SVrt70ExporterConfig::m_bDeferred},
    {"-3d_shaders", &SVrt70ExporterConfig::m_b3dShaders},
    {"-depth", &SVrt70ExporterConfig::m_bDepth},
    {"-billboard_shaders", &SVrt70ExporterConfig::m_bBillboardShaders},
    {"-bones", &SVrt70ExporterConfig::m_bBones},
    {"-show_command", &SVrt70ExporterConfig::m_bShowCommand},
    {"-optimize", &SVrt70ExporterConfig::m_bOptimize},
    {"-debug", &SVrt70ExporterConfig::m_bDebug},
    {"-leavesource", &SVrt70ExporterConfig::m_bLeaveSource},
    {"-forcefullfloats", &SVrt70ExporterConfig::m_bForceFullFloats},
    {"-halffloatpos", &SVrt70ExporterConfig::m_bHalfFloatPositions},
    {"-erase_old", &SVrt70ExporterConfig::m_bEraseOld},
    {"-copy_textures", &SVrt70ExporterConfig::m_bCopyTextures},
    {"-flip_texcoords", &SVrt70ExporterConfig::m_bFlipTexCoords},
    {"-verdaxforest", &SVrt70ExporterConfig::m_bForestPreset},
    {"-lightmap", &SVrt70ExporterConfig::m_bLightmap},
};

// The platform switches, by ShaderPlatform value.
const char* const c_astrPlatformSwitches[SHADER_PLATFORM_COUNT] = {
    "-opengl", "-dx9", "-dx11", "-360", "-durango", "-ps3", "-orbis", "-psvita"};

// Accepted and without effect.
const char* const c_strIgnoredSwitch = "-32bytealign";

// Picks the target by kind first and then by which pointer is set. A number row without an
// exporter member is taken to have a config member, with no further check.
void SetValue(CVrt70Exporter& exporter, const SValueSwitch& value, const char* pWord)
{
    if (value.m_eKind == ValueKind::Text)
    {
        exporter.m_sConfig.*value.m_pConfigText = pWord;
        return;
    }
    const int32_t nValue = value.m_eKind == ValueKind::WholeWord ? WholeWordInteger(pWord) : LeadingInteger(pWord);
    if (value.m_pExporterInt != nullptr)
        exporter.*value.m_pExporterInt = nValue;
    else
        exporter.m_sConfig.*value.m_pConfigInt = nValue;
}

const SValueSwitch* FindValueSwitch(const char* pWord)
{
    for (const SValueSwitch& value : c_aValueSwitches)
        if (std::strcmp(pWord, value.m_strName) == 0)
            return &value;
    return nullptr;
}

// Returns whether the word was recognised, not whether something changed. Platforms add up, so
// several may be requested in one run.
bool SetFlag(SVrt70ExporterConfig& config, const char* pWord)
{
    for (const SFlagSwitch& flag : c_aFlagSwitches)
    {
        if (std::strcmp(pWord, flag.m_strName) == 0)
        {
            config.*flag.m_pFlag = true;
            return true;
        }
    }
    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        if (std::strcmp(pWord, c_astrPlatformSwitches[nPlatform]) == 0)
        {
            config.m_abPlatforms[nPlatform] = true;
            return true;
        }
    }
    // The ignored switch must count as recognised, or the caller would take it for a file name.
    return std::strcmp(pWord, c_strIgnoredSwitch) == 0;
}

// Overwrites these six settings whatever the other switches said, and leaves the rest alone.
void ApplyForestPreset(SVrt70ExporterConfig& config)
{
    config.m_bForceFullFloats = true;
    config.m_eShadowMaps = SHADOW_MAPS_4;
    config.m_b3dShaders = false;
    config.m_bBillboardShaders = false;
    config.m_bDepth = false;
    config.m_bWind = true;
}
} // namespace

void ParseExporterCommandLine(CVrt70Exporter& exporter, int nArgCount, const char* const* apArgs)
{
    // Starts at 1 because the first word is the program's own name.
    for (int nArg = 1; nArg < nArgCount; ++nArg)
    {
        const char* pWord = apArgs[nArg];
        if (pWord == nullptr)
            break;
        if (const SValueSwitch* pValue = FindValueSwitch(pWord))
        {
            // A value switch with no word after it ends the parsing, and its member keeps the
            // value it had.
            if (nArg + 1 >= nArgCount || apArgs[nArg + 1] == nullptr)
                break;
            // The next word is consumed as the value whatever it looks like: "-report -wind" sets
            // the report level to 0 and does not turn wind on.
            SetValue(exporter, *pValue, apArgs[++nArg]);
        }
        else if (!SetFlag(exporter.m_sConfig, pWord))
        {
            // Every word that no table knows ends up here, including one that begins with '-'. The
            // order of the names sets the order in which the trees are written.
            exporter.m_vRawTreeFilenames.emplace_back(pWord);
        }
    }
    // Applied after the loop so that the position of the switch does not matter: "-verdaxforest
    // -depth" and "-depth -verdaxforest" both leave the depth pass off.
    if (exporter.m_sConfig.m_bForestPreset)
        ApplyForestPreset(exporter.m_sConfig);
}

std::string VrtFileNameOf(const std::string& strRawTreeFilename)
{
    // A '.' in a folder name ("./tree", "v1.2/tree") is no extension.
    const size_t nNameStart = strRawTreeFilename.find_last_of("/\\") + 1;
    // With no separator, find_last_of returns npos, and adding 1 wraps to 0, so the name starts at
    // the first character. In "v1.2/tree" the name starts at 5 and the last dot is at 2, so
    // nothing is cut and the result is "v1.2/tree.vrt".
    const size_t nDot = strRawTreeFilename.rfind('.');
    const bool bHasExtension = nDot != std::string::npos && nDot >= nNameStart;
    return (bHasExtension ? strRawTreeFilename.substr(0, nDot) : strRawTreeFilename) + ".vrt";
}
