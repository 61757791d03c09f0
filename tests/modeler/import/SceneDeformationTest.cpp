// Deformation of imported mesh points on hand-made records: vertex caches,
// blend shapes (single and in-between targets) and skins in every link mode
// and skinning type.

#include "import/SImportedScene.h"
#include "import/SceneDeformation.h"
#include "import/SceneTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kEps = 1.0e-9;

// Elements 12 to 14 hold the translation; the rest stays identity.
ZelMatrix4 FloatTranslation(float x, float y, float z)
{
    ZelMatrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// A quarter turn about Z.
ZelMatrix4 QuarterTurn()
{
    ZelMatrix4 m;
    m[0] = 0.0f;
    // Elements 0 to 2 are the image of the X axis and 4 to 6 that of the Y axis: (1, 0, 0) goes to
    // (0, 1, 0) and (0, 2, 1) to (-2, 0, 1).
    m[1] = 1.0f;
    m[4] = -1.0f;
    m[5] = 0.0f;
    return m;
}

SSceneCurve Constant(float fValue)
{
    SSceneCurve curve;
    curve.Times = {0.0};
    curve.Values = {fValue};
    return curve;
}

// A channel with one target that moves every point by dz along Z, its
// weight constant on stack 0.
SSceneBlendChannel LiftChannel(const std::vector<ZelVector3>& points, float dz, float fWeight)
{
    SSceneBlendChannel channel;
    channel.FullWeights = {100.0};
    std::vector<ZelVector3> target = points;
    for (ZelVector3& p : target)
        p.z += dz;
    // A target stores whole positions and not offsets, so it starts as a copy of the points and
    // has to have as many.
    channel.Targets = {target};
    channel.StackWeights = {Constant(fWeight)};
    return channel;
}

// Whole point set as one cluster of the given bone and weight.
SSceneCluster Cluster(int nBone, double dWeight, SceneLinkMode eMode, size_t nPoints)
{
    // The bind matrices keep their defaults, which stand for a bind at the origin. Whatever
    // placement the bone has in the scene is therefore its full motion.
    SSceneCluster cluster;
    cluster.LinkNode = nBone;
    cluster.Mode = eMode;
    // Indices and weights are filled in step, one pair for each point. A count of 0 gives an empty
    // cluster for a case to fill by hand.
    for (size_t i = 0; i < nPoints; ++i)
    {
        cluster.Indices.push_back(static_cast<int>(i));
        cluster.Weights.push_back(dWeight);
    }
    return cluster;
}

// Root (the mesh's node, identity) with bones: 1 moved to (0, 0, 10), 2 a
// quarter turn about Z, 3 at rest, 4 at (0, 0, 6); all bound at the origin.
struct SFixture
{
    SImportedScene scene;
    SSceneMesh mesh;

    SFixture()
    {
        const ZelMatrix4 locals[] = {ZelMatrix4(), FloatTranslation(0, 0, 10), QuarterTurn(), ZelMatrix4(),
                                     FloatTranslation(0, 0, 6)};
        for (size_t i = 0; i < 5; ++i)
        {
            SSceneNode node;
            node.Name = "node" + std::to_string(i);
            node.Parent = i == 0 ? -1 : 0;
            node.Steps.push_back(SSceneTransformStep{"Local", locals[i]});
            // The root is appended at the end of the first pass, so Nodes[0] exists from the
            // second pass on. The child index is written before its node is appended, and is right
            // because node i always lands at position i.
            if (i > 0)
                scene.Nodes[0].Children.push_back(static_cast<int>(i));
            scene.Nodes.push_back(node);
        }
        mesh.Points = {ZelVector3(1, 0, 0), ZelVector3(0, 2, 1)};
    }
    // Appends a skin and returns a reference into the mesh's list, so the reference is to be used
    // before another skin is added.
    SSceneSkin& Skin(SceneSkinning eType)
    {
        mesh.Skins.emplace_back();
        mesh.Skins.back().Type = eType;
        return mesh.Skins.back();
    }
};

// One row of the table: a change to a fresh fixture, the animation layer to evaluate, and the
// points expected from it.
struct SCase
{
    const char* m_pName;
    std::function<void(SFixture&)> m_setup;
    int m_nLayer;
    std::vector<ZelVector3d> m_expected;
};

// Sine and cosine of 45 degrees, the angle halfway into a quarter turn.
const double kRoot = std::sqrt(0.5);
} // namespace

// Runs each row through DeformedScenePoints, which applies the deformers in turn: an active cache
// takes the place of everything else, otherwise blend shapes act first and skins on their result.
TEST(SceneDeformation, DeformersMovePointsAsTabled)
{
    const std::vector<ZelVector3d> kStored = {ZelVector3d(1, 0, 0), ZelVector3d(0, 2, 1)};
    auto lifted = [](double dz) { return std::vector<ZelVector3d>{ZelVector3d(1, 0, dz), ZelVector3d(0, 2, 1 + dz)}; };
    // A cache of positions for both points, a blend shape lifting by 1 and a
    // skin lifting by 10: only the cache may act when it is active.
    auto allDeformers = [](SceneCacheType eType, size_t nFloats, bool bActive) {
        // The inner functions capture by value, because they run from the table long after the
        // parameters of the outer call are gone.
        return [=](SFixture& f) {
            SSceneVertexCache cache;
            cache.Active = bActive;
            cache.Type = eType;
            cache.Times = {0.0};
            // Two points need 6 floats. With 9 the sample does not match the point count and is
            // left out.
            cache.Samples = {std::vector<float>(nFloats, 7.0f)};
            f.mesh.VertexCaches = {cache};
            f.mesh.BlendShapes.resize(1);
            // The blend shape adds 1 and bone 1 adds 10, so with an inactive cache the sum of 11
            // shows that both acted.
            f.mesh.BlendShapes[0].Channels = {LiftChannel(f.mesh.Points, 1, 100)};
            f.Skin(SceneSkinning::Linear).Clusters = {Cluster(1, 1.0, SceneLinkMode::Normalize, 2)};
        };
    };
    auto blend = [](float fWeight) {
        return [=](SFixture& f) {
            // The target lifts by 2, so a weight of 50 out of 100 gives 1. Weights at or below 0
            // or above 100 leave the points alone instead of being clamped.
            f.mesh.BlendShapes.resize(1);
            f.mesh.BlendShapes[0].Channels = {LiftChannel(f.mesh.Points, 2, fWeight)};
        };
    };
    // In-between: full at 50 lifts by 1, full at 100 lifts by 3.
    auto inBetween = [](float fWeight) {
        return [=](SFixture& f) {
            SSceneBlendChannel channel = LiftChannel(f.mesh.Points, 1, fWeight);
            // Full weights and targets run in parallel, in rising order. Weight 25 is halfway from
            // the stored points to the first target, 0.5; weight 75 is halfway between the
            // targets, 1 + 0.5 * (3 - 1) = 2.
            channel.FullWeights = {50.0, 100.0};
            // The second target is taken from a throwaway channel, whose weight of 0 plays no
            // part.
            channel.Targets.push_back(LiftChannel(f.mesh.Points, 3, 0).Targets[0]);
            f.mesh.BlendShapes.resize(1);
            f.mesh.BlendShapes[0].Channels = {channel};
        };
    };
    auto skin = [](SceneSkinning eType, std::vector<SSceneCluster> clusters) {
        return [=](SFixture& f) { f.Skin(eType).Clusters = clusters; };
    };
    // Half on the resting bone, half on the quarter turn.
    const std::vector<SSceneCluster> kHalfTurn = {Cluster(3, 0.5, SceneLinkMode::Normalize, 2),
                                                  Cluster(2, 0.5, SceneLinkMode::Normalize, 2)};
    // The plain average of both results: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0), which is only
    // 0.71 from the axis instead of 1. The second point averages (0, 2, 1) and (-2, 0, 1).
    const std::vector<ZelVector3d> kLinearHalfTurn = {ZelVector3d(0.5, 0.5, 0), ZelVector3d(-1, 1, 1)};
    // The blended motion is itself a rotation, by 45 degrees, so both points keep their distance
    // of 1 and 2 from the axis.
    const std::vector<ZelVector3d> kRigidHalfTurn = {ZelVector3d(kRoot, kRoot, 0),
                                                     ZelVector3d(-2 * kRoot, 2 * kRoot, 1)};

    // The link mode decides what a weight sum other than 1 means. Normalize divides by the sum, so
    // a lone 0.5 moves the full 10. Total-one leaves the rest of the point at its place: 0.25 * 10
    // = 2.5. Additive adds the weighted motion: 0.5 * 10 = 5. In the last row the first cluster
    // sets total-one for both; normalizing the two equal weights would give 5 instead of 2.5.
    // Layer 1 has no curve and -1 means no stack, and blend shapes rest in both cases.
    const SCase kCases[] = {
        {"active position cache replaces the points, nothing else acts",
         allDeformers(SceneCacheType::Positions, 6, true), 0, {ZelVector3d(7, 7, 7), ZelVector3d(7, 7, 7)}},
        {"cache of normals: nothing", allDeformers(SceneCacheType::Normals, 6, true), 0, kStored},
        {"cache per corner: nothing", allDeformers(SceneCacheType::Positions, 9, true), 0, kStored},
        {"inactive cache: blend shape and skin act", allDeformers(SceneCacheType::Positions, 6, false), 0,
         lifted(11)},
        {"blend at 50 of 100: halfway", blend(50), 0, lifted(1)},
        {"blend at 100: the target", blend(100), 0, lifted(2)},
        {"blend at 0: nothing", blend(0), 0, kStored},
        {"blend at -5: nothing", blend(-5), 0, kStored},
        {"blend at 150: nothing", blend(150), 0, kStored},
        {"blend without a curve on the layer: nothing", blend(50), 1, kStored},
        {"blend without a stack: nothing", blend(50), -1, kStored},
        {"two channels add", [](SFixture& f) {
             f.mesh.BlendShapes.resize(1);
             // Each channel adds its own offset from the stored points, so the lifts of 1 and 2
             // make 3.
             f.mesh.BlendShapes[0].Channels = {LiftChannel(f.mesh.Points, 1, 100), LiftChannel(f.mesh.Points, 2, 100)};
         }, 0, lifted(3)},
        {"in-between at 25: half the first target", inBetween(25), 0, lifted(0.5)},
        {"in-between at 50: the first target", inBetween(50), 0, lifted(1)},
        {"in-between at 75: between the targets", inBetween(75), 0, lifted(2)},
        {"in-between at 100: the last target", inBetween(100), 0, lifted(3)},
        {"in-between beyond the last: nothing", inBetween(120), 0, kStored},
        {"linear normalize, weight 0.5: the cluster's position",
         skin(SceneSkinning::Linear, {Cluster(1, 0.5, SceneLinkMode::Normalize, 2)}), 0, lifted(10)},
        {"rigid skins linearly", skin(SceneSkinning::Rigid, {Cluster(1, 0.5, SceneLinkMode::Normalize, 2)}), 0,
         lifted(10)},
        {"linear total-one, weight 0.25", skin(SceneSkinning::Linear, {Cluster(1, 0.25, SceneLinkMode::TotalOne, 2)}),
         0, lifted(2.5)},
        {"linear additive, weight 0.5", skin(SceneSkinning::Linear, {Cluster(1, 0.5, SceneLinkMode::Additive, 2)}), 0,
         lifted(5)},
        {"linear blend of two bones shrinks the turn", skin(SceneSkinning::Linear, kHalfTurn), 0, kLinearHalfTurn},
        {"dual quaternion blend of two bones keeps the radius", skin(SceneSkinning::DualQuaternion, kHalfTurn), 0,
         kRigidHalfTurn},
        {"dual quaternion, normalize, weight 0.5", skin(SceneSkinning::DualQuaternion,
                                                        {Cluster(1, 0.5, SceneLinkMode::Normalize, 2)}), 0, lifted(10)},
        {"dual quaternion total-one, weight 0.25",
         skin(SceneSkinning::DualQuaternion, {Cluster(1, 0.25, SceneLinkMode::TotalOne, 2)}), 0, lifted(2.5)},
        {"dual quaternion additive", skin(SceneSkinning::DualQuaternion, {Cluster(1, 1.0, SceneLinkMode::Additive, 2)}),
         0, lifted(10)},
        {"blend skinning: weight 1 dual quaternion, 0 linear; blend shapes ignored", [&](SFixture& f) {
             // The blend shape would lift by 2, but the expected heights are the unlifted 0 and 1:
             // this type of skin starts again from the stored points.
             blend(100)(f);
             SSceneSkin& s = f.Skin(SceneSkinning::Blend);
             s.Clusters = kHalfTurn;
             // There is one weight for each point: the first is skinned wholly by dual
             // quaternions, the second wholly linearly.
             s.BlendWeights = {1.0, 0.0, 0.5}; // the entry beyond the points is ignored
         }, 0, {kRigidHalfTurn[0], kLinearHalfTurn[1]}},
        {"blend skinning: points without a blend weight keep the blend shape", [&](SFixture& f) {
             blend(100)(f);
             SSceneSkin& s = f.Skin(SceneSkinning::Blend);
             s.Clusters = kHalfTurn;
             // The list ends after the first point, so the second is not skinned and keeps the
             // blend shape's height, 1 + 2 = 3.
             s.BlendWeights = {1.0};
         }, 0, {kRigidHalfTurn[0], ZelVector3d(0, 2, 3)}},
        {"cluster indices beyond the points and zero weights are ignored", [](SFixture& f) {
             SSceneCluster cluster = Cluster(1, 1.0, SceneLinkMode::Normalize, 0);
             // Index 2 is the first one past the two points and -1 lies before them. Index 1 is
             // valid but has weight 0, so only point 0 moves.
             cluster.Indices = {2, -1, 0, 1};
             cluster.Weights = {1.0, 1.0, 1.0, 0.0};
             f.Skin(SceneSkinning::Linear).Clusters = {cluster};
         }, 0, {ZelVector3d(1, 0, 10), ZelVector3d(0, 2, 1)}},
        {"cluster without a link node: nothing",
         skin(SceneSkinning::Linear, {Cluster(-1, 1.0, SceneLinkMode::Normalize, 2)}), 0, kStored},
        {"the first cluster's mode holds for all", skin(SceneSkinning::Linear,
                                                       {Cluster(1, 0.25, SceneLinkMode::TotalOne, 2),
                                                        Cluster(3, 0.25, SceneLinkMode::Normalize, 2)}),
         0, lifted(2.5)},
    };
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Every case gets its own fixture, since the set-ups add skins and blend shapes that would
        // otherwise pile up.
        SFixture f;
        c.m_setup(f);
        // The mesh sits on node 0 with an identity global matrix, so the results can be read
        // directly as positions in the scene.
        const std::vector<ZelVector3d> points = DeformedScenePoints(f.scene, ZelAffineMatrix(), 0, f.mesh, 0, c.m_nLayer);
        // The sizes have to agree before the loop, which indexes the expected points by the actual
        // count.
        ASSERT_EQ(points.size(), c.m_expected.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_NEAR(points[i].x, c.m_expected[i].x, kEps) << i;
            EXPECT_NEAR(points[i].y, c.m_expected[i].y, kEps) << i;
            EXPECT_NEAR(points[i].z, c.m_expected[i].z, kEps) << i;
        }
    }
}

// The cache sample follows the time: the last one at or before it.
TEST(SceneDeformation, VertexCacheReadsTheSampleAtTheTime)
{
    SSceneMesh mesh;
    mesh.Points = {ZelVector3(0, 0, 0)};
    SSceneVertexCache cache;
    cache.Times = {0.0, 1.0};
    // Each sample holds three floats, for the mesh's single point.
    cache.Samples = {{1, 1, 1}, {2, 2, 2}};
    mesh.VertexCaches = {cache};
    // Samples are not interpolated: at half a second the value is still 1 and not 1.5. A time
    // before the first sample takes the first one.
    for (const auto& [llTicks, dExpected] :
         {std::pair<int64_t, double>{0, 1.0}, {SceneTime::kTicksPerSecond / 2, 1.0}, {SceneTime::kTicksPerSecond, 2.0},
          {-SceneTime::kTicksPerSecond, 1.0}})
    {
        std::vector<ZelVector3d> points = {ZelVector3d(0, 0, 0)};
        ApplyVertexCache(mesh, llTicks, points);
        EXPECT_EQ(points[0].y, dExpected) << llTicks;
    }
}

// Bind matrices: at the bind pose a cluster moves nothing, whatever the
// mesh's and the bone's placement; an additive cluster with an associate
// model moves by the link's motion relative to the associate model's.
TEST(SceneDeformation, ClusterTransformsStartFromTheBindPose)
{
    SFixture f;
    // Mesh node placed at (3, 0, 0) with a geometric offset up 1; bone 1 at
    // (0, 0, 10), bound there.
    f.scene.Nodes[0].Steps[0].Static = FloatTranslation(3, 0, 0);
    f.scene.Nodes[0].GeometricOffset = FloatTranslation(0, 0, 1);
    // The mesh's global matrix already contains the geometric offset: (3, 0, 0) plus (0, 0, 1).
    const ZelAffineMatrix meshGlobal = ZelAffineMatrix::Translation(3, 0, 1);
    SSceneCluster cluster = Cluster(1, 1.0, SceneLinkMode::Normalize, 2);
    // The bind matrix of the mesh is given without the geometric offset, so the function has to
    // account for the offset itself; otherwise a shift of 1 along Z would remain at the bind pose.
    cluster.Transform = ZelAffineMatrix::Translation(3, 0, 0);
    // Bone 1 is a child of the mesh's node, so its global position is (3, 0, 0) + (0, 0, 10),
    // equal to this bind position.
    cluster.TransformLink = ZelAffineMatrix::Translation(3, 0, 10);
    const ZelAffineMatrix atBind = ComputeClusterTransform(f.scene, meshGlobal, 0, cluster, 0);
    // Indices divisible by 5 are the diagonal of the 4 by 4 matrix, so this compares with
    // identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(atBind[i], i % 5 == 0 ? 1.0 : 0.0, kEps) << i;

    // Associate model (node 4) now at (0, 0, 6), bound at (0, 0, 4); link
    // (node 1) at (0, 0, 10), bound at the origin: 4 + 10 - 6 = 8.
    SSceneCluster additive = Cluster(1, 1.0, SceneLinkMode::Additive, 2);
    additive.AssociateModel = 4;
    additive.TransformAssociateModel = ZelAffineMatrix::Translation(0, 0, 4);
    f.scene.Nodes[0].Steps[0].Static = ZelMatrix4();
    // The node and its offset go back to identity, because the link and the associate model are
    // children of this node and would inherit its shift.
    f.scene.Nodes[0].GeometricOffset = ZelMatrix4();
    // Transforming the zero vector leaves just the translation.
    const ZelVector3d moved = ComputeClusterTransform(f.scene, ZelAffineMatrix(), 0, additive, 0).MultT(ZelVector3d());
    EXPECT_NEAR(moved.z, 8.0, kEps);
    // The same cluster now goes through the whole deformation, with no blend weights, as the
    // linear type does not use them.
    f.mesh.Skins = {SSceneSkin{SceneSkinning::Linear, {additive}, {}}};
    const std::vector<ZelVector3d> points = DeformedScenePoints(f.scene, ZelAffineMatrix(), 0, f.mesh, 0, -1);
    // The second point starts at height 1 and gains the 8 from above at weight 1. The layer is -1,
    // which shows that skins act without an animation stack.
    EXPECT_NEAR(points[1].z, 9.0, kEps);
}
