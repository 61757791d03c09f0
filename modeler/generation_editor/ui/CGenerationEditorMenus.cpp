// The generation editor's context menus, the menus of its section icons and
// the slots behind their entries.

#include "generation_editor/ui/CGenerationEditor.h"

#include "CScrollableToolbox.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation_editor/GenerationEditorTreeWindow.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QIcon>
#include <QMenu>

#include <cstring>
#include <string>
#include <vector>

namespace
{
HostServices* App()
{
    return ZelSysApp::TreeModelHost();
}

void RequestCompute()
{
    if (HostServices* pApp = App())
        pApp->RequestRecompute();
}

// A picture under app_data; the folder's name is matched without regard to
// case, as it is written in two ways.
QString AppDataPicture(const QString& strFolder, const QString& strFile)
{
    HostServices* pApp = App();
    const QDir appData(QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string()) +
                       "/../app_data");
    for (const QString& strEntry : appData.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        if (strEntry.compare(strFolder, Qt::CaseInsensitive) == 0)
            return appData.filePath(strEntry + "/" + strFile);
    }
    return appData.filePath(strFolder + "/" + strFile);
}

// Erases the type, so the reader must ask ObjectOf for exactly the type that was stored; nothing
// in the variant can check it.
QVariant ObjectData(void* pObject)
{
    return QVariant::fromValue(pObject);
}

template <typename T>
T* ObjectOf(const QVariant& data)
{
    // Gives null for data that is not a pointer. The selection slots use this to tell a "Select
    // all" entry, which carries a number, from the entry of one object.
    return data.typeId() == QMetaType::VoidStar ? static_cast<T*>(data.value<void*>()) : nullptr;
}

// Returns a copy of the list, so a caller may clear or change the selection while it still walks
// the generators chosen before.
std::vector<CGenerator*> SelectedGenerators(const CTreeModel& model)
{
    std::vector<CGenerator*> selected;
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator != nullptr && pGenerator->IsSelected())
            selected.push_back(pGenerator);
    }
    return selected;
}

bool IsMeshForce(const CForceObject* pForce)
{
    return pForce->GetForceType() == CForceObject::kMesh;
}
} // namespace

// --- building -----------------------------------------------------------------------------------

void CGenerationEditor::RunMenu(std::unique_ptr<QMenu> pMenu)
{
    // The menu is owned here and destroyed on return, together with its actions. Entries must
    // therefore be triggered while the runner is at work.
    if (pMenu != nullptr)
        RunMenu(*pMenu);
}

void CGenerationEditor::RunMenu(QMenu& menu)
{
    if (m_fnRunMenu)
        m_fnRunMenu(menu);
    else
        menu.exec(QCursor::pos());
}

std::unique_ptr<QMenu> CGenerationEditor::BuildContextMenu()
{
    // The selection is counted when the menu is built, so callers that select by a click have to
    // do so beforehand.
    return m_commands.CountSelectedGenerators() >= 1 ? BuildSelectionMenu() : BuildEmptyMenu();
}

void CGenerationEditor::ShowContextMenu()
{
    if (GetModel() != nullptr)
        RunMenu(BuildContextMenu());
}

void CGenerationEditor::ShowForcesMenu()
{
    if (GetModel() != nullptr)
        RunMenu(BuildForcesMenu());
}

void CGenerationEditor::ShowMeshForcesMenu()
{
    if (GetModel() != nullptr)
        RunMenu(BuildMeshForcesMenu());
}

void CGenerationEditor::ShowCollisionMenu()
{
    if (GetModel() != nullptr)
        RunMenu(BuildCollisionMenu());
}

namespace
{
// One "Add default <type>" entry per node template but the Tree's, when Shift is held.
template <typename Receiver>
void AddDefaultEntries(QMenu& menu, const CTreeModel& model, Receiver* pReceiver, void (Receiver::*fnSlot)())
{
    // Shift is read while the menu is being built; pressing it once the menu is open adds nothing.
    HostServices* pApp = App();
    if (pApp == nullptr || !pApp->IsShiftDown())
        return;
    // Starts at 1 to leave out the Tree's template. The entry carries the template's own index, so
    // a skipped null template does not shift the numbers that SlotAddDefault receives.
    for (size_t i = 1; i < model.GetNodeTemplates().GetCount(); ++i)
    {
        const CNode* pTemplate = model.GetNodeTemplates().Get(static_cast<unsigned>(i));
        if (pTemplate == nullptr)
            continue;
        QAction* pAction = menu.addAction(QString("Add default ") + pTemplate->GetTypeName());
        pAction->setData(static_cast<int>(i));
        QObject::connect(pAction, &QAction::triggered, pReceiver, fnSlot);
    }
    menu.addSeparator();
}
} // namespace

std::unique_ptr<QMenu> CGenerationEditor::BuildSelectionMenu()
{
    CTreeModel* pModel = GetModel();
    auto pMenu = std::make_unique<QMenu>();
    // Without a model the result is an empty menu, not a null pointer, so callers can run it
    // without a test.
    if (pModel == nullptr)
        return pMenu;
    const std::vector<CGenerator*> selected = SelectedGenerators(*pModel);
    const bool bWindow = m_commands.GetTreeWindow() != nullptr;
    bool bHandDrawn = false;
    bool bAccepts = false;
    for (const CGenerator* pGenerator : selected)
    {
        // One matching generator is enough for each flag: with a hand-drawn and an ordinary
        // generator selected, the hand drawing entries are still offered.
        bHandDrawn = bHandDrawn || pGenerator->IsHandDrawn();
        bAccepts = bAccepts || (pGenerator->GetTemplateNode() != nullptr &&
                                pGenerator->GetTemplateNode()->GetKindTraits().m_bCanParentGenerators);
    }
    // The flags combined with bWindow need the tree window; without one, the entries that depend
    // on them are disabled or, for adding geometry, left out.
    const bool bAnySelected = bWindow && !selected.empty();
    bHandDrawn = bWindow && bHandDrawn;
    bAccepts = bWindow && bAccepts;
    const bool bClipboardFull = bWindow && XmlClipboard().IsOpen();
    const bool bPasteInto = bAnySelected && XmlClipboardSingleGenerator;
    QMenu& menu = *pMenu;
    // Joins text, slot and enabled state for one entry. It holds the menu by reference, so it is
    // of use only while this method runs.
    auto add = [this, &menu](const QString& strText, void (CGenerationEditor::*fnSlot)(), bool bEnabled = true) {
        QAction* pAction = menu.addAction(strText);
        connect(pAction, &QAction::triggered, this, fnSlot);
        pAction->setEnabled(bEnabled);
        return pAction;
    };

    // Adding geometry and the default entries appear only if some selected generator can be a
    // parent. Saving as a template stands in both branches, because its place in the menu depends
    // on what surrounds it.
    if (bAccepts)
    {
        BuildTemplateMenu(*menu.addMenu("Add geometry to selected"));
        add("Save selected as template...", &CGenerationEditor::SlotSaveAsTemplate, bAnySelected);
        menu.addSeparator();
        AddDefaultEntries(menu, *pModel, this, &CGenerationEditor::SlotAddDefault);
    }
    else
    {
        add("Save selected as template...", &CGenerationEditor::SlotSaveAsTemplate, bAnySelected);
        menu.addSeparator();
    }
    AddOrganizeMenu(menu);
    menu.addSeparator();
    AddHandDrawingMenu(menu, bHandDrawn);
    menu.addSeparator();
    // The part after the tab is only displayed in the shortcut column; it registers no key.
    // KeyPress handles the key itself, so text and handler must be changed together.
    add("Toggle visibility\tH", &CGenerationEditor::SlotToggleVisibility);
    menu.addSeparator();
    add("Clear node edits", &CGenerationEditor::SlotClearNodeEdits);
    add("Select nodes with edits", &CGenerationEditor::SlotSelectNodesWithEdits);
    add("Select and reveal hidden nodes", &CGenerationEditor::SlotSelectAndRevealHiddenNodes);
    menu.addSeparator();
    add("Randomize selected", &CGenerationEditor::SlotRandomize);
    menu.addSeparator();
    QMenu* pSelect = menu.addMenu("Select");
    // Selecting alike generators needs one single model to compare with, so both entries are
    // disabled for two or more.
    const bool bOne = selected.size() == 1;
    connect(pSelect->addAction("All like selected"), &QAction::triggered, this, &CGenerationEditor::SlotSelectAllLike);
    connect(pSelect->addAction("All like selected at this level"), &QAction::triggered, this,
            &CGenerationEditor::SlotSelectAllLikeLevel);
    for (QAction* pAction : pSelect->actions())
        pAction->setEnabled(bOne);
    menu.addSeparator();
    add("Cut\tCtrl+X", &CGenerationEditor::SlotCut);
    add("Copy\tCtrl+C", &CGenerationEditor::SlotCopy);
    add("Paste\tCtrl+V", &CGenerationEditor::SlotPaste, bClipboardFull);
    add("Paste into\tCtrl+Shift+V", &CGenerationEditor::SlotPasteInto, bPasteInto);
    const std::string& strLabel = CScrollableToolbox::GroupClipboardLabel();
    // The entry appears only when the clipboard has a group label. Here the result of
    // PasteProperties merely decides whether the entry is enabled; SlotPasteProperties makes the
    // same call with false as the last argument when the entry is chosen.
    if (!strLabel.empty())
        add(QString::fromStdString("Paste '" + strLabel + "'"), &CGenerationEditor::SlotPasteProperties,
            pModel->GetEditTools().PasteProperties(std::string(), nullptr, true));
    add("Duplicate\tCtrl+D", &CGenerationEditor::SlotDuplicate);
    menu.addSeparator();
    add("Rename\tF2", &CGenerationEditor::SlotRename, bAnySelected);
    add("Delete\tDel", &CGenerationEditor::SlotDelete, bAnySelected);
    return pMenu;
}

// Used when no generator is selected. Randomize shares its slot with the selection menu, and
// SlotRandomize works out from the selection that the whole model is meant.
std::unique_ptr<QMenu> CGenerationEditor::BuildEmptyMenu()
{
    CTreeModel* pModel = GetModel();
    auto pMenu = std::make_unique<QMenu>();
    if (pModel == nullptr)
        return pMenu;
    QMenu& menu = *pMenu;
    BuildTemplateMenu(*menu.addMenu("Add geometry"));
    menu.addSeparator();
    AddDefaultEntries(menu, *pModel, this, &CGenerationEditor::SlotAddDefault);
    AddOrganizeMenu(menu);
    menu.addSeparator();
    connect(menu.addAction("Randomize"), &QAction::triggered, this, &CGenerationEditor::SlotRandomize);
    QAction* pPaste = menu.addAction("Paste\tCtrl+V");
    connect(pPaste, &QAction::triggered, this, &CGenerationEditor::SlotPaste);
    // The same condition as bClipboardFull in the selection menu: a tree window and an open
    // clipboard.
    pPaste->setEnabled(m_commands.GetTreeWindow() != nullptr && XmlClipboard().IsOpen());
    return pMenu;
}

void CGenerationEditor::AddOrganizeMenu(QMenu& menu)
{
    QMenu* pOrganize = menu.addMenu("Organize");
    connect(pOrganize->addAction("Arrange generators"), &QAction::triggered, this,
            &CGenerationEditor::SlotArrangeGenerators);
    pOrganize->addSeparator();
    const bool bAuto = m_layout.IsAutoLandscape();
    const bool bLandscape = m_layout.IsLandscape();
    const struct
    {
        const char* pText;
        // Exactly one entry is checked, because the automatic flag switches off the other two.
        // With automatic and landscape both set, only Automatic shows a mark.
        bool bChecked;
    } choices[] = {{"Portrait", !bAuto && !bLandscape}, {"Landscape", !bAuto && bLandscape}, {"Automatic", bAuto}};
    int nData = 0;
    for (const auto& choice : choices)
    {
        QAction* pAction = pOrganize->addAction(choice.pText);
        pAction->setCheckable(true);
        pAction->setChecked(choice.bChecked);
        // Numbers the entries 0, 1 and 2 in the order of the table. SlotOrganize depends on these
        // values, so reordering the rows means changing it as well.
        pAction->setData(nData++);
        connect(pAction, &QAction::triggered, this, &CGenerationEditor::SlotOrganize);
    }
    // Goes into the menu passed in, beside the Organize submenu and not inside it.
    connect(menu.addAction("Zoom all\tA"), &QAction::triggered, this, &CGenerationEditor::SlotZoomAll);
}

void CGenerationEditor::AddHandDrawingMenu(QMenu& menu, bool bEnable)
{
    QMenu* pHand = menu.addMenu("Hand drawing");
    QAction* pTarget = pHand->addAction(QIcon(AppDataPicture("Generation Toolbar", "target.png")),
                                        "Draw into selected\tT");
    connect(pTarget, &QAction::triggered, this, &CGenerationEditor::SlotTarget);
    // Only targeting and locking follow bEnable. The conversion below stays enabled, since it is
    // meant for generators that are not hand drawn yet.
    pTarget->setEnabled(bEnable);
    QAction* pLock = pHand->addAction(QIcon(AppDataPicture("Generation Toolbar", "lock.png")),
                                      "Toggle lock on selected\tL");
    connect(pLock, &QAction::triggered, this, &CGenerationEditor::SlotToggleLock);
    pLock->setEnabled(bEnable);
    pHand->addSeparator();
    connect(pHand->addAction("Convert to hand drawn"), &QAction::triggered, this,
            &CGenerationEditor::SlotConvertToHandDrawn);
}

namespace
{
// The checkable entries of a list of objects, then "Select all" for two or more.
template <typename Object, typename Receiver>
int AddObjectEntries(QMenu& menu, const std::vector<Object*>& objects, int nSelectAllData, Receiver* pReceiver,
                     void (Receiver::*fnSlot)())
{
    for (Object* pObject : objects)
    {
        QAction* pAction = menu.addAction(QString::fromUtf8(pObject->GetName()));
        // The entry carries the object's address, so the object has to outlive the open menu.
        // "Select all" carries a plain number instead, which is how the slot tells them apart.
        pAction->setData(ObjectData(pObject));
        pAction->setCheckable(true);
        pAction->setChecked(pObject->IsSelected());
        QObject::connect(pAction, &QAction::triggered, pReceiver, fnSlot);
    }
    const int nCount = static_cast<int>(objects.size());
    // With a single object, "Select all" would do no more than the object's own entry, so it needs
    // at least two.
    if (nCount >= 2)
    {
        menu.addSeparator();
        QAction* pAll = menu.addAction("Select all");
        pAll->setData(nSelectAllData);
        QObject::connect(pAll, &QAction::triggered, pReceiver, fnSlot);
    }
    if (nCount >= 1)
        menu.addSeparator();
    // The caller uses the count to decide whether a visibility entry makes sense.
    return nCount;
}

std::vector<CForceObject*> ForcesOfKind(const CTreeModel& model, bool bMesh)
{
    std::vector<CForceObject*> forces;
    for (CForceObject* pForce : model.GetForces())
    {
        // Null entries are dropped here because both IsMeshForce and AddObjectEntries dereference
        // what they are given.
        if (pForce != nullptr && IsMeshForce(pForce) == bMesh)
            forces.push_back(pForce);
    }
    return forces;
}
} // namespace

std::unique_ptr<QMenu> CGenerationEditor::BuildForcesMenu()
{
    CTreeModel* pModel = GetModel();
    auto pMenu = std::make_unique<QMenu>();
    if (pModel == nullptr)
        return pMenu;
    // The 0 is the data of "Select all"; SlotSelectForce reads any number but 1 as the forces that
    // are not mesh forces.
    const int nCount =
        AddObjectEntries(*pMenu, ForcesOfKind(*pModel, false), 0, this, &CGenerationEditor::SlotSelectForce);
    QMenu* pAdd = pMenu->addMenu("Add");
    // Mesh forces are left out because BuildMeshForcesMenu offers them. The kind travels as the
    // entry's data and reaches AddForceOfKind unchanged.
    for (int nKind = 0; nKind <= 8; ++nKind)
    {
        if (nKind == CForceObject::kMesh)
            continue;
        QAction* pAction = pAdd->addAction(CForceObject::GetForceTypeName(nKind));
        pAction->setData(nKind);
        connect(pAction, &QAction::triggered, this, &CGenerationEditor::SlotAddForce);
    }
    if (nCount >= 1)
    {
        pMenu->addSeparator();
        connect(pMenu->addAction("Toggle visibility"), &QAction::triggered, this,
                &CGenerationEditor::SlotToggleForceVisibility);
    }
    return pMenu;
}

std::unique_ptr<QMenu> CGenerationEditor::BuildMeshForcesMenu()
{
    CTreeModel* pModel = GetModel();
    auto pMenu = std::make_unique<QMenu>();
    if (pModel == nullptr)
        return pMenu;
    // The 1 makes "Select all" reach SlotSelectForce as a request for the mesh forces only.
    const int nCount =
        AddObjectEntries(*pMenu, ForcesOfKind(*pModel, true), 1, this, &CGenerationEditor::SlotSelectForce);
    QMenu* pAdd = pMenu->addMenu(QIcon(AppDataPicture("Tree Window ToolBar", "force-mesh.png")), "Add");
    QAction* pNone = pAdd->addAction("No specified mesh");
    // The bare mesh kind stands for a mesh force without a mesh; the numbers given to the listed
    // meshes begin at 9.
    pNone->setData(static_cast<int>(CForceObject::kMesh));
    connect(pNone, &QAction::triggered, this, &CGenerationEditor::SlotAddMeshForce);
    CNode::AssetList meshes;
    pModel->GetAssets().GetMeshList(meshes);
    if (!meshes.empty())
        pAdd->addSeparator();
    for (size_t j = 0; j < meshes.size(); ++j)
    {
        QAction* pAction = pAdd->addAction(QString::fromStdString(meshes[j].first));
        // The first mesh gets 9 and the third 11, which keeps them clear of the kinds 0 to 8 from
        // the forces menu. Both menus end in SlotAddForce, so the ranges must not overlap.
        pAction->setData(9 + static_cast<int>(j));
        connect(pAction, &QAction::triggered, this, &CGenerationEditor::SlotAddMeshForce);
    }
    if (nCount >= 1)
    {
        pMenu->addSeparator();
        connect(pMenu->addAction("Toggle visibility"), &QAction::triggered, this,
                &CGenerationEditor::SlotToggleMeshForceVisibility);
    }
    return pMenu;
}

std::unique_ptr<QMenu> CGenerationEditor::BuildCollisionMenu()
{
    CTreeModel* pModel = GetModel();
    auto pMenu = std::make_unique<QMenu>();
    if (pModel == nullptr)
        return pMenu;
    // The 0 is only there to be a number and not a pointer; SlotSelectCollisionObject takes any
    // such value as "select all".
    const int nCount =
        AddObjectEntries(*pMenu, pModel->GetCollisionObjects(), 0, this, &CGenerationEditor::SlotSelectCollisionObject);
    QMenu* pAdd = pMenu->addMenu("Add");
    connect(pAdd->addAction("Sphere"), &QAction::triggered, this, &CGenerationEditor::SlotAddCollisionSphere);
    connect(pAdd->addAction("Capsule"), &QAction::triggered, this, &CGenerationEditor::SlotAddCollisionCapsule);
    if (nCount >= 1)
    {
        pMenu->addSeparator();
        connect(pMenu->addAction("Toggle visibility"), &QAction::triggered, this,
                &CGenerationEditor::SlotToggleCollisionObjectVisibility);
    }
    pMenu->addSeparator();
    // Offered even when the model has no collision objects, unlike the visibility entry above.
    connect(pMenu->addAction("Generate collision primitives..."), &QAction::triggered, this,
            &CGenerationEditor::SlotGenerateCollisionPrimitives);
    return pMenu;
}

// --- slots --------------------------------------------------------------------------------------

QVariant CGenerationEditor::SenderData() const
{
    // The sender is known only while a slot runs because of a signal. On a direct call from
    // elsewhere it is null, the data is invalid, and the slots that check for it return without
    // acting.
    const auto* pAction = qobject_cast<const QAction*>(sender());
    return pAction != nullptr ? pAction->data() : QVariant();
}

void CGenerationEditor::SlotZoomAll()
{
    ZoomAll();
}

void CGenerationEditor::SlotAddDefault()
{
    const QVariant data = SenderData();
    // The number is the template index stored by AddDefaultEntries.
    if (data.isValid())
        AddDefaultGenerator(data.toInt());
}

void CGenerationEditor::SlotArrangeGenerators()
{
    ArrangeGenerators();
}

void CGenerationEditor::SlotOrganize()
{
    const QVariant data = SenderData();
    if (!data.isValid())
        return;
    const int nChoice = data.toInt();
    // Follows the numbering of AddOrganizeMenu: 2 is Automatic, 1 gives landscape and 0 portrait,
    // and the last two also switch the automatic choice off.
    if (nChoice == 2)
        m_layout.SetAutoLandscape(true);
    else
    {
        m_layout.SetLandscape(nChoice == 1);
        m_layout.SetAutoLandscape(false);
    }
    // The orientation changes the extent of the drawing, so the view is fitted to it again.
    ZoomAll();
}

void CGenerationEditor::SlotToggleVisibility()
{
    ToggleVisibilityOfSelected();
}

void CGenerationEditor::SlotMoveUp()
{
    MoveSelectedUp();
}

void CGenerationEditor::SlotMoveDown()
{
    MoveSelectedDown();
}

void CGenerationEditor::SlotMoveLeft()
{
    MoveSelectedLeft();
}

void CGenerationEditor::SlotMoveRight()
{
    MoveSelectedRight();
}

// The host finds the selected object and does the renaming; this class passes nothing along.
void CGenerationEditor::SlotRename()
{
    if (HostServices* pApp = App())
        pApp->RenameSelected();
}

void CGenerationEditor::SlotSelectForce()
{
    CTreeModel* pModel = GetModel();
    const QVariant data = SenderData();
    if (pModel == nullptr || !data.isValid())
        return;
    CForceObject* pForce = ObjectOf<CForceObject>(data);
    // Must be read before SelectAll(false) clears the flag. Read afterwards it would be false, and
    // choosing a selected force could never deselect it.
    const bool bWasSelected = pForce != nullptr && pForce->IsSelected();
    if (HostServices* pApp = App())
        pApp->SelectAll(false);
    // Choosing an unselected force leaves it as the selected one; choosing a selected force
    // deselects it.
    if (pForce != nullptr)
        pForce->SetSelected(!bWasSelected);
    else
    {
        // No pointer in the data means "Select all" was chosen, and the number tells which of the
        // two menus it came from.
        const bool bMesh = data.toInt() == 1;
        for (CForceObject* pEach : ForcesOfKind(*pModel, bMesh))
            pEach->SetSelected(true);
    }
    RequestCompute();
}

void CGenerationEditor::SlotSelectCollisionObject()
{
    CTreeModel* pModel = GetModel();
    const QVariant data = SenderData();
    if (pModel == nullptr || !data.isValid())
        return;
    CCollisionObject* pObject = ObjectOf<CCollisionObject>(data);
    // As with forces, the old state is saved before the general deselection, so that choosing a
    // selected object switches it off.
    const bool bWasSelected = pObject != nullptr && pObject->IsSelected();
    if (HostServices* pApp = App())
        pApp->SelectAll(false);
    if (pObject != nullptr)
        pObject->SetSelected(!bWasSelected);
    else
    {
        // There is only one list of collision objects, so the number in the data is not looked at.
        for (CCollisionObject* pEach : pModel->GetCollisionObjects())
            pEach->SetSelected(true);
    }
    RequestCompute();
}

void CGenerationEditor::SlotToggleForceVisibility()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetVisibility().ToggleForceVisibility();
}

void CGenerationEditor::SlotToggleMeshForceVisibility()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetVisibility().ToggleMeshForceVisibility();
}

void CGenerationEditor::SlotToggleCollisionObjectVisibility()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetVisibility().ToggleObjectVisibility();
}

void CGenerationEditor::SlotAddCollisionSphere()
{
    if (GenerationEditorTreeWindow* pWindow = m_commands.GetTreeWindow())
        pWindow->AddCollisionSphere();
}

void CGenerationEditor::SlotAddCollisionCapsule()
{
    if (GenerationEditorTreeWindow* pWindow = m_commands.GetTreeWindow())
        pWindow->AddCollisionCapsule();
}

void CGenerationEditor::SlotAddForce()
{
    GenerationEditorTreeWindow* pWindow = m_commands.GetTreeWindow();
    const QVariant data = SenderData();
    if (pWindow == nullptr || !data.isValid())
        return;
    // Serves both force menus: a kind from the forces menu, or a mesh number from 9 upwards, goes
    // through as it is.
    pWindow->AddForceOfKind(data.toInt());
    if (HostServices* pApp = App())
        pApp->RequestEditorRedraw(true);
}

void CGenerationEditor::SlotAddMeshForce()
{
    // The call stays within the slot of the same receiver, so SenderData still finds the mesh
    // entry that was triggered.
    SlotAddForce();
}

void CGenerationEditor::SlotGenerateCollisionPrimitives()
{
    if (GenerationEditorTreeWindow* pWindow = m_commands.GetTreeWindow())
        pWindow->GenerateCollisionPrimitives();
}

void CGenerationEditor::SlotCut()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    if (pDocument == nullptr)
        return;
    // The selection is written out before it is deleted; the other way round there would be
    // nothing left to write. Without a document neither step happens, so nothing is deleted
    // without a copy.
    pDocument->WriteSelection(nullptr, true);
    DeleteSelected();
}

void CGenerationEditor::SlotCopy()
{
    if (CTreeDocument* pDocument = m_commands.GetDocument())
        pDocument->WriteSelection(nullptr, false);
}

void CGenerationEditor::SlotPaste()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    if (pDocument == nullptr)
        return;
    pDocument->PasteObjects(nullptr);
    // Pasting may bring in generators that have no place in the drawing yet, so the layout is
    // brought up to date right after.
    UpdateLayout();
}

void CGenerationEditor::SlotPasteInto()
{
    if (CTreeDocument* pDocument = m_commands.GetDocument())
        pDocument->PasteInto();
}

void CGenerationEditor::SlotDuplicate()
{
    DuplicateSelected();
}

void CGenerationEditor::SlotPasteProperties()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetEditTools().PasteProperties(std::string(), nullptr, false);
}

void CGenerationEditor::SlotTarget()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetEditTools().TargetSelectedGenerators();
}

void CGenerationEditor::SlotToggleLock()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetEditTools().ToggleLockSelectedGenerators();
}

void CGenerationEditor::SlotConvertToHandDrawn()
{
    CTreeModel* pModel = GetModel();
    if (pModel == nullptr)
        return;
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
        pModel->GetEditTools().ToggleHandDrawn(pGenerator);
    // One request after the loop covers all the generators handled in it.
    if (HostServices* pApp = App())
        pApp->RequestViewUpdate();
}

void CGenerationEditor::SlotClearNodeEdits()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetEditTools().ClearNodeEditsOfSelectedGenerators();
}

void CGenerationEditor::ActOnSelectedNodes(bool bReveal)
{
    CTreeModel* pModel = GetModel();
    if (pModel == nullptr)
        return;
    std::vector<CGenerator*> chosen;
    // The list is gathered before the selection is cleared below, since the selected flags are its
    // only source. Root generators are left out.
    for (CGenerator* pGenerator : SelectedGenerators(*pModel))
    {
        if (!pGenerator->IsRootGenerator())
            chosen.push_back(pGenerator);
    }
    // Clears the generators too, so that what is selected afterwards comes from the node calls in
    // the loop.
    if (HostServices* pApp = App())
        pApp->SelectAll(false);
    for (CGenerator* pGenerator : chosen)
    {
        if (bReveal)
            pGenerator->GetNodeList().RevealHiddenNodes();
        else
            pGenerator->GetNodeList().SelectEditedNodes();
    }
    // Revealing changes what the views show, so they are asked to update; selecting edited nodes
    // makes no such request here.
    if (bReveal)
    {
        if (HostServices* pApp = App())
            pApp->RequestViewUpdate();
    }
}

void CGenerationEditor::SlotSelectNodesWithEdits()
{
    ActOnSelectedNodes(false);
}

void CGenerationEditor::SlotSelectAndRevealHiddenNodes()
{
    ActOnSelectedNodes(true);
}

void CGenerationEditor::SlotRandomize()
{
    CTreeModel* pModel = GetModel();
    if (pModel == nullptr)
        return;
    bool bOnlySelected = false;
    // True once a selected generator is something other than the tree's own. Nothing selected, or
    // just the "Tree Generator", gives false and means the whole model; the tree together with one
    // other generator gives true.
    for (const CGenerator* pGenerator : SelectedGenerators(*pModel))
        bOnlySelected = bOnlySelected || std::strcmp(pGenerator->GetTypeName(), "Tree Generator") != 0;
    pModel->GetEditTools().RandomizeSelectedGenerators(bOnlySelected);
}

void CGenerationEditor::SlotDelete()
{
    DeleteSelected();
}

void CGenerationEditor::SlotSelectAllLike()
{
    // The argument says whether the search is confined to the selected generator's level;
    // SlotSelectAllLikeLevel passes true.
    m_commands.SelectAllLike(false);
}

void CGenerationEditor::SlotSelectAllLikeLevel()
{
    m_commands.SelectAllLike(true);
}
