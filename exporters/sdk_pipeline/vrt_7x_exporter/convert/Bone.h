#pragma once

namespace Verdaxion
{

// One bone of a level of detail (written only with -bones).
struct SBone
{
    int     m_nId = 0;
    int     m_nParentId = -1;
    float   m_afStart[3] = { };
    float   m_afEnd[3] = { };
    float   m_fRadius = 0.0f;
    float   m_fMass = 0.0f;
    float   m_fMassWithChildren = 0.0f;
    bool    m_bBreakable = false;
};

} // namespace Verdaxion
