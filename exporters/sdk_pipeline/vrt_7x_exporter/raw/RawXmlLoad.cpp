/*
 * Guards a load against counts that its file could not fill, and resolves material IDs. Sections
 * check their counts here before they allocate, and the first refusal makes Failed true.
 */
#include "raw/RawXmlLoad.h"

#include "run/ExporterConsole.h"
#include "ExporterUtilities.h"
#include "raw/RawXmlValues.h"

#include <algorithm>
#include <cstring>

uint32_t RawMaterialIndex(const RawMaterialIndexMap& mapIndices, int32_t nMaterialID)
{
    const auto found = mapIndices.find(nMaterialID);
    return found == mapIndices.end() ? 0u : found->second;
}

CRawXmlLoad::CRawXmlLoad(int64_t nFileBytes)
    : m_nFileBytes(nFileBytes)
    , m_nListEntriesLeft(nFileBytes)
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
        Fail(FormatText("\"%s\" declares %d entries, more than the file has room for", element.name(), nCount));
        nCount = 0;
        return false;
    }
    return true;
}

bool CRawXmlLoad::ReadListCount(const pugi::xml_node& element, int& nCount)
{
    if (!ReadCount(element, nCount))
        return false;
    if (nCount > m_nListEntriesLeft)
    {
        Fail(FormatText("\"%s\" declares %d entries, more than the file has room for", element.name(), nCount));
        nCount = 0;
        return false;
    }
    // In a file of 1000 bytes, a list of 600 entries leaves 400, so a second list of 600 is
    // refused although it passes ReadCount.
    m_nListEntriesLeft -= nCount;
    return true;
}

size_t CRawXmlLoad::EntriesToReserve(int nCount, const char* strEntry) const
{
    // The shortest entry is an empty element: "<" name "/>".
    const int64_t nLeastBytes = static_cast<int64_t>(std::strlen(strEntry)) + 3;
    // For 7000 bytes and an entry named "Bone", at least 7 bytes each, a count of 5000 reserves
    // 1000.
    return static_cast<size_t>(std::clamp<int64_t>(m_nFileBytes / nLeastBytes, 0, std::max(nCount, 0)));
}

void CRawXmlLoad::Fail(const std::string& strFault)
{
    // Failed tests for a non-empty text, so an empty one is replaced.
    if (m_strFault.empty())
        m_strFault = strFault.empty() ? std::string("damaged") : strFault;
}
