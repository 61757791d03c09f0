#pragma once

#include <QDockWidget>

#include <vector>

class CSettingsAtlas;
class CSettingsDocument;
class ISettingsBarHost;
class QAction;
class QItemSelection;
class QToolBar;
class QTreeView;
class ZelPropertyContainer;
class ZelSysApp;

// The Settings dock: a toolbar of icon actions over a tree view whose model
// is the settings document (General, Textures, Compile and the atlases with
// their trees). It adds and removes atlases and trees, turns the view's
// selection into the objects' selected flags and gathers the selection the
// main window shows. Renames and drags between atlases are the document's.
class CSettingsBar : public QDockWidget
{
    Q_OBJECT

public:
    // An empty dock: no document, no controls, and its slots idle until
    // BuildContents.
    explicit CSettingsBar(QWidget* pParent = nullptr);
    ~CSettingsBar() override;

    // The toolbar and the view; once, after construction.
    void BuildContents(ZelSysApp& app, ISettingsBarHost& host);
    void Initialize(ZelSysApp& app, ISettingsBarHost& host) { BuildContents(app, host); }
    // Shows the document (not owned), every row expanded when asked.
    void SetDocument(CSettingsDocument* pDocument, bool bExpand);
    // Atlas textures and billboard images selected in the atlas view come
    // first and empty the view's selection; else the objects of the
    // selected rows, in selection order.
    std::vector<ZelPropertyContainer*> CollectSelection();
    std::vector<ZelPropertyContainer*> GetSelectedObjects() { return CollectSelection(); }

    QTreeView* GetView() const { return m_pView; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QAction* GetAddAtlasAction() const { return m_pAddAtlas; }
    QAction* GetRemoveAtlasAction() const { return m_pRemoveAtlas; }
    QAction* GetAddTreesAction() const { return m_pAddTrees; }
    QAction* GetRemoveTreeAction() const { return m_pRemoveTree; }
    QAction* GetExpandAllAction() const { return m_pExpandAll; }
    QAction* GetCollapseAllAction() const { return m_pCollapseAll; }
    QAction* GetEffectLodAction() const { return m_pEffectLod; }
    QAction* GetWindLodAction() const { return m_pWindLod; }

public slots:
    // Enables the actions for the selection and for the trees' loaded LODs;
    // the window calls it again whenever models may have loaded.
    void UpdateControls();
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void AddAtlas();
    void RemoveAtlas();
    void AddTree();
    void RemoveTree();
    void ExpandAll();
    void CollapseAll();
    void SlotEffectOrWindAll();

protected:
    // Delete and Backspace remove the selected trees, else atlases.
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    // Asks for tree files and adds them to the atlas; bRename names the
    // atlas after them.
    void AddTreesToAtlas(CSettingsAtlas* pAtlas, bool bRename);
    // The objects of the view's selected rows, in selection order.
    std::vector<ZelPropertyContainer*> SelectedRowObjects() const;
    void SelectAlone(const QModelIndex& index);
    // Whether a tree the LOD editors would edit has LODs: the selected trees
    // (a selected atlas selects its trees), or every tree when none is.
    bool AnyTreeToEditHasLods() const;
    // The first selected row's object of that kind (objectOf answers null
    // for the other kinds), in selection order; null when none.
    template <class TObject>
    TObject* FirstSelected(TObject* (*objectOf)(const QModelIndex&)) const;
    void RequestRefresh();
    bool IsIdle() const { return m_pDocument != nullptr && !m_bUpdating; }

    CSettingsDocument* m_pDocument = nullptr;
    ZelSysApp* m_pApp = nullptr;
    ISettingsBarHost* m_pHost = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QTreeView* m_pView = nullptr;
    QAction* m_pAddAtlas = nullptr;
    QAction* m_pRemoveAtlas = nullptr;
    QAction* m_pAddTrees = nullptr;
    QAction* m_pRemoveTree = nullptr;
    QAction* m_pExpandAll = nullptr;
    QAction* m_pCollapseAll = nullptr;
    QAction* m_pEffectLod = nullptr;
    QAction* m_pWindLod = nullptr;
    // Set while the bar itself changes the view's selection (and until the
    // contents are built): the selection notices must not feed back.
    bool m_bUpdating = true;
};
