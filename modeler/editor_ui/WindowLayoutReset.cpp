/*
 * Defines the layout's settings keys and the dialog sequence that removes them. Nothing in the
 * store changes until the question is answered with OK.
 */
#include "WindowLayoutReset.h"

#include "CMessageBoxService.h"

#include <QCoreApplication>
#include <QSettings>

namespace WindowLayoutKeys
{
const char* const kGeometry = "MainWindow/Geometry";
const char* const kWidth = "MainWindow/Width";
const char* const kHeight = "MainWindow/Height";
const char* const kMaximized = "MainWindow/Maximized";
}

bool AskAndResetWindowLayout(QWidget* pParent, CMessageBoxService& messages, QSettings& store)
{
    // Both windows' class is MainWindow: the texts keep their translation context.
    const char* const pContext = "MainWindow";
    CMessageBoxService::SMessage question;
    question.eIcon = QMessageBox::Question;
    question.strTitle = QCoreApplication::translate(pContext, "Reset Layout");
    question.strText = QCoreApplication::translate(
        pContext, "This will reset all docking bars to their original location. Are you sure you wish to continue?");
    question.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    // Cancel and any other answer than OK end here, with the keys still in place.
    if (messages.Show(pParent, question) != QMessageBox::Ok)
        return false;
    using namespace WindowLayoutKeys;
    // Removing a key that was not stored does nothing, so a partly saved layout needs no special
    // case.
    for (const char* pKey : {kGeometry, kWidth, kHeight, kMaximized})
        store.remove(QString::fromLatin1(pKey));
    CMessageBoxService::SMessage info;
    info.strTitle = QCoreApplication::translate(pContext, "Reset Layout");
    info.strText = QCoreApplication::translate(pContext, "Restart the application for the changes to take effect.");
    // The answer is ignored: the keys are already gone, so the result is true either way.
    messages.Show(pParent, info);
    return true;
}
