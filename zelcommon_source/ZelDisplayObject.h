#pragma once

#include "ZelBox.h"
#include "ZelNode.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class RenderContext;
class ZelMatrix4;

// A node in the scene graph: a parent, an ordered list of children that never
// forms a cycle, an optional extra matrix, default drawing, bounds gathered
// over a sub-tree in world space and selection over sub-trees. Children are
// not owned: destroying a parent only unlinks them.
class ZelDisplayObject : public ZelNode
{
public:
    using ChildList = std::list<ZelDisplayObject*>;

    ZelDisplayObject();
    ~ZelDisplayObject() override;

    // --- ZelSandboxIcon / ZelPropertyContainer / ZelTransform -----------------
    int GetObjectKind() const override;
    // (0.5, 0.75, 1, 1), lighter when hidden.
    const float* GetColor() const override;
    // The transform's recomputation, then the display-object container bit is cleared.
    void UpdateFromProperties() override;
    std::string GetPropertyHelp(ZelProperty* pProperty) const override;
    // Passes the change on to every child.
    void OnTransformChanged(bool bFromParent) override;

    // --- drawing and traversal -------------------------------------------------
    // Objects placed directly in a 3D view's scene answer true.
    virtual bool Supports3DRendering() const;
    // Unless culled: a cube of half-size 1 about the origin.
    virtual void Draw(int nDetail, bool bCulled, RenderContext* pContext);
    // Unless culled or the bounds are invalid: corner marks of the bounding box.
    virtual void DrawBounds(int nDetail, bool bCulled, RenderContext* pContext);
    // Called by the 3D view after the object and its children were drawn,
    // unless the object was culled; nothing here.
    virtual void DrawAfterChildren(RenderContext* pContext);
    // True: a view asks GetTraversalPass for the objects to visit instead of
    // walking the children, and bounds gathering does not descend.
    virtual bool OverridesTraversal() const;
    // Fills the objects of a pass and answers whether the pass exists; false
    // here.
    virtual bool GetTraversalPass(int nPass, std::vector<ZelDisplayObject*>& objects);
    // False for objects a view draws even outside its cull volume.
    virtual bool IsCullable() const;
    virtual void GetSize2D(float& fWidth, float& fHeight) const;
    // A unit square coloured per corner.
    virtual void Draw2D();
    // Box-selection hook for sub-elements; nothing here.
    virtual void SelectInBox(const ZelBox& box, bool bSelect);
    // Objects answering true go first in their parent's child list.
    virtual bool PrefersFrontOfParentList() const;
    // Called after the child list or the parent changed; nothing here.
    virtual void OnChildrenChanged();
    // The extra matrix, or the identity when none was stored.
    virtual ZelMatrix4 GetLocalMatrix() const;

    // --- scene graph -------------------------------------------------------------
    // Refuses (with a warning) a child that is this object's ancestor.
    void AddChild(ZelDisplayObject* pChild, bool bLink);
    // Adds and links the children in order as AddChild(pChild, true) does,
    // with the shape marked once for them all: a load joins many at once,
    // under different parents side by side, and each mark writes every
    // ancestor up to the shared root.
    void AddChildren(ZelDisplayObject* const* ppChildren, size_t nCount);
    // Refuses (with a warning) a parent that is this object's descendant. With
    // bLink false only the parent field changes.
    void SetParent(ZelDisplayObject* pParent, bool bLink);
    void RemoveChild(ZelDisplayObject* pChild, bool bClearParent);
    const ChildList& GetChildren() const { return m_children; }
    ZelDisplayObject* GetParent() const { return m_pParent; }
    bool HasChild(const ZelDisplayObject* pChild) const;
    // Prepends the ancestors, so the vector starts root first, parent last.
    void GetAncestors(std::vector<ZelDisplayObject*>& ancestors) const;
    void CollectDescendants(std::vector<ZelDisplayObject*>& objects, bool bSkipHidden);
    void CollectSelected(std::vector<ZelDisplayObject*>& objects);
    void SetSelectedRecursive(bool bSelected);

    // --- matrices and bounds -------------------------------------------------------
    void SetLocalMatrix(const ZelMatrix4& matrix);
    bool HasLocalMatrix() const { return (m_uiDisplayFlags & kFlagLocalMatrixSet) != 0; }
    // The own bounds (optionally with the origin) in world space through the
    // transforms of the ancestors and the object; an invalid box unchanged.
    ZelBox GetWorldBounds(bool bIncludeOrigin);
    // Accumulates the bounds of the visible sub-tree into box; matrix is the
    // caller's running transform and leaves multiplied by this object's.
    void GetTransformedBounds(ZelBox& box, ZelMatrix4& matrix, bool bIncludeOrigin);

    // Set by a parent that deletes its children, so their destructors skip
    // unlinking from the list being torn down.
    void SetParentDeletingChildren(bool bDeleting);

    // A byte a subclass sets to tell its objects apart without a
    // dynamic_cast, for walks over every object of a large graph; 0 unless a
    // subclass set one.
    uint8_t GetSubclassTag() const { return m_uiSubclassTag; }
    // Counts the changes of the child lists of this object and of every
    // object below it (wrapping around): a walk that depends only on the
    // sub-tree's shape need not run again while the count stays. Child lists
    // may change on several threads at once.
    uint32_t GetShapeVersion() const { return m_uiShapeVersion.load(std::memory_order_relaxed); }

protected:
    void SetSubclassTag(uint8_t uiTag) { m_uiSubclassTag = uiTag; }
    // Deletes every child (for parents that own theirs) and empties the list.
    void DeleteChildren();

private:
    static const uint8_t kFlagLocalMatrixSet = 0x01;
    static const uint8_t kFlagParentDeleting = 0x04;

    bool IsAncestor(const ZelDisplayObject* pObject) const;
    // The object's child list changed: its count and its ancestors' go up.
    void MarkShapeChanged();

    std::unique_ptr<ZelMatrix4> m_pLocalMatrix;
    ChildList m_children;
    ZelDisplayObject* m_pParent = nullptr;
    uint8_t m_uiDisplayFlags = 0;
    uint8_t m_uiSubclassTag = 0;
    std::atomic<uint32_t> m_uiShapeVersion{0};
    // How many children lists hold this object (never fewer): HasChild
    // answers no for an object in none without walking the list.
    uint32_t m_uiListings = 0;
};
