/*
 * Turns translation, rotation and scale properties into a cached matrix and splits a matrix back
 * into them. Setters write the property slots, mark the matrix dirty and call OnTransformChanged;
 * GetMatrix rebuilds only when the dirty flag is set. Property edits reach the matrix through
 * UpdateFromProperties, which only sets that flag. All slots live in one array indexed by
 * TransformSlot, and CheckGroup must pass before a group's slots are read or written.
 */
#include "ZelTransform.h"

#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <cmath>

namespace
{
struct SlotInfo
{
    const char* pName;      // property path
    const char* pSlotName;  // for the consistency report
    bool bAction;
};

// Indexed by TransformSlot, so the rows must stay in the order of the enum. Action rows become
// boolean properties, the others reals.
const SlotInfo s_aSlots[ZelTransform::TRANSFORM_SLOT_COUNT] = {
    {"Transform:Translation:X", "TRANS_X", false},
    {"Transform:Translation:Y", "TRANS_Y", false},
    {"Transform:Translation:Z", "TRANS_Z", false},
    {"Transform:Translation:Reset translation", "TRANS_RESET", true},
    {"Transform:Rotation:Axis X", "ROTATE_X", false},
    {"Transform:Rotation:Axis Y", "ROTATE_Y", false},
    {"Transform:Rotation:Axis Z", "ROTATE_Z", false},
    {"Transform:Rotation:Angle", "ROTATE_ANGLE", false},
    {"Transform:Rotation:Reset rotation", "ROTATE_RESET", true},
    {"Transform:Scale:X", "SCALE_X", false},
    {"Transform:Scale:Y", "SCALE_Y", false},
    {"Transform:Scale:Z", "SCALE_Z", false},
    {"Transform:Scale:Uniform", "SCALE_UNIFORM", false},
    {"Transform:Scale:Reset scaling", "SCALE_RESET", true},
};

// First slot and slot count of each group.
constexpr int TRANSLATION_FIRST = ZelTransform::TRANS_X;
// The counts include the reset slot: X, Y, Z and reset make 4. CheckGroup therefore also demands
// the reset property.
constexpr int TRANSLATION_COUNT = 4;
constexpr int ROTATION_FIRST = ZelTransform::ROTATE_X;
constexpr int ROTATION_COUNT = 5;
constexpr int SCALE_FIRST = ZelTransform::SCALE_X;
constexpr int SCALE_COUNT = 5;
}

ZelTransform::ZelTransform() = default;

ZelTransform::~ZelTransform() = default;

void ZelTransform::OnTransformChanged(bool bFromParent)
{
    (void)bFromParent;
}

bool ZelTransform::AllowsTransform() const
{
    return true;
}

// Builds the slot array, then fills the chosen groups and gives them neutral values. With no group
// chosen there is no array at all, which the other methods test for.
void ZelTransform::CreateTransformProperties(bool bTranslation, bool bRotation, bool bScale)
{
    if (!bTranslation && !bRotation && !bScale)
        return;

    // The trailing parentheses set all slots to null. Groups that are not created rely on this,
    // because a null first slot is what marks a group as absent.
    m_apTransformProps.reset(new ZelProperty*[TRANSFORM_SLOT_COUNT]());
    auto createGroup = [this](int nFirst, int nCount) {
        for (int i = nFirst; i < nFirst + nCount; ++i)
        {
            const SlotInfo& slot = s_aSlots[i];
            m_apTransformProps[i] =
                CreateProperty(slot.pName, slot.bAction ? ZEL_TYPE_BOOLEAN : ZEL_TYPE_REAL, !slot.bAction);
        }
    };

    if (bTranslation)
        createGroup(TRANSLATION_FIRST, TRANSLATION_COUNT);
    if (bRotation)
    {
        createGroup(ROTATION_FIRST, ROTATION_COUNT);
        // The setters do nothing without their group, so the properties have to be created before
        // this call.
        SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 0.0f));
    }
    if (bScale)
    {
        createGroup(SCALE_FIRST, SCALE_COUNT);
        SetScale(ZelVector3(1.0f, 1.0f, 1.0f));
    }
    MarkMatrixDirty();
}

// A null first slot means the group was never chosen and fails silently. A gap after it is
// reported by slot name and makes the whole group count as absent, so callers may use every slot
// of the group once this answers true.
bool ZelTransform::CheckGroup(int nFirst, int nCount) const
{
    if (!m_apTransformProps || m_apTransformProps[nFirst] == nullptr)
        return false;
    for (int i = nFirst + 1; i < nFirst + nCount; ++i)
    {
        if (m_apTransformProps[i] == nullptr)
        {
            // A group with a missing slot is unusable; treat it as absent.
            ZelPrintf(ZelSysApp::Instance(), "<error>Assertion failed: m_apTransformProps[%s] (ZelTransform)\n",
                      s_aSlots[i].pSlotName);
            return false;
        }
    }
    return true;
}

ZelProperty* ZelTransform::GetTransformProperty(TransformSlot eSlot) const
{
    if (!m_apTransformProps || eSlot < 0 || eSlot >= TRANSFORM_SLOT_COUNT)
        return nullptr;
    return m_apTransformProps[eSlot];
}

// Requires that CheckGroup has passed for the slot's group: neither the array nor the property is
// tested here. The same holds for SetSlotValue.
float ZelTransform::SlotValue(TransformSlot eSlot) const
{
    return static_cast<float>(m_apTransformProps[eSlot]->GetFloat());
}

void ZelTransform::SetSlotValue(TransformSlot eSlot, float fValue)
{
    m_apTransformProps[eSlot]->SetFloat(fValue);
}

void ZelTransform::SetTranslation(const ZelVector3& translation)
{
    if (!CheckGroup(TRANSLATION_FIRST, TRANSLATION_COUNT))
        return;
    SetSlotValue(TRANS_X, translation.x);
    SetSlotValue(TRANS_Y, translation.y);
    SetSlotValue(TRANS_Z, translation.z);
    MarkMatrixDirty();
    OnTransformChanged(false);
}

ZelVector3 ZelTransform::GetTranslation() const
{
    if (!CheckGroup(TRANSLATION_FIRST, TRANSLATION_COUNT))
        return ZelVector3(0.0f, 0.0f, 0.0f);
    return ZelVector3(SlotValue(TRANS_X), SlotValue(TRANS_Y), SlotValue(TRANS_Z));
}

void ZelTransform::SetRotation(const ZelAxisAngle& rotation)
{
    if (!CheckGroup(ROTATION_FIRST, ROTATION_COUNT))
        return;
    // An axis without a direction (zero, or too short for its length to be
    // represented) turns about X instead of giving NaN.
    ZelVector3 axis = Normalised(ZelVector3(rotation.x, rotation.y, rotation.z));
    if (axis == ZelVector3())
        axis = ZelVector3(1.0f, 0.0f, 0.0f);
    SetSlotValue(ROTATE_X, axis.x);
    SetSlotValue(ROTATE_Y, axis.y);
    SetSlotValue(ROTATE_Z, axis.z);
    SetSlotValue(ROTATE_ANGLE, rotation.angle);
    MarkMatrixDirty();
    OnTransformChanged(false);
}

ZelAxisAngle ZelTransform::GetRotation() const
{
    if (!CheckGroup(ROTATION_FIRST, ROTATION_COUNT))
        return ZelAxisAngle(1.0f, 0.0f, 0.0f, 0.0f);
    ZelAxisAngle rotation(SlotValue(ROTATE_X), SlotValue(ROTATE_Y), SlotValue(ROTATE_Z), SlotValue(ROTATE_ANGLE));
    const float fLength = Length(ZelVector3(rotation.x, rotation.y, rotation.z));
    // Edited properties can hold an axis of any length: (0, 3, 4) is divided by 5 and answered as
    // (0, 0.6, 0.8). A zero axis skips the division, which would give NaN.
    if (fLength != 0.0f)
    {
        rotation.x /= fLength;
        rotation.y /= fLength;
        rotation.z /= fLength;
    }
    return rotation;
}

void ZelTransform::SetScale(const ZelVector3& scale)
{
    if (!CheckGroup(SCALE_FIRST, SCALE_COUNT))
        return;
    SetSlotValue(SCALE_X, scale.x);
    SetSlotValue(SCALE_Y, scale.y);
    SetSlotValue(SCALE_Z, scale.z);
    // GetScale multiplies each axis by this factor, so it has to go back to 1 for the given scale
    // to be read back unchanged.
    SetSlotValue(SCALE_UNIFORM, 1.0f);
    MarkMatrixDirty();
    OnTransformChanged(false);
}

ZelVector3 ZelTransform::GetScale() const
{
    if (!CheckGroup(SCALE_FIRST, SCALE_COUNT))
        return ZelVector3(1.0f, 1.0f, 1.0f);
    const float fUniform = SlotValue(SCALE_UNIFORM);
    return ZelVector3(SlotValue(SCALE_X) * fUniform, SlotValue(SCALE_Y) * fUniform, SlotValue(SCALE_Z) * fUniform);
}

// The answer comes from the properties, but a dirty matrix is rebuilt on the way, which can call
// OnTransformChanged. Absolute values let a mirrored axis count: (-3, 2, 1) gives 3.
float ZelTransform::GetMaxScale()
{
    ComputeMatrix();
    if (!CheckGroup(SCALE_FIRST, SCALE_COUNT))
        return 1.0f;
    const ZelVector3 scale = GetScale();
    return std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
}

void ZelTransform::EnsureMatrix()
{
    if (!m_pMatrix && AllowsTransform())
        m_pMatrix = std::make_unique<ZelMatrix4>();
}

void ZelTransform::GetMatrix(ZelMatrix4& matOut)
{
    EnsureMatrix();
    if (!m_pMatrix)
        return;
    // Pending property changes are taken in before the dirty test, so the rebuild below uses
    // current values. The matrix is marked whichever property caused the update.
    if (NeedsUpdate())
    {
        UpdateProperties();
        MarkMatrixDirty();
    }
    if (IsMatrixDirty())
        ComputeMatrix();
    matOut = *m_pMatrix;
}

// Rebuilds the cached matrix from the properties. It does nothing when the cache is current or
// when no matrix was made; it does not create one itself.
void ZelTransform::ComputeMatrix()
{
    if (!IsMatrixDirty() || !m_pMatrix)
        return;
    // Cleared before the work, not after it: if the OnTransformChanged call at the end changes the
    // placement again, its new dirty mark survives for the next rebuild.
    m_uiTransformFlags &= static_cast<uint8_t>(~kFlagMatrixDirty);

    const ZelVector3 translation = GetTranslation();
    ZelAxisAngle rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (CheckGroup(ROTATION_FIRST, ROTATION_COUNT))
    {
        // A zero axis typed into the properties stays zero and is used as it is.
        rotation = GetRotation();
    }
    const ZelVector3 scale = GetScale();

    ZelMatrix4 matTranslation;
    // Elements 12 to 14 hold the translation, and each axis takes four consecutive elements
    // starting at 0, 4 and 8. SetMatrix reads the same layout.
    matTranslation[12] = translation.x;
    matTranslation[13] = translation.y;
    matTranslation[14] = translation.z;
    ZelMatrix4 matrix;
    matrix.Multiply(matrix, matTranslation);
    matrix.RotateAxisAngle(rotation);
    // Scaling each axis after the rotation makes the scale act along the object's own axes. A
    // scale of (2, 1, 1) doubles elements 0 to 3 only; the translation elements are never touched.
    const float afScale[3] = {scale.x, scale.y, scale.z};
    for (int nAxis = 0; nAxis < 3; ++nAxis)
        for (int i = 0; i < 4; ++i)
            matrix[nAxis * 4 + i] *= afScale[nAxis];
    *m_pMatrix = matrix;

    OnTransformChanged(false);
}

// Stores the matrix, then derives scale, translation and rotation for the groups that exist. Their
// setters mark the matrix dirty, so the next GetMatrix rebuilds it from the properties, and
// anything those cannot express, such as shear, is dropped. OnTransformChanged can run up to four
// times: once per setter and once at the end.
void ZelTransform::SetMatrix(const ZelMatrix4& matrix)
{
    EnsureMatrix();
    if (!m_pMatrix)
        return;
    *m_pMatrix = matrix;

    if (CheckGroup(SCALE_FIRST, SCALE_COUNT))
    {
        float l0 = Length(ZelVector3::Load(matrix.Data()));
        float l1 = Length(ZelVector3::Load(matrix.Data() + 4));
        float l2 = Length(ZelVector3::Load(matrix.Data() + 8));
        // The smallest axis length becomes the uniform factor: lengths 2, 4, 6 give uniform 2 and
        // per-axis 1, 2, 3. When the two smallest tie, l2 is used instead: 3, 3, 5 gives uniform 5
        // and 0.6, 0.6, 1, whose products are the same.
        float fUniform = l2;
        if (l0 < l1 && l0 < l2)
            fUniform = l0;
        else if (l1 < l0 && l1 < l2)
            fUniform = l1;
        if (fUniform != 0.0f)
        {
            l0 /= fUniform;
            l1 /= fUniform;
            l2 /= fUniform;
        }
        else
        {
            // A collapsed axis is the smallest: a uniform factor of 0 would
            // wipe out the other axes too, so the lengths stay per axis.
            fUniform = 1.0f;
        }
        SetScale(ZelVector3(l0, l1, l2));
        // Has to follow SetScale, which resets the uniform factor to 1.
        SetSlotValue(SCALE_UNIFORM, fUniform);
    }

    SetTranslation(ZelVector3(matrix[12], matrix[13], matrix[14]));

    ZelMatrix4 rotation = matrix;
    rotation.Orthonormalize();
    // Determinant of the 3x3 part of the matrix as given, before orthonormalising. Zero means the
    // axes no longer span space; a negative value means they are mirrored.
    const float fDeterminant = matrix[0] * (matrix[5] * matrix[10] - matrix[9] * matrix[6]) -
                               matrix[4] * (matrix[1] * matrix[10] - matrix[9] * matrix[2]) +
                               matrix[8] * (matrix[1] * matrix[6] - matrix[5] * matrix[2]);
    if (fDeterminant == 0.0f)
    {
        // An axis that was exactly zero in the given matrix has no direction, so its own unit
        // component is set before orthonormalising again. With the Y axis collapsed, elements 4 to
        // 6 are zero and element 5 becomes 1.
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            const int n = nAxis * 4;
            if (matrix[n] == 0.0f && matrix[n + 1] == 0.0f && matrix[n + 2] == 0.0f)
                rotation[n + nAxis] = 1.0f;
        }
        rotation.Orthonormalize();
    }
    else if (fDeterminant < 0.0f)
    {
        // Axis and angle can only describe a rotation without mirroring. Negating all three axes
        // flips the sign of the determinant: axes with diagonal (-1, 1, 1) become (1, -1, -1), a
        // half turn about X. The translation elements stay as they are.
        for (int i = 0; i < 12; ++i)
            rotation[i] = -rotation[i];
    }

    ZelAxisAngle axisAngle;
    rotation.ToAxisAngle(axisAngle);
    SetRotation(axisAngle);

    OnTransformChanged(false);
}

// Looks for a changed value property and marks the matrix dirty at the first one; the rebuild
// waits for GetMatrix or GetMaxScale. Reset properties are not watched, as DoAction marks the
// matrix itself.
void ZelTransform::UpdateFromProperties()
{
    if (IsMatrixDirty())
        return;
    static const TransformSlot s_aWatched[] = {TRANS_X, TRANS_Y, TRANS_Z, SCALE_X, SCALE_Y, SCALE_Z, SCALE_UNIFORM,
                                               ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE};
    // Checked once per call, so an incomplete group is reported once here and not for each of its
    // slots. The order is translation, scale, rotation.
    const bool abPresent[3] = {CheckGroup(TRANSLATION_FIRST, TRANSLATION_COUNT), CheckGroup(SCALE_FIRST, SCALE_COUNT),
                               CheckGroup(ROTATION_FIRST, ROTATION_COUNT)};
    for (TransformSlot eSlot : s_aWatched)
    {
        // Depends on the enum order of translation, rotation, scale. ROTATE_ANGLE is 7 and gives
        // group 2; SCALE_Y is 10 and gives group 1.
        const int nGroup = eSlot < ROTATE_X ? 0 : (eSlot >= SCALE_X ? 1 : 2);
        if (abPresent[nGroup] && m_apTransformProps[eSlot]->IsChanged())
        {
            MarkMatrixDirty();
            return;
        }
    }
}

bool ZelTransform::IsResetAction(const ZelProperty* pProperty) const
{
    // Null must be refused first: the reset slot of an absent group is also null and would match.
    if (pProperty == nullptr || !m_apTransformProps)
        return false;
    return pProperty == m_apTransformProps[TRANS_RESET] || pProperty == m_apTransformProps[ROTATE_RESET] ||
           pProperty == m_apTransformProps[SCALE_RESET];
}

bool ZelTransform::IsActionProperty(ZelProperty* pProperty) const
{
    return IsResetAction(pProperty);
}

std::string ZelTransform::GetPropertyHelp(ZelProperty* pProperty) const
{
    (void)pProperty;
    return std::string();
}

// Puts one group back to its neutral values. The undo step is pushed after the group check, so a
// refused reset leaves none, and before the writes, while the old values are still in the
// properties.
void ZelTransform::DoAction(ZelProperty* pProperty)
{
    if (!IsResetAction(pProperty))
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pProperty == m_apTransformProps[TRANS_RESET])
    {
        if (!CheckGroup(TRANSLATION_FIRST, TRANSLATION_COUNT))
            return;
        if (pApp != nullptr)
            pApp->PushUndo(this, "reset translation", false);
        SetSlotValue(TRANS_X, 0.0f);
        SetSlotValue(TRANS_Y, 0.0f);
        SetSlotValue(TRANS_Z, 0.0f);
    }
    else if (pProperty == m_apTransformProps[ROTATE_RESET])
    {
        if (!CheckGroup(ROTATION_FIRST, ROTATION_COUNT))
            return;
        if (pApp != nullptr)
            pApp->PushUndo(this, "reset rotation", false);
        // Angle 0 about Z is the same neutral rotation that CreateTransformProperties sets.
        SetSlotValue(ROTATE_X, 0.0f);
        SetSlotValue(ROTATE_Y, 0.0f);
        SetSlotValue(ROTATE_Z, 1.0f);
        SetSlotValue(ROTATE_ANGLE, 0.0f);
    }
    else
    {
        if (!CheckGroup(SCALE_FIRST, SCALE_COUNT))
            return;
        if (pApp != nullptr)
            pApp->PushUndo(this, "reset scaling", false);
        SetSlotValue(SCALE_X, 1.0f);
        SetSlotValue(SCALE_Y, 1.0f);
        SetSlotValue(SCALE_Z, 1.0f);
        SetSlotValue(SCALE_UNIFORM, 1.0f);
    }
    // The slots were written directly, not through the setters, so the mark is needed here.
    // OnTransformChanged is not called until ComputeMatrix next rebuilds the matrix.
    MarkMatrixDirty();
}
