#pragma once

#include "node/PropertyTemplateRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// What a node kind builds once per process and hands to its generators: the
// property records by template index, their display order (entry p holds the
// template index shown at p) and the names of its random seeds.
struct NodePropertyTemplate
{
    std::vector<PropertyTemplateRecord> m_vRecords;
    std::vector<int32_t> m_vOrder;
    std::vector<std::string> m_vSeedNames;
};
