/*
 * Keeps a per-thread chain of nested collectors, linked through m_pOuter, so collectors must be
 * destroyed in reverse order of their construction.
 */
#include "raw/RawNumberFaults.h"

namespace
{
thread_local CRawNumberFaults* t_pCurrent = nullptr;
} // namespace

CRawNumberFaults::CRawNumberFaults()
    : m_pOuter(t_pCurrent)
{
    t_pCurrent = this;
}

CRawNumberFaults::~CRawNumberFaults()
{
    t_pCurrent = m_pOuter;
}

void CRawNumberFaults::Note(const std::string& strFault)
{
    if (t_pCurrent != nullptr && t_pCurrent->m_strFault.empty())
        t_pCurrent->m_strFault = strFault;
}
