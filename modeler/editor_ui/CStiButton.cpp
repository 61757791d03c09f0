#include "CStiButton.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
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
    m_pwMain->setGeometry(ValueRect(ValueRight()));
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
