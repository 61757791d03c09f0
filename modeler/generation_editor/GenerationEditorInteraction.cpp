/*
 * Turns mouse positions into selection, hover state and drags of generators, measured in the
 * layout's graph units. In a drag, CheckPressOnGenerator notes the pressed generator,
 * BeginGeneratorDrag gathers its subtree, UpdateLevelUnderMouse rebuilds the drop slots when the
 * mouse changes level, and DropGenerators puts the subtree into a slot, under the hovered
 * generator or back home. The layout's dragged set is what tells that a drag is running, so it
 * must be filled before slots are built and used before ClearDrag empties it.
 */
#include "generation_editor/GenerationEditorInteraction.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/GeneratorLinkMap.h"
#include "generation_editor/SectionIcons.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/ControlPointModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace
{
HostServices* App()
{
    return ZelSysApp::TreeModelHost();
}

// Without a host neither key counts as held.
bool ControlOrShift()
{
    HostServices* pApp = App();
    return pApp != nullptr && (pApp->IsControlDown() || pApp->IsShiftDown());
}

void DeselectEverything()
{
    if (HostServices* pApp = App())
        pApp->SelectAll(false);
}

void RequestCompute()
{
    if (HostServices* pApp = App())
        pApp->RequestRecompute();
}

void RequestEditorRedraw(bool bAlsoViews)
{
    if (HostServices* pApp = App())
        pApp->RequestEditorRedraw(bAlsoViews);
}

float Distance(const EditorPoint& a, const EditorPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from the segment a-b: from the nearer end when the foot of the
// perpendicular falls outside it.
float DistanceFromSegment(const EditorPoint& p, const EditorPoint& a, const EditorPoint& b)
{
    const float fDx = b.x - a.x;
    const float fDy = b.y - a.y;
    const float fLength2 = fDx * fDx + fDy * fDy;
    // Both ends lie on one point, and the division below would be by zero.
    if (fLength2 <= 0.0f)
        return Distance(p, a);
    // The place of the foot along the segment, 0 at a and 1 at b. For a = (0, 0), b = (4, 0) and p
    // = (1, 2) it is 4 / 16 = 0.25, which puts the foot at (1, 0) and the distance at 2.
    const float fT = ((p.x - a.x) * fDx + (p.y - a.y) * fDy) / fLength2;
    if (fT <= 0.0f)
        return Distance(p, a);
    if (fT >= 1.0f)
        return Distance(p, b);
    return Distance(p, EditorPoint(a.x + fT * fDx, a.y + fT * fDy));
}

bool AcceptsChildren(const CGenerator* pGenerator)
{
    const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplateNode() : nullptr;
    return pTemplate != nullptr && pTemplate->GetKindTraits().m_bCanParentGenerators;
}

CGenerator* FirstParent(const CTreeModel& model, const CGenerator* pGenerator)
{
    std::vector<CGenerator*> parents;
    model.GetParentGenerators(pGenerator, parents);
    return parents.empty() ? nullptr : parents.front();
}

// A hand-drawn generator with a single parent becomes the hand-drawn target
// among that parent's children; its siblings lose the mark.
void MakeHandDrawnTarget(const CTreeModel& model, CGenerator* pGenerator)
{
    std::vector<CGenerator*> parents;
    model.GetParentGenerators(pGenerator, parents);
    // With no parent or several there is no single group of siblings to hold the mark.
    if (!pGenerator->IsHandDrawn() || parents.size() != 1)
        return;
    std::vector<CGenerator*> siblings;
    model.GetGraph().GetChildGenerators(parents.front(), siblings);
    for (CGenerator* pSibling : siblings)
        pSibling->GetLinkRoles().SetHandDrawnTarget(pSibling == pGenerator);
    pGenerator->GetLinkRoles().SetHandDrawnTarget(true);
}

// A generator folded away under a collapsed one is still in the model's list, so the mouse tests
// have to leave it out.
bool Shown(const CGenerator* pGenerator)
{
    return pGenerator != nullptr && !pGenerator->GetEditorState().IsHiddenByCollapse();
}
} // namespace

GenerationEditorInteraction::GenerationEditorInteraction(GenerationEditorLayout& layout) : m_layout(layout) {}

// Also selects what it hits. The first shown generator in the list within 1 unit of the mouse is
// taken, even if a later one is nearer.
CGenerator* GenerationEditorInteraction::HitTestGenerators(bool bRightHeld)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return nullptr;
    const EditorPoint mouse = m_layout.GetMouseGraph();
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        if (!Shown(pGenerator) || Distance(pGenerator->GetEditorState().GetEditorPosition(), mouse) >= 1.0f)
            continue;
        // With Control or Shift a click flips the state, so the generator returned may now be
        // deselected. While the right button is held the hit is selected even with those keys
        // down.
        if (ControlOrShift() && !bRightHeld)
            pGenerator->SetSelected(!pGenerator->IsSelected());
        else
            pGenerator->SetSelected(true);
        return pGenerator;
    }
    return nullptr;
}

bool GenerationEditorInteraction::HitTestLinks()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return false;
    const EditorPoint mouse = m_layout.GetMouseGraph();
    // Five pixels turned into graph units, so the reach looks the same at every zoom. At 0.02
    // units per pixel it is 0.1.
    const float fReach = 5.0f * m_layout.GetGrid().GetWorldPerPixel();
    for (CLink* pLink : pModel->GetLinks())
    {
        const CGenerator* pParent = pLink != nullptr ? pLink->GetSource() : nullptr;
        const CGenerator* pChild = pLink != nullptr ? pLink->GetTarget() : nullptr;
        if (pParent == nullptr || pChild == nullptr)
            continue;
        const EditorPoint p = pParent->GetEditorState().GetEditorPosition();
        const EditorPoint c = pChild->GetEditorState().GetEditorPosition();
        const EditorPoint middle(0.5f * (p.x + c.x), 0.5f * (p.y + c.y));
        // The middle of a link has a fixed reach in graph units, which is the larger one when
        // zoomed in: 0.2 against 0.1 at 0.02 units per pixel. The first link that passes is taken,
        // not the nearest.
        if (DistanceFromSegment(mouse, p, c) < fReach || Distance(mouse, middle) < 0.2f)
        {
            pLink->SetSelected(true);
            return true;
        }
    }
    return false;
}

bool GenerationEditorInteraction::SelectAt(bool bClear, bool bRightHeld)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return false;
    // Clearing must come before the hit tests, because they set the selection themselves and it
    // would be lost again.
    if (bClear && !ControlOrShift())
        DeselectEverything();
    CGenerator* pHit = HitTestGenerators(bRightHeld);
    HostServices* pApp = App();
    if (pHit != nullptr && pApp != nullptr && pApp->IsKeyDown(' '))
        MakeHandDrawnTarget(*pModel, pHit);
    // Links are tried only when no generator was hit, so a generator wins over the links that end
    // at it.
    if (pHit == nullptr && !HitTestLinks())
        return false;
    RequestCompute();
    // True only for a generator that is selected after the click. A link, or a generator just
    // deselected with Control or Shift, answers false although something was hit.
    return pHit != nullptr && pHit->IsSelected() && !IsDragging();
}

void GenerationEditorInteraction::SelectInBox(const ZelRect& viewBox)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    // The corners come in any order, depending on the direction of the drag. The box is then
    // widened by 0.7 on each side, so that a generator counts slightly before its centre is
    // inside: 2 to 5 becomes 1.3 to 5.7.
    const float fLeft = std::min(viewBox.left, viewBox.right) - 0.7f;
    const float fRight = std::max(viewBox.left, viewBox.right) + 0.7f;
    const float fBottom = std::min(viewBox.bottom, viewBox.top) - 0.7f;
    const float fTop = std::max(viewBox.bottom, viewBox.top) + 0.7f;
    const EditorPoint a = m_layout.ToGraph(EditorPoint(fLeft, fBottom));
    const EditorPoint b = m_layout.ToGraph(EditorPoint(fRight, fTop));
    // The change from view to graph can exchange the axes, so the corners are put in order again.
    const ZelRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    auto inside = [&box](const EditorPoint& p) {
        return p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top;
    };
    if (!ControlOrShift())
        DeselectEverything();
    bool bAny = false;
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        if (pGenerator == nullptr || !inside(pGenerator->GetEditorState().GetEditorPosition()))
            continue;
        pGenerator->SetSelected(true);
        bAny = true;
    }
    // Links are selected only when the box holds no generator, and then by their middle point.
    if (!bAny)
    {
        for (CLink* pLink : pModel->GetLinks())
        {
            const CGenerator* pParent = pLink != nullptr ? pLink->GetSource() : nullptr;
            const CGenerator* pChild = pLink != nullptr ? pLink->GetTarget() : nullptr;
            if (pParent == nullptr || pChild == nullptr)
                continue;
            const EditorPoint p = pParent->GetEditorState().GetEditorPosition();
            const EditorPoint c = pChild->GetEditorState().GetEditorPosition();
            if (inside(EditorPoint(0.5f * (p.x + c.x), 0.5f * (p.y + c.y))))
                pLink->SetSelected(true);
        }
    }
    RequestCompute();
}

int GenerationEditorInteraction::SectionIconAt(const EditorPoint& graph) const
{
    for (int i = 0; i < kSectionCount; ++i)
    {
        if (Distance(graph, SectionIconPosition(i)) < kSectionIconReach)
            return i;
    }
    return -1;
}

bool GenerationEditorInteraction::UpdateHover()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return false;
    // The old states are kept so that the answer can tell whether the hovered generator, the icon
    // hover or the hand has changed.
    const bool bWasHandShown = m_layout.IsHandCursorShown();
    const CGenerator* pWasHovered = m_layout.GetHoveredGenerator();
    const bool bWasIconHovered = m_bIconHovered;
    const bool bDragging = IsDragging();
    bool bHand = false;
    const EditorPoint mouse = m_layout.GetMouseGraph();
    CGenerator* pCandidate = nullptr;
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        if (!Shown(pGenerator) || Distance(pGenerator->GetEditorState().GetEditorPosition(), mouse) >= 1.0f)
            continue;
        // The loop goes on after a hit, so of several generators under the mouse the last in the
        // list becomes the candidate.
        pCandidate = pGenerator;
        if (!bDragging || AcceptsChildren(pGenerator))
            bHand = true;
    }
    // The dragged subtree moves with the mouse and must not become its own drop target.
    if (pCandidate != nullptr && m_layout.IsDragged(pCandidate))
        pCandidate = nullptr;
    m_layout.SetHoveredGenerator(pCandidate);

    if (bDragging)
    {
        if (pCandidate != nullptr)
        {
            const CGenerator* pRoot = m_pPressedGenerator;
            // A drop is refused on a kind that takes no children and on the present parent, where
            // the link already exists. DropOntoHovered applies the same tests.
            const bool bRefused =
                !AcceptsChildren(pCandidate) || (pRoot != nullptr && FirstParent(*pModel, pRoot) == pCandidate);
            m_eCursor = bRefused ? Cursor::kForbidden : Cursor::kGrab;
            bHand = !bRefused;
        }
        else
            m_eCursor = m_layout.GetDropSlots().empty() ? Cursor::kForbidden : Cursor::kGrab;
    }
    else
        m_eCursor = pCandidate != nullptr && bHand ? Cursor::kPoint : Cursor::kArrow;
    m_layout.SetHandCursorShown(bHand);
    m_bIconHovered = SectionIconAt(mouse) >= 0;
    return pCandidate != pWasHovered || m_bIconHovered != bWasIconHovered || bHand != bWasHandShown;
}

bool GenerationEditorInteraction::UpdateLevelUnderMouse()
{
    // The graph's y is the view's y in portrait and its x in landscape.
    const float fAlong = m_layout.GetMouseGraph().y;
    // Level n begins 2 units below its row at n x kSpacing, which is also where its drop slots
    // begin. The cast cuts toward zero, so a mouse less than one spacing below the start of level
    // 0 still counts as level 0.
    const int nLevel = static_cast<int>((fAlong + 2.0f) / GenerationEditorLayout::kSpacing);
    if (nLevel == m_nLevelUnderMouse)
        return false;
    m_nLevelUnderMouse = nLevel;
    // The slots belong to one level only, so they are built anew when the mouse reaches another
    // one.
    if (IsDragging())
        BuildDropSlots();
    return true;
}

void GenerationEditorInteraction::CheckPressOnGenerator()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    const EditorPoint mouse = m_layout.GetMouseGraph();
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        // The reach is smaller than the 1 unit used for hovering and selecting, and the root
        // generator cannot be picked up.
        if (!Shown(pGenerator) || pGenerator->IsRootGenerator() ||
            Distance(pGenerator->GetEditorState().GetEditorPosition(), mouse) >= 0.75f)
            continue;
        // A press that misses resets nothing here; ClearDrag does that.
        m_bPressedOnGenerator = true;
        m_pPressedGenerator = pGenerator;
    }
}

void GenerationEditorInteraction::BeginGeneratorDrag(const EditorPoint& mouse)
{
    m_nDraggedRootLevel = INT_MAX;
    // The pressed generator and the flag are read before ClearDrag resets them, and put back only
    // once the drag is accepted. A generator on level 0 is not dragged.
    CGenerator* pRoot =
        m_pPressedGenerator != nullptr && m_pPressedGenerator->GetLevel() != 0 ? m_pPressedGenerator : nullptr;
    const bool bPressed = m_bPressedOnGenerator;
    ClearDrag();
    CTreeModel* pModel = m_layout.GetModel();
    if (pRoot == nullptr || pModel == nullptr)
        return;
    m_bPressedOnGenerator = bPressed;
    m_pPressedGenerator = pRoot;
    m_nDraggedRootLevel = pRoot->GetLevel();

    const GeneratorLinkMap children(*pModel, GeneratorLinkMap::kChildrenOfParent);
    const float fRowY = GenerationEditorLayout::kSpacing * static_cast<float>(std::max(1, m_nLevelUnderMouse));
    GenerationEditorLayout::DraggedSet& dragged = m_layout.GetDragged();
    // Breadth first; the set keeps a generator reached twice once.
    std::vector<CGenerator*> queue{pRoot};
    // Goes by index because the body appends to the queue, which can move its storage and would
    // invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i)
    {
        CGenerator* pGenerator = queue[i];
        const EditorPoint at = pGenerator->GetEditorState().GetEditorPosition();
        // The offset is taken from the mouse in x and from the row under the mouse in y, so the
        // subtree keeps its shape: at x = 12 with the mouse at 10 the offset is 2. A generator
        // already in the set is not expanded again, which also ends the walk if links form a loop.
        if (!dragged.emplace(pGenerator, EditorPoint(at.x - mouse.x, at.y - fRowY)).second)
            continue;
        children.ForEach(pGenerator, [&queue](CGenerator* pChild) { queue.push_back(pChild); });
    }
    if (dragged.empty())
        m_bPressedOnGenerator = false;
    else
        BuildDropSlots();
}

// The dragged root must stay above its parent: with a parent on level 2 the lowest level is 3, and
// without a parent it is 1.
int GenerationEditorInteraction::LowestDropLevel() const
{
    const CTreeModel* pModel = m_layout.GetModel();
    const CGenerator* pParent =
        pModel != nullptr && m_pPressedGenerator != nullptr ? FirstParent(*pModel, m_pPressedGenerator) : nullptr;
    return pParent != nullptr ? pParent->GetLevel() + 1 : 1;
}

void GenerationEditorInteraction::BuildDropSlots()
{
    std::vector<DropSlot>& slots = m_layout.GetDropSlots();
    slots.clear();
    const CTreeModel* pModel = m_layout.GetModel();
    const int nLevel = m_nLevelUnderMouse;
    // On a level that is too low the list stays empty, which UpdateHover shows as the forbidden
    // cursor over free space.
    if (pModel == nullptr || !IsDragging() || nLevel < LowestDropLevel())
        return;
    std::vector<float> xs;
    for (const CGenerator* pGenerator : pModel->GetGenerators())
    {
        // The dragged generators are left out, so slot indexes count the row as it is without
        // them. The positions are used in list order and not sorted, so the row has to run from
        // low to high x.
        if (pGenerator != nullptr && pGenerator->GetLevel() == nLevel && !m_layout.IsDragged(pGenerator))
            xs.push_back(pGenerator->GetEditorState().GetEditorPosition().x);
    }
    // Twice the width of the view, so that the outer slots reach beyond what is visible.
    const float fReach = 2.0f * m_layout.GetGrid().GetView().Width();
    const float fRow = GenerationEditorLayout::kSpacing * static_cast<float>(nLevel);
    auto add = [&slots, fRow](float fMin, float fMax, int nKind, int nIndex) {
        DropSlot slot;
        slot.fMinX = fMin;
        slot.fMinY = fRow - 2.0f;
        slot.fMaxX = fMax;
        slot.fMaxY = fRow + 2.0f;
        slot.nKind = nKind;
        slot.nIndex = nIndex;
        slots.push_back(slot);
    };
    if (xs.empty())
    {
        add(-fReach, fReach, DropSlot::kBetween, 0);
        return;
    }
    // For generators at x = 0, 4 and 10 the slots are up to -1 with index 0, 1 to 3 with index 1,
    // 5 to 9 with index 2, and from 11 with index 3. Two neighbours 2 units apart or closer leave
    // no room, because the mouse must lie strictly inside a slot.
    add(xs.front() - fReach, xs.front() - 1.0f, DropSlot::kBeforeFirst, 0);
    for (size_t j = 0; j + 1 < xs.size(); ++j)
        add(xs[j] + 1.0f, xs[j + 1] - 1.0f, DropSlot::kBetween, static_cast<int>(j + 1));
    add(xs.back() + 1.0f, xs.back() + fReach, DropSlot::kAfterLast, static_cast<int>(xs.size()));
}

void GenerationEditorInteraction::DropGenerators(const EditorPoint& mouse)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr || !IsDragging() || m_pPressedGenerator == nullptr)
    {
        ClearDrag();
        return;
    }
    // Slots are tried before the hovered generator. They leave 1 unit free on each side of a
    // generator in the row, and that gap is where a drop onto it can happen.
    int nSlot = -1;
    for (const DropSlot& slot : m_layout.GetDropSlots())
    {
        if (mouse.x > slot.fMinX && mouse.x < slot.fMaxX && mouse.y > slot.fMinY && mouse.y < slot.fMaxY)
        {
            nSlot = slot.nIndex;
            break;
        }
    }
    bool bViews = true;
    if (nSlot >= 0)
    {
        DropIntoSlot(nSlot, mouse);
        // A drop into a slot changes levels and order but no links, so only the editor is redrawn.
        bViews = false;
    }
    else if (!DropOntoHovered(mouse))
        SendHome(mouse);
    m_layout.RestartAnimation();
    // Comes after the three kinds of drop, which all read the dragged set and the pressed
    // generator.
    ClearDrag();
    RequestEditorRedraw(bViews);
}

bool GenerationEditorInteraction::DropOntoHovered(const EditorPoint& mouse)
{
    CTreeModel* pModel = m_layout.GetModel();
    CGenerator* pParent = m_layout.GetHoveredGenerator();
    CGenerator* pRoot = m_pPressedGenerator;
    // False tells DropGenerators to send the subtree home. These tests come before anything is
    // changed.
    if (pParent == nullptr || !AcceptsChildren(pParent) || FirstParent(*pModel, pRoot) == pParent ||
        m_layout.IsDragged(pParent))
        return false;
    // A refused replacement of the old link (node edits kept) is no drop.
    if (m_layout.LinkGenerators(pParent, pRoot) == nullptr)
        return false;
    // A collapsed parent is opened while its new children are linked and placed, then folded again
    // below, so that the fold takes them in as well.
    const bool bCollapsed = pParent->GetEditorState().IsCollapsed();
    if (bCollapsed)
        pParent->GetEditorState().ToggleCollapsed(m_layout.GetAnimationFactor());
    for (auto& entry : m_layout.GetDragged())
    {
        CGenerator* pGenerator = entry.first;
        // Shifts the whole subtree by the same number of levels. With the parent on level 2 and
        // the root dragged from level 4, the root gets 2 + 4 - 4 + 1 = 3 and its child from level
        // 5 gets 4.
        pGenerator->SetLevel(pParent->GetLevel() + pGenerator->GetLevel() - m_nDraggedRootLevel + 1);
        pGenerator->GetEditorState().SetEditorPosition(EditorPoint(mouse.x + entry.second.x, mouse.y + entry.second.y),
                                                       true);
    }
    pParent->GetNodeList().InvalidateNodes();
    pParent->SetHasDescendants(true);
    if (bCollapsed)
        pParent->GetEditorState().ToggleCollapsed(m_layout.GetAnimationFactor());
    pModel->GetControlPointModel().RefreshHandDrawnGenerators(pParent);
    m_layout.SortLevelByParent(m_nDraggedRootLevel + 1);
    return true;
}

void GenerationEditorInteraction::SendHome(const EditorPoint& mouse)
{
    // Everything stays where it is shown now; the dragged ones jump to the
    // mouse and glide back from there.
    for (CGenerator* pGenerator : m_layout.GetModel()->GetGenerators())
    {
        if (pGenerator != nullptr)
            pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorPosition(), false);
    }
    for (auto& entry : m_layout.GetDragged())
    {
        CGenerator* pGenerator = entry.first;
        // The home position has to be read before the jump to the mouse overwrites it.
        const EditorPoint home = pGenerator->GetEditorState().GetEditorPosition();
        pGenerator->GetEditorState().SetEditorPosition(EditorPoint(mouse.x + entry.second.x, mouse.y + entry.second.y),
                                                       true);
        pGenerator->GetEditorState().SetEditorPosition(home, false);
    }
}

void GenerationEditorInteraction::DropIntoSlot(int nIndex, const EditorPoint& mouse)
{
    CTreeModel* pModel = m_layout.GetModel();
    CGenerator* pRoot = m_pPressedGenerator;
    const int nLevel = m_nLevelUnderMouse;
    for (auto& entry : m_layout.GetDragged())
    {
        CGenerator* pGenerator = entry.first;
        // The root lands on nLevel and the rest keep their distance: dropped from level 4 onto
        // level 2, the root gets 2 and its child from level 5 gets 3. This must precede the scan
        // below, which picks the row by level.
        pGenerator->SetLevel(nLevel + pGenerator->GetLevel() - m_nDraggedRootLevel);
        pGenerator->GetEditorState().SetEditorPosition(EditorPoint(mouse.x + entry.second.x, mouse.y + entry.second.y),
                                                       true);
    }
    // The level's row, the root put in at the slot; the block takes the list
    // place of the row's last generator.
    std::vector<CGenerator*> row;
    std::vector<CGenerator*> rest;
    size_t nLastOfRow = 0;
    bool bRowFound = false;
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        if (pGenerator == pRoot)
            continue;
        if (pGenerator != nullptr && pGenerator->GetLevel() == nLevel)
        {
            row.push_back(pGenerator);
            // Counts the other generators met before this one, so after the loop it is the place
            // in rest where the block goes. For the list x, a, y, b with a and b in the row and
            // slot 1, it ends at 2 and the new order is x, y, a, root, b.
            nLastOfRow = rest.size();
            bRowFound = true;
        }
        else
            rest.push_back(pGenerator);
    }
    std::vector<CGenerator*> order;
    order.reserve(pModel->GetGenerators().size());
    // An empty level has no place in the list yet, so the root goes to the end.
    if (!bRowFound)
    {
        order = rest;
        order.push_back(pRoot);
    }
    else
    {
        // The clamp keeps the insertion inside the row even if the slot index does not fit its
        // present length.
        row.insert(row.begin() + std::clamp<std::ptrdiff_t>(nIndex, 0, static_cast<std::ptrdiff_t>(row.size())),
                   pRoot);
        order.insert(order.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(nLastOfRow));
        order.insert(order.end(), row.begin(), row.end());
        order.insert(order.end(), rest.begin() + static_cast<std::ptrdiff_t>(nLastOfRow), rest.end());
    }
    pModel->SetGeneratorOrder(order);
    // Children follow the order of their parents, so the next level is sorted once the new order
    // is in the model.
    m_layout.SortLevelByParent(nLevel + 1);
    m_eCursor = Cursor::kArrow;
}

// Leaves the drop slots in place; the next BuildDropSlots clears them.
void GenerationEditorInteraction::ClearDrag()
{
    m_bPressedOnGenerator = false;
    m_layout.GetDragged().clear();
    m_pPressedGenerator = nullptr;
}

bool GenerationEditorInteraction::IsDragging() const
{
    return !m_layout.GetDragged().empty();
}

void GenerationEditorInteraction::ToggleCollapse(CGenerator* pGenerator)
{
    if (pGenerator == nullptr || m_layout.GetModel() == nullptr)
        return;
    // The state is flipped first, so that the layout is worked out for the new one before the
    // animation starts.
    pGenerator->GetEditorState().ToggleCollapsed(m_layout.GetAnimationFactor());
    m_layout.UpdateLayout();
    m_layout.RestartAnimation();
    RequestEditorRedraw(false);
}
