/*
 * Asks the user through Qt's modal dialogs and returns the answers as plain values. A method
 * blocks until its dialog closes and keeps nothing for the next call, so the order of calls does
 * not matter. Cancelling shows in the result: -1, false, or an empty string or list.
 */
#include "shell/ui/CMessageService.h"

#include "wind/ui/WindWizardDialogPrompt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

int CMessageService::Choose(QWidget* pParent, const SMessage& message, const std::vector<SButton>& buttons)
{
    QMessageBox box(message.eIcon, message.strTitle, message.strText, QMessageBox::NoButton, pParent);
    if (!message.strInformative.isEmpty())
        box.setInformativeText(message.strInformative);
    // Kept in the order of buttons, because the box may arrange its own by role and platform.
    std::vector<QAbstractButton*> vButtons;
    for (const SButton& button : buttons)
    {
        QPushButton* pButton = box.addButton(button.strText, button.eRole);
        if (button.bDefault)
            box.setDefaultButton(pButton);
        vButtons.push_back(pButton);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Closing the box by Escape counts as a click on its escape button where Qt finds one, such as
    // a sole button with the reject role; its index is then returned, not -1.
    for (size_t i = 0; i < vButtons.size(); ++i)
        if (box.clickedButton() == vButtons[i])
            return static_cast<int>(i);
    return -1;
}

// strText goes in as the proposed text and is overwritten on OK alone, so a cancelled question
// leaves it as it was.
bool CMessageService::AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel, QString& strText)
{
    bool bOk = false;
    const QString strAnswer = QInputDialog::getText(pParent, strTitle, strLabel, QLineEdit::Normal, strText, &bOk);
    if (bOk)
        strText = strAnswer;
    return bOk;
}

QString CMessageService::AskSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                         const QString& strFilter, QString* pSelectedFilter,
                                         QFileDialog::Options options)
{
    return QFileDialog::getSaveFileName(pParent, strCaption, strStart, strFilter, pSelectedFilter, options);
}

QString CMessageService::AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                         const QString& strFilter, QFileDialog::Options options)
{
    return QFileDialog::getOpenFileName(pParent, strCaption, strStart, strFilter, nullptr, options);
}

QStringList CMessageService::AskOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                              const QString& strFilter, QFileDialog::Options options)
{
    return QFileDialog::getOpenFileNames(pParent, strCaption, strStart, strFilter, nullptr, options);
}

bool CMessageService::AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers)
{
    return WindWizardDialogPrompt().Ask(leafGenerators, answers);
}
