#pragma once

#include "node/NodeManipulatorRecord.h"

#include <cstddef>
#include <vector>

class HostConsole;

// The record a node refills at nIndex of the view's list, or null after the
// "out of bounds" warning naming the node (to the console) when the list is
// shorter.
NodeManipulatorRecord* NodeManipulatorSlot(HostConsole& console, std::vector<NodeManipulatorRecord>& records,
                                           size_t nIndex, const char* pNodeName);

// The same lookup for a node whose warnings also tell which of its handles
// ran out of room: "[%s, %d - nHandleTag]".
NodeManipulatorRecord* NodeManipulatorSlot(HostConsole& console, std::vector<NodeManipulatorRecord>& records,
                                           size_t nIndex, const char* pNodeName, int nHandleTag);
