// Unique names of forces and collision objects, node-edit losses, the
// hand-drawn target and the model's forces with their generator groups.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"

#include <algorithm>
#include <cstdlib>

namespace
{
template <typename T>
bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}

// The text before the last blank of a name, or the name without one.
std::string BaseOf(const std::string& strName)
{
    const size_t nBlank = strName.rfind(' ');
    return nBlank == std::string::npos ? strName : strName.substr(0, nBlank);
}
} // namespace

// --- naming and forces ---------------------------------------------------------------------------

unsigned CTreeModel::CountNodeEditLosses(std::vector<CGenerator*> generators, bool bDeep) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    // With the warning switched off the answer is 0 whatever has been edited, so 0 doesn't prove
    // that there are no edits.
    if (pApp != nullptr && !pApp->WarnOnNodeEditLoss())
        return 0;
    unsigned nCount = 0;
    std::vector<const CGenerator*> visited;
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr)
            continue;
        nCount += pGenerator->CountEditedNodes();
        // The given generators are marked before the walk, so one that lies below another isn't
        // counted a second time.
        visited.push_back(pGenerator);
    }
    if (!bDeep)
        return nCount;
    // Generation by generation below the given generators; a generator met
    // again (a cycle) is not walked twice.
    std::vector<CGenerator*> current = generators;
    while (!current.empty())
    {
        std::vector<CGenerator*> next;
        for (CGenerator* pGenerator : current)
        {
            if (pGenerator != nullptr)
                GetChildGenerators(pGenerator, next);
        }
        current.clear();
        for (CGenerator* pChild : next)
        {
            if (pChild == nullptr || Contains(visited, pChild))
                continue;
            visited.push_back(pChild);
            // A selected descendant adds nothing to the count, yet it still joins the next round
            // so that its own children are reached.
            if (!pChild->IsSelected())
                nCount += pChild->CountEditedNodes();
            current.push_back(pChild);
        }
    }
    return nCount;
}

// Only a hand-drawn generator can become the target. The redraw is requested even when nothing was
// changed.
void CTreeModel::SetHandDrawnTarget(CGenerator* pGenerator)
{
    if (pGenerator != nullptr && pGenerator->IsHandDrawn())
    {
        std::vector<CGenerator*> parents;
        GetParentGenerators(pGenerator, parents);
        // The old target is cleared only under a single parent; with none or several, the other
        // generators keep their flags.
        if (parents.size() == 1 && parents[0] != nullptr)
        {
            std::vector<CGenerator*> siblings;
            GetChildGenerators(parents[0], siblings);
            for (CGenerator* pSibling : siblings)
            {
                if (pSibling != nullptr)
                    pSibling->SetHandDrawnTarget(false);
            }
        }
        // Has to follow the loop, because the parent's children include this generator and the
        // loop has just cleared its flag.
        pGenerator->SetHandDrawnTarget(true);
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestEditorRedraw(false);
}

// Returns the wanted name if no force other than pExcluded has it. Otherwise the number after the
// last blank is replaced by one above the highest in use: with "Wind 2" and "Wind 5" present,
// wanting "Wind 2" gives "Wind 6".
std::string CTreeModel::MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const
{
    const bool bTaken = std::any_of(m_vForces.begin(), m_vForces.end(), [&](const CForceObject* pForce) {
        return pForce != pExcluded && strWanted == pForce->GetName();
    });
    if (!bTaken)
        return strWanted;

    const std::string strBase = BaseOf(strWanted);
    // Starting at 1 makes the first duplicate number 2: if only "Wind" exists, a second one
    // becomes "Wind 2".
    int nHighest = 1;
    for (const CForceObject* pForce : m_vForces)
    {
        if (pForce == pExcluded)
            continue;
        const std::string strName = pForce->GetName();
        const size_t nBlank = strName.rfind(' ');
        if (nBlank == std::string::npos || nBlank + 1 >= strName.size())
            continue;
        if (strName.compare(0, nBlank, strBase) != 0 || nBlank != strBase.size())
            continue;
        // atoi yields 0 for a suffix that isn't a number, so such a name can't raise the maximum.
        nHighest = std::max(nHighest, std::atoi(strName.c_str() + nBlank + 1));
    }
    return strBase + " " + std::to_string(nHighest + 1);
}

// Unlike MakeUniqueName, this always adds a number and fills gaps: with "Box 1" and "Box 3" taken,
// "Box" gives "Box 2".
std::string CTreeModel::MakeUniqueCollisionName(const std::string& strBase) const
{
    for (unsigned i = 1;; ++i)
    {
        const std::string strName = strBase + " " + std::to_string(i);
        const bool bTaken = std::any_of(m_vCollisionObjects.begin(), m_vCollisionObjects.end(),
                                        [&](const CCollisionObject* pObject) { return strName == pObject->GetName(); });
        if (!bTaken)
            return strName;
    }
}

// A force that is already in the list keeps its name and place, but the refreshes and the
// selection below still run for it.
void CTreeModel::AddForce(CForceObject* pForce, const std::string& strName)
{
    if (pForce == nullptr)
        return;
    if (!Contains(m_vForces, pForce))
    {
        // The name is chosen before the force joins the list, so it is compared only with the
        // other forces.
        pForce->SetName(MakeUniqueName(strName, nullptr).c_str());
        pForce->SetLodCount(m_rootSettings.GetLodCount(), m_rootSettings.IsLodEnabled());
        m_vForces.push_back(pForce);
    }
    RefreshMeshLists(false, false);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;

    std::vector<std::pair<std::string, int>> materials;
    std::vector<std::pair<std::string, int>> displacements;
    std::vector<std::pair<std::string, int>> meshes;
    GetAssetLists(materials, displacements, meshes);
    // Every force gets the list, including the new one, so this has to come after the push.
    for (CForceObject* pEach : m_vForces)
        pEach->SetMaterialList(materials);
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr)
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }

    SyncForceGroups();

    if (pApp != nullptr && !pApp->IsActiveViewBusy())
    {
        pApp->SelectAll(false);
        pForce->SetSelected(true);
        pApp->RequestRecompute();
    }
}

void CTreeModel::SyncForceGroups()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // A fresh copy for each generator keeps changes to the vector away from m_vForces and from
        // the next generator.
        std::vector<CForceObject*> forces = m_vForces;
        pGenerator->SyncForceGroups(forces);
    }
    m_bSyncForceGroupsRequested = false;
}
