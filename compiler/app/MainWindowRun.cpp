/*
 * Loads a settings file into a fresh document, leaving a new one on failure.
 */
#include "app/MainWindow.h"

bool MainWindow::OpenSettingsFile(const std::string& strPath)
{
    m_document.New();
    if (m_document.LoadFile(strPath))
        return true;
    m_document.New();
    return false;
}
