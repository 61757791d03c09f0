#pragma once

#include <string>
#include <vector>

class CForceObject;
class CTreeModel;

// The registration of the model's forces: unique names for forces and
// collision objects, adding a force with what depends on the force list,
// and the generators' force groups bound to the list. The model makes one
// over its own force list and hands it out (CTreeModel::GetForceRegistry).
//
// Threads: the GUI thread.
class TreeForceRegistry
{
public:
    // The list is the model's: it lives as long as the model.
    TreeForceRegistry(CTreeModel& model, std::vector<CForceObject*>& forces);
    TreeForceRegistry(const TreeForceRegistry&) = delete;
    TreeForceRegistry& operator=(const TreeForceRegistry&) = delete;

    // The wanted name when no other force has it, else "<base> <n+1>" with n
    // the largest number already used after that base.
    std::string MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const;
    // The first "<base> <i>" (i = 1, 2, ...) no collision object carries.
    std::string MakeUniqueCollisionName(const std::string& strBase) const;
    // Registers the force (once) under a unique name and refreshes what
    // depends on the force list.
    void AddForce(CForceObject* pForce, const std::string& strName);
    void RequestObjectRefresh() { m_bSyncForceGroupsRequested = true; }
    bool IsObjectRefreshRequested() const { return m_bSyncForceGroupsRequested; }
    // Every generator re-binds its force groups to the force list.
    void SyncForceGroups();

private:
    CTreeModel& m_model;
    std::vector<CForceObject*>& m_vForces;
    bool m_bSyncForceGroupsRequested = false;
};
