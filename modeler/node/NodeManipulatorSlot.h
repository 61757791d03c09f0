#pragma once

#include "node/NodeManipulatorRecord.h"

#include <cstddef>
#include <vector>

// The record a node refills at nIndex of the view's list, or null after the
// "out of bounds" warning naming the node when the list is shorter.
NodeManipulatorRecord* NodeManipulatorSlot(std::vector<NodeManipulatorRecord>& records, size_t nIndex,
                                           const char* pNodeName);

// The same lookup for a node whose warnings also tell which of its handles
// ran out of room: "[%s, %d - nHandleTag]".
NodeManipulatorRecord* NodeManipulatorSlot(std::vector<NodeManipulatorRecord>& records, size_t nIndex,
                                           const char* pNodeName, int nHandleTag);
