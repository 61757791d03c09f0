/*
 * Turns toolbar clicks and key presses into changes of the settings document and mirrors the tree
 * view's selected rows into the objects' selected flags. BuildContents has to run first, then
 * SetDocument hooks the model and its selection model to the slots. From there a change of rows
 * runs SelectionChanged, which rewrites the flags, tells the host and ends in UpdateControls. The
 * add and remove commands push an undo before they touch the document and finish with
 * RequestRefresh. m_bUpdating is shared by these paths: while it is set, IsIdle answers false and
 * the slots that test it return at once.
 */
#include "settings_bar/CSettingsBar.h"

#include "AppDataPath.h"
#include "CSizer.h"
#include "ZelSysApp.h"
#include "services/DocumentSelection.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"
#include "settings_bar/ISettingsBarHost.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
// Clears the flag while alive: the bar's own selection changes stay its own.
class CUpdating
{
public:
    // The flag is true from here until the destructor, on early returns too. The destructor stores
    // false rather than the earlier value, so a second guard on the same flag would end the first
    // one's cover.
    explicit CUpdating(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~CUpdating() { m_bFlag = false; }
    CUpdating(const CUpdating&) = delete;
    CUpdating& operator=(const CUpdating&) = delete;

private:
    bool& m_bFlag;
};
} // namespace

CSettingsBar::CSettingsBar(QWidget* pParent) : QDockWidget(pParent)
{
}

CSettingsBar::~CSettingsBar() = default;

void CSettingsBar::BuildContents(ZelSysApp& app, ISettingsBarHost& host)
{
    m_pApp = &app;
    m_pHost = &host;
    // Lets the dock take the keyboard focus by click or Tab, so that keyPressEvent gets Delete and
    // Backspace.
    setFocusPolicy(Qt::StrongFocus);

    auto* pSizer = new CSizer();
    pSizer->setObjectName(QStringLiteral("settingsBarContents"));
    pSizer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pLayout = new QVBoxLayout(pSizer);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    setWidget(pSizer);

    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("settingsBarToolBar"));
    m_pToolBar->setEnabled(true);
    m_pToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pToolBar->setIconSize(QSize(19, 19));
    m_pToolBar->layout()->setSpacing(2);

    // Icon names are relative to the "Settings Bar/" folder, which is why the wind icon climbs out
    // with "../". The actions have no text, only an icon and a tooltip.
    auto add = [this](const char* pIcon, const char* pTip, void (CSettingsBar::*slot)()) {
        QAction* pAction = m_pToolBar->addAction(
            QIcon(AppDataPath(QStringLiteral("Settings Bar/") + QString::fromLatin1(pIcon))), QString());
        pAction->setToolTip(tr(pTip));
        connect(pAction, &QAction::triggered, this, slot);
        return pAction;
    };
    m_pCollapseAll = add("collapseall.png", "Collapse all", &CSettingsBar::CollapseAll);
    m_pExpandAll = add("expandall.png", "Expand all", &CSettingsBar::ExpandAll);
    m_pToolBar->addSeparator();
    m_pAddAtlas = add("AddAtlas.png", "Add atlas", &CSettingsBar::AddAtlas);
    m_pRemoveAtlas = add("RemoveAtlas.png", "Remove atlas", &CSettingsBar::RemoveAtlas);
    m_pAddTrees = add("AddTree.png", "Add trees...", &CSettingsBar::AddTree);
    m_pRemoveTree = add("RemoveTree.png", "Remove tree", &CSettingsBar::RemoveTree);
    // The expanding empty widget takes up the free width and pushes the two LOD actions to the far
    // end of the toolbar.
    auto* pSpacer = new QWidget(m_pToolBar);
    pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pToolBar->addWidget(pSpacer);
    // Both LOD actions share one slot, which tells them apart by the sender.
    m_pEffectLod = add("EffectLodAll.png", "Edit effect LOD on selected trees\n(or all if none are selected)",
                       &CSettingsBar::SlotEffectOrWindAll);
    m_pWindLod = add("../Tree Window ToolBar/toggle_wind.png",
                     "Edit wind LOD on selected trees\n(or all if none are selected)",
                     &CSettingsBar::SlotEffectOrWindAll);
    pLayout->addWidget(m_pToolBar);

    m_pView = new QTreeView(pSizer);
    m_pView->setObjectName(QStringLiteral("settingsBarView"));
    m_pView->setFrameShape(QFrame::NoFrame);
    m_pView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pView->setDefaultDropAction(Qt::MoveAction);
    m_pView->setDragDropMode(QAbstractItemView::InternalMove);
    m_pView->setHeaderHidden(true);
    pLayout->addWidget(m_pView);

    setMaximumWidth(1000);
    // The flag starts out true and is released last, so a bar that counts as idle has its view and
    // all its actions.
    m_bUpdating = false;
}

void CSettingsBar::SetDocument(CSettingsDocument* pDocument, bool bExpand)
{
    // Drops every connection from the former document to the bar, so it no longer drives these
    // controls, and setting the same document twice leaves no doubled connections. The former
    // document must still exist at this point.
    if (m_pDocument != nullptr)
        disconnect(m_pDocument, nullptr, this, nullptr);
    m_pDocument = pDocument;
    // Before BuildContents there is neither a view nor an application pointer, so only the
    // document pointer is kept.
    if (m_pView == nullptr)
        return;
    // Trees come and go without a selection change (loads, undo, drops):
    // the LOD editors follow what is left. Their models load later (the
    // window calls UpdateControls again after each idle pass).
    if (pDocument != nullptr)
    {
        connect(pDocument, &QAbstractItemModel::rowsInserted, this, &CSettingsBar::UpdateControls);
        connect(pDocument, &QAbstractItemModel::rowsRemoved, this, &CSettingsBar::UpdateControls);
        connect(pDocument, &QAbstractItemModel::modelReset, this, &CSettingsBar::UpdateControls);
    }
    // setModel gives the view a new selection model, so the slot is taken off the old one here and
    // connected to the new one below. If the selection model stays the same, this also prevents a
    // second connection.
    if (m_pView->selectionModel() != nullptr)
        disconnect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &CSettingsBar::SelectionChanged);
    m_pView->setModel(pDocument);
    if (bExpand)
        m_pView->expandAll();
    if (m_pView->selectionModel() != nullptr)
        connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CSettingsBar::SelectionChanged);
    UpdateControls();
    m_pApp->RequestRecompute();
}

std::vector<ZelPropertyContainer*> CSettingsBar::SelectedRowObjects() const
{
    std::vector<ZelPropertyContainer*> objects;
    if (m_pView == nullptr || m_pView->selectionModel() == nullptr)
        return objects;
    // Each pointer stored here comes from a CSettingsObject, which is what allows the callers to
    // static_cast the entries back to that type. Rows without an object are skipped.
    for (const QModelIndex& index : m_pView->selectionModel()->selectedRows())
        if (CSettingsObject* pObject = CSettingsDocument::ObjectOf(index))
            objects.push_back(pObject);
    return objects;
}

void CSettingsBar::UpdateControls()
{
    if (!IsIdle())
        return;
    // A nested UpdateControls or SelectionChanged returns at its IsIdle test while this guard
    // lives.
    CUpdating updating(m_bUpdating);
    int nAtlases = 0;
    int nTrees = 0;
    for (const QModelIndex& index : m_pView->selectionModel()->selectedRows())
    {
        nAtlases += CSettingsDocument::AtlasOf(index) != nullptr ? 1 : 0;
        nTrees += CSettingsDocument::TreeOf(index) != nullptr ? 1 : 0;
    }
    // One atlas and two trees selected give nAtlases 1 and nTrees 2: trees can still be added, but
    // both remove actions go off, since each wants a selection of its own kind only. keyPressEvent
    // relies on the same states.
    m_pAddTrees->setEnabled(nAtlases < 2);
    m_pRemoveTree->setEnabled(nTrees > 0 && nAtlases == 0);
    m_pRemoveAtlas->setEnabled(nAtlases > 0 && nTrees == 0);
    // The editors work on the LODs of the selected trees, or of every tree:
    // with no LOD among them a dialog would have nothing to show.
    const bool bAnyLod = AnyTreeToEditHasLods();
    m_pEffectLod->setEnabled(bAnyLod);
    m_pWindLod->setEnabled(bAnyLod);
}

// Reads the objects' selected flags, not the view's rows, so the flags must be up to date before
// UpdateControls runs. A selected atlas without trees adds nothing to the loop and leaves
// bAnySelected false, so every tree counts then.
bool CSettingsBar::AnyTreeToEditHasLods() const
{
    bool bAnySelected = false;
    bool bSelectedLods = false;
    bool bAnyLods = false;
    for (const CSettingsAtlas* pAtlas : m_pDocument->GetAtlases())
        for (const CSettingsTree* pTree : pAtlas->GetTrees())
        {
            const bool bSelected = pTree->IsSelected() || pAtlas->IsSelected();
            // A model still to load may bring LODs: the editors load it first.
            const bool bLods = !pTree->GetRecord().m_vLods.empty() || pTree->IsModelLoadPending();
            bAnySelected = bAnySelected || bSelected;
            bSelectedLods = bSelectedLods || (bSelected && bLods);
            bAnyLods = bAnyLods || bLods;
        }
    // With tree A selected without LODs and tree B unselected with some, the answer is false; once
    // A is deselected, B makes it true.
    return bAnySelected ? bSelectedLods : bAnyLods;
}

void CSettingsBar::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    (void)selected;
    (void)deselected;
    if (!IsIdle())
        return;
    // The flags are rebuilt from the full set of selected rows, not from the two deltas. They must
    // be in place before the host is told and before UpdateControls, which reads them through
    // AnyTreeToEditHasLods.
    SelectAllObjects(*m_pDocument, false);
    for (ZelPropertyContainer* pObject : SelectedRowObjects())
        static_cast<CSettingsObject*>(pObject)->SetSelected(true);
    m_pHost->SettingsSelectionChanged();
    m_pApp->RequestViewUpdate();
    m_pApp->RequestRecompute();
    UpdateControls();
}

std::vector<ZelPropertyContainer*> CSettingsBar::CollectSelection()
{
    std::vector<ZelPropertyContainer*> objects;
    if (m_pDocument == nullptr || m_pView == nullptr)
        return objects;
    for (CSettingsAtlas* pAtlas : m_pDocument->GetAtlases())
        for (const auto& entry : pAtlas->GetTextureMap())
            if (entry.second->IsSelected())
                objects.push_back(entry.second);
    for (CSettingsAtlas* pAtlas : m_pDocument->GetAtlases())
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            CSettingsAtlasTexture* pHorizontal = pTree->GetHorizontalBillboardImage();
            if (pHorizontal != nullptr && pHorizontal->IsSelected())
                objects.push_back(pHorizontal);
            for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
                if (pImage != nullptr && pImage->IsSelected())
                    objects.push_back(pImage);
        }
    // The calls below work on the view's selection model. Without the guard a change there would
    // run SelectionChanged, which resets the flags and would lose the texture selection just
    // gathered.
    CUpdating updating(m_bUpdating);
    m_pDocument->SyncSelectionToView(m_pView->selectionModel());
    if (objects.empty())
        return SelectedRowObjects();
    // Textures picked in the atlas view take precedence over rows.
    for (ZelPropertyContainer* pObject : SelectedRowObjects())
        static_cast<CSettingsObject*>(pObject)->SetSelected(false);
    // SelectionChanged is held off here, so the loop above had to clear the row objects' flags
    // itself, and had to do so first, because afterwards no selected rows are left to read.
    m_pView->selectionModel()->clearSelection();
    return objects;
}

void CSettingsBar::SelectAlone(const QModelIndex& index)
{
    // Replaces the whole selection with this row. The callers hold no guard, so SelectionChanged
    // runs and brings flags, host and actions into line.
    m_pView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CSettingsBar::RequestRefresh()
{
    m_pApp->RequestViewUpdate();
    m_pApp->RequestRecompute();
    UpdateControls();
}

void CSettingsBar::AddAtlas()
{
    if (!IsIdle())
        return;
    // If the file chooser is then cancelled, the new atlas stays, empty and under the name it was
    // inserted with.
    m_pApp->PushUndo(nullptr, "add atlas", false);
    const QModelIndex atlasIndex = m_pDocument->InsertNewAtlas();
    m_pView->expand(atlasIndex);
    SelectAlone(atlasIndex);
    AddTreesToAtlas(CSettingsDocument::AtlasOf(atlasIndex), true);
    RequestRefresh();
}

void CSettingsBar::AddTree()
{
    if (!IsIdle())
        return;
    if (m_pDocument->GetAtlases().empty())
    {
        // AddAtlas asks for the tree files itself, so going on would open the chooser a second
        // time.
        AddAtlas();
        return;
    }
    AddTreesToAtlas(m_pHost->GetShownAtlas(), false);
}

void CSettingsBar::AddTreesToAtlas(CSettingsAtlas* pAtlas, bool bRename)
{
    const QModelIndex atlasIndex = m_pDocument->IndexOfAtlas(pAtlas);
    if (atlasIndex.isValid())
    {
        // Other top-level rows stand before the atlases, so the row has to be shifted: row
        // kFirstAtlasRow + 1 is atlas 1, counted from 0.
        const int nAtlas = atlasIndex.row() - CSettingsDocument::kFirstAtlasRow;
        const QStringList files = m_pHost->ChooseTreeFiles(this);
        std::string strCandidate;
        for (const QString& strFile : files)
        {
            // A single file gives its base name plus "_Atlas"; from the second file on the
            // candidate is plain "Atlas". It stays empty when nothing was chosen, which skips the
            // rename below.
            strCandidate = strCandidate.empty() ? CSettingsDocument::FileBaseName(strFile.toStdString()) + "_Atlas" : "Atlas";
            m_pApp->PushUndo(nullptr, "new tree", true);
            const QModelIndex treeIndex = m_pDocument->InsertNewTree(nAtlas, strFile.toStdString());
            if (treeIndex.isValid())
                SelectAlone(treeIndex);
        }
        // The index is looked up again because a plain QModelIndex should not be used after the
        // model has changed.
        m_pView->expand(m_pDocument->IndexOfAtlas(pAtlas));
        if (bRename && !strCandidate.empty())
            m_pDocument->RenameAtlasToFree(pAtlas, strCandidate);
    }
    RequestRefresh();
}

// TObject follows from the function passed in: AtlasOf makes it look for atlases and TreeOf for
// trees.
template <class TObject>
TObject* CSettingsBar::FirstSelected(TObject* (*objectOf)(const QModelIndex&)) const
{
    for (const QModelIndex& index : m_pView->selectionModel()->selectedRows())
        if (TObject* pObject = objectOf(index))
            return pObject;
    return nullptr;
}

void CSettingsBar::RemoveAtlas()
{
    if (!IsIdle())
        return;
    // The selection is read again after each removal.
    while (CSettingsAtlas* pAtlas = FirstSelected(&CSettingsDocument::AtlasOf))
    {
        // An empty atlas goes without a question. A No ends the whole loop before any undo is
        // pushed for this atlas: with three filled atlases selected, Yes then No removes the first
        // and keeps the other two.
        if (!pAtlas->GetTrees().empty() &&
            !m_pHost->ConfirmRemoveAtlas(this, QString::fromUtf8(pAtlas->GetName())))
            break;
        m_pApp->PushUndo(pAtlas, "remove atlas", false);
        // The host must let go of its objects before the deletion, and PushUndo above still needs
        // the atlas alive.
        m_pHost->ForgetSelection();
        // The row is worked out anew for each atlas, since every deletion moves the later ones up.
        m_pDocument->DeleteAtlas(m_pDocument->IndexOfAtlas(pAtlas).row() - CSettingsDocument::kFirstAtlasRow);
    }
    RequestRefresh();
}

void CSettingsBar::RemoveTree()
{
    if (!IsIdle())
        return;
    // Works like RemoveAtlas, with the first selected tree fetched afresh each time round, but
    // asks no question.
    while (CSettingsTree* pTree = FirstSelected(&CSettingsDocument::TreeOf))
    {
        m_pApp->PushUndo(pTree, "remove tree", false);
        m_pHost->ForgetSelection();
        m_pDocument->DeleteTree(pTree);
    }
    RequestRefresh();
}

void CSettingsBar::ExpandAll()
{
    if (m_pView != nullptr)
        m_pView->expandAll();
}

void CSettingsBar::CollapseAll()
{
    if (m_pView != nullptr)
        m_pView->collapseAll();
}

void CSettingsBar::SlotEffectOrWindAll()
{
    if (m_pHost == nullptr)
        return;
    // Any sender other than the wind action, including none on a direct call, leads to the effect
    // editor.
    if (sender() == m_pWindLod)
        m_pHost->EditWindLod();
    else
        m_pHost->EditEffectLod();
}

void CSettingsBar::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Delete || pEvent->key() == Qt::Key_Backspace)
    {
        // The enabled states decide what is removed. With trees and atlases selected together both
        // actions are off, so nothing happens, yet the key still counts as handled.
        if (m_pRemoveTree != nullptr && m_pRemoveTree->isEnabled())
            RemoveTree();
        else if (m_pRemoveAtlas != nullptr && m_pRemoveAtlas->isEnabled())
            RemoveAtlas();
        return;
    }
    // An ignored key event goes on to the parent widget.
    pEvent->ignore();
}
