/*
 * Carries out the editor's commands on the generators and links of the layout's model, and changes
 * nothing while there is no model. The selection lives in flags on the objects, so each command
 * gathers it anew, in the order of the model's generator list; the first or last selected
 * generator is meant in that order, not in the order of clicks. Linking takes its target from the
 * layout's hovered generator, which creation sets for a moment to reuse it. Linking and the level
 * moves keep a parent on a lower level than its child.
 */
#include "generation_editor/GenerationEditorCommands.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorInteraction.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/GenerationEditorTreeWindow.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
const char* const kTreeGeneratorType = "Tree Generator";

HostServices* App()
{
    return ZelSysApp::TreeModelHost();
}

// Null and a generator without a template node both answer false, so this can serve directly as a
// search predicate.
bool AcceptsChildren(const CGenerator* pGenerator)
{
    const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplateNode() : nullptr;
    return pTemplate != nullptr && pTemplate->GetKindTraits().m_bCanParentGenerators;
}

// Goes by the type name, so the constant must match that text exactly. The move commands test
// this, while DeleteSelected asks IsRootGenerator.
bool IsTreeGeneratorByType(const CGenerator* pGenerator)
{
    return std::strcmp(pGenerator->GetTypeName(), kTreeGeneratorType) == 0;
}

// Refuses to move the Tree generator, with the message.
bool RefuseTreeGenerator(const CGenerator* pGenerator)
{
    if (!IsTreeGeneratorByType(pGenerator))
        return false;
    ZelPrintf(App(), "<warning>The 'Tree Generator' cannot be moved.\n");
    return true;
}

// Returns a copy, so a caller can change selection flags, levels or links while it walks the
// result.
std::vector<CGenerator*> SelectedGenerators(const CTreeModel& model)
{
    std::vector<CGenerator*> selected;
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator != nullptr && pGenerator->IsSelected())
            selected.push_back(pGenerator);
    }
    return selected;
}

void RequestCompute()
{
    if (HostServices* pApp = App())
        pApp->RequestRecompute();
}
} // namespace

GenerationEditorCommands::GenerationEditorCommands(GenerationEditorLayout& layout,
                                                   GenerationEditorInteraction& interaction)
    : m_layout(layout), m_interaction(interaction)
{
}

CTreeDocument* GenerationEditorCommands::GetDocument() const
{
    GenerationEditorTreeWindow* pWindow = GetTreeWindow();
    return pWindow != nullptr ? pWindow->GetDocument() : nullptr;
}

int GenerationEditorCommands::CountSelectedGenerators() const
{
    const CTreeModel* pModel = m_layout.GetModel();
    return pModel != nullptr ? static_cast<int>(SelectedGenerators(*pModel).size()) : 0;
}

void GenerationEditorCommands::AddDefaultGenerator(int nIndex)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= pModel->GetNodeTemplates().GetCount())
        return;
    HostServices* pApp = App();
    CGenerator* pNew = nullptr;
    if (CountSelectedGenerators() != 0)
    {
        const std::vector<CGenerator*> selected = SelectedGenerators(*pModel);
        // When none of the selected generators takes children, nothing is created; the level under
        // the mouse is not tried instead.
        const auto parent = std::find_if(selected.begin(), selected.end(), AcceptsChildren);
        if (parent == selected.end())
            return;
        CGenerator* pParent = *parent;
        pNew = CreateGenerator(pModel, pModel->GetNodeTemplates().Get(static_cast<unsigned>(nIndex)));
        if (pNew == nullptr)
            return;
        // The level must be set before linking, because LinkSelectedToHovered skips a source that
        // is not on a lower level than its target. A parent on level 2 gives level 3.
        pNew->SetLevel(pParent->GetLevel() + 1);
        if (pApp != nullptr)
            pApp->PushUndo(pNew, "generator creation", true);
        // The selection and the hover are borrowed to make one link: the parent becomes the
        // selected source and the new generator the hovered target. The new one may be selected
        // only after the link is made, since a selected target is refused.
        pModel->GetEditTools().SelectAll(false);
        pParent->SetSelected(true);
        CGenerator* pWasHovered = m_layout.GetHoveredGenerator();
        m_layout.SetHoveredGenerator(pNew);
        LinkSelectedToHovered(true);
        // The real hover is put back, so the borrowed one does not outlive the command.
        m_layout.SetHoveredGenerator(pWasHovered);
        pParent->SetSelected(false);
        pNew->SetSelected(true);
        pModel->GetDrawState().MarkSelectionChanged();
        RequestCompute();
        if (pApp != nullptr)
            pApp->RequestAnotherPass();
    }
    else
    {
        const int nLevel = m_interaction.GetLevelUnderMouse();
        // Nothing is created on level 0 or below it.
        if (nLevel < 1)
            return;
        pNew = CreateGenerator(pModel, pModel->GetNodeTemplates().Get(static_cast<unsigned>(nIndex)));
        if (pNew == nullptr)
            return;
        pNew->SetLevel(nLevel);
        if (pApp != nullptr)
        {
            pApp->PushUndo(pNew, "generator creation", true);
            // Clearing comes before the new generator is selected; the other order would drop it
            // from the selection as well.
            pApp->SelectAll(false);
        }
        pNew->SetSelected(true);
        pModel->GetDrawState().MarkSelectionChanged();
        RequestCompute();
        if (pApp != nullptr)
            pApp->RequestViewUpdate();
    }
    // The layout is updated first, so that the selection is made visible with the new generator
    // already in its row.
    m_layout.UpdateLayout();
    m_layout.EnsureSelectionVisible();
}

// Makes the selected generators sources and the hovered one the target. With sources A on level 1
// and B on level 2 and a target on level 3, the first pass links A, and the second deletes that
// link and links B. Without bForced exactly one generator must be selected.
void GenerationEditorCommands::LinkSelectedToHovered(bool bForced)
{
    CTreeModel* pModel = m_layout.GetModel();
    CGenerator* pHovered = m_layout.GetHoveredGenerator();
    // A selected hovered generator would be source and target at once.
    if (pModel == nullptr || pHovered == nullptr || pHovered->IsSelected())
        return;
    if (!bForced && CountSelectedGenerators() != 1)
        return;
    HostServices* pApp = App();
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (pGenerator->GetLevel() >= pHovered->GetLevel())
            continue;
        std::vector<CLink*> incoming;
        // Collected again for each source, since the pass before may just have added a link.
        pModel->GetGraph().GetLinksTo(pHovered, incoming);
        if (!incoming.empty())
        {
            std::vector<ZelBase*> doomed;
            for (CLink* pLink : incoming)
            {
                // The undo entry is pushed while the link still exists, with false for a link
                // about to go and true for one just made.
                if (pApp != nullptr)
                    pApp->PushUndo(pLink, "link creation", false);
                doomed.push_back(pLink);
            }
            // If the model declines the deletion, the old link stays and this source is skipped,
            // so the target does not get a second parent.
            if (!pModel->DeleteObjects(doomed, false))
                continue;
        }
        CLink* pLink = CreateLink(pModel, pGenerator, pHovered);
        if (pLink == nullptr)
            continue;
        if (pApp != nullptr)
            pApp->PushUndo(pLink, "link creation", true);
        pHovered->GetLinkRoles().SetEverBeenLinked(true);
    }
    m_layout.UpdateDescendantFlags();
}

void GenerationEditorCommands::DeleteSelected()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    // Generators and links are gathered first and deleted in one call, so the model's lists do not
    // change under the loops.
    std::vector<ZelBase*> doomed;
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (pGenerator->IsRootGenerator())
        {
            ZelPrintf(App(), "<warning>The 'Tree Generator' cannot be deleted.\n");
            continue;
        }
        doomed.push_back(pGenerator);
        // The hover is dropped before the deletion, or the layout could be left pointing at a
        // deleted generator.
        if (pGenerator == m_layout.GetHoveredGenerator())
            m_layout.SetHoveredGenerator(nullptr);
    }
    for (CLink* pLink : pModel->GetLinks())
    {
        if (pLink != nullptr && pLink->IsSelected())
            doomed.push_back(pLink);
    }
    if (!doomed.empty())
        pModel->DeleteObjects(doomed, true);
    // Runs even when no generator or link was selected, because the scene objects have a selection
    // of their own.
    if (GenerationEditorTreeWindow* pWindow = GetTreeWindow())
        pWindow->DeleteSelectedSceneObjects();
    m_layout.UpdateDescendantFlags();
    m_layout.UpdateLayout();
    m_layout.RestartAnimation();
}

void GenerationEditorCommands::DuplicateSelected()
{
    CTreeModel* pModel = m_layout.GetModel();
    CTreeDocument* pDocument = GetDocument();
    if (pModel == nullptr || pDocument == nullptr)
        return;
    // A collapsed generator stands for its subtree.
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (!pGenerator->GetEditorState().IsCollapsed())
            continue;
        std::vector<CGenerator*> descendants;
        pModel->GetDescendantGenerators(pGenerator, descendants);
        // The outer loop walks a copy of the selection, so the descendants selected here do not
        // extend it.
        for (CGenerator* pDescendant : descendants)
            pDescendant->SetSelected(true);
    }
    // The document duplicates what is selected, so the subtrees have to be selected before this
    // call.
    pDocument->DuplicateSelection();
    m_layout.UpdateLayout();
}

void GenerationEditorCommands::ToggleVisibilityOfSelected()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    HostServices* pApp = App();
    bool bAnyGenerator = false;
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        pGenerator->ToggleHidden();
        bAnyGenerator = true;
        // The descendants take over the collapsed generator's new state instead of flipping their
        // own, so an unselected visible child and an unselected hidden one both end up hidden when
        // the generator is hidden.
        if (pGenerator->GetEditorState().IsCollapsed())
        {
            std::vector<CGenerator*> descendants;
            pModel->GetDescendantGenerators(pGenerator, descendants);
            for (CGenerator* pDescendant : descendants)
                pDescendant->SetHidden(pGenerator->IsHidden());
        }
        // Only a generator that has just become visible has its child nodes invalidated and a
        // compute requested; hiding one skips both.
        if (!pGenerator->IsHidden())
        {
            pGenerator->GetNodeList().InvalidateNodeChildren();
            pModel->RequestCompute();
        }
    }
    for (CCollisionObject* pObject : pModel->GetCollisionObjects())
    {
        if (pObject == nullptr || !pObject->IsSelected())
            continue;
        if (pApp != nullptr)
            pApp->RequestViewUpdate();
        pObject->ToggleHidden();
    }
    for (CForceObject* pForce : pModel->GetForces())
    {
        if (pForce == nullptr || !pForce->IsSelected())
            continue;
        if (pApp != nullptr)
            pApp->RequestViewUpdate();
        pForce->ToggleHidden();
    }
    // A selection of collision objects or forces alone has asked for its view update above and
    // needs no redraw of the editor.
    if (bAnyGenerator)
    {
        pModel->GetDrawState().MarkSelectionChanged();
        if (pApp != nullptr)
            pApp->RequestEditorRedraw(true);
    }
}

void GenerationEditorCommands::MoveSelectedUp()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    // Each generator is tested against the levels as they stand at its turn. With a parent on
    // level 2 and its child on level 3 both selected, the parent moves only if the child comes
    // earlier in the list.
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (RefuseTreeGenerator(pGenerator))
            continue;
        const int nLevel = pGenerator->GetLevel();
        std::vector<CGenerator*> children;
        pModel->GetGraph().GetChildGenerators(pGenerator, children);
        // A child must stay above its parent. A generator on level 2 wants level 3, so a child on
        // level 3 blocks it and a child on level 4 does not.
        const auto blocker = std::find_if(children.begin(), children.end(), [nLevel](const CGenerator* pChild) {
            return pChild->GetLevel() <= nLevel + 1;
        });
        if (blocker != children.end())
        {
            ZelPrintf(App(), "<warning>'%s' cannot move up a level due to its link to '%s'\n", pGenerator->GetName(),
                      (*blocker)->GetName());
            continue;
        }
        pGenerator->SetLevel(nLevel + 1);
    }
}

void GenerationEditorCommands::MoveSelectedDown()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (RefuseTreeGenerator(pGenerator))
            continue;
        const int nLevel = pGenerator->GetLevel();
        if (nLevel < 2)
        {
            ZelPrintf(App(), "<warning>'%s' can not go below level 1.\n", pGenerator->GetName());
            continue;
        }
        std::vector<CGenerator*> parents;
        pModel->GetParentGenerators(pGenerator, parents);
        // The mirror of the test in MoveSelectedUp: a generator on level 4 wants level 3, so a
        // parent on level 3 blocks it and a parent on level 2 does not.
        const auto blocker = std::find_if(parents.begin(), parents.end(), [nLevel](const CGenerator* pParent) {
            return pParent->GetLevel() >= nLevel - 1;
        });
        if (blocker != parents.end())
        {
            ZelPrintf(App(), "<warning>'%s' cannot move down a level due to its link from '%s'.\n",
                      pGenerator->GetName(), (*blocker)->GetName());
            continue;
        }
        pGenerator->SetLevel(nLevel - 1);
    }
}

// Swaps each selected generator with the nearest one before it on the same level. Walking from
// front to back moves a selected block as a whole: with A, B, C on one level and B and C selected,
// B passes A to give B, A, C, then C passes A to give B, C, A.
void GenerationEditorCommands::MoveSelectedLeft()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    std::vector<CGenerator*> order = pModel->GetGenerators();
    for (size_t i = 0; i < order.size(); ++i)
    {
        CGenerator* pGenerator = order[i];
        // The refusal is tested last because it prints; an unselected Tree generator must not
        // cause the warning.
        if (pGenerator == nullptr || !pGenerator->IsSelected() || RefuseTreeGenerator(pGenerator))
            continue;
        // The test reads j before it is lowered, so the body sees i - 1 down to 0 and does not run
        // at all for i = 0.
        for (size_t j = i; j-- > 0;)
        {
            // The list mixes all levels. Generators of other levels in between are passed over and
            // keep their places.
            if (order[j] != nullptr && order[j]->GetLevel() == pGenerator->GetLevel())
            {
                std::swap(order[i], order[j]);
                break;
            }
        }
    }
    pModel->SetGeneratorOrder(order);
    SortBelowLowestSelected();
}

void GenerationEditorCommands::MoveSelectedRight()
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    std::vector<CGenerator*> order = pModel->GetGenerators();
    for (size_t i = 0; i < order.size(); ++i)
    {
        CGenerator* pGenerator = order[i];
        if (pGenerator == nullptr || !pGenerator->IsSelected() || RefuseTreeGenerator(pGenerator))
            continue;
        // With A, B, C on one level and only A selected, the swap gives B, A, C. Without the jump
        // of i below, A would be met again at index 1 and carried on to the end.
        for (size_t j = i + 1; j < order.size(); ++j)
        {
            if (order[j] != nullptr && order[j]->GetLevel() == pGenerator->GetLevel())
            {
                std::swap(order[i], order[j]);
                // Go on after the generator's new place, so it moves one step.
                i = j;
                break;
            }
        }
    }
    // The new order must be in the model before the next call, which lines up children by the
    // order of their parents.
    pModel->SetGeneratorOrder(order);
    SortBelowLowestSelected();
}

// Called by the two sideways moves after they have checked the model for null; there is no check
// here.
void GenerationEditorCommands::SortBelowLowestSelected()
{
    const CTreeModel* pModel = m_layout.GetModel();
    int nLowest = -1;
    for (const CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (!IsTreeGeneratorByType(pGenerator) && (nLowest < 0 || pGenerator->GetLevel() < nLowest))
            nLowest = pGenerator->GetLevel();
    }
    // With generators selected on levels 2 and 4, nLowest is 2 and the row on level 3 is sorted.
    if (nLowest >= 0)
        m_layout.SortLevelByParent(nLowest + 1);
}

void GenerationEditorCommands::SelectAllLike(bool bSameLevel)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    const std::vector<CGenerator*> selected = SelectedGenerators(*pModel);
    if (selected.empty())
        return;
    const CGenerator* pLast = selected.back();
    const std::string strType = pLast->GetTemplateNode() != nullptr ? pLast->GetTemplateNode()->GetTypeName() : "";
    for (CGenerator* pGenerator : pModel->GetGenerators())
    {
        if (pGenerator == nullptr || pGenerator->GetTemplateNode() == nullptr ||
            strType != pGenerator->GetTemplateNode()->GetTypeName())
            continue;
        // Matches are added to the selection that is already there; nothing is deselected.
        if (!bSameLevel || pGenerator->GetLevel() == pLast->GetLevel())
            pGenerator->SetSelected(true);
    }
    RequestCompute();
}

void GenerationEditorCommands::SelectNeighbour(int nDirection)
{
    CTreeModel* pModel = m_layout.GetModel();
    if (pModel == nullptr)
        return;
    const std::vector<CGenerator*> selected = SelectedGenerators(*pModel);
    if (selected.empty())
        return;
    CGenerator* pFrom = selected.back();
    std::vector<CGenerator*> parents;
    pModel->GetParentGenerators(pFrom, parents);
    CGenerator* pTo = nullptr;
    if (nDirection == 0)
        pTo = parents.empty() ? nullptr : parents.front();
    else if (nDirection == 4)
    {
        std::vector<CGenerator*> children;
        pModel->GetGraph().GetChildGenerators(pFrom, children);
        pTo = children.empty() ? nullptr : children.front();
    }
    else if (!parents.empty())
    {
        std::vector<CGenerator*> siblings;
        // The siblings are the children of the first parent in the graph's order, and they include
        // pFrom itself.
        pModel->GetGraph().GetChildGenerators(parents.front(), siblings);
        const auto at = std::find(siblings.begin(), siblings.end(), pFrom);
        if (at != siblings.end())
        {
            // There is no wrap-around: the last sibling has no next one and the first has no
            // previous one.
            if (nDirection == 1 && at + 1 != siblings.end())
                pTo = *(at + 1);
            else if (nDirection == 2 && at != siblings.begin())
                pTo = *(at - 1);
        }
    }
    // A direction without a neighbour, or an unknown one such as 3, ends here with the old
    // selection kept, which is why clearing waits until a target is found.
    if (pTo == nullptr)
        return;
    pModel->GetEditTools().SelectAll(false);
    pTo->SetSelected(true);
    RequestCompute();
}
