/*
 * Holds the clipboard document in a function-local static that both reading and clearing reach
 * through ClipboardHolder.
 */
#include "document/XmlClipboard.h"

#include "ZelMasterXMLInterface.h"

#include <memory>

bool XmlClipboardSingleGenerator = false;

namespace
{
std::unique_ptr<ZelMasterXMLInterface>& ClipboardHolder()
{
    // Made on first use and freed at exit.
    static std::unique_ptr<ZelMasterXMLInterface> pClipboard = std::make_unique<ZelMasterXMLInterface>();
    return pClipboard;
}
} // namespace

ZelMasterXMLInterface& XmlClipboard()
{
    return *ClipboardHolder();
}

void ClearXmlClipboard()
{
    // The old document is destroyed here, so a reference kept from XmlClipboard() dangles
    // afterwards.
    ClipboardHolder() = std::make_unique<ZelMasterXMLInterface>();
}
