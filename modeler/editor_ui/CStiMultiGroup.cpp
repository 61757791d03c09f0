/*
 * Runs a group row whose two small buttons add or remove a table row in every bound
 * multi-property. PlaceWidgets makes the buttons at the first placement that needs them and marks
 * the child rows. Both button slots push undo before each change, then ask for a new view and
 * property bar.
 */
#include "CStiMultiGroup.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ToolboxMetrics.h"
#include "ZelMultiProperty.h"
#include "ZelSysApp.h"

#include <QPainter>
#include <QPushButton>

void CStiMultiGroup::Reset()
{
    m_pwRemove = nullptr;
    CStiProperty::Reset();
}

// Adds the button that the base class does not know, so that the hide and show loops of
// PlaceWidgets reach it.
std::vector<QWidget*> CStiMultiGroup::GetRowWidgets() const
{
    std::vector<QWidget*> widgets = CStiProperty::GetRowWidgets();
    if (m_pwRemove != nullptr)
        widgets.push_back(m_pwRemove);
    return widgets;
}

void CStiMultiGroup::MarkChildRows()
{
    for (CScrollableToolboxItem* pChild : m_vChildren)
        if (auto* pRow = qobject_cast<CStiProperty*>(pChild))
            pRow->SetMultiRow(true);
}

void CStiMultiGroup::PlaceWidgets(int nDepth, bool bRefresh)
{
    if (IsHiddenForWidgets())
    {
        for (QWidget* pWidget : GetRowWidgets())
            pWidget->hide();
        // An earlier request stays pending even if this call passes false.
        m_bPendingRefresh = m_bPendingRefresh || bRefresh;
        MarkChildRows();
        return;
    }
    for (QWidget* pWidget : GetRowWidgets())
        pWidget->show();
    // A row at depth 0 or without properties gets no buttons from here.
    if (nDepth <= 0 || m_vProperties.empty())
    {
        CStiProperty::PlaceWidgets(nDepth, bRefresh);
        return;
    }
    if (m_pwMain == nullptr)
    {
        auto* pAdd = m_pToolbox->TakeWidget<QPushButton>("PropertyAdd");
        connect(pAdd, &QPushButton::clicked, this, &CStiMultiGroup::PressedPlus);
        m_pwRemove = m_pToolbox->TakeWidget<QPushButton>("PropertyRemove");
        connect(m_pwRemove, &QPushButton::clicked, this, &CStiMultiGroup::PressedMinus);
        m_pwMain = pAdd;
        pAdd->show();
        m_pwRemove->show();
    }
    // QRect includes both corner points, so each button is 15 wide and 17 high. With a right edge
    // of 300 this one covers 271 to 285 and the remove button 254 to 268, two pixels apart.
    m_pwMain->setGeometry(QRect(QPoint(m_rRow.right() - 29, m_rRow.top() + 2), QPoint(m_rRow.right() - 15, m_rRow.top() + 18)));
    m_pwRemove->setGeometry(QRect(QPoint(m_rRow.right() - 46, m_rRow.top() + 2), QPoint(m_rRow.right() - 32, m_rRow.top() + 18)));
    m_pwMain->lower();
    m_pwRemove->lower();
    MarkChildRows();
    m_bUpdating = false;
}

void CStiMultiGroup::PressedPlus()
{
    if (m_bUpdating)
        return;
    const char* pWarning = CEditorHost::IsCompiler() ? "<warning>Max number of children groups has been reached\n"
                                                      : "<warning> Max number of children groups has been reached\n";
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (!pProperty->IsMultiProperty())
            continue;
        auto* pTable = static_cast<ZelMultiProperty*>(pProperty);
        // A negative maximum means no limit. With a maximum of 4, a table of 3 rows grows and one
        // of 4 prints the warning.
        if (pTable->IsResizable() && (pTable->GetMaxRows() < 0 || pTable->GetRowCount() < pTable->GetMaxRows()))
        {
            PushUndo(pTable, "multiproperty change");
            pTable->AddRow();
        }
        else
            ZelPrintf(ZelSysApp::Instance(), "%s", pWarning);
    }
    RequestViewUpdate();
    RefreshPropertyBar(true, false);
}

void CStiMultiGroup::PressedMinus()
{
    if (m_bUpdating)
        return;
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (!pProperty->IsMultiProperty())
            continue;
        auto* pTable = static_cast<ZelMultiProperty*>(pProperty);
        if (!pTable->IsResizable() || pTable->GetRowCount() < 1)
            continue;
        PushUndo(pTable, "multiproperty change");
        pTable->RemoveRow(-1);
    }
    RequestViewUpdate();
    RefreshPropertyBar(true, false);
}

void CStiMultiGroup::Paint(QPainter& painter, int nDepth)
{
    if (nDepth <= 0 || m_pToolbox == nullptr)
        return;
    const SToolboxMetrics& metrics = ToolboxMetrics();
    // The + 1 makes up for QRect's inclusive bottom: rows 0 to 19 give 20 / 2 = 10, so the box
    // starts at the middle of the row.
    const int nHalf = (m_rRow.bottom() - m_rRow.top() + 1) / 2;
    const QRect rBox(QPoint(m_rFrame.left() + metrics.m_nIndentStep / 2, m_rFrame.top() + nHalf),
                     QPoint(m_rFrame.right() - nDepth * metrics.m_nIndentStep,
                            HasChildren() ? m_rFrame.bottom() - nHalf : m_rFrame.bottom()));
    PaintGroupBox(painter, rBox, nDepth, 2);
}
