// The tree window's forces, collision objects and wind fan: their menus,
// creation, selection and visibility, and the collision-primitive dialog.
#include "treewindow/ui/CTreeWindowSceneObjects.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "model/ObjectManager.h"
#include "model/SCollisionGenerationParams.h"
#include "model/TreeModel.h"
#include "node/AssetLibrary.h"
#include "treewindow/SceneObjectRules.h"
#include "treewindow/TreeWindowToolbarState.h"
#include "treewindow/TreeWindowViewRules.h"
#include "view/gl/3dDisplaySystem.h"
#include "wind/CFan.h"
#include "treewindow/ui/CCollisionObjectDialog.h"

#include "AppDataPath.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QMenu>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Indexed by force kind, so the order must match the kind numbers. A new kind needs its file name
// here too, or its entry would be a null pointer.
const char* const kForceIcons[SceneObjectRules::kForceKindCount] = {
    "force-direction.png", "force-magnet.png", "force-gnarl.png",  "force-twist.png",       "force-curl.png",
    "force-planar.png",    "force-mesh.png",   "force-return.png", "force-seasonlight.png"};

QIcon ToolbarIcon(const char* pFile)
{
    return QIcon(AppDataPath(QString("Tree Window ToolBar/") + pFile));
}

// A kind outside the table gives an empty icon, so its menu entry still appears with text alone.
QIcon ForceIcon(int nKind)
{
    return nKind >= 0 && nKind < SceneObjectRules::kForceKindCount ? ToolbarIcon(kForceIcons[nKind]) : QIcon();
}

// Menu entries name their object by identity, looked up when chosen: an
// object deleted while the menu ran is then simply not found.
QVariant GuidData(const ZelGuid& guid)
{
    // Each word is padded to eight digits, so different identities cannot run together into the
    // same text: words 1, 2, 3 and 255 give "000000010000000200000003000000ff". The result is a
    // QString, which SelectFromData relies on to tell it from the number 0.
    return QString::asprintf("%08x%08x%08x%08x", guid.m_auiData[0], guid.m_auiData[1], guid.m_auiData[2],
                             guid.m_auiData[3]);
}

// Compares the text form of each identity and skips null entries. Null comes back when the object
// has left the list since the menu was built.
template <typename Object>
Object* FindByGuidData(const std::vector<Object*>& objects, const QVariant& data)
{
    for (Object* pObject : objects)
    {
        if (pObject != nullptr && GuidData(pObject->m_guid) == data)
            return pObject;
    }
    return nullptr;
}

// Select-slot data: 0 selects the whole list, otherwise the object's identity.
template <typename Object>
void SelectFromData(const std::vector<Object*>& objects, const QVariant& data)
{
    // The old selection is cleared before the new one is made; in the other order the clearing
    // would undo the choice. Without a host this step is skipped, and ToggleSelected below then
    // works from the object's present state.
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr)
        pApp->SelectAll(false);
    // The type is tested before the value because toInt also gives 0 for a text that is no number,
    // so an identity could pass for "Select all".
    if (data.typeId() != QMetaType::QString)
    {
        if (data.toInt() == 0)
        {
            for (Object* pObject : objects)
                pObject->SetSelected(true);
        }
    }
    else if (Object* pObject = FindByGuidData(objects, data))
    {
        // When the identity is no longer found this is not reached, and the selection simply stays
        // cleared.
        pObject->ToggleSelected();
    }
    if (pApp != nullptr)
        pApp->RequestRecompute();
}

// Any hidden: show all; else hide all.
template <typename Object>
void ToggleAllHidden(const std::vector<Object*>& objects)
{
    // The decision is made over the whole list before any object changes, so a mixed list ends up
    // uniform. With one object hidden and two shown, the first call shows all three and the next
    // hides all three.
    bool bAnyHidden = false;
    for (Object* pObject : objects)
        bAnyHidden = bAnyHidden || pObject->IsHidden();
    for (Object* pObject : objects)
        pObject->SetHidden(!bAnyHidden);
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
    {
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

// The list's head: visibility toggle, "Select all" for two or more, then one
// checkable entry per object.
template <typename Object, typename Receiver>
void AddObjectEntries(QMenu& menu, const std::vector<Object*>& objects, const char* pToggleText,
                      const char* pToggleIcon, Receiver* pReceiver, void (Receiver::*fnToggle)(bool),
                      void (Receiver::*fnSelect)(), const std::function<QIcon(const Object&)>& fnIcon)
{
    // An empty list adds nothing, not even a separator, so the menu then begins with the caller's
    // own entries.
    if (objects.empty())
        return;
    // The action is not checkable, so the bool it sends is always false; the toggle slots ignore
    // it and look at the objects instead.
    QObject::connect(menu.addAction(ToolbarIcon(pToggleIcon), pToggleText), &QAction::triggered, pReceiver,
                     fnToggle);
    menu.addSeparator();
    // With a single object its own entry already does the same.
    if (objects.size() >= 2)
    {
        QAction* pAll = menu.addAction(ToolbarIcon("selection_only.png"), "Select all");
        // The integer 0, as opposed to an identity text, is what SelectFromData takes as the whole
        // list.
        pAll->setData(0);
        QObject::connect(pAll, &QAction::triggered, pReceiver, fnSelect);
        menu.addSeparator();
    }
    for (Object* pObject : objects)
    {
        QAction* pAction = menu.addAction(fnIcon(*pObject), QString::fromUtf8(pObject->GetName()));
        pAction->setCheckable(true);
        // The mark shows the selection as it was when the menu was built. Choosing the entry flips
        // the mark, but the slot goes by the identity in the data and not by the mark.
        pAction->setChecked(pObject->IsSelected());
        pAction->setData(GuidData(pObject->m_guid));
        QObject::connect(pAction, &QAction::triggered, pReceiver, fnSelect);
    }
    menu.addSeparator();
}

// A property the fan does not have counts as off.
bool FanBool(const CFan& fan, const char* pName)
{
    const ZelProperty* pProperty = fan.FindProperty(pName);
    return pProperty != nullptr && pProperty->GetBool();
}

QIcon CollisionIcon(const CCollisionObject& object)
{
    return ToolbarIcon(object.IsCapsule() ? "collision_capsule.png" : "collision_sphere.png");
}
} // namespace

// Keeps references only, so the model, the display and the toolbar state must outlive this object.
CTreeWindowSceneObjects::CTreeWindowSceneObjects(CTreeModel& model, C3dDisplaySystem& display,
                                                 const TreeWindowToolbarState& toolbar)
    : m_model(model), m_display(display), m_toolbar(toolbar)
{
}

// The pointer must lead to six floats. They are copied, so the caller's array need not live on;
// AddForceOfKind uses the latest ray to place a new force.
void CTreeWindowSceneObjects::SetMouseRay(const float afRay[6])
{
    std::copy(afRay, afRay + 6, m_afMouseRay);
}

void CTreeWindowSceneObjects::RunMenu(QMenu& menu)
{
    // A set m_fnRunMenu takes the place of the blocking exec at the cursor. The callers' menus are
    // local objects, so the function must be done with the menu when it returns.
    if (m_fnRunMenu)
        m_fnRunMenu(menu);
    else
        menu.exec(QCursor::pos());
}

// nKind carries two things: below kMeshForceDataBase it is the force kind itself, and from there
// up it is a mesh force plus a position in the mesh list. For example, kMeshForceDataBase + 2 sets
// the type to kMeshForceKind and takes the third mesh. AddForceKindEntries builds these numbers.
void CTreeWindowSceneObjects::AddForceOfKind(int nKind)
{
    using namespace SceneObjectRules;
    CTreeModel& model = m_model;
    CForceObject* pForce = CreateForceObject(&model);
    if (pForce == nullptr)
        return;
    // The place comes from the last mouse ray and the model's bounds, so SetMouseRay has to run
    // before the menu for the force to land where the user pointed.
    pForce->SetTranslation(PlaceNewForce(m_afMouseRay, model.GetBounds()));
    if (ZelProperty* pType = pForce->FindProperty("Force:Type"))
        pType->SetInt(nKind < kMeshForceDataBase ? nKind : kMeshForceKind);
    m_display.AddDisplayObject(pForce);

    std::string strBase = pForce->GetKindName();
    if (nKind >= kMeshForceDataBase)
    {
        AssetLibrary::AssetList meshes;
        // The list is fetched again here, so the position is right only while GetMeshList gives
        // the same order as when the menu was filled.
        model.GetAssets().GetMeshList(meshes);
        // A position past the list makes a mesh force without a mesh.
        const size_t nMesh = static_cast<size_t>(nKind - kMeshForceDataBase);
        if (nMesh < meshes.size())
        {
            // The mesh's name replaces the kind name as the base, so a mesh called "Rock" asks for
            // the name "Rock 1".
            strBase = meshes[nMesh].first;
            if (ZelProperty* pMesh = pForce->FindProperty("Mesh:Mesh"))
                pMesh->SetInt(meshes[nMesh].second);
        }
    }
    // Comes after both the type and the mesh property are set, so that the force takes them over
    // together.
    pForce->UpdateFromProperties();
    // The registry has the last word on the name; the " 1" is only the first proposal.
    pForce->SetName(model.GetForceRegistry().MakeUniqueName(strBase + " 1", pForce).c_str());
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->PushUndo(pForce, "new force", true);
}

// Returns the new object, or null when none could be created; in that case the selection is left
// as it was.
CCollisionObject* CTreeWindowSceneObjects::AddCollisionObject(bool bCapsule)
{
    CTreeModel& model = m_model;
    CCollisionObject* pObject = CreateCollisionObject(&model);
    if (pObject == nullptr)
        return nullptr;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // The earlier selection is cleared first, so that the new object is not deselected again.
    if (pApp != nullptr)
        pApp->SelectAll(false);
    pObject->SetName(model.GetForceRegistry().MakeUniqueCollisionName(bCapsule ? "Capsule" : "Sphere").c_str());
    pObject->SetSelected(true);
    const ZelVector3 vOrigin(0.0f, 0.0f, 0.0f);
    // Both shapes start at the origin with the size value 5. The capsule's second vector lies 5
    // units along z, while the sphere passes the origin again.
    pObject->SetShape(vOrigin, 5.0f, bCapsule, bCapsule ? ZelVector3(0.0f, 0.0f, 5.0f) : vOrigin);
    pObject->SetSelected(true);
    m_display.AddDisplayObject(pObject);
    if (pApp != nullptr)
        pApp->RequestRecompute();
    return pObject;
}

void CTreeWindowSceneObjects::SlotAddForce()
{
    // sender() is only set while a signal from an object is being delivered, so a direct call
    // finds no action and does nothing. The action's data holds the number AddForceOfKind expects.
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    AddForceOfKind(pAction->data().toInt());
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestEditorRedraw(true);
}

void CTreeWindowSceneObjects::SlotAddCollisionSphere()
{
    AddCollisionObject(false);
}

void CTreeWindowSceneObjects::SlotAddCollisionCapsule()
{
    AddCollisionObject(true);
}

void CTreeWindowSceneObjects::SlotSelectForce()
{
    // The chosen entry is known by its data alone: 0 for the whole list or an identity text, as
    // AddObjectEntries stored it.
    if (auto* pAction = qobject_cast<QAction*>(sender()))
        SelectFromData(m_model.GetForces(), pAction->data());
}

void CTreeWindowSceneObjects::SlotSelectCollisionObject()
{
    if (auto* pAction = qobject_cast<QAction*>(sender()))
        SelectFromData(m_model.GetCollisionObjects(), pAction->data());
}

void CTreeWindowSceneObjects::SlotToggleForces(bool bChecked)
{
    (void)bChecked;
    // While the toolbar is being refreshed its check states change by code, and such a change must
    // not flip the objects. The argument is unused because ToggleAllHidden decides from the
    // objects themselves.
    if (!m_toolbar.IsUpdatingToolbar())
        ToggleAllHidden(m_model.GetForces());
}

void CTreeWindowSceneObjects::SlotToggleCollisionObjects(bool bChecked)
{
    (void)bChecked;
    // Same guard as for the forces: a refresh of the toolbar must not change visibility.
    if (!m_toolbar.IsUpdatingToolbar())
        ToggleAllHidden(m_model.GetCollisionObjects());
}

// Shared by the forces menu, which shows icons, and the scene object menu, which does not. Each
// entry carries its number as data and ends in SlotAddForce.
void CTreeWindowSceneObjects::AddForceKindEntries(QMenu& menu, bool bIcons)
{
    using namespace SceneObjectRules;
    for (int nKind = 0; nKind < kForceKindCount; ++nKind)
    {
        // The mesh kind gets a submenu below instead, because it also needs a choice of mesh.
        if (nKind == kMeshForceKind)
            continue;
        QAction* pAction =
            menu.addAction(bIcons ? ForceIcon(nKind) : QIcon(), CForceObject::GetForceTypeName(nKind));
        pAction->setData(nKind);
        connect(pAction, &QAction::triggered, this, &CTreeWindowSceneObjects::SlotAddForce);
    }
    QMenu* pMesh = menu.addMenu(bIcons ? ForceIcon(kMeshForceKind) : QIcon(), "Mesh");
    QAction* pNone = pMesh->addAction("No specified mesh");
    // The plain kind lies below kMeshForceDataBase, so AddForceOfKind makes a mesh force and
    // leaves its mesh property alone.
    pNone->setData(kMeshForceKind);
    connect(pNone, &QAction::triggered, this, &CTreeWindowSceneObjects::SlotAddForce);
    AssetLibrary::AssetList meshes;
    m_model.GetAssets().GetMeshList(meshes);
    if (!meshes.empty())
        pMesh->addSeparator();
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        QAction* pAction = pMesh->addAction(QString::fromStdString(meshes[i].first));
        // The position in the list is stored and not the mesh's own number; AddForceOfKind
        // subtracts the base again and looks the mesh up.
        pAction->setData(kMeshForceDataBase + static_cast<int>(i));
        connect(pAction, &QAction::triggered, this, &CTreeWindowSceneObjects::SlotAddForce);
    }
}

void CTreeWindowSceneObjects::SlotNewForcesMenu()
{
    QMenu menu;
    // The template arguments are spelled out because the compiler cannot deduce them from a lambda
    // passed as a std::function. In the entry's text, the part after the tab is shown in the
    // shortcut column and binds no key.
    AddObjectEntries<CForceObject, CTreeWindowSceneObjects>(
        menu, m_model.GetForces(), "Toggle visibility\t6", "toggle_forces.png", this,
        &CTreeWindowSceneObjects::SlotToggleForces, &CTreeWindowSceneObjects::SlotSelectForce,
        [](const CForceObject& force) { return ForceIcon(force.GetForceType()); });
    AddForceKindEntries(*menu.addMenu(ToolbarIcon("add_only.png"), "Add force"), true);
    RunMenu(menu);
}

void CTreeWindowSceneObjects::SlotNewCollisionObjectsMenu()
{
    QMenu menu;
    AddObjectEntries<CCollisionObject, CTreeWindowSceneObjects>(
        menu, m_model.GetCollisionObjects(), "Toggle visibility\t7", "toggle_collision_objects.png", this,
        &CTreeWindowSceneObjects::SlotToggleCollisionObjects, &CTreeWindowSceneObjects::SlotSelectCollisionObject,
        CollisionIcon);
    // Added whether or not objects exist, so the first one can be made from here.
    QMenu* pAdd = menu.addMenu(ToolbarIcon("add_only.png"), "Add collision object");
    connect(pAdd->addAction(ToolbarIcon("collision_sphere.png"), "Sphere"), &QAction::triggered, this,
            &CTreeWindowSceneObjects::SlotAddCollisionSphere);
    connect(pAdd->addAction(ToolbarIcon("collision_capsule.png"), "Capsule"), &QAction::triggered, this,
            &CTreeWindowSceneObjects::SlotAddCollisionCapsule);
    menu.addSeparator();
    connect(menu.addAction("Generate collision primitives..."), &QAction::triggered, this,
            &CTreeWindowSceneObjects::SlotGenerateCollisionPrimitives);
    RunMenu(menu);
}

// Offers creation only, with the same slots as the two menus above, so both ways make identical
// objects.
void CTreeWindowSceneObjects::SlotAddSceneObject()
{
    QMenu menu;
    AddForceKindEntries(*menu.addMenu("Add force"), false);
    QMenu* pCollision = menu.addMenu("Add collision object");
    connect(pCollision->addAction("Sphere"), &QAction::triggered, this,
            &CTreeWindowSceneObjects::SlotAddCollisionSphere);
    connect(pCollision->addAction("Capsule"), &QAction::triggered, this,
            &CTreeWindowSceneObjects::SlotAddCollisionCapsule);
    RunMenu(menu);
}

void CTreeWindowSceneObjects::SlotGenerateCollisionPrimitives()
{
    GenerateCollisionPrimitives();
}

void CTreeWindowSceneObjects::GenerateCollisionPrimitives()
{
    // A reference to the model's own parameters: what Store writes below is what the generation
    // then finds in the model, and the dialog opens with these values the next time.
    SCollisionGenerationParams& params = m_model.GetCollisionGenerationParams();
    CCollisionObjectDialog dialog;
    dialog.Load(params);
    // A set m_fnRunDialog stands in for the modal exec and must return a QDialog result code. Any
    // result but Accepted leaves the parameters untouched and generates nothing.
    const int nResult = m_fnRunDialog ? m_fnRunDialog(dialog) : dialog.exec();
    if (nResult != QDialog::Accepted)
        return;
    dialog.Store(params);
    m_model.GetCompute().GenerateCollisionPrimitives();
}

void CTreeWindowSceneObjects::SlotToggleWind(bool bChecked)
{
    (void)bChecked;
    CFan* pFan = m_model.GetFan();
    // Ignores changes that come from a toolbar refresh, and does nothing when the model has no
    // fan.
    if (m_toolbar.IsUpdatingToolbar() || pFan == nullptr)
        return;
    pFan->ToggleWind();
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
    {
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindowSceneObjects::SlotNewWindMenu()
{
    using namespace SceneObjectRules;
    CTreeModel& model = m_model;
    const CFan* pFan = model.GetFan();
    // Read once, so the check mark of "Enabled" and the availability of "Gusting" agree within one
    // menu.
    const bool bWind = model.GetCompute().IsWindActive();
    QMenu menu;
    // Every entry ends in SlotWindMenuResult, which knows it by its number. The action is returned
    // so that the caller can set its check mark or disable it.
    auto add = [&](QMenu& target, const char* pText, int nData) {
        QAction* pAction = target.addAction(pText);
        pAction->setData(nData);
        connect(pAction, &QAction::triggered, this, &CTreeWindowSceneObjects::SlotWindMenuResult);
        return pAction;
    };
    QAction* pEnabled = add(menu, "Enabled\t8", kWindEnabled);
    pEnabled->setCheckable(true);
    pEnabled->setChecked(bWind);
    QAction* pGusting = add(menu, "Gusting", kWindGusting);
    pGusting->setEnabled(bWind);
    pGusting->setCheckable(true);
    // Shows the fan's own setting even while the wind is off and the entry is disabled.
    pGusting->setChecked(pFan != nullptr && FanBool(*pFan, "Gusting:Enabled"));
    menu.addSeparator();
    add(menu, "Wind wizard...", kWindWizard);
    QMenu* pConditions = menu.addMenu("Set conditions");
    const char* const apConditions[] = {"Breezy", "Calm, occasional gusts", "Calm, occasional breezes", "Calm",
                                        "Stormy"};
    // The order of the labels is tied to the codes: label i gets kWindConditionsFirst + i, and the
    // result slot subtracts the base again. The code range may not span more than the five labels.
    for (int i = 0; i <= kWindConditionsLast - kWindConditionsFirst; ++i)
        add(*pConditions, apConditions[i], kWindConditionsFirst + i);
    menu.addSeparator();
    add(menu, "Copy", kWindCopy);
    add(menu, "Paste", kWindPaste)->setEnabled(CFan::HasWindClipboard());
    menu.addSeparator();
    add(menu, "Edit global wind properties", kWindEditGlobal);
    std::vector<ZelDisplayObject*> selected;
    model.GetEditTools().GatherSelection(selected, true);
    // Disabled with an empty selection, as there would be no object whose properties could be
    // shown.
    add(menu, "Edit selected object's wind properties", kWindEditSelected)->setEnabled(!selected.empty());
    menu.addSeparator();
    QMenu* pShowFan = menu.addMenu("Show fan");
    // Without a host, mode 0 is taken as the current one for the check marks.
    const int nFanMode = ZelSysApp::TreeModelHost() != nullptr ? ZelSysApp::TreeModelHost()->GetWindDisplayMode() : 0;
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::FanDisplayEntries())
    {
        QAction* pAction = add(*pShowFan, entry.m_pText, entry.m_nValue);
        pAction->setCheckable(true);
        // The entry's value is a menu code, not a mode, so it is converted with the same function
        // the result slot uses to set the mode.
        pAction->setChecked(TreeWindowViewRules::FanDisplayModeOf(entry.m_nValue) == nFanMode);
    }
    RunMenu(menu);
}

void CTreeWindowSceneObjects::SlotWindMenuResult()
{
    using namespace SceneObjectRules;
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    const int nValue = pAction->data().toInt();
    CFan* pFan = m_model.GetFan();
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // The cases that return here either do without the fan or test for it themselves. The
    // remaining commands all need it and share the one null test after the switch.
    switch (nValue)
    {
    case kWindEnabled:
        if (pFan != nullptr)
            pFan->ToggleWind();
        return;
    case kWindEditGlobal:
        // Clearing comes before the fan is selected; the other way round the fan would lose its
        // selection again.
        if (pApp != nullptr)
            pApp->SelectAll(false);
        if (pFan != nullptr)
            pFan->SetSelected(true);
        if (pApp != nullptr)
        {
            pApp->SetPropertyFilter("");
            pApp->RequestRecompute();
        }
        return;
    case kWindEditSelected:
        // Leaves the selection alone and only narrows the property view, so the properties shown
        // are those of the objects already selected.
        if (pApp != nullptr)
            pApp->SetPropertyFilter("Wind");
        return;
    case kWindFanAlways:
    case kWindFanWhenOn:
    case kWindFanNever:
        // An application preference: every open document shows the fan alike.
        if (pApp != nullptr)
        {
            pApp->SetWindDisplayMode(TreeWindowViewRules::FanDisplayModeOf(nValue));
            pApp->UpdateMainWindowState();
            pApp->RequestViewUpdate();
        }
        return;
    default:
        break;
    }
    if (pFan == nullptr)
        return;
    // Turns the code back into the label's index: kWindConditionsFirst + 3 gives 3, the entry
    // "Calm".
    if (nValue >= kWindConditionsFirst && nValue <= kWindConditionsLast)
        pFan->ApplyWindConditions(nValue - kWindConditionsFirst);
    else if (nValue == kWindGusting)
        pFan->ToggleGusting();
    else if (nValue == kWindCopy)
        pFan->CopyWindParameters();
    else if (nValue == kWindPaste)
        pFan->PasteWindParameters();
    else if (nValue == kWindWizard)
        pFan->RunWindWizard();
}
