#include "wind/WindRandom.h"

#include <atomic>
#include <ctime>

namespace
{
// Sources made within the same second still start apart.
std::atomic<uint32_t> s_uiMade{0};
} // namespace

WindRandom::WindRandom()
    : m_uiState(static_cast<uint32_t>(std::time(nullptr)) ^ (s_uiMade.fetch_add(1) * 0x9E3779B9u))
{
}

int WindRandom::Next()
{
    m_uiState = m_uiState * 214013u + 2531011u;
    return static_cast<int>((m_uiState >> 16) & 0x7FFFu);
}
