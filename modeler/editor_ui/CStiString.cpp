/*
 * Edits a text property of one or several selected objects in a line field, with a file or folder
 * dialog for path types. Typed text and a dialog's answer take the same way out: both end in
 * TextChanged, which writes the field's text to each property. ShowValues fills the field from the
 * first property, and m_bUpdating keeps TextChanged and Browse idle while the row is being
 * updated.
 */
#include "CStiString.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

void CStiString::Reset()
{
    m_pwBrowse = nullptr;
    CStiProperty::Reset();
}

std::vector<QWidget*> CStiString::GetRowWidgets() const
{
    std::vector<QWidget*> widgets = CStiProperty::GetRowWidgets();
    if (m_pwBrowse != nullptr)
        widgets.push_back(m_pwBrowse);
    return widgets;
}

void CStiString::CreateWidgets()
{
    auto* pEdit = m_pToolbox->TakeWidget<QLineEdit>(QString());
    pEdit->show();
    connect(pEdit, &QLineEdit::editingFinished, this, &CStiString::TextChanged);
    m_pwMain = pEdit;
    const ZelProperty* pFirst = m_vProperties.front();
    const uint32_t uiType = pFirst->GetType();
    // Only the first property's type and state decide, so m_pwBrowse may stay null and the other
    // methods test for it.
    if (pFirst->IsEnabled() && (uiType == ZEL_TYPE_FILENAME || uiType == ZEL_TYPE_FOLDER))
    {
        m_pwBrowse = m_pToolbox->TakeWidget<QPushButton>(QString());
        m_pwBrowse->setText("...");
        m_pwBrowse->show();
        connect(m_pwBrowse, &QPushButton::clicked, this, &CStiString::Browse);
    }
}

void CStiString::SetWidgetGeometry()
{
    QRect rEdit = ValueRect(ValueRight());
    if (m_pwBrowse != nullptr)
    {
        // With a right edge at 200 the button covers 181 to 200 and the field ends at 178, leaving
        // two pixels between them.
        m_pwBrowse->setGeometry(QRect(QPoint(rEdit.right() - 19, rEdit.top()), rEdit.bottomRight()));
        rEdit.setRight(rEdit.right() - 22);
    }
    m_pwMain->setGeometry(rEdit);
    m_pwMain->setEnabled(m_vProperties.front()->IsEnabled());
}

void CStiString::ShowValues()
{
    auto* pEdit = static_cast<QLineEdit*>(m_pwMain);
    const QString strText = QString::fromStdString(m_vProperties.front()->GetString());
    pEdit->setText(strText);
    pEdit->setToolTip(strText);
    pEdit->setStyleSheet(ValuesDiffer() ? "background-color:lightgrey;" : "");
}

void CStiString::TextChanged()
{
    if (m_bUpdating || m_pwMain == nullptr)
        return;
    const std::string strText = static_cast<QLineEdit*>(m_pwMain)->text().toStdString();
    for (ZelProperty* pProperty : m_vProperties)
    {
        // Undo is recorded per property, before its text is replaced.
        PushUndo(pProperty, "property change");
        pProperty->SetString(strText);
    }
}

void CStiString::Browse()
{
    if (m_bUpdating || m_vProperties.empty() || m_pwMain == nullptr)
        return;
    ZelProperty* pFirst = m_vProperties.front();
    const QString strCurrent = QString::fromStdString(pFirst->GetString());
    QString strAnswer;
    if (pFirst->GetType() == ZEL_TYPE_FOLDER)
        strAnswer = QFileDialog::getExistingDirectory(m_pToolbox, QString(), strCurrent, QFileDialog::ShowDirsOnly);
    else if (CEditorHost* pHost = CEditorHost::Instance())
    {
        const ZelPropertyContainer* pContainer = pFirst->GetContainer();
        const QString strFilter =
            pContainer != nullptr ? QString::fromStdString(pContainer->GetFileFilter(pFirst)) : QString();
        strAnswer = pHost->GetOpenFileName(m_pToolbox, QString(), strFilter, strCurrent);
    }
    // An empty answer means that the dialog was cancelled or there is no host; the properties then
    // keep their text.
    if (!strAnswer.isEmpty())
    {
        strAnswer.replace('\\', '/');
        auto* pEdit = static_cast<QLineEdit*>(m_pwMain);
        pEdit->setText(strAnswer);
        pEdit->setToolTip(strAnswer);
        // setText does not emit editingFinished, so the store has to be called directly.
        TextChanged();
    }
    if (m_pwBrowse != nullptr)
        m_pwBrowse->setDown(false);
}
