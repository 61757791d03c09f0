// A mesh force's collision skin and the collision tests growing branches run
// against it.

#include "forces/CForceObject.h"

#include "ZelAxisAngle.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assets/CAssets.h"
#include "forces/PlaneFromNormalAndPoint.h"
#include "geometry/OctreeRayHit.h"
#include "node/ForceModel.h"
#include "node/NodeSkinVertexNoBlend.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

namespace
{

// Adds up the matrix's three axis vectors weighted by x, y and z. Elements 12 to 14 are not read,
// so a translation in m has no effect on the result.
ZelVector3 RotateVector(const ZelMatrix4& m, const ZelVector3& v)
{
    return v.x * ZelVector3::Load(m.m_af) + v.y * ZelVector3::Load(m.m_af + 4) + v.z * ZelVector3::Load(m.m_af + 8);
}

// Degrees between two directions; 0 when either has no length.
float AngleBetween(const ZelVector3& a, const ZelVector3& b)
{
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    // Rounding can push the quotient of two parallel vectors slightly past 1, where acos returns
    // NaN; the clamp keeps it within acos's range.
    const float fCos = std::max(-1.0f, std::min(1.0f, Dot(a, b) / fLengths));
    return std::acos(fCos) * 57.295776f;
}

// The direction from P that reaches the plane at distance fStep from P,
// heading toward vToward's foot on the plane.
ZelVector3 StepOntoPlane(const SForcePlane& plane, const ZelVector3& vP, const ZelVector3& vToward, float fStep)
{
    const ZelVector3 vPp = plane.Project(vP);
    const ZelVector3 vL = Normalised(plane.Project(vToward) - vPp);
    const float fOff = Length(vP - vPp);
    // P, its foot on the plane and the target form a right triangle with fStep as the long side.
    // With a step of 5 and P 3 off the plane, the target lies 4 along the plane from the foot.
    // fabs keeps the root real when the plane is farther away than the step.
    const float fR = std::sqrt(std::fabs(fStep * fStep - fOff * fOff));
    return Normalised(vPp + vL * fR - vP);
}

} // namespace

// Builds the skin the collision tests run against from the mesh's first LOD, with its vertices
// already placed, so the tests need no matrix of their own. DrawInView calls it while the rebuild
// flag is set, and OnMeshAssetChanged calls it directly.
void CForceObject::RebuildCollisionSkin()
{
    if (m_nCachedType != kMesh)
        return;
    m_bMeshIsCollection = false;
    const int nMeshId = m_props.m_pMesh->GetInt();
    if (nMeshId == 0)
    {
        m_rebuild.m_bRebuildCollisionSkin = false;
        return;
    }
    // With no model, or no asset for the id, the flag is left as it was, so a pending rebuild is
    // tried again at the next draw.
    if (m_pTreeModel == nullptr)
        return;
    CAssets& assets = m_pTreeModel->GetAssets();
    const SMeshAsset* pMesh = assets.GetMesh(nMeshId);
    if (pMesh == nullptr)
        return;

    const SMeshLod& lod = pMesh->Lods[0];
    // These casts would wrap on a huge mesh. The test below compares the full sizes first, and ||
    // stops there, so neither resize call is given a wrapped count.
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(lod.Vertices.size());
    const std::uint32_t uiIndices = static_cast<std::uint32_t>(lod.Indices.size());
    // A mesh no skin can hold leaves nothing to collide with, rather than
    // being written past the skin.
    if (lod.Vertices.size() > UINT32_MAX || lod.Indices.size() > UINT32_MAX ||
        !m_cCollisionSkin.ResizeVertices(uiVertices) || !m_cCollisionSkin.ResizeIndices(uiIndices))
    {
        ZelPrintf(&GetHostServices(), "<warning> force '%s' has a mesh too large to collide with.\n", GetName());
        m_cCollisionSkin.FreeAll();
        // Clearing the flag keeps the failed build and its warning from repeating at every draw.
        m_rebuild.m_bRebuildCollisionSkin = false;
        return;
    }
    std::copy(lod.Indices.begin(), lod.Indices.end(), m_cCollisionSkin.GetIndices());
    m_bMeshIsCollection = pMesh->Collection;

    // A collection's geometry is gathered in model space already.
    ZelMatrix4 matPlace;
    matPlace.SetIdentity();
    if (!m_bMeshIsCollection)
        GetMatrix(matPlace);
    // Directions are turned by a matrix holding the rotation alone, so nothing else that GetMatrix
    // puts into matPlace can shift or stretch them.
    ZelMatrix4 matRotation;
    matRotation.SetIdentity();
    matRotation.RotateAxisAngle(GetRotation());

    ZelBox box;
    NodeSkinVertex* pVertices = m_cCollisionSkin.GetVertices();
    NodeSkinVertexExtra* pExtras = m_cCollisionSkin.GetExtras();
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        const SMeshVertex& source = lod.Vertices[i];
        // OrigScale is applied in the mesh's own space, before the placement; the other way round
        // it would scale the force's position too.
        const ZelVector3 vPosition = matPlace.TransformPoint(source.Position * lod.OrigScale);
        NodeSkinVertex& vertex = pVertices[i];
        CopyMeshVertex(source, RotateVector(matRotation, source.Normal), RotateVector(matRotation, source.Binormal),
                       RotateVector(matRotation, source.Tangent), vPosition, vertex);
        pExtras[i].m_afAmbientOcclusion[0] = 0.0f;
        pExtras[i].m_afAmbientOcclusion[1] = 0.0f;
        pExtras[i].m_afAmbientOcclusion[2] = 0.0f;
        pExtras[i].m_afAmbientOcclusion[3] = 1.0f;
        std::fill(pExtras[i].m_afBaseUSpan, pExtras[i].m_afBaseUSpan + 2, 0.0f);
        std::fill(pExtras[i].m_afDetailUSpan, pExtras[i].m_afDetailUSpan + 2, 0.0f);
        pExtras[i].m_nBoneId = 0;
        pExtras[i].m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
        pExtras[i].m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
        // The box takes the placed position, not the source one, because the octree is built over
        // the vertices as stored in the skin. It is complete only after the loop.
        box.GrowToContain(vPosition);
    }

    m_cCollisionSkin.BuildPlaneCache();
    m_rebuild.m_bRebuildCollisionSkin = false;
    m_cCollisionSkin.BuildOctree(GetHostServices(), box);
    m_cCollisionSkin.ApplyAmbientOcclusion(true, false, false);
}

void CForceObject::CopyMeshVertex(const SMeshVertex& source, const ZelVector3& vNormal, const ZelVector3& vTangent,
                                  const ZelVector3& vBinormal, const ZelVector3& vPosition, NodeSkinVertex& vertex)
{
    // The skin's tangent is the direction U grows in, which a mesh vertex
    // stores as its binormal; the caller hands the vectors already swapped.
    vPosition.Store(vertex.m_afPosition);
    vPosition.Store(vertex.m_afLodPosition);
    vertex.m_afTexCoord[0] = source.TexCoords[0];
    vertex.m_afTexCoord[1] = source.TexCoords[1];
    vTangent.Store(vertex.m_afTangent);
    vBinormal.Store(vertex.m_afBinormal);
    vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
    vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
    vNormal.Store(vertex.m_afNormal);
    // A mesh carries no wind; float 31 too, or fresh storage would reach the
    // exports and the wind shading undefined.
    vertex.m_afWindNonBranch[0] = vertex.m_afWindNonBranch[1] = vertex.m_fWindNonBranchZ = 0.0f;
    ClearBlend(vertex);
    std::fill(vertex.m_afWindBranch, vertex.m_afWindBranch + 4, 0.0f);
}

// Rebuilds at once instead of raising the flag, and only for the mesh this force uses now; changes
// to other meshes are ignored.
void CForceObject::OnMeshAssetChanged(int nMeshId)
{
    if (m_nCachedType == kMesh && nMeshId == m_props.m_pMesh->GetInt())
        RebuildCollisionSkin();
}

// Does not look at whether the force is enabled. TestCollision checks that itself, so a disabled
// force can answer true here and still report no collision.
bool CForceObject::AreCollisionsOn() const
{
    return m_nCachedType == kMesh && m_nCollideAction != kCollideNone;
}

// Picks the test for the collide action. Only the obstruct test can change vDirection, and only it
// uses vDirectionBefore, fClearance and fGrown; the other tests just report a result.
int CForceObject::TestCollision(const ZelVector3& vDirectionBefore, const ZelVector3& vPosition,
                                ZelVector3& vDirection, float fStep, float fClearance, float fStopDistance,
                                float fGrown) const
{
    if (m_nCollideAction == kCollideNone || !m_evaluation.m_bCachedEnabled)
        return kCollisionNone;
    switch (m_nCollideAction)
    {
    case kCollideObstruct:
        return TestObstruct(vDirectionBefore, vPosition, vDirection, fStep, fClearance, fGrown);
    case kCollidePrune:
        return TestPrune(vPosition, vDirection, fStep);
    case kCollideStop:
        return TestStop(vPosition, vDirection, fStep, fStopDistance);
    case kCollideDestroy:
        // Destroying has the same trigger as stopping, so the stop test runs and only its result
        // code is swapped.
        return TestStop(vPosition, vDirection, fStep, fStopDistance) == kStopResult ? kDestroyResult : kCollisionNone;
    default:
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - '%s']Invalid collision type.\n", GetName());
        return kCollisionNone;
    }
}

// Looks for the skin twice: along the ray, and then around the step's end, which catches surfaces
// beside the path that the ray misses. With a step of 2, a hit at 1.5 prunes, and so does an end
// point 1 away from a surface on its side.
int CForceObject::TestPrune(const ZelVector3& vPosition, const ZelVector3& vDirection, float fStep) const
{
    float fHit = 0.0f;
    if (m_cCollisionSkin.IntersectSegment(vPosition, vDirection, fHit) && fHit < fStep)
        return kPruneResult;
    ZelVector3 vClosest;
    float fDistance = 0.0f;
    const ZelVector3 vAhead = vPosition + vDirection * fStep;
    if (m_cCollisionSkin.FindClosestPoint(GetHostServices(), vAhead, vClosest, fDistance) >= 0 && fDistance < fStep)
        return kPruneResult;
    return kCollisionNone;
}

int CForceObject::TestStop(const ZelVector3& vPosition, const ZelVector3& vDirection, float fStep,
                           float fStopDistance) const
{
    float fHit = 0.0f;
    if (m_cCollisionSkin.IntersectSegment(vPosition, vDirection, fHit) && (fHit < fStopDistance || fHit < fStep))
        return kStopResult;
    ZelVector3 vClosest;
    float fDistance = 0.0f;
    const ZelVector3 vAhead = vPosition + vDirection * fStep;
    if (m_cCollisionSkin.FindClosestPoint(GetHostServices(), vAhead, vClosest, fDistance) >= 0 &&
        fDistance < fStopDistance)
        return kStopResult;
    return kCollisionNone;
}

// Turns vDirection in up to n - 1 ray rounds, then corrects it once more for the surface nearest
// the step's end. vDirection keeps its turned value whatever is returned, even when the result
// comes from the give-up action.
int CForceObject::TestObstruct(const ZelVector3& vBefore, const ZelVector3& vPosition, ZelVector3& vDirection,
                               float fStep, float fClearance, float fGrown) const
{
    const int n = m_evaluation.m_nCachedMaxIterations;
    int i = 1;
    bool bDeflected = false;
    // Each round turns the step away from every surface it would come within
    // the clearance of; later rounds lean more toward the surfaces' normals.
    std::vector<OctreeRayHit> hits;
    while (n > 1)
    {
        hits.clear();
        m_cCollisionSkin.RayCastAll(vPosition, vDirection, hits);
        // The sums below count on a new ZelVector3 being zero, and both must start afresh in each
        // round.
        ZelVector3 vCandidates, vNormals;
        int k = 0;
        for (const OctreeRayHit& hit : hits)
        {
            // With a step of 2 and a clearance of 0.5, a hit at 2.4 counts and one at 2.6 is
            // ignored.
            if (hit.m_fDistance >= fStep + fClearance)
                continue;
            const ZelVector3 vNr = ZelVector3::Load(hit.m_afNormal);
            const ZelVector3 vHit = ZelVector3::Load(hit.m_afPosition);
            // The plane is the surface moved out along its normal by the clearance, so the step is
            // aimed at a point beside the surface, not on it.
            const SForcePlane plane = PlaneFromNormalAndPoint(vNr, vHit + vNr * fClearance);
            vCandidates += StepOntoPlane(plane, vPosition, vHit, fStep);
            vNormals += vNr;
            ++k;
        }
        if (k == 0)
            break;
        const float fInv = 1.0f / static_cast<float>(k);
        const ZelVector3 vDa = Normalised(vCandidates * fInv);
        const ZelVector3 vNa = Normalised(vNormals * fInv);
        // The share of the normals grows by 1/n a round. With n = 4 the rounds use 0, 0.25 and
        // 0.5, and then i reaches 4 and the loop ends.
        vDirection = Normalised(vDa + (vNa - vDa) * (static_cast<float>(i - 1) / static_cast<float>(n)));
        bDeflected = true;
        if (++i >= n)
            break;
    }

    const ZelVector3 vEnd = vPosition + vDirection * fStep;
    ZelVector3 vClosest;
    float fDistance = 0.0f;
    if (m_cCollisionSkin.FindClosestPoint(GetHostServices(), vEnd, vClosest, fDistance) >= 0 && fDistance < fClearance)
    {
        const ZelVector3 vM = Normalised(vEnd - vClosest);
        const SForcePlane plane = PlaneFromNormalAndPoint(vM, vClosest + vM * fClearance);
        const ZelVector3 vV = StepOntoPlane(plane, vPosition, vClosest, fStep);
        // The correction fades in with growth: at an obstruction distance of 10, a branch grown
        // 2.5 takes a quarter of it and one grown 10 or more takes all. A distance of 0 means full
        // strength at once and avoids dividing by zero.
        const float fWeight = m_evaluation.m_fCachedObstructionDistance == 0.0f
                                  ? 1.0f
                                  : std::max(0.0f, std::min(1.0f, fGrown / m_evaluation.m_fCachedObstructionDistance));
        vDirection = Normalised(vDirection + (vV - vDirection) * fWeight);
    }
    else if (!bDeflected)
        return kCollisionNone;

    // i equal to n means the rounds ran out, which counts as giving up even if the last turn
    // cleared the surface. The allowed angle is stored as a fraction of 180 degrees, so 0.25
    // permits a turn of up to 45.
    if (i != n && AngleBetween(vBefore, vDirection) <= m_evaluation.m_fCachedMaxAngle * 180.0f)
        return kCollisionDeflected;
    return GiveUpResult(m_evaluation.m_nCachedGiveUpAction);
}

// Maps the give-up action to a result code; an action without a case of its own counts as no
// collision.
int CForceObject::GiveUpResult(int nAction)
{
    switch (nAction)
    {
    case kGiveUpPrune:
        return kPruneResult;
    case kGiveUpStop:
        return kStopResult;
    case kGiveUpDestroy:
        return kDestroyResult;
    default:
        return kCollisionNone;
    }
}
