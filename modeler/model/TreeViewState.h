#pragma once

#include "ZelFileResult.h"

#include <string>

class CTreeModel;
class HostViewState;

// What the tree model asks of the tree window on screen: the view's state
// (space-bar navigation, the focus-pick tool) and the window commands a model
// edit starts (the mesh-force popup, a force added, manipulators let go, a
// template loaded). The tree document implements it; the model finds it as
// the active display system, so model code never names the document.
class TreeViewState
{
public:
    virtual ~TreeViewState() = default;

    // The host's active display system when it is a tree window; null for
    // none or any other display system.
    static TreeViewState* Active(HostViewState& host);

    // The view is navigated with the space bar held.
    virtual bool IsSpaceBarNavigation() const = 0;
    // What a click in the view picks: 0 objects, 1 a navigation focus, 2 a
    // compute focus (HoverOutline::FocusPick).
    virtual int GetFocusPickMode() const = 0;
    // The popup menu at the cursor with "Add mesh force to the scene" and
    // "Cancel": true only when the first entry was chosen.
    virtual bool AskToAddMeshForce() = 0;
    // A force in front of the camera, with an undo step: kinds 0 to 8 are
    // the force kinds, 9 + n a mesh force of entry n of the mesh list.
    virtual void AddForceOfKind(int nKind) = 0;
    // The window's manipulators let go of their targets.
    virtual void DropManipulatorTargets() = 0;
    // The window edits this model.
    virtual bool ShowsModel(const CTreeModel& model) const = 0;
    // Adds the template file's generators and links to the window's model
    // (see CTreeDocument::LoadTemplate); a failure, with its message, when
    // it cannot be read.
    virtual ZelFileResult LoadTemplate(const std::string& strPath, bool bQuiet, bool bLeaveUnselected) = 0;
};
