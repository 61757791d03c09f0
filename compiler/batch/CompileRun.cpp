/*
 * Turns a settings document into output folders holding atlas pages, copied textures and tree
 * files, with an external exporter process converting the raw trees where one is wanted.
 * StageAtlases writes each atlas into a staged folder, and FinishStaged later commits or discards
 * those folders, so a failed or cancelled atlas leaves its old output alone. CompileAndExport puts
 * the exporter between these two steps: in batch mode it waits for the process, otherwise it
 * returns and the process's signals end the run through ExportDone. The staged atlases, the raw
 * file list and the process pointer are members that every way of ending empties, so ending twice
 * does no harm.
 */
#include "batch/CompileRun.h"

#include "batch/IRunChoices.h"

#include "ZelProperty.h"
#include "atlas/CompileAtlas.h"
#include "compile/CCompileRenderer.h"
#include "compile_state/CCompileState.h"
#include "compile/CCompileView.h"
#include "export/ExporterCommand.h"
#include "export/ExporterDescriptors.h"
#include "export/ExporterOutputRelay.h"
#include "export/OutputNames.h"
#include "export/StagedOutputFolder.h"
#include "images/CImageWriteQueue.h"
#include "raw/RawTreeFile.h"
#include "services/CCompilerServices.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace
{
bool BoolOf(const CSettingsObject& object, size_t nProperty)
{
    return object.GetPropertyByNumber(nProperty)->GetBool();
}

// The raw tree files of one atlas, one tree per iteration: each writer
// touches only its own tree and reads the document. The paths written go to
// vWritten in tree order; the result is the number of trees not written.
int WriteAtlasTrees(const std::vector<CSettingsTree*>& vTrees, const std::string& strFolder,
                    CSettingsDocument& document, std::vector<std::string>& vWritten)
{
    const int nCount = static_cast<int>(vTrees.size());
    // Chars rather than bools: a vector of bool packs its flags into shared bytes, and threads
    // writing neighbouring flags would race. The paths are gathered after the parallel loop for
    // the same reason, since push_back from several threads is not allowed.
    std::vector<char> vDone(vTrees.size(), 0);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nCount; ++i)
        vDone[static_cast<size_t>(i)] = WriteRawTree(*vTrees[static_cast<size_t>(i)], strFolder, document) ? 1 : 0;
    int nNotWritten = 0;
    for (size_t i = 0; i < vTrees.size(); ++i)
    {
        if (vDone[i] != 0)
            vWritten.push_back(RawTreeFilePath(strFolder, vTrees[i]->GetName()));
        else
            ++nNotWritten;
    }
    return nNotWritten;
}

// Bounds only the wait for the process to start; in batch mode the wait for its end has no limit.
const int kStartTimeoutMilliseconds = 5000;

// The two lists run in parallel: entry i of vTreeNames holds the trees of atlas i. An atlas
// without trees still adds an empty list, or the later atlases would be matched with the wrong
// trees. An empty result means that all names can be used.
std::string NameErrorsOf(const CSettingsDocument& document)
{
    std::vector<std::string> vAtlasNames;
    std::vector<std::vector<std::string>> vTreeNames;
    for (const CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        vAtlasNames.push_back(pAtlas->GetName());
        vTreeNames.emplace_back();
        for (const CSettingsTree* pTree : pAtlas->GetTrees())
            vTreeNames.back().push_back(pTree->GetName());
    }
    return OutputNameErrors(vAtlasNames, vTreeNames);
}
} // namespace

CompileRun::CompileRun(CCompilerServices& services)
    : m_services(services)
{
}

CompileRun::~CompileRun()
{
    // A run still exporting is stopped: nothing of it stays behind, and its
    // staged atlases are dropped.
    StopExporter();
    FinishStaged(false);
}

// The exit code is set to 0 only when the file loaded, the compile and export went through and no
// failure was printed on the way; in all other cases the result keeps its initial code. The
// transcript is taken on every path, so the caller also gets the messages of a run that never
// started compiling.
SCompileRunResult CompileRun::Run(const SCompileRequest& request)
{
    m_services.StartTranscript();
    SCompileRunResult result;
    if (request.m_strSettingsPath.empty())
        m_services.PrintConsole("<error>No settings file was named on the command line; nothing is compiled.\n");
    else if (m_services.GetDocument().LoadFile(request.m_strSettingsPath).Report(&m_services))
    {
        const bool bWentThrough =
            CompileAndExport(request.m_bExport, request.m_strExporterName, request.m_bSkipTextures);
        if (bWentThrough && !m_services.HasStateFlag(CCompilerServices::STATE_FAILURE_PRINTED))
            result.m_nExitCode = 0;
    }
    const std::string strTranscript = m_services.TakeTranscript();
    size_t nStart = 0;
    while (nStart < strTranscript.size())
    {
        // Splits at line ends: "a\n\nb\n" gives "a", an empty message and "b". The final line end
        // adds no empty message, and a last line without one is still kept.
        size_t nEnd = strTranscript.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strTranscript.size();
        result.m_vMessages.push_back(strTranscript.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return result;
}

// The document is emptied before loading and again after a failure, so neither the previous
// settings nor a half-read file stays behind.
bool CompileRun::OpenSettingsFile(const std::string& strPath)
{
    CSettingsDocument& document = m_services.GetDocument();
    document.New();
    if (document.LoadFile(strPath).Report(&m_services))
        return true;
    document.New();
    return false;
}

void CompileRun::LoadModels(CSettingsAtlas& atlas)
{
    for (CSettingsTree* pTree : atlas.GetTrees())
        pTree->LoadChangedModel();
}

// An empty result tells the caller to stop. Without bAsk, or with nobody to ask, the missing
// folder is reported as an error.
std::string CompileRun::OutputFolder(CSettingsGeneral& general, bool bAsk)
{
    ZelProperty* pOutput = general.GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY);
    if (!pOutput->GetString().empty())
        return pOutput->GetString();
    if (!bAsk || m_pChoices == nullptr)
    {
        m_services.PrintConsole("<error>No output directory set\n");
        return std::string();
    }
    // Cancelled: nothing compiled, nothing printed.
    const std::string strChosen = m_pChoices->ChooseOutputFolder();
    // The choice is stored in the settings, so the later call from StageAtlases, which does not
    // ask, finds it there.
    if (!strChosen.empty())
        pOutput->SetString(strChosen);
    return pOutput->GetString();
}

const char* const CompileRun::kRawExporterName = "raw";

// In batch mode the result covers the whole run, exporter included. With a window, true after
// starting an exporter means only that it is running; how it ended is settled later in ExportDone.
// Exporter, output folder and names are checked before anything is staged, so a mistake there
// costs no compile.
bool CompileRun::CompileAndExport(bool bExport, const std::string& strExporterName, bool bSkipTextures)
{
    CSettingsDocument& document = m_services.GetDocument();
    // The Control key and the skip setting count only outside batch mode; bSkipTextures applies in
    // both.
    const bool bSkipImages = (!m_services.IsBatchMode() &&
                              (m_services.IsControlDown() || m_services.IsImageCreationSkipped())) ||
                             bSkipTextures;
    const std::string strExportersFolder = m_services.GetAppDirectory() + "/../exporters";

    // Which exporter: a descriptor of the exporters folder, "raw" or the utility.
    bool bRawOnly = false;
    SExporterDescriptor meshExporter;
    std::string strChosenName = strExporterName;
    if (bExport && strChosenName.empty() && m_pChoices != nullptr)
    {
        // Nothing chosen ends the run without a word.
        strChosenName = m_pChoices->ChooseExporter(ListExporterDescriptors(strExportersFolder));
        if (strChosenName.empty())
            return false;
    }
    if (bExport)
    {
        // Hides the parameter of the same name on purpose of scope: from here to the end of the
        // block the name means the one chosen above, which equals the parameter when nobody was
        // asked.
        const std::string& strExporterName = strChosenName;
        if (strExporterName == kRawExporterName)
            bRawOnly = true;
        else if (strExporterName.empty())
        {
            m_services.PrintConsole("<error>No mesh exporter was named; nothing is compiled.\n");
            return false;
        }
        else
        {
            const std::vector<SExporterDescriptor> vDescriptors = ListExporterDescriptors(strExportersFolder);
            const int nChoice = FindExporterDescriptor(vDescriptors, strExporterName);
            if (nChoice < 0)
            {
                m_services.PrintConsole(("<error>No mesh exporter named [" + strExporterName + "] was found in [" +
                                         strExportersFolder + "]; nothing is compiled.\n")
                                            .c_str());
                return false;
            }
            meshExporter = vDescriptors[static_cast<size_t>(nChoice)];
        }
    }

    CSettingsGeneral& general = document.GetGeneral();
    const std::string strOutput = OutputFolder(general, true);
    if (strOutput.empty())
        return false;
    // Atlas and tree names become folder and file names: none may lead out.
    const std::string strNameErrors = NameErrorsOf(document);
    if (!strNameErrors.empty())
    {
        m_services.PrintConsole(strNameErrors.c_str());
        return false;
    }

    // A false result does not return at once. It runs on into the branch without conversion below,
    // which discards the staged folders and closes the progress display.
    const bool bCompiled = StageAtlases(bSkipImages);
    const bool bExportTrees = general.GetPropertyByNumber(CSettingsGeneral::EXPORT_TREES)->GetBool();
    // A tree whose model did not load (reported then) or whose raw file was
    // not saved fails the run and its atlas; the other atlases still go on.
    const bool bEveryTreeWritten = !bExportTrees || CountTreesNotWritten() == 0;
    std::vector<std::string> vToConvert;
    bool bAtlasFailed = false;
    for (const SStagedAtlas& atlas : m_vStaged)
    {
        bAtlasFailed = bAtlasFailed || atlas.m_bFailed;
        if (!atlas.m_bFailed)
            vToConvert.insert(vToConvert.end(), atlas.m_vRawFiles.begin(), atlas.m_vRawFiles.end());
    }
    // With every atlas failed there is nothing to convert (an atlas without
    // trees still goes to the exporter).
    const bool bNothingToConvert = bAtlasFailed && vToConvert.empty();
    // With one failed atlas and one good atlas of two trees, those two files are converted. With
    // all atlases failed the list is empty and the exporter is not started.
    bool bConvert = bCompiled && !bRawOnly && bExportTrees && !bNothingToConvert;
    if (bConvert)
    {
        // How long the exporter takes is unknown: the compile's progress
        // display turns indeterminate, with Cancel.
        m_services.BeginProgress("Compiling", 0, true);
        bConvert = m_services.StepProgress(0, "Converting trees to output format");
    }
    if (!bConvert)
    {
        const bool bCancelled = m_services.GetCompileState().IsCancelled();
        if (bCancelled)
            m_services.PrintConsole("\nCompilation cancelled.\n");
        // Discards everything after a cancel or a broken compile. Otherwise it commits the atlases
        // that did not fail, and returns false if any was left out.
        const bool bPlaced = FinishStaged(bCompiled && !bCancelled);
        // Nothing converts raw meshes: the user learns here what was written where.
        if (bRawOnly)
            for (const std::string& strPath : m_vWrittenRawFiles)
                m_services.PrintConsole(("Raw mesh written: [" + strPath + "]\n").c_str());
        m_services.EndProgress();
        if (!m_services.IsBatchMode())
            m_services.RequestViewUpdate();
        return bCompiled && bEveryTreeWritten && bPlaced;
    }

    // Kept as a member because StopExporter deletes these files whichever way the export ends.
    // Raw-only runs never get here, so their files survive.
    m_vRawFiles = vToConvert;
    // Failures printed during the compile must not count against the exporter: one failed atlas
    // would otherwise keep the good ones from being placed.
    m_nFailuresBeforeExport = m_services.CountFailuresPrinted();
    const SExporterCommand command =
        bExport ? BuildMeshExporterCommand(strExportersFolder, meshExporter, m_vRawFiles)
                : BuildUtilityExporterCommand(m_services.GetAppDirectory(),
                                              document.GetCompile().BuildExporterSwitches(),
                                              document.GetTextures().IsNormalMapDxt5n(), m_vRawFiles);

    QStringList arguments;
    for (const std::string& strArgument : command.m_vArguments)
        arguments.push_back(QString::fromStdString(strArgument));
    QProcess* pProcess = new QProcess(&m_processOwner);
    m_pExportProcess = pProcess;
    // The exporter's writer reports failures on standard error: both reach
    // the console, in the order they were written.
    pProcess->setProcessChannelMode(QProcess::MergedChannels);
    // The owner object is the receiver, so StopExporter can cut this and the connections below
    // with a single disconnect.
    QObject::connect(pProcess, &QProcess::readyReadStandardOutput, &m_processOwner,
                     [this, pProcess]() { ExportOutputAvailable(pProcess); });
    pProcess->start(QString::fromStdString(command.m_strProgram), arguments, QIODevice::ReadWrite);
    if (!pProcess->waitForStarted(kStartTimeoutMilliseconds))
    {
        if (bExport)
            m_services.PrintConsole(
                ("<error>Could not start file exporter [" + meshExporter.m_strExecutable + "]\n").c_str());
        else
            m_services.PrintConsole("<error>Could not start VRT exporter\n");
        ExportDone();
        return false;
    }

    if (!m_services.IsBatchMode())
    {
        // Connected only once the process has started, so a failed start is reported once, above,
        // and not a second time through ExportError.
        QObject::connect(pProcess, &QProcess::finished, &m_processOwner, [this]() { ExportDone(); });
        QObject::connect(pProcess, &QProcess::errorOccurred, &m_processOwner, [this]() { ExportError(); });
        return true;
    }

    pProcess->waitForFinished(-1);
    // Picks up output that is still buffered now that the process has ended, so it is printed
    // before the exit message and before the failures are counted.
    ExportOutputAvailable(pProcess);
    // Read here because ExportDoneAndPlace gives up the process and schedules its deletion.
    const bool bExporterSucceeded = pProcess->exitStatus() == QProcess::NormalExit && pProcess->exitCode() == 0;
    if (!bExporterSucceeded)
        m_services.PrintConsole(
            ("<error>The exporter [" + command.m_strProgram + "] ended with " +
             (pProcess->exitStatus() == QProcess::NormalExit ? "exit code " + std::to_string(pProcess->exitCode())
                                                            : std::string("a crash")) +
             "\n")
                .c_str());
    const bool bPlaced = ExportDoneAndPlace();
    return bExporterSucceeded && bEveryTreeWritten && !bAtlasFailed && bPlaced;
}

void CompileRun::ExportOutputAvailable(QProcess* pProcess)
{
    if (pProcess == nullptr)
        return;
    RelayExporterOutput(*pProcess, [this](const char* pText) { m_services.PrintConsole(pText); });
}

void CompileRun::ExportDone()
{
    ExportDoneAndPlace();
}

// The order matters: StopExporter deletes the converted raw files while they still lie in the
// staged folders, and only then does FinishStaged move those folders into place. The other way
// round, the deletion would look for them at paths they had left.
bool CompileRun::ExportDoneAndPlace()
{
    const bool bExported = StopExporter();
    const bool bPlaced = FinishStaged(bExported);
    m_services.EndProgress();
    return bExported && bPlaced;
}

// Returns true only for a process that ended by itself with exit code 0 and without a newly
// printed failure. With no process it returns false, but still deletes the listed raw files.
bool CompileRun::StopExporter()
{
    bool bExported = false;
    if (m_pExportProcess != nullptr)
    {
        QProcess* pProcess = m_pExportProcess;
        // Cleared before the process is touched, so a second call finds nothing to stop.
        m_pExportProcess = nullptr;
        // A crash, a kill (cancel) or a failure the exporter printed leaves
        // the old output in place.
        bExported = pProcess->state() == QProcess::NotRunning && pProcess->exitStatus() == QProcess::NormalExit &&
                    pProcess->exitCode() == 0 && m_services.CountFailuresPrinted() == m_nFailuresBeforeExport;
        // Done before the kill, so the finished signal of the dying process cannot start
        // ExportDone again. The connection that deletes it is made afterwards with the process
        // itself as receiver.
        pProcess->disconnect(&m_processOwner);
        if (pProcess->state() != QProcess::NotRunning)
        {
            // Nobody waits for the killed child: it goes once it has ended.
            QObject::connect(pProcess, &QProcess::finished, pProcess, &QObject::deleteLater);
            pProcess->kill();
        }
        else
            pProcess->deleteLater();
    }
    for (const std::string& strPath : m_vRawFiles)
        QFile::remove(QString::fromStdString(strPath));
    m_vRawFiles.clear();
    return bExported;
}

// Returns false when any staged atlas was discarded or could not be committed, and true when
// nothing was staged. One failed commit does not stop the others.
bool CompileRun::FinishStaged(bool bCommit)
{
    // A second end of the same export finds nothing left.
    if (m_vStaged.empty())
        return true;
    m_vWrittenRawFiles.clear();
    bool bPlaced = true;
    for (SStagedAtlas& atlas : m_vStaged)
    {
        if (!bCommit || atlas.m_bFailed)
        {
            bPlaced = false;
            // Only a commit names the atlases left out; when everything is being dropped, or after
            // a cancel, a line per atlas would say nothing new.
            if (bCommit && !m_services.GetCompileState().IsCancelled())
                m_services.PrintConsole(("The atlas [" + atlas.m_strName +
                                         "] failed: its output folder was left as it was.\n")
                                            .c_str());
            atlas.m_pFolder->Discard();
            continue;
        }
        std::vector<std::string> vKept;
        // The existence check has to come before Commit, while the files are still at their staged
        // paths. Files deleted after conversion drop out here, so the list of written files names
        // only what really stays, at its final path.
        for (const std::string& strRaw : atlas.m_vRawFiles)
        {
            if (QFile::exists(QString::fromStdString(strRaw)))
                vKept.push_back(atlas.m_pFolder->FinalPathOf(strRaw));
        }
        std::string strError;
        if (!atlas.m_pFolder->Commit(strError))
        {
            bPlaced = false;
            m_services.PrintConsole(("<error>" + strError + "\n").c_str());
            continue;
        }
        m_vWrittenRawFiles.insert(m_vWrittenRawFiles.end(), vKept.begin(), vKept.end());
    }
    m_vStaged.clear();
    return bPlaced;
}

// A crash emits both errorOccurred and finished. ExportDone disconnects the process, so whichever
// comes first ends the run and the other is not handled.
void CompileRun::ExportError()
{
    ExportDone();
    m_services.PrintConsole("<alert> The exporter application has encountered an error and exited.\n");
}

// StopExporter finds the process still running, kills it and returns false, which makes
// FinishStaged discard the staged folders and keep the old output.
void CompileRun::CancelExport()
{
    ExportDone();
    QCoreApplication::processEvents();
    m_services.PrintConsole("\nCompilation cancelled.\n");
}

bool CompileRun::CompileAtlases(bool bSkipImages)
{
    // Without an exporter to wait for, every atlas that was finished whole
    // is put in place, even when a later one stopped the compile.
    const bool bCompiled = StageAtlases(bSkipImages);
    const bool bPlaced = FinishStaged(true);
    return bCompiled && bPlaced;
}

// Returns true when the loop got through all atlases, even if some failed: those are only marked,
// and FinishStaged leaves them out. False means no output folder, no render context or a cancel.
// The caller must follow with FinishStaged, since nothing is in its final place yet.
bool CompileRun::StageAtlases(bool bSkipImages)
{
    CSettingsDocument& document = m_services.GetDocument();
    CSettingsGeneral& general = document.GetGeneral();
    CSettingsTextures& textures = document.GetTextures();
    const bool bMakeAtlases = BoolOf(general, CSettingsGeneral::MAKE_ATLASES);
    if (BoolOf(general, CSettingsGeneral::CLEAR_OUTPUT))
        m_services.ClearConsole();
    CCompileState& state = m_services.GetCompileState();
    state.ClearHandledTextures();
    m_vWrittenRawFiles.clear();
    m_vStaged.clear();
    m_nTreesNotWritten = 0;

    const std::string strOutput = OutputFolder(general, false);
    if (strOutput.empty())
        return false;
    const bool bImages = bMakeAtlases && !bSkipImages;

    int nSteps = 0;
    for (CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        // One step for the atlas and one per tree, plus the page images. With images, an atlas of
        // 4 trees takes 1 + 4 + 5 = 10 steps, or 8 when merged.
        nSteps += 1 + static_cast<int>(pAtlas->GetTrees().size());
        if (bImages)
            nSteps += BoolOf(*pAtlas, CSettingsAtlas::MERGE_ATLASES) ? 3 : 5;
    }

    state.Reset();
    // Has to be a named object: it marks the run until the function returns, on every path, while
    // a temporary would end at once.
    const CCompileState::CRunScope running = state.MarkRun();
    m_services.BeginProgress("Compiling", nSteps, true);
    state.ReportProgress(0, "Preparing to compile");

    general.UpdateProperties();
    textures.UpdateProperties();
    const bool bCopyTextures = BoolOf(general, CSettingsGeneral::COPY_TEXTURES);
    const bool bRenderBillboards = bImages && BoolOf(general, CSettingsGeneral::RENDER_BILLBOARDS);
    const bool bExportTrees = BoolOf(general, CSettingsGeneral::EXPORT_TREES);
    const bool bBoostAlpha = BoolOf(textures, CSettingsTextures::DEFAULT_BOOST_MIPMAP_ALPHA);

    std::vector<std::string> vPageSuffixes;
    for (const CSettingsTextures::EProperty eSuffix : {CSettingsTextures::ATLAS_SUFFIX_DIFFUSE,
                                                       CSettingsTextures::ATLAS_SUFFIX_NORMAL,
                                                       CSettingsTextures::ATLAS_SUFFIX_SPECULAR})
        vPageSuffixes.push_back(textures.GetPropertyByNumber(eSuffix)->GetString());

    bool bWentThrough = true;
    CCompileRenderer* pRenderer = nullptr;
    for (CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        // Atlases after a cancel are never staged, so their old output is not touched at all.
        if (state.IsCancelled())
            break;
        const std::string strStep = std::string("Creating atlas \"") + pAtlas->GetName() + "\"";
        if (!state.ReportStepAndAdvance(strStep.c_str()))
            break;
        // Everything of the atlas is written beside its old output.
        m_vStaged.emplace_back();
        // Taken after the entry is added and used only within this iteration, because adding the
        // next entry may move the earlier ones.
        SStagedAtlas& staged = m_vStaged.back();
        staged.m_strName = pAtlas->GetName();
        staged.m_pFolder = std::make_unique<StagedOutputFolder>(AtlasOutputFolder(strOutput, pAtlas->GetName()));
        std::string strStageError;
        if (!staged.m_pFolder->Begin(strStageError))
        {
            m_services.PrintConsole(("<error>" + strStageError + "\n").c_str());
            staged.m_bFailed = true;
            // Only this atlas is given up; the next ones have folders of their own and still get
            // their turn.
            continue;
        }
        // Pages of an earlier layout (billboard pages before a merge) go.
        if (bImages)
            staged.m_pFolder->SetReplacedNames(AtlasPageFileNames(pAtlas->GetName(), vPageSuffixes));
        const std::string& strFolder = staged.m_pFolder->GetFolder();
        // Both counters run on over the whole compile, so comparing them with their values here
        // tells which failures belong to this atlas.
        const uint64_t nFailuresBefore = m_services.CountFailuresPrinted();
        const int nNotWrittenBefore = m_nTreesNotWritten;
        bool bTreesLoaded = true;

        pAtlas->UpdateProperties();
        // An atlas without trees draws nothing and needs no context.
        if (!pAtlas->GetTrees().empty() && pRenderer == nullptr)
        {
            // Started at the first atlas that has trees and reused for the later ones.
            pRenderer = StartRenderer();
            if (pRenderer == nullptr)
            {
                staged.m_bFailed = true;
                bWentThrough = false;
                // Without a context no later atlas with trees could be drawn either, so the whole
                // loop ends, unlike the failure to open a folder above.
                break;
            }
        }
        // An atlas without trees also comes through here if an earlier one has started the
        // renderer.
        if (pRenderer != nullptr)
        {
            pRenderer->MakeCurrent();
            LoadModels(*pAtlas);
            // A tree without any level of detail counts as not loaded. It fails the atlas, but the
            // remaining work on it still goes on.
            for (CSettingsTree* pTree : pAtlas->GetTrees())
                bTreesLoaded = bTreesLoaded && !pTree->GetRecord().m_vLods.empty();
            CompileAtlas(*pAtlas, *pRenderer, bRenderBillboards, state, m_services);
            if (bImages)
                pRenderer->CreateAtlasLayers(*pAtlas, document, strFolder);
        }
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            pTree->UpdateProperties();
            if (!bSkipImages && bCopyTextures && pRenderer != nullptr)
                pRenderer->CopyTextures(*pTree, document, strFolder);
        }
        if (bExportTrees && state.ReportProgress(-1, "Writing trees"))
            m_nTreesNotWritten += WriteAtlasTrees(pAtlas->GetTrees(), strFolder, document, staged.m_vRawFiles);
        // Comes before the failure check, so that an error printed while images are written still
        // counts against this atlas, and before Commit can move the folder.
        FlushImageWrites(bBoostAlpha, state);
        state.ClearHandledTextures();
        staged.m_bFailed = !bTreesLoaded || m_nTreesNotWritten != nNotWrittenBefore ||
                           m_services.CountFailuresPrinted() != nFailuresBefore || state.IsCancelled();
        // These are still staged paths; FinishStaged replaces the list with the final ones.
        m_vWrittenRawFiles.insert(m_vWrittenRawFiles.end(), staged.m_vRawFiles.begin(), staged.m_vRawFiles.end());
        // The shown atlas keeps its data: the view would load it again at once.
        const bool bShown = m_pView != nullptr && m_pView->GetShownAtlas() == pAtlas;
        // Batch mode has no view, so each atlas is released as soon as it is done and a long
        // document does not pile up its trees. With a window, the setting decides.
        if (m_services.IsBatchMode() || (BoolOf(general, CSettingsGeneral::UNLOAD_HIDDEN_DATA) && !bShown))
            pAtlas->ReloadTrees();
    }
    // From here on a renderer created for this run is gone; one borrowed from the view is not
    // affected.
    m_pOwnRenderer.reset();
    return bWentThrough && !state.IsCancelled();
}

// Prefers the view's renderer and otherwise creates one that m_pOwnRenderer keeps. The caller gets
// a plain pointer either way and must not delete it. Null means that no context could be made,
// which has then been reported.
CCompileRenderer* CompileRun::StartRenderer()
{
    if (m_pView != nullptr && !m_services.IsBatchMode())
    {
        if (CCompileRenderer* pRenderer = m_pView->GetRenderer())
        {
            // The view tells the user itself when programs are missing.
            pRenderer->LoadFragmentPrograms();
            return pRenderer;
        }
    }
    m_pOwnRenderer = CreateCompileRenderer(m_services.GetCompileState());
    if (!m_pOwnRenderer->IsValid())
    {
        m_services.PrintConsole(
            ("<error>The compile has no OpenGL context: " + m_pOwnRenderer->GetError() + "\n").c_str());
        m_pOwnRenderer.reset();
        return nullptr;
    }
    // Missing programs are no reason to stop: the renderer is returned and the compile goes on
    // with fewer features.
    if (!m_pOwnRenderer->LoadFragmentPrograms())
        m_services.PrintConsole("<warning>OpenGL fragment program support was not detected. Updating your "
                                "video card driver may resolve this issue. Some features will not be "
                                "available.");
    return m_pOwnRenderer.get();
}

// The pointer alone is not enough: a process that has ended keeps it until its finished signal has
// been handled.
bool CompileRun::IsExporting() const
{
    return m_pExportProcess != nullptr && m_pExportProcess->state() != QProcess::NotRunning;
}
