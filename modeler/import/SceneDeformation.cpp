/*
 * Moves a working copy of a mesh's points to their place at a given time. DeformedScenePoints
 * starts from the stored points and either takes positions from an active vertex cache or adds
 * blend shapes and then skins. Skinning gathers weighted cluster transforms per point, as
 * matrices, dual quaternions or a mix of both, and applies the result to each point once at the
 * end. Blend shapes read the stack passed as nLayer while skinning reads node transforms through
 * scene.CurrentStack, so both must name the same stack for one animation to drive the whole
 * result.
 */
#include "import/SceneDeformation.h"

#include "ZelDualQuaternion.h"
#include "import/SImportedScene.h"
#include "import/SceneEvaluation.h"
#include "import/SceneTime.h"

#include <algorithm>

namespace
{
ZelVector3d ToDouble(const ZelVector3& v)
{
    return ZelVector3d(v.x, v.y, v.z);
}

// The cache's sample at the time; null when it has none.
const std::vector<float>* CacheSample(const SSceneVertexCache& cache, double dSeconds)
{
    // Takes the last sample at or before the time, without interpolating, so Times must ascend.
    // With times 0, 0.5 and 1, a time of 0.7 gives the sample at 0.5; a time before the first
    // gives the first, and one past the end holds the last.
    const size_t nSamples = std::min(cache.Times.size(), cache.Samples.size());
    if (nSamples == 0)
        return nullptr;
    const size_t nNext = static_cast<size_t>(
        std::upper_bound(cache.Times.begin(), cache.Times.begin() + static_cast<std::ptrdiff_t>(nSamples), dSeconds) -
        cache.Times.begin());
    return &cache.Samples[nNext == 0 ? 0 : nNext - 1];
}

// The influence of one channel at weight w on point j: the target the
// weight reaches minus the incoming point. False when the channel adds
// nothing at this weight.
bool ChannelTarget(const SSceneBlendChannel& channel, double w, size_t j, const ZelVector3d& src,
                   ZelVector3d& influence)
{
    const size_t n = std::min(channel.Targets.size(), channel.FullWeights.size());
    // The negated comparison refuses a NaN weight along with zero and negative ones.
    if (n == 0 || !(w > 0.0))
        return false;
    const std::vector<double>& F = channel.FullWeights;
    auto point = [&](size_t k, ZelVector3d& out) {
        // A target may hold fewer points than the mesh; for a point past its end the channel adds
        // nothing.
        if (j >= channel.Targets[k].size())
            return false;
        out = ToDouble(channel.Targets[k][j]);
        return true;
    };
    ZelVector3d target;
    if (w <= F[0])
    {
        if (!point(0, target))
            return false;
        // One target: the weight is a percentage of the full move.
        const double dShare = n == 1 ? w * 0.01 : w / F[0];
        // With one target, a weight of 25 moves the point a quarter of the way. With full weights
        // 50 and 100, a weight of 20 goes 20 / 50 = 0.4 of the way to the first target.
        influence = (target - src) * dShare;
        return true;
    }
    for (size_t k = 0; k + 1 < n; ++k)
    {
        // Full weights must ascend: passing over each segment that ends below w means w lies above
        // F[k] once a segment is taken, which keeps u in (0, 1].
        if (w > F[k + 1])
            continue;
        ZelVector3d lower, upper;
        if (!point(k, lower) || !point(k + 1, upper))
            return false;
        const double dSpan = F[k + 1] - F[k];
        const double u = dSpan > 0.0 ? (w - F[k]) / dSpan : 1.0;
        // With full weights 50 and 100 and w = 75, u is 0.5 and the channel aims midway between
        // the two targets. Subtracting the incoming point turns that position into an offset the
        // caller can add.
        influence = lower + (upper - lower) * u - src;
        return true;
    }
    return false; // beyond the last full weight
}

SceneLinkMode FirstLinkMode(const SSceneMesh& mesh)
{
    // The first cluster of the skins, in order, sets the mode for all.
    for (const SSceneSkin& skin : mesh.Skins)
    {
        if (!skin.Clusters.empty())
            return skin.Clusters.front().Mode;
    }
    // Reached only when no skin has a cluster.
    return SceneLinkMode::Normalize;
}

// Filters the entries of a cluster's index and weight lists; nPoint is written only when the
// result is true. The caller must keep nIndex below the length of the shorter list, as it is not
// checked here.
bool ValidWeight(size_t nIndex, double w, const std::vector<int>& indices, size_t nPoints, size_t& nPoint)
{
    if (indices[nIndex] < 0 || static_cast<size_t>(indices[nIndex]) >= nPoints || w == 0.0)
        return false;
    nPoint = static_cast<size_t>(indices[nIndex]);
    return true;
}

void SkinLinear(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points)
{
    const SceneLinkMode eMode = FirstLinkMode(mesh);
    const size_t nPoints = points.size();
    const ZelAffineMatrix zero = ZelAffineMatrix() * 0.0;
    // Additive multiplies its influences together, so it cannot start from zero; the other modes
    // sum theirs, so they must.
    std::vector<ZelAffineMatrix> accumulated(nPoints, eMode == SceneLinkMode::Additive ? ZelAffineMatrix() : zero);
    std::vector<double> weightSums(nPoints, 0.0);
    for (const SSceneSkin& skin : mesh.Skins)
    {
        for (const SSceneCluster& cluster : skin.Clusters)
        {
            // An unlinked cluster adds neither transform nor weight, so in Normalize mode the
            // remaining weights fill its share.
            if (cluster.LinkNode < 0)
                continue;
            const ZelAffineMatrix M = ComputeClusterTransform(scene, meshGlobal, nMeshNode, cluster, llTime);
            const size_t nCount = std::min(cluster.Indices.size(), cluster.Weights.size());
            for (size_t i = 0; i < nCount; ++i)
            {
                const double w = cluster.Weights[i];
                size_t k = 0;
                if (!ValidWeight(i, w, cluster.Indices, nPoints, k))
                    continue;
                ZelAffineMatrix influence = M * w;
                if (eMode == SceneLinkMode::Additive)
                {
                    // Mixes in the identity for the part of the weight not used: at w = 0.25 the
                    // matrix is a quarter of M plus 0.75 on the diagonal, so a partial weight
                    // gives a partial move.
                    for (int d = 0; d < 4; ++d)
                        influence.At(d, d) += 1.0 - w;
                    // The new influence goes on the left, so each cluster acts on the result of
                    // those before it and the cluster order matters.
                    accumulated[k] = influence * accumulated[k];
                    // Here the sum is only a mark that the point was touched, so that the zero
                    // test below does not skip it.
                    weightSums[k] = 1.0;
                }
                else
                {
                    accumulated[k] = accumulated[k] + influence;
                    weightSums[k] += w;
                }
            }
        }
    }
    for (size_t k = 0; k < nPoints; ++k)
    {
        const double dSum = weightSums[k];
        // A point with no usable weight keeps its incoming position, which also keeps the division
        // below away from zero.
        if (dSum == 0.0)
            continue;
        // For weights 0.5 and 0.3 the sum is 0.8: Normalize divides the result by 0.8, TotalOne
        // adds 0.2 of the incoming point, and Additive uses the transformed point as it is.
        ZelVector3d p = accumulated[k].MultT(points[k]);
        if (eMode == SceneLinkMode::Normalize)
            p = p * (1.0 / dSum);
        else if (eMode == SceneLinkMode::TotalOne)
            p += points[k] * (1.0 - dSum);
        points[k] = p;
    }
}

// Blends cluster transforms as dual quaternions. A normalised blend is still a rigid motion, which
// avoids the collapse that averaged matrices show at strongly twisted joints.
void SkinDualQuaternion(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                        const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points)
{
    const SceneLinkMode eMode = FirstLinkMode(mesh);
    const size_t nPoints = points.size();
    std::vector<ZelDualQuaternion> accumulated(nPoints);
    std::vector<double> weightSums(nPoints, 0.0);
    for (const SSceneSkin& skin : mesh.Skins)
    {
        for (const SSceneCluster& cluster : skin.Clusters)
        {
            if (cluster.LinkNode < 0)
                continue;
            const ZelDualQuaternion D(ComputeClusterTransform(scene, meshGlobal, nMeshNode, cluster, llTime));
            const size_t nCount = std::min(cluster.Indices.size(), cluster.Weights.size());
            for (size_t i = 0; i < nCount; ++i)
            {
                const double w = cluster.Weights[i];
                size_t k = 0;
                if (!ValidWeight(i, w, cluster.Indices, nPoints, k))
                    continue;
                const ZelDualQuaternion influence = D * w;
                if (eMode == SceneLinkMode::Additive)
                {
                    accumulated[k] = influence;
                    weightSums[k] = 1.0;
                    continue;
                }
                // Influences on the far side of the sum's rotation are
                // subtracted, so that the blend takes the shorter arc.
                if (accumulated[k].RealDot(D) >= 0.0)
                    accumulated[k] += influence;
                else
                    accumulated[k] -= influence;
                weightSums[k] += w;
            }
        }
    }
    for (size_t k = 0; k < nPoints; ++k)
    {
        const double dSum = weightSums[k];
        // When the blend cannot be normalised there is no usable transform, so the point stays
        // where it was.
        if (dSum == 0.0 || !accumulated[k].Normalize())
            continue;
        // Normalising already takes out the weight sum: the result is the
        // full blended transform of the point.
        const ZelVector3d p = accumulated[k].Deform(points[k]);
        // TotalOne still honours a sum short of one: at 0.8 the point goes 0.8 of the way from its
        // incoming position to p.
        if (eMode == SceneLinkMode::TotalOne)
            points[k] = p * dSum + points[k] * (1.0 - dSum);
        else
            points[k] = p;
    }
}

// Guards skinning in DeformedScenePoints. Without this test, a Blend skin that has blend weights
// but no clusters would overwrite the blend shape results with the stored points.
bool HasClusters(const SSceneMesh& mesh)
{
    for (const SSceneSkin& skin : mesh.Skins)
    {
        if (!skin.Clusters.empty())
            return true;
    }
    return false;
}

bool HasShapes(const SSceneMesh& mesh)
{
    for (const SSceneBlendShape& shape : mesh.BlendShapes)
    {
        for (const SSceneBlendChannel& channel : shape.Channels)
        {
            if (!channel.Targets.empty())
                return true;
        }
    }
    return false;
}

// The node's own geometric offset is not part of this matrix; NodeOffset supplies it where a
// product needs it.
ZelAffineMatrix NodeGlobal(const SImportedScene& scene, int nNode, int64_t llTime)
{
    return ZelAffineMatrix(EvaluateNodeGlobalMatrix(scene, nNode, llTime));
}

ZelAffineMatrix NodeOffset(const SImportedScene& scene, int nNode)
{
    return ZelAffineMatrix(GeometricOffsetMatrix(scene, nNode));
}
} // namespace

void ApplyVertexCache(const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points)
{
    if (mesh.VertexCaches.empty())
        return;
    const SSceneVertexCache& cache = mesh.VertexCaches.front();
    if (cache.Type != SceneCacheType::Positions)
        return;
    // One triple per point: caches stored per polygon corner are not used.
    const std::vector<float>* pLength = CacheSample(cache, 0.0);
    // The sample at time zero decides whether the layout fits, and the match must be exact: 8
    // points need 24 floats.
    if (pLength == nullptr || pLength->size() != 3 * points.size())
        return;
    const std::vector<float>* pSample = CacheSample(cache, SceneTime::ToSeconds(llTime));
    // A longer sample is accepted and its excess ignored; a shorter one would be read past its end
    // below.
    if (pSample == nullptr || pSample->size() < 3 * points.size())
        return;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = ZelVector3d((*pSample)[3 * i], (*pSample)[3 * i + 1], (*pSample)[3 * i + 2]);
}

void ApplyBlendShapes(const SSceneMesh& mesh, int64_t llTime, int nLayer, std::vector<ZelVector3d>& points)
{
    if (nLayer < 0)
        return;
    const double dSeconds = SceneTime::ToSeconds(llTime);
    // Writing into points directly would shrink later influences. For a point at 0 and two
    // single-target channels aiming at 10 with weight 50, each adds 5 and the result is 10; in
    // place, the second would add only 2.5.
    std::vector<ZelVector3d> dst = points;
    for (const SSceneBlendShape& shape : mesh.BlendShapes)
    {
        for (const SSceneBlendChannel& channel : shape.Channels)
        {
            // A channel without a curve on the layer adds nothing; its static
            // weight is not used.
            if (static_cast<size_t>(nLayer) >= channel.StackWeights.size() ||
                channel.StackWeights[static_cast<size_t>(nLayer)].IsEmpty())
                continue;
            const double w = channel.StackWeights[static_cast<size_t>(nLayer)].Evaluate(dSeconds);
            for (size_t j = 0; j < points.size(); ++j)
            {
                ZelVector3d influence;
                if (ChannelTarget(channel, w, j, points[j], influence))
                    dst[j] += influence;
            }
        }
    }
    points = std::move(dst);
}

ZelAffineMatrix ComputeClusterTransform(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                                        const SSceneCluster& cluster, int64_t llTime)
{
    // The mesh's bind transform with its geometric offset, to pair with meshGlobal, which carries
    // the same offset.
    const ZelAffineMatrix referenceInit = cluster.Transform * NodeOffset(scene, nMeshNode);
    const ZelAffineMatrix linkGlobal = NodeGlobal(scene, cluster.LinkNode, llTime);
    // With an associate model, the link's motion is measured relative to that model instead of the
    // mesh, so meshGlobal plays no part in this branch.
    if (cluster.Mode == SceneLinkMode::Additive && cluster.AssociateModel >= 0)
    {
        const ZelAffineMatrix associateInit =
            cluster.TransformAssociateModel * NodeOffset(scene, cluster.AssociateModel);
        const ZelAffineMatrix linkInit = cluster.TransformLink * NodeOffset(scene, cluster.LinkNode);
        return referenceInit.Inverse() * associateInit * NodeGlobal(scene, cluster.AssociateModel, llTime).Inverse() *
               linkGlobal * linkInit.Inverse() * referenceInit;
    }
    // Read from the right: mesh space to the bind pose, into the link's space, out through the
    // link's current pose, and back into the mesh's current space. A mesh and link that move
    // together cancel out, so the motion is not applied twice.
    return (meshGlobal.Inverse() * linkGlobal) * (cluster.TransformLink.Inverse() * referenceInit);
}

void ApplySkinDeformers(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                        const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points)
{
    if (mesh.Skins.empty())
        return;
    const SSceneSkin& first = mesh.Skins.front();
    // The first skin's type picks the method for all skins, since both skinning functions walk the
    // whole list.
    switch (first.Type)
    {
    case SceneSkinning::Rigid:
    case SceneSkinning::Linear:
        SkinLinear(scene, meshGlobal, nMeshNode, mesh, llTime, points);
        break;
    case SceneSkinning::DualQuaternion:
        SkinDualQuaternion(scene, meshGlobal, nMeshNode, mesh, llTime, points);
        break;
    case SceneSkinning::Blend:
    {
        // Both methods start from the stored points; a point with a blend
        // weight takes no blend shape influence.
        std::vector<ZelVector3d> linear(mesh.Points.size()), dualQuaternion;
        std::transform(mesh.Points.begin(), mesh.Points.end(), linear.begin(), ToDouble);
        dualQuaternion = linear;
        SkinLinear(scene, meshGlobal, nMeshNode, mesh, llTime, linear);
        SkinDualQuaternion(scene, meshGlobal, nMeshNode, mesh, llTime, dualQuaternion);
        // Points beyond the blend weights keep their incoming position, blend shapes included.
        const size_t nCount = std::min({first.BlendWeights.size(), points.size(), linear.size()});
        for (size_t k = 0; k < nCount; ++k)
        {
            // A weight of 0 is fully linear and 1 fully dual quaternion: with b = 0.25, a linear 4
            // and a dual quaternion 8 give 5.
            const double b = first.BlendWeights[k];
            points[k] = dualQuaternion[k] * b + linear[k] * (1.0 - b);
        }
        break;
    }
    }
}

std::vector<ZelVector3d> DeformedScenePoints(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal,
                                             int nMeshNode, const SSceneMesh& mesh, int64_t llTime, int nLayer)
{
    std::vector<ZelVector3d> points(mesh.Points.size());
    std::transform(mesh.Points.begin(), mesh.Points.end(), points.begin(), ToDouble);
    // An active cache ends the work even when ApplyVertexCache turns it down; the stored points
    // are then returned without shapes or skinning.
    if (!mesh.VertexCaches.empty() && mesh.VertexCaches.front().Active)
    {
        ApplyVertexCache(mesh, llTime, points);
        return points;
    }
    // Shapes go first because their targets are compared with unskinned points; after skinning,
    // the differences would include the skin's motion.
    if (HasShapes(mesh))
        ApplyBlendShapes(mesh, llTime, nLayer, points);
    if (HasClusters(mesh))
        ApplySkinDeformers(scene, meshGlobal, nMeshNode, mesh, llTime, points);
    return points;
}
