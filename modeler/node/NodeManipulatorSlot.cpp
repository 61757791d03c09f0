/*
 * Looks up a handle record by index and turns an index past the end into a console warning and a
 * null result, which the caller has to check before refilling.
 */
#include "node/NodeManipulatorSlot.h"

#include "HostConsole.h"

NodeManipulatorRecord* NodeManipulatorSlot(HostConsole& console, std::vector<NodeManipulatorRecord>& records,
                                           size_t nIndex, const char* pNodeName)
{
    // The pointer leads into the vector's own storage, so appending records afterwards can
    // invalidate it.
    if (nIndex < records.size())
        return &records[nIndex];
    ZelPrintf(&console, "<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n", pNodeName,
              static_cast<int>(nIndex));
    return nullptr;
}

NodeManipulatorRecord* NodeManipulatorSlot(HostConsole& console, std::vector<NodeManipulatorRecord>& records,
                                           size_t nIndex, const char* pNodeName, int nHandleTag)
{
    if (nIndex < records.size())
        return &records[nIndex];
    ZelPrintf(&console, "<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d - %d].\n",
              pNodeName, static_cast<int>(nIndex), nHandleTag);
    return nullptr;
}
