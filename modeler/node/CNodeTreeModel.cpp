/*
 * Resolves host services from generator to tree model to the model's virtual GetHostServices, with
 * UnownedHostServices as the fallback when the generator or model is null.
 */
#include "node/CNodeTreeModel.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/CNodeGenerator.h"

HostServices& CNodeTreeModel::GetHostServices() const
{
    return UnownedHostServices();
}

HostServices& CNodeTreeModel::HostServicesOf(const CNodeTreeModel* pModel)
{
    return pModel != nullptr ? pModel->GetHostServices() : UnownedHostServices();
}

HostServices& CNodeTreeModel::HostServicesOf(const CNodeGenerator* pGenerator)
{
    return HostServicesOf(pGenerator != nullptr ? pGenerator->GetTreeModel() : nullptr);
}
