/*
 * Reads the arguments in one pass into a SModelerCommandLine and acts on none of them. An option
 * with a value consumes the next word, and unknown options fall through the chain unnoticed. Help
 * and missing values return early through Exit, with the text left for the caller to print.
 */
#include "shell/ModelerCommandLine.h"

#include <cstring>

namespace
{
// What exit(-1) leaves the parent.
constexpr int kExitCode = 255;

std::string UsageText(const char* pProgram)
{
    const std::string strProgram = pProgram != nullptr ? pProgram : "";
    return "usage: " + strProgram + " [options]\n\n" + "options:\n\n" +
           "yourfilehere.vpm\t\t\t\tfilename of .vpm file to open.\n" + "-h\t\t\t\t\t\tthis help message.\n" + "\n" +
           "example:\n\n" + strProgram + " Palm_RT.vpm\n\n";
}

// Works on a copy, so the result keeps what was parsed before the stop. Help ends with the same
// code 255 as an error.
SModelerCommandLine Exit(SModelerCommandLine commandLine, const std::string& strMessage)
{
    commandLine.m_bExit = true;
    commandLine.m_nExitCode = kExitCode;
    commandLine.m_strMessage = strMessage;
    return commandLine;
}
} // namespace

SModelerCommandLine ParseModelerCommandLine(int nArgc, const char* const* apArgv)
{
    SModelerCommandLine commandLine;
    for (int nArgument = 1; nArgument < nArgc; ++nArgument)
    {
        const char* pArgument = apArgv[nArgument];
        if (pArgument == nullptr || pArgument[0] == '\0')
            continue;
        // Only presence counts: "-export_raw -h" takes "-h" as the file name.
        const bool bHasValue = nArgument + 1 < nArgc && apArgv[nArgument + 1] != nullptr;
        if (std::strcmp(pArgument, "-export_raw") == 0)
        {
            // Cleared before the value check, so the error result hides the window too.
            commandLine.m_bShowWindow = false;
            if (!bHasValue)
                return Exit(commandLine, "<verdaxion error> Option '-export_raw' must be followed by a filename.\n");
            commandLine.m_bRawExport = true;
            // The increment skips the value: "-export_raw out.raw Palm.vpm" gives raw file
            // "out.raw" and model "Palm.vpm".
            commandLine.m_strRawFile = apArgv[++nArgument];
        }
        else if (pArgument[0] != '-')
            commandLine.m_strModelPath = pArgument;
        else if (std::strcmp(pArgument, "-dbimages") == 0)
        {
            commandLine.m_bDatabaseImages = true;
            // A missing job file is no error here; the name just stays empty.
            if (bHasValue)
                commandLine.m_strJobFile = apArgv[nArgument + 1];
            break;
        }
        else if (std::strcmp(pArgument, "-store_process") == 0)
        {
            if (!bHasValue)
                return Exit(commandLine,
                            "<verdaxion error> Option '-store_process' must be followed by an output folder name.\n");
            commandLine.m_bStoreProcess = true;
            commandLine.m_strStoreFolder = apArgv[++nArgument];
        }
        else if (std::strcmp(pArgument, "-h") == 0)
            return Exit(commandLine, UsageText(apArgv[0]));
    }
    return commandLine;
}
