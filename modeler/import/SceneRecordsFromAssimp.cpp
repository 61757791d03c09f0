/*
 * Converts a scene read by the Assimp library into the importer's own records. BuildSceneRecords
 * runs the steps in the order they depend on: nodes first, because meshes, cameras and animations
 * look them up by name; then meshes, whose blend channels the animation step fills with curves.
 * Records refer to each other by index into the scene's lists, with -1 for none, so node and mesh
 * numbers must not shift once they are handed out. On the way times become seconds, angles degrees
 * and morph weights percentages.
 */
#include "import/SceneRecordsFromAssimp.h"

#include "import/ProducerCameras.h"
#include "import/SImportedScene.h"
#include "import/SceneAxisConversion.h"
#include "import/SceneCameraOptics.h"

#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace
{
// The library splits an FBX node's transform into helper nodes named
// "<node>_$AssimpFbx$_<part>" above the node (and, for the geometric parts,
// inverse helpers below it that undo them for the children).
constexpr const char* kHelperMarker = "_$AssimpFbx$_";

ZelMatrix4 ToMatrix(const aiMatrix4x4& m)
{
    // aiMatrix4x4 is row-major (a1..a4 the first row); ZelMatrix4 column-major.
    ZelMatrix4 out;
    const float aRows[4][4] = {{m.a1, m.a2, m.a3, m.a4}, {m.b1, m.b2, m.b3, m.b4},
                               {m.c1, m.c2, m.c3, m.c4}, {m.d1, m.d2, m.d3, m.d4}};
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = aRows[r][c];
    }
    // Writing through At fills only the floats, so the flag is set by hand: it is true unless the
    // bottom row is exactly 0, 0, 0, 1.
    out.m_bProjective = m.d1 != 0.0f || m.d2 != 0.0f || m.d3 != 0.0f || m.d4 != 1.0f;
    return out;
}

ZelVector3 ToVector(const aiVector3D& v)
{
    return ZelVector3(v.x, v.y, v.z);
}

// The metadata value as an int, when the key holds a number.
bool MetaInt(const aiMetadata* pMeta, const char* pKey, int& nOut)
{
    if (pMeta == nullptr)
        return false;
    int32_t nValue = 0;
    if (pMeta->Get(pKey, nValue))
    {
        nOut = nValue;
        return true;
    }
    return false;
}

// Takes a float, double or 32-bit integer entry and widens it to double, where the library's typed
// Get refuses an entry stored as another type. On false dOut is untouched, so the caller's default
// stands.
bool MetaNumber(const aiMetadata* pMeta, const char* pKey, double& dOut)
{
    if (pMeta == nullptr)
        return false;
    for (unsigned i = 0; i < pMeta->mNumProperties; ++i)
    {
        if (std::strcmp(pMeta->mKeys[i].C_Str(), pKey) != 0 || pMeta->mValues[i].mData == nullptr)
            continue;
        const aiMetadataEntry& entry = pMeta->mValues[i];
        if (entry.mType == AI_FLOAT)
            dOut = *static_cast<const float*>(entry.mData);
        else if (entry.mType == AI_DOUBLE)
            dOut = *static_cast<const double*>(entry.mData);
        else if (entry.mType == AI_INT32)
            dOut = *static_cast<const int32_t*>(entry.mData);
        else
            return false;
        return true;
    }
    return false;
}

std::string MetaString(const aiMetadata* pMeta, const char* pKey)
{
    aiString value;
    if (pMeta != nullptr && pMeta->Get(pKey, value))
        return value.C_Str();
    return std::string();
}

void ReadAxes(const aiScene& source, SImportedScene& scene)
{
    const aiMetadata* pMeta = source.mMetaData;
    SSceneAxes axes;
    // Files without axis metadata are Y-up, right-handed, front +Z.
    axes.UpAxis = 1;
    axes.UpSign = 1;
    axes.FrontAxis = 2;
    axes.FrontSign = 1;
    axes.CoordAxis = 0;
    axes.CoordSign = 1;
    // Read into a copy, because the chain of calls below stops at the first missing key and would
    // otherwise leave the file's numbers mixed with the defaults. A set is taken whole and valid,
    // or not at all.
    SSceneAxes declared = axes;
    if (MetaInt(pMeta, "UpAxis", declared.UpAxis) && MetaInt(pMeta, "UpAxisSign", declared.UpSign) &&
        MetaInt(pMeta, "FrontAxis", declared.FrontAxis) && MetaInt(pMeta, "FrontAxisSign", declared.FrontSign) &&
        MetaInt(pMeta, "CoordAxis", declared.CoordAxis) && MetaInt(pMeta, "CoordAxisSign", declared.CoordSign) &&
        AreSceneAxesValid(declared))
        axes = declared;
    // The test for a positive value also turns away NaN; without a usable factor UnitScale keeps
    // its default.
    double dUnit = 1.0;
    if (MetaNumber(pMeta, "UnitScaleFactor", dUnit) && dUnit > 0.0)
        axes.UnitScale = dUnit;
    scene.Axes = axes;
}

// Collada files arrive scaled to metres at the root (and turned Y-up); the
// scale is taken out again so that coordinates keep the file's unit, which
// the axes record instead (in centimetres).
void KeepColladaUnits(const aiScene& source, SImportedScene& scene)
{
    if (MetaString(source.mMetaData, "SourceAsset_Format").find("Collada") == std::string::npos ||
        scene.Nodes.empty() || scene.Nodes.front().Steps.empty())
        return;
    // The last step is the root's own transform, see BuildNodes, and that is where the scale sits.
    ZelMatrix4& root = scene.Nodes.front().Steps.back().Static;
    // The length of the first axis column is the scale, taken to be the same on all three axes. A
    // file in inches arrives scaled by 0.0254; dividing makes the axes unit length again and
    // UnitScale becomes about 2.54.
    const float fScale = Length(ZelVector3::Load(root.m_af));
    if (!(fScale > 0.0f) || !std::isfinite(fScale))
        return;
    for (int c = 0; c < 3; ++c)
        (ZelVector3::Load(root.m_af + 4 * c) / fScale).Store(root.m_af + 4 * c);
    // In float, as the library scaled: a centimetre file gives exactly 1.
    scene.Axes.UnitScale = static_cast<double>(fScale * 100.0f);
}

// A source node waiting on the stack, with what the helper nodes above it have gathered so far.
// Every child gets its own copy of the steps and the geometric matrix, because siblings below one
// helper go on to add different things.
struct PendingNode
{
    const aiNode* m_pSource;
    // Index in scene.Nodes of the nearest real node above, helpers skipped; -1 for the root alone.
    int m_nParent;
    std::vector<SSceneTransformStep> m_vSteps;
    ZelMatrix4 m_geometric;
};

using StepIndex = std::unordered_map<std::string, std::pair<int, int>>;

// Builds the node records: helper nodes fold into the next real node below
// them, as transform steps or, for the geometric parts, its geometric
// offset; the inverse geometric helpers are dropped, as children never
// inherit that offset. Records every step's name for the channels.
void BuildNodes(const aiScene& source, SImportedScene& scene, StepIndex& steps)
{
    // The scene has to have a root node, as it is dereferenced without a test. An explicit stack
    // keeps a deep hierarchy from using up the call stack.
    std::vector<PendingNode> work;
    work.push_back(PendingNode{source.mRootNode, -1, {}, ZelMatrix4()});
    while (!work.empty())
    {
        PendingNode pending = std::move(work.back());
        work.pop_back();
        const aiNode& sourceNode = *pending.m_pSource;
        const std::string strName = sourceNode.mName.C_Str();
        const size_t nMarker = strName.find(kHelperMarker);
        int nParent = pending.m_nParent;
        // The root is kept as a real node even when its name holds the marker, so node 0 always
        // exists and everything below it has a parent.
        if (nMarker != std::string::npos && pending.m_nParent >= 0)
        {
            // The name "Arm_$AssimpFbx$_GeometricScalingInverse" gives the part
            // "GeometricScalingInverse": both tests hold and the helper adds nothing, though its
            // children are still visited. An inverse that is not geometric, such as that of a
            // pivot, stays a step, since it is part of the node's transform.
            const std::string strPart = strName.substr(nMarker + std::strlen(kHelperMarker));
            const bool bGeometric = strPart.compare(0, 9, "Geometric") == 0;
            const bool bInverse = strPart.size() >= 7 && strPart.compare(strPart.size() - 7, 7, "Inverse") == 0;
            if (bGeometric && !bInverse)
                pending.m_geometric.Multiply(pending.m_geometric, ToMatrix(sourceNode.mTransformation));
            else if (!bGeometric)
                pending.m_vSteps.push_back(SSceneTransformStep{strName, ToMatrix(sourceNode.mTransformation)});
        }
        else
        {
            const int nIndex = static_cast<int>(scene.Nodes.size());
            SSceneNode node;
            node.Name = strName;
            node.Parent = pending.m_nParent;
            node.Steps = std::move(pending.m_vSteps);
            // The node's own transform goes last, after those of the helpers above it.
            // KeepColladaUnits relies on this when it takes the back of the list.
            node.Steps.push_back(SSceneTransformStep{strName, ToMatrix(sourceNode.mTransformation)});
            node.GeometricOffset = pending.m_geometric;
            for (unsigned i = 0; sourceNode.mMeshes != nullptr && i < sourceNode.mNumMeshes; ++i)
            {
                // scene.Meshes later gets mNumMeshes entries, so dropping larger numbers here lets
                // BindSkinsToNodes and AddMorphCurves index it without a test.
                if (sourceNode.mMeshes[i] < source.mNumMeshes)
                    node.Meshes.push_back(static_cast<int>(sourceNode.mMeshes[i]));
            }
            if (!node.Meshes.empty())
                node.Attribute = SceneAttribute::Mesh;
            // Animation channels may name a helper instead of the node. With one rotation helper
            // above "Arm", the helper's name leads to step 0 of Arm and "Arm" itself to step 1.
            // emplace keeps the entry already there, so the first node of a name wins.
            for (size_t s = 0; s < node.Steps.size(); ++s)
                steps.emplace(node.Steps[s].Name, std::make_pair(nIndex, static_cast<int>(s)));
            if (nParent >= 0)
                scene.Nodes[static_cast<size_t>(nParent)].Children.push_back(nIndex);
            scene.Nodes.push_back(std::move(node));
            // From here on nParent means this node, for the children pushed below. They start with
            // no steps and no geometric offset, as this node has used up both.
            nParent = nIndex;
            pending.m_vSteps.clear();
            pending.m_geometric = ZelMatrix4();
        }
        // Children in reverse onto the stack, so that they come off in order.
        for (unsigned i = sourceNode.mChildren != nullptr ? sourceNode.mNumChildren : 0; i-- > 0;)
        {
            if (sourceNode.mChildren[i] != nullptr)
                work.push_back(PendingNode{sourceNode.mChildren[i], nParent, pending.m_vSteps, pending.m_geometric});
        }
    }
}

// Gives the first node of that name, or -1. It searches the whole list on each call and serves the
// cameras and lights; bones and animation channels go through maps.
int FindNode(const SImportedScene& scene, const char* pName)
{
    for (size_t i = 0; i < scene.Nodes.size(); ++i)
    {
        if (scene.Nodes[i].Name == pName)
            return static_cast<int>(i);
    }
    return -1;
}

// Swaps rows and columns the way ToMatrix does, but in double, so that the inverse of a bone's
// offset is worked out in double too.
ZelAffineMatrix ToAffine(const aiMatrix4x4& m)
{
    ZelAffineMatrix out;
    const ai_real aRows[4][4] = {{m.a1, m.a2, m.a3, m.a4}, {m.b1, m.b2, m.b3, m.b4},
                                 {m.c1, m.c2, m.c3, m.c4}, {m.d1, m.d2, m.d3, m.d4}};
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = static_cast<double>(aRows[r][c]);
    }
    return out;
}

// Each morph target is a channel with one target, fully reached at 100;
// its weights come with the animations.
void ReadBlendTargets(const aiMesh& source, SSceneMesh& mesh)
{
    SSceneBlendShape shape;
    for (unsigned a = 0; source.mAnimMeshes != nullptr && a < source.mNumAnimMeshes; ++a)
    {
        const aiAnimMesh* pTarget = source.mAnimMeshes[a];
        SSceneBlendChannel channel;
        // Target points are matched to the mesh's points by number, so the two counts have to
        // agree; otherwise the channel stays without a name or target.
        if (pTarget != nullptr && pTarget->mVertices != nullptr && pTarget->mNumVertices == source.mNumVertices)
        {
            channel.Name = pTarget->mName.C_Str();
            channel.FullWeights = {100.0};
            std::vector<ZelVector3> target;
            target.reserve(pTarget->mNumVertices);
            for (unsigned v = 0; v < pTarget->mNumVertices; ++v)
                target.push_back(ToVector(pTarget->mVertices[v]));
            channel.Targets.push_back(std::move(target));
        }
        // Kept even when empty, so that channel numbers match the target
        // numbers the animation keys use.
        shape.Channels.push_back(std::move(channel));
    }
    if (!shape.Channels.empty())
        mesh.BlendShapes.push_back(std::move(shape));
}

// Bones form one linear, normalised skin. A bone's offset takes the mesh's
// points to the bone's space at the bind pose, so it stands for the inverse
// of the link's bind matrix; the mesh's own bind matrix undoes its node's
// geometric offset (set with the nodes, see BindSkinsToNodes).
void ReadSkin(const aiMesh& source, const std::unordered_map<std::string, int>& nodes, SSceneMesh& mesh)
{
    if (source.mNumBones == 0 || source.mBones == nullptr)
        return;
    SSceneSkin skin;
    skin.Type = SceneSkinning::Linear;
    for (unsigned b = 0; b < source.mNumBones; ++b)
    {
        const aiBone* pBone = source.mBones[b];
        if (pBone == nullptr)
            continue;
        SSceneCluster cluster;
        // A bone without a node of its name still becomes a cluster with its weights, and only its
        // link is -1.
        const auto found = nodes.find(pBone->mName.C_Str());
        cluster.LinkNode = found != nodes.end() ? found->second : -1;
        cluster.Mode = SceneLinkMode::Normalize;
        // An offset that moves points by -5 along x belongs to a bone bound at x = 5, and the
        // inverse gives back that bind matrix.
        cluster.TransformLink = ToAffine(pBone->mOffsetMatrix).Inverse();
        if (pBone->mWeights != nullptr)
        {
            cluster.Indices.reserve(pBone->mNumWeights);
            cluster.Weights.reserve(pBone->mNumWeights);
            for (unsigned w = 0; w < pBone->mNumWeights; ++w)
            {
                cluster.Indices.push_back(static_cast<int>(pBone->mWeights[w].mVertexId));
                cluster.Weights.push_back(static_cast<double>(pBone->mWeights[w].mWeight));
            }
        }
        skin.Clusters.push_back(std::move(cluster));
    }
    mesh.Skins.push_back(std::move(skin));
}

// Runs after BuildMeshes, as the skins do not exist before that. The inverse is worked out once
// per node and given to all clusters of the node's meshes.
void BindSkinsToNodes(SImportedScene& scene)
{
    for (const SSceneNode& node : scene.Nodes)
    {
        const ZelAffineMatrix unbind = ZelAffineMatrix(node.GeometricOffset).Inverse();
        for (int nMesh : node.Meshes)
        {
            for (SSceneSkin& skin : scene.Meshes[static_cast<size_t>(nMesh)].Skins)
            {
                for (SSceneCluster& cluster : skin.Clusters)
                    cluster.Transform = unbind;
            }
        }
    }
}

// Triangles stay, polygons become fans from their first corner, points and
// lines go; a face naming a point the mesh lacks goes too, and is counted.
size_t ReadTriangles(const aiMesh& source, SSceneMesh& mesh)
{
    size_t nDropped = 0;
    if (source.mFaces == nullptr)
        return nDropped;
    mesh.Triangles.reserve(3 * size_t{source.mNumFaces});
    for (unsigned f = 0; f < source.mNumFaces; ++f)
    {
        const aiFace& face = source.mFaces[f];
        // Points and lines are left out silently; nDropped counts only faces with a corner out of
        // range.
        if (face.mNumIndices < 3 || face.mIndices == nullptr)
            continue;
        bool bInRange = true;
        // Compared with the points already in the record, so these must be read before the faces.
        // One bad corner drops the whole polygon.
        for (unsigned c = 0; c < face.mNumIndices && bInRange; ++c)
            bInRange = face.mIndices[c] < mesh.Points.size();
        if (!bInRange)
        {
            ++nDropped;
            continue;
        }
        // A face 4, 5, 6, 7 gives the triangles 4, 5, 6 and 4, 6, 7, so n corners make n - 2
        // triangles, all in the face's own winding.
        for (unsigned c = 1; c + 1 < face.mNumIndices; ++c)
            mesh.Triangles.insert(mesh.Triangles.end(), {face.mIndices[0], face.mIndices[c], face.mIndices[c + 1]});
    }
    return nDropped;
}

void BuildMeshes(const aiScene& source, SImportedScene& scene, std::vector<std::string>& vWarnings)
{
    // Bones name their nodes; the first node of a name is meant.
    std::unordered_map<std::string, int> nodes;
    for (size_t i = 0; i < scene.Nodes.size(); ++i)
        nodes.emplace(scene.Nodes[i].Name, static_cast<int>(i));
    if (source.mMeshes == nullptr)
        return;
    // Each source mesh gets a record, even one without points that is then skipped and left empty,
    // because the nodes already hold the library's mesh numbers.
    scene.Meshes.resize(source.mNumMeshes);
    for (unsigned m = 0; m < source.mNumMeshes; ++m)
    {
        const aiMesh* pSource = source.mMeshes[m];
        SSceneMesh& mesh = scene.Meshes[m];
        if (pSource == nullptr || pSource->mVertices == nullptr)
            continue;
        mesh.Name = pSource->mName.C_Str();
        mesh.Material = static_cast<int>(pSource->mMaterialIndex);
        mesh.Points.reserve(pSource->mNumVertices);
        for (unsigned v = 0; v < pSource->mNumVertices; ++v)
            mesh.Points.push_back(ToVector(pSource->mVertices[v]));
        if (pSource->mNormals != nullptr)
        {
            mesh.Normals.reserve(pSource->mNumVertices);
            for (unsigned v = 0; v < pSource->mNumVertices; ++v)
                mesh.Normals.push_back(ToVector(pSource->mNormals[v]));
        }
        // Stops at the first missing set, so that sets keep their number: when only set 1 is
        // present none is taken, where skipping ahead would pass it off as set 0.
        for (unsigned s = 0; s < 2 && s < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++s)
        {
            if (pSource->mTextureCoords[s] == nullptr)
                break;
            std::vector<float> uvs;
            uvs.reserve(2 * size_t{pSource->mNumVertices});
            for (unsigned v = 0; v < pSource->mNumVertices; ++v)
            {
                uvs.push_back(pSource->mTextureCoords[s][v].x);
                uvs.push_back(pSource->mTextureCoords[s][v].y);
            }
            mesh.UvSets.push_back(std::move(uvs));
        }
        ReadBlendTargets(*pSource, mesh);
        ReadSkin(*pSource, nodes, mesh);
        const size_t nDropped = ReadTriangles(*pSource, mesh);
        if (nDropped > 0)
            vWarnings.push_back(std::to_string(nDropped) + " faces of mesh \"" + mesh.Name +
                                "\" name points the mesh does not have and were dropped");
    }
}

// Cameras get what the library reads (field of view, clipping planes,
// aspect, view and up directions, orthographic width); everything else is
// a fixed default (see the list beside SSceneCamera's use in the projection).
void BuildCameras(const aiScene& source, SImportedScene& scene)
{
    for (unsigned i = 0; source.mCameras != nullptr && i < source.mNumCameras; ++i)
    {
        const aiCamera* pSource = source.mCameras[i];
        if (pSource == nullptr)
            continue;
        SSceneCamera camera = DefaultImportedCamera();
        camera.Name = pSource->mName.C_Str();
        camera.Node = FindNode(scene, pSource->mName.C_Str());
        if (pSource->mOrthographicWidth > 0.0f)
            camera.ProjectionType = SceneCameraSetting::kOrthographic;
        // Radians to degrees: 1.0472 becomes about 60.
        const double dHorizontal = static_cast<double>(pSource->mHorizontalFOV) * 180.0 / 3.14159265358979323846;
        // Without a usable aspect the default camera's width and height stay, and the ratio for
        // the vertical angle comes from those.
        if (pSource->mAspect > 0.0f && std::isfinite(pSource->mAspect))
        {
            camera.AspectWidth = pSource->mAspect;
            camera.AspectHeight = 1.0;
        }
        camera.FieldOfView = dHorizontal;
        camera.FieldOfViewX = dHorizontal;
        const double dAspect = camera.AspectWidth / camera.AspectHeight;
        // The tangent of the half angle shrinks with the aspect, not the angle itself. With 90
        // degrees across and an aspect of 2 this is 2 * atan(1 / 2), about 53.13 degrees, where
        // plain division would give 45. The factor of pi / 360 halves the angle and turns it into
        // radians in one go.
        camera.FieldOfViewY = 2.0 * std::atan(std::tan(dHorizontal * 3.14159265358979323846 / 360.0) / dAspect) *
                              180.0 / 3.14159265358979323846;
        camera.FocalLength = ComputeFocalLength(camera, dHorizontal);
        camera.NearPlane = pSource->mClipPlaneNear;
        camera.FarPlane = pSource->mClipPlaneFar;
        const ZelVector3 look = Normalised(ToVector(pSource->mLookAt));
        const ZelVector3 up = Normalised(ToVector(pSource->mUp));
        // A direction the file leaves at zero keeps the default axis.
        if (look != ZelVector3())
            camera.LookAxis = look;
        if (up != ZelVector3())
            camera.UpAxis = up;
        if (camera.Node >= 0)
        {
            SSceneNode& node = scene.Nodes[static_cast<size_t>(camera.Node)];
            node.Attribute = SceneAttribute::Camera;
            // Taken before the push below, so the size is the index this camera is about to get.
            // It can differ from the library's number, as null entries are skipped.
            node.Camera = static_cast<int>(scene.Cameras.size());
        }
        scene.Cameras.push_back(std::move(camera));
    }
    for (unsigned i = 0; source.mLights != nullptr && i < source.mNumLights; ++i)
    {
        const int nNode = source.mLights[i] != nullptr ? FindNode(scene, source.mLights[i]->mName.C_Str()) : -1;
        // Lights mark only nodes that have no attribute yet, so this has to come after the meshes
        // and cameras have set theirs.
        if (nNode >= 0 && scene.Nodes[static_cast<size_t>(nNode)].Attribute == SceneAttribute::None)
            scene.Nodes[static_cast<size_t>(nNode)].Attribute = SceneAttribute::Light;
    }
}

// Copies position, scaling or rotation keys, with times turned into seconds and values passed
// through convert. At 25 ticks per second tick 50 becomes 2.0. The times that come out rise
// strictly: 0, 1, 1, 0.5, 2 leaves 0, 1, 2.
template <class TKey, class TSource, class TConvert>
std::vector<TKey> Keys(const TSource* pKeys, unsigned nCount, double dTicksPerSecond, TConvert convert)
{
    std::vector<TKey> keys;
    if (pKeys == nullptr)
        return keys;
    keys.reserve(nCount);
    for (unsigned k = 0; k < nCount; ++k)
    {
        TKey key;
        key.Time = pKeys[k].mTime / dTicksPerSecond;
        key.Value = convert(pKeys[k].mValue);
        // Keys out of order would break the search; later duplicates are dropped.
        if (keys.empty() || key.Time > keys.back().Time)
            keys.push_back(key);
    }
    return keys;
}

// Morph weights (0 to 1 in the file) become percentage curves of the
// stack on the channels of the meshes named by the animation, or of the
// meshes of the node it names.
// Meshes by name and nodes by name, for the morph animations that name
// either.
struct SMorphTargets
{
    // A multimap, as several meshes may share one name and a morph animation of that name then
    // drives all of them.
    std::unordered_multimap<std::string, size_t> m_meshes;
    std::unordered_map<std::string, int> m_nodes;

    explicit SMorphTargets(const SImportedScene& scene)
    {
        for (size_t m = 0; m < scene.Meshes.size(); ++m)
        {
            // Meshes without targets stay out, so a name that only they carry falls through to the
            // search by node.
            if (!scene.Meshes[m].BlendShapes.empty())
                m_meshes.emplace(scene.Meshes[m].Name, m);
        }
        for (size_t i = 0; i < scene.Nodes.size(); ++i)
            m_nodes.emplace(scene.Nodes[i].Name, static_cast<int>(i));
    }
};

void AddMorphCurves(const aiMeshMorphAnim& source, int nStack, double dTicksPerSecond, const SMorphTargets& targets,
                    SImportedScene& scene)
{
    std::vector<size_t> meshes;
    const auto range = targets.m_meshes.equal_range(source.mName.C_Str());
    for (auto it = range.first; it != range.second; ++it)
        meshes.push_back(it->second);
    // The node's name is tried only when no mesh matched. Its meshes come unfiltered, which is why
    // the loop below tests for blend shapes again.
    if (meshes.empty())
    {
        const auto found = targets.m_nodes.find(source.mName.C_Str());
        if (found != targets.m_nodes.end())
        {
            for (int nMesh : scene.Nodes[static_cast<size_t>(found->second)].Meshes)
                meshes.push_back(static_cast<size_t>(nMesh));
        }
    }
    if (source.mKeys == nullptr)
        return;
    for (size_t m : meshes)
    {
        if (scene.Meshes[m].BlendShapes.empty())
            continue;
        // ReadBlendTargets adds at most one blend shape per mesh, so the first one holds every
        // channel.
        std::vector<SSceneBlendChannel>& channels = scene.Meshes[m].BlendShapes.front().Channels;
        // One key per time on every channel; a channel the key leaves out
        // is at 0 then.
        std::vector<SSceneCurve> curves(channels.size());
        double dLastTime = 0.0;
        for (unsigned k = 0; k < source.mNumKeys; ++k)
        {
            const aiMeshMorphKey& key = source.mKeys[k];
            const double dTime = key.mTime / dTicksPerSecond;
            // Times have to rise strictly, as in Keys, so a repeated or earlier key is passed
            // over; the negated test turns away NaN too.
            if (k > 0 && !(dTime > dLastTime))
                continue;
            dLastTime = dTime;
            for (SSceneCurve& curve : curves)
            {
                curve.Times.push_back(dTime);
                curve.Values.push_back(0.0f);
            }
            if (key.mValues == nullptr || key.mWeights == nullptr)
                continue;
            for (unsigned v = 0; v < key.mNumValuesAndWeights; ++v)
            {
                // mValues holds target numbers, which are also channel numbers because
                // ReadBlendTargets keeps a channel for each target. A key with target 2 at 0.25
                // sets channel 2 to 25 and leaves the others at the 0 just pushed. Numbers beyond
                // the channels are ignored.
                if (key.mValues[v] < curves.size())
                    curves[key.mValues[v]].Values.back() = static_cast<float>(key.mWeights[v] * 100.0);
            }
        }
        for (size_t c = 0; c < channels.size(); ++c)
        {
            // The curve has to sit at the index of its stack. If only stack 2 animates the mesh,
            // the list grows to 3 entries, with empty curves for stacks 0 and 1.
            if (channels[c].StackWeights.size() <= static_cast<size_t>(nStack))
                channels[c].StackWeights.resize(static_cast<size_t>(nStack) + 1);
            channels[c].StackWeights[static_cast<size_t>(nStack)] = std::move(curves[c]);
        }
    }
}

// Makes one stack per animation and stores its curves and channels under that stack's number. It
// needs the step names from BuildNodes and the blend channels from BuildMeshes, so both must have
// run.
void BuildStacks(const aiScene& source, SImportedScene& scene, const StepIndex& steps)
{
    const SMorphTargets morphTargets(scene);
    for (unsigned a = 0; source.mAnimations != nullptr && a < source.mNumAnimations; ++a)
    {
        const aiAnimation* pAnimation = source.mAnimations[a];
        if (pAnimation == nullptr)
            continue;
        // Ticks without a rate count as frames at 30 per second.
        const double dTicksPerSecond =
            pAnimation->mTicksPerSecond > 0.0 && std::isfinite(pAnimation->mTicksPerSecond)
                ? pAnimation->mTicksPerSecond
                : 30.0;
        // Counted from the records and not from the loop, since null animations are skipped and
        // the numbers have to match scene.Stacks.
        const int nStack = static_cast<int>(scene.Stacks.size());
        SSceneStack stack;
        stack.Name = pAnimation->mName.C_Str();
        // The duration is in ticks like the keys: 90 ticks at 30 per second stop at 3 seconds. One
        // that is not finite or not positive gives 0.
        stack.Stop = std::isfinite(pAnimation->mDuration) && pAnimation->mDuration > 0.0
                         ? pAnimation->mDuration / dTicksPerSecond
                         : 0.0;
        scene.Stacks.push_back(stack);
        for (unsigned c = 0; c < pAnimation->mNumMorphMeshChannels; ++c)
        {
            if (pAnimation->mMorphMeshChannels != nullptr && pAnimation->mMorphMeshChannels[c] != nullptr)
                AddMorphCurves(*pAnimation->mMorphMeshChannels[c], nStack, dTicksPerSecond, morphTargets, scene);
        }
        for (unsigned c = 0; pAnimation->mChannels != nullptr && c < pAnimation->mNumChannels; ++c)
        {
            const aiNodeAnim* pChannel = pAnimation->mChannels[c];
            if (pChannel == nullptr)
                continue;
            // The name may be a node's or a helper's; the index gives the real node and the step
            // within it. Channels for geometric helpers find nothing and are passed over, as those
            // helpers never became steps.
            const auto found = steps.find(pChannel->mNodeName.C_Str());
            if (found == steps.end())
                continue;
            SSceneChannel channel;
            channel.Step = found->second.second;
            channel.Positions = Keys<SSceneVectorKey>(pChannel->mPositionKeys, pChannel->mNumPositionKeys,
                                                      dTicksPerSecond, ToVector);
            channel.Scalings = Keys<SSceneVectorKey>(pChannel->mScalingKeys, pChannel->mNumScalingKeys,
                                                     dTicksPerSecond, ToVector);
            // aiQuaternion stores w first, so the members are picked by name and put in x, y, z, w
            // order.
            channel.Rotations = Keys<SSceneRotationKey>(
                pChannel->mRotationKeys, pChannel->mNumRotationKeys, dTicksPerSecond,
                [](const aiQuaternion& q) { return ZelQuaternion{q.x, q.y, q.z, q.w}; });
            SSceneNode& node = scene.Nodes[static_cast<size_t>(found->second.first)];
            // Indexed by stack, as StackWeights is; earlier stacks that do not move this node get
            // empty lists.
            if (node.StackChannels.size() <= static_cast<size_t>(nStack))
                node.StackChannels.resize(static_cast<size_t>(nStack) + 1);
            node.StackChannels[static_cast<size_t>(nStack)].push_back(std::move(channel));
        }
    }
}

void CollectTextureFiles(const aiScene& source, SImportedScene& scene)
{
    // Many materials can name the same file. The set lets each path through once, and the list
    // keeps the order in which paths are first met.
    std::unordered_set<std::string> known;
    for (unsigned m = 0; source.mMaterials != nullptr && m < source.mNumMaterials; ++m)
    {
        const aiMaterial* pMaterial = source.mMaterials[m];
        if (pMaterial == nullptr)
            continue;
        for (int t = aiTextureType_NONE; t <= AI_TEXTURE_TYPE_MAX; ++t)
        {
            const aiTextureType type = static_cast<aiTextureType>(t);
            for (unsigned k = 0; k < pMaterial->GetTextureCount(type); ++k)
            {
                aiString path;
                if (pMaterial->GetTexture(type, k, &path) != aiReturn_SUCCESS || path.length == 0)
                    continue;
                if (known.insert(path.C_Str()).second)
                    scene.TextureFiles.push_back(path.C_Str());
            }
        }
    }
}
} // namespace

void BuildSceneRecords(const aiScene& source, SImportedScene& scene, std::vector<std::string>& vWarnings)
{
    // Nothing of an earlier scene survives in the records, while the warnings are only added to.
    scene = SImportedScene();
    ReadAxes(source, scene);
    StepIndex steps;
    BuildNodes(source, scene, steps);
    // Follows ReadAxes, whose unit it replaces, and BuildNodes, whose root transform it rescales.
    KeepColladaUnits(source, scene);
    BuildMeshes(source, scene, vWarnings);
    BindSkinsToNodes(scene);
    BuildCameras(source, scene);
    BuildStacks(source, scene, steps);
    CollectTextureFiles(source, scene);
    // As imported, the first stack drives the node transforms.
    scene.CurrentStack = scene.Stacks.empty() ? -1 : 0;
    CreateProducerCameras(scene);
}
