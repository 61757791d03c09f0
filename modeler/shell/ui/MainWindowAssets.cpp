// The main window's asset commands: imports through the asset panes, meshes
// and collections from the selection, substances and the draw flags.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "CNoWheelComboBox.h"
#include "ZelProperty.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"
#include "shell/ui/InputDialog.h"
#include "shell/ui/Ui_CreateMeshDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QRadioButton>

namespace
{
// The create-mesh dialog's orientations in the order shown, with the axis
// conversion each one passes on.
const std::pair<const char*, int> kOrientations[] = {
    {"Z-Up Right-handed", 6}, {"Y-Up Right-handed", 7}, {"Z-Up Left-handed", 8}, {"Y-Up Left-handed", 9},
    {"XYZ", 0}, {"XZY", 1}, {"YXZ", 2}, {"YZX", 3}, {"ZXY", 4}, {"ZYX", 5}};
// The tree window's force kinds from this one on are mesh forces of the
// mesh at (kind - this).
const int kMeshForceOfMesh = 9;
} // namespace

void MainWindow::ConnectAssetActions()
{
    connect(actionImport_material_asset, &QAction::triggered, this, &MainWindow::ImportMaterialAsset);
    connect(actionImport_mesh_asset, &QAction::triggered, this, &MainWindow::ImportMeshAsset);
    connect(actionExport_cages, &QAction::triggered, this, &MainWindow::ExportCages);
    connect(actionGenerate_mesh_asset_from_selection, &QAction::triggered, this,
            &MainWindow::GenerateMeshFromSelection);
    connect(actionCreate_collection_from_selection, &QAction::triggered, this,
            &MainWindow::CreateCollectionFromSelection);
    connect(actionSwitch_to_Substances_where_possible, &QAction::triggered, this, &MainWindow::SlotSubstancify);
}

void MainWindow::ImportMaterialAsset()
{
    if (m_pAssetMaterialPane != nullptr)
        m_pAssetMaterialPane->AddSpecial();
}

void MainWindow::ImportMeshAsset()
{
    if (m_pAssetMeshPane == nullptr)
        return;
    m_pAssetMeshPane->SetOfferMeshWizard(true);
    m_pAssetMeshPane->AddSpecial();
}

// Runs the same add as ImportMeshAsset, but with the pane's wizard offer turned off first.
void MainWindow::AddMeshAsset()
{
    if (m_pAssetMeshPane == nullptr)
        return;
    // The pane offers the wizard again after this one add.
    m_pAssetMeshPane->SetOfferMeshWizard(false);
    m_pAssetMeshPane->AddSpecial();
}

// nIndex is a position in the model's mesh list, as CreateMeshAssetFromSelection returns it, not a
// mesh ID.
void MainWindow::ShowMeshAtIndex(int nIndex)
{
    if (m_pApp->IsBatchMode() || GetActiveTreeWindow() == nullptr)
        return;
    ShowAsset(3, nIndex, true);
}

// The dialog is filled from the model and the remembered choices, then the mesh is made, shown
// and, if asked for, given a mesh force. The choices are remembered once the dialog is accepted,
// even if making the mesh then fails.
void MainWindow::GenerateMeshFromSelection()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    CTreeModel& model = pWindow->GetTreeModel();
    const std::vector<SMeshAsset>& meshes = model.GetAssets().GetMeshes();

    InputDialog<Ui_CreateMeshDialog> dialog(this);
    dialog.m_pwName->setText(tr("New Mesh"));
    dialog.m_pwOrientation->clear();
    // Each entry carries its conversion as item data, because its position in the list differs
    // from it: the first entry passes on 6, and XYZ in fifth place passes on 0.
    for (const auto& [pText, nValue] : kOrientations)
        dialog.m_pwOrientation->addItem(tr(pText), nValue);
    int nCurrent = 0;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        dialog.m_pwReplace->addItem(QString::fromStdString(meshes[i].Name));
        // The last replaced mesh is looked up by ID, since its position may have changed. With
        // meshes of IDs 4, 7 and 9 and 7 remembered, nCurrent becomes 1; with no match it stays 0,
        // the first mesh.
        if (meshes[i].ID == m_nLastReplacedMeshId && nCurrent == 0)
            nCurrent = static_cast<int>(i);
    }
    // Without meshes only a new one can be made. The place-holder entry still gives the combo box
    // index 0, so the index is checked against the mesh count after the dialog.
    if (meshes.empty())
    {
        dialog.m_pwNewRadio->setChecked(true);
        dialog.m_pwReplaceRadio->setEnabled(false);
        dialog.m_pwReplace->addItem(tr("<No Meshes>"));
        // Makes the radio choice below land on New; a remembered replace would otherwise check the
        // disabled button.
        m_bLastMeshWasNew = true;
    }
    dialog.m_pwReplace->setCurrentIndex(nCurrent);
    (m_bLastMeshWasNew ? dialog.m_pwNewRadio : dialog.m_pwReplaceRadio)->setChecked(true);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;

    // The choice is read from the name field being enabled, not from the radio buttons, so the
    // field's state has to follow them.
    m_bLastMeshWasNew = dialog.m_pwName->isEnabled();
    const int nReplace = dialog.m_pwReplace->currentIndex();
    if (!meshes.empty() && nReplace >= 0 && static_cast<size_t>(nReplace) < meshes.size())
        m_nLastReplacedMeshId = meshes[static_cast<size_t>(nReplace)].ID;
    const int nIndex = model.GetAssetTools().CreateMeshAssetFromSelection(
        m_bLastMeshWasNew, dialog.m_pwName->text().toStdString(), nReplace, dialog.m_pwLODChoice->currentIndex(),
        dialog.m_pwOrientation->currentData().toInt(), dialog.m_pwFlip->currentIndex(), false);
    if (nIndex < 0)
        return;
    SetAssetPanesModel();
    ShowMeshAtIndex(nIndex);
    if (!dialog.m_pwMeshForce->isChecked())
        return;
    // Only a force the tree window really added is moved to the origin.
    const size_t nForces = model.GetForces().size();
    // For the mesh at index 2 the kind is 9 + 2 = 11.
    pWindow->AddForceOfKind(kMeshForceOfMesh + nIndex);
    // The longer list tells that a force was added, and its last entry is taken as the new one.
    // Properties the force lacks are skipped.
    if (model.GetForces().size() > nForces)
        for (const char* pName : {"Transform:Rotation:Angle", "Transform:Translation:X", "Transform:Translation:Y",
                                  "Transform:Translation:Z"})
            if (ZelProperty* pProperty = model.GetForces().back()->FindProperty(pName))
                pProperty->SetFloat(0.0f);
}

// Asks nothing: it makes a new mesh asset named Collection, with the last argument true where
// GenerateMeshFromSelection passes false, and leaves that dialog's remembered choices alone.
void MainWindow::CreateCollectionFromSelection()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    const int nIndex =
        pWindow->GetTreeModel().GetAssetTools().CreateMeshAssetFromSelection(true, "Collection", 0, 0, 0, 0, true);
    if (nIndex < 0)
        return;
    SetAssetPanesModel();
    ShowMeshAtIndex(nIndex);
}

void MainWindow::SlotSubstancify()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    // The conversion comes first, so that the panes take up the model with its materials already
    // changed.
    pWindow->GetTreeModel().GetAssets().ConvertSubstanceMaterials(nullptr);
    m_pApp->SwapBuffers();
    SetAssetPanesModel();
    if (m_pAssetMaterialPane != nullptr)
        m_pAssetMaterialPane->Refresh();
}

