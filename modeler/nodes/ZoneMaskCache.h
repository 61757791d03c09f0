#pragma once

#include "nodes/ZoneCandidate.h"

#include <vector>

struct SMaskAsset;

// A zone's candidates filtered by one set of placement masks: the mask ids,
// the mask records found for them (not owned) and the candidates that pass,
// in the order of the zone's full candidate list, with the running sums of
// their areas.
struct ZoneMaskCache
{
    std::vector<unsigned> m_vMaskIds;
    std::vector<SMaskAsset*> m_vMasks;
    std::vector<ZoneCandidate> m_vCandidates;
    std::vector<float> m_vAreaSums;
};
