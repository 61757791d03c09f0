#pragma once

#include "shell/ui/CMessageService.h"

#include <QMessageBox>

#include <vector>

// Records every box instead of showing it and answers with a fixed button;
// an exit is recorded, not performed.
class RecordingMessageService : public CMessageService
{
public:
    QMessageBox::StandardButton Show(QWidget* pParent, const SMessage& message) override
    {
        (void)pParent;
        m_vMessages.push_back(message);
        return m_eAnswer;
    }
    void Exit(int nCode) override { m_vExitCodes.push_back(nCode); }
    QString AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter) override
    {
        (void)pParent;
        (void)strCaption;
        (void)strFilter;
        ++m_nOpenFileQuestions;
        return {};
    }

    int Choose(QWidget* pParent, const SMessage& message, const std::vector<SButton>& buttons) override
    {
        (void)pParent;
        m_vMessages.push_back(message);
        m_vChoices.push_back(buttons);
        return m_nChoice;
    }
    bool AskText(QWidget* pParent, const QString& strTitle, const QString& strLabel, QString& strText) override
    {
        (void)pParent;
        m_vTextQuestions.push_back({strTitle, strLabel, strText});
        if (m_bTextAnswered)
            strText = m_strTextAnswer;
        return m_bTextAnswered;
    }

    QMessageBox::StandardButton m_eAnswer = QMessageBox::Ok;
    // Choose answers this index; AskText this text (or cancels).
    int m_nChoice = -1;
    std::vector<std::vector<SButton>> m_vChoices;
    bool m_bTextAnswered = true;
    QString m_strTextAnswer;
    // Title, label and proposed text of every text question.
    std::vector<std::vector<QString>> m_vTextQuestions;
    std::vector<SMessage> m_vMessages;
    std::vector<int> m_vExitCodes;
    int m_nOpenFileQuestions = 0;
};
