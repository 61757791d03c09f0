/*
 * Turns a list of indices into one text element, collecting the text and the largest index in the
 * same pass so that the list is read only once.
 */
#include "raw/RawIndexList.h"

#include "ZelMasterXMLInterface.h"
#include "raw/RawNumberText.h"

#include <algorithm>
#include <string>

namespace
{
// "4294967295 " is the longest; most indices are far shorter.
const size_t kTypicalIndexChars = 7;
} // namespace

void WriteRawIndexList(ZelMasterXMLInterface& xml, const char* pName, const std::vector<uint32_t>& vIndices)
{
    std::string strText;
    strText.reserve(vIndices.size() * kTypicalIndexChars);
    uint32_t uiMax = 0;
    for (uint32_t uiIndex : vIndices)
    {
        UIntToSpacedText(strText, uiIndex);
        uiMax = std::max(uiMax, uiIndex);
    }
    if (!xml.WriteString(pName, strText) || !xml.ToChild(pName))
        return;
    xml.WriteAttributeInt("Count", static_cast<int>(vIndices.size()));
    // Goes out as text because an index above 2147483647 does not fit a signed int.
    xml.WriteAttributeString("Max", UIntText(uiMax));
    xml.ToParent();
}
