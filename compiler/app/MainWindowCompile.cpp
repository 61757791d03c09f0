// The compile driver of the main window.

#include "app/MainWindow.h"

#include "ZelProperty.h"
#include "compile/CCompileRenderer.h"
#include "compile/CCompileState.h"
#include "images/CImageWriteQueue.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QDir>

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
    std::vector<char> vDone(vTrees.size(), 0);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nCount; ++i)
        vDone[static_cast<size_t>(i)] = vTrees[static_cast<size_t>(i)]->WriteRawTree(strFolder, document) ? 1 : 0;
    int nNotWritten = 0;
    for (size_t i = 0; i < vTrees.size(); ++i)
    {
        if (vDone[i] != 0)
            vWritten.push_back(strFolder + vTrees[i]->GetName() + ".xml");
        else
            ++nNotWritten;
    }
    return nNotWritten;
}
} // namespace

bool MainWindow::CompileAtlases(bool bSkipImages)
{
    CSettingsGeneral& general = m_document.GetGeneral();
    CSettingsTextures& textures = m_document.GetTextures();
    const bool bMakeAtlases = BoolOf(general, CSettingsGeneral::MAKE_ATLASES);
    CCompileState& state = CCompileState::Instance();
    state.ClearHandledTextures();
    m_vWrittenRawFiles.clear();
    m_nTreesNotWritten = 0;

    const std::string strOutput = general.GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->GetString();
    if (strOutput.empty())
    {
        PrintConsole("<error>No output directory set\n");
        return false;
    }
    const bool bImages = bMakeAtlases && !bSkipImages;

    int nSteps = 0;
    for (CSettingsAtlas* pAtlas : m_document.GetAtlases())
    {
        nSteps += 1 + static_cast<int>(pAtlas->GetTrees().size());
        if (bImages)
            nSteps += BoolOf(*pAtlas, CSettingsAtlas::MERGE_ATLASES) ? 3 : 5;
    }

    state.Reset();
    BeginProgress("Compiling", nSteps, true);
    state.ReportProgress(0, "Preparing to compile");

    general.UpdateProperties();
    textures.UpdateProperties();
    const bool bCopyTextures = BoolOf(general, CSettingsGeneral::COPY_TEXTURES);
    const bool bRenderBillboards = bImages && BoolOf(general, CSettingsGeneral::RENDER_BILLBOARDS);
    const bool bExportTrees = BoolOf(general, CSettingsGeneral::EXPORT_TREES);
    const bool bBoostAlpha = BoolOf(textures, CSettingsTextures::DEFAULT_BOOST_MIPMAP_ALPHA);

    bool bWentThrough = true;
    for (CSettingsAtlas* pAtlas : m_document.GetAtlases())
    {
        if (state.IsCancelled())
            break;
        const std::string strFolder = strOutput + "/" + pAtlas->GetName() + "/";
        QDir().mkpath(QString::fromStdString(strFolder));
        const std::string strStep = std::string("Creating atlas \"") + pAtlas->GetName() + "\"";
        if (!state.ReportStepAndAdvance(strStep.c_str()))
            break;

        pAtlas->UpdateProperties();
        // An atlas without trees draws nothing and needs no context.
        if (!pAtlas->GetTrees().empty() && m_pRenderer == nullptr)
        {
            m_pRenderer = CreateCompileRenderer();
            if (!m_pRenderer->IsValid())
            {
                PrintConsole(("<error>The compile has no OpenGL context: " + m_pRenderer->GetError() + "\n").c_str());
                m_pRenderer.reset();
                bWentThrough = false;
                break;
            }
            if (!m_pRenderer->LoadFragmentPrograms())
                PrintConsole("<warning>OpenGL fragment program support was not detected. Updating your video card "
                             "driver may resolve this issue. Some features will not be available.");
        }
        if (m_pRenderer != nullptr)
        {
            m_pRenderer->MakeCurrent();
            pAtlas->Compile(*m_pRenderer, bRenderBillboards);
            if (bImages)
                m_pRenderer->CreateAtlasLayers(*pAtlas, m_document, strFolder);
        }
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            pTree->UpdateProperties();
            if (!bSkipImages && bCopyTextures && m_pRenderer != nullptr)
                m_pRenderer->CopyTextures(*pTree, m_document, strFolder);
        }
        if (bExportTrees && state.ReportProgress(-1, "Writing trees"))
            m_nTreesNotWritten += WriteAtlasTrees(pAtlas->GetTrees(), strFolder, m_document, m_vWrittenRawFiles);
        FlushImageWrites(bBoostAlpha);
        state.ClearHandledTextures();
        if (IsBatchMode() || BoolOf(general, CSettingsGeneral::UNLOAD_HIDDEN_DATA))
            pAtlas->ReloadTrees();
    }
    m_pRenderer.reset();
    return bWentThrough && !state.IsCancelled();
}
