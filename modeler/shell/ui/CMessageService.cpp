#include "shell/ui/CMessageService.h"

#include "wind/ui/WindWizardDialogPrompt.h"

#include <QFileDialog>

#include <cstdio>
#include <cstdlib>

CMessageService::~CMessageService() = default;

QMessageBox::StandardButton CMessageService::Show(QWidget* pParent, const SMessage& message)
{
    QMessageBox box(message.eIcon, message.strTitle, message.strText, message.buttons, pParent);
    if (!message.strDetails.isEmpty())
        box.setDetailedText(message.strDetails);
    // Without a parent the box would be modal to nothing.
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString CMessageService::AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter)
{
    return QFileDialog::getOpenFileName(pParent, strCaption, QString(), strFilter);
}

void CMessageService::Exit(int nCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(nCode);
}

bool CMessageService::AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers)
{
    return WindWizardDialogPrompt().Ask(leafGenerators, answers);
}
