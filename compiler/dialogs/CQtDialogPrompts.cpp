/*
 * Puts the prompts on screen through Qt's static dialog functions, each of which blocks until the
 * user closes its box. No state is kept between calls, so a cancel shows only in what the call
 * returns.
 */
#include "dialogs/CQtDialogPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

void CQtDialogPrompts::Warn(QWidget* pParent, const QString& strTitle, const QString& strText)
{
    QMessageBox::warning(pParent, strTitle, strText, QMessageBox::Ok);
}

QString CQtDialogPrompts::ChoosePath(QWidget* pParent, EChoose eKind, const QString& strTitle,
                                     const QString& strStart)
{
    if (eKind == EChoose::Folder)
        return QFileDialog::getExistingDirectory(pParent, strTitle, strStart, QFileDialog::ShowDirsOnly);
    return QFileDialog::getOpenFileName(pParent, strTitle, strStart);
}

bool CQtDialogPrompts::AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel,
                               const QString& strDefault, QString& strAnswer)
{
    bool bOk = false;
    // A cancel also overwrites strAnswer, with an empty string, so callers must go by the returned
    // flag.
    strAnswer = QInputDialog::getText(pParent, strTitle, strLabel, QLineEdit::Normal, strDefault, &bOk,
                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    return bOk;
}
