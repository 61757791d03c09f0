#pragma once

#include "CMessageBoxService.h"

#include <QString>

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
    // A file to open, empty when cancelled.
    virtual QString AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter);
    // The wind wizard's dialog (WindWizardPrompt::Ask): true on OK with the
    // answers filled in.
    virtual bool AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers);
};
