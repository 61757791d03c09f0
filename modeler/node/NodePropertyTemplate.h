#pragma once

#include "node/PropertyTemplateRecord.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class HostConsole;

// What a node kind builds once per process and hands to its generators: the
// property records by template index, their display order (entry p holds the
// template index shown at p) and the names of its random seeds.
struct NodePropertyTemplate
{
    std::vector<PropertyTemplateRecord> m_vRecords;
    std::vector<int32_t> m_vOrder;
    std::vector<std::string> m_vSeedNames;
};

// A template whose records are made from a table of rows in template order,
// with its display order; the caller checks that the two sizes match.
template <class Row, size_t nRows, size_t nOrder, class MakeRecord>
NodePropertyTemplate TemplateFromRows(std::vector<std::string> vSeedNames, const Row (&rows)[nRows],
                                      const int32_t (&order)[nOrder], MakeRecord makeRecord)
{
    NodePropertyTemplate templ;
    templ.m_vSeedNames = std::move(vSeedNames);
    templ.m_vRecords.reserve(nRows);
    for (const Row& row : rows)
        templ.m_vRecords.push_back(makeRecord(row));
    templ.m_vOrder.assign(order, order + nOrder);
    return templ;
}

// Node kind TKind's template from its rows, built once per process on first
// use: a function-local static is initialised once even when the first
// request comes from a worker thread. TKind::CheckPropertyOrder reports a
// broken build to the console of the first caller.
template <class TKind, class Row, size_t nRows, size_t nOrder, class MakeRecord>
const NodePropertyTemplate& KindTemplateFromRows(HostConsole& console, std::initializer_list<const char*> seedNames,
                                                 const Row (&rows)[nRows], const int32_t (&order)[nOrder],
                                                 MakeRecord makeRecord)
{
    static const NodePropertyTemplate templ = [&] {
        NodePropertyTemplate built =
            TemplateFromRows(std::vector<std::string>(seedNames.begin(), seedNames.end()), rows, order, makeRecord);
        TKind::CheckPropertyOrder(console, built.m_vRecords.size(), built.m_vOrder.size());
        return built;
    }();
    return templ;
}
