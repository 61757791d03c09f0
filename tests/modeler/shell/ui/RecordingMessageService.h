#pragma once

#include "shell/ui/CMessageService.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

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
        const size_t nIndex = m_vMessages.size() - 1;
        return nIndex < m_vAnswers.size() ? m_vAnswers[nIndex] : m_eAnswer;
    }
    void Exit(int nCode) override { m_vExitCodes.push_back(nCode); }
    // The file dialogs record their caption, start and filter and answer
    // the next scripted list of paths (nothing once the script is used up).
    QString AskSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                            const QString& strFilter, QString* pSelectedFilter, QFileDialog::Options options) override
    {
        (void)pSelectedFilter;
        const QStringList answer = AnswerFileQuestion(pParent, strCaption, strStart, strFilter, options);
        return answer.isEmpty() ? QString() : answer.first();
    }
    QString AskOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strStart,
                            const QString& strFilter, QFileDialog::Options options) override
    {
        ++m_nOpenFileQuestions;
        const QStringList answer = AnswerFileQuestion(pParent, strCaption, strStart, strFilter, options);
        return answer.isEmpty() ? QString() : answer.first();
    }
    QStringList AskOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                 const QString& strFilter, QFileDialog::Options options) override
    {
        ++m_nOpenFileQuestions;
        return AnswerFileQuestion(pParent, strCaption, strStart, strFilter, options);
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

    struct SFileQuestion
    {
        QString strCaption;
        QString strStart;
        QString strFilter;
    };
    std::vector<SFileQuestion> m_vFileQuestions;
    std::vector<QStringList> m_vFileAnswers;

    QMessageBox::StandardButton m_eAnswer = QMessageBox::Ok;
    // The answers of the first boxes in order; m_eAnswer after them.
    std::vector<QMessageBox::StandardButton> m_vAnswers;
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

private:
    QStringList AnswerFileQuestion(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                   const QString& strFilter, QFileDialog::Options options)
    {
        (void)pParent;
        (void)options;
        m_vFileQuestions.push_back({strCaption, strStart, strFilter});
        const size_t nIndex = m_vFileQuestions.size() - 1;
        return nIndex < m_vFileAnswers.size() ? m_vFileAnswers[nIndex] : QStringList();
    }
};
