#pragma once

#include "wind/FileDialogs.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class CMessageService;
class QWidget;
class ZelSysApp;

// The Modeler's file dialogs, through the main window's message service:
// each starts in the folder last used with its filter (see CFolderMemory)
// and remembers the chosen file's folder. A batch application never asks:
// every answer is empty. While one is open the idle loop does not animate.
class CMainWindowFileDialogs : public FileDialogs
{
public:
    // pWindow parents the dialogs of the FileDialogs requests.
    CMainWindowFileDialogs(ZelSysApp& app, QWidget* pWindow, std::function<CMessageService&()> fnMessages);

    // Empty when cancelled.
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strStartPath, QString* pSelectedFilter = nullptr,
                            QFileDialog::Options options = {});
    QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                 const QString& strStartPath, QFileDialog::Options options = {});
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strStartFile);
    bool IsFileDialogOpen() const { return m_bFileDialogOpen; }

    std::string GetSaveFileName(const char* pTitle, const char* pFilter) override;
    std::string GetOpenFileName(const char* pTitle, const char* pFilter) override;
    std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStartPath) override;
    std::vector<std::string> GetOpenFileNames(const char* pTitle, const char* pFilter) override;

private:
    // Runs fnAsk with the dialog's start and remembers the folder of the
    // first path chosen; nothing in batch mode.
    QStringList AskInRememberedFolder(const QString& strFilter, const QString& strStartPath, bool bSave,
                                      const std::function<QStringList(const QString&)>& fnAsk);

    ZelSysApp& m_app;
    QWidget* m_pWindow;
    std::function<CMessageService&()> m_fnMessages;
    bool m_bFileDialogOpen = false;
};
