#pragma once

class ZelDisplayObject;

// What the pick resolution needs of the view around it: how a picked object
// reacts, the selection edits, the tool switch and the world point under the
// pointer. The display system answers with its scene; tests answer with fakes.
class PickResolverHost
{
public:
    // How a picked object is treated.
    enum PickKind
    {
        // The pick point is the surface point under the pointer.
        PICK_SURFACE = 0,
        // A light or the fan: the transform tool turns to rotation and no
        // pick point is given.
        PICK_ROTATES = 1,
        // A force: the pick point is its own position.
        PICK_FORCE = 2
    };

    // How a click edits the selection.
    enum SelectRule
    {
        SELECT_ONE = 0,
        SELECT_TOGGLE = 1,
        SELECT_SUBTREE = 2
    };

    virtual ~PickResolverHost() = default;
    virtual PickKind GetPickKind(ZelDisplayObject& object) = 0;
    // The node manipulator's active node follows the pick.
    virtual void SetActiveNode(ZelDisplayObject& object) = 0;
    virtual void Select(ZelDisplayObject& object, SelectRule eRule) = 0;
    virtual void SwitchToRotateTool() = 0;
    // The pointer unprojected at the depth; false when it cannot be.
    virtual bool UnprojectPointer(float fDepth, float afPoint[3]) = 0;
    virtual void GetTranslation(ZelDisplayObject& object, float afPoint[3]) = 0;
};
