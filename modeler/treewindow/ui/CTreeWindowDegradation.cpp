// The tree window's degradation switches and the states its ribbon button
// brings back.
#include "treewindow/ui/CTreeWindowDegradation.h"

#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "treewindow/SceneObjectRules.h"
#include "treewindow/TreeWindowToolbarState.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"


namespace
{
// The root generator's three switches as they are now.
SceneObjectRules::DegradationFlags ReadFlags(const CStartNode& root)
{
    // The aggregate is filled by position: degradation, interactive, low detail. All three are
    // bools, so a changed order would compile and silently swap the switches.
    const DegradationSettings settings = root.ReadDegradationSettings();
    return {settings.m_bEnabled, settings.m_bInteractiveEnabled, settings.m_bInteractiveLowDetailNavigation};
}
} // namespace

CTreeWindowDegradation::CTreeWindowDegradation(CTreeModel& model, const TreeWindowToolbarState& toolbar)
    : m_model(model), m_toolbar(toolbar)
{
}

// Takes the states in the opposite order to DegradationFlags: low detail comes first here and
// degradation last. Check the order at each call, since the compiler can't.
void CTreeWindowDegradation::SetSavedDegradationStates(bool bLowDetail, bool bInteractive, bool bDegradation)
{
    m_bSavedLowDetailNavigation = bLowDetail;
    m_bSavedInteractiveDegradation = bInteractive;
    m_bSavedDegradation = bDegradation;
}

// The common end of the switching slots. It must run after the root's properties have changed,
// since it passes on what they hold then. Only the plain degradation toggle asks for a recompute.
void CTreeWindowDegradation::ApplyDegradationChange(bool bRecompute)
{
    if (CStartNode* pRoot = m_model.GetRootNode())
        pRoot->TransferDegradationSettings(bRecompute);
    // Without a host the settings have still been transferred; only the refresh of property bar
    // and window is skipped.
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
    {
        pApp->RefreshPropertyBar(true, false);
        pApp->RequestTreeWindowRefresh();
    }
}

void CTreeWindowDegradation::SlotToggleDegradation()
{
    CStartNode* pRoot = m_model.GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleDegradation();
    ApplyDegradationChange(true);
}

void CTreeWindowDegradation::SlotToggleInteractiveDegradation()
{
    CStartNode* pRoot = m_model.GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleInteractiveDegradation();
    ApplyDegradationChange(false);
}

void CTreeWindowDegradation::SlotToggleLowDetailNav()
{
    CStartNode* pRoot = m_model.GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleLowDetailNavigation();
    ApplyDegradationChange(false);
}

// The button's state is ignored and the root's own switch is flipped, so two calls with the same
// argument cancel each other out.
void CTreeWindowDegradation::SlotFastEdit(bool bChecked)
{
    (void)bChecked;
    SlotToggleInteractiveDegradation();
}

void CTreeWindowDegradation::SlotDegradationButton(bool bChecked)
{
    (void)bChecked;
    CStartNode* pRoot = m_model.GetRootNode();
    // Updating the toolbar can make the button emit its signal; without this test such an update
    // would count as a press and change the model.
    if (m_toolbar.IsUpdatingToolbar() || pRoot == nullptr)
        return;
    // The root's own properties, not the model's copy: the model keeps some
    // of them off for its own gates.
    SceneObjectRules::DegradationFlags saved{m_bSavedDegradation, m_bSavedInteractiveDegradation,
                                             m_bSavedLowDetailNavigation};
    const SceneObjectRules::DegradationFlags next = SceneObjectRules::PressDegradationButton(ReadFlags(*pRoot), saved);
    // The rule may rewrite the remembered states as well as return the new ones, so they are
    // stored back before the root is changed.
    SetSavedDegradationStates(saved.m_bLowDetail, saved.m_bInteractive, saved.m_bDegradation);
    // All three switches are set before the single transfer below, so the model never takes a
    // half-changed set.
    pRoot->SetLowDetailNavigation(next.m_bLowDetail);
    pRoot->SetInteractiveDegradation(next.m_bInteractive);
    pRoot->SetDegradation(next.m_bDegradation);
    ApplyDegradationChange(false);
}

void CTreeWindowDegradation::SlotEditDegradation()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp == nullptr)
        return;
    pApp->SetPropertyFilter("Degradation:");
    // Deselecting comes before selecting the generator; the other way round would clear it again.
    // Without a tree generator nothing stays selected.
    pApp->SelectAll(false);
    if (CGenerator* pGenerator = m_model.GetTreeGenerator())
        pGenerator->SetSelected(true);
    pApp->RequestRecompute();
}

void CTreeWindowDegradation::SlotEditInteractiveDegradation()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp == nullptr)
        return;
    // The leading blank leaves out "Degradation:" itself.
    pApp->SetPropertyFilter(" Degradation:");
    // As in SlotEditDegradation, everything is deselected first so that only the generator ends up
    // selected.
    pApp->SelectAll(false);
    if (CGenerator* pGenerator = m_model.GetTreeGenerator())
        pGenerator->SetSelected(true);
    pApp->RequestRecompute();
}

// Acts on the model's compute state directly: the root's three switches and the remembered states
// are untouched.
void CTreeWindowDegradation::SlotToggleDisableCompute()
{
    m_model.GetCompute().ToggleComputeFreeze();
}
