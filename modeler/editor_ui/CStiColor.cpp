/*
 * Shows the first bound property's colour on a button and writes the colour picked in the host's
 * dialog into every bound property. ButtonPressed opens the dialog and raises m_bItemFlag; the
 * next ColorChanged that gets through pushes undo and lowers the flag, so later changes from the
 * same opening only write.
 */
#include "CStiColor.h"

#include "CColorButton.h"
#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ZelProperty.h"

void CStiColor::CreateWidgets()
{
    auto* pButton = m_pToolbox->TakeWidget<CColorButton>(QString());
    pButton->show();
    connect(pButton, &CColorButton::clicked, this, &CStiColor::ButtonPressed);
    m_pwMain = pButton;
}

void CStiColor::SetWidgetGeometry()
{
    m_pwMain->setGeometry(ValueRect(ValueRight()));
    m_pwMain->setEnabled(AreValueWidgetsEnabled());
}

void CStiColor::ShowValues()
{
    auto* pButton = static_cast<CColorButton*>(m_pwMain);
    pButton->SetPackedColor(m_vProperties.front()->GetColor());
    // Light grey tells that the objects differ, as the button holds just the first colour.
    pButton->setStyleSheet(ValuesDiffer() ? "background-color:lightgrey;" : "");
}

void CStiColor::ButtonPressed()
{
    if (m_bUpdating || m_pwMain == nullptr)
        return;
    auto* pButton = static_cast<CColorButton*>(m_pwMain);
    if (CEditorHost* pHost = CEditorHost::Instance())
        pHost->OpenColorDialog(m_strLabel, pButton->GetColor(), this, SLOT(ColorChanged(QColor)),
                               pButton->mapToGlobal(pButton->rect().bottomLeft()));
    m_bItemFlag = true;
}

void CStiColor::ColorChanged(QColor cColor)
{
    if (m_bUpdating || m_pwMain == nullptr)
        return;
    auto* pButton = static_cast<CColorButton*>(m_pwMain);
    pButton->SetColor(cColor);
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (m_bItemFlag)
            PushUndo(pProperty, "property change");
        pProperty->SetColor(pButton->GetPackedColor());
        pProperty->EnsureUpToDate();
    }
    // Lowered after the loop, so that each bound object gets its undo entry.
    m_bItemFlag = false;
    RequestViewUpdate();
}
