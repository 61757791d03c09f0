#include "shell/ui/CMessageService.h"

#include "wind/ui/WindWizardDialogPrompt.h"

#include <QFileDialog>

QString CMessageService::AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter)
{
    return QFileDialog::getOpenFileName(pParent, strCaption, QString(), strFilter);
}

bool CMessageService::AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers)
{
    return WindWizardDialogPrompt().Ask(leafGenerators, answers);
}
