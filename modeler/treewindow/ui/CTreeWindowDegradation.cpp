// The tree window's degradation switches and its wind menu.
#include "treewindow/ui/CTreeWindow.h"

#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "treewindow/SceneObjectRules.h"
#include "treewindow/TreeWindowViewRules.h"
#include "wind/CFan.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace
{
// The root generator's three switches as they are now.
SceneObjectRules::DegradationFlags ReadFlags(const CStartNode& root)
{
    const DegradationSettings settings = root.ReadDegradationSettings();
    return {settings.m_bEnabled, settings.m_bInteractiveEnabled, settings.m_bInteractiveLowDetailNavigation};
}

bool FanBool(const CFan& fan, const char* pName)
{
    const ZelProperty* pProperty = fan.FindProperty(pName);
    return pProperty != nullptr && pProperty->GetBool();
}
} // namespace

void CTreeWindow::ApplyDegradationChange(bool bRecompute)
{
    if (CStartNode* pRoot = GetTreeModel().GetRootNode())
        pRoot->TransferDegradationSettings(bRecompute);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(true, false);
        pApp->RequestTreeWindowRefresh();
    }
}

void CTreeWindow::SlotToggleDegradation()
{
    CStartNode* pRoot = GetTreeModel().GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleDegradation();
    ApplyDegradationChange(true);
}

void CTreeWindow::SlotToggleInteractiveDegradation()
{
    CStartNode* pRoot = GetTreeModel().GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleInteractiveDegradation();
    ApplyDegradationChange(false);
}

void CTreeWindow::SlotToggleLowDetailNav()
{
    CStartNode* pRoot = GetTreeModel().GetRootNode();
    if (pRoot == nullptr)
        return;
    pRoot->ToggleLowDetailNavigation();
    ApplyDegradationChange(false);
}

void CTreeWindow::SlotFastEdit(bool bChecked)
{
    (void)bChecked;
    SlotToggleInteractiveDegradation();
}

void CTreeWindow::SlotDegradationButton(bool bChecked)
{
    (void)bChecked;
    CStartNode* pRoot = GetTreeModel().GetRootNode();
    if (m_bUpdatingToolbar || pRoot == nullptr)
        return;
    // The root's own properties, not the model's copy: the model keeps some
    // of them off for its own gates.
    SceneObjectRules::DegradationFlags saved{m_bSavedDegradation, m_bSavedInteractiveDegradation,
                                             m_bSavedLowDetailNavigation};
    const SceneObjectRules::DegradationFlags next = SceneObjectRules::PressDegradationButton(ReadFlags(*pRoot), saved);
    SetSavedDegradationStates(saved.m_bLowDetail, saved.m_bInteractive, saved.m_bDegradation);
    pRoot->SetLowDetailNavigation(next.m_bLowDetail);
    pRoot->SetInteractiveDegradation(next.m_bInteractive);
    pRoot->SetDegradation(next.m_bDegradation);
    ApplyDegradationChange(false);
}

void CTreeWindow::SlotEditDegradation()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp == nullptr)
        return;
    pApp->SetPropertyFilter("Degradation:");
    pApp->SelectAll(false);
    if (CGenerator* pGenerator = GetTreeModel().GetTreeGenerator())
        pGenerator->SetSelected(true);
    pApp->RequestRecompute();
}

void CTreeWindow::SlotEditInteractiveDegradation()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp == nullptr)
        return;
    // The leading blank leaves out "Degradation:" itself.
    pApp->SetPropertyFilter(" Degradation:");
    pApp->SelectAll(false);
    if (CGenerator* pGenerator = GetTreeModel().GetTreeGenerator())
        pGenerator->SetSelected(true);
    pApp->RequestRecompute();
}

void CTreeWindow::SlotToggleDisableCompute()
{
    GetTreeModel().GetCompute().ToggleComputeFreeze();
}

void CTreeWindow::SlotToggleWind(bool bChecked)
{
    (void)bChecked;
    CFan* pFan = GetTreeModel().GetFan();
    if (m_bUpdatingToolbar || pFan == nullptr)
        return;
    pFan->ToggleWind();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindow::SlotNewWindMenu()
{
    using namespace SceneObjectRules;
    CTreeModel& model = GetTreeModel();
    const CFan* pFan = model.GetFan();
    const bool bWind = model.GetCompute().IsWindActive();
    QMenu menu;
    auto add = [&](QMenu& target, const char* pText, int nData) {
        QAction* pAction = target.addAction(pText);
        pAction->setData(nData);
        connect(pAction, &QAction::triggered, this, &CTreeWindow::SlotWindMenuResult);
        return pAction;
    };
    QAction* pEnabled = add(menu, "Enabled\t8", kWindEnabled);
    pEnabled->setCheckable(true);
    pEnabled->setChecked(bWind);
    QAction* pGusting = add(menu, "Gusting", kWindGusting);
    pGusting->setEnabled(bWind);
    pGusting->setCheckable(true);
    pGusting->setChecked(pFan != nullptr && FanBool(*pFan, "Gusting:Enabled"));
    menu.addSeparator();
    add(menu, "Wind wizard...", kWindWizard);
    QMenu* pConditions = menu.addMenu("Set conditions");
    const char* const apConditions[] = {"Breezy", "Calm, occasional gusts", "Calm, occasional breezes", "Calm",
                                        "Stormy"};
    for (int i = 0; i <= kWindConditionsLast - kWindConditionsFirst; ++i)
        add(*pConditions, apConditions[i], kWindConditionsFirst + i);
    menu.addSeparator();
    add(menu, "Copy", kWindCopy);
    add(menu, "Paste", kWindPaste)->setEnabled(CFan::HasWindClipboard());
    menu.addSeparator();
    add(menu, "Edit global wind properties", kWindEditGlobal);
    std::vector<ZelDisplayObject*> selected;
    model.GetEditTools().GatherSelection(selected, true);
    add(menu, "Edit selected object's wind properties", kWindEditSelected)->setEnabled(!selected.empty());
    menu.addSeparator();
    QMenu* pShowFan = menu.addMenu("Show fan");
    const int nFanMode = ZelSysApp::Instance() != nullptr ? ZelSysApp::Instance()->GetWindDisplayMode() : 0;
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::FanDisplayEntries())
    {
        QAction* pAction = add(*pShowFan, entry.m_pText, entry.m_nValue);
        pAction->setCheckable(true);
        pAction->setChecked(TreeWindowViewRules::FanDisplayModeOf(entry.m_nValue) == nFanMode);
    }
    RunMenu(menu);
}

void CTreeWindow::SlotWindMenuResult()
{
    using namespace SceneObjectRules;
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    const int nValue = pAction->data().toInt();
    CFan* pFan = GetTreeModel().GetFan();
    ZelSysApp* pApp = ZelSysApp::Instance();
    switch (nValue)
    {
    case kWindEnabled:
        if (pFan != nullptr)
            pFan->ToggleWind();
        return;
    case kWindEditGlobal:
        if (pApp != nullptr)
            pApp->SelectAll(false);
        if (pFan != nullptr)
            pFan->SetSelected(true);
        if (pApp != nullptr)
        {
            pApp->SetPropertyFilter("");
            pApp->RequestRecompute();
        }
        return;
    case kWindEditSelected:
        if (pApp != nullptr)
            pApp->SetPropertyFilter("Wind");
        return;
    case kWindFanAlways:
    case kWindFanWhenOn:
    case kWindFanNever:
        // An application preference: every open document shows the fan alike.
        if (pApp != nullptr)
        {
            pApp->SetWindDisplayMode(TreeWindowViewRules::FanDisplayModeOf(nValue));
            pApp->UpdateMainWindowState();
            pApp->RequestViewUpdate();
        }
        return;
    default:
        break;
    }
    if (pFan == nullptr)
        return;
    if (nValue >= kWindConditionsFirst && nValue <= kWindConditionsLast)
        pFan->ApplyWindConditions(nValue - kWindConditionsFirst);
    else if (nValue == kWindGusting)
        pFan->ToggleGusting();
    else if (nValue == kWindCopy)
        pFan->CopyWindParameters();
    else if (nValue == kWindPaste)
        pFan->PasteWindParameters();
    else if (nValue == kWindWizard)
        pFan->RunWindWizard();
}
