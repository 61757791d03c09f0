/*
 * Keeps the mouse buttons, cursor position and current button in a private State, which each
 * object owns and copies in full. Positions are held as floats and made integers only when read
 * through GetX and GetY. The navigation query uses none of this state and asks the application
 * instead.
 */
#include "ZelMouseState.h"

#include "ZelSysApp.h"

#include <cmath>
#include <limits>

struct ZelMouseState::State
{
    bool m_abButtonDown[3] = {false, false, false};
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int32_t m_nCurrentButton = kNoButton;
};

namespace
{
// A float-to-int conversion outside the int32 range is undefined; cursor
// positions come from the toolkit and from arithmetic on it.
int32_t TruncateToInt(float fValue)
{
    if (std::isnan(fValue))
        return 0;
    // As a float this limit rounds up to 2147483648; the next float below it, 2147483520, still
    // converts.
    if (fValue >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (fValue <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(fValue);
}
}

ZelMouseState::ZelMouseState() : m_pState(new State)
{
}

// Copies the State itself, so the two objects never share one.
ZelMouseState::ZelMouseState(const ZelMouseState& other) : m_pState(new State(*other.m_pState))
{
}

// Defined here because unique_ptr can only delete State where the type is complete.
ZelMouseState::~ZelMouseState() = default;

ZelMouseState& ZelMouseState::operator=(const ZelMouseState& other)
{
    if (this != &other)
        *m_pState = *other.m_pState;
    return *this;
}

void ZelMouseState::SetButton(int nIndex, bool bDown)
{
    if (nIndex >= 0 && nIndex < 3)
        m_pState->m_abButtonDown[nIndex] = bDown;
}

bool ZelMouseState::IsButtonDown(int nIndex) const
{
    return nIndex >= 0 && nIndex < 3 && m_pState->m_abButtonDown[nIndex];
}

// Stored as given, without the range check that SetButton makes.
void ZelMouseState::SetCurrentButton(int32_t nButton)
{
    m_pState->m_nCurrentButton = nButton;
}

int32_t ZelMouseState::GetCurrentButton() const
{
    return m_pState->m_nCurrentButton;
}

void ZelMouseState::SetPosition(float fX, float fY)
{
    m_pState->m_fX = fX;
    m_pState->m_fY = fY;
}

void ZelMouseState::GetPosition(float& fX, float& fY) const
{
    fX = m_pState->m_fX;
    fY = m_pState->m_fY;
}

// Truncation goes towards zero, so -3.7 reads as -3.
int32_t ZelMouseState::GetX() const
{
    return TruncateToInt(m_pState->m_fX);
}

int32_t ZelMouseState::GetY() const
{
    return TruncateToInt(m_pState->m_fY);
}

bool ZelMouseState::IsNavigating(int nKind) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsNavigationInput(nKind);
}
