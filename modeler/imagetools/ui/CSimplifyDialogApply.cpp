// The simplify dialog's OK: every listed shot rendered into its own folder,
// then, as one last step, the materials, meshes and the generator that
// replaces the simplified one. Rendering comes first so that a cancel or a
// failure can delete what this run wrote and leave the model as it was.

#include "imagetools/ui/CSimplifyDialog.h"

#include "CDoubleSpinBox.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "imagetools/SimplifiedGenerator.h"
#include "imagetools/SimplifiedTemplateWriter.h"
#include "imagetools/SimplifyRules.h"
#include "imagetools/SimplifyShotRenderer.h"
#include "model/ObjectManager.h"
#include "model/PassProgress.h"
#include "model/TreeCompute.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>

#include <filesystem>
#include <fstream>

namespace
{
// The process's numbering of the colour sets "Simplify %d".
int g_nColorSetCounter = 1;

// Opens the file and peeks at its first byte, so a file that exists but is empty counts as
// unreadable too.
bool IsReadableFile(const std::string& strPath)
{
    std::ifstream file(std::filesystem::u8path(strPath), std::ios::binary);
    return file.good() && file.peek() != std::ifstream::traits_type::eof();
}
} // namespace

// The common end of an OK run: SlotOK and ApplyShots leave through here on each of their paths,
// because it lowers the m_bFillingControls flag SlotOK raised and releases the renderer. With
// false the dialog stays open for another try; with true it closes with result 1.
void CSimplifyDialog::EndOK(bool bAccept)
{
    m_bFillingControls = false;
    if (m_pRenderer != nullptr)
        m_pRenderer->SetBusy(false);
    if (bAccept)
        done(1);
}

// Gathers the refusals that can be found without rendering, so that OK stops before it creates a
// folder or changes the model. Each refusal warns and returns false. The entries must already
// carry valid indices into m_vShots, as SlotOK's filter guarantees. On success strTemplate holds
// the path ApplyShots loads later.
bool CSimplifyDialog::CheckBeforeRendering(const std::vector<QListWidgetItem*>& entries, std::string& strTemplate)
{
    if (m_pRenderer == nullptr)
    {
        Warn("Warning", "The shot view is not available, so no image can be rendered.");
        return false;
    }
    const int nResolution = m_pwResolution->currentIndex();
    if (ShotResolutionForIndex(nResolution) == 0)
    {
        // With nothing selected in the combo box, the message names the index remembered from the
        // settings if there is one: current index -1 with a remembered 7 reports 7, while a
        // remembered -1 reports -1.
        const int nNamed = nResolution < 0 && m_nUnusableResolution != -1 ? m_nUnusableResolution : nResolution;
        Warn("Warning", QString("The resolution setting (index %1) is out of range.").arg(nNamed));
        return false;
    }
    // The entry text becomes a folder name and a file stem. Checking all names first means a bad
    // last entry does not cost the rendering of those before it.
    for (QListWidgetItem* pItem : entries)
    {
        const std::string strName = pItem->text().toStdString();
        if (!IsUsableShotName(strName))
        {
            Warn("Warning", QString("Could not create directory '%1'.")
                                .arg(QString::fromStdString(m_strOutputFolder + "/" + strName)));
            return false;
        }
    }
    bool bAnyMesh = false;
    for (QListWidgetItem* pItem : entries)
        bAnyMesh = bAnyMesh || m_vShots[static_cast<size_t>(pItem->data(Qt::UserRole).toInt())].m_bGenerateMesh;
    // One meshed shot is enough to pick a mesh template. Without any, the fold box has no
    // influence and the plain frond template is used.
    const char* pFile = !bAnyMesh                       ? SimplifiedTemplateWriter::kFronds
                        : m_pwFoldMeshes->isChecked() ? SimplifiedTemplateWriter::kFrondMeshesFolded
                                                      : SimplifiedTemplateWriter::kFrondMeshes;
    ZelSysApp* pApp = ZelSysApp::Instance();
    strTemplate = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/" + pFile;
    if (!IsReadableFile(strTemplate))
    {
        Warn("Warning", QString("The template '%1' is missing or cannot be read.").arg(QString::fromStdString(strTemplate)));
        return false;
    }
    return true;
}

// Removes each folder of this run with all its images, finished or not. The error_code overload
// keeps a folder that cannot be removed from throwing, so the loop goes on to the next; the list
// is emptied in either case.
void CSimplifyDialog::DeleteWrittenFolders()
{
    std::error_code error;
    for (const std::string& strFolder : m_vWrittenFolders)
        std::filesystem::remove_all(std::filesystem::u8path(strFolder), error);
    m_vWrittenFolders.clear();
}

// Appends one RenderedShot per finished entry, in list order. Each false return has already
// deleted the folders of this run, including those of earlier shots; putting the view back is left
// to SlotOK. Needs a renderer and a cleared m_vWrittenFolders.
bool CSimplifyDialog::RenderShots(const std::vector<QListWidgetItem*>& entries, PassProgress& progress,
                                  std::vector<RenderedShot>& rendered)
{
    const float fNormalIntensity = static_cast<float>(m_pwNormalIntensity->value());
    const int nResolution = ShotResolutionForIndex(m_pwResolution->currentIndex());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const std::string strName = entries[i]->text().toStdString();
        if (!progress.Step(static_cast<int>(i), "Rendering %s", strName.c_str()))
        {
            DeleteWrittenFolders();
            return false;
        }
        const int nRecord = entries[i]->data(Qt::UserRole).toInt();
        const SimplifyShotRecord& record = m_vShots[static_cast<size_t>(nRecord)];
        // The node is isolated without refitting, then the view recorded with the shot is applied,
        // so the image shows what the user lined up.
        ShowSourceNode(record.m_nSourceNode, false);
        m_pRenderer->ApplyViewState(record.m_view);
        ApplyDrawFlags(false);
        // The isolation asks for a compute. The host refuses the compute a
        // display of its own while this one is open, so it runs inside this
        // pass; a cancel there stops OK as one between the shots does. A
        // cancel already given is seen before the compute touches the tree.
        const bool bCompute = m_model.GetCompute().IsComputeRequested();
        if (bCompute && (!progress.RepeatStep() || !m_model.GetCompute().ComputeInsidePass(progress)))
        {
            DeleteWrittenFolders();
            return false;
        }

        const std::string strWanted = m_strOutputFolder + "/" + strName;
        // The folder that comes back is the one used from here on, and it may differ from the
        // wanted path. The files inside still take the plain entry name. An empty result means
        // that no folder could be made.
        const std::string strFolder = MakeUniqueFolder(strWanted);
        if (strFolder.empty())
        {
            DeleteWrittenFolders();
            Warn("Warning", QString("Could not create directory '%1'.").arg(QString::fromStdString(strWanted)));
            return false;
        }
        // Listed before the first image is rendered, so that a failure within this shot deletes
        // its folder as well.
        m_vWrittenFolders.push_back(strFolder);
        const std::string strBase = strFolder + "/" + strName;
        m_pRenderer->SetResolution(nResolution);
        bool bRendered = m_pRenderer->RenderShot(strBase + ".tga", SimplifyShotRenderer::kDiffuse);
        // The dialog's intensity applies to the normal map pass alone. The reset to 1.0 below does
        // not depend on bRendered, so it also happens when a pass failed.
        m_pRenderer->SetNormalIntensity(fNormalIntensity);
        bRendered = bRendered && m_pRenderer->RenderShot(strBase + "_Normal.tga", SimplifyShotRenderer::kNormal);
        m_pRenderer->SetNormalIntensity(1.0f);
        // Both passes are given the same _Spec.tga, specular first. The chain of && skips the
        // remaining passes once one has failed.
        bRendered = bRendered && m_pRenderer->RenderShot(strBase + "_Spec.tga", SimplifyShotRenderer::kSpecular) &&
                    m_pRenderer->RenderShot(strBase + "_Spec.tga", SimplifyShotRenderer::kBackLitAlpha);
        if (!bRendered)
        {
            DeleteWrittenFolders();
            Warn("Warning", QString("Could not render the shot '%1'.").arg(QString::fromStdString(strName)));
            return false;
        }
        rendered.push_back({strBase, strName, nRecord});
    }
    return true;
}

void CSimplifyDialog::SlotOK()
{
    m_bFillingControls = true;
    std::vector<QListWidgetItem*> entries;
    for (int i = 0; i < m_pwList->count(); ++i)
    {
        QListWidgetItem* pItem = m_pwList->item(i);
        const int nRecord = pItem->data(Qt::UserRole).toInt();
        // Rows whose index lies outside m_vShots are dropped here, which is why the later steps
        // can index m_vShots without a check.
        if (nRecord >= 0 && static_cast<size_t>(nRecord) < m_vShots.size())
            entries.push_back(pItem);
    }
    if (entries.empty())
    {
        Warn("Warning", "Please save at least one image before proceeding.");
        EndOK(false);
        return;
    }
    std::string strTemplate;
    if (!CheckBeforeRendering(entries, strTemplate))
    {
        EndOK(false);
        return;
    }

    // Cleared only after the checks have passed. A stop deletes whatever this list holds, so
    // folders of an earlier run must not be in it.
    m_vWrittenFolders.clear();
    m_pRenderer->SetBusy(true);
    PassProgress progress(m_model.GetHostServices());
    // One step per shot plus one for applying: three shots give a total of 4, with steps 0 to 2
    // rendering and step 3 applying.
    progress.Begin("Simplify", static_cast<int>(entries.size()) + 1);
    // A stop shows again what the view showed before OK.
    const int nShownNode = m_nCurrentNode;
    const ShotViewState shownView = m_pRenderer->GetViewState();
    auto stop = [&]() {
        progress.End();
        ShowSourceNode(nShownNode, false);
        m_pRenderer->ApplyViewState(shownView);
        EndOK(false);
    };
    std::vector<RenderedShot> rendered;
    if (!RenderShots(entries, progress, rendered))
    {
        stop();
        return;
    }
    // The last chance to cancel: past this point the model is changed. RenderShots cleans up after
    // itself, but here its work is complete, so the folders have to be deleted explicitly.
    if (!progress.Step(static_cast<int>(entries.size()), "Applying"))
    {
        DeleteWrittenFolders();
        stop();
        return;
    }
    progress.End();
    ApplyShots(rendered, strTemplate);
}

// Turns the rendered images into assets, then swaps the generator. Objects are pushed for undo
// before they are changed or deleted. Every path ends in EndOK(true), so the dialog closes even
// after a warning, and the image folders are kept.
void CSimplifyDialog::ApplyShots(const std::vector<RenderedShot>& rendered, const std::string& strTemplate)
{
    // The shots' isolation ends before anything is recorded: a hidden node
    // is recorded without its geometry, so Undo would bring the nodes OK
    // deletes back hidden and without their baked occlusion.
    RestoreHiddenStates();
    ZelSysApp* pApp = ZelSysApp::Instance();
    auto pushUndo = [pApp](ZelPropertyContainer* pObject, bool bCreated) {
        if (pApp != nullptr)
            pApp->PushUndo(pObject, "Simplify", bCreated);
    };
    CAssets& assets = m_model.GetAssets();
    // The new colour set, materials and meshes are part of the one step.
    pushUndo(&assets, false);
    std::vector<int> materials;
    std::vector<int> meshes;
    bool bAnyMesh = false;
    int nColorSet = -1;
    const bool bExtraMaps = m_pwExtraMaps->isChecked();
    for (const RenderedShot& shot : rendered)
    {
        // The colour set is made with the first shot and shared by the others. The counter lives
        // as long as the process, so the first run gets "Simplify 1" and the next "Simplify 2".
        if (nColorSet == -1)
        {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "Simplify %d", g_nColorSetCounter++);
            nColorSet = assets.AddDefaultColorSet(acName);
        }
        const int nMaterial = assets.AddMaterialFromTexture(shot.m_strBase + ".tga", nColorSet, bExtraMaps);
        // A shot without a material enters neither list, and one without a mesh enters -1, so
        // materials and meshes stay parallel. If the second of three shots gets no material and
        // the third has no mesh, there are two materials and the meshes are {id, -1}.
        if (nMaterial == -1)
            continue;
        materials.push_back(nMaterial);
        const SimplifyShotRecord& record = m_vShots[static_cast<size_t>(shot.m_nRecord)];
        if (!record.m_bGenerateMesh)
        {
            meshes.push_back(-1);
            continue;
        }
        const unsigned nIndex = assets.AddMesh(shot.m_strName, -1);
        SMeshAsset* pMesh = assets.GetMeshAt(nIndex);
        if (pMesh == nullptr)
        {
            meshes.push_back(-1);
            continue;
        }
        FillMeshFromShot(*pMesh, record.m_cutoutMesh);
        for (int nLevel = 0; nLevel < SMeshAsset::kLodCount; ++nLevel)
            assets.LoadMeshLod(*pMesh, nLevel);
        const int nMeshId = pMesh->ID;
        assets.RebuildIdMaps();
        meshes.push_back(nMeshId);
        bAnyMesh = true;
    }
    if (materials.empty())
    {
        SaveSettings();
        Warn("Warning", "Unable to create any of the saved materials.");
        EndOK(true);
        return;
    }

    CGenerator* pParent = nullptr;
    std::vector<ZelBase*> links;
    // The links are only collected here and deleted together further down, so the list is not
    // changed while it is being walked.
    for (CLink* pLink : m_model.GetLinks())
    {
        if (pLink->GetTarget() == &m_source)
        {
            pParent = pLink->GetSource();
            pushUndo(pLink, false);
            links.push_back(pLink);
        }
    }
    if (pParent != nullptr)
        pushUndo(pParent, false);
    // The list starts with the source itself, so that it and its nodes are recorded along with its
    // descendants before the links are deleted.
    std::vector<CGenerator*> below{&m_source};
    m_model.GetDescendantGenerators(&m_source, below);
    for (CGenerator* pGenerator : below)
    {
        pushUndo(pGenerator, false);
        for (CNode* pNode : pGenerator->GetNodes())
            pushUndo(pNode, false);
    }
    // Declining the loss of node edits keeps the graph as it is: no template is loaded.
    if (!links.empty() && !m_model.DeleteObjects(links, true))
    {
        SaveSettings();
        EndOK(true);
        return;
    }
    // When no link leads to the source there is no parent to hang a replacement on, and the run
    // adds only materials and meshes.
    if (pParent != nullptr)
    {
        // Taken after the old links are gone, so the source is not counted. Two other children
        // give 2 before and 3 after a successful load, and the last child is then taken as the new
        // generator.
        std::vector<CGenerator*> before;
        m_model.GetGraph().GetChildGenerators(pParent, before);
        // Leaves the parent as the only selected object when the template is loaded.
        m_model.GetEditTools().SelectAll(false);
        pParent->SetSelected(true);
        m_document.LoadTemplate(strTemplate, false, false).Report(pApp);
        std::vector<CGenerator*> after;
        m_model.GetGraph().GetChildGenerators(pParent, after);
        if (after.size() > before.size())
        {
            CGenerator* pNew = after.back();
            if (bAnyMesh && bExtraMaps)
                SetGeneratorCurveValue(*pNew, "Frond:Mesh:Normal bias", 0.5f);
            ConfigureSimplifiedGenerator(m_source, *pNew, materials, meshes);
            if (m_pwCrossPieces->isChecked())
                AddCrossPiece(m_document, *pParent, *pNew, m_source.GetName());
        }
        else
        {
            // Without a replacement the source is linked again, so the tree keeps its branches.
            CreateLink(&m_model, pParent, &m_source);
            SaveSettings();
            Warn("Error", "Unable to locate or create new 'Simplified' generator.");
            EndOK(true);
            return;
        }
    }
    if (CStartNode* pRoot = m_model.GetRootNode())
        pRoot->MarkChildrenDirty();
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    SaveSettings();
    EndOK(true);
}
