/*
 * Shows a message in a modal box, blocking until it is closed, and ends the process on request.
 */
#include "CMessageBoxService.h"

#include <cstdio>
#include <cstdlib>

CMessageBoxService::~CMessageBoxService() = default;

QMessageBox::StandardButton CMessageBoxService::Show(QWidget* pParent, const SMessage& message)
{
    QMessageBox box(message.eIcon, message.strTitle, message.strText, message.buttons, pParent);
    if (!message.strDetails.isEmpty())
        box.setDetailedText(message.strDetails);
    if (!message.strInformative.isEmpty())
        box.setInformativeText(message.strInformative);
    // Without a parent the box would be modal to nothing.
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void CMessageBoxService::Exit(int nCode)
{
    // Written out before std::exit runs exit handlers and static destructors, so the output
    // survives a crash in one of them.
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(nCode);
}
