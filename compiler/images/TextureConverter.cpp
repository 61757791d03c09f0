/*
 * Turns a finished DDS file into a console texture by running an outside program, then deletes the
 * DDS file. ConvertDdsFile drives it: it gathers the application folder and the environment, lets
 * TextureConverterCommand build the command from those strings alone, runs it through
 * RunConverter, and reports the outcome once the process has ended. An empty program name in the
 * command is the sign that there is nothing to run.
 */
#include "images/TextureConverter.h"

#include "ZelSysApp.h"
#include "images/ImagePaths.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace
{
const char* const kCafeRootVariable = "CAFE_ROOT";

// Failed covers both a crash and an exit code other than 0; NotStarted means that no process ever
// ran.
enum class EConverterRun
{
    Succeeded,
    NotStarted,
    Failed
};

struct SConverterOutcome
{
    EConverterRun m_eRun = EConverterRun::NotStarted;
    int m_nExitCode = 0;
};

SConverterOutcome RunConverter(const STextureConverterCommand& command)
{
    QStringList arguments;
    for (const std::string& strArgument : command.m_vArguments)
        arguments << QString::fromStdString(strArgument);

    SConverterOutcome outcome;
    QProcess process;
    // Both output streams go into one buffer that is neither read nor printed, so a converter's
    // own messages do not reach the console.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(command.m_strProgram), arguments, QIODevice::ReadOnly);
    // A timeout of -1 means no limit. On failure the outcome still holds its initial NotStarted.
    if (!process.waitForStarted(-1))
        return outcome;
    process.waitForFinished(-1);
    outcome.m_nExitCode = process.exitCode();
    // The exit code means something only after a normal exit, so a crash counts as failed even if
    // the code reads 0.
    outcome.m_eRun = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? EConverterRun::Succeeded
                                                                                              : EConverterRun::Failed;
    return outcome;
}
} // namespace

bool IsConsoleTextureFormat(const std::string& strUpperExtension)
{
    return strUpperExtension == "GTF" || strUpperExtension == "GXT" || strUpperExtension == "GTX" ||
           strUpperExtension == "GNF";
}

STextureConverterCommand TextureConverterCommand(const std::string& strUpperExtension,
                                                 const std::string& strAppDirectory,
                                                 const std::string& strDestination, const std::string& strDdsFile,
                                                 const std::string& strCafeRoot)
{
    const std::string strToolFolder = strAppDirectory + "/../win32/";
    // The output name is rebuilt with a lower-case extension: "a/b.GNF" gives "a/b.gnf".
    const std::string strBase = PathWithoutExtension(strDestination);
    STextureConverterCommand command;
    if (strUpperExtension == "GTF")
    {
        command.m_strProgram = strToolFolder + "dds2gtf";
        command.m_vArguments = {strDdsFile};
    }
    else if (strUpperExtension == "GXT")
    {
        command.m_strProgram = strToolFolder + "psp2gxt";
        command.m_vArguments = {"-i", strDdsFile, "-o", strBase + ".gxt"};
    }
    else if (strUpperExtension == "GTX")
    {
        // Without a root the arguments are still filled in, so a caller must test the program for
        // being empty before running the command.
        if (!strCafeRoot.empty())
            command.m_strProgram = strCafeRoot + "/system/bin/win32/TexConv2";
        command.m_vArguments = {"-i", strDdsFile, "-o", strBase + ".gtx", "-endianbugfix"};
    }
    else if (strUpperExtension == "GNF")
    {
        command.m_strProgram = strToolFolder + "orbis-image2gnf";
        command.m_vArguments = {"-s", "RLL_GLL_BLL_ALL", "-i", strDdsFile, "-o", strBase + ".gnf", "-f", "Auto"};
    }
    return command;
}

bool ConvertDdsFile(const std::string& strUpperExtension, const std::string& strDestination,
                    const std::string& strDdsFile)
{
    if (!IsConsoleTextureFormat(strUpperExtension))
        return false;
    ZelSysApp* pApp = ZelSysApp::Instance();
    const std::string strAppDirectory = pApp != nullptr ? pApp->GetAppDirectory() : std::string();
    // An unset variable reads as an empty string, the same as one set to nothing.
    const std::string strCafeRoot = qEnvironmentVariable(kCafeRootVariable).toStdString();
    const STextureConverterCommand command =
        TextureConverterCommand(strUpperExtension, strAppDirectory, strDestination, strDdsFile, strCafeRoot);

    SConverterOutcome outcome;
    if (!command.m_strProgram.empty())
    {
        // Converters run one at a time. Nothing inside prints: the console
        // may take the same critical section.
#pragma omp critical
        outcome = RunConverter(command);
    }
    // Comes after the converter has ended, since that reads this file, and also runs when there
    // was no converter to start.
    QFile::remove(QString::fromStdString(strDdsFile));

    if (command.m_strProgram.empty())
        ZelPrintf(pApp, "<error>Could not launch TexConv2. Is the environment variable \"CAFE_ROOT\" set correctly?");
    else if (outcome.m_eRun == EConverterRun::NotStarted)
        ZelPrintf(pApp, "<error>Could not run the texture converter [%s] for [%s].\n", command.m_strProgram.c_str(),
                  strDestination.c_str());
    else if (outcome.m_eRun == EConverterRun::Failed)
        ZelPrintf(pApp, "<error>The texture converter [%s] failed on [%s] (exit code %d).\n",
                  command.m_strProgram.c_str(), strDestination.c_str(), outcome.m_nExitCode);
    return outcome.m_eRun == EConverterRun::Succeeded;
}
