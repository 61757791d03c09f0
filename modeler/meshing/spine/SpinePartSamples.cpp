/*
 * Trades a part's samples, lengths and frond range with a stage's record by swapping, so a second
 * call with the same pair brings the stage's results back; m_vFullSpine and m_EndVertex stay with
 * the part.
 */
#include "meshing/spine/SpinePartSamples.h"

#include "meshing/spine/SpinePart.h"

#include <utility>

void SwapSamples(SpinePart& part, SpineSamples::Part& samples)
{
    std::swap(part.m_vSpine, samples.m_vSpine);
    std::swap(part.m_fLength, samples.m_fLength);
    std::swap(part.m_fGrownLength, samples.m_fGrownLength);
    std::swap(part.m_nFrondStart, samples.m_nFrondStart);
    std::swap(part.m_nFrondEnd, samples.m_nFrondEnd);
    std::swap(part.m_fFrondStartDistance, samples.m_fFrondStartDistance);
    std::swap(part.m_fFrondLength, samples.m_fFrondLength);
    std::swap(part.m_fFrondLength2, samples.m_fFrondLength2);
}
