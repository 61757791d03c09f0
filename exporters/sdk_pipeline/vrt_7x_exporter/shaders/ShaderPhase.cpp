/*
 * Turns the loaded trees into a list of distinct shader jobs and carries it through folder
 * creation, source generation and compiling. RunShaderPhase drives these steps in that order, and
 * the job vector is what they share: each step leaves paths, messages or counts in a job for the
 * next one to read. An ordered set removes duplicates while the list is built. The two parallel
 * loops give each job to one thread and guard console output and shared counters with a critical
 * section. EraseOldShaderFiles is a separate step that has to come before the phase, since its
 * patterns also match the files the phase writes.
 */
#include "shaders/ShaderPhase.h"

#include "Core/CoreAssert.h"
#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "shaders/ShaderGate.h"
#include "convert/TreeData70.h"
#include "run/Vrt70Exporter.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

using Verdaxion::SRenderState;
using Verdaxion::STreeData70;

namespace
{
// The comparator is a function pointer, so a set must be constructed with ShaderJobLess; a
// default-constructed one would call a null pointer on insertion.
typedef std::set<SShaderJob, bool (*)(const SShaderJob&, const SShaderJob&)> CShaderJobSet;

const int c_nPassCount = 3;

// Searches for the word anywhere in the line, so a file path that contains "warning" counts as
// well; other mixes of upper and lower case do not.
bool IsWarningLine(std::string_view strLine)
{
    return strLine.find("warning") != std::string_view::npos || strLine.find("Warning") != std::string_view::npos ||
           strLine.find("WARNING") != std::string_view::npos;
}

// Render states of materials that are drawn without shaders of their own.
bool TakesNo3dShaders(const SRenderState& sState)
{
    const char* pName = sState.GetName();
    // A state without a name counts as an ordinary material and gets shaders. The comparison is
    // exact, including case.
    return pName != nullptr && (std::strcmp(pName, "Billboards") == 0 || std::strcmp(pName, "__Blank__") == 0);
}

// The depth and shadow lists run parallel to m_v3dRenderStates: index k stands for the same
// material in each. Any other pass number falls through to the main list.
const std::vector<SRenderState>& PassRenderStates(const STreeData70& sTree, int nPass)
{
    if (nPass == Verdaxion::RENDER_PASS_DEPTH_PREPASS)
        return sTree.m_vDepthRenderStates;
    if (nPass == Verdaxion::RENDER_PASS_SHADOW_CAST)
        return sTree.m_vShadowRenderStates;
    return sTree.m_v3dRenderStates;
}

const SRenderState& PassBillboardRenderState(const STreeData70& sTree, int nPass)
{
    if (nPass == Verdaxion::RENDER_PASS_DEPTH_PREPASS)
        return sTree.m_sBillboardDepthRenderState;
    if (nPass == Verdaxion::RENDER_PASS_SHADOW_CAST)
        return sTree.m_sBillboardShadowRenderState;
    return sTree.m_sBillboardRenderState;
}

bool PassIsMade(const STreeData70& sTree, int nPass)
{
    if (nPass == Verdaxion::RENDER_PASS_DEPTH_PREPASS)
        return sTree.m_bDepthPrepass;
    if (nPass == Verdaxion::RENDER_PASS_SHADOW_CAST)
        return sTree.m_bShadowCasting;
    return true;
}

// The vertex job and then the pixel job of a render state; the set keeps
// the first of equal jobs.
void AddStageJobs(CShaderJobSet& cJobs, const SShaderJob& sTemplate, bool bBillboard, int nPass,
                  const SRenderState& sState)
{
    for (bool bPixel : {false, true})
    {
        SShaderJob sJob = sTemplate;
        // The kind and the name are part of the set's order, so they must be in place before the
        // insertion. For the billboard shadow pass the two rounds give 6 + 2 * 2 = 10 and then 11.
        SetUpShaderJob(sJob, ShaderKindOf(bBillboard, nPass, bPixel), sState);
        cJobs.insert(std::move(sJob));
    }
}

void AddTreeJobs(CShaderJobSet& cJobs, const SShaderJob& sTemplate, const SVrt70ExporterConfig& sConfig)
{
    const STreeData70& sTree = *sTemplate.m_pTree;
    for (int nPass = 0; nPass < c_nPassCount; ++nPass)
    {
        if (!PassIsMade(sTree, nPass))
            continue;
        if (sConfig.m_b3dShaders)
        {
            const std::vector<SRenderState>& vStates = PassRenderStates(sTree, nPass);
            // The main list sets the count for every pass, and its names decide which entries are
            // skipped, so an index is left out of all passes alike.
            for (size_t k = 0; k < sTree.m_v3dRenderStates.size(); ++k)
            {
                if (TakesNo3dShaders(sTree.m_v3dRenderStates[k]))
                    continue;
                // A pass list that is shorter than the main list loses the entries it lacks
                // instead of being read past its end.
                if (!CORE_ASSERT(k < vStates.size(), "pass render states match m_v3dRenderStates"))
                    continue;
                AddStageJobs(cJobs, sTemplate, false, nPass, vStates[k]);
            }
        }
        // A pass has one billboard state for the whole tree, so this adds at most two jobs per
        // pass, and none for grass or for trees without LOD.
        if (sConfig.m_bBillboardShaders && !sTree.m_bUsedAsGrass && sTree.m_bLodEnabled)
            AddStageJobs(cJobs, sTemplate, true, nPass, PassBillboardRenderState(sTree, nPass));
    }
}
} // namespace

bool RequestsShaderJobs(const SVrt70ExporterConfig& sConfig)
{
    return RequestsAnyPlatform(sConfig) && (sConfig.m_b3dShaders || sConfig.m_bBillboardShaders);
}

std::string ShaderOutputFolder(const SVrt70ExporterConfig& sConfig, const std::string& strRawTreeFilename,
                               ShaderPlatform ePlatform)
{
    const std::string strOutputFolder = GetShaderPlatformInfo(ePlatform).m_strOutputFolder;
    // With "-shader_path" all trees share one folder per platform, so shaders of equal name from
    // different trees become a single job. A path of "out" gives "out/shaders_directx11" for
    // DirectX_11.
    if (!sConfig.m_strShaderPath.empty())
        return sConfig.m_strShaderPath + "/" + strOutputFolder;
    return FolderOf(QString::fromStdString(strRawTreeFilename)).toStdString() + strOutputFolder;
}

void EraseOldShaderFiles(const CVrt70Exporter& sExporter, const SVrt70ExporterConfig& sConfig)
{
    for (const std::string& strFilename : sExporter.m_vRawTreeFilenames)
    {
        for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
        {
            if (!sConfig.m_abPlatforms[nPlatform])
                continue;
            const ShaderPlatform ePlatform = ShaderPlatform(nPlatform);
            const QString strFolder = QString::fromStdString(ShaderOutputFolder(sConfig, strFilename, ePlatform));
            // A folder that does not exist is passed over.
            EraseMatchingFiles(strFolder, QStringLiteral("*.fx"));
            EraseMatchingFiles(strFolder, QStringLiteral("*.preprocessed"));
            // For OpenGL_GLSL the object extension is "glsl", so this pattern is the one that
            // removes its generated sources.
            EraseMatchingFiles(strFolder,
                               QStringLiteral("*.") + QString::fromLatin1(GetShaderPlatformInfo(ePlatform).m_strObjectExtension));
            if (ePlatform == Xbox_360)
                EraseMatchingFiles(strFolder, QStringLiteral("*.updb"));
        }
    }
}

bool RunShaderPhase(const CVrt70Exporter& sExporter, CInstructionCountTable& cInstructionCounts)
{
    std::vector<SShaderJob> vJobs;
    BuildShaderJobs(sExporter, sExporter.m_sConfig, vJobs);

    // Every job is tried, so each one whose folder is missing reports it.
    bool bFoldersReady = true;
    // Counts an unsigned index down: the test comes before the decrement takes effect, so index 0
    // is still visited and an empty list is skipped. The call stands to the left of && so that an
    // earlier failure cannot short-circuit it.
    for (size_t uiJob = vJobs.size(); uiJob-- > 0;)
        bFoldersReady = CreateShaderOutputFolder(vJobs[uiJob]) && bFoldersReady;

    int nVertexJobs = 0;
    int nPixelJobs = 0;
    // Runs even when a folder is missing, because this loop prints the folder errors and counts
    // the jobs.
    const bool bSourcesWritten = GenerateShaderSources(vJobs, nVertexJobs, nPixelJobs);

    bool bCompiled = false;
    // If this is skipped, bCompiled stays false. A source that was not written does not stop the
    // compile step, but it still makes the phase return false.
    if (bFoldersReady)
    {
        std::printf("[%d] total jobs (%d vertex, %d pixel)\n", static_cast<int>(vJobs.size()), nVertexJobs, nPixelJobs);
        int nCompiledJobs = 0;
        bCompiled = CompileShaderJobs(nCompiledJobs, vJobs, cInstructionCounts, sExporter);
        std::printf("\n");
    }
    std::fflush(stdout);
    return bFoldersReady && bSourcesWritten && bCompiled;
}

void BuildShaderJobs(const CVrt70Exporter& sExporter, const SVrt70ExporterConfig& sConfig, std::vector<SShaderJob>& vJobs)
{
    CShaderJobSet cJobs(&ShaderJobLess);
    // The three vectors are parallel, one entry per raw tree; the smallest size keeps every index
    // valid in all of them.
    const size_t uiTrees = std::min({sExporter.m_vRawTreeFilenames.size(), sExporter.m_vRawTrees.size(),
                                     sExporter.m_vTrees70.size()});
    for (size_t i = 0; i < uiTrees; ++i)
    {
        if (!sExporter.m_vRawTrees[i].m_bLoaded)
            continue;
        for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
        {
            if (!sConfig.m_abPlatforms[nPlatform])
                continue;
            SShaderJob sTemplate;
            sTemplate.m_pConfig = &sConfig;
            // The job points into the exporter's tree vector and at the configuration, so neither
            // may be moved or resized while jobs are in use.
            sTemplate.m_pTree = &sExporter.m_vTrees70[i];
            sTemplate.m_ePlatform = ShaderPlatform(nPlatform);
            sTemplate.m_strShaderOutputPath =
                ShaderOutputFolder(sConfig, sExporter.m_vRawTreeFilenames[i], sTemplate.m_ePlatform);
            AddTreeJobs(cJobs, sTemplate, sConfig);
        }
    }
    // Elements of a set are constant; the copies in the vector can be changed by the later steps
    // and keep the set's order.
    vJobs.assign(cJobs.begin(), cJobs.end());
}

// Adds to the two counters without clearing them, so the caller starts them at zero. Jobs whose
// source failed are counted too.
bool GenerateShaderSources(std::vector<SShaderJob>& vJobs, int& nVertexJobs, int& nPixelJobs)
{
    const int nJobs = static_cast<int>(vJobs.size());
    int nFailed = 0;
#pragma omp parallel for schedule(static) reduction(+ : nFailed)
    for (int nJob = 0; nJob < nJobs; ++nJob)
    {
        SShaderJob& sJob = vJobs[static_cast<size_t>(nJob)];
        // Stays outside the critical section so that sources are generated in parallel. The
        // failure count needs no lock, as the reduction gives each thread its own and sums them at
        // the end.
        if (!RunShaderJob(sJob))
            ++nFailed;
        // The run's one critical section.
#pragma omp critical
        {
            // Only a folder that could not be made has left a message so far.
            if (!sJob.m_strMessages.empty())
                PrintConsoleLine("<error>%s", sJob.m_strMessages.c_str());
            if (IsVertexShaderJob(sJob))
                ++nVertexJobs;
            else
                ++nPixelJobs;
        }
    }
    return nFailed == 0;
}

bool CompileShaderJobs(int& nCompiledJobs, std::vector<SShaderJob>& vJobs, CInstructionCountTable& cInstructionCounts,
                       const CVrt70Exporter& sExporter)
{
    const int nJobs = static_cast<int>(vJobs.size());
    int nFailed = 0;
#pragma omp parallel for schedule(static) reduction(+ : nFailed)
    for (int nStep = 0; nStep < nJobs; ++nStep)
    {
        // Last job first.
        SShaderJob& sJob = vJobs[static_cast<size_t>(nJobs - 1 - nStep)];
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const bool bCompiled = CompileShaderJob(sJob);
        // The time spans the whole CompileShaderJob call, including any waiting inside it.
        const float fMilliseconds = static_cast<float>(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // A compiled job keeps only its warnings for the progress line, while a failed one keeps
        // its full output for the error line.
        if (bCompiled)
            sJob.m_strMessages = KeepWarningLines(sJob.m_strMessages);
        else
            ++nFailed;

        // The run's one critical section: a job's lines are printed and
        // flushed together.
#pragma omp critical
        {
            if (bCompiled)
            {
                // Progress follows the order in which jobs finish, not their place in the list.
                // Failed jobs do not advance it: with 8 jobs and one failure it ends at 7 * 100 /
                // 8 = 87.5.
                ++nCompiledJobs;
                const float fProgress = static_cast<float>(nCompiledJobs) * 100.0f / static_cast<float>(nJobs);
                if (sExporter.m_nReportLevel != 0)
                {
                    PrintJobProgressLine(sExporter, sJob, fProgress, fMilliseconds);
                    // The key is the shader name and stage without platform or folder. At report
                    // level 0 this code is not reached and the table gets no entries.
                    if (WritesAssemblyListing(sJob.m_ePlatform) && sJob.m_nInstructionCount != -1)
                        cInstructionCounts[ShaderJobName(sJob) + (IsVertexShaderJob(sJob) ? "_vs" : "_ps")] =
                            sJob.m_nInstructionCount;
                }
            }
            else
            {
                // The output goes in as an argument, not as the format, so percent signs in
                // compiler messages are printed as they are.
                PrintErrorLine("%s", sJob.m_strMessages.c_str());
            }
            std::fflush(stdout);
        }
    }
    return nFailed == 0;
}

// Called inside the critical section, which keeps the progress line and the warnings after it
// together. At 25 percent a line may read "[  25% ] s1_forward_vs.fx11obj, [ 42 ] instrs".
void PrintJobProgressLine(const CVrt70Exporter& sExporter, const SShaderJob& sJob, float fProgress,
                          float fCompileMilliseconds)
{
    // File names alone could repeat between platforms, so the path is shown when several are
    // requested.
    const std::string strObject = RequestsSeveralPlatforms(sExporter.m_sConfig)
                                      ? sJob.m_strCompiledObjectPath
                                      : FileNameOf(QString::fromStdString(sJob.m_strCompiledObjectPath)).toStdString();
    std::string strLine = FormatText("[ %3.0f%% ] %s", static_cast<double>(fProgress), strObject.c_str());
    if (WritesAssemblyListing(sJob.m_ePlatform) && sJob.m_nInstructionCount != -1)
        strLine += FormatText(", [ %d ] instrs", sJob.m_nInstructionCount);
    if (sExporter.m_nReportLevel == 2)
        strLine += FormatText(", %.0f ms compile time", static_cast<double>(fCompileMilliseconds));
    strLine += "\n";
    std::fputs(strLine.c_str(), stdout);
    if (!sJob.m_strMessages.empty())
        PrintWarningLine("%s", sJob.m_strMessages.c_str());
}

std::string KeepWarningLines(const std::string& strOutput)
{
    std::string strKept;
    size_t uiStart = 0;
    while (uiStart < strOutput.size())
    {
        const size_t uiFeed = strOutput.find('\n', uiStart);
        // The end lies one past the line feed, so a kept line keeps its own and the next search
        // starts behind it. For "a\nwarning b\nc" the pieces are 0 to 2, 2 to 12 and 12 to 13, and
        // the result is "warning b\n".
        const size_t uiEnd = uiFeed == std::string::npos ? strOutput.size() : uiFeed + 1;
        if (IsWarningLine(std::string_view(strOutput).substr(uiStart, uiEnd - uiStart)))
            strKept.append(strOutput, uiStart, uiEnd - uiStart);
        uiStart = uiEnd;
    }
    return strKept;
}
