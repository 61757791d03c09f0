#pragma once

#include "nodes/zone/ZoneCandidate.h"

#include <vector>

// A zone's candidates filtered by one set of placement masks: the mask ids
// and the candidates that pass, in the order of the zone's full candidate
// list, with the running sums of their areas. The masks are kept by id and
// looked up in the library when used: adding a mask may move every record.
struct ZoneMaskCache
{
    std::vector<unsigned> m_vMaskIds;
    std::vector<ZoneCandidate> m_vCandidates;
    std::vector<float> m_vAreaSums;
};
