/*
 * Works out one packed wind direction for a whole level and writes wind values onto its samples.
 * Both methods skip absent parts.
 */
#include "meshing/spine/SpineWind.h"

#include "ZelMatrix3.h"
#include "meshing/BranchWindData.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/PackedUnitVector.h"

#include <algorithm>

float SpineWind::Direction(const SpineMeshSettings& settings, const SpineLod& lod)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    // The rotation is a fraction of a full turn: 0.25 gives 90 degrees.
    turn.RotateZ(settings.m_fWindRotation * 360.0f);
    const ZelVector3 vSide = turn.Column(0);
    ZelVector3 vSum;
    if (lod.m_apParts[0])
    {
        for (const SpineVertex& sample : lod.m_apParts[0]->m_vSpine)
            vSum += sample.m_mFrame * vSide;
    }
    return PackUnitVector(Normalised(vSum));
}

void SpineWind::Assign(const SpineMeshSettings& settings, const float afData[4], int nWeightSlot, int nParts,
                       SpineLod& lod)
{
    for (int p = 0; p < nParts; ++p)
    {
        if (!lod.m_apParts[p])
            continue;
        for (SpineVertex& sample : lod.m_apParts[p]->m_vSpine)
        {
            std::copy(afData, afData + 4, sample.m_afWind);
            // Overwrites the slot just copied, so it must come second. The branch weight is read
            // from afData, not from the sample, so every point scales the same value.
            if (nWeightSlot >= 0)
                sample.m_afWind[nWeightSlot] = PackPointWindWeight(settings.m_windWeight.At(sample.m_fPercent),
                                                                   afData[nWeightSlot], settings.m_fWindRotation);
        }
    }
}
