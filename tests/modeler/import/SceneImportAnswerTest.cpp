// The records of a scene import cross from the reading process whole: every
// field of every record arrives as written, and bytes that are not one whole
// answer (cut short, a count beyond the bytes, bytes left over, another
// start) are refused without allocating for what they claim.

#include "import/SceneImportAnswer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every field away from its default, each value different from the others,
// so a field left out or read into its neighbour shows.
SSceneImportAnswer FilledAnswer()
{
    // Counts up in quarters, so the first value handed out is 1.25, then 1.5, 1.75 and so on.
    // Quarters are exact in a float and stay exact when widened to double, which lets the
    // comparisons below ask for plain equality instead of a tolerance.
    float f = 1.0f;
    auto next = [&f] { return f += 0.25f; };
    // The compiler may evaluate the three arguments in any order. That does no harm, because the
    // test compares what was read with what was written and never with fixed numbers.
    auto vector3 = [&] { return ZelVector3(next(), next(), next()); };
    // Two times followed by two values, so a curve whose lists are swapped or shifted by one entry
    // differs.
    auto curve = [&] { return SSceneCurve{{next(), next()}, {next(), next()}}; };
    ZelMatrix4 matrix;
    for (float& fValue : matrix.m_af)
        fValue = next();
    // This flag lies outside the sixteen floats, so it has to be set here and compared on its own.
    matrix.m_bProjective = true;
    ZelAffineMatrix affine;
    for (int i = 0; i < 16; ++i)
        affine[i] = next();

    SSceneImportAnswer answer;
    // Needed for the scene to cross at all: an answer with this flag unset arrives without its
    // records, as the refusal in the first test shows.
    answer.Read = true;
    answer.Error = "kept";
    // The empty text in the middle must keep its place, so that three warnings arrive and not two.
    answer.Warnings = {"first", "", "third"};
    SImportedScene& scene = answer.Scene;

    SSceneNode node;
    node.Name = "node";
    // Indices here and below point past the two nodes of this scene. The answer is still expected
    // to read back, so reading it does not include checking references between records.
    node.Parent = 3;
    node.Children = {4, 5};
    node.Steps = {{"step", matrix}};
    node.GeometricOffset = matrix;
    // One element is changed so that the offset differs from the step's matrix. With equal
    // matrices, one read in place of the other would go unnoticed.
    node.GeometricOffset.m_af[5] = next();
    node.Attribute = SceneAttribute::Light;
    node.Meshes = {6};
    node.Camera = 7;
    SSceneChannel channel;
    channel.Step = 8;
    channel.Positions = {{next(), vector3()}};
    channel.Rotations = {{next(), ZelQuaternion{next(), next(), next(), next()}}};
    // Two keys here against one position and one rotation, so a count taken from a neighbouring
    // list shows.
    channel.Scalings = {{next(), vector3()}, {next(), vector3()}};
    // The first stack has no channels and the second has one. If the empty list were dropped, the
    // channel would move to stack 0.
    node.StackChannels = {{}, {channel}};
    // A node of defaults comes before the filled one, so the filled node is read from the right
    // place only if every field of an untouched node is consumed too.
    scene.Nodes = {SSceneNode(), node};

    SSceneMesh mesh;
    mesh.Name = "mesh";
    mesh.Material = 9;
    mesh.Points = {vector3(), vector3()};
    mesh.Normals = {vector3(), vector3()};
    // Sets of two floats and one float: each set carries its own length, which follows neither
    // from the other set nor from the two points.
    mesh.UvSets = {{next(), next()}, {next()}};
    // The largest 32-bit index has to survive unchanged. It names no point of this mesh, which
    // reading does not object to.
    mesh.Triangles = {0, 1, 0xFFFFFFFFu};
    SSceneVertexCache cache;
    cache.Active = false;
    cache.Type = SceneCacheType::Normals;
    cache.Times = {next()};
    cache.Samples = {{next(), next()}};
    mesh.VertexCaches = {cache};
    SSceneBlendChannel blend;
    blend.Name = "blend";
    blend.FullWeights = {next()};
    blend.Targets = {{vector3()}};
    blend.StackWeights = {curve()};
    mesh.BlendShapes = {SSceneBlendShape{{blend}}};
    SSceneCluster cluster;
    cluster.LinkNode = 10;
    cluster.AssociateModel = 11;
    cluster.Mode = SceneLinkMode::TotalOne;
    cluster.Indices = {12};
    cluster.Weights = {next()};
    cluster.Transform = affine;
    // Multiples of the first matrix, so the three transforms differ from each other and a swap
    // between them shows.
    cluster.TransformLink = affine * 2.0;
    cluster.TransformAssociateModel = affine * 3.0;
    SSceneSkin skin;
    skin.Type = SceneSkinning::Blend;
    skin.Clusters = {cluster};
    skin.BlendWeights = {next()};
    mesh.Skins = {skin};
    scene.Meshes = {mesh};

    SSceneCamera camera;
    camera.Name = "camera";
    camera.Node = 13;
    camera.Target = 14;
    camera.ProjectionType = 15;
    camera.Position = vector3();
    camera.UpVector = vector3();
    camera.InterestPosition = vector3();
    camera.LookAxis = vector3();
    camera.UpAxis = vector3();
    camera.Roll = next();
    camera.ApertureMode = 16;
    // The same fifteen members are listed again in the camera comparison. A new double field
    // belongs in both lists: missing here it would cross with its default, missing there it would
    // not be compared.
    for (double* pValue :
         {&camera.FieldOfView, &camera.FieldOfViewX, &camera.FieldOfViewY, &camera.FocalLength, &camera.FilmWidth,
          &camera.FilmHeight, &camera.FilmSqueezeRatio, &camera.FilmAspectRatio, &camera.FilmOffsetX,
          &camera.FilmOffsetY, &camera.AspectWidth, &camera.AspectHeight, &camera.PixelAspectRatio,
          &camera.NearPlane, &camera.FarPlane})
        *pValue = next();
    camera.AspectRatioMode = 17;
    camera.GateFit = 18;
    // One stack with its five curves, one for each member that the comparison of
    // SSceneCameraCurves visits.
    camera.StackCurves = {{curve(), curve(), curve(), curve(), curve()}};
    scene.Cameras = {camera};
    scene.ProducerCameras = {SSceneCamera(), camera};
    // The new name is what tells this copy from the one in Cameras, so camera lists read into each
    // other show.
    scene.ProducerCameras[1].Name = "producer";

    scene.Stacks = {{"stack", next(), next()}};
    scene.TextureFiles = {"a.tga", "b.png"};
    scene.Axes = {0, -1, 2, 1, 1, -1, next()};
    scene.Switcher.Present = true;
    scene.Switcher.StackCameraIndex = {curve()};
    scene.DefaultCamera = "camera";
    scene.CurrentStack = 19;
    return answer;
}

// The comparison, field by field.
void ExpectSame(const ZelVector3& a, const ZelVector3& b)
{
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z);
}
void ExpectSame(const ZelMatrix4& a, const ZelMatrix4& b)
{
    // Compares the bits of the floats, so even a zero that changed its sign counts as a
    // difference.
    EXPECT_EQ(std::memcmp(a.m_af, b.m_af, sizeof(a.m_af)), 0);
    EXPECT_EQ(a.m_bProjective, b.m_bProjective);
}
void ExpectSame(const ZelAffineMatrix& a, const ZelAffineMatrix& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}
void ExpectSame(const SSceneCurve& a, const SSceneCurve& b)
{
    EXPECT_EQ(a.Times, b.Times);
    EXPECT_EQ(a.Values, b.Values);
}
// Lists compare element by element; defined after every element's overload.
template <class T>
void ExpectSame(const std::vector<T>& a, const std::vector<T>& b);
void ExpectSame(const SSceneVectorKey& a, const SSceneVectorKey& b)
{
    EXPECT_EQ(a.Time, b.Time);
    ExpectSame(a.Value, b.Value);
}
void ExpectSame(const SSceneRotationKey& a, const SSceneRotationKey& b)
{
    EXPECT_EQ(a.Time, b.Time);
    EXPECT_TRUE(a.Value.x == b.Value.x && a.Value.y == b.Value.y && a.Value.z == b.Value.z && a.Value.w == b.Value.w);
}
void ExpectSame(const SSceneChannel& a, const SSceneChannel& b)
{
    EXPECT_EQ(a.Step, b.Step);
    // Resolves to the list template declared above, whose body comes only after the last element
    // overload.
    ExpectSame(a.Positions, b.Positions);
    ExpectSame(a.Rotations, b.Rotations);
    ExpectSame(a.Scalings, b.Scalings);
}
void ExpectSame(const SSceneTransformStep& a, const SSceneTransformStep& b)
{
    EXPECT_EQ(a.Name, b.Name);
    ExpectSame(a.Static, b.Static);
}
void ExpectSame(const SSceneNode& a, const SSceneNode& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Parent, b.Parent);
    EXPECT_EQ(a.Children, b.Children);
    ExpectSame(a.Steps, b.Steps);
    ExpectSame(a.GeometricOffset, b.GeometricOffset);
    EXPECT_EQ(a.Attribute, b.Attribute);
    EXPECT_EQ(a.Meshes, b.Meshes);
    EXPECT_EQ(a.Camera, b.Camera);
    // The sizes must agree before the loop indexes both lists. ASSERT_EQ leaves only this function
    // when it fails, so the remaining nodes are still compared.
    ASSERT_EQ(a.StackChannels.size(), b.StackChannels.size());
    for (size_t i = 0; i < a.StackChannels.size(); ++i)
        ExpectSame(a.StackChannels[i], b.StackChannels[i]);
}
void ExpectSame(const SSceneCluster& a, const SSceneCluster& b)
{
    EXPECT_EQ(a.LinkNode, b.LinkNode);
    EXPECT_EQ(a.AssociateModel, b.AssociateModel);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.Indices, b.Indices);
    EXPECT_EQ(a.Weights, b.Weights);
    ExpectSame(a.Transform, b.Transform);
    ExpectSame(a.TransformLink, b.TransformLink);
    ExpectSame(a.TransformAssociateModel, b.TransformAssociateModel);
}
void ExpectSame(const SSceneMesh& a, const SSceneMesh& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Material, b.Material);
    ExpectSame(a.Points, b.Points);
    ExpectSame(a.Normals, b.Normals);
    EXPECT_EQ(a.UvSets, b.UvSets);
    EXPECT_EQ(a.Triangles, b.Triangles);
    // A differing count ends the comparison of this mesh here, so blend shapes and skins go
    // unreported until the caches agree. The same holds for each ASSERT_EQ further down.
    ASSERT_EQ(a.VertexCaches.size(), b.VertexCaches.size());
    for (size_t i = 0; i < a.VertexCaches.size(); ++i)
    {
        EXPECT_EQ(a.VertexCaches[i].Active, b.VertexCaches[i].Active);
        EXPECT_EQ(a.VertexCaches[i].Type, b.VertexCaches[i].Type);
        EXPECT_EQ(a.VertexCaches[i].Times, b.VertexCaches[i].Times);
        EXPECT_EQ(a.VertexCaches[i].Samples, b.VertexCaches[i].Samples);
    }
    ASSERT_EQ(a.BlendShapes.size(), b.BlendShapes.size());
    for (size_t i = 0; i < a.BlendShapes.size(); ++i)
    {
        const auto& channelsA = a.BlendShapes[i].Channels;
        const auto& channelsB = b.BlendShapes[i].Channels;
        ASSERT_EQ(channelsA.size(), channelsB.size());
        for (size_t k = 0; k < channelsA.size(); ++k)
        {
            EXPECT_EQ(channelsA[k].Name, channelsB[k].Name);
            EXPECT_EQ(channelsA[k].FullWeights, channelsB[k].FullWeights);
            ASSERT_EQ(channelsA[k].Targets.size(), channelsB[k].Targets.size());
            for (size_t t = 0; t < channelsA[k].Targets.size(); ++t)
                ExpectSame(channelsA[k].Targets[t], channelsB[k].Targets[t]);
            ExpectSame(channelsA[k].StackWeights, channelsB[k].StackWeights);
        }
    }
    ASSERT_EQ(a.Skins.size(), b.Skins.size());
    for (size_t i = 0; i < a.Skins.size(); ++i)
    {
        EXPECT_EQ(a.Skins[i].Type, b.Skins[i].Type);
        ExpectSame(a.Skins[i].Clusters, b.Skins[i].Clusters);
        EXPECT_EQ(a.Skins[i].BlendWeights, b.Skins[i].BlendWeights);
    }
}
void ExpectSame(const SSceneCameraCurves& a, const SSceneCameraCurves& b)
{
    ExpectSame(a.FieldOfView, b.FieldOfView);
    ExpectSame(a.FieldOfViewX, b.FieldOfViewX);
    ExpectSame(a.FieldOfViewY, b.FieldOfViewY);
    ExpectSame(a.FocalLength, b.FocalLength);
    ExpectSame(a.Roll, b.Roll);
}
void ExpectSame(const SSceneCamera& a, const SSceneCamera& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Node, b.Node);
    EXPECT_EQ(a.Target, b.Target);
    EXPECT_EQ(a.ProjectionType, b.ProjectionType);
    for (auto member : {&SSceneCamera::Position, &SSceneCamera::UpVector, &SSceneCamera::InterestPosition,
                        &SSceneCamera::LookAxis, &SSceneCamera::UpAxis})
        ExpectSame(a.*member, b.*member);
    EXPECT_EQ(a.Roll, b.Roll);
    EXPECT_EQ(a.ApertureMode, b.ApertureMode);
    // A failure names only the expression with the member pointer, not the field. The printed
    // value identifies it, since the filled camera holds a different number in each of these.
    for (auto member : {&SSceneCamera::FieldOfView, &SSceneCamera::FieldOfViewX, &SSceneCamera::FieldOfViewY,
                        &SSceneCamera::FocalLength, &SSceneCamera::FilmWidth, &SSceneCamera::FilmHeight,
                        &SSceneCamera::FilmSqueezeRatio, &SSceneCamera::FilmAspectRatio, &SSceneCamera::FilmOffsetX,
                        &SSceneCamera::FilmOffsetY, &SSceneCamera::AspectWidth, &SSceneCamera::AspectHeight,
                        &SSceneCamera::PixelAspectRatio, &SSceneCamera::NearPlane, &SSceneCamera::FarPlane})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.AspectRatioMode, b.AspectRatioMode);
    EXPECT_EQ(a.GateFit, b.GateFit);
    ExpectSame(a.StackCurves, b.StackCurves);
}
// The call in the body finds only overloads declared before this point, because argument-dependent
// lookup does not search the unnamed namespace. An overload for a new element type therefore has
// to go above.
template <class T>
void ExpectSame(const std::vector<T>& a, const std::vector<T>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectSame(a[i], b[i]);
}

void ExpectSame(const SImportedScene& a, const SImportedScene& b)
{
    ExpectSame(a.Nodes, b.Nodes);
    ExpectSame(a.Meshes, b.Meshes);
    ExpectSame(a.Cameras, b.Cameras);
    ASSERT_EQ(a.Stacks.size(), b.Stacks.size());
    for (size_t i = 0; i < a.Stacks.size(); ++i)
    {
        EXPECT_EQ(a.Stacks[i].Name, b.Stacks[i].Name);
        EXPECT_EQ(a.Stacks[i].Start, b.Stacks[i].Start);
        EXPECT_EQ(a.Stacks[i].Stop, b.Stacks[i].Stop);
    }
    EXPECT_EQ(a.TextureFiles, b.TextureFiles);
    for (auto member : {&SSceneAxes::UpAxis, &SSceneAxes::UpSign, &SSceneAxes::FrontAxis, &SSceneAxes::FrontSign,
                        &SSceneAxes::CoordAxis, &SSceneAxes::CoordSign})
        EXPECT_EQ(a.Axes.*member, b.Axes.*member);
    EXPECT_EQ(a.Axes.UnitScale, b.Axes.UnitScale);
    ExpectSame(a.ProducerCameras, b.ProducerCameras);
    EXPECT_EQ(a.Switcher.Present, b.Switcher.Present);
    ExpectSame(a.Switcher.StackCameraIndex, b.Switcher.StackCameraIndex);
    EXPECT_EQ(a.DefaultCamera, b.DefaultCamera);
    EXPECT_EQ(a.CurrentStack, b.CurrentStack);
}
} // namespace

TEST(SceneImportAnswer, EveryFieldOfEveryRecordArrivesAsWritten)
{
    const SSceneImportAnswer written = FilledAnswer();
    SSceneImportAnswer read;
    // Stops the test on failure, since comparing an answer that was never filled would only add
    // noise.
    ASSERT_TRUE(ReadSceneImportAnswer(WriteSceneImportAnswer(written), read));
    EXPECT_TRUE(read.Read);
    EXPECT_EQ(read.Error, written.Error);
    EXPECT_EQ(read.Warnings, written.Warnings);
    ExpectSame(read.Scene, written.Scene);

    // A refusal carries its message and warnings, and no records.
    SSceneImportAnswer refusal;
    refusal.Error = "the file claims too much";
    refusal.Warnings = {"seen"};
    // Records are added on purpose while Read stays unset, so the empty list expected at the end
    // proves they were left out.
    refusal.Scene.Nodes.resize(2);
    SSceneImportAnswer readRefusal;
    ASSERT_TRUE(ReadSceneImportAnswer(WriteSceneImportAnswer(refusal), readRefusal));
    EXPECT_FALSE(readRefusal.Read);
    EXPECT_EQ(readRefusal.Error, refusal.Error);
    EXPECT_EQ(readRefusal.Warnings, refusal.Warnings);
    EXPECT_TRUE(readRefusal.Scene.Nodes.empty());
}

TEST(SceneImportAnswer, BytesThatAreNotOneWholeAnswerAreRefusedAndChangeNothing)
{
    const std::string strBytes = WriteSceneImportAnswer(FilledAnswer());
    SSceneImportAnswer kept;
    kept.Error = "before";
    // Each attempt starts from a fresh copy of the kept answer. The old error text and the empty
    // node list then show whether a failed reading wrote anything into it.
    auto expectRefused = [&kept](const std::string& strDamaged) {
        SSceneImportAnswer answer = kept;
        EXPECT_FALSE(ReadSceneImportAnswer(strDamaged, answer));
        EXPECT_EQ(answer.Error, "before");
        EXPECT_TRUE(answer.Scene.Nodes.empty());
    };
    // Cuts at every length from 0, no bytes at all, to one byte short of the whole, so the end
    // falls inside each count, text and number once. The full length is left out because it is the
    // valid answer.
    for (size_t nCut = 0; nCut < strBytes.size(); ++nCut)
    {
        SCOPED_TRACE(nCut);
        expectRefused(strBytes.substr(0, nCut));
    }
    // All fields read correctly here; only a check that nothing follows the last one can refuse
    // these bytes.
    expectRefused(strBytes + '\0');
    std::string strOtherStart = strBytes;
    // Works as damage only as long as the real start mark does not begin with this letter.
    strOtherStart[0] = 'W';
    expectRefused(strOtherStart);
    // The error text's length, after the start mark and the read flag, claims
    // far more than the bytes hold: refused before anything is allocated.
    std::string strHugeCount = strBytes;
    const uint64_t nHuge = uint64_t{1} << 62;
    // Offset 9 is where the eight-byte length of the error text begins; it held 4 for "kept" and
    // now holds 2 to the power of 62. The offset has to move along if anything before that text
    // changes size, or the damage lands in another field.
    std::memcpy(strHugeCount.data() + 9, &nHuge, sizeof(nHuge));
    expectRefused(strHugeCount);
}
