/*
 * Carries out one export run on the run object, whose file names, raw trees and converted trees
 * are three lists that share one index. LoadRawTrees fills the two tree lists in a parallel loop
 * in which each worker touches only its own index. RunExport then goes on with one tree at a time:
 * it erases old shader files if asked, runs the shader phase, and writes and reports each loaded
 * tree. Most failures are collected in one result and do not stop the remaining work; only a
 * refused platform combination ends the run early.
 */
#include "run/ExportRun.h"

#include "run/ExportReports.h"
#include "run/ExportTarget.h"
#include "run/ExporterCommandLine.h"
#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "shaders/InstructionCountTable.h"
#include "MaterialOrder.h"
#include "raw/RawTreeCoordinates.h"
#include "shaders/ShaderPhase.h"
#include "materials/TextureCopying.h"
#include "convert/TreeConversion.h"
#include "shaders/UnifiedShaderCheck.h"
#include "run/Vrt70Exporter.h"
#include "vrt/VrtFileWriter.h"
#include "materials/VrtMaterialComparator.h"
#include "convert/WindLeafGroup.h"

#include "Core/CoordSys.h"
#include "Core/CoreAssert.h"

#include <QString>

#include <omp.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Loads, prepares and converts the raw tree of one index; false when it did
// not load or a texture was not copied.
bool LoadRawTree(CVrt70Exporter& exporter, size_t nIndex, const STextureCopyOptions& sTextureOptions)
{
    const SVrt70ExporterConfig& config = exporter.m_sConfig;
    const std::string& strFilename = exporter.m_vRawTreeFilenames[nIndex];
    SRawTree& sRawTree = exporter.m_vRawTrees[nIndex];
    Verdaxion::STreeData70& sTree = exporter.m_vTrees70[nIndex];

    // On failure the converted tree at this index stays as it was created. RunExport passes over
    // it because it tests m_bLoaded before writing.
    std::string strReason;
    if (!sRawTree.LoadRawTreeXml(strFilename, &strReason))
    {
        PrintConsoleLine("<error> Failed to load intermediate file [%s]: %s\n", strFilename.c_str(),
                         strReason.c_str());
        return false;
    }

    // A failed copy does not end the work on this tree. It is still converted and written, and
    // only the return value tells of the failure.
    bool bTexturesCopied = true;
    if (config.m_bCopyTextures && !sRawTree.m_aLods.empty())
    {
        // Usage is flagged before the copy and before the LOD list is cut below. The test for an
        // empty list above makes sure that there is a LOD 0.
        FlagLodZeroUsage(sRawTree);
        bTexturesCopied =
            CopyTextures(sRawTree, FolderOf(QString::fromStdString(strFilename)).toStdString(), sTextureOptions);
    }

    // The core library's frame was made current once for the whole run.
    sTree.m_nCoordinateSystem = RecordedCoordinateFrame(exporter.m_nCoordSys);
    // The raw tree is changed in place, so this and the steps that follow must come before
    // BuildTreeData70 reads it.
    ConvertRawTreeCoordinates(sRawTree, exporter.m_nCoordSys);
    ApplyWindLeafGroup2(sRawTree);

    // With LODs disabled only the first one is kept, so the later ones never reach the conversion.
    if (!sRawTree.m_bLodEnabled && sRawTree.m_aLods.size() > 1)
        sRawTree.m_aLods.resize(1);

    sTree.m_strTreeName = RawTreeName(strFilename);
    sTree.m_strShaderPath = config.m_strShaderPath;
    // A conversion that reports a failure still gives a tree that is written.
    Verdaxion::BuildTreeData70(sTree, sRawTree, config);
    return bTexturesCopied;
}

// The core reader refuses a file without a LOD or without any draw call.
bool HasGeometry(const Verdaxion::STreeData70& sTree)
{
    for (const Verdaxion::SLod& sLod : sTree.m_vLods)
        if (!sLod.m_vDrawCalls.empty())
            return true;
    return false;
}
} // namespace

bool LoadRawTrees(CVrt70Exporter& exporter)
{
    // Both lists get their full size before the loop starts. Workers hold references to elements,
    // and a resize during the loop could move them.
    const size_t nFiles = exporter.m_vRawTreeFilenames.size();
    exporter.m_vRawTrees.resize(nFiles);
    exporter.m_vTrees70.resize(nFiles);

    // Process-wide state that every tree would set to the same value: set
    // once here, on the main thread, before any worker reads it.
    Verdaxion::SetCoordSys(RecordedCoordinateFrame(exporter.m_nCoordSys));
    VerdaxionExporter::CMaterialOrder::SetComparator(&g_cVrtMaterialComparator);

    // The converter path is looked up once here, and the workers share the options read-only.
    STextureCopyOptions sTextureOptions;
    if (exporter.m_sConfig.m_bCopyTextures)
        sTextureOptions.m_strConverter = TextureConverterPath();

    // One char per file instead of vector<bool>, which packs several flags into one byte; workers
    // writing neighbouring flags would then race.
    std::vector<char> vDone(nFiles, 0);
    const long long nCount = static_cast<long long>(nFiles);
#pragma omp parallel for schedule(static)
    for (long long nIndex = 0; nIndex < nCount; ++nIndex)
        vDone[static_cast<size_t>(nIndex)] = LoadRawTree(exporter, static_cast<size_t>(nIndex), sTextureOptions) ? 1 : 0;

    // The parallel loop ends with a barrier, so every flag is set before they are combined here.
    bool bAllDone = true;
    for (const char cDone : vDone)
        bAllDone = bAllDone && cDone != 0;
    return bAllDone;
}

bool RunExport(CVrt70Exporter& exporter)
{
    const SVrt70ExporterConfig& config = exporter.m_sConfig;
    // Must come before LoadRawTrees opens its parallel region. One thread makes that loop run
    // serially.
    omp_set_num_threads(config.m_bParallel ? omp_get_num_procs() : 1);

    // The refusal comes first, before a tree is loaded or an old shader file is erased.
    if (!CheckUnifiedShaderPlatforms(config))
        return false;

    bool bAllDone = LoadRawTrees(exporter);

    // Erasing precedes the shader phase; the other way round it could take away files that phase
    // has just produced.
    if (config.m_bEraseOld)
        EraseOldShaderFiles(exporter, config);
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    CInstructionCountTable tInstructionCounts;
    // The phase fills the table that the reports below read. If it fails, the run counts as failed
    // but the trees are still written.
    if (RequestsShaderJobs(config) && !RunShaderPhase(exporter, tInstructionCounts))
        bAllDone = false;

    // The loop below uses one index for all three lists, so their lengths must agree.
    const bool bListsAgree = exporter.m_vRawTreeFilenames.size() == exporter.m_vRawTrees.size() &&
                             exporter.m_vRawTreeFilenames.size() == exporter.m_vTrees70.size();
    CORE_ASSERT_FATAL(bListsAgree, "m_vRawTreeFilenames.size( ) == m_vRawTrees.size( ) && "
                                   "m_vRawTreeFilenames.size( ) == m_vTrees70.size( )");

    // One platform and one byte order serve all files of the run, even when several platforms were
    // requested.
    const ShaderPlatform ePlatform = OutputPlatform(config);
    const bool bBigEndian = IsBigEndianPlatform(ePlatform);
    for (size_t nIndex = 0; nIndex < exporter.m_vRawTreeFilenames.size(); ++nIndex)
    {
        if (!exporter.m_vRawTrees[nIndex].m_bLoaded)
            continue;
        const std::string strOutputPath = VrtFileNameOf(exporter.m_vRawTreeFilenames[nIndex]);
        const Verdaxion::STreeData70& sTree = exporter.m_vTrees70[nIndex];
        Verdaxion::CVrtFileWriter cWriter;
        const int nWritten = cWriter.WriteVrtFile(strOutputPath.c_str(), &sTree, bBigEndian, ePlatform);
        Verdaxion::PrintTreeReport(exporter, sTree, strOutputPath, ePlatform, nWritten, tInstructionCounts);
        // A tree without geometry gets a warning only: its file was written, so the result of the
        // run does not change.
        if (nWritten < 0)
            bAllDone = false;
        else if (!HasGeometry(sTree))
            PrintWarningLine("[%s] has no geometry; the run-time library will not load it", strOutputPath.c_str());
    }

    // The clock was started after loading and erasing, so the time covers the shader phase, the
    // writing and the reports.
    const float fMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    PrintConsoleLine("Shader & VRT generation time: [%g seconds]\n\n", static_cast<double>(fMilliseconds / 1000.0f));
    std::fflush(stdout);
    return bAllDone;
}
