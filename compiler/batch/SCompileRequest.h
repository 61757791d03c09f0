#pragma once

#include <string>

// What a batch run is asked to do: the settings file, and how its compiled
// trees are exported (see CompileRun::CompileAndExport).
struct SCompileRequest
{
    std::string m_strSettingsPath;
    bool m_bExport = false;
    std::string m_strExporterName; // "raw" compiles only and keeps the raw files
    bool m_bSkipTextures = false;
};
