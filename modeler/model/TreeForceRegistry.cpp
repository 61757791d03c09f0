// Unique names of forces and collision objects, and the model's forces with
// their generator groups.
#include "model/TreeForceRegistry.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Compares addresses only and follows none of them, so pObject may be of another pointer type.
template <typename T> bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}

// The text before the last blank of a name, or the name without one.
std::string BaseOf(const std::string& strName)
{
    // "Wind 3" gives "Wind", but so does "Wind Force": the text after the blank need not be a
    // number.
    const size_t nBlank = strName.rfind(' ');
    return nBlank == std::string::npos ? strName : strName.substr(0, nBlank);
}
} // namespace

TreeForceRegistry::TreeForceRegistry(CTreeModel& model, std::vector<CForceObject*>& forces)
    : m_model(model)
    , m_vForces(forces)
{
}

// pExcluded lets a force that is being renamed keep its own name. Null excludes nobody.
std::string TreeForceRegistry::MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const
{
    const bool bTaken = std::any_of(m_vForces.begin(), m_vForces.end(), [&](const CForceObject* pForce) {
        return pForce != pExcluded && strWanted == pForce->GetName();
    });
    if (!bTaken)
        return strWanted;

    const std::string strBase = BaseOf(strWanted);
    // Starting at 1 counts the bare name as the first, so the first duplicate of "Wind" becomes
    // "Wind 2".
    int nHighest = 1;
    for (const CForceObject* pForce : m_vForces)
    {
        if (pForce == pExcluded)
            continue;
        const std::string strName = pForce->GetName();
        const size_t nBlank = strName.rfind(' ');
        // No blank, or nothing after it: the name carries no number to count.
        if (nBlank == std::string::npos || nBlank + 1 >= strName.size())
            continue;
        if (strName.compare(0, nBlank, strBase) != 0 || nBlank != strBase.size())
            continue;
        // atoi gives 0 for text that is not a number, which never lowers the maximum. With "Wind",
        // "Wind 2" and "Wind 5" present, a wanted "Wind" becomes "Wind 6"; gaps are not refilled.
        nHighest = std::max(nHighest, std::atoi(strName.c_str() + nBlank + 1));
    }
    return strBase + " " + std::to_string(nHighest + 1);
}

std::string TreeForceRegistry::MakeUniqueCollisionName(const std::string& strBase) const
{
    // Unlike force names, these always get a number and gaps are refilled: with "Box 1" and "Box
    // 3" present the result is "Box 2". The base is used whole, so "Box 1" as base gives "Box 1
    // 1".
    for (unsigned i = 1;; ++i)
    {
        const std::string strName = strBase + " " + std::to_string(i);
        const bool bTaken = std::any_of(m_model.GetCollisionObjects().begin(), m_model.GetCollisionObjects().end(),
                                        [&](const CCollisionObject* pObject) { return strName == pObject->GetName(); });
        if (!bTaken)
            return strName;
    }
}

void TreeForceRegistry::AddForce(CForceObject* pForce, const std::string& strName)
{
    if (pForce == nullptr)
        return;
    // A force already in the list keeps its name and place, but everything below still runs for
    // it.
    if (!Contains(m_vForces, pForce))
    {
        // The force is not in the list yet, so its old name cannot count as taken and nothing
        // needs excluding.
        pForce->SetName(MakeUniqueName(strName, nullptr).c_str());
        pForce->SetLodCount(m_model.GetRootSettings().GetLodCount(), m_model.GetRootSettings().IsLodEnabled());
        m_vForces.push_back(pForce);
    }
    m_model.GetAssetTools().RefreshMeshLists(false, false);
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);

    std::vector<std::pair<std::string, int>> materials;
    std::vector<std::pair<std::string, int>> displacements;
    std::vector<std::pair<std::string, int>> meshes;
    m_model.GetAssetLists(materials, displacements, meshes);
    for (CForceObject* pEach : m_vForces)
        pEach->SetMaterialList(materials);
    HostServices& host = m_model.GetHostServices();
    host.RefreshPropertyBar(false, false);
    host.RequestViewUpdate();

    // Must follow the push_back above, or the generators would bind to a list without the new
    // force.
    SyncForceGroups();

    if (!host.IsActiveViewBusy())
    {
        host.SelectAll(false);
        pForce->SetSelected(true);
        host.RequestRecompute();
    }
}

void TreeForceRegistry::SyncForceGroups()
{
    for (CGenerator* pGenerator : m_model.GetGenerators())
    {
        // A fresh copy for each generator, so nothing done to the argument reaches the model's
        // list or the next generator.
        std::vector<CForceObject*> forces = m_vForces;
        pGenerator->GetForceGroups().SyncForceGroups(forces);
    }
    m_bSyncForceGroupsRequested = false;
}
