#pragma once

#include <cstdint>
#include <string>

// One mesh exporter read from a descriptor file (.vme) of the exporters
// folder. Only descriptors with a name, an executable and a file filter are
// kept.
struct SExporterDescriptor
{
    int32_t m_nRank = 0;           // higher ranks are listed first
    std::string m_strName;         // menu text and the name "-export" matches
    std::string m_strExecutable;   // program base name, without ".exe"
    std::string m_strFileFilter;   // must not be empty
    std::string m_strExtraArguments; // words placed before the raw tree files
};
