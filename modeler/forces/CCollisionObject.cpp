/*
 * Holds a sphere or capsule as editable properties plus a transform, and derives bounds, plain
 * shape data and draw requests from them. Property edits arrive in UpdateFromProperties, which
 * refreshes the bounds and the height's editability. SetShape and GetShape convert between end
 * points and the stored form, where the matrix gives the direction of a capsule and the height
 * property its length. Both draw passes ask IsDrawn first, fill a renderer shape and hand over the
 * same quadric, which the destructor gives back through ReleaseDisplayResources.
 */
#include "forces/CCollisionObject.h"

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "forces/SceneDrawPass.h"
#include "node/ForceModel.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace
{
const float kDefaultRadius = 5.0f;
const float kDefaultHeight = 10.0f;
const float kMinimumHeight = 0.1f;
// Below this squared length a cross product gives no usable direction.
const float kTinySquared = 1e-12f;

bool Changed(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->IsChanged();
}
} // namespace

// Gives a usable reference with or without a model, so callers need no null test.
HostServices& CCollisionObject::GetHostServices() const
{
    if (m_pTreeModel != nullptr)
        return m_pTreeModel->GetHostServices();
    return UnownedHostServices();
}

CCollisionObject::CCollisionObject(ForceModel* pTreeModel) : m_pTreeModel(pTreeModel)
{
    m_pType = CreateProperty("Collision object:Type", ZEL_TYPE_INTEGER, true);
    m_pRadius = CreateProperty("Collision object:Radius", ZEL_TYPE_REAL, true);
    m_pHeight = CreateProperty("Collision object:Height", ZEL_TYPE_REAL, true);
    m_pUserData = CreateProperty("Collision object:User data", ZEL_TYPE_STRING, true);
    m_pUserData->SetBasic(false);
    // The last flag leaves out the scale group, so translation, rotation and the shape properties
    // describe the whole placement.
    CreateTransformProperties(true, true, false);
    for (TransformSlot eSlot : {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
    {
        if (ZelProperty* pProperty = GetTransformProperty(eSlot))
            pProperty->SetBasic(false);
    }
    // Names and values pair by position: the stored integer is the enum value that IsCapsule
    // compares.
    m_pType->SetOptions({"Sphere", "Capsule"}, {kSphere, kCapsule});
    m_pHeight->SetClamp(kMinimumHeight, FLT_MAX);
    m_pRadius->SetFloat(kDefaultRadius);
    m_pHeight->SetFloat(kDefaultHeight);
    // Bounds and editability come up to date now, quietly.
    UpdateProperties();
    // Called directly because UpdateFromProperties recomputes the bounds only when a property is
    // flagged as changed.
    UpdateBounds();
}

CCollisionObject::~CCollisionObject()
{
    ReleaseDisplayResources();
}

ZelGuid CCollisionObject::GetClassId() const
{
    return ZelGuid{{0x46FD4ED5u, 0x4FB3642Fu, 0x0F394484u, 0x66D4BE96u}};
}

const char* CCollisionObject::GetTypeName() const
{
    return "Collision";
}

void CCollisionObject::SetSelected(bool bSelected)
{
    ZelDisplayObject::SetSelected(bSelected);
    // Deselecting leaves the hidden state alone, so an object shown by selection stays visible
    // afterwards.
    if (bSelected)
        SetHidden(false);
}

bool CCollisionObject::IsPropertyEnabled(ZelProperty* pProperty) const
{
    (void)pProperty;
    return true;
}

void CCollisionObject::UpdateFromProperties()
{
    ZelDisplayObject::UpdateFromProperties();
    // The transform is not tested here because the bounds are in the object's own frame.
    if (Changed(m_pType) || Changed(m_pRadius) || Changed(m_pHeight))
        UpdateBounds();
    // Switching to a sphere only disables the height; nothing here resets its value.
    m_pHeight->SetEnabled(IsCapsule());
    GetHostServices().RequestViewUpdate();
}

void CCollisionObject::UpdateBounds()
{
    const float fRadius = GetRadius();
    // With radius 5 and height 10 a sphere spans z from -5 to 5 and a capsule from -5 to 15, as
    // its far cap sits beyond the end of the axis.
    float fMinZ = -fRadius;
    float fMaxZ = fRadius;
    if (IsCapsule())
    {
        fMaxZ = fRadius + GetHeight();
        // A strongly negative height turns the range over: radius 1 and height -3 give -1 and -2,
        // swapped to run from -2 to -1.
        if (fMaxZ < fMinZ)
            std::swap(fMinZ, fMaxZ);
    }
    SetBounds(ZelBox(-fRadius, -fRadius, fMinZ, fRadius, fRadius, fMaxZ));
}

bool CCollisionObject::IsCapsule() const
{
    return m_pType->GetInt() == kCapsule;
}

float CCollisionObject::GetRadius() const
{
    return static_cast<float>(m_pRadius->GetFloat());
}

float CCollisionObject::GetHeight() const
{
    return static_cast<float>(m_pHeight->GetFloat());
}

void CCollisionObject::SetUserData(const std::string& strUserData)
{
    m_pUserData->SetString(strUserData);
}

void CCollisionObject::GetShape(ZelVector3& vFirst, float& fRadius, bool& bCapsule, ZelVector3& vSecond,
                                std::string& strUserData) const
{
    fRadius = GetRadius();
    strUserData = m_pUserData->GetString();
    bCapsule = IsCapsule();
    // The placement from the properties themselves (no scale group), so a
    // const object answers without touching its matrix cache.
    vFirst = GetTranslation();
    // Set before the early return, so a sphere's caller also gets a defined second point.
    vSecond = vFirst;
    if (!bCapsule)
        return;
    ZelMatrix4 rotation;
    rotation.RotateAxisAngle(GetRotation());
    // Elements 8 to 10 are the third row, which is local +z after rotation. Unrotated, a start of
    // (1, 2, 3) and a height of 10 give an end of (1, 2, 13).
    vSecond = vFirst + ZelVector3::Load(rotation.Data() + 8) * GetHeight();
}

ZelMatrix4 CCollisionObject::CapsuleMatrix(const ZelVector3& vStart, const ZelVector3& vEnd)
{
    ZelVector3 vAxis = vEnd - vStart;
    // A zero vector has no direction to normalise, so this replacement must come before the next
    // step.
    if (LengthSquared(vAxis) == 0.0f)
        vAxis = ZelVector3(0.0f, 0.0f, 1.0f);
    vAxis = Normalised(vAxis);
    // Row 0 across the axis (from X, or from Y for an axis along X), row 1 =
    // axis x row 0, so row 0 x row 1 is the axis: a proper rotation.
    ZelVector3 vSide = Cross(vAxis, ZelVector3(1.0f, 0.0f, 0.0f));
    if (LengthSquared(vSide) < kTinySquared)
        vSide = Cross(vAxis, ZelVector3(0.0f, 1.0f, 0.0f));
    vSide = Normalised(vSide);
    // For an axis of +z the side is (0, 1, 0) and this gives (-1, 0, 0); their cross product is +z
    // again, which keeps the frame right-handed.
    ZelVector3 vUp = Cross(vAxis, vSide);
    ZelMatrix4 matrix;
    vSide.Store(&matrix[0]);
    vUp.Store(&matrix[4]);
    vAxis.Store(&matrix[8]);
    matrix.Orthonormalize();
    // Written after Orthonormalize, so that step works on the rotation before the start point is
    // in the matrix.
    vStart.Store(&matrix[12]);
    return matrix;
}

int CCollisionObject::CapsuleStacks(float fHeight, float fRadius)
{
    const int kMaxStacks = 1000;
    // The negated test also catches a NaN radius, which a plain "<= 0" would let through.
    if (!(fRadius > 0.0f))
        return 1;
    // Comes to three stacks per radius of height: height 10 and radius 5 give 6.
    const float fStacks = fHeight * 12.0f / fRadius * 0.25f;
    // Catches large, infinite and NaN results before the cast, which is undefined for values an
    // int cannot hold. Height 10 and radius 0.01 give 3000, cut to 1000.
    if (!(fStacks < static_cast<float>(kMaxStacks)))
        return kMaxStacks;
    return std::max(1, static_cast<int>(fStacks));
}

void CCollisionObject::SetShape(const ZelVector3& vStart, float fRadius, bool bCapsule, const ZelVector3& vEnd)
{
    m_pRadius->SetFloat(fRadius);
    m_pType->SetInt(bCapsule ? kCapsule : kSphere);
    // vEnd is not read for a sphere, and the height property keeps its former value.
    if (!bCapsule)
    {
        ZelMatrix4 matrix;
        vStart.Store(&matrix[12]);
        SetMatrix(matrix);
        return;
    }
    // The matrix carries only the direction, so the length goes into the property. From the origin
    // to (0, 3, 4) the height is 5 and the axis (0, 0.6, 0.8).
    m_pHeight->SetFloat(Distance(vStart, vEnd));
    SetMatrix(CapsuleMatrix(vStart, vEnd));
}

// The rotation stays as it is. A factor of 2 turns radius 5, height 10 and position (1, 0, 0) into
// 10, 20 and (2, 0, 0).
void CCollisionObject::ScaleBy(float fFactor)
{
    m_pRadius->SetFloat(GetRadius() * fFactor);
    m_pHeight->SetFloat(GetHeight() * fFactor);
    SetTranslation(GetTranslation() * fFactor);
}

// --- drawing ----------------------------------------------------------------------------------

bool CCollisionObject::IsDrawn() const
{
    if (IsHidden())
        return false;
    HostServices& host = GetHostServices();
    if (host.IsRenderingScreenshot())
        return false;
    // Without a model the mode counts as 0, which is drawn.
    const int nMode = m_pTreeModel != nullptr ? m_pTreeModel->GetRenderMode() : 0;
    return nMode != 1 && nMode != 6 && nMode != 7;
}

void CCollisionObject::FillShape(CollisionShapeRenderer::Shape& shape, bool bSimplified)
{
    shape.m_bCapsule = m_pType->GetInt() != kSphere;
    shape.m_fRadius = GetRadius();
    shape.m_fHeight = GetHeight();
    shape.m_nStacks = CapsuleStacks(shape.m_fHeight, shape.m_fRadius);
    shape.m_color = IsSelected() ? ZelRgba(1.0f, 1.0f, 0.0f, 1.0f) : ZelRgba(0.86f, 0.49f, 0.86f, 1.0f);
    shape.m_bSimplified = bSimplified;
    ZelMatrix4 placement;
    GetMatrix(placement);
    placement.Multiply(shape.m_matPlace, GetLocalMatrix());
}

void CCollisionObject::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)pContext;
    if (!bCulled)
        DrawWireframe(SceneDrawPass());
}

void CCollisionObject::DrawWireframe(const SceneDrawPass& pass)
{
    if (!IsDrawn())
        return;
    CollisionShapeRenderer* pRenderer = CollisionShapeRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    CollisionShapeRenderer::Shape shape;
    FillShape(shape, pass.m_bSimplified);
    pRenderer->DrawWireframe(shape, m_pQuadric);
    // The simplified pass stands in while the camera moves: the full one follows.
    if (pass.m_bSimplified)
    {
        GetHostServices().RequestRedraw();
    }
}

// Ignores the pass: the shape is filled in full detail even during a simplified pass, and no
// further redraw is requested.
void CCollisionObject::DrawShaded(const SceneDrawPass& pass)
{
    (void)pass;
    if (!IsDrawn())
        return;
    CollisionShapeRenderer* pRenderer = CollisionShapeRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    CollisionShapeRenderer::Shape shape;
    FillShape(shape, false);
    pRenderer->DrawShaded(shape, m_pQuadric);
}

void CCollisionObject::ReleaseDisplayResources()
{
    // Null means there is no quadric to give back.
    if (m_pQuadric == nullptr)
        return;
    if (CollisionShapeRenderer* pRenderer = CollisionShapeRenderer::Get())
        pRenderer->ReleaseQuadric(m_pQuadric);
}
