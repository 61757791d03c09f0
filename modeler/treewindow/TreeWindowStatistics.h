#pragma once

#include "node/TreeStatistics.h"

#include <cstdint>
#include <string>
#include <vector>

// The polygon statistics block of the tree window's heads-up display as
// text: which record it shows, its heading and its rows.
class TreeWindowStatistics
{
public:
    struct Selection
    {
        int32_t m_nGenerators = 0;
        int32_t m_nNodes = 0;
        int32_t m_nForces = 0;
        // The one selected generator is the root node's.
        bool m_bOnlyRootGenerator = false;
    };
    struct Row
    {
        std::string m_strLabel;
        std::string m_strValue;
    };

    // The whole tree unless something besides the root generator is selected.
    static bool ShowsWholeTree(const Selection& selection);

    // bWholeTree: the heading names the tree, else the selection.
    TreeWindowStatistics(const TreeStatistics& record, bool bWholeTree, bool bDegradation, bool bIsolation,
                         int32_t nBones, int32_t nProxyObjects);

    const std::string& GetHeading() const { return m_strHeading; }
    // Degradation or isolation: the heading is highlighted and left aligned.
    bool IsHeadingHighlighted() const { return m_bHighlighted; }
    // Rows from the top; an empty row keeps its place.
    const std::vector<Row>& GetRows() const { return m_vRows; }
    // Every listed count, summed in 64 bits.
    int64_t GetTotal() const { return m_nTotal; }

private:
    std::string m_strHeading;
    bool m_bHighlighted = false;
    std::vector<Row> m_vRows;
    int64_t m_nTotal = 0;
};
