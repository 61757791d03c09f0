// The tree model's editing commands: node editing, randomizing, clearing
// node edits, the hand-drawn lock and target, scaling the scene, resetting
// wind weights, the command line's property edit, the selection style and
// the small helpers around the compute and the highlight.

#include "model/TreeModel.h"

#include "CSplineProperty.h"
#include "ZelNumberText.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"
#include "wind/CFan.h"

#include <cstdio>
#include <cstring>

namespace
{
// Returns the selected generators in model order. The list is a snapshot: later changes to the
// selection do not alter what a command is working through.
std::vector<CGenerator*> SelectedOf(const std::vector<CGenerator*>& generators)
{
    std::vector<CGenerator*> selected;
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator->IsSelected())
            selected.push_back(pGenerator);
    }
    return selected;
}

// False when edits would be lost and the user declines.
bool ConfirmLosses(unsigned nLosses)
{
    // With nothing to lose the user is not asked, and without an application object there is
    // nobody to ask, so both cases go ahead.
    ZelSysApp* pApp = ZelSysApp::Instance();
    return nLosses == 0 || pApp == nullptr || pApp->ConfirmNodeEditLoss(nLosses);
}

// Call this before changing the object, as the commands below do, so that the entry can hold the
// state to return to. Without an application object no undo is recorded and the edit still takes
// place.
void PushUndo(ZelPropertyContainer* pObject, const char* pAction)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(pObject, pAction, false);
}

// The value text into the property by its type; false for a type the
// command line cannot set.
bool SetPropertyFromText(ZelProperty* pProperty, const char* pValue)
{
    // Curves are tested ahead of the type switch because they are set through their curve value
    // and need their own change notice.
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
    {
        const float fValue = ZelParseFloat(pValue);
        // An unchanged value skips the change notice but still counts as set, so the command line
        // reports no error.
        if (fValue != pCurve->GetCurveValue())
        {
            pCurve->SetCurveValue(fValue);
            pCurve->Changed();
        }
        return true;
    }
    switch (pProperty->GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        // Exactly "true": any other text, "TRUE" included, is false.
        pProperty->SetBool(std::strcmp(pValue, "true") == 0);
        return true;
    case ZEL_TYPE_INTEGER:
        pProperty->SetInt(ZelParseInt(pValue));
        return true;
    case ZEL_TYPE_REAL:
        pProperty->SetFloat(ZelParseReal(pValue));
        return true;
    case ZEL_TYPE_STRING:
    case ZEL_TYPE_FILENAME:
        pProperty->SetString(pValue);
        return true;
    // The property is left untouched for any other type, and the caller turns the false into its
    // error message.
    default:
        return false;
    }
}
} // namespace

void CTreeModel::ToggleNodeEditing()
{
    if (!m_bNodeEditing)
    {
        // Set first: selecting a node while node editing selects the node
        // itself instead of its generator.
        m_bNodeEditing = true;
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->RestoreNodeSelection();
    }
    else
    {
        // Leaving runs in a fixed order: the generators take over the selection while the nodes
        // still have theirs, then the node selection is cleared from the root down. The mode flag
        // falls last, so both steps still run under node editing rules.
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SelectGeneratorForNodes();
        if (m_pRootNode != nullptr)
            m_pRootNode->SetSelectedRecursive(false);
        m_bNodeEditing = false;
    }
    SetHoverObject(nullptr);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestRecompute();
}

// With bSelectedOnly false, every generator of the model is randomized. The losses are counted
// over the whole list and confirmed once, before the first change, so declining leaves all
// generators as they were.
void CTreeModel::RandomizeSelectedGenerators(bool bSelectedOnly)
{
    const std::vector<CGenerator*> generators = bSelectedOnly ? SelectedOf(m_vGenerators) : m_vGenerators;
    if (!ConfirmLosses(CountNodeEditLosses(generators, true)))
        return;
    for (CGenerator* pGenerator : generators)
        pGenerator->Randomize();
    RequestCompute();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CTreeModel::ClearNodeEditsOfSelectedGenerators()
{
    const std::vector<CGenerator*> generators = SelectedOf(m_vGenerators);
    if (!ConfirmLosses(CountNodeEditLosses(generators, false)))
        return;
    for (CGenerator* pGenerator : generators)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            // Undo entries go only to nodes that are edited and not deleted. They must be pushed
            // before the clearing call below, which removes the edits they are meant to bring
            // back.
            if (pNode->IsEdited() && !pNode->IsNodeDeleted())
                PushUndo(pNode, "reset");
        }
        pGenerator->ClearNodeEditsAfterLevelChange();
    }
    RequestCompute();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// Each selected generator flips its own state, so a mixed selection stays mixed: with A locked and
// B unlocked, A ends unlocked and B locked. Only the editor is asked to redraw; no compute is
// requested.
void CTreeModel::ToggleLockSelectedGenerators()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->IsSelected())
            pGenerator->SetHandDrawnSource(!pGenerator->IsHandDrawnSource());
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestEditorRedraw(false);
}

// Toggles the target state of the selected hand-drawn generators, one after another in model
// order. When two siblings are selected and neither is a target, the first becomes the target and
// then loses it to the second, so the later one wins.
void CTreeModel::TargetSelectedGenerators()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (!pGenerator->IsSelected() || !pGenerator->IsHandDrawn())
            continue;
        if (pGenerator->IsHandDrawnTarget())
        {
            pGenerator->SetHandDrawnTarget(false);
            continue;
        }
        std::vector<CGenerator*> parents;
        GetParentGenerators(pGenerator, parents);
        // Siblings are found through the first parent only. A generator without one cannot become
        // a target and is skipped.
        if (parents.empty() || parents.front() == nullptr)
            continue;
        // One target per source: the siblings give up theirs.
        std::vector<CGenerator*> siblings;
        GetChildGenerators(parents.front(), siblings);
        for (CGenerator* pSibling : siblings)
        {
            if (pSibling != nullptr)
                pSibling->SetHandDrawnTarget(false);
        }
        // Set after the loop, because the parent's children include this generator and the loop
        // has just cleared its flag too.
        pGenerator->SetHandDrawnTarget(true);
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestEditorRedraw(false);
}

// Scales the whole scene by one factor: the nodes through the root, then the fan, the forces and
// the collision objects. Without a root node nothing is scaled, not even the fan or the forces.
void CTreeModel::ScaleScene(float fFactor, const char* pUndoLabel)
{
    if (m_pRootNode == nullptr)
        return;
    // The entries for the root, the tree generator and the fan are all pushed before the root
    // starts scaling. Each force and collision object further down likewise gets its entry just
    // before its own change.
    PushUndo(m_pRootNode, pUndoLabel);
    if (CGenerator* pTreeGenerator = GetTreeGenerator())
        PushUndo(pTreeGenerator, pUndoLabel);
    if (m_pFan != nullptr)
        PushUndo(m_pFan, pUndoLabel);
    m_pRootNode->ScaleScene(fFactor, pUndoLabel);
    if (m_pFan != nullptr)
        m_pFan->ScaleBy(fFactor);
    for (CForceObject* pForce : m_vForces)
    {
        PushUndo(pForce, pUndoLabel);
        pForce->Scale(fFactor);
    }
    for (CCollisionObject* pObject : m_vCollisionObjects)
    {
        PushUndo(pObject, pUndoLabel);
        pObject->ScaleBy(fFactor);
    }
    m_pRootNode->MarkDirty();
}

void CTreeModel::ResetWindWeights()
{
    if (m_pRootNode != nullptr)
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            // The template's curves are reset against the properties its generator derives. A
            // generator without a template skips this step, but its visible nodes are still marked
            // dirty.
            if (CNode* pTemplate = pGenerator->GetTemplate())
                pTemplate->ResetGeneratorCurves(pGenerator->GetDerivedProperties());
            for (CNode* pNode : pGenerator->GetVisibleNodes())
                pNode->MarkDirty();
        }
        m_pRootNode->ResetGeneration();
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(false, false);
}

// Names are compared exactly, including case, and the first matching generator is used; a later
// one with the same name cannot be reached from here. Null arguments are replaced by empty text
// because strcmp and the message need valid strings.
void CTreeModel::SetGeneratorPropertyByName(const char* pGenerator, const char* pProperty, const char* pValue)
{
    const char* pGeneratorName = pGenerator != nullptr ? pGenerator : "";
    const char* pPropertyName = pProperty != nullptr ? pProperty : "";
    CGenerator* pFound = nullptr;
    for (CGenerator* pEach : m_vGenerators)
    {
        if (std::strcmp(pEach->GetName(), pGeneratorName) == 0)
        {
            pFound = pEach;
            break;
        }
    }
    ZelProperty* pTarget = pFound != nullptr ? pFound->FindProperty(pPropertyName) : nullptr;
    // One message covers three failures: no such generator, no such property on it, or a property
    // type that cannot be set from text.
    if (pTarget == nullptr || !SetPropertyFromText(pTarget, pValue != nullptr ? pValue : ""))
    {
        // The command line reads the error stream, not the console.
        std::fprintf(stderr, "<verdaxion error> Unable to set property '%s' on generator '%s'.\n", pPropertyName,
                     pGeneratorName);
    }
}

// Last in list order; null when the model has no forces, so callers must check.
CForceObject* CTreeModel::GetLastForce() const
{
    return m_vForces.empty() ? nullptr : m_vForces.back();
}

void CTreeModel::SetSelectionStyle(int nStyle)
{
    if (nStyle == m_nSelectionStyle)
        return;
    if (nStyle == 0)
    {
        // Only a request for style 0 forces all batches to be rebuilt; the other styles dirty just
        // the selection batches and the guides.
        m_bBatchesDirtyAll = true;
        m_nSelectionStyle = 1;
    }
    else if (nStyle == 3 || nStyle == 5)
        m_nSelectionStyle = 4;
    else
        m_nSelectionStyle = nStyle;
    m_bSelectionBatchesDirty = true;
    MarkGuidesDirty();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CTreeModel::BeginComputePass()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    // Saving does not turn the highlight on, but a highlight that is already on stays on.
    if (pApp == nullptr || !pApp->IsSavingDocument())
        m_bHighlighting = true;
    m_bSelectionBatchesDirty = true;
    MarkGuidesDirty();
    m_nComputePass = 1;
}

bool CTreeModel::DropHighlightOnEdit()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    // The highlight falls only when the application is set to highlight the nodes of selected
    // generators; the result tells the caller which case it was.
    const bool bDrop = pApp != nullptr && pApp->HighlightsSelectedGeneratorsNodes();
    if (bDrop)
        m_bHighlighting = false;
    return bDrop;
}

// Null invalidates every cage generator of the model. Otherwise the given generator only matters
// if its template is a cage or depends on one, and then the cage generators above it are
// invalidated.
void CTreeModel::InvalidateCageGenerators(CGenerator* pGenerator)
{
    // Accepts null and generators without a template, so the loops below can pass their entries
    // unchecked.
    auto IsCageGenerator = [](const CGenerator* p) {
        return p != nullptr && p->GetTemplate() != nullptr && p->GetTemplate()->IsCage();
    };
    if (pGenerator == nullptr)
    {
        for (CGenerator* pEach : m_vGenerators)
        {
            if (IsCageGenerator(pEach))
                pEach->InvalidateNodes();
        }
        return;
    }
    const CNode* pTemplate = pGenerator->GetTemplate();
    if (pTemplate == nullptr || !(pTemplate->IsCageDependent() || pTemplate->IsCage()))
        return;
    // The parents, then every ancestor of them.
    std::vector<CGenerator*> above;
    GetParentGenerators(pGenerator, above);
    // The count is fixed before the loop because the ancestors are added to the same list. With 2
    // parents and 3 ancestors the list grows to 5, yet only the first 2 entries are expanded.
    const size_t nParents = above.size();
    for (size_t i = 0; i < nParents; ++i)
    {
        if (above[i] != nullptr)
            GetAncestorGenerators(above[i], above);
    }
    for (CGenerator* pEach : above)
    {
        if (IsCageGenerator(pEach))
            pEach->InvalidateNodes();
    }
}
