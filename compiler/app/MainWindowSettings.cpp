// The main window's side of the settings bar and the commands that edit the
// LOD choices of several trees at once.

#include "app/MainWindow.h"

#include "CPropertyBar.h"
#include "app/CCompilerMessageService.h"
#include "atlas_view/CAtlasPane.h"
#include "dialogs/CShaderLodDialog.h"
#include "dialogs/CWindLodDialog.h"
#include "dialogs/EffectLodRules.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QApplication>
#include <QDialog>

QStringList MainWindow::ChooseTreeFiles(QWidget* pParent)
{
    return GetOpenFileNames(pParent, tr("Open Tree"), QStringLiteral("Verdaxion Procedural Models (*.vpm);;"),
                            QString());
}

bool MainWindow::ConfirmRemoveAtlas(QWidget* pParent, const QString& strAtlasName)
{
    // Any answer but Yes gives false. The name is put in after translation, so the text looked up
    // by tr stays the same for each atlas.
    return Ask(QMessageBox::Question, tr("Remove Atlas"),
               tr("The atlas \"%1\" is currently not empty.\n\nAre you sure you wish to remove it?").arg(strAtlasName),
               QMessageBox::Yes | QMessageBox::No, QString(), pParent) == QMessageBox::Yes;
}

// The atlas in the view, but only if the document still holds it; null otherwise, and also before
// the view exists.
CSettingsAtlas* MainWindow::GetShownAtlas()
{
    CSettingsAtlas* pShown = m_form.m_pwView != nullptr ? m_form.m_pwView->GetAtlas() : nullptr;
    // One no longer in the document takes no trees.
    return GetDocument().IndexOfAtlas(pShown).isValid() ? pShown : nullptr;
}

// Drops the pointers here and in the property bar at once, without waiting for the idle pass,
// because RestoreUndoState calls this when the old objects have just been replaced. With the fixed
// mark off, the next recompute reads the selection from the settings bar again.
void MainWindow::ForgetSelection()
{
    m_vSelection.clear();
    m_bSelectionFixed = false;
    if (m_form.dockPropertyBar != nullptr)
        m_form.dockPropertyBar->SetSelection(m_vSelection, true);
}

QMessageBox::StandardButton MainWindow::Ask(QMessageBox::Icon eIcon, const QString& strTitle, const QString& strText,
                                            QMessageBox::StandardButtons buttons, const QString& strInformative,
                                            QWidget* pParent)
{
    CMessageBoxService::SMessage message;
    message.eIcon = eIcon;
    message.strTitle = strTitle;
    message.strText = strText;
    message.strInformative = strInformative;
    message.buttons = buttons;
    // Without a parent the box belongs to the main window.
    return m_pMessages->Show(pParent != nullptr ? pParent : this, message);
}

// A selected atlas brings in all its trees, even those not selected themselves. The result is in
// document order, so the front tree is the first one in the document.
std::vector<CSettingsTree*> MainWindow::CollectTrees(bool bSelectedOnly)
{
    std::vector<CSettingsTree*> trees;
    for (CSettingsAtlas* pAtlas : GetDocument().GetAtlases())
        for (CSettingsTree* pTree : pAtlas->GetTrees())
            if (!bSelectedOnly || pTree->IsSelected() || pAtlas->IsSelected())
                trees.push_back(pTree);
    return trees;
}

// Picks the trees for a LOD command: the selected ones, or all of them if none is selected. An
// empty result means there is nothing to edit and the caller should stop; nLodCount is written
// only when trees are returned.
std::vector<CSettingsTree*> MainWindow::LodTreesToEdit(const QString& strTitle, int& nLodCount)
{
    std::vector<CSettingsTree*> trees = CollectTrees(true);
    if (trees.empty())
        trees = CollectTrees(false);
    if (trees.empty())
        return trees;
    // Models still to load (after an open, an undo, an unload) count with
    // their LODs.
    for (CSettingsTree* pTree : trees)
        pTree->LoadChangedModel();
    // The first tree sets the number that the others must match: counts of 4, 4 and 3 bring up the
    // warning and give no trees. The models have to be loaded before this is read.
    const size_t nLods = trees.front()->GetRecord().m_vLods.size();
    for (const CSettingsTree* pTree : trees)
        if (pTree->GetRecord().m_vLods.size() != nLods)
        {
            Ask(QMessageBox::Warning, strTitle,
                tr("These trees have different numbers of LODs, so they cannot be edited concurrently."),
                QMessageBox::Ok, QString(), QApplication::activeWindow());
            return {};
        }
    // Trees without LODs (no model loaded) leave the dialogs nothing to edit.
    if (nLods == 0)
        return {};
    nLodCount = static_cast<int>(nLods);
    return trees;
}

void MainWindow::EditWindLod()
{
    if (IsBatchMode())
        return;
    int nLods = 0;
    const std::vector<CSettingsTree*> trees = LodTreesToEdit(tr("Wind LOD"), nLods);
    if (trees.empty())
        return;
    // The dialog opens with the levels of the first tree's first material. LODs for which it has
    // no entry start at 0: with 4 LODs and 3 entries, the last one shows 0.
    std::vector<int32_t> vLevels(static_cast<size_t>(nLods), 0);
    const std::vector<SCompilerMaterial>& vFirst = trees.front()->GetRecord().m_vMaterials;
    if (!vFirst.empty())
        for (size_t k = 0; k < vLevels.size() && k < vFirst.front().m_vEffectLods.size(); ++k)
            vLevels[k] = vFirst.front().m_vEffectLods[k].m_nWindLod;
    // Built on first use and kept for later calls; as its parent, the main window deletes it.
    if (m_pWindLodDialog == nullptr)
        m_pWindLodDialog = new CWindLodDialog(this);
    m_pWindLodDialog->SetLevels(vLevels);
    // Leaving here on a cancel comes before the first undo push, so neither the document nor the
    // undo store has changed.
    if (m_pMessages->RunDialog(*m_pWindLodDialog) != QDialog::Accepted)
        return;
    m_pWindLodDialog->GetLevels(vLevels);
    for (CSettingsTree* pTree : trees)
    {
        PushUndo(pTree, "wind lod change", false);
        // LOD k gets the same level in every material of every chosen tree, replacing any
        // differences there were. The second bound protects materials with fewer entries than the
        // dialog has levels.
        for (SCompilerMaterial& material : pTree->GetRecord().m_vMaterials)
            for (size_t k = 0; k < vLevels.size() && k < material.m_vEffectLods.size(); ++k)
                material.m_vEffectLods[k].m_nWindLod = vLevels[k];
    }
    RefreshPropertyBar(false, false);
    RequestViewUpdate();
}

void MainWindow::EditEffectLod()
{
    if (IsBatchMode())
        return;
    int nLods = 0;
    const std::vector<CSettingsTree*> trees = LodTreesToEdit(tr("Effect LOD"), nLods);
    if (trees.empty())
        return;
    if (m_pEffectLodDialog == nullptr)
        m_pEffectLodDialog = new CShaderLodDialog(this);
    // The dialog is reused and may still hold the trees of its last run, whose pointers can be out
    // of date by now.
    m_pEffectLodDialog->ClearTrees();
    m_pEffectLodDialog->SetLodCount(nLods);
    // The tree pointer is also the key by which ApplyToTree finds this tree's choices after the
    // dialog closes, so both loops must run over the same trees.
    for (CSettingsTree* pTree : trees)
        m_pEffectLodDialog->AddTree(pTree, pTree->GetRecord().m_vMaterials);
    if (m_pMessages->RunDialog(*m_pEffectLodDialog) != QDialog::Accepted)
        return;
    for (CSettingsTree* pTree : trees)
    {
        // Pushed before the records are written, once per tree; only the first push after an idle
        // pass carries the group bit.
        PushUndo(pTree, "effect lod change", false);
        SCompilerTreeRecord& record = pTree->GetRecord();
        m_pEffectLodDialog->ApplyToTree(pTree, record.m_vMaterials);
        // Whatever the dialog returned, a material never gets an effect it
        // cannot have.
        for (SCompilerMaterial& material : record.m_vMaterials)
            ForceUnavailableEffects(material, record.m_vColorSets);
        // Unlike a wind level, a changed effect marks the tree's billboards as dirty and has its
        // atlas render them again. A tree without an owning atlas gets only its own mark.
        pTree->SetBillboardsDirty(true);
        if (CSettingsAtlas* pAtlas = pTree->GetOwningAtlas())
            pAtlas->SetBillboardsNeedRender(true);
    }
    RefreshPropertyBar(false, false);
    RequestViewUpdate();
}
