/*
 * Gives each object its identity at construction and supplies default answers that derived classes
 * can override. Selection and visibility share one state byte, so each setter changes its own bit
 * alone. Both print methods hand their variable arguments to one builder, which posts the finished
 * block when an application exists.
 */
#include "ZelSandboxIcon.h"

#include "ZelFormat.h"
#include "ZelSysApp.h"

#include <cfloat>
#include <mutex>
#include <random>

namespace
{
// Without an application (a program that forgot to build one first) the
// object still gets a distinct identity instead of a crash.
ZelGuid FallbackGuid()
{
    // Both statics are built on the first call. The engine is not thread-safe, so the lock covers
    // both draws.
    static std::mutex s_mutex;
    static std::mt19937_64 s_engine{std::random_device{}()};
    std::lock_guard<std::mutex> lock(s_mutex);
    const uint64_t ulHigh = s_engine();
    const uint64_t ulLow = s_engine();
    ZelGuid guid;
    guid.m_auiData[0] = static_cast<uint32_t>(ulHigh >> 32);
    guid.m_auiData[1] = static_cast<uint32_t>(ulHigh);
    guid.m_auiData[2] = static_cast<uint32_t>(ulLow >> 32);
    guid.m_auiData[3] = static_cast<uint32_t>(ulLow);
    return guid;
}
} // namespace

ZelSandboxIcon::ZelSandboxIcon()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    m_guid = (pApp != nullptr) ? pApp->NewGuid() : FallbackGuid();
}

ZelSandboxIcon::~ZelSandboxIcon() = default;

const float* ZelSandboxIcon::GetColor() const
{
    static const float s_afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return s_afWhite;
}

void ZelSandboxIcon::GetEmptyBounds2D(float afBounds[4]) const
{
    // Minimums start at the top and maximums at the bottom, so merging with a real box by min and
    // max yields that box.
    afBounds[0] = FLT_MAX;
    afBounds[1] = FLT_MAX;
    afBounds[2] = -FLT_MAX;
    afBounds[3] = -FLT_MAX;
}

void ZelSandboxIcon::SetSelected(bool bSelected)
{
    // Clearing masks with the inverted bit: 0x03 without 0x01 leaves 0x02, so visibility is kept.
    // The cast is there because ~ works on int.
    if (bSelected)
        m_uiState |= kStateSelected;
    else
        m_uiState &= static_cast<uint8_t>(~kStateSelected);
}

bool ZelSandboxIcon::IsVisible() const
{
    return (m_uiState & kStateVisible) != 0;
}

void ZelSandboxIcon::SetVisible(bool bVisible)
{
    if (bVisible)
        m_uiState |= kStateVisible;
    else
        m_uiState &= static_cast<uint8_t>(~kStateVisible);
}

bool ZelSandboxIcon::ExecuteCommand(const std::string& strCommand, const std::vector<ZelVariant>& args)
{
    (void)strCommand;
    (void)args;
    return false;
}

const std::vector<std::string>& ZelSandboxIcon::GetCommandList() const
{
    static const std::vector<std::string> s_empty;
    return s_empty;
}

void ZelSandboxIcon::PrintBlock(const char* pTag, const char* pFormat, va_list args) const
{
    std::string strBlock = pTag;
    strBlock += GetName();
    if (pFormat != nullptr && pFormat[0] != '\0')
    {
        strBlock += " - ";
        strBlock += ZelFormatV(pFormat, args);
    }
    // Both callers pass a non-empty tag, so back() is valid even with an empty name. Name "Cube"
    // and text "bad" give "<error>Cube - bad", a newline and "<flush>".
    if (strBlock.back() != '\n')
        strBlock += '\n';
    strBlock += "<flush>";

    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr)
        pApp->PrintConsole(strBlock.c_str());
}

void ZelSandboxIcon::PrintError(const char* pFormat, ...) const
{
    va_list args;
    va_start(args, pFormat);
    PrintBlock("<error>", pFormat, args);
    va_end(args);
}

void ZelSandboxIcon::PrintWarning(const char* pFormat, ...) const
{
    va_list args;
    va_start(args, pFormat);
    PrintBlock("<warning>", pFormat, args);
    va_end(args);
}
