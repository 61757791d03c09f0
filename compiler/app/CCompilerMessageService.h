#pragma once

#include "CMessageBoxService.h"

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QUrl;

// The Compiler window's boxes and the pages it opens in the desktop's
// browser, in one replaceable object, so tests answer without either.
class CCompilerMessageService : public CMessageBoxService
{
public:
    // False when no browser could be started for it.
    virtual bool OpenUrl(const QUrl& url);
    // The About box, modal.
    virtual void ShowAbout(QWidget* pParent);
    // Runs a dialog of the window modally; its exec() result.
    virtual int RunDialog(QDialog& dialog);
    // Pops the menu up at the global position; the action chosen, or null.
    virtual QAction* RunMenu(QMenu& menu, const QPoint& ptGlobal);
    // The folder chooser; empty when cancelled.
    virtual QString ChooseFolder(QWidget* pParent, const QString& strTitle);
};
