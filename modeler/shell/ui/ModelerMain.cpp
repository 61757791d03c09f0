#include "shell/ui/ModelerMain.h"

#include "CApplication.h"
#include "assets/gl/LoadModelDisplayList.h"
#include "gl/ZelGlRenderers.h"
#include "view/gl/ModelerGlRenderers.h"
#include "shell/ModelerCommandLine.h"
#include "shell/ModelerMessageHandler.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/CMainWindowCommandLine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const char* const kApplicationName = "VerdaxionModeler7";

void PrintError(const std::string& strText)
{
    std::fputs(strText.c_str(), stderr);
    std::fflush(stderr);
}

// Relative to the folder the program was started in: the window's theme
// may change the current folder later.
void MakeAbsolute(std::string& strPath)
{
    if (!strPath.empty())
        strPath = QFileInfo(QString::fromLocal8Bit(strPath.c_str())).absoluteFilePath().toLocal8Bit().toStdString();
}

// A batch run needs no screen: without one it runs on Qt's offscreen
// platform instead of failing to start.
void UseOffscreenPlatformWithoutDisplay()
{
    if (std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("DISPLAY") != nullptr ||
        std::getenv("WAYLAND_DISPLAY") != nullptr)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

bool IsReadableFile(const std::string& strPath)
{
    const QFileInfo info(QString::fromLocal8Bit(strPath.c_str()));
    return info.isFile() && info.isReadable();
}

// The jobs draw in OpenGL views, which Qt's offscreen platform cannot give:
// without a display they would crash.
bool CanDrawViews(const char* pOption)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return true;
    PrintError(std::string("<verdaxion error> Option '") + pOption + "' draws with OpenGL and needs a display.\n");
    return false;
}

int RunRawExport(MainWindow& window, const SModelerCommandLine& commandLine)
{
    if (commandLine.m_strModelPath.empty())
    {
        PrintError("<verdaxion error> Option '-export_raw' needs a model file to export.\n");
        return 1;
    }
    // The document and the export print their own reasons.
    if (!window.OpenFile(QString::fromLocal8Bit(commandLine.m_strModelPath.c_str())))
        return 1;
    if (!window.GetCommandLine().ComputeCommandLineTree())
    {
        PrintError("<verdaxion error> The model [" + commandLine.m_strModelPath + "] could not be computed.\n");
        return 1;
    }
    const QString strRawFile = QString::fromLocal8Bit(commandLine.m_strRawFile.c_str());
    return window.GetCommandLine().ExportCommandLineTree(strRawFile, true) ? 0 : 1;
}
} // namespace

int ModelerMain(int nArgc, char** apArgv)
{
    return ModelerMain(nArgc, apArgv, nullptr);
}

int ModelerMain(int nArgc, char** apArgv, CTreeWindowFactory* pFactory)
{
    qInstallMessageHandler(ModelerMessageHandler);
    SModelerCommandLine commandLine = ParseModelerCommandLine(nArgc, apArgv);
    if (commandLine.m_bExit)
    {
        PrintError(commandLine.m_strMessage);
        return commandLine.m_nExitCode;
    }
    for (std::string* pPath : {&commandLine.m_strModelPath, &commandLine.m_strRawFile,
                               &commandLine.m_strStoreFolder, &commandLine.m_strJobFile})
        MakeAbsolute(*pPath);

    // Neither job waits for a box: both end here with a message.
    if (commandLine.m_bDatabaseImages && !IsReadableFile(commandLine.m_strJobFile))
    {
        PrintError("<verdaxion error> The job file [" + commandLine.m_strJobFile + "] cannot be read.\n");
        return 1;
    }
    if (!commandLine.m_bShowWindow || commandLine.m_bStoreProcess || commandLine.m_bDatabaseImages)
        UseOffscreenPlatformWithoutDisplay();

    CApplication application(nArgc, apArgv, kApplicationName);
    if (commandLine.m_bDatabaseImages || commandLine.m_bStoreProcess)
    {
        // Both jobs draw their pictures in a tree window's view.
        InstallZelGlRenderers(LoadModelDisplayList);
        InstallModelerGlRenderers();
    }
    if (commandLine.m_bDatabaseImages)
    {
        if (!CanDrawViews("-dbimages"))
            return 1;
        // The shown window opens each record's model in its document area;
        // the job waits for no box and ends without the event loop.
        const bool bForJob = true;
        MainWindow window(true, pFactory, bForJob);
        window.show();
        return window.RunDatabaseImageJob(QString::fromLocal8Bit(commandLine.m_strJobFile.c_str()));
    }
    if (commandLine.m_bStoreProcess)
    {
        MainWindow window(false, pFactory);
        if (commandLine.m_strModelPath.empty() ||
            !window.OpenFile(QString::fromLocal8Bit(commandLine.m_strModelPath.c_str())))
        {
            PrintError("<verdaxion error> Option '-store_process' needs a model file that opens.\n");
            return 1;
        }
        if (!CanDrawViews("-store_process"))
            return 1;
        return window.StoreProcess(QString::fromLocal8Bit(commandLine.m_strStoreFolder.c_str()));
    }
    if (!commandLine.m_bShowWindow)
    {
        MainWindow window(false);
        return RunRawExport(window, commandLine);
    }

    // The views draw through these; a batch run draws nothing. Installing
    // makes no GL call: the renderers work in the views' contexts.
    InstallZelGlRenderers(LoadModelDisplayList);
    InstallModelerGlRenderers();
    MainWindow window(true, pFactory);
    window.show();
    if (!commandLine.m_strModelPath.empty())
        window.OpenFile(QString::fromLocal8Bit(commandLine.m_strModelPath.c_str()));
    return application.exec();
}
