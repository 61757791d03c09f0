#pragma once

#include "dialogs/IDialogPrompts.h"

#include <QApplication>
#include <QString>

#include <vector>

// Answers a dialog's boxes and choosers from settable fields and records
// what was asked, with whether the wait cursor was up at the time.
class RecordingPrompts : public IDialogPrompts
{
public:
    struct SWarning
    {
        QString m_strTitle;
        QString m_strText;
        bool m_bWaitCursor;
    };
    struct SChoice
    {
        EChoose m_eKind;
        QString m_strTitle;
        QString m_strStart;
    };

    void Warn(QWidget* /*pParent*/, const QString& strTitle, const QString& strText) override
    {
        m_vWarnings.push_back({strTitle, strText, QApplication::overrideCursor() != nullptr});
    }
    QString ChoosePath(QWidget* /*pParent*/, EChoose eKind, const QString& strTitle, const QString& strStart) override
    {
        m_vChoices.push_back({eKind, strTitle, strStart});
        return m_strChosenPath;
    }
    bool AskText(QWidget* /*pParent*/, const QString& strTitle, const QString& strLabel, const QString& strDefault,
                 QString& strAnswer) override
    {
        m_vQuestions.push_back(strTitle + "|" + strLabel + "|" + strDefault);
        strAnswer = m_bAnswerName ? m_strName : QString();
        return m_bAnswerName;
    }

    std::vector<SWarning> m_vWarnings;
    std::vector<SChoice> m_vChoices;
    std::vector<QString> m_vQuestions;
    QString m_strChosenPath;
    bool m_bAnswerName = true; // false: the name question is cancelled
    QString m_strName;
};
