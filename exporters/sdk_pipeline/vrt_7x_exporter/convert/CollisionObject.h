#pragma once

#include <string>

namespace Verdaxion
{

// A collision capsule of a run-time tree: from one position to a second one
// with a radius, and the user's text.
struct SCollisionObject
{
    std::string     m_strUserData;
    float           m_afPosition[3] = { };
    float           m_afPosition2[3] = { };
    float           m_fRadius = -1.0f;
};

} // namespace Verdaxion
