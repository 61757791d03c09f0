/*
 * Owns one template node of each kind and hands them out by index or type name. Create fills the
 * list and Clear destroys it, also from the destructor, so pointers from Get and Find are borrowed
 * and end with Clear. Create appends, so a refill needs Clear first.
 */
#include "model/TreeNodeTemplates.h"

#include "HostServices.h"
#include "model/TreeModel.h"
#include "nodes/cage/CageNode.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/proxy/ProxyNode.h"
#include "nodes/spine/SpineNode.h"
#include "nodes/start/StartNode.h"
#include "nodes/subdiv/SubDivNode.h"
#include "nodes/zone/ZoneNode.h"

#include <cstring>

TreeNodeTemplates::~TreeNodeTemplates()
{
    Clear();
}

void TreeNodeTemplates::Create()
{
    // The order fixes the indices Get takes: the start node is 0, the sub-division node 6.
    m_vTemplates.push_back(new CStartNode());
    m_vTemplates.push_back(new CSpineNode());
    m_vTemplates.push_back(new CLeafNode());
    m_vTemplates.push_back(new CZoneNode());
    m_vTemplates.push_back(new CProxyNode());
    m_vTemplates.push_back(new CCageNode());
    m_vTemplates.push_back(new CSubDivNode());
    for (CNode* pTemplate : m_vTemplates)
        pTemplate->BuildPropertyTemplate();
}

void TreeNodeTemplates::Clear()
{
    for (CNode* pTemplate : m_vTemplates)
    {
        // Delete runs while the object still exists, before its memory is released.
        pTemplate->Delete();
        delete pTemplate;
    }
    m_vTemplates.clear();
}

CNode* TreeNodeTemplates::Get(unsigned nIndex) const
{
    // A negative number passed as the index wraps to a huge unsigned value and is refused here
    // too.
    if (nIndex >= m_vTemplates.size())
    {
        // The message keeps the name callers have long searched logs for.
        ZelPrintf(&m_model.GetHostServices(),
                  "<error>[INTERNAL ERROR - CTreeModel::GetNodeTemplate( )]Node template index out of range (%d not "
                  "int [0, %d))",
                  static_cast<int>(nIndex), static_cast<int>(m_vTemplates.size()));
        return nullptr;
    }
    return m_vTemplates[nIndex];
}

CNode* TreeNodeTemplates::Find(const char* pTypeName) const
{
    if (pTypeName == nullptr)
        return nullptr;
    for (CNode* pTemplate : m_vTemplates)
    {
        // The match is exact, including upper and lower case.
        if (std::strcmp(pTemplate->GetTypeName(), pTypeName) == 0)
            return pTemplate;
    }
    return nullptr;
}
