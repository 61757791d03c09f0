#pragma once

#include "ZelVector3.h"

#include <string>

// A collision sphere or capsule of a loaded tree; a sphere's second position
// equals its first.
struct SCompilerCollisionObject
{
    bool m_bCapsule = false;
    ZelVector3 m_vPosition;
    ZelVector3 m_vPosition2;
    float m_fRadius = 0.0f;
    std::string m_strUserData;
};
