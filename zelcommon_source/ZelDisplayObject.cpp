/*
 * Keeps a graph of objects consistent from two sides: the parent's list of children and the
 * child's parent pointer. With linking on, AddChild and SetParent call each other until both sides
 * agree, and their early exits for a child already listed or a parent already set end that
 * recursion. Joins and removals raise the shape count up to the root and then give the
 * OnChildrenChanged notice. Bounds, selection and transform notices are recursive walks over the
 * child lists, while default drawing is handed to ZelDisplayObjectRenderer.
 */
#include "ZelDisplayObject.h"

#include "ZelDisplayObjectRenderer.h"
#include "ZelMatrix4.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <algorithm>

namespace
{
const float s_afColor[4] = {0.5f, 0.75f, 1.0f, 1.0f};
const float s_afHiddenColor[4] = {0.75f, 0.87f, 1.0f, 1.0f};
constexpr int DISPLAY_OBJECT_KIND = 4;
}

ZelDisplayObject::ZelDisplayObject() = default;

// Leaves the parent's list first, then lets go of the children, which live on. A parent in
// DeleteChildren has set kFlagParentDeleting and already emptied its list, so the search there and
// the notice to it are skipped.
ZelDisplayObject::~ZelDisplayObject()
{
    m_pLocalMatrix.reset();
    if (m_pParent != nullptr && (m_uiDisplayFlags & kFlagParentDeleting) == 0)
    {
        ZelDisplayObject* pParent = m_pParent;
        m_pParent = nullptr;
        auto it = std::find(pParent->m_children.begin(), pParent->m_children.end(), this);
        if (it != pParent->m_children.end())
        {
            pParent->m_children.erase(it);
            --m_uiListings;
            pParent->MarkShapeChanged();
        }
        pParent->OnChildrenChanged();
    }
    // Move the list out first so a child's notice never sees it half torn down.
    ChildList children;
    children.swap(m_children);
    for (ZelDisplayObject* pChild : children)
    {
        // The count drops for the list that just let go of the child. A child listed without a
        // link may have no parent to clear and then gets no notice.
        --pChild->m_uiListings;
        if (pChild->m_pParent != nullptr)
        {
            pChild->m_pParent = nullptr;
            pChild->OnChildrenChanged();
        }
    }
}

int ZelDisplayObject::GetObjectKind() const
{
    return DISPLAY_OBJECT_KIND;
}

const float* ZelDisplayObject::GetColor() const
{
    return IsHidden() ? s_afHiddenColor : s_afColor;
}

void ZelDisplayObject::UpdateFromProperties()
{
    ZelTransform::UpdateFromProperties();
    SetContainerFlagBits(kFlagDisplayObject, false);
}

std::string ZelDisplayObject::GetPropertyHelp(ZelProperty* pProperty) const
{
    (void)pProperty;
    return std::string();
}

// Children are told true whatever came in, since for them the change comes from above. An override
// that does not call this version stops the notice from reaching its sub-tree.
void ZelDisplayObject::OnTransformChanged(bool bFromParent)
{
    (void)bFromParent;
    for (ZelDisplayObject* pChild : m_children)
        pChild->OnTransformChanged(true);
}

bool ZelDisplayObject::Supports3DRendering() const
{
    return false;
}

void ZelDisplayObject::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)pContext;
    if (bCulled)
        return;
    if (ZelDisplayObjectRenderer* pRenderer = ZelDisplayObjectRenderer::ForDrawing())
        pRenderer->DrawCube();
}

void ZelDisplayObject::DrawBounds(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)pContext;
    // The renderer's DrawBoxCorners expects a valid box, so the check has to come before the call.
    if (bCulled || !GetBounds().IsValid())
        return;
    if (ZelDisplayObjectRenderer* pRenderer = ZelDisplayObjectRenderer::ForDrawing())
        pRenderer->DrawBoxCorners(GetBounds());
}

void ZelDisplayObject::DrawAfterChildren(RenderContext* pContext)
{
    (void)pContext;
}

bool ZelDisplayObject::OverridesTraversal() const
{
    return false;
}

bool ZelDisplayObject::GetTraversalPass(int nPass, std::vector<ZelDisplayObject*>& objects)
{
    (void)nPass;
    (void)objects;
    return false;
}

bool ZelDisplayObject::IsCullable() const
{
    return true;
}

void ZelDisplayObject::GetSize2D(float& fWidth, float& fHeight) const
{
    fWidth = 1.0f;
    fHeight = 1.0f;
}

void ZelDisplayObject::Draw2D()
{
    if (ZelDisplayObjectRenderer* pRenderer = ZelDisplayObjectRenderer::ForDrawing())
        pRenderer->DrawUnitSquare2D();
}

void ZelDisplayObject::SelectInBox(const ZelBox& box, bool bSelect)
{
    (void)box;
    (void)bSelect;
}

bool ZelDisplayObject::PrefersFrontOfParentList() const
{
    return false;
}

void ZelDisplayObject::OnChildrenChanged()
{
}

// Follows the parent pointers, so a change deep in the graph raises the count of each ancestor as
// well. The addition is atomic because threads working under different parents meet at shared
// ancestors; relaxed order loses no count but orders no other memory.
void ZelDisplayObject::MarkShapeChanged()
{
    for (ZelDisplayObject* pObject = this; pObject != nullptr; pObject = pObject->m_pParent)
        pObject->m_uiShapeVersion.fetch_add(1, std::memory_order_relaxed);
}

ZelMatrix4 ZelDisplayObject::GetLocalMatrix() const
{
    return m_pLocalMatrix ? *m_pLocalMatrix : ZelMatrix4();
}

// Follows parent pointers only, so the cost is the depth of the object and not the size of a
// sub-tree. The object is not its own ancestor, and a child listed without a link does not show up
// here.
bool ZelDisplayObject::IsAncestor(const ZelDisplayObject* pObject) const
{
    for (const ZelDisplayObject* p = m_pParent; p != nullptr; p = p->m_pParent)
    {
        if (p == pObject)
            return true;
    }
    return false;
}

bool ZelDisplayObject::HasChild(const ZelDisplayObject* pChild) const
{
    // A fresh object is in no list; one just added sits at the back.
    if (pChild == nullptr || pChild->m_uiListings == 0)
        return false;
    return std::find(m_children.rbegin(), m_children.rend(), pChild) != m_children.rend();
}

// A child already in the list is not added twice; only the notice goes out. With bLink false the
// child's parent pointer stays as it was.
void ZelDisplayObject::AddChild(ZelDisplayObject* pChild, bool bLink)
{
    if (pChild == this)
        return;
    if (pChild == nullptr)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>Assertion failed: pChild (ZelDisplayObject)\n");
        return;
    }
    if (IsAncestor(pChild))
    {
        PrintWarning("Adding %s to %s would create an invalid scene graph (no link created)\n", pChild->GetName(),
                     GetName());
        return;
    }

    if (!HasChild(pChild))
    {
        HostServices* pHost = ZelSysApp::TreeModelHost();
        const bool bBusy = pHost != nullptr && pHost->IsActiveViewBusy();
        if (pChild->PrefersFrontOfParentList() && !bBusy)
            m_children.push_front(pChild);
        else
            m_children.push_back(pChild);
        ++pChild->m_uiListings;
        MarkShapeChanged();
        // The child is listed by now, so when SetParent calls back into AddChild it finds the
        // entry and goes no further than the notice.
        if (bLink)
            pChild->SetParent(this, true);
    }
    OnChildrenChanged();
}

void ZelDisplayObject::AddChildren(ZelDisplayObject* const* ppChildren, size_t nCount)
{
    HostServices* pHost = ZelSysApp::TreeModelHost();
    const bool bBusy = pHost != nullptr && pHost->IsActiveViewBusy();
    bool bAdded = false;
    for (size_t i = 0; i < nCount; ++i)
    {
        // Null, this object itself and repeats are left to AddChild. For {A, A} the first A is
        // fresh; the second already has this object as its parent, so AddChild finds it listed and
        // adds nothing.
        ZelDisplayObject* pChild = ppChildren[i];
        // A fresh child (no parent, no children, in no list) cannot close a
        // loop or leave another list; any other takes the whole way.
        const bool bFresh = pChild != nullptr && pChild != this && pChild->m_pParent == nullptr &&
                            pChild->m_uiListings == 0 && pChild->m_children.empty() && !IsAncestor(pChild);
        if (!bFresh)
        {
            AddChild(pChild, true);
            continue;
        }
        if (pChild->PrefersFrontOfParentList() && !bBusy)
            m_children.push_front(pChild);
        else
            m_children.push_back(pChild);
        ++pChild->m_uiListings;
        pChild->m_pParent = this;
        pChild->OnChildrenChanged();
        bAdded = true;
    }
    // Without a fresh child there is nothing left to mark or announce, as AddChild did both for
    // the entries it took.
    if (!bAdded)
        return;
    MarkShapeChanged();
    OnChildrenChanged();
}

void ZelDisplayObject::SetParent(ZelDisplayObject* pParent, bool bLink)
{
    // This exit also ends the recursion when AddChild calls back with the parent that was just
    // set.
    if (pParent == m_pParent || pParent == this)
        return;
    if (pParent != nullptr && (pParent->IsAncestor(this)))
    {
        PrintWarning("Linking %s to %s would create an invalid scene graph (no link created)\n", GetName(),
                     pParent->GetName());
        return;
    }

    // A new parent can still sit in this object's list without a link, which the ancestor test
    // cannot see. It is taken out here, or the two objects would list each other and the recursive
    // walks would not end.
    if (bLink && pParent != nullptr && HasChild(pParent))
    {
        pParent->m_pParent = nullptr;
        m_children.remove(pParent);
        --pParent->m_uiListings;
        MarkShapeChanged();
    }
    if (bLink && m_pParent != nullptr)
    {
        ZelDisplayObject* pOldParent = m_pParent;
        m_pParent = nullptr;
        // Only the list entry goes; the listing count stays. Moving from P to Q takes it from 1 to
        // 2 with the object in one list. Too high a count merely costs HasChild a search, while
        // one too low would hide a real entry.
        pOldParent->RemoveChild(this, false);
    }

    m_pParent = pParent;
    if (bLink && pParent != nullptr)
        pParent->AddChild(this, true);
    OnChildrenChanged();
}

void ZelDisplayObject::RemoveChild(ZelDisplayObject* pChild, bool bClearParent)
{
    // The search compares addresses only, so it works for a pointer whose object is already gone.
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it == m_children.end())
        return;
    // A caller may pass a child it already deleted (without bClearParent):
    // its count is only touched when it is certainly alive.
    if (bClearParent)
    {
        pChild->SetParent(nullptr, false);
        --pChild->m_uiListings;
    }
    m_children.erase(it);
    MarkShapeChanged();
    OnChildrenChanged();
}

// Each ancestor is inserted at the front: for root R, parent P and this object, P goes in first
// and R before it, giving R, P. Anything already in the vector ends up behind them.
void ZelDisplayObject::GetAncestors(std::vector<ZelDisplayObject*>& ancestors) const
{
    for (ZelDisplayObject* p = m_pParent; p != nullptr; p = p->m_pParent)
        ancestors.insert(ancestors.begin(), p);
}

void ZelDisplayObject::CollectDescendants(std::vector<ZelDisplayObject*>& objects, bool bSkipHidden)
{
    // A hidden object is left out, yet its children are still visited unless IsSubtreeHidden also
    // holds. With bSkipHidden false nothing is left out.
    const bool bHidden = bSkipHidden && IsHidden();
    if (!bHidden)
        objects.push_back(this);
    if (bHidden && IsSubtreeHidden())
        return;
    for (ZelDisplayObject* pChild : m_children)
        pChild->CollectDescendants(objects, bSkipHidden);
}

void ZelDisplayObject::CollectSelected(std::vector<ZelDisplayObject*>& objects)
{
    if (IsSelected())
        objects.push_back(this);
    for (ZelDisplayObject* pChild : m_children)
        pChild->CollectSelected(objects);
}

void ZelDisplayObject::SetSelectedRecursive(bool bSelected)
{
    SetSelected(bSelected);
    for (ZelDisplayObject* pChild : m_children)
        pChild->SetSelectedRecursive(bSelected);
}

void ZelDisplayObject::SetLocalMatrix(const ZelMatrix4& matrix)
{
    // The matrix is created on first use, and only where AllowsTransform agrees; otherwise the
    // call has no effect and HasLocalMatrix stays false.
    if (!m_pLocalMatrix && AllowsTransform())
        m_pLocalMatrix = std::make_unique<ZelMatrix4>();
    if (!m_pLocalMatrix)
        return;
    *m_pLocalMatrix = matrix;
    m_uiDisplayFlags |= kFlagLocalMatrixSet;
}

ZelBox ZelDisplayObject::GetWorldBounds(bool bIncludeOrigin)
{
    ZelBox box = GetBounds();
    if (bIncludeOrigin)
        box.GrowToContain(ZelVector3(0.0f, 0.0f, 0.0f));
    if (!box.IsValid())
        return box;

    std::vector<ZelDisplayObject*> chain;
    GetAncestors(chain);
    chain.push_back(this);
    // Starts as the identity and is multiplied from the root down to this object, so the order of
    // the chain matters.
    ZelMatrix4 world;
    for (ZelDisplayObject* pObject : chain)
    {
        ZelMatrix4 own;  // stays the identity for an object without a matrix
        pObject->GetMatrix(own);
        world.Multiply(world, own);
    }
    box.Transform(world);
    return box;
}

void ZelDisplayObject::GetTransformedBounds(ZelBox& box, ZelMatrix4& matrix, bool bIncludeOrigin)
{
    ZelMatrix4 own;
    GetMatrix(own);
    matrix.Multiply(matrix, own);

    // A hidden object adds no box of its own, but its matrix is already applied and its children
    // are still walked.
    if (!IsHidden() && IncludeInBounds() && GetBounds().IsValid())
    {
        ZelBox bounds = GetBounds();
        if (bIncludeOrigin)
            bounds.GrowToContain(ZelVector3(0.0f, 0.0f, 0.0f));
        bounds.Transform(matrix);
        if (bounds.IsValid())
            box.Union(bounds);
    }

    if (OverridesTraversal())
        return;
    for (ZelDisplayObject* pChild : m_children)
    {
        // Each child gets its own copy, because the call multiplies the matrix it is given;
        // sharing one would carry a child's transform over to its next sibling.
        ZelMatrix4 childMatrix = matrix;
        pChild->GetTransformedBounds(box, childMatrix, true);
    }
}

void ZelDisplayObject::SetParentDeletingChildren(bool bDeleting)
{
    if (bDeleting)
        m_uiDisplayFlags |= kFlagParentDeleting;
    else
        m_uiDisplayFlags &= static_cast<uint8_t>(~kFlagParentDeleting);
}

// The children must come from new and sit in no other list, since the flag keeps their destructors
// from erasing them anywhere. The list is emptied before the first delete, so nothing can reach a
// dead child through it.
void ZelDisplayObject::DeleteChildren()
{
    ChildList children;
    children.swap(m_children);
    if (!children.empty())
        MarkShapeChanged();
    for (ZelDisplayObject* pChild : children)
    {
        pChild->SetParentDeletingChildren(true);
        delete pChild;
    }
    OnChildrenChanged();
}
