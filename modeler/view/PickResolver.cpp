/*
 * Turns the two pick results of a click into one picked object, a selection edit, and either a
 * tool switch or a world pick point. Resolve runs the sequence: Choose settles the object, the
 * host activates and selects it, and the object's kind decides the rest. The outcome stays in
 * members for the getters, while the static functions are decisions on their arguments alone.
 */
#include "view/PickResolver.h"

void PickResolver::Choose(const Candidates& candidates, ZelDisplayObject*& pObject, float& fDepth)
{
    pObject = candidates.m_pDepthObject;
    fDepth = candidates.m_fDepth;
    if (pObject == nullptr || (candidates.m_pColorNode != nullptr && candidates.m_fDepth > candidates.m_fColorDepth))
    {
        // A depth pick at 0.6 loses to a node at 0.4. With neither object the result is null with
        // the colour depth.
        pObject = candidates.m_pColorNode;
        fDepth = candidates.m_fColorDepth;
    }
}

bool PickResolver::ClearsSelectionFirst(const Click& click)
{
    return !click.m_bControl && !click.m_bAlt && !click.m_bShift && click.m_bPickRequested && !click.m_bDropPick &&
           !click.m_bFocusArmed;
}

PickResolverHost::SelectRule PickResolver::GetSelectRule(const Click& click)
{
    // Shift is tested first, so Shift with Control selects the subtree.
    if (click.m_bShift)
        return PickResolverHost::SELECT_SUBTREE;
    if (click.m_bControl)
        return PickResolverHost::SELECT_TOGGLE;
    return PickResolverHost::SELECT_ONE;
}

PickResolver::DoubleClickAction PickResolver::GetDoubleClickAction(bool bPickPointValid, bool bAlt,
                                                                   bool bPickedNode)
{
    if (!bPickPointValid)
        return DOUBLE_FRAME_SCENE;
    if (bAlt && bPickedNode)
        return DOUBLE_HIDE_NODE;
    return DOUBLE_LOOK_AT;
}

ZelDisplayObject* PickResolver::Resolve(const Candidates& candidates, const Click& click, bool bSelects)
{
    // Cleared before the early returns, so that a background click or a tool switch cannot leave
    // the previous pick point marked valid.
    m_bPickPointValid = false;
    Choose(candidates, m_pPicked, m_fPickedDepth);
    if (m_pPicked == nullptr)
        return nullptr;
    ZelDisplayObject& picked = *m_pPicked;
    m_host.SetActiveNode(picked);
    if (bSelects && click.m_bPickRequested)
        m_host.Select(picked, GetSelectRule(click));
    const PickResolverHost::PickKind eKind = m_host.GetPickKind(picked);
    if (eKind == PickResolverHost::PICK_ROTATES)
    {
        m_host.SwitchToRotateTool();
        m_bToolChanged = true;
        return m_pPicked;
    }
    if (!m_host.UnprojectPointer(m_fPickedDepth, m_afPickPoint))
        return m_pPicked;
    m_bPickPointValid = true;
    // The force's own position overwrites the unprojected point, but only after the unprojection
    // has succeeded.
    if (eKind == PickResolverHost::PICK_FORCE)
        m_host.GetTranslation(picked, m_afPickPoint);
    return m_pPicked;
}

void PickResolver::Forget(const ZelDisplayObject* pObject)
{
    if (pObject != nullptr && pObject == m_pPicked)
    {
        m_pPicked = nullptr;
        m_bPickPointValid = false;
    }
}
