/*
 * Supplies defaults for a host without these services: a null dialog, an empty path that reads as
 * cancelled, and a compile that reports success.
 */
#include "shell/TreeWindowShell.h"

#include "imagetools/ExportOptionsDialog.h"

std::unique_ptr<ExportOptionsDialog> CTreeWindowShell::CreateExportDialog()
{
    return nullptr;
}

std::string CTreeWindowShell::GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                              const std::string& strProposed)
{
    (void)strCaption;
    (void)strFilter;
    (void)strProposed;
    return std::string();
}

bool CTreeWindowShell::CompileTree(const std::string& strPath, std::string& strError)
{
    (void)strPath;
    // Drops any reason left from an earlier call.
    strError.clear();
    return true;
}
