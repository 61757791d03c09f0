#pragma once

#include "node/TreeStatistics.h"

#include <cstdint>
#include <string>
#include <vector>

// The counts the simplify tool's results box reports.
struct SimplifySummaryInput
{
    TreeStatistics m_before;          // taken when the dialog opened
    TreeStatistics m_now;
    int m_nGeneratorsBefore = 0;      // below the Tree generator at opening
    int m_nGeneratorsNow = 0;
    bool m_bCrossPieces = false;
    std::vector<std::string> m_vUnaffected; // below the Tree generator then and now
};

// The triangles the summary counts: branches, caps, fronds, both leaf-card and
// both leaf-mesh counters, zones and proxies (subdivision geometry is left out).
int64_t CountSummaryTriangles(const TreeStatistics& statistics);

// The results text, rich text with "<br />" line ends.
std::string MakeSimplifySummary(const SimplifySummaryInput& input);
