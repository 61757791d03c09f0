#pragma once

namespace Verdaxion
{

// Level-of-detail distances of a tree. The two ranges are derived: far - near
// and billboard end - billboard start.
struct SLodProfile
{
    float   m_fNear;
    float   m_f3dRange;
    float   m_fBillboardStart;
    float   m_fBillboardRange;
    float   m_fFar;
    float   m_fBillboardEnd;
    bool    m_bLodIsEnabled;

            SLodProfile(void)
                : m_fNear(300.0f), m_f3dRange(900.0f), m_fBillboardStart(1300.0f), m_fBillboardRange(200.0f),
                  m_fFar(1200.0f), m_fBillboardEnd(1500.0f), m_bLodIsEnabled(true) { }
};

} // namespace Verdaxion
