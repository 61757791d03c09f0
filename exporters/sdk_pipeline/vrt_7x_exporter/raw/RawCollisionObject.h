#pragma once

#include <cstdint>
#include <string>

enum ERawCollisionKind : int32_t
{
    RAW_COLLISION_SPHERE = 0,
    RAW_COLLISION_CAPSULE = 1
};

struct SRawCollisionObject
{
    int32_t     m_nKind = RAW_COLLISION_SPHERE;
    float       m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    // The second end of a capsule; equal to Position for a sphere.
    float       m_afPosition2[3] = {0.0f, 0.0f, 0.0f};
    float       m_fRadius = 0.0f;
    std::string m_strUserData;
};
