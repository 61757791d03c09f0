#pragma once

#include <vector>

class CTreeModel;
class ZelDisplayObject;

// What of the tree model shows: the selection's hidden state, isolation by
// the isolation bit (and its summary), showing everything, the visibility of
// each kind of scene object, and showing only some nodes of the tree. The
// model makes one and hands it out (CTreeModel::GetVisibility); it reaches
// the model's objects, compute and batches through the model's public face.
//
// Threads: the GUI thread.
class TreeVisibility
{
public:
    // Arguments of ApplyVisibilityAction.
    enum VisibilityAction
    {
        kToggleSelectedVisibility = 0,
        kToggleIsolation = 1,
        kShowAll = 2
    };

    explicit TreeVisibility(CTreeModel& model);
    TreeVisibility(const TreeVisibility&) = delete;
    TreeVisibility& operator=(const TreeVisibility&) = delete;

    // --- hiding and showing (TreeVisibility.cpp) ------------------------------------------------
    // The action, then every generator's visible nodes, the batches and the views.
    void ApplyVisibilityAction(int nAction);
    // Flips the hidden bit of the selected forces, collision objects and
    // nodes (node editing) or generators.
    void ToggleSelectedVisibility();
    // Hides every unselected object by its isolation bit, or, with nothing
    // to isolate, releases the isolation.
    void ToggleIsolation();
    // Clears both hidden bits of every force, collision object, node and generator.
    void ShowAll();
    // One group each (collision objects; forces other than mesh forces; mesh
    // forces): any shown hides the group, otherwise all are shown.
    void ToggleObjectVisibility();
    void ToggleForceVisibility();
    void ToggleMeshForceVisibility();

    // --- isolation (TreeVisibilityIsolation.cpp) ------------------------------------------------
    // Only the objects, their node ancestors and descendants show.
    void ShowOnlyObjects(const std::vector<ZelDisplayObject*>& objects);
    void ShowAllNodes();
    // Some node (in node editing), generator, force or collision object is
    // hidden by isolation; UpdateIsolationState recomputes it.
    bool IsIsolationActive() const { return m_bIsolationActive; }
    void UpdateIsolationState();

private:
    CTreeModel& m_model;
    bool m_bIsolationActive = false;
};
