#pragma once

#include <QObject>

#include <functional>

class CAssetMaterialPane;
class CAssetMeshPane;
class CAssetPane;
class DocumentCommandTarget;
class QDialog;
class QDockWidget;
class QWidget;
class Ui_MainWindowMenus;
class HostServices;

// The main window's asset panes (colour sets, materials, meshes, masks and
// displacements, each a dock of the window) and the asset commands of the
// menus: imports through the panes, meshes and collections from the
// selection and substances. They act on the active tree window's model; a
// batch window builds no pane and shows nothing.
class CMainWindowAssetPanes : public QObject
{
    Q_OBJECT

public:
    // fnRunDialog runs the create-mesh dialog modally.
    CMainWindowAssetPanes(HostServices& app, DocumentCommandTarget& documents, QWidget* pWindow,
                          std::function<int(QDialog&)> fnRunDialog);

    // Makes the five panes as children of the window; the window docks them.
    void BuildPanes();
    void ConnectActions(Ui_MainWindowMenus& menus);

    // Null until built.
    QDockWidget* GetColorSetPane() const;
    QDockWidget* GetMaterialPane() const;
    QDockWidget* GetMeshPane() const;
    QDockWidget* GetMaskPane() const;
    QDockWidget* GetDisplacementPane() const;
    CAssetMeshPane* GetAssetMeshPane() const { return m_pMeshPane; }
    CAssetMaterialPane* GetAssetMaterialPane() const { return m_pMaterialPane; }

    // The active tree window's model, or none, to every built pane.
    void SetModel();
    // The panes let go of the model before it closes.
    void ReleaseModel();
    // Shows and raises the pane of the kind (2 material, 3 mesh, 4
    // displacement, 5 mask) and selects the asset, given by id unless
    // bIsIndex; kind 1 hides the colour sets. Nothing in batch mode or
    // without a tree window.
    void ShowAsset(int nKind, int nValue, bool bIsIndex);

public Q_SLOTS:
    void ImportMaterialAsset();
    // The mesh pane's add command, offering the mesh wizard.
    void ImportMeshAsset();
    // The mesh pane's add command without the mesh wizard.
    void AddMeshAsset();
    void GenerateMeshFromSelection();
    void CreateCollectionFromSelection();
    void SlotSubstancify();

private:
    // The mesh pane shows the mesh at the index, unless in batch mode.
    void ShowMeshAtIndex(int nIndex);

    HostServices& m_app;
    DocumentCommandTarget& m_documents;
    QWidget* m_pWindow;
    std::function<int(QDialog&)> m_fnRunDialog;
    // The built panes by kind code (1 to 5).
    CAssetPane* m_apPanes[6] = {};
    CAssetMaterialPane* m_pMaterialPane = nullptr;
    CAssetMeshPane* m_pMeshPane = nullptr;
    // The create-mesh dialog's choices of the last run.
    bool m_bLastMeshWasNew = true;
    int m_nLastReplacedMeshId = 0;
};
