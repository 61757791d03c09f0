#pragma once

#include <string>

// What the Compiler's command line asks for. Switches match whole and case
// sensitive; other words beginning with '-' are ignored, any other non-empty
// word names the settings file (the last one counts).
struct SCompilerSwitches
{
    bool m_bCompile = false;       // "-compile"
    bool m_bExport = false;        // "-export <name>", "-exportraw"
    std::string m_strExporterName; // "raw" for "-exportraw"
    bool m_bForceSoftware = false; // "-forcesoftware"
    bool m_bSkipTextures = false;  // "-skiptextures"
    std::string m_strSettingsPath;

    // A batch run: compile or export was asked for.
    bool IsBatch() const { return m_bCompile || m_bExport; }
};

// The arguments after the program name, in order. "-compile", "-export" and
// "-exportraw" each clear the other request, so the last of them decides.
// "-export" takes the next word as the exporter name, whatever it is; as the
// last word it keeps the name an earlier switch gave.
SCompilerSwitches ParseCompilerSwitches(int nArgc, const char* const* apArgv);
