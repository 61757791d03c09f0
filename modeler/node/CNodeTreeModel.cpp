#include "node/CNodeTreeModel.h"

#include "PlainHostServices.h"
#include "node/CNode.h"
#include "node/CNodeGenerator.h"

HostServices& CNodeTreeModel::GetHostServices() const
{
    return PlainHostServices::Shared();
}

HostServices& CNodeTreeModel::HostServicesOf(const CNodeTreeModel* pModel)
{
    return pModel != nullptr ? pModel->GetHostServices() : PlainHostServices::Shared();
}

HostServices& CNodeTreeModel::HostServicesOf(const CNodeGenerator* pGenerator)
{
    return HostServicesOf(pGenerator != nullptr ? pGenerator->GetTreeModel() : nullptr);
}

void CNodeTreeModel::QueueControlPointUpdate(CNode* pNode)
{
    if (pNode != nullptr)
        pNode->CreateControlPointObjects();
}
