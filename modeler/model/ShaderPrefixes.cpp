/*
 * Assembles the define blocks placed before the shader sources. Each function starts with Head and
 * appends the lines for the options in use, so equal inputs give equal text.
 */
#include "model/ShaderPrefixes.h"

#include "ZelFormat.h"
#include "wind/WindOption.h"

namespace
{
std::string Head(const ShaderPrefixes::Inputs& inputs)
{
    // GLSL accepts only comments and white space before #version, so this text has to stay at the
    // front.
    return "#version 120\n" + ZelFormat("#define NUM_SHADOW_SAMPLES %d\n", inputs.m_nShadowSamples);
}

// A null option array counts as every option off; otherwise it must hold kWindOptionCount bytes.
bool IsOn(const ShaderPrefixes::Inputs& inputs, int nOption)
{
    return inputs.m_pWindOptions != nullptr && inputs.m_pWindOptions[nOption] != 0;
}

std::string Define(const char* pName)
{
    return ZelFormat("#define %s true\n", pName);
}

std::string WindDefines(const ShaderPrefixes::Inputs& inputs, bool bRolling)
{
    std::string strText;
    for (int nOption = 0; nOption < kWindOptionCount; ++nOption)
    {
        // With bRolling false, ROLLING is left out even when switched on, matching the fragment
        // prefix used without texture fetch.
        if (IsOn(inputs, nOption) && (bRolling || nOption != kRolling))
            strText += Define(GetWindOptionMacro(nOption));
    }
    return strText;
}
} // namespace

namespace ShaderPrefixes
{
std::string Vertex(const Inputs& inputs)
{
    std::string strText = Head(inputs) + WindDefines(inputs, true);
    if (inputs.m_bScreenshotAssist)
        strText += Define("SCREENSHOT_ASSIST");
    return strText;
}

std::string Fragment(const Inputs& inputs)
{
    std::string strText = Head(inputs);
    // ROLLING is the one wind option the fragment stage is told about.
    if (IsOn(inputs, kRolling))
        strText += Define(GetWindOptionMacro(kRolling));
    if (inputs.m_bScreenshotAssist)
        strText += Define("SCREENSHOT_ASSIST");
    if (inputs.m_bSeasonBlending)
        strText += Define("SEASON_BLENDING");
    return strText;
}

std::string VertexWithoutTextureFetch(const Inputs& inputs)
{
    return Head(inputs) + WindDefines(inputs, false);
}

std::string FragmentWithoutTextureFetch(const Inputs& inputs)
{
    return Head(inputs);
}
} // namespace ShaderPrefixes
