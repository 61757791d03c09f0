/*
 * Stores the list's current size as the node's manipulator value and adds no records: with 5
 * already listed, it stores 5.
 */
#include "node/DefaultNodeManipulators.h"

#include "node/CNode.h"
#include "node/NodeManipulatorRecord.h"

void DefaultNodeManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int, float, float)
{
    m_node.m_nManipulatorCount = static_cast<int32_t>(records.size());
}

void DefaultNodeManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>&, int, float, float) {}
