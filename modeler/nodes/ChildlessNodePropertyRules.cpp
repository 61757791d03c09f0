/*
 * Compares property pointers to disable just the children count; a null property, or a node
 * without edits, counts as enabled.
 */
#include "nodes/ChildlessNodePropertyRules.h"

#include "node/CNode.h"
#include "node/NodeEditRecord.h"

bool ChildlessNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return true;
    const NodeEditRecord* pEdits = m_node.Edits().GetNodeEdits();
    return !(pEdits != nullptr && pProperty == pEdits->m_pChildrenCount);
}
