#include "meshing/leaf/LeafLodKeep.h"

#include <algorithm>
#include <cmath>

bool LeafLodKeep::IsAbsent(const LeafMeshSettings& settings, float t)
{
    if (settings.m_nKeepOverride == 1)
        return false;
    if (settings.m_nKeepOverride == 2 && t == 1.0f)
        return true;

    // The leaf's place in the keep curve: position and size rank blended,
    // shifted by the fuzziness and wrapped into [0, 1].
    const float fPosition = 1.0f - settings.m_fLodPositionInfluence;
    float u = settings.m_fLodFuzziness + fPosition + (settings.m_fSizeRank - fPosition) * settings.m_fLodSizeInfluence;
    u -= std::trunc(u);
    if (u < 0.0f)
        u += 1.0f;
    u = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 1.0f);

    const float fChance = std::clamp(settings.m_lodKeep.At(u), 0.0f, 1.0f);
    const float fKeep = settings.m_fLodKeep;
    const float fKept = fKeep + (1.0f - fKeep) * settings.m_lodKeep.At(t);
    return fChance < 1.0f - fKept;
}
