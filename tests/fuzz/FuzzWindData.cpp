// Wind data files: CFan::ImportWindData of a .vqd file written from the
// input bytes (plain or gzip-compressed XML), chosen through the file
// dialogs, into the fan of the active model.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "document/TreeDocument.h"
#include "shell/FileDialogs.h"
#include "wind/CFan.h"

#include <cstdint>
#include <string>

namespace
{
// The main window's dialogs: every open answers the file of the input.
class FuzzFileDialogs : public FileDialogs
{
public:
    std::string GetSaveFileName(const char*, const char*) override { return std::string(); }
    std::string GetOpenFileName(const char*, const char*) override { return m_strPath; }
    std::string GetOpenFileNameIn(const char*, const char*, const std::string&) override { return m_strPath; }

    std::string m_strPath;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static FuzzFileDialogs s_dialogs;
    FileDialogs::Install(&s_dialogs);
    FuzzHost& host = FuzzHost::Get();
    s_dialogs.m_strPath = fuzz::WriteScratchFile("input.vqd", pData, nSize);
    {
        CTreeDocument document;
        host.m_pDocument = &document;
        host.m_pActiveDisplaySystem = &document;
        if (CFan* pFan = document.GetTreeModel().GetFan())
            pFan->ImportWindData();
        host.m_pActiveDisplaySystem = nullptr;
        host.m_pDocument = nullptr;
    }
    host.ClearRecords();
    return 0;
}
