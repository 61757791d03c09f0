// Exporter descriptors: ReadExporterDescriptor of a .vme file written from
// the input bytes (plain or gzip-compressed XML).

#include "FuzzInput.h"
#include "RecordingSysApp.h"
#include "export/ExporterDescriptors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static RecordingSysApp s_app;
    const std::string strPath = fuzz::WriteScratchFile("input.vme", pData, nSize);
    SExporterDescriptor descriptor;
    ReadExporterDescriptor(strPath, descriptor);
    s_app.ClearRecords();
    return 0;
}
