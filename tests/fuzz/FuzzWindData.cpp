// Wind data files: CFan::ImportWindData of a .vqd file written from the
// input bytes (plain or gzip-compressed XML), chosen through the file
// dialogs, into a fan of an empty model. The model and the fan are built
// once for the run (building them is most of the work of an input, and an
// import touches only the fan); the fan goes back to its defaults before
// every input, so that each one meets the same fan.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "document/TreeDocument.h"
#include "wind/FileDialogs.h"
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
    // The host first, so that it outlives the model at exit.
    FuzzHost& host = FuzzHost::Get();
    static FuzzFileDialogs s_dialogs;
    static CTreeDocument s_document;
    static CFan s_fan(&s_document.GetTreeModel().GetWindModel());
    FileDialogs::Install(&s_dialogs);
    s_dialogs.m_strPath = fuzz::WriteScratchFile("input.vqd", pData, nSize);
    host.m_pDocument = &s_document;
    host.m_pActiveDisplaySystem = &s_document;
    s_fan.ResetToDefaults();
    s_fan.ImportWindData();
    host.m_pActiveDisplaySystem = nullptr;
    host.m_pDocument = nullptr;
    host.ClearRecords();
    return 0;
}
