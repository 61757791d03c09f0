#pragma once

#include <string>
#include <vector>

// A titled group of label and value rows of the atlas summary. A row with
// m_bSeparator set is a single blank line between two entries.
struct SSummaryGroup
{
    struct SRow
    {
        std::string m_strLabel;
        std::string m_strValue;
        bool m_bSeparator = false;
    };

    std::string m_strTitle;
    std::vector<SRow> m_vRows;
};
