/*
 * Turns one statistics record into heading and rows once, in the constructor; the getters then
 * only hand out the stored text. ShowsWholeTree is the separate choice a caller makes to pick the
 * record and the matching heading flag. The table below fixes the order of the rows and which
 * counts are merged.
 */
#include "treewindow/TreeWindowStatistics.h"

#include "FormatWithThousands.h"

namespace
{
// A row's count slots (a second one or -1) and the slot whose kind it shows;
// -1 as the first slot names the mesh-force count.
struct RowSlots
{
    const char* m_pLabel;
    int m_nFirst;
    int m_nSecond;
};
// Order here is order on screen. Leaf cards add slots 5 and 7, leaf meshes 6 and 8; the indices
// must match the record's categories.
const RowSlots kRows[] = {
    {"branches:", 0, -1}, {"sub-d branches:", 1, -1}, {"caps:", 2, -1}, {"sub-d caps:", 3, -1},
    {"fronds:", 4, -1},   {"leaf cards:", 5, 7},      {"leaf meshes:", 6, 8}, {"zones:", 13, -1},
    {"proxies:", 15, -1}, {"mesh forces:", -1, -1},
};

std::string CountText(int64_t nCount, int32_t nKind)
{
    return FormatWithThousands(nCount) + (nKind == TreeStatistics::kTriangles ? " tris" : " quads");
}
} // namespace

bool TreeWindowStatistics::ShowsWholeTree(const Selection& selection)
{
    if (selection.m_nGenerators == 0 && selection.m_nNodes == 0 && selection.m_nForces == 0)
        return true;
    return selection.m_nGenerators == 1 && selection.m_bOnlyRootGenerator;
}

TreeWindowStatistics::TreeWindowStatistics(const TreeStatistics& record, bool bWholeTree, bool bDegradation,
                                           bool bIsolation, int32_t nBones, int32_t nProxyObjects)
{
    m_strHeading = bWholeTree ? "POLYGONS - TREE" : "POLYGONS - SELECTED";
    m_bHighlighted = bDegradation || bIsolation;
    // With both flags set on the whole tree the heading reads "POLYGONS - TREE (DEGRADATION
    // ENABLED, ISOLATION 'I')".
    if (m_bHighlighted)
    {
        m_strHeading += " (";
        if (bDegradation)
            m_strHeading += "DEGRADATION ENABLED";
        if (bDegradation && bIsolation)
            m_strHeading += ", ";
        if (bIsolation)
            m_strHeading += "ISOLATION 'I'";
        m_strHeading += ")";
    }
    for (const RowSlots& row : kRows)
    {
        const TreeStatistics::Count& first = row.m_nFirst >= 0 ? record.m_aCategories[row.m_nFirst] : record.m_total;
        int64_t nCount = first.m_uiTriangles;
        if (row.m_nSecond >= 0)
            nCount += record.m_aCategories[row.m_nSecond].m_uiTriangles;
        m_nTotal += nCount;
        // Rows with a zero count are dropped. A merged row takes "tris" or "quads" from its first
        // slot alone, even if only the second contributes.
        if (nCount != 0)
            m_vRows.push_back({row.m_pLabel, CountText(nCount, first.m_nPrimitiveType)});
    }
    m_vRows.push_back({"TOTAL:", FormatWithThousands(m_nTotal)});
    // The blank spacer is added even when neither bones nor proxies follow.
    m_vRows.push_back({});
    if (nBones != 0)
        m_vRows.push_back({"# bones:", FormatWithThousands(nBones)});
    if (nProxyObjects != 0)
        m_vRows.push_back({"# proxies:", FormatWithThousands(nProxyObjects)});
}
