/*
 * Measures the scene and derives the clipping distances, the icon distance and the box and
 * directions a view is framed with. ComputeSceneBounds supplies a box of the kind FrameAll takes,
 * while FrameSelection gathers its own from the selected objects; both choose their directions
 * through FindReferenceObject. ClipPlanes::Apply and ApplyIconValues copy values into the render
 * contexts, so a change reaches the views only when they are called again.
 */
#include "view/SceneFraming.h"

#include "model/RenderContext.h"

#include "ZelDisplayObject.h"
#include "ZelMatrix4.h"

#include <algorithm>

namespace SceneFraming
{
namespace
{
constexpr float FLAT_WIDENING = 0.1f;
constexpr float NEAR_PER_DIAGONAL = 0.001f;
constexpr float FAR_PER_DIAGONAL = 12.0f;
// An empty scene is framed on its default box this many times as large.
constexpr float EMPTY_SCENE_GROWTH = 5.0f;

float Diagonal(const ZelBox& box)
{
    return Length(box.m_vMax - box.m_vMin);
}

float ExtentSum(const ZelBox& box)
{
    // A sum instead of a volume lets flat objects compete: a 4 by 3 by 0 box counts 7, where its
    // volume would be 0.
    const ZelVector3 extent = box.m_vMax - box.m_vMin;
    return extent.x + extent.y + extent.z;
}

void Store(const ZelVector3& v, float afOut[3])
{
    v.Store(afOut);
}

// The direction turned by the rotation part of the matrix.
ZelVector3 Rotate(const ZelMatrix4& matrix, const ZelVector3& v)
{
    // Each component scales one axis of the matrix, stored four floats apart. The translation at
    // m_af + 12 is left out because a direction has no position.
    return v.x * ZelVector3::Load(matrix.m_af) + v.y * ZelVector3::Load(matrix.m_af + 4) +
           v.z * ZelVector3::Load(matrix.m_af + 8);
}
} // namespace

void ClipPlanes::FollowBox(const ZelBox& box)
{
    // The default box measures 40 by 40 by 55, a diagonal of about 78.9, which gives near 0.079
    // and far 947. The ratio of far to near stays 12000 for any box with a diagonal above 0,
    // before the scales are applied.
    const float fDiagonal = Diagonal(box);
    m_fAutoNear = NEAR_PER_DIAGONAL * fDiagonal;
    m_fAutoFar = FAR_PER_DIAGONAL * fDiagonal;
}

void ClipPlanes::Apply(RenderContext* const apViews[], int nCount) const
{
    for (int i = 0; i < nCount; ++i)
    {
        RenderContext* pView = apViews[i];
        pView->m_bAutoClip = m_bAutomatic ? 1 : 0;
        pView->m_fNear = m_bAutomatic ? m_fNearScale * m_fAutoNear : m_fManualNear;
        pView->m_fFar = m_bAutomatic ? m_fFarScale * m_fAutoFar : m_fManualFar;
    }
}

ZelBox DefaultSceneBounds()
{
    return ZelBox(-20.0f, -20.0f, -5.0f, 20.0f, 20.0f, 50.0f);
}

ZelBox ComputeSceneBounds(const std::vector<ZelDisplayObject*>& scene, const ZelDisplayObject* pModel)
{
    ZelBox box;
    for (ZelDisplayObject* pObject : scene)
    {
        if (pObject == pModel)
        {
            if (pObject->GetBounds().IsValid())
                box.Union(pObject->GetBounds());
            continue;
        }
        ZelMatrix4 parent;
        pObject->GetTransformedBounds(box, parent, false);
    }
    // This test has to come before the widening, which would otherwise work on the limits of a box
    // that holds nothing.
    if (!box.IsValid())
        return DefaultSceneBounds();
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // Steps through x, y and z by pointer, which relies on the three floats lying next to each
        // other in ZelVector3. A box flat at z = 0 ends up from -0.1 to 0.1.
        float* pMin = &box.m_vMin.x + nAxis;
        float* pMax = &box.m_vMax.x + nAxis;
        if (*pMin == *pMax)
        {
            *pMin -= FLAT_WIDENING;
            *pMax += FLAT_WIDENING;
        }
    }
    return box;
}

ZelDisplayObject* FindReferenceObject(const std::vector<ZelDisplayObject*>& objects)
{
    ZelDisplayObject* pReference = nullptr;
    float fLargest = 0.0f;
    for (ZelDisplayObject* pObject : objects)
    {
        if (!pObject->IncludeInBounds() || !pObject->GetBounds().IsValid())
            continue;
        const float fSum = ExtentSum(pObject->GetBounds());
        // Starting from 0 with a strict comparison, the earlier of two equal objects wins and a
        // box shrunk to a point is never chosen.
        if (fSum > fLargest)
        {
            fLargest = fSum;
            pReference = pObject;
        }
    }
    return pReference;
}

Framing FrameAll(const std::vector<ZelDisplayObject*>& scene, const ZelBox& sceneBounds)
{
    Framing framing;
    framing.m_box = sceneBounds;
    // These two perpendicular directions remain when the scene is empty or no object qualifies as
    // reference. They are stored without being normalised, unlike those derived from a reference
    // object.
    ZelVector3 right(1.0f, -1.0f, 0.0f);
    ZelVector3 up(0.25f, 0.25f, 1.0f);

    std::vector<ZelDisplayObject*> objects;
    for (ZelDisplayObject* pObject : scene)
        pObject->CollectDescendants(objects, false);
    // Emptiness is judged by the collected descendants, not by the scene list itself, which may
    // hold entries that contribute nothing.
    if (objects.empty())
    {
        const ZelVector3 centre = (sceneBounds.m_vMin + sceneBounds.m_vMax) * 0.5f;
        // Half of five times the extent: the default box, 40 wide in x, becomes -100 to 100, and
        // in z it goes from -5 to 50 to -115 to 160.
        const ZelVector3 half = (sceneBounds.m_vMax - sceneBounds.m_vMin) * (0.5f * EMPTY_SCENE_GROWTH);
        framing.m_box.m_vMin = centre - half;
        framing.m_box.m_vMax = centre + half;
    }
    else if (const ZelDisplayObject* pReference = FindReferenceObject(objects))
    {
        ZelVector3 preferredRight;
        ZelVector3 preferredUp;
        pReference->GetPreferredView(preferredRight, preferredUp);
        // Only the height of the preferred right vector counts: the view keeps
        // looking in from the front right corner.
        right = ZelVector3(1.0f, -1.0f, preferredRight.z);
        const ZelVector3 extent = sceneBounds.m_vMax - sceneBounds.m_vMin;
        const float fScale = 0.1f * std::max({extent.x, extent.y, extent.z});
        right = Normalised(right * fScale);
        // The common scale cancels out in the normalising, so the factor 20 on z is what shapes
        // the result: a preferred up of (0, 1, 1) turns into the direction (0, 1, 20), almost
        // straight up.
        up = Normalised(ZelVector3(preferredUp.x * fScale, preferredUp.y * fScale, preferredUp.z * fScale * 20.0f));
    }
    Store(right, framing.m_afRight);
    Store(up, framing.m_afUp);
    return framing;
}

bool FrameSelection(const std::vector<ZelDisplayObject*>& scene, const ZelBox* pModelSelection, Framing& framing)
{
    std::vector<ZelDisplayObject*> selected;
    for (ZelDisplayObject* pObject : scene)
        pObject->CollectSelected(selected);
    ZelBox box;
    for (ZelDisplayObject* pObject : selected)
    {
        const ZelBox world = pObject->GetWorldBounds(false);
        if (world.IsValid())
            box.Union(world);
    }
    if (pModelSelection != nullptr && pModelSelection->IsValid())
        box.Union(*pModelSelection);
    if (!box.IsValid())
        return false;

    // Used as they are when no selected object can serve as reference, for example when only
    // geometry of the model is selected.
    ZelVector3 right(1.0f, 0.0f, 0.0f);
    ZelVector3 up(0.0f, 1.0f, 2.0f);
    if (const ZelDisplayObject* pReference = FindReferenceObject(selected))
    {
        pReference->GetPreferredView(right, up);
        const ZelMatrix4 world = selected.front()->GetLocalMatrix();
        right = Normalised(Rotate(world, right));
        up = Normalised(Rotate(world, up));
    }
    framing.m_box = box;
    Store(right, framing.m_afRight);
    Store(up, framing.m_afUp);
    return true;
}

void ApplyIconValues(int nMode, float fScale, float fAutoFar, RenderContext* const apViews[], int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        apViews[i]->m_nIconMode = nMode;
        apViews[i]->m_fIconScale = fScale;
        // An automatic far distance of 947 with a scale of 2 gives an icon distance of about 18.9.
        apViews[i]->m_fIconDistance = fAutoFar * 0.01f * fScale;
    }
}
} // namespace SceneFraming
