// The tree model's editing commands: node editing, randomizing, clearing
// node edits, the hand-drawn lock and target, scaling the scene, resetting
// wind weights, the command line's property edit and the cage rebuild.

#include "model/TreeEditTools.h"

#include "CSplineProperty.h"
#include "ZelNumberText.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "node/NodeGeneratorRules.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The result is a separate list in the order of the given one. An empty selection gives an empty
// list, which callers then pass on without a special case.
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
bool ConfirmLosses(HostQuestions& host, unsigned nLosses)
{
    // With a count of 0 the host is not asked at all and the command goes ahead. With a count of
    // 3, say, the host's answer decides.
    return nLosses == 0 || host.ConfirmNodeEditLoss(nLosses);
}

// The last argument is false because the callers here pass objects that already exist, and they do
// so before changing them.
void PushUndo(HostUndoSink& host, ZelPropertyContainer* pObject, const char* pAction)
{
    host.PushUndo(pObject, pAction, false);
}

// The value text into the property by its type; false for a type the
// command line cannot set.
bool SetPropertyFromText(ZelProperty* pProperty, const char* pValue)
{
    // Curves are tried before the type switch, since the text sets the curve's value and not a
    // plain number property.
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
    {
        const float fValue = ZelParseFloat(pValue);
        // Changed() is called for a real difference alone. Setting the value the curve already has
        // still counts as success, so no error is printed for it.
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
    default:
        // Nothing has been written at this point; the caller turns the false into its error line.
        return false;
    }
}

// A source has one target: its other children give theirs up.
void ClearTargetsOfChildren(const CTreeModel& model, const CGenerator* pParent)
{
    // The children include the generator that is about to become the target, so callers must clear
    // first and set the new target afterwards. The reverse order would wipe the flag just set.
    std::vector<CGenerator*> siblings;
    model.GetGraph().GetChildGenerators(pParent, siblings);
    for (CGenerator* pSibling : siblings)
    {
        if (pSibling != nullptr)
            pSibling->GetLinkRoles().SetHandDrawnTarget(false);
    }
}
} // namespace

void TreeEditTools::ToggleNodeEditing()
{
    if (!m_model.IsNodeEditingMode())
    {
        // Set first: selecting a node while node editing selects the node
        // itself instead of its generator.
        SetNodeEditing(true);
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->GetNodeSelection().RestoreNodeSelection();
    }
    else
    {
        // The way back runs in the opposite order: generators take over the selection while the
        // nodes are still selected, then the nodes are deselected, and the mode goes off last.
        // Deselecting the nodes first would leave the generators nothing to go by.
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->GetNodeSelection().SelectGeneratorForNodes();
        if (m_model.GetRootNode() != nullptr)
            m_model.GetRootNode()->SetSelectedRecursive(false);
        SetNodeEditing(false);
    }
    m_model.GetHover().SetHoverObject(nullptr);
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    m_model.GetHostServices().RequestRecompute();
}

void TreeEditTools::RandomizeSelectedGenerators(bool bSelectedOnly)
{
    // With false the selection is ignored and the model's whole generator list is randomized.
    // Either way this is a copy, so the loop below does not walk the member list.
    const std::vector<CGenerator*> generators = bSelectedOnly ? SelectedOf(m_vGenerators) : m_vGenerators;
    // Counts deeply, so edited nodes on generators further down are part of the question too.
    // Declining returns before anything has changed.
    if (!ConfirmLosses(m_model.GetHostServices(), CountNodeEditLosses(generators, true)))
        return;
    for (CGenerator* pGenerator : generators)
        pGenerator->Randomize();
    m_model.RequestCompute();
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeEditTools::ClearNodeEditsOfSelectedGenerators()
{
    const std::vector<CGenerator*> generators = SelectedOf(m_vGenerators);
    // A shallow count is enough here, because the loop clears edits on the selected generators
    // themselves and not on those below them.
    if (!ConfirmLosses(m_model.GetHostServices(), CountNodeEditLosses(generators, false)))
        return;
    for (CGenerator* pGenerator : generators)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            // The undo entry has to be pushed while the edits are still there, so this loop runs
            // before the clearing call. Nodes without edits and deleted nodes get no entry.
            if (pNode->Flags().IsEdited() && !pNode->Flags().IsNodeDeleted())
                PushUndo(m_model.GetHostServices(), pNode, "reset");
        }
        pGenerator->ClearNodeEditsAfterLevelChange();
    }
    m_model.RequestCompute();
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeEditTools::ToggleLockSelectedGenerators()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // Flips each selected generator on its own, so a mixed selection stays mixed: one locked
        // and one unlocked generator swap states.
        if (pGenerator->IsSelected())
            pGenerator->GetLinkRoles().SetHandDrawnSource(!pGenerator->GetLinkRoles().IsHandDrawnSource());
    }
    m_model.GetHostServices().RequestEditorRedraw(false);
}

void TreeEditTools::TargetSelectedGenerators()
{
    // Works in list order. If two selected hand-drawn siblings are both untargeted, the first
    // becomes the target, then the second clears it and ends up as the target.
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (!pGenerator->IsSelected() || !pGenerator->IsHandDrawn())
            continue;
        // A generator that is already the target is switched off and its siblings are left alone,
        // which makes the command a toggle.
        if (pGenerator->GetLinkRoles().IsHandDrawnTarget())
        {
            pGenerator->GetLinkRoles().SetHandDrawnTarget(false);
            continue;
        }
        std::vector<CGenerator*> parents;
        m_model.GetParentGenerators(pGenerator, parents);
        // Without a parent there is no source to be the target of, so the generator is skipped and
        // its flag stays as it was.
        if (parents.empty() || parents.front() == nullptr)
            continue;
        ClearTargetsOfChildren(m_model, parents.front());
        pGenerator->GetLinkRoles().SetHandDrawnTarget(true);
    }
    m_model.GetHostServices().RequestEditorRedraw(false);
}

void TreeEditTools::ScaleScene(float fFactor, const char* pUndoLabel)
{
    // Without a root node nothing is scaled, neither forces nor collision objects.
    if (m_model.GetRootNode() == nullptr)
        return;
    // The undo entries for the root, tree generator and fan all come before the first scaling
    // call, so that they are taken at the old size. Forces and collision objects follow the same
    // order one by one in their loops.
    PushUndo(m_model.GetHostServices(), m_model.GetRootNode(), pUndoLabel);
    if (CGenerator* pTreeGenerator = m_model.GetTreeGenerator())
        PushUndo(m_model.GetHostServices(), pTreeGenerator, pUndoLabel);
    if (m_model.GetFan() != nullptr)
        PushUndo(m_model.GetHostServices(), m_model.GetFan(), pUndoLabel);
    m_model.GetRootNode()->ScaleScene(fFactor, pUndoLabel);
    if (m_model.GetFan() != nullptr)
        m_model.GetFan()->ScaleBy(fFactor);
    for (CForceObject* pForce : m_vForces)
    {
        PushUndo(m_model.GetHostServices(), pForce, pUndoLabel);
        pForce->Scale(fFactor);
    }
    for (CCollisionObject* pObject : m_vCollisionObjects)
    {
        PushUndo(m_model.GetHostServices(), pObject, pUndoLabel);
        pObject->ScaleBy(fFactor);
    }
    m_model.GetRootNode()->MarkDirty();
}

void TreeEditTools::ResetWindWeights()
{
    if (m_model.GetRootNode() != nullptr)
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            // Resets the curves on the template by way of the generator's derived properties; a
            // generator without a template skips this but still has its visible nodes marked
            // dirty.
            if (CNode* pTemplate = pGenerator->GetTemplate())
                pTemplate->GetGeneratorRules().ResetGeneratorCurves(pGenerator->GetDerivedProperties());
            for (CNode* pNode : pGenerator->GetVisibleNodes())
                pNode->MarkDirty();
        }
        m_model.GetRootNode()->ResetGeneration();
    }
    // Runs even when there is no root node and nothing was reset.
    m_model.GetHostServices().RefreshPropertyBar(false, false);
}

void TreeEditTools::SetGeneratorPropertyByName(const char* pGenerator, const char* pProperty, const char* pValue)
{
    // Null arguments become empty text, because strcmp and the %s in the error line below must not
    // be given a null pointer.
    const char* pGeneratorName = pGenerator != nullptr ? pGenerator : "";
    const char* pPropertyName = pProperty != nullptr ? pProperty : "";
    CGenerator* pFound = nullptr;
    for (CGenerator* pEach : m_vGenerators)
    {
        // The match is exact and case-sensitive, and the first generator in list order wins when
        // several share a name.
        if (std::strcmp(pEach->GetName(), pGeneratorName) == 0)
        {
            pFound = pEach;
            break;
        }
    }
    ZelProperty* pTarget = pFound != nullptr ? pFound->FindProperty(pPropertyName) : nullptr;
    // An unknown generator, an unknown property and a type that cannot be set all end in this one
    // message. A null value is passed on as empty text, which makes a boolean false.
    if (pTarget == nullptr || !SetPropertyFromText(pTarget, pValue != nullptr ? pValue : ""))
    {
        // The command line reads the error stream, not the console.
        std::fprintf(stderr, "<verdaxion error> Unable to set property '%s' on generator '%s'.\n", pPropertyName,
                     pGeneratorName);
    }
}

CForceObject* TreeEditTools::GetLastForce() const
{
    // Calling back() on an empty vector is undefined, hence the check; null means that the model
    // has no forces.
    return m_vForces.empty() ? nullptr : m_vForces.back();
}

void TreeEditTools::InvalidateCageGenerators(CGenerator* pGenerator)
{
    auto IsCageGenerator = [](const CGenerator* p) {
        return p != nullptr && p->GetTemplate() != nullptr && p->GetTemplate()->GetKindTraits().m_bCage;
    };
    if (pGenerator == nullptr)
    {
        // Null stands for the whole model: all cage generators are invalidated, wherever they
        // hang.
        for (CGenerator* pEach : m_vGenerators)
        {
            if (IsCageGenerator(pEach))
                pEach->GetNodeList().InvalidateNodes();
        }
        return;
    }
    const CNode* pTemplate = pGenerator->GetTemplate();
    if (pTemplate == nullptr)
        return;
    const NodeKindTraits& kind = pTemplate->GetKindTraits();
    // A generator that neither is a cage nor depends on one cannot affect a cage above it, so the
    // walk upwards is spared.
    if (!(kind.m_bCageDependent || kind.m_bCage))
        return;
    // The parents, then every ancestor of them.
    std::vector<CGenerator*> above;
    m_model.GetParentGenerators(pGenerator, above);
    // The count is taken before the loop because the ancestors go into this same list. With 2
    // parents and 5 ancestors added, the loop still runs twice. Indexes are used since growth
    // would invalidate iterators.
    const size_t nParents = above.size();
    for (size_t i = 0; i < nParents; ++i)
    {
        if (above[i] != nullptr)
            m_model.GetGraph().GetAncestorGenerators(above[i], above);
    }
    for (CGenerator* pEach : above)
    {
        // The given generator is not put in the list by this method; it is the cages above it that
        // are invalidated.
        if (IsCageGenerator(pEach))
            pEach->GetNodeList().InvalidateNodes();
    }
}

unsigned TreeEditTools::CountNodeEditLosses(std::vector<CGenerator*> generators, bool bDeep) const
{
    HostServices& host = m_model.GetHostServices();
    // When the host does not want the warning, the count is 0 whatever the edits, and
    // ConfirmLosses then lets the command through without asking.
    if (!host.WarnOnNodeEditLoss())
        return 0;
    unsigned nCount = 0;
    std::vector<const CGenerator*> visited;
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr)
            continue;
        nCount += pGenerator->GetNodeList().CountEditedNodes();
        // Remembering the given generators keeps the walk below from counting them again when one
        // of them is also a descendant of another.
        visited.push_back(pGenerator);
    }
    if (!bDeep)
        return nCount;
    // Generation by generation below the given generators; a generator met
    // again (a cycle) is not walked twice.
    std::vector<CGenerator*> current = generators;
    while (!current.empty())
    {
        std::vector<CGenerator*> next;
        for (CGenerator* pGenerator : current)
        {
            if (pGenerator != nullptr)
                m_model.GetGraph().GetChildGenerators(pGenerator, next);
        }
        current.clear();
        for (CGenerator* pChild : next)
        {
            if (pChild == nullptr || std::find(visited.begin(), visited.end(), pChild) != visited.end())
                continue;
            visited.push_back(pChild);
            // A selected descendant adds nothing to the count, but it still joins the next
            // generation, so unselected generators below it are reached.
            if (!pChild->IsSelected())
                nCount += pChild->GetNodeList().CountEditedNodes();
            // Only generators not visited before get here, so each pass uses up new ones and the
            // loop ends even when links form a cycle.
            current.push_back(pChild);
        }
    }
    return nCount;
}

void TreeEditTools::SetHandDrawnTarget(CGenerator* pGenerator)
{
    if (pGenerator != nullptr && pGenerator->IsHandDrawn())
    {
        std::vector<CGenerator*> parents;
        m_model.GetParentGenerators(pGenerator, parents);
        // Siblings give up their target only when there is exactly one parent. With none or
        // several, their flags stay and this generator's flag is set all the same.
        if (parents.size() == 1 && parents[0] != nullptr)
            ClearTargetsOfChildren(m_model, parents[0]);
        pGenerator->GetLinkRoles().SetHandDrawnTarget(true);
    }
    m_model.GetHostServices().RequestEditorRedraw(false);
}
