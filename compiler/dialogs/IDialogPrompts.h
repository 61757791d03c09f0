#pragma once

#include <QString>

class QWidget;

// The boxes and choosers a dialog asks the user through. The main window
// hands in its own; tests answer without showing anything.
class IDialogPrompts
{
public:
    enum class EChoose
    {
        Folder,
        File
    };

    virtual ~IDialogPrompts() = default;

    // A warning box with an OK button.
    virtual void Warn(QWidget* pParent, const QString& strTitle, const QString& strText) = 0;
    // A folder or an existing file; empty when cancelled.
    virtual QString ChoosePath(QWidget* pParent, EChoose eKind, const QString& strTitle, const QString& strStart) = 0;
    // A line of text; false when cancelled.
    virtual bool AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel,
                         const QString& strDefault, QString& strAnswer) = 0;
};
