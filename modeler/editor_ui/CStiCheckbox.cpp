/*
 * Shows the first bound property's value in a check box and writes a toggle into every bound
 * property. A click and a double click on the name both end in Checked, which pushes any undo
 * before the write.
 */
#include "CStiCheckbox.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ToolboxMetrics.h"
#include "ZelProperty.h"

#include <QCheckBox>

void CStiCheckbox::CreateWidgets()
{
    auto* pBox = m_pToolbox->TakeWidget<QCheckBox>(QString());
    pBox->show();
    connect(pBox, &QCheckBox::stateChanged, this, &CStiCheckbox::Checked);
    m_pwMain = pBox;
}

void CStiCheckbox::SetWidgetGeometry()
{
    m_pwMain->setGeometry(ValueRect(ToolboxMetrics().m_nLabelWidth + 28));
    m_pwMain->setEnabled(AreValueWidgetsEnabled());
}

void CStiCheckbox::ShowValues()
{
    static_cast<QCheckBox*>(m_pwMain)->setChecked(m_vProperties.front()->GetBool());
}

void CStiCheckbox::Checked(int iState)
{
    if (m_bUpdating || m_vProperties.empty())
        return;
    // The Compiler records undo only for what its files keep.
    const bool bCompiler = CEditorHost::IsCompiler();
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (!bCompiler || pProperty->IsPersistent())
            PushUndo(pProperty, "property change");
        pProperty->SetBool(iState != 0);
    }
    RequestViewUpdate();
}

void CStiCheckbox::NameDoubleClicked()
{
    // Passes the opposite of the first value, so objects that differ end up equal: a first value
    // of true writes false to all.
    if (!m_vProperties.empty())
        Checked(m_vProperties.front()->GetBool() ? 0 : Qt::Checked);
}
