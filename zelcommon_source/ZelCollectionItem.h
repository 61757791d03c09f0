#pragma once

#include <cstdint>
#include <string>

// A collection offered for selection: its display name and asset id.
struct ZelCollectionItem
{
    std::string m_strName;
    int32_t m_nId = 0;
};
