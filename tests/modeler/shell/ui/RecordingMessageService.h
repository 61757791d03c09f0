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

    QMessageBox::StandardButton m_eAnswer = QMessageBox::Ok;
    std::vector<SMessage> m_vMessages;
    std::vector<int> m_vExitCodes;
    int m_nOpenFileQuestions = 0;
};
