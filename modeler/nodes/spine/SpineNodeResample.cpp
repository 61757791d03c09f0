// The node's side of resampling one level: the skeleton and the node's
// state handed to the resampling stage, its samples moved into the level's
// parts, then the growth trimming and the wind data.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "meshing/spine/SpineResampling.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/SpinePartSamples.h"

void CSpineNode::ResampleSpine(SpineLod& lod, const SpineMeshSettings& settings, float u)
{
    SpineResampleInput input;
    input.m_fLevel = u;
    input.m_bFirstLevel = IsFirstLevel(lod);
    for (int p = 0; p < kPartCount; ++p)
    {
        input.m_apSkeleton[p] = m_apSkeleton[p].get();
        input.m_afCutPercent[p] = m_afCutPercent[p];
    }
    input.m_bGrowth = IsGrowthMode();
    input.m_bWelding = (m_uSpineFlags & kFlagWelding) != 0;
    input.m_fSpineLength = m_fSpineLength;
    input.m_fWeldDistance = m_fWeldDistance;
    input.m_fParentRadiusAux = m_fParentRadiusAux;
    input.m_fSizeScalar = GetSizeScalar();
    input.m_fStartRadius = m_fStartRadius;
    input.m_nBifurcationIndex = m_nBifurcationIndex;
    input.m_fBifurcationPercent = m_fBifurcationPercent;
    input.m_afForkAlignment[0] = m_afForkAlignment[1];
    input.m_afForkAlignment[1] = m_afForkAlignment[2];

    // The parts' sample vectors move through the stage and back, keeping
    // their storage from compute to compute.
    SpineSamples samples;
    for (int p = 0; p < kPartCount; ++p)
    {
        samples.m_aParts[p].m_bPresent = lod.m_apParts[p] != nullptr;
        if (lod.m_apParts[p])
            SwapSamples(*lod.m_apParts[p], samples.m_aParts[p]);
    }
    for (int p = 0; p < kPartCount; ++p)
        samples.m_aBreaks[p] = m_aBreaks[p];
    samples.m_nWeldSamples = lod.m_nWeldSamples;
    samples.m_fBifurcationRadius = lod.m_fBifurcationRadius;
    samples.m_vBifurcationAxis = lod.m_vBifurcationAxis;
    samples.m_bForked = IsBifurcated();

    if (!SpineResampling::Resample(settings, input, samples, m_computeBounds))
        ZelPrintf(&GetHostServices(), "<warning> node '%s' has too many weld segments to resample its spine.\n",
                  GetName());

    for (int p = 0; p < kPartCount; ++p)
    {
        if (lod.m_apParts[p])
            SwapSamples(*lod.m_apParts[p], samples.m_aParts[p]);
    }
    for (int p = 0; p < kPartCount; ++p)
        m_aBreaks[p] = samples.m_aBreaks[p];
    lod.m_nWeldSamples = samples.m_nWeldSamples;
    lod.m_fBifurcationRadius = samples.m_fBifurcationRadius;
    lod.m_vBifurcationAxis = samples.m_vBifurcationAxis;
    if (!samples.m_bForked)
        SetSpineFlag(kFlagBifurcated, false);

    ApplyGrowth(lod);
    AssignWindData(lod, settings);
}
