#pragma once

#include <string>
#include <vector>

// One run of the texture converter tool: its arguments in order, each a
// whole argument (the program is started directly, never through a shell).
struct STextureConversion
{
    bool        m_bSeparateAlpha = false;
    bool        m_bInvertAlpha = false;
    bool        m_bFlipGreen = false;
    bool        m_bNormalMap = false;
    bool        m_bCreateHeight = false;
    bool        m_bForceHeight = false;
    bool        m_bColorAdjustment = false;
    unsigned    m_uiColor = 0;
    float       m_fAmount = 0.0f;
    std::string m_strSource;        // absolute
    std::string m_strDestination;

    // "-separate_alpha" ["-invert_alpha"], "-flip_green", "-is_normal"
    // ["-force_height" | "-create_height"], "-color_adj" colour amount, then
    // the source and the destination.
    std::vector<std::string> Arguments() const;
};

// Starts the program, waits for it without a time-out and discards what it
// prints. True when it started and exited normally with code 0.
bool RunTextureConverter(const std::string& strProgram, const std::vector<std::string>& vArguments);
