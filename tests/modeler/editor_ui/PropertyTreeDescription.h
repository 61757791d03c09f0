#pragma once

#include "CScrollableToolboxItem.h"
#include "CStiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <string>
#include <vector>

// The toolbox tree as text, one line per item: indentation by depth, the
// label, the item class and, for rows, the names of the bound objects.
inline void DescribeItems(const std::vector<CScrollableToolboxItem*>& items, int nDepth, std::string& strOut)
{
    for (const CScrollableToolboxItem* pItem : items)
    {
        strOut += std::string(2 * nDepth, ' ') + pItem->GetLabel().toStdString() + " " +
                  pItem->metaObject()->className();
        if (const auto* pRow = qobject_cast<const CStiProperty*>(pItem))
            for (const ZelProperty* pProperty : pRow->GetProperties())
                strOut += std::string(" ") + pProperty->GetContainer()->GetName();
        strOut += "\n";
        DescribeItems(pItem->GetChildren(), nDepth + 1, strOut);
    }
}

inline std::string DescribeTree(const std::vector<CScrollableToolboxItem*>& items)
{
    std::string strOut;
    DescribeItems(items, 0, strOut);
    return strOut;
}
