/*
 * Keeps a camera's settings in properties and its motion in a replaceable navigation scheme.
 * Calculate carries property edits over to the scheme, while wheel and drag steps go either to the
 * scheme or, in the other zoom mode, to the field of view. A linked target takes over: mouse steps
 * and framing are then ignored, and the camera is aimed again on transform changes, on drawing and
 * before its matrix goes to the render context. The special XML attributes are checked as a whole
 * before the first one is applied.
 */
#include "view/3dCamera.h"

#include "model/RenderContext.h"
#include "view/StandardNavigation.h"
#include "view/TrackballNavigation.h"
#include "view/TravelerNavigation.h"

#include "ZelBox.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "ZelVariant.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct PropertyInfo
{
    const char* pName;
    const char* pHelp; // null: none
};

// Indexed by PropertySlot, so the rows must stay in the order of the enum; a slot added there
// needs its row at the same place here.
const PropertyInfo s_aProperties[C3dCamera::PROP_COUNT] = {
    {"Projection type", "Sets the type of projection used by the camera (perspective or orthographic)"},
    {"Navigation type", "Determines the type of mouse-based navigation"},
    {"Translation scale", "Scales movement of the camera (panning, zooming)"},
    {"Rotation scale", "Scales rotation of the camera"},
    {"Grid size", "Sets the outer limit of the grid in 3D projections"},
    {"Frozen", "Controls when and how the camera can be moved"},
    {"Color", "The color of the 3D icon"},
    {"Field of view", "Controls the projection's field of view"},
    {"Icon size scale", "Scales the icon"},
    {"Target", "When linked, the camera will 'look' at this object"},
    {"Handle zooming by", nullptr},
    {"Look at focal point", nullptr},
};

const float s_afCameraColor[4] = {0.6f, 0.68235296f, 0.8980392f, 1.0f};
const char* const kpSpecial = "Special_Camera_Attributes";
// 180 divided by pi: atan and atan2 give radians, while RotateAxis is given degrees.
const float kfDegreesPerRadian = 57.295776f;

// The numbers are the option values of the "Navigation type" property, which follow the order of
// its names in the constructor. The caller owns the result; null means an unknown type.
CNavigation* NewNavigation(int nType, ZelDisplayObject* pCamera)
{
    switch (nType)
    {
    case 0:
        return new CStandardNavigation(pCamera);
    case 1:
        return new CTrackballNavigation(pCamera);
    case 2:
        return new CTravelerNavigation(pCamera);
    default:
        return nullptr;
    }
}

// Must cover the same numbers as the cases of NewNavigation, since it decides whether a file's
// scheme is accepted before anything is built.
bool IsKnownNavigationType(int nType)
{
    return nType >= 0 && nType <= 2;
}

// Shared by the writer, the check and the reader, so that the names agree. The element sits at 4 *
// i + j: the x translation, index 12, is "transform_3_0".
std::string MatrixElementName(int i, int j)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "transform_%d_%d", i, j);
    return acName;
}

// Empty bounds: a minimum at the largest float or any minimum above its maximum.
bool IsEmptyBounds(const ZelBox& box)
{
    const ZelVector3& a = box.m_vMin;
    const ZelVector3& b = box.m_vMax;
    return a.x == FLT_MAX || a.y == FLT_MAX || a.z == FLT_MAX || a.x > b.x || a.y > b.y || a.z > b.z;
}

ZelVector3 TranslationOf(const ZelMatrix4& matrix)
{
    return ZelVector3::Load(matrix.m_af + 12);
}

// Sets only the translation elements and counts on a new ZelMatrix4 being the identity.
ZelMatrix4 Translation(const ZelVector3& t)
{
    ZelMatrix4 matrix;
    t.Store(matrix.m_af + 12);
    return matrix;
}

// Callers pass the parent's matrix on the left and the child's own on the right.
ZelMatrix4 Times(const ZelMatrix4& a, const ZelMatrix4& b)
{
    ZelMatrix4 out;
    a.Multiply(out, b);
    return out;
}

// Each child's extra matrix becomes its parent's extra matrix times its own.
void PropagateExtraMatrix(ZelDisplayObject* pObject, const ZelMatrix4& extra)
{
    for (ZelDisplayObject* pChild : pObject->GetChildren())
    {
        ZelMatrix4 own;
        // The child's own matrix is only read and the accumulated one is written, so walking the
        // tree again does not compound the result.
        pChild->GetMatrix(own);
        const ZelMatrix4 childExtra = Times(extra, own);
        pChild->SetLocalMatrix(childExtra);
        PropagateExtraMatrix(pChild, childExtra);
    }
}
} // namespace

// The standard scheme, the initial m_nNavigationType of 0 and the option value 0 set below agree,
// so the first property update finds no scheme to replace.
C3dCamera::C3dCamera() : m_pNavigation(new CStandardNavigation(this))
{
    SetName("Camera");
    auto create = [this](PropertySlot eSlot, uint32_t uiType) {
        m_apProperties[eSlot] = CreateProperty(s_aProperties[eSlot].pName, uiType, true);
        return m_apProperties[eSlot];
    };
    // Each option's value is its index in the list, so "Orthographic" is 1 and "Traveler" is 2.
    // Navigation types are written to XML as these numbers: reordering the names would change what
    // existing files mean.
    auto createOptions = [&](PropertySlot eSlot, const std::vector<std::string>& names) {
        if (ZelProperty* pProperty = create(eSlot, ZEL_TYPE_INTEGER))
        {
            std::vector<int32_t> values;
            for (size_t i = 0; i < names.size(); ++i)
                values.push_back(static_cast<int32_t>(i));
            pProperty->SetOptions(names, values);
            pProperty->SetInt(0);
        }
    };
    // fMinimum counts only with bClamp, and there is no practical upper limit. The clamp is in
    // place before the default is set.
    auto createReal = [&](PropertySlot eSlot, float fDefault, bool bClamp, float fMinimum) {
        if (ZelProperty* pProperty = create(eSlot, ZEL_TYPE_REAL))
        {
            if (bClamp)
                pProperty->SetClamp(fMinimum, FLT_MAX);
            pProperty->SetFloat(fDefault);
        }
    };

    createOptions(PROP_PROJECTION_TYPE, {"Perspective", "Orthographic"});
    createOptions(PROP_NAVIGATION_TYPE, {"Standard", "Trackball", "Traveler"});
    createReal(PROP_TRANSLATION_SCALE, 1.0f, false, 0.0f);
    createReal(PROP_ROTATION_SCALE, 1.0f, false, 0.0f);
    createReal(PROP_GRID_SIZE, 60.0f, true, 0.0f);
    createOptions(PROP_FROZEN, {"Normal", "Frozen", "Locked"});
    if (ZelProperty* pColor = create(PROP_COLOR, ZEL_TYPE_COLOR))
        pColor->SetColor(0xFF808080u);
    // The small positive minimum keeps the field of view above zero.
    createReal(PROP_FIELD_OF_VIEW, 45.0f, true, 0.001f);
    createReal(PROP_ICON_SIZE_SCALE, 1.0f, true, 0.001f);
    if (ZelProperty* pTarget = create(PROP_TARGET, ZEL_TYPE_DISPLAY_OBJECT))
        pTarget->SetObject(static_cast<ZelDisplayObject*>(nullptr));
    createOptions(PROP_ZOOM_MODE, {"Moving the camera", "Changing the field of view"});
    if (ZelProperty* pLook = create(PROP_LOOK_AT_FOCAL_POINT, ZEL_TYPE_BOOLEAN))
        pLook->SetBool(false);
    CreateTransformProperties(true, true, true);
    UpdateProperties();
}

C3dCamera::~C3dCamera() = default;

ZelGuid C3dCamera::ClassId()
{
    return ZelGuid{{0x176F12DEu, 0x407A9231u, 0xA46BCDAEu, 0x9C9BCA86u}};
}

ZelGuid C3dCamera::GetClassId() const
{
    return ClassId();
}

const char* C3dCamera::GetTypeName() const
{
    return "Camera";
}

const float* C3dCamera::GetColor() const
{
    return s_afCameraColor;
}

bool C3dCamera::IncludeInBounds() const
{
    return false;
}

bool C3dCamera::Animate()
{
    return m_pNavigation->Animate();
}

void C3dCamera::WriteXml(ZelMasterXMLInterface& xml)
{
    m_pNavigation->WriteXml(xml);
}

void C3dCamera::ReadXml(ZelMasterXMLInterface& xml)
{
    m_pNavigation->ReadXml(xml);
}

void C3dCamera::UpdateFromProperties()
{
    Calculate();
}

void C3dCamera::Calculate()
{
    Zel3dCamera::UpdateFromProperties();
    ZelProperty* pProjection = Property(PROP_PROJECTION_TYPE);
    if (pProjection != nullptr && pProjection->IsChanged())
        SetProjectionType(pProjection->GetInt());

    ZelProperty* pType = Property(PROP_NAVIGATION_TYPE);
    // Without a change of type, only edited speeds need passing on. Speeds edited together with
    // the type are not handed over here; the wheel, drag and framing paths hand them over before
    // they use the scheme.
    if (pType == nullptr || !pType->IsChanged())
    {
        ZelProperty* pTranslation = Property(PROP_TRANSLATION_SCALE);
        ZelProperty* pRotation = Property(PROP_ROTATION_SCALE);
        if ((pTranslation != nullptr && pTranslation->IsChanged()) ||
            (pRotation != nullptr && pRotation->IsChanged()))
            HandSpeedsToNavigation();
        return;
    }
    const int nType = pType->GetInt();
    // The property can be marked as changed while its value matches the scheme in place, as after
    // CopyNavigationFrom; building a new scheme would then throw away the cloned one.
    if (nType == m_nNavigationType)
        return;
    std::unique_ptr<CNavigation> pNew(NewNavigation(nType, this));
    if (pNew == nullptr)
        PrintError("Default reached in C3dCamera::Calculate( )\n");
    else
    {
        // The state is copied while the old scheme still exists, because the move assignment below
        // deletes it.
        pNew->CopyFrom(*m_pNavigation);
        m_pNavigation = std::move(pNew);
        m_pNavigation->UpdateView();
    }
    // Recorded for an unknown type too: with a value of 7 the message is printed, the old scheme
    // stays, and the next update with 7 returns early without repeating the message.
    m_nNavigationType = nType;
}

// "Look at focal point" is a boolean property that works as a button: IsActionProperty reports it
// as an action, and triggering it moves the pivot instead of storing a value.
void C3dCamera::DoAction(ZelProperty* pProperty)
{
    if (SlotOf(pProperty) == PROP_LOOK_AT_FOCAL_POINT)
        SelectFocalPoint();
    else
        Zel3dCamera::DoAction(pProperty);
}

bool C3dCamera::IsActionProperty(ZelProperty* pProperty) const
{
    return SlotOf(pProperty) == PROP_LOOK_AT_FOCAL_POINT || Zel3dCamera::IsActionProperty(pProperty);
}

std::string C3dCamera::GetPropertyHelp(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    // One of this class's own properties without help gives an empty string and does not fall
    // through to the base class.
    if (nSlot >= 0)
        return s_aProperties[nSlot].pHelp != nullptr ? s_aProperties[nSlot].pHelp : "";
    return Zel3dCamera::GetPropertyHelp(pProperty);
}

void C3dCamera::OnTransformChanged(bool bFromParent)
{
    // Aims first, so that the base class handles the change with the corrected matrix already in
    // place.
    if (HasTarget())
        AimAtTarget();
    Zel3dCamera::OnTransformChanged(bFromParent);
}

// Draws nothing itself; the call is used to follow a target that has moved since the camera was
// last aimed.
void C3dCamera::Draw(int, bool, RenderContext*)
{
    if (HasTarget())
        AimAtTarget();
}

void C3dCamera::ApplyToRenderContext(RenderContext* pContext)
{
    // Must come before GetLocalMatrix below, since aiming rewrites that matrix.
    if (HasTarget())
        AimAtTarget();
    ZelProperty* pFov = Property(PROP_FIELD_OF_VIEW);
    pContext->TakeCamera(GetLocalMatrix(), pFov != nullptr ? static_cast<float>(pFov->GetFloat()) : 45.0f);
}

// 0 is "Normal", 1 "Frozen" and 2 "Locked", from the order of the options; a missing property
// counts as "Normal".
int C3dCamera::GetFreezeState() const
{
    ZelProperty* pFrozen = Property(PROP_FROZEN);
    return pFrozen != nullptr ? pFrozen->GetInt() : 0;
}

void C3dCamera::CopyNavigationFrom(Zel3dCamera* pOther)
{
    CNavigation* pOtherNavigation = pOther != nullptr ? pOther->GetNavigation() : nullptr;
    if (pOtherNavigation == nullptr || pOther == this)
        return;
    m_pNavigation.reset(pOtherNavigation->Clone(this));
    float fTranslation = 1.0f;
    float fRotation = 1.0f;
    // The cloned speeds have to reach the properties: HandSpeedsToNavigation copies the properties
    // into the scheme before each mouse step and would otherwise overwrite them with this camera's
    // former speeds.
    m_pNavigation->GetCameraSpeeds(fTranslation, fRotation);
    // The scheme is already in place: the property update must not replace it.
    m_nNavigationType = m_pNavigation->GetType();
    Property(PROP_NAVIGATION_TYPE)->SetInt(m_nNavigationType);
    Property(PROP_TRANSLATION_SCALE)->SetFloat(fTranslation);
    Property(PROP_ROTATION_SCALE)->SetFloat(fRotation);
    Property(PROP_FROZEN)->SetInt(0);
    UpdateProperties();
}

bool C3dCamera::HasTarget() const
{
    return GetTarget() != nullptr;
}

ZelDisplayObject* C3dCamera::GetTarget() const
{
    ZelProperty* pTarget = Property(PROP_TARGET);
    if (pTarget == nullptr)
        return nullptr;
    const ZelVariant value = pTarget->GetValue();
    // The cast below is valid only for a value of this type, so anything else counts as no target.
    if (value.GetType() != ZEL_TYPE_DISPLAY_OBJECT)
        return nullptr;
    return static_cast<ZelDisplayObject*>(value.GetObject());
}

// Alt alone gives 4, Control alone 0.25, and both or neither 1. Reversed zooming flips the sign,
// so Control with reversal gives -0.25.
float C3dCamera::FieldOfViewStep()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const bool bAlt = pApp != nullptr && pApp->IsAltDown();
    const bool bControl = pApp != nullptr && pApp->IsControlDown();
    float fFactor = 1.0f;
    if (bAlt && !bControl)
        fFactor = 4.0f;
    else if (bControl && !bAlt)
        fFactor = 0.25f;
    bool bPan = false;
    bool bRotate = false;
    bool bZoom = false;
    ZelGetReverseNavigation(bPan, bRotate, bZoom);
    return bZoom ? -fFactor : fFactor;
}

void C3dCamera::ChangeFieldOfView(float fAmount)
{
    ZelProperty* pFov = Property(PROP_FIELD_OF_VIEW);
    ZelProperty* pTranslation = Property(PROP_TRANSLATION_SCALE);
    if (pFov == nullptr || pTranslation == nullptr)
        return;
    const double dScale = pTranslation->GetFloat();
    // There is no range check here; the limit is the clamp the constructor gave the property.
    pFov->SetFloat(pFov->GetFloat() + dScale * static_cast<double>(FieldOfViewStep() * fAmount));
}

// The scheme keeps its own copy of the speeds, so this runs before it handles a mouse step or
// frames a box. A missing property counts as a speed of 1.
void C3dCamera::HandSpeedsToNavigation()
{
    ZelProperty* pTranslation = Property(PROP_TRANSLATION_SCALE);
    ZelProperty* pRotation = Property(PROP_ROTATION_SCALE);
    m_pNavigation->SetCameraSpeeds(pTranslation != nullptr ? static_cast<float>(pTranslation->GetFloat()) : 1.0f,
                                   pRotation != nullptr ? static_cast<float>(pRotation->GetFloat()) : 1.0f);
}

void C3dCamera::OnMouseWheel(ZelMouseState& state, int16_t nDelta)
{
    if (HasTarget())
        return;
    ZelProperty* pMode = Property(PROP_ZOOM_MODE);
    if (pMode == nullptr || pMode->GetInt() == 0)
    {
        HandSpeedsToNavigation();
        m_pNavigation->MouseWheel(state, nDelta);
        return;
    }
    // A delta of 120 gives 4.8, so at a translation scale of 1 with no modifier key and no
    // reversal a field of view of 45 becomes 49.8.
    ChangeFieldOfView(40.0f * static_cast<float>(nDelta) * 0.001f);
}

void C3dCamera::OnMouseDrag(ZelMouseState& state, float fDx, float fDy, bool* pConsumed)
{
    if (HasTarget())
        return;
    ZelProperty* pMode = Property(PROP_ZOOM_MODE);
    // Only a drag with both buttons is a zoom. In the field-of-view mode the other drags therefore
    // still go to the scheme, and panning and rotating keep working.
    const bool bBothButtons = state.IsNavigating(0) && state.IsNavigating(1);
    if (pMode == nullptr || pMode->GetInt() == 0 || !bBothButtons)
    {
        HandSpeedsToNavigation();
        bool bConsumed = false;
        m_pNavigation->MouseDrag(state, fDx, fDy, bConsumed);
        // The caller's flag is only ever raised, never cleared, so an earlier true survives; the
        // pointer may be null.
        if (pConsumed != nullptr && bConsumed)
            *pConsumed = true;
        return;
    }
    ChangeFieldOfView(fDy);
    if (pConsumed != nullptr)
        *pConsumed = true;
}

void C3dCamera::FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin)
{
    const ZelVector3 centre = (box.m_vMin + box.m_vMax) * 0.5f;
    // The margin scales the box about its centre: a side from 0 to 10 with a margin of 1.2 has
    // centre 5 and half size 6, and becomes -1 to 11.
    const ZelVector3 half = (box.m_vMax - box.m_vMin) * (0.5f * fMargin);
    ZelBox framed(centre.x - half.x, centre.y - half.y, centre.z - half.z, centre.x + half.x, centre.y + half.y,
                  centre.z + half.z);
    ZelDisplayObject* pParent = GetParent();
    if (pParent != nullptr)
    {
        const ZelVector3 parent = TranslationOf(pParent->GetLocalMatrix());
        // For a parent away from the box's centre, the box is replaced by a cube around the origin
        // whose half side is half the distance from the parent to the farthest corner. With the
        // parent at the origin and a box from 0 to 10 on each axis, that distance is about 17.32
        // and the cube reaches from -8.66 to 8.66.
        if (parent != centre)
        {
            float fFarthest = 0.0f;
            for (int nCorner = 0; nCorner < 8; ++nCorner)
            {
                // The three bits of nCorner choose maximum or minimum for x, y and z: 5 is maximum
                // x, minimum y, maximum z.
                const ZelVector3 corner((nCorner & 1) != 0 ? framed.m_vMax.x : framed.m_vMin.x,
                                        (nCorner & 2) != 0 ? framed.m_vMax.y : framed.m_vMin.y,
                                        (nCorner & 4) != 0 ? framed.m_vMax.z : framed.m_vMin.z);
                fFarthest = std::fmax(fFarthest, Length(corner - parent));
            }
            const float h = fFarthest * 0.5f;
            framed = ZelBox(-h, -h, -h, h, h, h);
        }
    }
    if (HasTarget() || m_pNavigation == nullptr)
        return;
    HandSpeedsToNavigation();
    // A camera with a parent turns about the centre of the parent's bounds, even when another box
    // is framed. The pivot is set before the scheme frames the box.
    const ZelVector3 pivot = pParent != nullptr ? ParentFocalPoint() : centre;
    float afPivot[3];
    pivot.Store(afPivot);
    m_pNavigation->SetPivot(afPivot);
    m_pNavigation->FrameBox(framed, afRight, afUp);
}

ZelVector3 C3dCamera::ParentFocalPoint() const
{
    ZelDisplayObject* pParent = GetParent();
    if (pParent == nullptr || IsEmptyBounds(pParent->GetBounds()))
        return ZelVector3(0.0f, 0.0f, 0.0f);
    const ZelBox& bounds = pParent->GetBounds();
    return (bounds.m_vMin + bounds.m_vMax) * 0.5f;
}

// Appends to what the vector already holds, in the order of this list, and skips properties that
// were not created.
void C3dCamera::GetNavigationProperties(std::vector<ZelProperty*>& properties)
{
    for (PropertySlot eSlot :
         {PROP_NAVIGATION_TYPE, PROP_TRANSLATION_SCALE, PROP_ROTATION_SCALE, PROP_GRID_SIZE, PROP_FIELD_OF_VIEW})
    {
        if (ZelProperty* pProperty = Property(eSlot))
            properties.push_back(pProperty);
    }
}

void C3dCamera::SelectFocalPoint()
{
    if (HasTarget() || GetParent() == nullptr)
        return;
    float afPivot[3];
    ParentFocalPoint().Store(afPivot);
    m_pNavigation->SetPivot(afPivot);
    m_pNavigation->UpdateView();
}

ZelProperty* C3dCamera::GetNavigationTypeProperty() const
{
    return Property(PROP_NAVIGATION_TYPE);
}

float C3dCamera::GetGridHalfSize() const
{
    ZelProperty* pGrid = Property(PROP_GRID_SIZE);
    // Half the full size, so the default of 60 gives 30, the same as the fallback.
    return pGrid != nullptr ? static_cast<float>(pGrid->GetFloat()) * 0.5f : 30.0f;
}

void C3dCamera::ScaleView(float fFactor)
{
    m_pNavigation->Scale(fFactor);
}

CNavigation* C3dCamera::GetNavigation() const
{
    return m_pNavigation.get();
}

// Finds the eye position through the ancestors' matrices, builds a rotation that looks from there
// at the target, and stores the result twice: as the accumulated matrix, which is passed on to the
// children, and as the camera's own matrix relative to its ancestors.
void C3dCamera::AimAtTarget()
{
    ZelDisplayObject* pTarget = GetTarget();
    if (pTarget == nullptr || m_bAiming != 0)
        return;
    m_bAiming = 1;
    const ZelVector3 target = TranslationOf(pTarget->GetLocalMatrix());

    std::vector<ZelDisplayObject*> ancestors;
    GetAncestors(ancestors);
    ZelMatrix4 parents;
    // Each matrix is multiplied on the right, which counts on GetAncestors listing the outermost
    // ancestor first.
    for (ZelDisplayObject* pAncestor : ancestors)
    {
        ZelMatrix4 own;
        pAncestor->GetMatrix(own);
        parents = Times(parents, own);
    }
    ZelMatrix4 own;
    GetMatrix(own);
    const ZelVector3 eye = TranslationOf(Times(parents, own));

    // Looking along +X with +Z up.
    ZelMatrix4 base;
    base.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), 90.0f);
    base.RotateAxis(ZelVector3(0.0f, 1.0f, 0.0f), -90.0f);
    const ZelVector3 d = eye - target;
    // d points from the target to the eye, so half a turn is taken off to look the other way. With
    // the eye at (10, 0, 10) and the target at the origin, the yaw is -180 and the pitch 45, which
    // looks back and down at the origin.
    const float fYaw = std::atan2(d.y, d.x) * kfDegreesPerRadian - 180.0f;
    const float fLevel = std::sqrt(d.x * d.x + d.y * d.y);
    // With the eye straight above or below the target the level distance is zero; the test avoids
    // the division and the pitch is 0.
    const float fPitch = fLevel > 0.0f ? std::atan(d.z / fLevel) * kfDegreesPerRadian : 0.0f;
    ZelMatrix4 rotation;
    rotation.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fYaw);
    rotation.RotateAxis(ZelVector3(0.0f, 1.0f, 0.0f), fPitch);
    // The base goes on the right so that it acts first: the camera is turned to +X, then pitched,
    // then yawed.
    rotation = Times(rotation, base);

    const ZelMatrix4 lookAt = Times(Translation(eye), rotation);
    SetLocalMatrix(lookAt);
    PropagateExtraMatrix(this, lookAt);

    ZelMatrix4 inverseParents = parents;
    inverseParents.Invert();
    ZelMatrix4 aimed = Times(Times(Translation(TranslationOf(own)), inverseParents), rotation);
    // Removes scale and skew that the inverted ancestor matrices may have brought in.
    aimed.Orthonormalize();
    SetMatrix(aimed);
    // Cleared only after both matrices are set, because a transform notice from either would
    // otherwise start the aiming again.
    m_bAiming = 0;
}

void C3dCamera::WriteSpecialAttributes(ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(kpSpecial))
        return;
    xml.WriteInt("Navigation_type", Property(PROP_NAVIGATION_TYPE)->GetInt());
    xml.WriteFloat("Translation_scale", static_cast<float>(Property(PROP_TRANSLATION_SCALE)->GetFloat()));
    xml.WriteFloat("Rotation_scale", static_cast<float>(Property(PROP_ROTATION_SCALE)->GetFloat()));
    ZelMatrix4 matrix;
    GetMatrix(matrix);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            xml.WriteFloat(MatrixElementName(i, j).c_str(), matrix.m_af[4 * i + j]);
    }
    xml.ToParent();
}

// Leaves the reader at the element it started from, whatever the result. Missing values read as
// their defaults and so pass: a missing "Navigation_type" counts as 0, the standard scheme.
bool C3dCamera::CheckSpecialAttributes(ZelMasterXMLInterface& xml) const
{
    if (!xml.ToChild(kpSpecial))
    {
        PrintError("Failed to find child node 'Special_Camera_Attributes'\n");
        return false;
    }
    bool bFinite = std::isfinite(xml.ReadFloat("Translation_scale", 1.0f)) &&
                   std::isfinite(xml.ReadFloat("Rotation_scale", 1.0f));
    for (int i = 0; i < 4 && bFinite; ++i)
    {
        for (int j = 0; j < 4 && bFinite; ++j)
            bFinite = std::isfinite(xml.ReadFloat(MatrixElementName(i, j).c_str(), 0.0f));
    }
    const bool bKnownType = IsKnownNavigationType(xml.ReadInt("Navigation_type", 0));
    xml.ToParent();
    if (!bKnownType)
        PrintError("Default reached in C3dCamera::Calculate( )\n");
    else if (!bFinite)
        PrintError("A value of 'Special_Camera_Attributes' is not a finite number\n");
    return bKnownType && bFinite;
}

bool C3dCamera::ReadSpecialAttributes(ZelMasterXMLInterface& xml)
{
    if (!CheckSpecialAttributes(xml))
        return false;
    // The check has returned to the parent element, so the child is entered again; it is known to
    // exist by now.
    xml.ToChild(kpSpecial);
    Property(PROP_NAVIGATION_TYPE)->SetInt(xml.ReadInt("Navigation_type", 0));
    // The scheme is replaced before the rest is read.
    UpdateProperties();
    Property(PROP_TRANSLATION_SCALE)->SetFloat(xml.ReadFloat("Translation_scale", 1.0f));
    Property(PROP_ROTATION_SCALE)->SetFloat(xml.ReadFloat("Rotation_scale", 1.0f));
    ZelMatrix4 matrix;
    for (int i = 0; i < 4; ++i)
    {
        // A missing element takes its value from the identity matrix, so a file without a matrix
        // gives an unrotated camera at the origin.
        for (int j = 0; j < 4; ++j)
            matrix.m_af[4 * i + j] = xml.ReadFloat(MatrixElementName(i, j).c_str(), i == j ? 1.0f : 0.0f);
    }
    SetMatrix(matrix);
    xml.ToParent();
    // The second update applies the speeds, which were set after the first one.
    UpdateProperties();
    return true;
}

int C3dCamera::SlotOf(const ZelProperty* pProperty) const
{
    // A slot is null when its property could not be created, so without this test a null argument
    // would match such a slot. Properties of the base class give -1.
    if (pProperty == nullptr)
        return -1;
    for (int i = 0; i < PROP_COUNT; ++i)
    {
        if (m_apProperties[i] == pProperty)
            return i;
    }
    return -1;
}
