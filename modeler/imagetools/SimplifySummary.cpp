/*
 * Turns the statistics taken before and after simplifying into the text of the results box. Both
 * states are counted over the same categories, so their difference is the number of triangles
 * removed.
 */
#include "imagetools/SimplifySummary.h"

#include "FormatWithThousands.h"

int64_t CountSummaryTriangles(const TreeStatistics& statistics)
{
    // These are indices into m_aCategories and must follow any change in its order.
    static const int kCounted[] = {0, 2, 4, 5, 6, 7, 8, 13, 15};
    int64_t nSum = 0;
    for (int nCategory : kCounted)
        nSum += statistics.m_aCategories[nCategory].m_uiTriangles;
    return nSum;
}

std::string MakeSimplifySummary(const SimplifySummaryInput& input)
{
    const int64_t nRemaining = CountSummaryTriangles(input.m_now);
    const int64_t nBefore = CountSummaryTriangles(input.m_before);
    std::string strText = "<b>RESULTS:</b><br />";
    strText += FormatWithThousands(nRemaining) + " triangles remaining in the current model.<br />";
    strText += FormatWithThousands(nBefore - nRemaining) + " triangles removed.<br />";
    // The final 1 makes up for the added simplified generator. Going from 10 to 8 means 3
    // replaced; with a cross piece, 10 to 9 also means 3.
    const int nReplaced =
        input.m_nGeneratorsBefore + (input.m_bCrossPieces ? 1 : 0) - input.m_nGeneratorsNow + 1;
    strText += std::to_string(nReplaced) + " generators replaced.<br />";
    if (!input.m_vUnaffected.empty())
    {
        strText += "<br /><br /><b>UNAFFECTED GENERATORS:</b><br />";
        for (const std::string& strName : input.m_vUnaffected)
            strText += strName + "<br />";
        strText += "<p>Edit the polygonal resolution of these generators by selecting them and editing the "
                   "properties in the 'Segments' group.</p>";
    }
    return strText;
}
