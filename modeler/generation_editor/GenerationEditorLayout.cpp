/*
 * Places the model's generators in the graph and keeps what follows from their places: bounds,
 * order values, the leaf-only flags and the animation factor. UpdateLayout is the centre: it
 * groups the generator list into rows by level, spreads each row around x = 0, gathers collapsed
 * subtrees at their collapsed generator, then renumbers and reflags. The order of the model's list
 * decides the order within a row, so the sorting and arranging methods rewrite that list and then
 * lay out again. The view methods read the resulting bounds and positions and map them between
 * graph and view units, which depends on the landscape flag.
 */
#include "generation_editor/GenerationEditorLayout.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GeneratorLinkMap.h"
#include "generation_editor/GraphMapping.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Rows of generators by level, each row in list order, rows by ascending
// level; levels without generators have no row.
struct LevelRow
{
    int nLevel = 0;
    std::vector<CGenerator*> generators;
};

// The stable sort by level keeps list order inside a row, which the layout relies on for
// left-to-right order. Null entries are dropped, so users of the rows need no null checks. With
// bSkipHidden, generators hidden by a collapse are left out and take no space in their row.
std::vector<LevelRow> RowsByLevel(const std::vector<CGenerator*>& generators, bool bSkipHidden)
{
    std::vector<std::pair<int, CGenerator*>> keyed;
    keyed.reserve(generators.size());
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator != nullptr && !(bSkipHidden && pGenerator->GetEditorState().IsHiddenByCollapse()))
            keyed.emplace_back(pGenerator->GetLevel(), pGenerator);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LevelRow> rows;
    for (const auto& entry : keyed)
    {
        if (rows.empty() || rows.back().nLevel != entry.first)
            rows.push_back(LevelRow{entry.first, {}});
        rows.back().generators.push_back(entry.second);
    }
    return rows;
}

// A missing level 0 row counts as zero start nodes and is reported just like two or more. It only
// prints the message; the layout goes on either way.
void ReportStartNodes(const std::vector<LevelRow>& rows)
{
    size_t nStart = 0;
    for (const LevelRow& row : rows)
    {
        if (row.nLevel == 0)
            nStart = row.generators.size();
    }
    if (nStart != 1)
        ZelPrintf(ZelSysApp::Instance(), "<error>Failure to find exactly one start node (found %d).\n",
                  static_cast<int>(nStart));
}

void RequestEditorRedraw()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestEditorRedraw(false);
}

double Now()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr ? pApp->GetTimeSeconds() : 0.0;
}

// Memo of the leaf-only walk, sorted by pointer: 0 unknown, 1 on the path,
// 2 not leaf-only, 3 leaf-only.
using StateTable = std::vector<std::pair<const CGenerator*, int>>;

// Binary search, so the table must already be sorted with the same std::less, which orders
// unrelated pointers reliably where a plain < need not. Returns null for a generator that is not
// in the table.
int* FindState(StateTable& table, const CGenerator* pGenerator)
{
    const auto it =
        std::lower_bound(table.begin(), table.end(), pGenerator, [](const auto& entry, const CGenerator* p) {
            return std::less<const CGenerator*>()(entry.first, p);
        });
    return it != table.end() && it->first == pGenerator ? &it->second : nullptr;
}

// Leaf-only: every descendant has a leaf template (or there is none). A
// generator met again on the current path counts as leaf-only so that a
// cycle ends.
bool OnlyLeavesBelow(const CGenerator* pGenerator, const GeneratorLinkMap& children, StateTable& table)
{
    // A generator outside the table has no place for a memo, so it ends the walk and counts as
    // leaf-only.
    int* pState = FindState(table, pGenerator);
    if (pState == nullptr)
        return true;
    // States 1 and 3 both answer true and only 2 answers false. State 1 is what stops the
    // recursion when a cycle leads back here.
    if (*pState != 0)
        return *pState != 2;
    *pState = 1;
    bool bOnly = true;
    children.ForEach(pGenerator, [&](const CGenerator* pChild) {
        // A child without a template node counts as not being a leaf, which makes its parent not
        // leaf-only. The recursive call stands first in the condition below, so the child's own
        // state is worked out even when its template already decides the result.
        const CNode* pTemplate = pChild->GetTemplateNode();
        const bool bLeaf = pTemplate != nullptr && pTemplate->GetKindTraits().m_bLeaf;
        if (!OnlyLeavesBelow(pChild, children, table) || !bLeaf)
            bOnly = false;
    });
    *FindState(table, pGenerator) = bOnly ? 3 : 2;
    return bOnly;
}
} // namespace

GenerationEditorLayout::GenerationEditorLayout() = default;

GenerationEditorLayout::~GenerationEditorLayout() = default;

// Hover, dragged set and drop slots belong to the previous model's generators, so they are dropped
// before the new layout. With a null model no layout runs and the view is framed on the bounds as
// they were.
void GenerationEditorLayout::SetModel(CTreeModel* pModel)
{
    m_pModel = pModel;
    m_pHovered = nullptr;
    m_dragged.clear();
    m_vDropSlots.clear();
    if (m_pModel != nullptr)
        UpdateLayout();
    ZoomAll();
}

// Recomputes positions, bounds, order values and leaf-only flags from the generator list and
// levels. Call it after a change to either; it does not move the view.
void GenerationEditorLayout::UpdateLayout()
{
    if (m_pModel == nullptr || m_pModel->GetGenerators().empty())
    {
        // Bounds for an empty graph. The widening further down still applies, so they end up as
        // -10, -3.23, 10, 3.23.
        m_bounds = ZelRect(-10.0f, 0.0f, 10.0f, 2.5f);
    }
    else
    {
        const std::vector<LevelRow> rows = RowsByLevel(m_pModel->GetGenerators(), true);
        ReportStartNodes(rows);
        size_t nWidest = 1;
        int nTopLevel = 0;
        for (const LevelRow& row : rows)
        {
            const float fCount = static_cast<float>(row.generators.size());
            for (size_t j = 0; j < row.generators.size(); ++j)
            {
                // Centres the row on x = 0: three generators land at -kSpacing, 0 and kSpacing,
                // two at half a spacing to either side. The level alone gives y, so a level
                // without generators leaves a gap.
                const EditorPoint target(kSpacing * static_cast<float>(j) - 0.5f * kSpacing * (fCount - 1.0f),
                                         kSpacing * static_cast<float>(row.nLevel));
                row.generators[j]->GetEditorState().SetEditorPosition(target, false);
            }
            nWidest = std::max(nWidest, row.generators.size());
            nTopLevel = std::max(nTopLevel, row.nLevel);
        }
        // nWidest starts at 1, so the unsigned subtraction cannot wrap. A single column gives a
        // half width of 1.5, which the minimum below raises to 3.23.
        const float fHalf = 0.5f * kSpacing * static_cast<float>(nWidest - 1) + 1.5f;
        m_bounds = ZelRect(-fHalf, -2.0f, fHalf, kSpacing * static_cast<float>(nTopLevel) + 2.15f);
    }
    // Room for the section icons below the root.
    m_bounds.left = std::min(m_bounds.left, -3.23f);
    m_bounds.bottom = std::min(m_bounds.bottom, -3.23f);
    m_bounds.right = std::max(m_bounds.right, 3.23f);
    m_bounds.top = std::max(m_bounds.top, 3.23f);
    if (m_pModel == nullptr)
        return;
    // The order of these steps matters. Hidden generators got no place in the rows above and
    // receive one here, and the order values are then sorted by x. No report is asked for, since
    // the start node check has already run.
    PlaceCollapsedSubtrees();
    UpdateOrderValues(false);
    UpdateLeafOnlyFlags();
}

// Needs a model; the callers check for it. Walks down from the Tree generator, so collapsed
// generators that cannot be reached from it gather nothing. When nothing is collapsed it returns
// before building the link map.
void GenerationEditorLayout::PlaceCollapsedSubtrees()
{
    // What CGenerator::FollowCollapsedParent does from the Tree generator,
    // over one map of the links instead of a pass over them per generator.
    const std::vector<CGenerator*>& generators = m_pModel->GetGenerators();
    CGenerator* pTree = m_pModel->GetTreeGenerator();
    if (pTree == nullptr || std::none_of(generators.begin(), generators.end(), [](const CGenerator* pGenerator) {
            return pGenerator != nullptr && pGenerator->GetEditorState().IsCollapsed();
        }))
        return;
    const GeneratorLinkMap children(*m_pModel, GeneratorLinkMap::kChildrenOfParent);
    auto forEachChild = [&children](const CGenerator* pGenerator, auto&& fn) { children.ForEach(pGenerator, fn); };
    // Parents before children, so that a collapsed generator inside a
    // collapsed subtree gathers its own subtree last.
    std::unordered_set<const CGenerator*> seen{pTree};
    std::vector<CGenerator*> stack{pTree};
    std::vector<CGenerator*> below;
    while (!stack.empty())
    {
        CGenerator* pGenerator = stack.back();
        stack.pop_back();
        if (pGenerator->GetEditorState().IsCollapsed())
        {
            // The point is taken once, at the current animation factor, and the whole subtree is
            // put on it.
            const EditorPoint point = pGenerator->GetEditorState().AnimateEditorPosition(m_fAnimationFactor);
            // Holds the collapsed generator itself from the start, so a cycle leading back to it
            // neither moves it nor keeps the loop running. A descendant with several parents is
            // placed once.
            std::unordered_set<const CGenerator*> reached{pGenerator};
            below.assign(1, pGenerator);
            while (!below.empty())
            {
                CGenerator* pAbove = below.back();
                below.pop_back();
                forEachChild(pAbove, [&](CGenerator* pChild) {
                    if (!reached.insert(pChild).second)
                        return;
                    pChild->GetEditorState().SetEditorPosition(point, false);
                    below.push_back(pChild);
                });
            }
        }
        // Reversed onto the stack, so that children are visited in link order.
        const size_t nFirst = stack.size();
        forEachChild(pGenerator, [&](CGenerator* pChild) {
            // Marked when pushed, not when popped, so a generator shared by several parents is on
            // the stack only once and cycles end.
            if (seen.insert(pChild).second)
                stack.push_back(pChild);
        });
        // With children A, B, C pushed in link order, the reversal leaves A on top, so A is popped
        // first.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(nFirst), stack.end());
    }
}

// One table serves all the walks, so a generator whose state is settled is not walked again. It is
// filled and sorted before the first walk, because FindState searches it by halves and
// OnlyLeavesBelow only changes states, never adds entries.
void GenerationEditorLayout::UpdateLeafOnlyFlags()
{
    const GeneratorLinkMap children(*m_pModel, GeneratorLinkMap::kChildrenOfParent);
    StateTable table;
    table.reserve(m_pModel->GetGenerators().size());
    for (const CGenerator* pGenerator : m_pModel->GetGenerators())
        table.emplace_back(pGenerator, 0);
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return std::less<const CGenerator*>()(a.first, b.first); });
    for (CGenerator* pGenerator : m_pModel->GetGenerators())
    {
        if (pGenerator != nullptr)
            pGenerator->SetOnlyLeavesBelow(OnlyLeavesBelow(pGenerator, children, table));
    }
}

void GenerationEditorLayout::UpdateOrderValues()
{
    UpdateOrderValues(true);
}

// Numbers all generators without gaps, level by level and left to right: one on level 0 gets 0,
// three on level 1 get 1, 2 and 3. Hidden generators are numbered too, so collapsing a subtree
// does not take them out of the sequence.
void GenerationEditorLayout::UpdateOrderValues(bool bReport)
{
    if (m_pModel == nullptr)
        return;
    std::vector<LevelRow> rows = RowsByLevel(m_pModel->GetGenerators(), false);
    if (bReport)
        ReportStartNodes(rows);
    bool bChanged = false;
    int nOrder = 0;
    for (LevelRow& row : rows)
    {
        // Sorts by the target x, so a running animation does not affect the numbers. Generators
        // with equal x keep their list order.
        std::stable_sort(row.generators.begin(), row.generators.end(), [](const CGenerator* a, const CGenerator* b) {
            return a->GetEditorState().GetEditorTarget().x < b->GetEditorState().GetEditorTarget().x;
        });
        for (CGenerator* pGenerator : row.generators)
        {
            if (pGenerator->GetEditorState().GetOrderValue() != nOrder)
            {
                pGenerator->GetEditorState().SetOrderValue(nOrder);
                bChanged = true;
            }
            ++nOrder;
        }
    }
    // UpdateLayout comes through here each time, so the tree is invalidated only when a number
    // really changed.
    if (bChanged)
        m_pModel->GetCompute().InvalidateTree();
}

// Orders one level by where each generator's parent stands in the list. Parents at positions 2 and
// 0 give the keys 2 and 0, so the second child moves in front of the first. The level goes to the
// front of the list and the rest follows in its old order; as rows are built per level, the other
// rows keep their arrangement.
void GenerationEditorLayout::SortLevelByParent(int nLevel)
{
    if (m_pModel == nullptr)
        return;
    const std::vector<CGenerator*>& generators = m_pModel->GetGenerators();
    std::unordered_map<const CGenerator*, int> position;
    position.reserve(generators.size());
    for (size_t i = 0; i < generators.size(); ++i)
        position[generators[i]] = static_cast<int>(i);
    const GeneratorLinkMap parents(*m_pModel, GeneratorLinkMap::kParentsOfChild);

    std::vector<std::pair<int, CGenerator*>> level;
    std::vector<CGenerator*> rest;
    rest.reserve(generators.size());
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr || pGenerator->GetLevel() != nLevel)
        {
            rest.push_back(pGenerator);
            continue;
        }
        // Generators with no parent or with several have no single position to follow. They keep
        // -1 and come before the others, in list order.
        int nKey = -1;
        if (parents.Count(pGenerator) == 1)
        {
            const auto found = position.find(parents.First(pGenerator));
            if (found != position.end())
                nKey = found->second;
        }
        level.emplace_back(nKey, pGenerator);
    }
    std::stable_sort(level.begin(), level.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CGenerator*> order;
    order.reserve(generators.size());
    for (const auto& entry : level)
        order.push_back(entry.second);
    // Null entries travel in the rest, so the new order has exactly the entries of the old list.
    order.insert(order.end(), rest.begin(), rest.end());
    m_pModel->SetGeneratorOrder(order);
    UpdateLayout();
}

// Rebuilds levels and list order from the links, breadth first from the generators without a
// parent, which keep their own level. The first parent to reach a child sets its level: if B hangs
// under both the root and the root's child A, the root is expanded first and B lands one level
// below the root, beside A.
void GenerationEditorLayout::ArrangeGenerators()
{
    if (m_pModel == nullptr)
        return;
    const std::vector<CGenerator*>& generators = m_pModel->GetGenerators();
    const GeneratorLinkMap parents(*m_pModel, GeneratorLinkMap::kParentsOfChild);
    const GeneratorLinkMap children(*m_pModel, GeneratorLinkMap::kChildrenOfParent);

    std::vector<CGenerator*> order;
    order.reserve(generators.size());
    std::unordered_set<const CGenerator*> placed;
    placed.reserve(generators.size());
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator != nullptr && parents.Count(pGenerator) == 0 && placed.insert(pGenerator).second)
            order.push_back(pGenerator);
    }
    // Breadth first: the order list is the queue.
    for (size_t i = 0; i < order.size(); ++i)
    {
        // The loop goes by index and copies the pointer out, because pushing children may
        // reallocate the list and would invalidate an iterator or reference into it.
        CGenerator* pParent = order[i];
        children.ForEach(pParent, [&](CGenerator* pChild) {
            if (!placed.insert(pChild).second)
                return;
            pChild->SetLevel(pParent->GetLevel() + 1);
            order.push_back(pChild);
        });
    }
    // Generators only reachable through a cycle keep their level and place.
    for (CGenerator* pGenerator : generators)
    {
        if (placed.insert(pGenerator).second)
            order.push_back(pGenerator);
    }
    m_pModel->SetGeneratorOrder(order);

    // The factor must be back at 0 before the layout runs, since placing collapsed subtrees reads
    // it. SortLevelByParent then does that layout through UpdateLayout; without this call the new
    // levels would have no positions yet.
    RestartAnimation();
    SortLevelByParent(1);
    PlaceCollapsedSubtrees();
    RequestEditorRedraw();
}

void GenerationEditorLayout::UpdateDescendantFlags()
{
    if (m_pModel != nullptr)
        UpdateDescendantFlags(*m_pModel);
}

// Collects the link sources in one pass and then looks each generator up, instead of scanning the
// links per generator. A link counts by its source alone, whatever is at its other end.
void GenerationEditorLayout::UpdateDescendantFlags(CTreeModel& model)
{
    std::unordered_set<const CGenerator*> sources;
    for (const CLink* pLink : model.GetLinks())
    {
        if (pLink != nullptr && pLink->GetSource() != nullptr)
            sources.insert(pLink->GetSource());
    }
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator != nullptr)
            pGenerator->SetHasDescendants(sources.count(pGenerator) != 0);
    }
}

// Returns null without a model or when CreateLink yields nothing, and then neither an undo entry
// nor a flag update is made. The flags come last, as they are computed from the model's links.
CLink* GenerationEditorLayout::LinkGenerators(CGenerator* pParent, CGenerator* pChild)
{
    if (m_pModel == nullptr)
        return nullptr;
    CLink* pLink = CreateLink(m_pModel, pParent, pChild);
    if (pLink == nullptr)
        return nullptr;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->PushUndo(pLink, "link creation", true);
    UpdateDescendantFlags();
    return pLink;
}

void GenerationEditorLayout::RestartAnimation()
{
    m_dAnimationStart = Now();
    m_dAnimationEnd = m_dAnimationStart + kAnimationSeconds;
    m_fAnimationFactor = 0.0f;
}

// Returns true while the animation runs. The factor eases out, fast at first and slow at the end:
// halfway through the time, 1 - 0.5 * 0.5 gives 0.75.
bool GenerationEditorLayout::Animate()
{
    const double dNow = Now();
    if (dNow >= m_dAnimationEnd)
    {
        // The factor is set to exactly 1 right after, so the closing redraw is requested once and
        // not on each later call.
        if (m_fAnimationFactor != 1.0f)
            RequestEditorRedraw();
        m_fAnimationFactor = 1.0f;
        return false;
    }
    double dProgress = (dNow - m_dAnimationStart) / (m_dAnimationEnd - m_dAnimationStart);
    dProgress = std::clamp(dProgress, 0.0, 1.0);
    const double dLeft = 1.0 - dProgress;
    m_fAnimationFactor = static_cast<float>(1.0 - dLeft * dLeft);
    return true;
}

void GenerationEditorLayout::InitializeView()
{
    m_grid.SetView(ZelRect(-10.0f, -10.0f, 10.0f, 10.0f));
    m_grid.SetClipPlanes(-1.0f, 1.0f);
    m_grid.FitToAspect();
    m_grid.SetTransSnap(false, 1.0f);
    m_grid.SetRotSnap(false, 15.0f);
    m_grid.SetScaleSnap(false, 0.1f);
    m_grid.SetDensity(1.0f);
    m_grid.SetSpacing(5);
    m_grid.SetUnitsScale(1.0f);
    m_grid.SetGridColor(ZelRgba(1.0f, 1.0f, 1.0f, 0.0f));
    m_grid.SetZoomThreshold(2.0f);
    m_grid.PushZoom(ZelRect(-10.0f, -3.0f, 10.0f, 30.0f), 0.0f, 0.0f);
}

// The new size is set before the fit, so that the fit works with it.
void GenerationEditorLayout::Resize(int nWidth, int nHeight)
{
    m_grid.SetMapSize(nWidth, nHeight);
    m_grid.FitToAspect();
}

void GenerationEditorLayout::ZoomAll()
{
    const EditorPoint low = ToView(EditorPoint(m_bounds.left, m_bounds.bottom));
    const EditorPoint high = ToView(EditorPoint(m_bounds.right, m_bounds.top));
    // The corners are put in order again after the mapping, so the box is well formed whichever
    // way the mapping turns the axes.
    const ZelRect box(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                      std::max(low.y, high.y));
    if (box.IsValid())
        m_grid.ZoomToBox(box);
    RequestEditorRedraw();
}

// Grows the current view just enough to take in the selected generators. The box starts as the
// present view, so this never zooms in, and it leaves the view alone when the selection is already
// inside.
void GenerationEditorLayout::EnsureSelectionVisible()
{
    if (m_pModel == nullptr)
        return;
    ZelRect wanted = m_grid.GetView();
    bool bGrown = false;
    for (const CGenerator* pGenerator : m_pModel->GetGenerators())
    {
        if (pGenerator == nullptr || !pGenerator->IsSelected())
            continue;
        const EditorPoint p = pGenerator->GetEditorState().GetEditorPosition();
        if (p.x == FLT_MAX || p.y == FLT_MAX)
            continue;
        // The space one generator needs in graph units: 2 to either side, 1 below and 1.725 above.
        // It is mapped corner by corner, because the comparison is made in view units.
        const EditorPoint a = ToView(EditorPoint(p.x - 2.0f, p.y - 1.0f));
        const EditorPoint b = ToView(EditorPoint(p.x + 2.0f, p.y + 1.725f));
        const ZelRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        if (box.left < wanted.left || box.bottom < wanted.bottom || box.right > wanted.right ||
            box.top > wanted.top)
            bGrown = true;
        wanted.left = std::min(wanted.left, box.left);
        wanted.bottom = std::min(wanted.bottom, box.bottom);
        wanted.right = std::max(wanted.right, box.right);
        wanted.top = std::max(wanted.top, box.top);
    }
    if (!bGrown || !wanted.IsValid())
        return;
    // The grid frames with a 10 pixel margin: take it off first so that the
    // result itself is what gets fitted.
    int nWidth = 0;
    int nHeight = 0;
    m_grid.GetMapSize(nWidth, nHeight);
    if (nWidth > 20)
    {
        // Solves for the width that becomes the wanted one once 10 pixels are added on both sides.
        // For a wanted width of 120 on a map 100 pixels wide, the inner width is 120 / 1.2 = 100
        // and the margin 10, so the box shrinks by 10 on each side. Maps of 20 pixels or less skip
        // this.
        const float fInner = wanted.Width() / (1.0f + 20.0f / static_cast<float>(nWidth));
        const float fMargin = fInner / static_cast<float>(nWidth) * 10.0f;
        wanted = ZelRect(wanted.left + fMargin, wanted.bottom + fMargin, wanted.right - fMargin, wanted.top - fMargin);
    }
    // Checked again because the margin comes from the width but is also taken off the height,
    // which can turn a flat box inside out.
    if (wanted.IsValid())
        m_grid.ZoomToBox(wanted);
}

// Turns the graph when the window is wide and the bounds are tall, or the other way round. A
// window of 800 by 400 has aspect 2; bounds 6.46 wide and 20 high have about 0.32, so landscape is
// switched on. An aspect of exactly 1 counts as wide. Uses the bounds of the last layout.
void GenerationEditorLayout::UpdateAutoLandscape(int nWidth, int nHeight)
{
    if (nHeight == 0 || m_bounds.Height() <= 0.0f)
        return;
    const float fWindowAspect = static_cast<float>(nWidth) / static_cast<float>(nHeight);
    const float fGraphAspect = m_bounds.Width() / m_bounds.Height();
    const bool bLandscape = (fWindowAspect >= 1.0f) != (fGraphAspect >= 1.0f);
    // Without a change of orientation the view stays as it is, so resizing does not undo the
    // user's zoom. After a change the old view box no longer fits the mapping, hence the new
    // framing.
    if (bLandscape == m_bLandscape)
        return;
    m_bLandscape = bLandscape;
    ZoomAll();
}

EditorPoint GenerationEditorLayout::ToView(const EditorPoint& point) const
{
    return GraphToView(point, m_bLandscape);
}

EditorPoint GenerationEditorLayout::ToGraph(const EditorPoint& point) const
{
    return ViewToGraph(point, m_bLandscape);
}

// The grid keeps the mouse in view units; it is mapped back so that callers can compare it with
// generator positions directly.
EditorPoint GenerationEditorLayout::GetMouseGraph() const
{
    EditorPoint mouse;
    m_grid.GetMousePosition(mouse.x, mouse.y);
    return ToGraph(mouse);
}

bool GenerationEditorLayout::IsDragged(const CGenerator* pGenerator) const
{
    return !m_dragged.empty() && m_dragged.count(pGenerator) != 0;
}
