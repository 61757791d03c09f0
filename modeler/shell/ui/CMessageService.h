#pragma once

#include "CMessageBoxService.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct WindWizardAnswers;

class QWidget;

// Every message box and question of the Modeler's main window goes through
// one of these (the boxes and the exit of the shared service, and the
// Modeler's own questions), so that tests and command-line jobs can answer
// without a box.
class CMessageService : public CMessageBoxService
{
public:
    struct SButton
    {
        QString strText;
        QMessageBox::ButtonRole eRole;
        // Pressed by Enter.
        bool bDefault = false;
    };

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
    // The wind wizard's dialog (WindWizardPrompt::Ask): true on OK with the
    // answers filled in.
    virtual bool AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers);
};
