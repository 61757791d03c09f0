#include "CStiButton.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ToolboxMetrics.h"
#include "ZelProperty.h"

#include <QPushButton>

void CStiButton::CreateWidgets()
{
    auto* pButton = m_pToolbox->TakeWidget<QPushButton>(QString());
    pButton->setText(m_strLabel);
    pButton->show();
    connect(pButton, &QPushButton::clicked, this, &CStiButton::Pressed);
    m_pwMain = pButton;
}

void CStiButton::SetWidgetGeometry()
{
    // An action row has no curve buttons: its button takes their room, so
    // that its text (the row's label) shows whole.
    const SToolboxMetrics& metrics = ToolboxMetrics();
    m_pwMain->setGeometry(ValueRect(ValueRight() + metrics.m_nRightMargin - SToolboxMetrics::kCompactRightMargin));
    m_pwMain->setEnabled(AreValueWidgetsEnabled());
}

void CStiButton::Pressed()
{
    if (m_bUpdating || m_vProperties.empty())
        return;
    // The Compiler runs the action of the first object only.
    const size_t nCount = CEditorHost::IsCompiler() ? 1 : m_vProperties.size();
    for (size_t i = 0; i < nCount; ++i)
        m_vProperties[i]->SetBool(!m_vProperties[i]->GetBool());
    RequestViewUpdate();
    RefreshPropertyBar(false, false);
}
