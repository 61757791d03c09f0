#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct WindWizardAnswers;

class QWidget;

// Every message box and question of the main window goes through one of
// these, so that tests and command-line jobs can answer without a box. This
// one shows modal boxes and dialogs and ends the process with std::exit; tests replace
// it with one that records.
class CMessageService
{
public:
    struct SMessage
    {
        QMessageBox::Icon eIcon = QMessageBox::Information;
        QString strTitle;
        QString strText;
        // Shown behind the box's "Show Details..." button when not empty.
        QString strDetails;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        // Below the text when not empty.
        QString strInformative;
    };
    // A button of its own text, for Choose.
    struct SButton
    {
        QString strText;
        QMessageBox::ButtonRole eRole;
    };

    virtual ~CMessageService();

    // The button that closed the box (Escape gives the escape button).
    virtual QMessageBox::StandardButton Show(QWidget* pParent, const SMessage& message);
    // A box with the buttons in order (the standard buttons of the message
    // are ignored): the index of the one pressed, -1 when closed otherwise.
    virtual int Choose(QWidget* pParent, const SMessage& message, const std::vector<SButton>& buttons);
    // One line of text; false when cancelled.
    virtual bool AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel, QString& strText);
    // The file dialogs, starting at strStart: the chosen path(s), empty
    // when cancelled.
    virtual QString AskSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                    const QString& strFilter, QString* pSelectedFilter, QFileDialog::Options options);
    virtual QString AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                    const QString& strFilter, QFileDialog::Options options);
    virtual QStringList AskOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                         const QString& strFilter, QFileDialog::Options options);
    // Ends the process with the code; does not return.
    virtual void Exit(int nCode);
    // The wind wizard's dialog (WindWizardPrompt::Ask): true on OK with the
    // answers filled in.
    virtual bool AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers);
};
