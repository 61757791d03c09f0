#include "app/MainWindow.h"

bool MainWindow::CompileAndExport(bool bExport, const std::string& strExporterName, bool bSkipTextures)
{
    (void)bExport;
    (void)strExporterName;
    (void)bSkipTextures;
    return true;
}

bool MainWindow::OpenSettingsFile(const std::string& strPath)
{
    m_document.New();
    if (m_document.LoadFile(strPath))
        return true;
    m_document.New();
    return false;
}
