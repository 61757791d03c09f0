/*
 * Joins one document's model to the display system that shows it, and answers the framework on
 * behalf of both. The constructor wires the two together, builds the window properties from a
 * table, gives them defaults and registers the objects that receive menu and ribbon slots. Later
 * calls mostly pass through: sizes, XML, animation and text commands go on to the model, the
 * display system or a role object. Property slots share their index with the table's rows, so
 * creation must come before defaults. An object about to be deleted has to leave the display
 * system first, or the view would keep its address.
 */
#include "treewindow/ui/CTreeWindow.h"

#include "document/WindowRestoreKeys.h"
#include "model/CAxis.h"
#include "wind/CFan.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowCommands.h"
#include "treewindow/TreeWindowRules.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelLight.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "ZelTexture.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace
{
// WriteXml and ReadXml both go through these keys, so a saved state is looked up under the name it
// was written with.
const char* const kLowDetailKey = WindowRestoreKeys::kLowDetail;
const char* const kInteractiveKey = WindowRestoreKeys::kInteractive;
const char* const kDegradationKey = WindowRestoreKeys::kDegradation;
const char* const kExtrasKey = WindowRestoreKeys::kExtras;

void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

// The header's member initialisers hand m_pShell to several role objects. It is declared ahead of
// them, so they receive the constructor's argument, which may be null.
CTreeWindow::CTreeWindow(CTreeWindowShell* pShell) : m_pShell(pShell)
{
    SetName("New Verdaxion");
    // Every slot exists as null before creation starts, because CreateWindowProperties assigns by
    // index and does not grow the vector.
    m_vProperties.assign(kTreeWindowSlotCount, nullptr);
    m_cDisplaySystem.SetOwner(this);
    m_cDisplaySystem.SetModel(&m_cTreeModel);
    // The model draws with this window's view, whichever window is active.
    m_cTreeModel.GetSceneDrawing().SetFrameViewSource(&m_cDisplaySystem);
    CreateWindowProperties();
    SetDefaults();
    // The display system decides where each goes in its list.
    m_cDisplaySystem.AddDisplayObject(m_cTreeModel.GetLight());
    m_cDisplaySystem.AddDisplayObject(m_cTreeModel.GetFan());
    m_cDisplaySystem.AddDisplayObject(m_cTreeModel.GetAxis());
    // These are the states of a new window; ReadXml later passes them as fallbacks for keys a file
    // may not have.
    m_degradation.SetSavedDegradationStates(WindowRestoreKeys::kNewLowDetail, WindowRestoreKeys::kNewInteractive,
                                            WindowRestoreKeys::kNewDegradation);
    m_displayToggles.SetSavedExtras(WindowRestoreKeys::kNewExtras);
    // Entries and buttons name their slot; these objects hold them.
    for (QObject* pReceiver : std::initializer_list<QObject*>{&m_sceneObjects, &m_degradation, &m_displayToggles,
                                                              &m_navigation, &m_editing, &m_viewMenus, &m_ribbon})
        m_router.AddReceiver(pReceiver);
}

// The property bar is reset first, while the properties and scene objects it may show still exist.
// The members are destroyed after this body, so the display system is alive for every call below.
CTreeWindow::~CTreeWindow()
{
    if (m_pShell != nullptr)
        m_pShell->ResetPropertyBar();
    m_cDisplaySystem.ForgetObject(m_cTreeModel.GetLight());
    m_cDisplaySystem.ForgetObject(m_cTreeModel.GetFan());
    m_cDisplaySystem.ForgetObject(m_cTreeModel.GetAxis());
    // The display system goes before the document's model.
    m_cTreeModel.GetSceneDrawing().SetFrameViewSource(nullptr);
    // The shadow target's GL names are made and deleted by the frame's
    // shadow pass, with the context current; none exist before it runs.
}

// Row i of the table becomes slot i, so the table may not have more rows than
// kTreeWindowSlotCount. A property that could not be created leaves null in its slot, and
// SetDefaults skips such slots.
void CTreeWindow::CreateWindowProperties()
{
    const std::vector<TreeWindowPropertySpec>& table = GetTreeWindowPropertyTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const TreeWindowPropertySpec& spec = table[i];
        ZelProperty* pProperty = CreateProperty(spec.m_pPath, spec.m_uiType, true);
        if (pProperty != nullptr && !spec.m_vOptions.empty())
        {
            std::vector<std::string> names;
            std::vector<int32_t> values;
            for (const auto& option : spec.m_vOptions)
            {
                names.push_back(option.first);
                values.push_back(option.second);
            }
            pProperty->SetOptions(names, values);
        }
        m_vProperties[i] = pProperty;
    }
}

// The table stores each default as a double whatever the property's type, and the switch converts
// it. A double holds every 32-bit integer exactly, so a colour such as 0xFF8040C0 survives the
// trip.
void CTreeWindow::SetDefaults()
{
    const std::vector<TreeWindowPropertySpec>& table = GetTreeWindowPropertyTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const TreeWindowPropertySpec& spec = table[i];
        ZelProperty* pProperty = m_vProperties[i];
        if (pProperty == nullptr)
            continue;
        switch (spec.m_uiType)
        {
        case ZEL_TYPE_BOOLEAN:
            pProperty->SetBool(spec.m_dDefault != 0.0);
            break;
        case ZEL_TYPE_INTEGER:
            // The range is set before the value, so the default already falls under the clamp. The
            // casts drop fractions: a table range of 0.5 to 10.9 would become 0 to 10.
            if (spec.m_bRange)
                pProperty->SetClamp(static_cast<int>(spec.m_dMinimum), static_cast<int>(spec.m_dMaximum));
            pProperty->SetInt(static_cast<int32_t>(spec.m_dDefault));
            break;
        case ZEL_TYPE_REAL:
            if (spec.m_bRange)
                pProperty->SetClamp(static_cast<float>(spec.m_dMinimum), static_cast<float>(spec.m_dMaximum));
            pProperty->SetFloat(spec.m_dDefault);
            break;
        case ZEL_TYPE_COLOR:
            pProperty->SetColor(static_cast<uint32_t>(spec.m_dDefault));
            break;
        default:
            break;
        }
    }
    // Read-only slots are disabled in a pass of their own, after the defaults have been written.
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].m_bReadOnly && m_vProperties[i] != nullptr)
            m_vProperties[i]->SetEnabled(false);
    }
}

// --- framework chain ----------------------------------------------------------------------------

ZelGuid CTreeWindow::GetClassId() const
{
    return ZelGuid{{0xC6A2B3BFu, 0x4BB1A274u, 0x16F07182u, 0x29262DB2u}};
}

const char* CTreeWindow::GetTypeName() const
{
    return "Tree Window";
}

const char* CTreeWindow::GetHelpFileName() const
{
    return "Scene_Graph_Renderer_User_Manual.chm";
}

void CTreeWindow::Delete()
{
    // The list itself stays: the window is going away.
    m_cameras.ReleaseForDelete();
    if (ZelProperty* pHover = GetWindowProperty(kTwHoverObject))
    {
        if (auto* pObject = static_cast<ZelBase*>(pHover->GetValue().GetObject()))
            Release(pObject);
    }
    CTreeDocument::Delete();
}

// The object must still be complete here: once its destructor has reached ZelBase, dynamic_cast
// would give null and the display-object branch would be skipped. The held cameras are dropped
// first and the base class is told last.
void CTreeWindow::OnHeldObjectDeleted(ZelBase* pObject)
{
    m_cameras.ForgetDeleted(pObject);
    if (auto* pDisplayObject = dynamic_cast<ZelDisplayObject*>(pObject))
    {
        if (m_cDisplaySystem.GetHotObject() == pDisplayObject)
        {
            Release(pObject);
            m_cDisplaySystem.SetHotObject(nullptr);
            if (ZelProperty* pHover = GetWindowProperty(kTwHoverObject))
                pHover->SetObject(static_cast<ZelDisplayObject*>(nullptr));
        }
        // A viewport that looked through it becomes a perspective view.
        m_cDisplaySystem.RemoveDisplayObject(pDisplayObject);
    }
    CTreeDocument::OnHeldObjectDeleted(pObject);
}

ZelTexture* CTreeWindow::GetIconTexture() const
{
    // The window has no icon: one shared texture that is never loaded.
    static ZelTexture s_cNoIcon;
    return &s_cNoIcon;
}

// Returns whether another frame is wanted: the view moved, wind is active or a single redraw was
// requested. Just the first case updates the demo camera and asks for a view update here.
bool CTreeWindow::Animate()
{
    const bool bMoved = m_cDisplaySystem.Animate();
    if (bMoved)
    {
        ZelSysApp* pApp = ZelSysApp::Instance();
        const double dTime = pApp != nullptr ? pApp->GetTimeSeconds() : 0.0;
        m_cameras.GetDemoCamera().Update(static_cast<float>(dTime), m_cTreeModel.GetBounds());
        RequestViewUpdate();
    }
    // The request is taken before the return expression; inside it, a true bMoved would
    // short-circuit the call and leave the request pending for a later tick.
    const bool bRedrawOnce = m_frameRequests.TakeRedrawOnce();
    return bMoved || m_cTreeModel.GetWindModel().IsWindActive() || bRedrawOnce;
}

void CTreeWindow::WriteXml(ZelMasterXMLInterface& xml)
{
    // The view block must hold what the properties say: a grid edit not yet
    // applied would otherwise be saved in the properties only, and a load
    // (which keeps the grids of the view block) would lose it.
    UpdateProperties();
    m_cTreeModel.WriteXml(xml);
    m_cDisplaySystem.WriteXml(xml);
    xml.WriteBool(kLowDetailKey, m_degradation.GetSavedLowDetailNavigation());
    xml.WriteBool(kInteractiveKey, m_degradation.GetSavedInteractiveDegradation());
    xml.WriteBool(kDegradationKey, m_degradation.GetSavedDegradation());
    xml.WriteInt(kExtrasKey, static_cast<int>(m_displayToggles.GetSavedExtras()));
}

void CTreeWindow::ReadXml(ZelMasterXMLInterface& xml)
{
    m_cTreeModel.ReadXml(xml);
    m_cDisplaySystem.ReadXml(xml);
    m_degradation.SetSavedDegradationStates(
        xml.ReadBool(kLowDetailKey, m_degradation.GetSavedLowDetailNavigation()),
        xml.ReadBool(kInteractiveKey, m_degradation.GetSavedInteractiveDegradation()),
        xml.ReadBool(kDegradationKey, m_degradation.GetSavedDegradation()));
    // The extras toggle ORs the value into the draw flags: only the extras
    // bits may come from a file.
    m_displayToggles.SetSavedExtras(TreeWindowRules::MaskRestoreExtras(
        static_cast<uint32_t>(xml.ReadInt(kExtrasKey, static_cast<int>(m_displayToggles.GetSavedExtras())))));
}

// --- role objects' requests ---------------------------------------------------------------------

void CTreeWindow::RefreshToolbarState()
{
    m_ribbon.Refresh();
}

void CTreeWindow::AddForceOfKind(int nKind)
{
    m_sceneObjects.AddForceOfKind(nKind);
}

void CTreeWindow::RemoveDisplayObject(ZelDisplayObject* pObject)
{
    // Neither the depth pick nor the picked object may name it once deleted.
    m_cDisplaySystem.ForgetObject(pObject);
    m_cDisplaySystem.RemoveDisplayObject(pObject);
}

// --- display system -----------------------------------------------------------------------------

void CTreeWindow::Resize(int32_t nWidth, int32_t nHeight)
{
    CTreeDocument::Resize(nWidth, nHeight);
    m_uiViewWidth = static_cast<uint32_t>(nWidth);
    m_uiViewHeight = static_cast<uint32_t>(nHeight);
    // A height of 0 gives an aspect of 1.0 instead of a division by zero. Otherwise 1600 by 800
    // gives 2.0.
    m_dViewAspect = nHeight != 0 ? static_cast<double>(nWidth) / static_cast<double>(nHeight) : 1.0;
    m_cDisplaySystem.Resize(nWidth, nHeight);
}

void CTreeWindow::RequestRedraw()
{
    RequestViewUpdate();
}

void CTreeWindow::CopyDisplayObjects(std::vector<ZelDisplayObject*>& objects)
{
    m_cDisplaySystem.CopyDisplayObjects(objects);
}

void CTreeWindow::RemoveDisplayObjects(const std::vector<ZelSandboxIcon*>& objects)
{
    for (ZelSandboxIcon* pObject : objects)
    {
        if (auto* pDisplayObject = dynamic_cast<ZelDisplayObject*>(pObject))
            m_cDisplaySystem.RemoveDisplayObject(pDisplayObject);
    }
}

// --- CDisplaySystemOwner ---------------------------------------------------------------------------

void CTreeWindow::StepTimelineFrames(int nFrames)
{
    // The timeline dock moves the frames; the window only passes the request on.
    if (m_pShell != nullptr)
        m_pShell->StepTimeline(nFrames);
}

void CTreeWindow::ReportError(const char* pText)
{
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    PrintError("%s", pText);
}

void CTreeWindow::ReportWarning(const char* pText)
{
    PrintWarning("%s", pText);
}

void CTreeWindow::SetViewCursor(Cursor eCursor)
{
    QWidget* pWidget = GetHostWidget();
    if (pWidget == nullptr)
        return;
    // One shape per CDisplaySystemOwner::Cursor, in its order.
    static const Qt::CursorShape aeShapes[] = {Qt::SizeAllCursor, Qt::SplitHCursor, Qt::SplitVCursor,
                                               Qt::ArrowCursor, Qt::OpenHandCursor};
    // The array has five shapes, so indices 0 to 4 pass: 3 gives the arrow, and 5 or a negative
    // value leaves the cursor unchanged.
    const int nIndex = static_cast<int>(eCursor);
    if (nIndex < 0 || nIndex >= static_cast<int>(sizeof(aeShapes) / sizeof(aeShapes[0])))
        return;
    pWidget->setCursor(QCursor(aeShapes[nIndex]));
}

bool CTreeWindow::IsOverlayShown() const
{
    return BoolOf(kTwShowOverlay);
}

// --- text commands ------------------------------------------------------------------------------

const std::vector<std::string>& CTreeWindow::GetCommandList() const
{
    return TreeWindowCommands::GetCommandList();
}

// The result is true only after a camera command with exactly one argument; the projection and
// zoom commands act on the view and leave it false. A view update is requested in every case, also
// after a bad argument count or an unknown command.
bool CTreeWindow::ExecuteCommand(const std::string& strCommand, const std::vector<ZelVariant>& args)
{
    using namespace TreeWindowCommands;
    const Command eCommand = Parse(strCommand);
    bool bResult = false;
    switch (eCommand)
    {
    case kSetCameraByName:
    case kSetCameraByPointer:
        if (args.size() != 1)
        {
            PrintError("%s", ArgumentCountMessage(eCommand, args.size()).c_str());
            break;
        }
        if (eCommand == kSetCameraByName)
        {
            m_cDisplaySystem.SelectCameraByName(args[0].GetText().c_str());
        }
        else
        {
            // The value is only compared with camera addresses, never used as one.
            const uint32_t uiType = args[0].GetType();
            // Integer and colour arguments hand over their raw 32 bits, so a value above
            // 0x7FFFFFFF needs no signed conversion; other types go through GetInt.
            const uint32_t uiValue = (uiType == ZEL_TYPE_INTEGER || uiType == ZEL_TYPE_COLOR)
                                         ? args[0].GetRawBits()
                                         : static_cast<uint32_t>(args[0].GetInt());
            std::vector<ZelDisplayObject*> objects;
            for (ZelDisplayObject* pObject : *m_cDisplaySystem.GetDisplayObjects())
                pObject->CollectDescendants(objects, false);
            Zel3dCamera* pMatch = nullptr;
            for (ZelDisplayObject* pObject : objects)
            {
                auto* pCamera = dynamic_cast<Zel3dCamera*>(pObject);
                // Only the low 32 bits of an address take part in a 64-bit build: a camera at
                // 0x123456780 matches 0x23456780. The first match in collection order is kept.
                if (pCamera != nullptr && pMatch == nullptr &&
                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pCamera)) == uiValue)
                    pMatch = pCamera;
            }
            // pMatch is still null when no camera matched; the call is made and the command
            // reports true all the same.
            m_cDisplaySystem.SelectCameraByPointer(pMatch);
        }
        bResult = true;
        break;
    case kPerspective:
    case kXYPlane:
    case kXZPlane:
    case kYZPlane:
        // The plane and perspective views use neither a camera nor a camera name, hence the two
        // nulls.
        m_cDisplaySystem.SetCurrentProjectionType(ProjectionTypeOf(eCommand), nullptr, nullptr);
        break;
    case kZoomAll:
        m_cDisplaySystem.ZoomAll(true);
        break;
    case kZoomSelected:
        m_cDisplaySystem.ZoomSelected(false);
        break;
    default:
        PrintError("%s", NotRecognizedMessage(strCommand).c_str());
        break;
    }
    RequestViewUpdate();
    return bResult;
}
