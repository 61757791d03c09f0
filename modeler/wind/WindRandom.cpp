#include "wind/WindRandom.h"

#include <ctime>

WindRandom::WindRandom() : m_uiState(static_cast<uint32_t>(std::time(nullptr)))
{
}

int WindRandom::Next()
{
    m_uiState = m_uiState * 214013u + 2531011u;
    return static_cast<int>((m_uiState >> 16) & 0x7FFFu);
}
