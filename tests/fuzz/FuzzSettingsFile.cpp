// The Compiler's settings file: CSettingsDocument::LoadFile of a file written
// from the input bytes (plain or gzip-compressed XML), every settings object,
// atlas, atlas texture and tree element included.

#include "FuzzInput.h"
#include "RecordingSysApp.h"
#include "settings/CSettingsDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static RecordingSysApp s_app;
    const std::string strPath = fuzz::WriteScratchFile("input.vqs", pData, nSize);
    {
        CSettingsDocument document;
        document.LoadFile(strPath);
    }
    s_app.ClearRecords();
    return 0;
}
