#pragma once

#include <string>
#include <vector>

// One undo or redo step: the whole settings document as it was, written as
// XML and compressed.
struct SUndoRecord
{
    std::string m_strDescription;
    std::vector<unsigned char> m_vSnapshot;
};
