#include "app/CompilerMain.h"

#include "CApplication.h"
#include "app/CompilerSwitches.h"
#include "app/ConsolePipeClient.h"
#include "app/DisplayCheck.h"
#include "app/MainWindow.h"
#include "batch/BatchCompile.h"
#include "services/CompilerSurfaceFormat.h"
#include "services/ConsoleOutput.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
QtMessageHandler g_previousHandler = nullptr;

// While the application object is built, a fatal message of Qt (no
// platform could be started) ends the run with a message and 1 instead of
// an abort.
void StartupMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strMessage)
{
    if (eType == QtFatalMsg)
    {
        const std::string strText =
            "<fatal>The Compiler could not start its window system: " + strMessage.toStdString() + "\n";
        WriteConsoleText(strText.c_str());
        std::_Exit(1);
    }
    if (g_previousHandler != nullptr)
        g_previousHandler(eType, context, strMessage);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(eType, context, strMessage)));
}

SCompileRequest RequestOf(const SCompilerSwitches& switches)
{
    SCompileRequest request;
    request.m_strSettingsPath = switches.m_strSettingsPath;
    request.m_bExport = switches.m_bExport;
    request.m_strExporterName = switches.m_strExporterName;
    request.m_bSkipTextures = switches.m_bSkipTextures;
    return request;
}

int RunInteractive(CApplication& application, MainWindow& window, const SCompilerSwitches& switches)
{
    window.ShowRestored();
    window.repaint();
    if (!switches.m_strSettingsPath.empty())
        window.OpenSettingsFile(switches.m_strSettingsPath);
    return application.exec();
}
} // namespace

int CompilerMain(int nArgc, char** apArgv)
{
    // Before anything prints.
    if (ConnectStandardOutputToConsolePipe())
        std::ios::sync_with_stdio(true);
    SCompilerSwitches switches = ParseCompilerSwitches(nArgc, apArgv);
    // The window makes the application folder current before it opens the
    // file: a relative path names the file from where the user started.
    if (!switches.m_strSettingsPath.empty())
        switches.m_strSettingsPath = QFileInfo(QString::fromLocal8Bit(switches.m_strSettingsPath.c_str()))
                                         .absoluteFilePath()
                                         .toLocal8Bit()
                                         .toStdString();
    // Mesa reads this when it loads, which the application object may do.
    if (switches.m_bForceSoftware)
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

    const std::string strNoDisplay = MissingDisplayMessage(nArgc, apArgv);
    if (!strNoDisplay.empty())
    {
        WriteConsoleText(strNoDisplay.c_str());
        return 1;
    }

    int nExitCode = 0;
    {
        // The application makes the shared GL context from the default
        // format: set later, Qt warns that contexts may not share.
        ApplyCompilerSurfaceFormat(switches.m_bForceSoftware);
        g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
        CApplication application(nArgc, apArgv, "VerdaxionCompiler");
        qInstallMessageHandler(g_previousHandler);
        if (switches.IsBatch())
            nExitCode = RunBatchCompile(RequestOf(switches), switches.m_bForceSoftware).m_nExitCode;
        else
        {
            MainWindow window(nullptr, true, switches.m_bForceSoftware);
            nExitCode = RunInteractive(application, window, switches);
        }
        std::ios::sync_with_stdio(true);
        std::fflush(stdout);
    }
    return nExitCode;
}
