/*
 * Reads the arguments in one pass from left to right, so a later switch overrides an earlier one.
 * Compile and export exclude each other: "-exportraw -compile" ends with compile set, export
 * cleared and the exporter name still "raw". Unknown switches are ignored.
 */
#include "app/CompilerSwitches.h"

#include <cstring>

SCompilerSwitches ParseCompilerSwitches(int nArgc, const char* const* apArgv)
{
    SCompilerSwitches switches;
    for (int nArgument = 1; nArgument < nArgc; ++nArgument)
    {
        const char* pArgument = apArgv[nArgument];
        if (pArgument == nullptr || pArgument[0] == '\0')
            continue;
        if (std::strcmp(pArgument, "-compile") == 0)
        {
            switches.m_bCompile = true;
            switches.m_bExport = false;
        }
        else if (std::strcmp(pArgument, "-exportraw") == 0)
        {
            switches.m_strExporterName = "raw";
            switches.m_bExport = true;
            switches.m_bCompile = false;
        }
        else if (std::strcmp(pArgument, "-export") == 0)
        {
            // The increment consumes the name, so the loop does not take it for the settings path.
            // A trailing -export leaves the name unchanged.
            if (nArgument + 1 < nArgc && apArgv[nArgument + 1] != nullptr)
                switches.m_strExporterName = apArgv[++nArgument];
            switches.m_bExport = true;
            switches.m_bCompile = false;
        }
        else if (std::strcmp(pArgument, "-forcesoftware") == 0)
            switches.m_bForceSoftware = true;
        else if (std::strcmp(pArgument, "-skiptextures") == 0)
            switches.m_bSkipTextures = true;
        else if (pArgument[0] != '-')
            switches.m_strSettingsPath = pArgument;
    }
    return switches;
}
