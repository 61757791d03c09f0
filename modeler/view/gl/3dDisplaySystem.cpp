/*
 * Runs the four viewport slots of a 3D window, each pairing a render context, which lasts as long
 * as the system, with a replaceable projection that writes into it. Pointer and layout questions
 * go to the viewport layout, and drawing and picking to helpers that hold a reference back to this
 * object. Changes to the scene list, the selection or a projection lead to new scene bounds, from
 * which framing, clip distances and icon sizes follow. Most view operations work on the layout's
 * current slot, while drawing works on the slot last set up by SetDrawingViewport, and the two can
 * differ.
 */
#include "view/gl/3dDisplaySystem.h"

#include "model/FrameView.h"
#include "model/TreeModel.h"
#include "view/3dCamera.h"
#include "view/DisplaySystemOwner.h"
#include "view/ProjectionChoice.h"
#include "model/RenderContext.h"
#include "view/gl/Camera.h"
#include "view/gl/DisplayViewStateSlots.h"
#include "view/gl/FbxCamera.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/FrameStatesGl.h"
#include "view/gl/TransformManipulatorTool.h"
#include "view/gl/ViewPicking.h"
#include "view/gl/OrthoProjection.h"
#include "view/gl/PerspView.h"
#include "view/gl/XYPlane.h"
#include "view/gl/XZPlane.h"
#include "view/gl/YZPlane.h"

#include "ZelFormat.h"
#include "gl/ZelGlContextCurrent.h"
#include "ZelGrid.h"
#include "ZelMatrix4.h"
#include "gl/ZelPick.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

namespace
{
// Answers false without a host application, so a change then counts as made by the user. The
// callers use it to hold back framing and warnings while recorded state is put back.
bool IsApplyingUndo()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && pApp->IsApplyingUndo();
}

// Also false without a host. While a file loads, scene order, camera placement and clip distances
// are left as the file gives them.
bool IsDocumentLoading()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && pApp->IsLoadingModelFile();
}

void RequestViewUpdate()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}

// Framing directions for a view with x to the right and z up, so its line of sight runs along the
// y axis.
const float kafRightX[3] = {1.0f, 0.0f, 0.0f};
const float kafUpZ[3] = {0.0f, 0.0f, 1.0f};
} // namespace

C3dDisplaySystem::C3dDisplaySystem()
{
    // Indexed by slot number, so the order must match the Slot enum: upper left, lower left, upper
    // right, lower right.
    static const int kaiTypes[SLOT_COUNT] = {PROJECTION_XY_PLANE, PROJECTION_XZ_PLANE, PROJECTION_PERSPECTIVE,
                                             PROJECTION_YZ_PLANE};
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // The context comes before the projection because CreateProjection hands the projection a
        // raw pointer to it. Replacing a projection later keeps the context, so the copy in
        // m_apViewRaw stays valid.
        m_apView[i] = std::make_unique<RenderContext>();
        m_apViewRaw[i] = m_apView[i].get();
        m_apProjection[i] = CreateProjection(i, kaiTypes[i], nullptr);
    }
    // The order matters: the frame renderer takes a raw pointer to the picking object, and the
    // picking object one to the transform tool.
    m_pFrame = std::make_unique<CFrameRenderer>(*this);
    m_pPicking = std::make_unique<CViewPicking>(*this);
    m_pFrame->SetInteraction(m_pPicking.get());
    // Holds addresses of the settings, not values, so what CaptureSnapSettings writes later
    // reaches the tool without another call.
    const CTransformManipulatorTool::Snap snap = {&m_settings.m_bTransSnap, &m_settings.m_fTransSnapUnits,
                                                  &m_settings.m_bRotSnap,   &m_settings.m_fRotSnapUnits,
                                                  &m_settings.m_bScaleSnap, &m_settings.m_fScaleSnapUnits};
    m_pTransformTool = std::make_unique<CTransformManipulatorTool>(m_transformManipulator, snap);
    m_pPicking->SetTransformTool(m_pTransformTool.get());
    m_pViewStateSlots = std::make_unique<CDisplayViewStateSlots>(*this);
    // Must come last, since it walks the projections and contexts of all four slots. The scene is
    // still empty here, so the clip distances keep their defaults.
    ZoomAll(true);
}

C3dDisplaySystem::~C3dDisplaySystem()
{
    // The renderer goes before the picking object it points at, and both go while the projections
    // still exist.
    m_pFrame.reset();
    m_pPicking.reset();
    // Projections point at their slot's grid and context: they go first.
    for (auto& pProjection : m_apProjection)
        pProjection.reset();
}

void C3dDisplaySystem::Report(bool bError, const char* pText) const
{
    if (m_pOwner != nullptr)
    {
        if (bError)
            m_pOwner->ReportError(pText);
        else
            m_pOwner->ReportWarning(pText);
    }
    else if (bError)
    {
        // The text is passed as an argument and not as the format, because it can contain an
        // object name with a percent sign in it.
        PrintError("%s", pText);
    }
    else
    {
        PrintWarning("%s", pText);
    }
}

// --- ZelDisplaySystem -------------------------------------------------------------

ZelGuid C3dDisplaySystem::GetClassId() const
{
    return ZelGuid{{0u, 0u, 0u, 0u}};
}

const char* C3dDisplaySystem::GetTypeName() const
{
    return "3D Display System";
}

void C3dDisplaySystem::Resize(int32_t nWidth, int32_t nHeight)
{
    ZelDisplaySystem::Resize(nWidth, nHeight);
    // Negative sizes become 0 before the cast; -5 would otherwise turn into 4294967291 pixels.
    const uint32_t uiWidth = static_cast<uint32_t>(std::max(nWidth, 0));
    const uint32_t uiHeight = static_cast<uint32_t>(std::max(nHeight, 0));
    m_layout.SetSize(uiWidth, uiHeight);
    // A window of 1600 x 900 gives about 1.78; height 0 gives 1 and avoids the division by zero.
    m_dAspect = uiHeight == 0 ? 1.0 : static_cast<double>(uiWidth) / static_cast<double>(uiHeight);
    // The size and aspect above are stored in any case, but the GL calls below need a current
    // context.
    if (!ZelIsGlContextCurrent())
        return;
    glEnable(GL_LINE_SMOOTH);
    // Normals are brought back to unit length after the modelview transform, so scaled objects
    // keep their brightness.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

void C3dDisplaySystem::CopyDisplayObjects(std::vector<ZelDisplayObject*>& objects)
{
    GetSceneObjects(objects);
}

int C3dDisplaySystem::GetSceneObjects(std::vector<ZelDisplayObject*>& objects) const
{
    // Appends without clearing, and the result counts the scene objects alone: with 2 entries
    // already in the vector and 3 in the scene, the vector ends with 5 and the answer is 3.
    objects.insert(objects.end(), m_vecScene.begin(), m_vecScene.end());
    return static_cast<int>(m_vecScene.size());
}

void C3dDisplaySystem::AddDisplayObject(ZelDisplayObject* pObject)
{
    // Null and objects already listed are dropped here, so each object appears once and one erase
    // is enough to remove it.
    if (pObject == nullptr || std::find(m_vecScene.begin(), m_vecScene.end(), pObject) != m_vecScene.end())
        return;
    const bool bLoading = IsDocumentLoading();
    // During loading the wish for the front is ignored and objects are appended, which keeps them
    // in the order they arrive.
    if (pObject->PrefersFrontOfParentList() && !bLoading)
        m_vecScene.insert(m_vecScene.begin(), pObject);
    else
        m_vecScene.push_back(pObject);
    if (!pObject->Supports3DRendering() && !bLoading && !IsApplyingUndo())
    {
        const std::string strText = ZelFormat(
            "'%s' does not support 3D rendering but has been added to a scene graph renderer\n", pObject->GetName());
        Report(false, strText.c_str());
    }
    // A camera added by hand is placed so that it sees the scene; one that comes from a file keeps
    // its own placement.
    if (auto* pCamera = dynamic_cast<Zel3dCamera*>(pObject); pCamera != nullptr && !bLoading)
        pCamera->FrameBox(ComputeSceneBounds(), kafRightX, kafUpZ, 1.0f);
    // Of several objects added in a row, only the first refreshes the manipulators; the others
    // find the flag already set until SetBoundsChanged clears it.
    if (!m_bBoundsChanged)
        RefreshManipulators();
    m_bBoundsChanged = true;
}

void C3dDisplaySystem::RemoveDisplayObject(ZelDisplayObject* pObject)
{
    if (m_pHotObject == pObject)
        m_pHotObject = nullptr;
    m_pPicking->Forget(pObject);
    // The object leaves the list before any view is reset, because the reset measures and frames
    // the scene and must not count it any more.
    const auto it = std::find(m_vecScene.begin(), m_vecScene.end(), pObject);
    if (it != m_vecScene.end())
        m_vecScene.erase(it);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // The null test matters: a projection without a camera answers null and would otherwise
        // match a null object and be replaced.
        if (pObject != nullptr && m_apProjection[i]->GetCamera() == pObject)
            ResetToPerspective(i);
    }
    RefreshManipulators();
}

void C3dDisplaySystem::ForgetObject(ZelDisplayObject* pObject)
{
    if (m_pHotObject == pObject)
        m_pHotObject = nullptr;
    m_pPicking->Forget(pObject);
    // Both the shared pick result and this system's own pointer are compared, as either one may
    // still name the object.
    if (pObject == ZelGetPickedObject() || pObject == m_pPickedObject)
    {
        m_pPickedObject = nullptr;
        ZelClearPick();
    }
    // A scene-camera view must not keep a camera that is going away.
    for (auto& pProjection : m_apProjection)
        pProjection->ForgetObject(pObject);
    const auto it = std::find(m_vecScene.begin(), m_vecScene.end(), pObject);
    if (it != m_vecScene.end())
        m_vecScene.erase(it);
}

void C3dDisplaySystem::ZoomExtents(int32_t nKind)
{
    if (nKind == 0)
        ZoomAll(false);
    else if (nKind == 1)
        ZoomSelected(false);
}

ZelRgba C3dDisplaySystem::GetBackgroundColor() const
{
    return ZelRgba(m_afBackgroundColor[0], m_afBackgroundColor[1], m_afBackgroundColor[2], m_afBackgroundColor[3]);
}

bool C3dDisplaySystem::GetFrameView(FrameView& view) const
{
    // Reads the slot drawn last, not the current one. On failure the caller's view is left
    // untouched.
    const RenderContext& context = *m_apView[m_eDrawingProjection];
    if (context.m_aiViewport[2] <= 0 || context.m_aiViewport[3] <= 0)
        return false;
    std::copy_n(context.m_vecPosition, 3, view.m_afCameraPosition);
    std::copy_n(context.m_vecDirection, 3, view.m_afCameraDirection);
    std::copy_n(context.m_vecRight, 3, view.m_afCameraRight);
    std::copy_n(context.m_vecUp, 3, view.m_afCameraUp);
    std::copy_n(context.m_adModelview, 16, view.m_adModelview);
    std::copy_n(context.m_adProjection, 16, view.m_adProjection);
    for (int i = 0; i < 16; ++i)
        view.m_adInverseModelview[i] = context.m_matCameraToWorld.m_af[i];
    std::copy_n(context.m_aiViewport, 4, view.m_aiViewport);
    view.m_bPicking = context.m_bPicking != 0;
    return true;
}

// --- layout and the pointer ---------------------------------------------------------

void C3dDisplaySystem::SetLayout(int nLayout)
{
    m_layout.SetLayout(nLayout);
}

int C3dDisplaySystem::DetermineProjection(const ZelMouseState& state)
{
    bool bDefault = false;
    // The answer is usable even after the error, since an unknown layout falls back to the upper
    // right slot.
    const int nSlot = m_layout.DetermineSlot(state.GetX(), state.GetY(), bDefault);
    if (bDefault)
        Report(true, "Default reached in DetermineProjection( )\n");
    return nSlot;
}

void C3dDisplaySystem::ConvertMouseToProjectionCoordinates(const ZelMouseState& state, int& nX, int& nY)
{
    // Works on copies so that a failed conversion leaves the caller's values alone. The conversion
    // is relative to the current slot, so a caller that wants the slot under the pointer must make
    // it current first.
    int nLocalX = state.GetX();
    int nLocalY = state.GetY();
    if (const char* pError = m_layout.ConvertToSlot(nLocalX, nLocalY))
    {
        Report(true, pError);
        return;
    }
    nX = nLocalX;
    nY = nLocalY;
}

bool C3dDisplaySystem::HitTestSplitter(const ZelMouseState& state, bool bPeek)
{
    const CViewportLayout::SplitterHit eHit = m_layout.HitTestSplitter(state.GetX(), state.GetY(), bPeek);
    if (eHit == CViewportLayout::HIT_NONE)
        return false;
    if (m_pOwner != nullptr)
    {
        // Indexed by SplitterHit, so the order must follow that enum. The first entry is a filler
        // for HIT_NONE, which has already returned above.
        static const CDisplaySystemOwner::Cursor kaeCursors[] = {
            CDisplaySystemOwner::CURSOR_SIZE_ALL, CDisplaySystemOwner::CURSOR_SIZE_ALL,
            CDisplaySystemOwner::CURSOR_SPLIT_HORIZONTAL, CDisplaySystemOwner::CURSOR_SPLIT_VERTICAL};
        m_pOwner->SetViewCursor(kaeCursors[eHit]);
    }
    return true;
}

bool C3dDisplaySystem::IsOverViewportLabel(const ZelMouseState* pState) const
{
    // A null state stands for the last stored mouse state. The label is a strip 14 pixels high
    // under the top edge of its rectangle, borders included: with y 300 and height 300 the top is
    // 600 and y from 586 to 600 hits.
    const ZelMouseState& state = pState != nullptr ? *pState : m_cMouseState;
    const int32_t* aiLabel = GetCurrentView()->m_aiLabelViewport;
    const int nLeft = aiLabel[0];
    const int nTop = aiLabel[1] + aiLabel[3];
    const int nX = state.GetX();
    const int nY = state.GetY();
    const CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
    return nLeft <= nX && nX <= nLeft + projection.GetLabelWidth() && nTop - 14 <= nY && nY <= nTop;
}

void C3dDisplaySystem::PrepareViewport(const CViewportLayout::Viewport& viewport, int nOrderIndex,
                                       int nViewportCount, bool bPick)
{
    SetDrawingViewport(viewport, nOrderIndex, nViewportCount);
    ApplyDrawingProjection(bPick);
}

void C3dDisplaySystem::SetDrawingViewport(const CViewportLayout::Viewport& viewport, int nOrderIndex,
                                          int nViewportCount)
{
    const int nSlot = viewport.m_nSlot;
    // From here on ApplyDrawingProjection and GetFrameView refer to this slot, so this call has to
    // come before them in a frame.
    m_eDrawingProjection = nSlot;
    RenderContext& context = *m_apView[nSlot];
    context.m_nOrderIndex = nOrderIndex;
    context.m_nViewportCount = nViewportCount;
    context.m_bCurrent = nSlot == m_layout.GetCurrentSlot() ? 1 : 0;
    // The context gets a copy of the hot object's pointer, so a change of the hot object shows up
    // there when the slot is next set up.
    context.m_pHovered = m_pHotObject;
    const int32_t* aiRect = viewport.m_aiRect;
    CProjection& projection = *m_apProjection[nSlot];
    const FrameGeometry::Rect rect{aiRect[0], aiRect[1], aiRect[2], aiRect[3]};
    FrameStatesGl::SetViewportRect(rect, projection.GetFixedAspect(), m_afBackgroundColor);
    // The projection gets the slot's full rectangle, with negative sizes raised to 0 before the
    // cast to unsigned.
    projection.SetViewportSize(static_cast<unsigned int>(std::max(aiRect[2], 0)),
                               static_cast<unsigned int>(std::max(aiRect[3], 0)));
    // Cleared at every setup, so a caller that wants the flag has to raise it after this call.
    context.m_bDepthPass = 0;
}

void C3dDisplaySystem::ApplyDrawingProjection(bool bPick)
{
    m_apProjection[m_eDrawingProjection]->Apply(bPick);
}

void C3dDisplaySystem::Render()
{
    m_pFrame->Render();
}

void C3dDisplaySystem::RenderDepthPass(int nSize)
{
    m_pFrame->RenderDepthPass(nSize);
}

void C3dDisplaySystem::LoadDisplayResources()
{
    m_pFrame->LoadDisplayResources();
}

void C3dDisplaySystem::ReleaseGLResources()
{
    m_pFrame->ReleaseGLResources();
}

void C3dDisplaySystem::RefreshSceneBounds()
{
    m_cSceneBounds = ComputeSceneBounds();
    for (auto& pProjection : m_apProjection)
        pProjection->SetSceneBounds(m_cSceneBounds);
}

// --- projections ------------------------------------------------------------------------

std::unique_ptr<CProjection> C3dDisplaySystem::CreateProjection(int nSlot, int nType, Zel3dCamera* pCamera)
{
    // The projection borrows the slot's grid and context and owns neither. An unknown type gives
    // null, which ReplaceProjection can't take, so callers check the type first.
    ZelGrid* pGrid = m_grids.GetGrid(nSlot);
    RenderContext* pView = m_apView[nSlot].get();
    switch (nType)
    {
    case PROJECTION_PERSPECTIVE:
        return std::make_unique<CPerspective>(pGrid, pView);
    case PROJECTION_XY_PLANE:
        return std::make_unique<CXYPlane>(pGrid, pView);
    case PROJECTION_XZ_PLANE:
        return std::make_unique<CXZPlane>(pGrid, pView);
    case PROJECTION_YZ_PLANE:
        return std::make_unique<CYZPlane>(pGrid, pView);
    case PROJECTION_SCENE_CAMERA:
    {
        auto pProjection = std::make_unique<CCamera>(pGrid, pView);
        pProjection->SetCamera(pCamera);
        return pProjection;
    }
    case PROJECTION_FBX_CAMERA:
        // The owner is passed at construction, so SetOwner must have run before such a view is
        // made.
        return std::make_unique<CFbxCamera>(pGrid, pView, m_pOwner);
    default:
        return nullptr;
    }
}

void C3dDisplaySystem::ReplaceProjection(int nSlot, std::unique_ptr<CProjection> pProjection)
{
    // Copies the background switch before the assignment below destroys the old projection.
    // References and pointers to the old one are invalid after this call.
    if (m_apProjection[nSlot])
        pProjection->SetShowBackground(m_apProjection[nSlot]->IsShowingBackground());
    m_apProjection[nSlot] = std::move(pProjection);
}

void C3dDisplaySystem::FrameCurrentSlot()
{
    if (m_nSelectedCount > 0)
        ZoomSelected(false);
    else
        ZoomAll(false);
}

void C3dDisplaySystem::ResetToPerspective(int nSlot)
{
    // The new projection starts without the scene bounds. Framing may hand them to the current
    // slot alone, so the last line sets them for this slot in any case.
    ReplaceProjection(nSlot, CreateProjection(nSlot, PROJECTION_PERSPECTIVE, nullptr));
    if (!IsApplyingUndo())
        FrameCurrentSlot();
    m_apProjection[nSlot]->SetSceneBounds(ComputeSceneBounds());
}

void C3dDisplaySystem::SetProjectionType(int nSlot, int nType)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT)
        return;
    // An unknown type keeps the projection and just refreshes its bounds, since creating one would
    // yield null.
    if (!IsProjectionType(nType))
    {
        m_apProjection[nSlot]->SetSceneBounds(ComputeSceneBounds());
        return;
    }
    if (nType == PROJECTION_PERSPECTIVE)
    {
        ResetToPerspective(nSlot);
        return;
    }
    ReplaceProjection(nSlot, CreateProjection(nSlot, nType, nullptr));
    m_apProjection[nSlot]->SetSceneBounds(ComputeSceneBounds());
}

void C3dDisplaySystem::SetCurrentProjectionType(int nType, Zel3dCamera* pCamera, const char* pCameraName)
{
    const int nSlot = m_layout.GetCurrentSlot();
    const int nCurrentType = m_apProjection[nSlot]->GetType();
    // Choosing the same type again does nothing, except for the two camera types, where the same
    // type can still mean another camera.
    if (nType == nCurrentType && nType != PROJECTION_SCENE_CAMERA && nType != PROJECTION_FBX_CAMERA)
        return;
    // Taken before the projection is replaced and put back at the end, after the framing, so these
    // bounds also win over the ones ZoomAll sets.
    const ZelBox savedBounds = m_apProjection[nSlot]->GetSceneBounds();
    std::vector<Zel3dCamera*> cameras;
    // The scene is searched just when a scene camera is wanted and none was named; otherwise the
    // list stays empty.
    if (nType == PROJECTION_SCENE_CAMERA && pCamera == nullptr)
        cameras = CollectSceneCameras();
    const ProjectionChoice choice = ChooseProjection(nType, nCurrentType, pCamera, cameras);
    if (choice.m_bReplace)
    {
        ReplaceProjection(nSlot, CreateProjection(nSlot, choice.m_nType, choice.m_pCamera));
        if (choice.m_nType == PROJECTION_FBX_CAMERA)
            m_apProjection[nSlot]->SetCameraName(pCameraName);
    }
    // Framing is decided apart from replacing, so a view can be framed again while its projection
    // stays.
    if (choice.m_eFraming == ProjectionChoice::FRAME_SELECTION_OR_ALL)
        FrameCurrentSlot();
    else if (choice.m_eFraming == ProjectionChoice::FRAME_ALL)
        ZoomAll(false);
    m_apProjection[nSlot]->SetSceneBounds(savedBounds);
}

std::vector<Zel3dCamera*> C3dDisplaySystem::CollectSceneCameras() const
{
    // The scene list holds the top objects, so cameras deeper in the hierarchy are found by
    // collecting descendants first and filtering by type afterwards.
    std::vector<ZelDisplayObject*> objects;
    for (ZelDisplayObject* pObject : m_vecScene)
        pObject->CollectDescendants(objects, false);
    std::vector<Zel3dCamera*> cameras;
    for (ZelDisplayObject* pObject : objects)
    {
        if (auto* pCamera = dynamic_cast<Zel3dCamera*>(pObject))
            cameras.push_back(pCamera);
    }
    return cameras;
}

void C3dDisplaySystem::SelectCameraByName(const char* pName)
{
    // A null name is compared as an empty string. If several cameras share the name, the first in
    // collection order wins.
    const char* pWanted = pName != nullptr ? pName : "";
    for (Zel3dCamera* pCamera : CollectSceneCameras())
    {
        if (std::strcmp(pCamera->GetName(), pWanted) == 0)
        {
            SetCurrentProjectionType(PROJECTION_SCENE_CAMERA, pCamera, nullptr);
            return;
        }
    }
    Report(true, ZelFormat("Camera '%s' not found (projection unchanged)\n", pWanted).c_str());
}

void C3dDisplaySystem::SelectCameraByPointer(Zel3dCamera* pCamera)
{
    // The pointer is looked up among the scene's cameras before it is used, so one that has left
    // the scene is compared but not dereferenced.
    const std::vector<Zel3dCamera*> cameras = CollectSceneCameras();
    if (pCamera != nullptr && std::find(cameras.begin(), cameras.end(), pCamera) != cameras.end())
    {
        SetCurrentProjectionType(PROJECTION_SCENE_CAMERA, pCamera, nullptr);
        return;
    }
    Report(true, "Camera not found (projection unchanged)\n");
}

bool C3dDisplaySystem::LeaveCameraViewForNavigation()
{
    const int nSlot = m_layout.GetCurrentSlot();
    CProjection& projection = *m_apProjection[nSlot];
    Zel3dCamera* pSceneCamera = projection.GetType() == PROJECTION_SCENE_CAMERA ? projection.GetCamera() : nullptr;
    if (pSceneCamera == nullptr)
        return true;
    // State 2 refuses navigation, state 1 swaps in a perspective view below, and other values let
    // navigation act on the scene camera itself.
    const int nFreeze = pSceneCamera->GetFreezeState();
    if (nFreeze == 2)
        return false;
    if (nFreeze != 1)
        return true;
    // The matrix is read before the reset, because the view it belongs to is replaced there.
    ZelMatrix4 matrix;
    pSceneCamera->GetMatrix(matrix);
    ResetToPerspective(nSlot);
    // Fetched again from the slot: the reset has destroyed the projection that the earlier
    // reference named.
    CProjection& perspective = *m_apProjection[nSlot];
    // Framing runs first, so the scene camera's matrix and navigation values copied below have the
    // last word and the picture doesn't jump.
    perspective.ZoomExtents(kafRightX, kafUpZ, 1.0f);
    if (Zel3dCamera* pOwnCamera = perspective.GetCamera())
    {
        pOwnCamera->SetMatrix(matrix);
        pOwnCamera->CopyNavigationFrom(pSceneCamera);
    }
    return true;
}

int C3dDisplaySystem::GetCurrentProjectionType() const
{
    return m_apProjection[m_layout.GetCurrentSlot()]->GetType();
}

Zel3dCamera* C3dDisplaySystem::GetCurrentCamera() const
{
    return m_apProjection[m_layout.GetCurrentSlot()]->GetCamera();
}

RenderContext* C3dDisplaySystem::GetCurrentView() const
{
    return m_apView[m_layout.GetCurrentSlot()].get();
}

bool C3dDisplaySystem::IsCurrentProjectionOrthographic() const
{
    // Tests the class and not the type number, so a projection derived from COrthoProjection
    // counts without a change here.
    return dynamic_cast<const COrthoProjection*>(m_apProjection[m_layout.GetCurrentSlot()].get()) != nullptr;
}

void C3dDisplaySystem::CameraAction(int nAction)
{
    CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
    switch (nAction)
    {
    case 0:
        projection.CopyCamera();
        break;
    case 1:
        projection.PasteCamera();
        break;
    case 2:
        projection.ResetCamera();
        break;
    default:
        break;
    }
    RequestViewUpdate();
}

void C3dDisplaySystem::ToggleBackgroundImage()
{
    CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
    projection.SetShowBackground(!projection.IsShowingBackground());
}

void C3dDisplaySystem::CollectProjectionCameras(std::vector<Zel3dCamera*>& cameras) const
{
    // Slots with a perspective view are left out, even where they have a camera. Two slots that
    // look through the same camera add it twice.
    for (const auto& pProjection : m_apProjection)
    {
        if (pProjection->GetType() == PROJECTION_PERSPECTIVE)
            continue;
        if (Zel3dCamera* pCamera = pProjection->GetCamera())
            cameras.push_back(pCamera);
    }
}

bool C3dDisplaySystem::Animate()
{
    bool bMoved = false;
    // Animate stands on the left of the || on purpose: the other way round, the first projection
    // that moved would keep the later ones from animating.
    for (auto& pProjection : m_apProjection)
        bMoved = pProjection->Animate() || bMoved;
    return bMoved;
}

// --- bounds, clipping, framing --------------------------------------------------------------

ZelBox C3dDisplaySystem::ComputeSceneBounds() const
{
    return SceneFraming::ComputeSceneBounds(m_vecScene, m_pModel);
}

void C3dDisplaySystem::UpdateAutomaticClipPlanes()
{
    // With an empty scene there is no box to follow, so the earlier distances stay in force.
    if (m_vecScene.empty())
        return;
    m_cSceneBounds = ComputeSceneBounds();
    m_clip.FollowBox(m_cSceneBounds);
    ApplyClipPlanes();
}

void C3dDisplaySystem::ApplyClipPlanes()
{
    m_clip.Apply(Views(), SLOT_COUNT);
}

void C3dDisplaySystem::ZoomAll(bool bAllSlots)
{
    const SceneFraming::Framing framing = SceneFraming::FrameAll(m_vecScene, ComputeSceneBounds());
    // The box kept here is the one the framing chose, which also becomes the scene bounds of the
    // framed slots.
    m_cSceneBounds = framing.m_box;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (!bAllSlots && i != m_layout.GetCurrentSlot())
            continue;
        m_apProjection[i]->SetSceneBounds(m_cSceneBounds);
        m_apProjection[i]->ZoomExtents(framing.m_afRight, framing.m_afUp, m_fZoomBias);
    }
    m_layout.SetLayoutChanged(true);
    // The distances are left alone for an empty scene and during loading, when the bounds are not
    // final.
    if (!m_vecScene.empty() && !IsDocumentLoading())
        m_clip.FollowBox(m_cSceneBounds);
    // Comes after the clip update because the icon values are computed from the automatic far
    // distance.
    UpdateIconValues();
    RequestViewUpdate();
}

void C3dDisplaySystem::ZoomSelected(bool bAllSlots)
{
    // The scene bounds are measured even if nothing is selected; in that case the function returns
    // below without moving a view.
    m_cSceneBounds = ComputeSceneBounds();
    ZelBox modelSelection;
    if (m_pModel != nullptr)
        modelSelection = m_pModel->GetEditTools().GetSelectionBounds();
    SceneFraming::Framing framing;
    if (!SceneFraming::FrameSelection(m_vecScene, &modelSelection, framing))
        return;
    // The clipping follows the whole scene and not the selection, so objects around the selected
    // ones aren't cut off.
    if (!m_vecScene.empty())
        m_clip.FollowBox(m_cSceneBounds);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (bAllSlots || i == m_layout.GetCurrentSlot())
            m_apProjection[i]->ZoomBox(framing.m_box, framing.m_afRight, framing.m_afUp, m_fZoomBias);
    }
    m_layout.SetLayoutChanged(true);
}

void C3dDisplaySystem::ScaleViews(float fFactor)
{
    for (auto& pProjection : m_apProjection)
        pProjection->ScaleView(fFactor);
    UpdateAutomaticClipPlanes();
    // Needed for an empty scene, where the call above returns before it applies anything.
    ApplyClipPlanes();
}

void C3dDisplaySystem::SetIconMode(int nMode)
{
    m_nIconMode = nMode;
    UpdateIconValues();
}

void C3dDisplaySystem::SetIconScale(float fScale)
{
    m_fIconScale = fScale;
    UpdateIconValues();
}

void C3dDisplaySystem::UpdateIconValues()
{
    // The result depends on the mode, the scale and the automatic far distance, so it has to be
    // worked out again when one of them changes.
    SceneFraming::ApplyIconValues(m_nIconMode, m_fIconScale, m_clip.m_fAutoFar, Views(), SLOT_COUNT);
}

// --- grids ---------------------------------------------------------------------------------

void C3dDisplaySystem::CaptureSnapSettings()
{
    // Copies the current grid's values into the settings that the transform tool reads through its
    // pointers. Later changes to the grid have no effect there until the next capture.
    const ZelGrid& grid = m_grids.GetCurrent();
    grid.GetTransSnap(m_settings.m_bTransSnap, m_settings.m_fTransSnapUnits);
    grid.GetRotSnap(m_settings.m_bRotSnap, m_settings.m_fRotSnapUnits);
    grid.GetScaleSnap(m_settings.m_bScaleSnap, m_settings.m_fScaleSnapUnits);
}

void C3dDisplaySystem::SetBackgroundColor(const float afColor[4])
{
    std::copy_n(afColor, 4, m_afBackgroundColor);
}

void C3dDisplaySystem::SetSplitterColor(const float afColor[4])
{
    std::copy_n(afColor, 4, m_afSplitterColor);
}

// --- view state ----------------------------------------------------------------------------

void C3dDisplaySystem::WriteXml(ZelMasterXMLInterface& xml)
{
    // Carries just the values that belong to the whole window; what belongs to a slot is written
    // through the slots object.
    ViewState state;
    state.m_fAutoNear = m_clip.m_fAutoNear;
    state.m_fAutoFar = m_clip.m_fAutoFar;
    state.m_nCurrentSlot = m_layout.GetCurrentSlot();
    WriteViewState(xml, *m_pViewStateSlots, state);
}

void C3dDisplaySystem::ReadXml(ZelMasterXMLInterface& xml)
{
    ViewState state;
    // Asked once, so that reading and the decision about the missing view state at the end rest on
    // the same answer.
    const bool bApplyingUndo = IsApplyingUndo();
    const bool bHeldView = ReadViewState(xml, *m_pViewStateSlots, state, bApplyingUndo);
    m_clip.m_fAutoNear = state.m_fAutoNear;
    m_clip.m_fAutoFar = state.m_fAutoFar;
    m_layout.SetCurrentSlot(state.m_nCurrentSlot);
    // The single slot follows the current one, so a maximised layout shows the slot that was
    // restored.
    m_layout.SetSingleSlot(state.m_nCurrentSlot);
    // An undo leaves the flag as it is, so a framing still due after a load isn't lost and none is
    // newly asked for.
    if (!bApplyingUndo)
        m_bViewStateMissing = !bHeldView;
}

void C3dDisplaySystem::FrameIfViewStateWasMissing()
{
    // A call during loading returns with the flag still set, so a later call does the framing;
    // ZoomAll would not update the clip distances before then.
    if (!m_bViewStateMissing || IsDocumentLoading())
        return;
    // Cleared before framing, so repeated calls don't move the views again after the user has
    // navigated.
    m_bViewStateMissing = false;
    ZoomAll(true);
}
