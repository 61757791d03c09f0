#pragma once

#include <string>

// What the Modeler's command line asks for. Options match whole and case
// sensitive.
struct SModelerCommandLine
{
    bool m_bShowWindow = true;  // cleared by "-export_raw"
    std::string m_strModelPath; // every bare argument; the last one wins
    bool m_bRawExport = false;  // "-export_raw <file>"
    std::string m_strRawFile;
    bool m_bStoreProcess = false; // "-store_process <folder>"
    std::string m_strStoreFolder;
    bool m_bDatabaseImages = false; // "-dbimages <job file>"
    std::string m_strJobFile;

    // "-h" or an option without its value: the process ends at once with
    // m_nExitCode after m_strMessage is written to standard error.
    bool m_bExit = false;
    int m_nExitCode = 0;
    std::string m_strMessage;
};

// The arguments after the program name, left to right. "-dbimages" takes the
// next argument as its job file and ends the reading; "-randomize",
// "-property_edit", "-remote", any other word beginning with '-' and empty
// words are ignored. The values of "-export_raw" and "-store_process" are
// never taken for the model path.
SModelerCommandLine ParseModelerCommandLine(int nArgc, const char* const* apArgv);
