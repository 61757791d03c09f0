#pragma once

class CTreeModel;
class ZelBase;
class ZelDisplayObject;

// The object under the mouse. The holder (the tree model) holds the hover
// object, so that its deletion reaches the holder, which hands it on to
// OnHeldObjectDeleted here.
//
// Threads: the GUI thread.
class TreeHover
{
public:
    explicit TreeHover(CTreeModel& model);
    TreeHover(const TreeHover&) = delete;
    TreeHover& operator=(const TreeHover&) = delete;

    // While the view is navigated with the space bar only branch nodes of
    // unlocked generators are taken. A change marks the hover outline dirty.
    void SetHoverObject(ZelDisplayObject* pObject);
    // Null once the object is gone.
    ZelDisplayObject* GetHoverObject() const;
    bool IsHoverDirty() const { return m_bHoverDirty; }
    // The drawing rebuilt the hover outline.
    void ClearHoverDirty() { m_bHoverDirty = false; }
    // The hover object going away leaves no hover object.
    void OnHeldObjectDeleted(ZelBase* pObject);

private:
    CTreeModel& m_model;
    ZelBase& m_holder;
    ZelDisplayObject* m_pHoverObject = nullptr; // held, not owned
    bool m_bHoverDirty = false;
};
