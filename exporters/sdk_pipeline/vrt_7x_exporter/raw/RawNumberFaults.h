#pragma once

#include <string>

// The first number of a raw tree file that the value readers (RawXmlValues.h)
// could not take: a text that is not a number, or a number its target cannot
// hold. Such a number leaves its target as it was and is noted here, so that
// the load fails instead of going on with a wrong value.
//
// A collector serves the thread that made it while it lives: a load makes
// one, and the readers, which get no load of their own, note into the
// innermost collector of their thread (the export run loads each tree on one
// worker thread). Without a collector a fault is only skipped.
class CRawNumberFaults
{
public:
    CRawNumberFaults();
    ~CRawNumberFaults();
    CRawNumberFaults(const CRawNumberFaults&) = delete;
    CRawNumberFaults& operator=(const CRawNumberFaults&) = delete;

    bool Failed() const { return !m_strFault.empty(); }
    // Which element or attribute held which text, and why it failed.
    const std::string& Fault() const { return m_strFault; }

    // Notes the fault into the thread's current collector; the first one is kept.
    static void Note(const std::string& strFault);

private:
    CRawNumberFaults* m_pOuter;
    std::string m_strFault;
};
