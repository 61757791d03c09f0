#include "raw/RawXmlLoad.h"

#include "run/ExporterConsole.h"
#include "ExporterUtilities.h"
#include "raw/RawXmlValues.h"

uint32_t RawMaterialIndex(const RawMaterialIndexMap& mapIndices, int32_t nMaterialID)
{
    const auto found = mapIndices.find(nMaterialID);
    return found == mapIndices.end() ? 0u : found->second;
}

CRawXmlLoad::CRawXmlLoad(int64_t nFileBytes)
    : m_nFileBytes(nFileBytes)
{
}

bool CRawXmlLoad::ReadCount(const pugi::xml_node& element, int& nCount)
{
    nCount = 0;
    ReadIntAttribute(element, "Count", nCount);
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nFileBytes)
    {
        Fail(FormatText("\"%s\" declares %d entries", element.name(), nCount));
        nCount = 0;
        return false;
    }
    return true;
}

void CRawXmlLoad::Fail(const std::string& strFault)
{
    if (m_strFault.empty())
        m_strFault = strFault.empty() ? std::string("damaged") : strFault;
}
