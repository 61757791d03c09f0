/*
 * Keeps the playback position within start and end, through Clamp or Advance's own bounds, and
 * converts the texts around it: typed frame numbers and sequence file names.
 */
#include "shell/TimelineFrames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

uint32_t TimelineFrames::Clamp(int64_t nFrame) const
{
    return static_cast<uint32_t>(std::clamp<int64_t>(nFrame, m_uiStart, m_uiEnd));
}

bool TimelineFrames::SetEnd(uint32_t uiEnd)
{
    // std::clamp needs a lower bound not above the upper, so the end is raised to the start before
    // Clamp runs.
    m_uiEnd = std::max(uiEnd, m_uiStart);
    const uint32_t uiBefore = m_uiCurrent;
    m_uiCurrent = Clamp(m_uiCurrent);
    return m_uiCurrent != uiBefore;
}

bool TimelineFrames::Advance(bool bLoop)
{
    if (!m_bPlaying)
        return false;
    // The end frame itself is reached before wrapping: with 0 to 1, frame 1 returns to 0 on the
    // next step.
    if (m_uiCurrent >= m_uiEnd)
    {
        if (bLoop)
            m_uiCurrent = m_uiStart;
        else
        {
            m_uiCurrent = m_uiEnd;
            m_bPlaying = false;
        }
    }
    else
        ++m_uiCurrent;
    return m_bPlaying;
}

int64_t TimelineFrames::ParseFrameText(const std::string& strText)
{
    errno = 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(strText.c_str(), &pEnd, 10);
    // A number too large for 64 bits becomes the limit on its own side, not 0.
    if (pEnd == strText.c_str() || errno == ERANGE)
        return errno == ERANGE ? (nValue < 0 ? INT64_MIN : INT64_MAX) : 0;
    return nValue;
}

std::string TimelineFrames::SequenceFileName(const std::string& strBase, int nFrame, const std::string& strExtension)
{
    char acFrame[16];
    std::snprintf(acFrame, sizeof(acFrame), "%05d", nFrame);
    return strBase + "_" + acFrame + "." + strExtension;
}

void TimelineFrames::SplitSequencePath(const std::string& strPath, std::string& strBase, std::string& strExtension)
{
    const size_t nDot = strPath.rfind('.');
    if (nDot == std::string::npos)
    {
        strBase = strPath;
        strExtension.clear();
        return;
    }
    // "a.b.png" splits into "a.b" and "png".
    strBase = strPath.substr(0, nDot);
    strExtension = strPath.substr(nDot + 1);
}
