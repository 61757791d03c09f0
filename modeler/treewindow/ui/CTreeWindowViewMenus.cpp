// The window's view popups (render mode, show, selection style, transform
// tool, window, add geometry) and the toggles behind their entries. Each
// popup is built per call so that its checks show the state of the moment.
#include "treewindow/ui/CTreeWindow.h"

#include "model/TreeModel.h"
#include "node/CNode.h"
#include "treewindow/TreeWindowViewRules.h"
#include "treewindow/ui/CTemplateMenuBuilder.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMetaMethod>

#include <cstdio>

using TreeWindowViewRules::ValueEntry;

namespace
{
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void RequestTreeWindowRefresh()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestTreeWindowRefresh();
}

bool IsShiftDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsShiftDown();
}
} // namespace

// --- entries ------------------------------------------------------------------------------------

void CTreeWindow::ConnectToSlot(QAction* pAction, const char* pSignature)
{
    // The receiving slot reads the entry's data from sender(); tests read
    // which slot an entry calls from this property.
    pAction->setProperty("windowSlot", QString::fromLatin1(pSignature));
    const QByteArray normalized = QMetaObject::normalizedSignature(pSignature);
    const bool bToggled = normalized.contains("(bool)");
    if (metaObject()->indexOfSlot(normalized.constData()) < 0)
    {
        std::fprintf(stderr, "Tree window: no slot %s yet; the entry \"%s\" does nothing\n", normalized.constData(),
                     pAction->text().toLocal8Bit().constData());
        return;
    }
    const QByteArray member = QByteArray::number(QSLOT_CODE) + normalized;
    if (bToggled)
        connect(pAction, SIGNAL(triggered(bool)), this, member.constData());
    else
        connect(pAction, SIGNAL(triggered()), this, member.constData());
}

QAction* CTreeWindow::AddEntry(QMenu* pMenu, const QString& strText, const char* pSignature)
{
    QAction* pAction = pMenu->addAction(strText);
    ConnectToSlot(pAction, pSignature);
    return pAction;
}

QAction* CTreeWindow::AddValueEntry(QMenu* pMenu, const QString& strText, const char* pSignature,
                                    const QVariant& value, bool bCheckable, bool bChecked)
{
    QAction* pAction = AddEntry(pMenu, strText, pSignature);
    pAction->setData(value);
    pAction->setCheckable(bCheckable);
    pAction->setChecked(bCheckable && bChecked);
    return pAction;
}

bool CTreeWindow::InvokeSlot(const char* pName)
{
    if (metaObject()->indexOfSlot(QMetaObject::normalizedSignature((std::string(pName) + "()").c_str())) < 0)
    {
        std::fprintf(stderr, "Tree window: no slot %s() yet\n", pName);
        return false;
    }
    return QMetaObject::invokeMethod(this, pName, Qt::DirectConnection);
}

bool CTreeWindow::InvokeSlot(const char* pName, bool bArgument)
{
    if (metaObject()->indexOfSlot(QMetaObject::normalizedSignature((std::string(pName) + "(bool)").c_str())) < 0)
    {
        std::fprintf(stderr, "Tree window: no slot %s(bool) yet\n", pName);
        return false;
    }
    return QMetaObject::invokeMethod(this, pName, Qt::DirectConnection, Q_ARG(bool, bArgument));
}

void CTreeWindow::RunPopup(std::unique_ptr<QMenu> pMenu)
{
    if (pMenu)
        pMenu->exec(QCursor::pos());
}

// --- render mode ----------------------------------------------------------------------------------

void CTreeWindow::AddRenderModeActions(QMenu* pMenu)
{
    const int nMode = m_cTreeModel.GetDrawState().GetRenderMode();
    for (const ValueEntry& entry : TreeWindowViewRules::RenderModeEntries())
    {
        if (entry.m_pText == nullptr)
            pMenu->addSeparator();
        else
            AddValueEntry(pMenu, entry.m_pText, "SlotSetRenderMode()", entry.m_nValue, true, entry.m_nValue == nMode);
    }
}

std::unique_ptr<QMenu> CTreeWindow::BuildRenderModeMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    AddRenderModeActions(pMenu.get());
    return pMenu;
}

void CTreeWindow::SlotNewRenderModeMenu()
{
    RunPopup(BuildRenderModeMenu());
}

void CTreeWindow::SlotSetRenderMode()
{
    const QAction* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    m_cTreeModel.GetDrawState().SetRenderMode(pAction->data().toInt());
    RequestViewUpdate();
}

void CTreeWindow::SlotRenderMode()
{
    m_cTreeModel.GetDrawState().RestorePreviousRenderMode();
    RequestViewUpdate();
}

// --- show menu and draw flags -------------------------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindow::BuildShowMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    const uint32_t uiFlags = m_cTreeModel.GetDrawState().GetDrawFlags();
    pMenu->addSeparator();
    for (QAction* pAction : m_apQuickActions)
    {
        if (pAction != nullptr)
            pMenu->addAction(pAction);
    }
    pMenu->addSeparator();
    for (const ValueEntry& entry : TreeWindowViewRules::ShowMenuFlagEntries())
        AddValueEntry(pMenu.get(), entry.m_pText, "SlotToggleDrawFlag()", entry.m_nValue, true,
                      (uiFlags & static_cast<uint32_t>(entry.m_nValue)) != 0);
    QAction* pEdges = AddEntry(pMenu.get(), "Edges", "SlotScribed(bool)");
    pEdges->setCheckable(true);
    pEdges->setChecked(m_cTreeModel.GetDrawState().IsShowingEdges());
    pMenu->addSeparator();
    QMenu* pStyles = pMenu->addMenu("Selection style");
    AddEntry(pStyles, "Toggle highlighting\t~", "SlotToggleHighlighting(bool)")
        ->setEnabled(m_cTreeModel.GetEditTools().CountSelectedObjects() != 0);
    pStyles->addSeparator();
    const int nStyle = m_cTreeModel.GetDrawState().GetSelectionStyle();
    for (const ValueEntry& entry : TreeWindowViewRules::ShowMenuSelectionStyleEntries())
        AddValueEntry(pStyles, entry.m_pText, "SlotSelectionStyleResult()", entry.m_nValue, true,
                      entry.m_nValue == nStyle);
    return pMenu;
}

void CTreeWindow::SlotNewShowMenu()
{
    RunPopup(BuildShowMenu());
}

void CTreeWindow::SlotToggleDrawFlag()
{
    const QAction* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    const uint32_t uiValue = static_cast<uint32_t>(pAction->data().toInt());
    // Any draw-flag toggle forgets the remembered extras.
    m_uiSavedExtras = 0;
    m_cTreeModel.GetDrawState().SetDrawFlags(m_cTreeModel.GetDrawState().GetDrawFlags() ^ uiValue);
    RequestTreeWindowRefresh();
    RequestViewUpdate();
}

void CTreeWindow::SlotScribed(bool bChecked)
{
    (void)bChecked;
    m_cTreeModel.GetDrawState().SetShowEdges(!m_cTreeModel.GetDrawState().IsShowingEdges());
    RequestViewUpdate();
}

void CTreeWindow::SlotToggleExtras(bool bChecked)
{
    (void)bChecked;
    if (m_bUpdatingToolbar)
        return;
    const TreeWindowViewRules::ExtrasToggle toggle =
        TreeWindowViewRules::ToggleExtras(m_cTreeModel.GetDrawState().GetDrawFlags(), m_uiSavedExtras);
    m_uiSavedExtras = toggle.m_uiSavedExtras;
    m_cTreeModel.GetDrawState().SetDrawFlags(toggle.m_uiFlags);
    RequestTreeWindowRefresh();
    RequestViewUpdate();
}

void CTreeWindow::SlotToggleHighlighting(bool bChecked)
{
    (void)bChecked;
    if (m_bUpdatingToolbar)
        return;
    m_cTreeModel.GetDrawState().SetHighlighting(!m_cTreeModel.GetDrawState().IsHighlighting());
    m_cTreeModel.GetDrawState().MarkBatchesDirty();
    m_cTreeModel.GetDrawState().ToggleHighlighting();
    RequestViewUpdate();
}

// --- selection style, node editing, transform tool ------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindow::BuildSelectionMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    AddEntry(pMenu.get(), "Toggle highlighting\t~", "SlotToggleHighlighting(bool)")
        ->setEnabled(m_cTreeModel.GetEditTools().CountSelectedObjects() != 0);
    pMenu->addSeparator();
    const int nStyle = m_cTreeModel.GetDrawState().GetSelectionStyle();
    for (const ValueEntry& entry : TreeWindowViewRules::SelectionStyleEntries())
        AddValueEntry(pMenu.get(), entry.m_pText, "SlotSelectionStyleResult()", entry.m_nValue, true,
                      entry.m_nValue == nStyle);
    return pMenu;
}

void CTreeWindow::SlotNewSelectionMenu()
{
    RunPopup(BuildSelectionMenu());
}

void CTreeWindow::SlotAllowNodeEditing()
{
    m_cTreeModel.GetEditTools().ToggleNodeEditing();
    RefreshToolbarState();
}

std::unique_ptr<QMenu> CTreeWindow::BuildTransformMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    const int nMode = IntOf(kTwManipulatorMode);
    const ValueEntry entries[4] = {{"Select", 0}, {"Translate\tW", 1}, {"Rotate\tE", 2}, {"Scale\tR", 3}};
    const char* const apSlots[4] = {"SlotSelect()", "SlotTranslate()", "SlotRotate()", "SlotScale()"};
    for (int i = 0; i < 4; ++i)
    {
        QAction* pAction = AddEntry(pMenu.get(), entries[i].m_pText, apSlots[i]);
        pAction->setCheckable(true);
        pAction->setChecked(nMode == entries[i].m_nValue);
    }
    return pMenu;
}

void CTreeWindow::SlotTransformMenu()
{
    RunPopup(BuildTransformMenu());
}

// --- window menu ------------------------------------------------------------------------------------------

std::unique_ptr<QMenu> CTreeWindow::BuildWindowMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    auto toggle = [this, &pMenu](const char* pText, const char* pSlot, int nProperty) {
        QAction* pAction = AddEntry(pMenu.get(), pText, pSlot);
        pAction->setCheckable(true);
        // The value is read after the property's container is up to date.
        if (const ZelProperty* pProperty = GetWindowProperty(nProperty))
        {
            pProperty->EnsureUpToDate();
            pAction->setChecked(pProperty->GetBool());
        }
    };
    AddEntry(pMenu.get(), "Edit window properties...", "SlotWindowProperties()");
    pMenu->addSeparator();
    toggle("Overlay", "ToggleOverlay()", kTwShowOverlay);
    toggle("Light", "ToggleLight()", kTwShowLight);
    QMenu* pFan = pMenu->addMenu("Show fan");
    const int nFanMode = ZelSysApp::Instance() != nullptr ? ZelSysApp::Instance()->GetWindDisplayMode() : 0;
    for (const ValueEntry& entry : TreeWindowViewRules::FanDisplayEntries())
        AddValueEntry(pFan, entry.m_pText, "SlotWindMenuResult()", entry.m_nValue, true,
                      TreeWindowViewRules::FanDisplayModeOf(entry.m_nValue) == nFanMode);
    toggle("Axis indicator", "ToggleAxisIndicator()", kTwShowAxisIndicator);
    toggle("Height indicator", "ToggleHeightIndicator()", kTwShowHeight);
    toggle("Ground", "ToggleGroundShadow()", kTwShowGround);
    toggle("Grid", "ToggleGrid()", kTwShowGrid);
    pMenu->addSeparator();
    AddEntry(pMenu.get(), "Edit background properties...", "SlotEditBackground()");
    return pMenu;
}

void CTreeWindow::SlotWindowMenu()
{
    RunPopup(BuildWindowMenu());
}

void CTreeWindow::ToggleWindowBool(int nSlot)
{
    if (ZelProperty* pProperty = GetWindowProperty(nSlot))
        pProperty->SetBool(!pProperty->GetBool());
    RequestViewUpdate();
}

void CTreeWindow::ToggleOverlay()
{
    ToggleWindowBool(kTwShowOverlay);
}

void CTreeWindow::ToggleLight()
{
    ToggleWindowBool(kTwShowLight);
}

void CTreeWindow::ToggleAxisIndicator()
{
    ToggleWindowBool(kTwShowAxisIndicator);
}

void CTreeWindow::ToggleHeightIndicator()
{
    ToggleWindowBool(kTwShowHeight);
}

void CTreeWindow::ToggleGroundShadow()
{
    ToggleWindowBool(kTwShowGround);
}

void CTreeWindow::ToggleGrid()
{
    ToggleWindowBool(kTwShowGrid);
}

// --- add geometry ---------------------------------------------------------------------------------------------

void CTreeWindow::AddTemplateSection(QMenu* pMenu)
{
    // The "Add default" entries, only with Shift held; index 0 (the tree) is skipped.
    if (!IsShiftDown() || m_pTemplateMenuBuilder == nullptr)
        return;
    const unsigned uiCount = static_cast<unsigned>(m_cTreeModel.GetNodeTemplates().GetCount());
    for (unsigned i = 1; i < uiCount; ++i)
    {
        const CNode* pNode = m_cTreeModel.GetNodeTemplates().Get(i);
        QAction* pAction =
            pMenu->addAction(QString("Add default ") + (pNode != nullptr ? pNode->GetTypeName() : ""));
        pAction->setData(i);
        m_pTemplateMenuBuilder->ConnectAddDefault(pAction);
    }
}

std::unique_ptr<QMenu> CTreeWindow::BuildAddGeometryMenu()
{
    auto pMenu = std::make_unique<QMenu>();
    if (m_pTemplateMenuBuilder == nullptr)
        return pMenu;
    m_pTemplateMenuBuilder->BuildTemplateMenu(pMenu.get(), QString());
    if (IsShiftDown())
        pMenu->addSeparator();
    AddTemplateSection(pMenu.get());
    return pMenu;
}

void CTreeWindow::SlotAddGeometry()
{
    RunPopup(BuildAddGeometryMenu());
}
