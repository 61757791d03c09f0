/*
 * Resets a statistics record before counting, including each count's primitive kind, which returns
 * to triangles.
 */
#include "node/TreeStatistics.h"

void InitTreeStatistics(TreeStatistics& statistics)
{
    for (TreeStatistics::Count& count : statistics.m_aCategories)
        count = TreeStatistics::Count();
    statistics.m_total = TreeStatistics::Count();
    statistics.m_bounds.SetEmpty();
}
