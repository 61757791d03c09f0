/*
 * Places a gizmo on the selected objects and turns mouse movement into changes of their
 * translation, rotation or scale. Attach records the start placements and the frame the handles
 * follow, and needs the tool and coordinate system set beforehand. BeginManipulation picks a
 * handle, fixes the constraint plane and pushes the undo entries; Drag then sends each mouse event
 * to the step that fits the active handle's number. The steps share the recorded start values, the
 * press position and the readout strings.
 */
#include "view/gl/TransformManipulator.h"

#include "forces/CControlPoint.h"
#include "node/CNode.h"
#include "view/ManipulatorDragMath.h"
#include "view/ManipulatorFrame.h"
#include "view/ManipulatorHandleSize.h"
#include "view/ManipulatorHitTest.h"
#include "model/RenderContext.h"
#include "view/TransformTool.h"
#include "wind/CFan.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelFormat.h"
#include "ZelLight.h"
#include "ZelSysApp.h"
#include "ZelViewportOffset.h"

#include <algorithm>
#include <cmath>

using namespace TransformTool;

namespace
{
// A single NaN or infinite component is enough to reject the vector.
bool IsFinite(const ZelVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Elements 0-2, 4-6 and 8-10 hold the three axes, so their lengths are the frame's scale: axes of
// length 2, 1 and 1 give (2, 1, 1).
ZelVector3 ColumnLengths(const ZelMatrix4& m)
{
    return ZelVector3(Length(ZelVector3::Load(m.m_af)), Length(ZelVector3::Load(m.m_af + 4)),
                      Length(ZelVector3::Load(m.m_af + 8)));
}

// Sets a rotation matrix on the object as axis and angle.
void SetRotationMatrix(ZelDisplayObject& object, const ZelMatrix4& rotation, std::string& strReadout)
{
    ZelAxisAngle axisAngle;
    rotation.ToAxisAngle(axisAngle);
    object.SetRotation(axisAngle);
    strReadout = ZelFormat("a[%g deg (%4.2f, %4.2f, %4.2f)]", static_cast<double>(axisAngle.angle),
                           static_cast<double>(axisAngle.x), static_cast<double>(axisAngle.y),
                           static_cast<double>(axisAngle.z));
}

// The prefix tells a change since the press ('r') from a resulting value ('a'); (1.5, 0, -2.25)
// with 'r' reads r[1.50, 0.00, -2.25].
std::string VectorReadout(char cPrefix, const ZelVector3& v)
{
    return ZelFormat("%c[%4.2f, %4.2f, %4.2f]", cPrefix, static_cast<double>(v.x), static_cast<double>(v.y),
                     static_cast<double>(v.z));
}
} // namespace

CTransformManipulator::CTransformManipulator()
    // Every drag step drops what was deleted or destroyed before it starts
    // (DropVanishedObjects), so the list never changes while a step walks it.
    : m_watch([](ZelBase*) {})
{
}

bool CTransformManipulator::IsTranslateTool() const { return IsTranslate(m_nToolFlags); }
bool CTransformManipulator::IsRotateTool() const { return IsRotate(m_nToolFlags); }
bool CTransformManipulator::IsScaleTool() const { return IsScale(m_nToolFlags); }

bool CTransformManipulator::IsSingleLightOrFan() const
{
    if (m_vAttached.size() != 1)
        return false;
    const ZelDisplayObject* pObject = m_vAttached.front().m_pObject;
    return dynamic_cast<const ZelLight*>(pObject) != nullptr || dynamic_cast<const CFan*>(pObject) != nullptr;
}

// Unwatching comes first because the list is the only record here of which objects are watched.
// The frames, the segments and the active handle are left as they are, so callers reset those
// themselves.
void CTransformManipulator::ClearAttachment()
{
    for (const SManipulatedObject& attached : m_vAttached)
        m_watch.Unwatch(attached.m_pObject);
    m_vAttached.clear();
    m_vPivot = ZelVector3();
    m_vDragOffset = ZelVector3();
    m_fHandleLength = 0.0f;
}

void CTransformManipulator::Attach(const RenderContext& view, const std::vector<ZelDisplayObject*>& objects)
{
    // The old attachment goes before the tool is looked at, so attaching with no tool set leaves
    // nothing attached and no handles to hit.
    ClearAttachment();
    m_vSegments.clear();
    if (m_nToolFlags == 0)
        return;
    // Scaling uses the object's own axes in every coordinate system, which is why the global case
    // below excludes it as well.
    const bool bOwnAxes = m_nCoordinateSystem == kLocal || IsScaleTool();
    ZelVector3 sum;
    bool bControlPoint = false;
    for (ZelDisplayObject* pObject : objects)
    {
        if (pObject == nullptr)
            continue;
        SManipulatedObject attached;
        attached.m_pObject = pObject;
        attached.m_vTranslation = pObject->GetTranslation();
        attached.m_vScale = pObject->GetScale();
        const ZelAxisAngle rotation = pObject->GetRotation();
        attached.m_vAxis = ZelVector3(rotation.x, rotation.y, rotation.z);
        // A zero axis has no direction to normalise and is kept as it is.
        if (LengthSquared(attached.m_vAxis) > 0.0f)
            attached.m_vAxis = Normalised(attached.m_vAxis);
        attached.m_fAngle = rotation.angle;
        attached.m_matParentFrame = ManipulatorFrame::GetParentFrame(*pObject);

        // Only the active tool's ability counts: an object that can be moved but not rotated is
        // left out under the rotate tool.
        const bool bChangeable = IsTranslateTool() ? pObject->HasTranslation()
                                 : IsRotateTool()  ? pObject->HasRotation()
                                                   : pObject->HasScale();
        if (!bChangeable)
            continue;
        if (const auto* pPoint = dynamic_cast<const CControlPoint*>(pObject))
        {
            // The spine's first point (and an unplaced one) ends the list.
            if (pPoint->GetIndex() < 1)
                break;
            bControlPoint = true;
        }
        // Each object overwrites the frame, so it is final only for a single one, where the sum is
        // that object's own origin. For several objects the frame is replaced once the pivot is
        // known.
        m_matFrame = ManipulatorFrame::ObjectFrame(*pObject, bOwnAxes);
        sum += ZelVector3(m_matFrame[12], m_matFrame[13], m_matFrame[14]);
        if (m_nCoordinateSystem == kGlobal && !IsScaleTool())
            m_matFrame = ManipulatorFrame::Translation(sum);
        m_matDisplayFrame = m_matFrame;
        m_matDisplayFrame.Orthonormalize();
        m_vAttached.push_back(attached);
        m_watch.Watch(pObject);
    }
    if (!m_vAttached.empty())
    {
        // The pivot is the mean of the frame origins: two objects at x = 2 and x = 6 give x = 4.
        // The enclosing check keeps the divisor above zero.
        m_vPivot = sum / static_cast<float>(m_vAttached.size());
        if (bControlPoint)
        {
            // The first curve point among the selection is the pivot.
            const CControlPoint* pFirst = nullptr;
            // The lowest index wins whatever the selection order, so points 4, 2 and 3 give point
            // 2. Tangent handles are passed over; if there is nothing else, the mean stays the
            // pivot.
            for (const SManipulatedObject& attached : m_vAttached)
            {
                const auto* pPoint = dynamic_cast<const CControlPoint*>(attached.m_pObject);
                if (pPoint != nullptr && pPoint->GetKind() == CControlPoint::kPoint &&
                    (pFirst == nullptr || pPoint->GetIndex() < pFirst->GetIndex()))
                    pFirst = pPoint;
            }
            if (pFirst != nullptr)
                m_vPivot = pFirst->GetTranslation();
        }
        if (IsSingleLightOrFan())
        {
            // A lone light or fan takes its frame and pivot from the overlay, not from its place
            // in the scene, and the handle size computed below follows that pivot.
            const bool bFan = dynamic_cast<const CFan*>(m_vAttached.front().m_pObject) != nullptr;
            ZelMatrix4 overlay;
            if (!ManipulatorFrame::OverlayFrame(view, bFan, m_matFrame, overlay))
                ZelPrintf(ZelSysApp::Instance(), "<error>Failed to compute overlay manipulator position\n");
            m_matFrame = overlay;
            m_matDisplayFrame = overlay;
            m_matDisplayFrame.Orthonormalize();
            m_vPivot = ZelVector3(overlay[12], overlay[13], overlay[14]);
        }
        if (m_vAttached.size() > 1)
        {
            // Several objects share no common axes, so the frame is a bare translation to the
            // pivot. It has no scale, and the display frame can be a plain copy.
            m_matFrame = ManipulatorFrame::Translation(m_vPivot);
            m_matDisplayFrame = m_matFrame;
        }
        else if (IsRotateTool())
        {
            // Tangent handles cannot be rotated.
            const auto* pPoint = dynamic_cast<const CControlPoint*>(m_vAttached.front().m_pObject);
            if (pPoint != nullptr && pPoint->GetKind() != CControlPoint::kPoint)
                ClearAttachment();
        }
    }
    // Tested again because the tangent handle case above may just have emptied the list. The size
    // comes first, since the segments are built from the handle length.
    if (!m_vAttached.empty())
    {
        ComputeHandleSize(view);
        BuildHandleSegments(view);
    }
}

void CTransformManipulator::ComputeHandleSize(const RenderContext& view)
{
    // The result depends on the view and the pivot, so it goes stale when either changes;
    // BeginManipulation and RebuildHandles compute it again before building segments.
    m_fHandleLength = ComputeHandleLength(view, m_vPivot, m_fSizeFactor, IsRotateTool(), IsSingleLightOrFan());
}

void CTransformManipulator::BuildHandleSegments(const RenderContext& view)
{
    m_vSegments.clear();
    // The orthonormalised display frame keeps an object's scale from stretching the handles. The
    // leading :: reaches the free function, which this member of the same name would otherwise
    // hide.
    if (!m_vAttached.empty())
        ::BuildHandleSegments(view, m_matDisplayFrame, m_fHandleLength, m_nToolFlags, m_vSegments);
}

void CTransformManipulator::RebuildHandles(const RenderContext& view)
{
    m_vSegments.clear();
    if (m_vAttached.empty())
        return;
    ComputeHandleSize(view);
    BuildHandleSegments(view);
}

int32_t CTransformManipulator::HitTest(float fX, float fY, bool bRememberDirection)
{
    // Mere hovering passes null, so it cannot overwrite the grabbed direction that a ring drag
    // measures its angle along.
    const int32_t nRaw =
        HitTestSegments(m_vSegments, fX, fY, m_fSizeFactor, bRememberDirection ? m_afGrabbedDirection : nullptr);
    m_nHoveredHandle = RemapHandle(m_nToolFlags, nRaw);
    return m_nHoveredHandle;
}

void CTransformManipulator::Cancel()
{
    // The hovered handle and the attached objects stay, so a new press can follow without another
    // Attach.
    m_nActiveHandle = 0;
    m_vDragOffset = ZelVector3();
}

void CTransformManipulator::Detach()
{
    Cancel();
    ClearAttachment();
}

std::string CTransformManipulator::GetAbsoluteReadout() const
{
    // Each drag step overwrites the absolute text object by object, so with several attached it
    // would show just the last one changed.
    return m_vAttached.size() > 1 ? std::string("a[multiple selections]") : m_strAbsolute;
}

std::string CTransformManipulator::GetHoverLabel() const
{
    // Either name may be null, for instance when no nameable handle is hovered, and the label is
    // then empty.
    const char* pSystem = CoordinateSystemName(m_nCoordinateSystem);
    const char* pHandle = HandleName(m_nHoveredHandle);
    if (pSystem == nullptr || pHandle == nullptr)
        return std::string();
    // Scaling always follows the objects' own axes.
    const bool bLocalScale = IsScaleTool() && m_nCoordinateSystem != kLocal;
    return ZelFormat(bLocalScale ? "%s (using local for scale): %s" : "%s: %s", pSystem, pHandle);
}

int32_t CTransformManipulator::GetEffectiveHandle() const
{
    // Handle 0 stands for none. During a drag the grabbed handle takes precedence, even if the
    // mouse passes over another one.
    return m_nActiveHandle != 0 ? m_nActiveHandle : m_nHoveredHandle;
}

bool CTransformManipulator::IsHighlighted(int32_t nHandle) const { return GetEffectiveHandle() == nHandle; }

void CTransformManipulator::DropVanishedObjects()
{
    // An object destroyed without being deleted is no longer watched.
    const auto it = std::remove_if(m_vAttached.begin(), m_vAttached.end(), [this](const SManipulatedObject& o) {
        // The order matters: a pointer no longer watched may belong to a destroyed object, so
        // IsDeleted may be called only after the watch has confirmed it.
        return !m_watch.IsWatching(o.m_pObject) || o.m_pObject->IsDeleted();
    });
    m_vAttached.erase(it, m_vAttached.end());
}

// Changing both a selected ancestor and its descendant would apply the drag to the descendant
// twice. For translation, an ancestor that has no translation does not count, because the drag
// will not move it.
bool CTransformManipulator::MovesWithAncestor(ZelDisplayObject& object, bool bTranslation) const
{
    std::vector<ZelDisplayObject*> ancestors;
    object.GetAncestors(ancestors);
    for (const ZelDisplayObject* pAncestor : ancestors)
    {
        if (pAncestor->IsSelected() && (!bTranslation || pAncestor->HasTranslation()))
            return true;
    }
    return false;
}

// --- press and drag -------------------------------------------------------------------------

bool CTransformManipulator::BeginManipulation(const RenderContext& view, const ZelMouseState& mouse)
{
    m_nActiveHandle = 0;
    m_vDragOffset = ZelVector3();
    mouse.GetPosition(m_afPressMouse[0], m_afPressMouse[1]);
    m_afMouse[0] = m_afPressMouse[0];
    m_afMouse[1] = m_afPressMouse[1];
    m_vSegments.clear();
    // The free rotation adds up in this matrix, so each press has to start it from identity.
    m_matTumble.SetIdentity();
    m_cPressMouse = mouse;
    m_cMouse = mouse;
    m_strRelative.clear();
    m_strAbsolute.clear();
    DropVanishedObjects();
    if (m_vAttached.empty())
        return false;
    // The view may have changed since the attach, so the handle size is renewed before the pick
    // builds its segments from it.
    ComputeHandleSize(view);
    PickHandle(view, mouse);
    if (m_nActiveHandle < kMoveX || m_nActiveHandle > kSizeXYZ)
        return false;
    ZelVector3 hit;
    // The ray has to be computed first because the intersection reads m_ray. On failure the handle
    // is released, so that later Drag calls do nothing.
    if (!ComputePickRay(view, m_afPressMouse[0], m_afPressMouse[1]) ||
        !ManipulatorConstraint::IntersectRayWithPlane(m_ray, m_plane, hit))
    {
        m_nActiveHandle = 0;
        return false;
    }
    m_vPressPoint = hit;
    ZelSysApp* pApp = ZelSysApp::Instance();
    for (const SManipulatedObject& attached : m_vAttached)
    {
        auto* pPoint = dynamic_cast<CControlPoint*>(attached.m_pObject);
        // Other objects are their own undo entry, while a control point's entry is its node. A
        // point without a node records none.
        if (pPoint == nullptr)
        {
            if (pApp != nullptr)
                pApp->PushUndo(attached.m_pObject, "manipulation", false);
            continue;
        }
        // A point's move is an edit of its node's hand-drawn curve.
        CNode* pNode = pPoint->GetNode();
        if (pNode == nullptr)
            continue;
        pNode->GetHandDrawnEditing().TouchHandDrawn();
        if (pApp != nullptr)
            pApp->PushUndo(pNode, "cp manipulation", false);
    }
    return true;
}

int32_t CTransformManipulator::PickHandle(const RenderContext& view, const ZelMouseState& mouse)
{
    // The segments were cleared at the press and are rebuilt here, so the hit test works on
    // handles as this view shows them.
    BuildHandleSegments(view);
    float fX = 0.0f;
    float fY = 0.0f;
    mouse.GetPosition(fX, fY);
    int nOffsetX = 0;
    int nOffsetY = 0;
    int nWidth = 0;
    int nHeight = 0;
    ZelGetViewportOffset(nOffsetX, nOffsetY, nWidth, nHeight);
    // Only the hit test gets the viewport offset: a mouse x of 100 with an offset of 40 is tested
    // at 140. The pick rays take the mouse position without it.
    m_nActiveHandle = HitTest(fX + static_cast<float>(nOffsetX), fY + static_cast<float>(nOffsetY), true);
    // The plane is chosen once from the handle and the view direction and then kept, so every step
    // of the drag intersects the same plane.
    ManipulatorConstraint::ChoosePlane(m_nActiveHandle, ZelVector3::Load(view.m_vecDirection), m_plane);
    return m_nActiveHandle;
}

bool CTransformManipulator::ComputePickRay(const RenderContext& view, float fX, float fY)
{
    // The ray is expressed in m_matFrame, not in world space, so the drag differences taken from
    // it are in that frame's coordinates too.
    return ManipulatorConstraint::ComputePickRay(view, m_matFrame, fX, fY, m_ray);
}

void CTransformManipulator::Drag(const RenderContext& view, const ZelMouseState& mouse, float fDx, float fDy,
                                 const SnapSettings& snap)
{
    // The mouse state is recorded even with no handle grabbed; only the changes to objects need an
    // active one.
    m_cMouse = mouse;
    mouse.GetPosition(m_afMouse[0], m_afMouse[1]);
    if (m_nActiveHandle == 0)
        return;
    DropVanishedObjects();
    // The handle's number range selects the step, so the order of the handle constants matters
    // here. A number in none of the ranges changes nothing.
    if (m_nActiveHandle >= kSizeX && m_nActiveHandle <= kSizeXYZ)
        DragScale(fDy, snap);
    else if (m_nActiveHandle >= kRingX && m_nActiveHandle <= kTumble)
        DragRotate(view, fDx, fDy, snap);
    else if (m_nActiveHandle >= kMoveX && m_nActiveHandle <= kMoveXZ)
        DragTranslate(view, snap);
}

void CTransformManipulator::DragTranslate(const RenderContext& view, const SnapSettings& snap)
{
    // A ray parallel to the plane, or one that cannot be unprojected, moves
    // nothing in this step.
    ZelVector3 current;
    if (!ComputePickRay(view, m_afMouse[0], m_afMouse[1]) ||
        !ManipulatorConstraint::IntersectRayWithPlane(m_ray, m_plane, current))
        return;
    ZelVector3 press;
    // The press point is projected again in each step, so both ends of the difference use the same
    // view and frame. This overwrites m_ray, so the current point must already be taken.
    if (!ComputePickRay(view, m_afPressMouse[0], m_afPressMouse[1]) ||
        !ManipulatorConstraint::IntersectRayWithPlane(m_ray, m_plane, press))
        return;
    const ZelVector3 delta = ManipulatorDragMath::MaskToHandle(m_nActiveHandle, current - press);
    m_vDragOffset = delta;
    m_strRelative = VectorReadout('r', delta);
    for (const SManipulatedObject& attached : m_vAttached)
    {
        ZelDisplayObject& object = *attached.m_pObject;
        if (MovesWithAncestor(object, true))
            continue;
        if (m_nCoordinateSystem == kLocal)
        {
            const auto* pCamera = dynamic_cast<const Zel3dCamera*>(&object);
            if (pCamera != nullptr && pCamera->HasTarget())
            {
                ZelPrintf(ZelSysApp::Instance(), "<warning> Cameras that orient based on position can not be "
                                                 "transformed with manipulators in \"Local\" mode.\n");
                // Only this camera is skipped; the remaining objects still move.
                continue;
            }
        }
        // The delta has to end up in the space of the object's translation: local mode turns it by
        // the start rotation, global mode converts it through the parent frame. Without a parent,
        // or in the remaining mode, it is used unchanged.
        ZelVector3 moved = delta;
        if (m_nCoordinateSystem == kLocal)
            moved = ManipulatorFrame::Rotation(attached.m_vAxis, attached.m_fAngle).TransformPoint(delta);
        else if (m_nCoordinateSystem == kGlobal && object.GetParent() != nullptr)
            moved = ManipulatorDragMath::DeltaInParentSpace(attached.m_matParentFrame, delta, attached.m_vTranslation);
        ZelVector3 translation = attached.m_vTranslation + moved;
        // Snapping applies to the resulting position, not to the movement: a start of 1.3 moved by
        // 0.4 snaps the value 1.7.
        if (snap.m_bTranslate)
            translation = ManipulatorDragMath::SnapEach(translation, snap.m_fTranslateStep);
        // The object keeps its last valid position, and the readout its last text, when the result
        // is not finite.
        if (!IsFinite(translation))
            continue;
        m_strAbsolute = VectorReadout('a', translation);
        object.SetTranslation(translation);
        if (m_nCoordinateSystem != kGlobal)
        {
            // The gizmo is drawn in the orthonormalised frame: it follows
            // the object through the parent's scale.
            const ZelVector3 lengths = ColumnLengths(attached.m_matParentFrame);
            m_vDragOffset = ZelVector3(m_vDragOffset.x * lengths.x, m_vDragOffset.y * lengths.y,
                                       m_vDragOffset.z * lengths.z);
        }
    }
}

void CTransformManipulator::DragRotate(const RenderContext& view, float fDx, float fDy, const SnapSettings& snap)
{
    ZelMatrix4 turn;
    const bool bRing = m_nActiveHandle != kTumble;
    if (bRing)
    {
        // The handle's distance from kRingX selects the component, 0 for x, 1 for y and 2 for z,
        // so the ring constants have to stay consecutive in that order.
        ZelVector3 axis;
        (&axis.x)[m_nActiveHandle - kRingX] = 1.0f;
        // The angle comes from the whole movement since the press, not from fDx and fDy. Snapping
        // therefore sees the total turn, and many small movements still add up to a full step.
        float fAngle = ManipulatorDragMath::RingAngle(m_afMouse[0] - m_afPressMouse[0], m_afMouse[1] - m_afPressMouse[1],
                                                      m_afGrabbedDirection[0], m_afGrabbedDirection[1]);
        if (snap.m_bRotate)
            fAngle = ManipulatorDragMath::Snap(fAngle, snap.m_fRotateStep);
        turn = ManipulatorFrame::Rotation(axis, fAngle);
        m_strRelative = ZelFormat("r[%g deg (%4.2f, %4.2f, %4.2f)]", static_cast<double>(fAngle),
                                  static_cast<double>(axis.x), static_cast<double>(axis.y),
                                  static_cast<double>(axis.z));
    }
    else
    {
        // The free rotation is built from the movement of this event alone and takes no snapping,
        // so leaving out an event would lose its share of the turn.
        const ZelMatrix4 step = ManipulatorDragMath::TumbleStep(ZelVector3::Load(view.m_vecUp),
                                                               ZelVector3::Load(view.m_vecRight), fDx, fDy);
        ZelMatrix4 tumble;
        // Multiply writes into its first argument, so the product goes to a separate matrix before
        // it replaces the operand.
        step.Multiply(tumble, m_matTumble);
        m_matTumble = tumble;
        turn = tumble;
        m_strRelative = "r[free rotate]";
    }
    for (const SManipulatedObject& attached : m_vAttached)
    {
        ZelDisplayObject& object = *attached.m_pObject;
        if (MovesWithAncestor(object, false))
            continue;
        const ZelMatrix4 start = ManipulatorFrame::Rotation(attached.m_vAxis, attached.m_fAngle);
        if (m_nCoordinateSystem == kGlobal)
        {
            // Global turns rebuild the start matrix from the recorded values and turn it about the
            // shared pivot. The whole matrix is set, so objects away from the pivot change
            // position as well as orientation. A null parent marks an object at the top level.
            const ZelMatrix4* pParent = object.GetParent() != nullptr ? &attached.m_matParentFrame : nullptr;
            const ZelMatrix4 world =
                ManipulatorDragMath::StartWorld(pParent, attached.m_vTranslation, start, attached.m_vScale);
            object.SetMatrix(ManipulatorDragMath::TurnAboutPivot(pParent, m_vPivot, turn, world));
            continue;
        }
        // Local rings turn about the object's own axis, everything else
        // about the parent's.
        ZelMatrix4 rotation;
        if (bRing && m_nCoordinateSystem == kLocal)
            start.Multiply(rotation, turn);
        else
            turn.Multiply(rotation, start);
        SetRotationMatrix(object, rotation, m_strAbsolute);
    }
}

void CTransformManipulator::DragScale(float fDy, const SnapSettings& snap)
{
    // Only the vertical movement since the press counts, whichever scale handle is held.
    ZelVector3 delta = ManipulatorDragMath::ScaleDelta(m_nActiveHandle, m_afMouse[1] - m_afPressMouse[1]);
    // Unlike translation, the change is snapped and not the result: a start scale of 1.3 with a
    // snapped change of 0.5 becomes 1.8.
    if (snap.m_bScale)
        delta = ManipulatorDragMath::SnapEach(delta, snap.m_fScaleStep);
    m_strRelative = VectorReadout('r', delta);
    for (const SManipulatedObject& attached : m_vAttached)
    {
        ZelDisplayObject& object = *attached.m_pObject;
        if (MovesWithAncestor(object, false))
            continue;
        // Handle sizes have no recorded start value, so they grow by each event's movement and
        // ignore the snapped delta. A dy of 2 passes 0.2, a factor of 1.02.
        if (auto* pPoint = dynamic_cast<CControlPoint*>(&object))
        {
            // A point's handles grow by 1 + 0.01 dy per step; the handle
            // scaling's factor is 1 + 0.1 amount.
            pPoint->ScaleHandles(0.1f * fDy);
            continue;
        }
        // The change is added, not multiplied, so it does not keep proportions: start scales of 1
        // and 2 with a change of 0.5 become 1.5 and 2.5.
        const ZelVector3 scale = attached.m_vScale + delta;
        m_strAbsolute = VectorReadout('a', scale);
        object.SetScale(scale);
    }
}
