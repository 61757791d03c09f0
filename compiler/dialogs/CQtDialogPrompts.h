#pragma once

#include "dialogs/IDialogPrompts.h"

// The prompts as Qt's own boxes and choosers, each with a title bar and a
// system menu only.
class CQtDialogPrompts : public IDialogPrompts
{
public:
    void Warn(QWidget* pParent, const QString& strTitle, const QString& strText) override;
    QString ChoosePath(QWidget* pParent, EChoose eKind, const QString& strTitle, const QString& strStart) override;
    bool AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel, const QString& strDefault,
                 QString& strAnswer) override;
};
