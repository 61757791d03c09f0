#include "raw/RawXmlLoad.h"

#include "run/ExporterConsole.h"
#include "ExporterUtilities.h"
#include "raw/RawXmlValues.h"

#include <algorithm>
#include <cstring>

namespace
{
// Characters of character data below element, counted until nEnough.
int64_t TextLengthUpTo(const pugi::xml_node& element, int64_t nEnough)
{
    int64_t nLength = 0;
    pugi::xml_node node = element.first_child();
    while (node && nLength < nEnough)
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            nLength += static_cast<int64_t>(strnlen(node.value(), static_cast<size_t>(nEnough - nLength)));
        // Document order without recursion: down, else along, else up and along.
        if (node.first_child())
            node = node.first_child();
        else
        {
            while (node != element && !node.next_sibling())
                node = node.parent();
            node = node == element ? pugi::xml_node() : node.next_sibling();
        }
    }
    return nLength;
}
} // namespace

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

bool CRawXmlLoad::ReadListCount(const pugi::xml_node& element, int& nCount, int nNumbersPerEntry)
{
    if (!ReadCount(element, nCount))
        return false;
    const int64_t nNumbers = static_cast<int64_t>(nCount) * std::max(nNumbersPerEntry, 1);
    if (TextLengthUpTo(element, nNumbers) < nNumbers)
    {
        Fail(FormatText("\"%s\" declares %d entries", element.name(), nCount));
        nCount = 0;
        return false;
    }
    return true;
}

size_t CRawXmlLoad::EntriesToReserve(int nCount, const char* strEntry) const
{
    // The shortest entry is an empty element: "<" name "/>".
    const int64_t nLeastBytes = static_cast<int64_t>(std::strlen(strEntry)) + 3;
    return static_cast<size_t>(std::clamp<int64_t>(m_nFileBytes / nLeastBytes, 0, std::max(nCount, 0)));
}

void CRawXmlLoad::Fail(const std::string& strFault)
{
    if (m_strFault.empty())
        m_strFault = strFault.empty() ? std::string("damaged") : strFault;
}
