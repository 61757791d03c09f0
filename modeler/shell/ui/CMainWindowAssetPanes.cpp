/*
 * Connects the asset panes and the asset menu actions to the active tree window's model.
 * BuildPanes files each pane in one array under its kind code, and every later step finds panes
 * through that array. A library change in one pane goes back through SetModel, which hands the
 * model to all of them again. Actions that create assets follow the same path: change the model,
 * call SetModel so the panes list the result, then select it by index. Panes and documents may be
 * missing, in which case most operations simply return.
 */
#include "shell/ui/CMainWindowAssetPanes.h"

#include "CNoWheelComboBox.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/ui/CAssetColorSetPane.h"
#include "assetpanes/ui/CAssetDisplacementPane.h"
#include "assetpanes/ui/CAssetMaskPane.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "shell/ui/DocumentCommandTarget.h"
#include "shell/ui/InputDialog.h"
#include "shell/ui/Ui_CreateMeshDialog.h"
#include "shell/ui/Ui_MainWindowMenus.h"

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
// The panes' kind codes.
const int kColorSets = AssetDropRecord::kColorSet;
// These codes also serve as indexes into m_apPanes, and ShowAsset relies on their order for its
// range check.
const int kMaterials = AssetDropRecord::kMaterial;
const int kMeshes = AssetDropRecord::kMesh;
const int kDisplacements = AssetDropRecord::kDisplacement;
const int kMasks = AssetDropRecord::kMask;
} // namespace

// Makes no panes yet; BuildPanes does that. fnRunDialog runs the create-mesh dialog and returns
// its result code, which is compared with QDialog::Accepted.
CMainWindowAssetPanes::CMainWindowAssetPanes(HostServices& app, DocumentCommandTarget& documents, QWidget* pWindow,
                                             std::function<int(QDialog&)> fnRunDialog)
    : m_app(app), m_documents(documents), m_pWindow(pWindow), m_fnRunDialog(std::move(fnRunDialog))
{
}

// Meant to be called once: a second call would put new panes in the array while the old ones
// stayed connected. The material and mesh panes are also kept under their own types, because the
// actions call methods of those classes.
void CMainWindowAssetPanes::BuildPanes()
{
    auto* pColorSetPane = new CAssetColorSetPane(m_pWindow);
    m_apPanes[pColorSetPane->GetKind().nCode] = pColorSetPane;
    m_pMaterialPane = new CAssetMaterialPane(m_pWindow);
    m_apPanes[m_pMaterialPane->GetKind().nCode] = m_pMaterialPane;
    auto* pMaskPane = new CAssetMaskPane(m_pWindow);
    m_apPanes[pMaskPane->GetKind().nCode] = pMaskPane;
    auto* pDisplacementPane = new CAssetDisplacementPane(m_pWindow);
    m_apPanes[pDisplacementPane->GetKind().nCode] = pDisplacementPane;
    m_pMeshPane = new CAssetMeshPane(m_pWindow);
    m_apPanes[m_pMeshPane->GetKind().nCode] = m_pMeshPane;
    // Slots without a pane are skipped. Connecting comes last, when the array is filled, so a
    // change signalled by one pane reaches all the others.
    for (CAssetPane* pPane : m_apPanes)
        if (pPane != nullptr)
            connect(pPane, &CAssetPane::LibraryChanged, this, &CMainWindowAssetPanes::SetModel);
}

void CMainWindowAssetPanes::ConnectActions(Ui_MainWindowMenus& menus)
{
    // Nothing of a document is bound here, so the actions can be connected before any tree window
    // is open.
    connect(menus.actionImport_material_asset, &QAction::triggered, this,
            &CMainWindowAssetPanes::ImportMaterialAsset);
    connect(menus.actionImport_mesh_asset, &QAction::triggered, this, &CMainWindowAssetPanes::ImportMeshAsset);
    connect(menus.actionGenerate_mesh_asset_from_selection, &QAction::triggered, this,
            &CMainWindowAssetPanes::GenerateMeshFromSelection);
    connect(menus.actionCreate_collection_from_selection, &QAction::triggered, this,
            &CMainWindowAssetPanes::CreateCollectionFromSelection);
    connect(menus.actionSwitch_to_Substances_where_possible, &QAction::triggered, this,
            &CMainWindowAssetPanes::SlotSubstancify);
}

QDockWidget* CMainWindowAssetPanes::GetColorSetPane() const
{
    return m_apPanes[kColorSets];
}

QDockWidget* CMainWindowAssetPanes::GetMaterialPane() const
{
    return m_apPanes[kMaterials];
}

QDockWidget* CMainWindowAssetPanes::GetMeshPane() const
{
    return m_apPanes[kMeshes];
}

QDockWidget* CMainWindowAssetPanes::GetMaskPane() const
{
    return m_apPanes[kMasks];
}

QDockWidget* CMainWindowAssetPanes::GetDisplacementPane() const
{
    return m_apPanes[kDisplacements];
}

void CMainWindowAssetPanes::SetModel()
{
    if (m_app.IsBatchMode())
        return;
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    // Without an active tree window the panes are given null, which detaches them from the last
    // model.
    CTreeModel* pModel = pWindow != nullptr ? &pWindow->GetTreeModel() : nullptr;
    // Colour sets first: the other kinds show lists of them.
    for (int nKind : {kColorSets, kMeshes, kMaterials, kMasks, kDisplacements})
        if (m_apPanes[nKind] != nullptr)
            m_apPanes[nKind]->SetModel(pModel);
}

// Detaches every pane without asking which document is active, unlike SetModel. It has to run
// before a model shown in the panes is destroyed, or they would be left with a dangling pointer.
void CMainWindowAssetPanes::ReleaseModel()
{
    for (CAssetPane* pPane : m_apPanes)
        if (pPane != nullptr)
            pPane->SetModel(nullptr);
}

// Brings up the pane of a kind and selects one asset in it. nValue is a position in the library
// when bIsIndex is set, otherwise an asset ID that is searched for.
void CMainWindowAssetPanes::ShowAsset(int nKind, int nValue, bool bIsIndex)
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (m_app.IsBatchMode() || pWindow == nullptr)
        return;
    // Colour sets are the exception: their pane is hidden and nothing is selected.
    if (nKind == kColorSets)
    {
        m_apPanes[kColorSets]->hide();
        return;
    }
    const AssetKind* pKind = AssetKind::Find(nKind);
    // The range test comes before the array access, so an unknown kind gives no pane instead of an
    // index out of bounds.
    QDockWidget* pDock = nKind > kColorSets && nKind <= kMasks ? m_apPanes[nKind] : nullptr;
    if (pKind == nullptr || pDock == nullptr)
        return;
    pDock->show();
    pDock->raise();
    int nIndex = nValue;
    if (!bIsIndex)
    {
        const CAssets& assets = pWindow->GetTreeModel().GetAssets();
        // The loop stops at the first match because nIndex is then no longer negative. With IDs 4,
        // 9 and 12, looking for 9 gives index 1; an ID that is not found leaves -1.
        nIndex = -1;
        for (size_t i = 0, n = pKind->fnCount(assets); i < n && nIndex < 0; ++i)
            if (pKind->fnIdAt(assets, i) == nValue)
                nIndex = static_cast<int>(i);
    }
    // By now the pane is already visible, so an unknown ID still raises it but keeps its current
    // selection.
    if (nIndex < 0)
        return;
    // The combo box is found by its object name, so renaming it in a pane would silently stop the
    // selection. The index fits only while the box lists the assets in library order.
    if (auto* pCombo = pDock->findChild<QComboBox*>(QStringLiteral("m_pwNameCombo")))
        pCombo->setCurrentIndex(nIndex);
}

void CMainWindowAssetPanes::ImportMaterialAsset()
{
    if (m_pMaterialPane != nullptr)
        m_pMaterialPane->AddSpecial();
}

void CMainWindowAssetPanes::ImportMeshAsset()
{
    if (m_pMeshPane == nullptr)
        return;
    // Set on each import, so the offer does not depend on what an earlier add left behind.
    m_pMeshPane->SetOfferMeshWizard(true);
    m_pMeshPane->AddSpecial();
}

void CMainWindowAssetPanes::AddMeshAsset()
{
    if (m_pMeshPane == nullptr)
        return;
    // The pane offers the wizard again after this one add.
    m_pMeshPane->SetOfferMeshWizard(false);
    m_pMeshPane->AddSpecial();
}

void CMainWindowAssetPanes::ShowMeshAtIndex(int nIndex)
{
    if (m_app.IsBatchMode() || m_documents.GetActiveTreeWindow() == nullptr)
        return;
    // The last argument marks nIndex as a position, so no ID search takes place.
    ShowAsset(kMeshes, nIndex, true);
}

// Asks how to build a mesh from the selected nodes, creates or replaces the asset, shows it and,
// if wanted, adds a mesh force for it. The new-or-replace choice and the replaced mesh are
// remembered as defaults for the next time.
void CMainWindowAssetPanes::GenerateMeshFromSelection()
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    CTreeModel& model = pWindow->GetTreeModel();
    const std::vector<SMeshAsset>& meshes = model.GetAssets().GetMeshes();

    InputDialog<Ui_CreateMeshDialog> dialog(m_pWindow);
    dialog.m_pwName->setText(tr("New Mesh"));
    dialog.m_pwOrientation->clear();
    // The conversion code travels as item data, so the list order is free: "Y-Up Right-handed" is
    // second but carries 7.
    for (const auto& [pText, nValue] : kOrientations)
        dialog.m_pwOrientation->addItem(tr(pText), nValue);
    // Position 0 is the fallback: if the remembered mesh is third, nCurrent becomes 2; if it has
    // been deleted, the first mesh is offered.
    int nCurrent = 0;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        dialog.m_pwReplace->addItem(QString::fromStdString(meshes[i].Name));
        if (meshes[i].ID == m_nLastReplacedMeshId && nCurrent == 0)
            nCurrent = static_cast<int>(i);
    }
    if (meshes.empty())
    {
        dialog.m_pwNewRadio->setChecked(true);
        dialog.m_pwReplaceRadio->setEnabled(false);
        dialog.m_pwReplace->addItem(tr("<No Meshes>"));
        // Forces the New choice, as the line that checks a radio button below would otherwise pick
        // the disabled one. The placeholder takes index 0, so that index names no mesh here.
        m_bLastMeshWasNew = true;
    }
    dialog.m_pwReplace->setCurrentIndex(nCurrent);
    (m_bLastMeshWasNew ? dialog.m_pwNewRadio : dialog.m_pwReplaceRadio)->setChecked(true);
    dialog.FitListsToChoices(&dialog);
    if (m_fnRunDialog(dialog) != QDialog::Accepted)
        return;

    // The choice is read from the name field, so the dialog must keep that field enabled exactly
    // while New is chosen.
    m_bLastMeshWasNew = dialog.m_pwName->isEnabled();
    const int nReplace = dialog.m_pwReplace->currentIndex();
    // The ID is remembered, not the index, because positions shift when meshes are removed. It is
    // read before the create call, which can change the list that meshes refers to.
    if (!meshes.empty() && nReplace >= 0 && static_cast<size_t>(nReplace) < meshes.size())
        m_nLastReplacedMeshId = meshes[static_cast<size_t>(nReplace)].ID;
    const int nIndex = model.GetAssetTools().CreateMeshAssetFromSelection(
        m_bLastMeshWasNew, dialog.m_pwName->text().toStdString(), nReplace, dialog.m_pwLODChoice->currentIndex(),
        dialog.m_pwOrientation->currentData().toInt(), dialog.m_pwFlip->currentIndex(), false);
    if (nIndex < 0)
        return;
    // The panes must list the new mesh before its index can be selected, so this order matters.
    SetModel();
    ShowMeshAtIndex(nIndex);
    if (!dialog.m_pwMeshForce->isChecked())
        return;
    // Only a force the tree window really added is moved to the origin.
    const size_t nForces = model.GetForces().size();
    // For the mesh at index 4 the kind is 9 + 4 = 13.
    pWindow->AddForceOfKind(kMeshForceOfMesh + nIndex);
    if (model.GetForces().size() > nForces)
        for (const char* pName : {"Transform:Rotation:Angle", "Transform:Translation:X", "Transform:Translation:Y",
                                  "Transform:Translation:Z"})
            if (ZelProperty* pProperty = model.GetForces().back()->FindProperty(pName))
                pProperty->SetFloat(0.0f);
}

void CMainWindowAssetPanes::CreateCollectionFromSelection()
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    // Fixed choices replace the dialog: a new asset named "Collection", with the final true
    // setting it apart from the mesh made in GenerateMeshFromSelection. A negative index means
    // nothing was created.
    const int nIndex =
        pWindow->GetTreeModel().GetAssetTools().CreateMeshAssetFromSelection(true, "Collection", 0, 0, 0, 0, true);
    if (nIndex < 0)
        return;
    SetModel();
    ShowMeshAtIndex(nIndex);
}

void CMainWindowAssetPanes::SlotSubstancify()
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    pWindow->GetTreeModel().GetAssets().ConvertSubstanceMaterials(nullptr);
    m_app.SwapBuffers();
    // The conversion is finished before the panes get the model again; the material pane is then
    // refreshed as well.
    SetModel();
    if (m_pMaterialPane != nullptr)
        m_pMaterialPane->Refresh();
}

