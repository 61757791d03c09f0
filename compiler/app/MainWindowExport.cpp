// The compile-and-export run of the main window.

#include "app/MainWindow.h"

#include "ZelProperty.h"
#include "compile/CCompileState.h"
#include "export/ExporterCommand.h"
#include "export/ExporterDescriptors.h"
#include "export/ExporterOutputRelay.h"
#include "export/OutputNames.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace
{
const char* const kRawExporterName = "raw";
const int kStartTimeoutMilliseconds = 5000;

// Collects the names as two parallel lists for OutputNameErrors: entry k of vTreeNames holds the
// trees of atlas k. Atlas A with trees t1 and t2 and an empty atlas B give {A, B} and {{t1, t2},
// {}}.
std::string NameErrorsOf(const CSettingsDocument& document)
{
    std::vector<std::string> vAtlasNames;
    std::vector<std::vector<std::string>> vTreeNames;
    for (const CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        vAtlasNames.push_back(pAtlas->GetName());
        // Added for an atlas without trees too, otherwise the later tree lists would slip onto the
        // wrong atlas.
        vTreeNames.emplace_back();
        for (const CSettingsTree* pTree : pAtlas->GetTrees())
            vTreeNames.back().push_back(pTree->GetName());
    }
    return OutputNameErrors(vAtlasNames, vTreeNames);
}
} // namespace

// Checks the exporter, the output folder and the names first, so a refused run ends before
// CompileAtlases. In batch mode the result covers the exporter's exit as well; in an interactive
// run true means only that the exporter was started, and its signals finish the work.
bool MainWindow::CompileAndExport(bool bExport, const std::string& strExporterName, bool bSkipTextures)
{
    // The Ctrl key and the host's setting count only in an interactive run, while bSkipTextures
    // counts in both modes.
    const bool bSkipImages =
        (!IsBatchMode() && (IsControlDown() || CCompilerHost::Current().IsImageCreationSkipped())) || bSkipTextures;
    const std::string strExportersFolder = GetAppDirectory() + "/../exporters";

    // Which exporter: a descriptor of the exporters folder, "raw" or the utility.
    bool bRawOnly = false;
    SExporterDescriptor meshExporter;
    if (bExport)
    {
        if (strExporterName == kRawExporterName)
            bRawOnly = true;
        else if (strExporterName.empty())
        {
            PrintConsole("<error>No mesh exporter was named; nothing is compiled.\n");
            return false;
        }
        else
        {
            const std::vector<SExporterDescriptor> vDescriptors = ListExporterDescriptors(strExportersFolder);
            // A negative index means that no descriptor matched, so it must be tested before it is
            // used as a subscript.
            const int nChoice = FindExporterDescriptor(vDescriptors, strExporterName);
            if (nChoice < 0)
            {
                PrintConsole(("<error>No mesh exporter named [" + strExporterName + "] was found in [" +
                              strExportersFolder + "]; nothing is compiled.\n")
                                 .c_str());
                return false;
            }
            meshExporter = vDescriptors[static_cast<size_t>(nChoice)];
        }
    }

    CSettingsGeneral& general = m_document.GetGeneral();
    const std::string strOutput = general.GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->GetString();
    if (strOutput.empty())
    {
        PrintConsole("<error>No output directory set\n");
        return false;
    }
    // Atlas and tree names become folder and file names: none may lead out.
    const std::string strNameErrors = NameErrorsOf(m_document);
    if (!strNameErrors.empty())
    {
        PrintConsole(strNameErrors.c_str());
        return false;
    }

    const bool bCompiled = CompileAtlases(bSkipImages);
    const bool bExportTrees = general.GetPropertyByNumber(CSettingsGeneral::EXPORT_TREES)->GetBool();
    // A tree whose model did not load (reported then) or whose raw file was
    // not saved fails the run; the trees that were written still go on.
    const bool bEveryTreeWritten = !bExportTrees || CountTreesNotWritten() == 0;
    // With every tree failed there is nothing to convert (an atlas without
    // trees still goes to the exporter).
    const bool bNothingToConvert = !bEveryTreeWritten && GetWrittenRawFiles().empty();
    // The order matters: StepProgress comes last and is reached only when there is something to
    // convert. Its false result ends the run here like the other cases. With three trees of which
    // one was written, the run goes on with that one file, but a batch run still returns false at
    // the end.
    if (!bCompiled || bRawOnly || !bExportTrees || bNothingToConvert ||
        !StepProgress(0, "Converting trees to output format"))
    {
        if (CCompileState::Instance().IsCancelled())
            PrintConsole("\nCompilation cancelled.\n");
        EndProgress();
        if (!IsBatchMode())
            RequestViewUpdate();
        return bCompiled && bEveryTreeWritten;
    }

    // ExportDone deletes the files in this list. It is filled only here, after the early return,
    // so a raw-only run does not hand its raw files over for removal.
    m_vRawFiles = GetWrittenRawFiles();
    const SExporterCommand command =
        bExport ? BuildMeshExporterCommand(strExportersFolder, meshExporter, m_vRawFiles)
                : BuildUtilityExporterCommand(GetAppDirectory(), m_document.GetCompile().BuildExporterSwitches(),
                                              m_document.GetTextures().IsNormalMapDxt5n(), m_vRawFiles);

    QStringList arguments;
    for (const std::string& strArgument : command.m_vArguments)
        arguments.push_back(QString::fromStdString(strArgument));
    QProcess* pProcess = new QProcess(this);
    // Stored before the start so that ExportDone finds the process even when starting it fails.
    m_pExportProcess = pProcess;
    // The exporter's writer reports failures on standard error: both reach
    // the console, in the order they were written.
    pProcess->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(pProcess, &QProcess::readyReadStandardOutput, this,
                     [this, pProcess]() { ExportOutputAvailable(pProcess); });
    pProcess->start(QString::fromStdString(command.m_strProgram), arguments, QIODevice::ReadWrite);
    // Blocks for at most five seconds. The finished and errorOccurred signals are not connected
    // yet, so a failed start is reported once, here, and not by ExportError as well.
    if (!pProcess->waitForStarted(kStartTimeoutMilliseconds))
    {
        if (bExport)
            PrintConsole(("<error>Could not start file exporter [" + meshExporter.m_strExecutable + "]\n").c_str());
        else
            PrintConsole("<error>Could not start VRT exporter\n");
        ExportDone();
        return false;
    }

    if (!IsBatchMode())
    {
        QObject::connect(pProcess, &QProcess::finished, this, [this]() { ExportDone(); });
        QObject::connect(pProcess, &QProcess::errorOccurred, this, [this]() { ExportError(); });
        return true;
    }

    // The value -1 waits without a time limit. The call after it relays output still unread before
    // the result is judged.
    pProcess->waitForFinished(-1);
    ExportOutputAvailable(pProcess);
    // An exit code has a meaning only after a normal exit, so both are tested. A normal exit with
    // code 3 is reported as "exit code 3", a crash as "a crash".
    const bool bExporterSucceeded = pProcess->exitStatus() == QProcess::NormalExit && pProcess->exitCode() == 0;
    if (!bExporterSucceeded)
        PrintConsole(("<error>The exporter [" + command.m_strProgram + "] ended with " +
                      (pProcess->exitStatus() == QProcess::NormalExit ? "exit code " + std::to_string(pProcess->exitCode())
                                                                     : std::string("a crash")) +
                      "\n")
                         .c_str());
    ExportDone();
    return bExporterSucceeded && bEveryTreeWritten;
}

void MainWindow::ExportOutputAvailable(QProcess* pProcess)
{
    if (pProcess == nullptr)
        return;
    RelayExporterOutput(*pProcess, [this](const char* pText) { PrintConsole(pText); });
}

// Ends the export on each path: success, failed start, error, cancel and window close. A second
// call finds a null process and an empty file list, so it only ends the progress again.
void MainWindow::ExportDone()
{
    if (m_pExportProcess != nullptr)
    {
        QProcess* pProcess = m_pExportProcess;
        // The member is cleared and the signals are cut before the kill, because killing the
        // process raises errorOccurred and finished, which would otherwise lead back into this
        // method.
        m_pExportProcess = nullptr;
        pProcess->disconnect(this);
        if (pProcess->state() != QProcess::NotRunning)
        {
            // The process is stopped before the raw files are removed, since it may still have
            // them open.
            pProcess->kill();
            pProcess->waitForFinished(kStartTimeoutMilliseconds);
        }
        // Deletion is deferred because this method can be running inside a signal of the same
        // process.
        pProcess->deleteLater();
    }
    for (const std::string& strPath : m_vRawFiles)
        QFile::remove(QString::fromStdString(strPath));
    m_vRawFiles.clear();
    EndProgress();
}

void MainWindow::ExportError()
{
    // A crash raises errorOccurred and then finished. ExportDone disconnects the process, so the
    // second signal does not repeat the cleanup.
    ExportDone();
    PrintConsole("<alert> The exporter application has encountered an error and exited.\n");
}

void MainWindow::CancelExport()
{
    ExportDone();
    QCoreApplication::processEvents();
    PrintConsole("\nCompilation cancelled.\n");
}
