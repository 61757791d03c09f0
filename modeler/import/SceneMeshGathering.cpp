/*
 * Flattens the meshes below a node into one triangle list at a given time. GatherNodeMeshes walks
 * the subtree and works out each node's global transform; GatherOwnMeshes then deforms that node's
 * meshes, welds equal corners and appends vertices and indices to the level. Welding stays within
 * one node, and the level is only ever appended to, so several nodes or calls can fill the same
 * one. The preview starts the walk at node 0 with its current time and layer.
 */
#include "import/SceneMeshGathering.h"

#include "ZelMatrix4.h"
#include "ZelSysApp.h"
#include "geometry/MeshVertexLess.h"
#include "geometry/SMeshLod.h"
#include "import/CFbxScenePreview.h"
#include "import/SImportedScene.h"
#include "import/SceneDeformation.h"
#include "import/SceneEvaluation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The rotation of the matrix alone: its axes made unit and perpendicular,
// taken through a unit quaternion, no translation.
ZelMatrix4 RotationOf(const ZelMatrix4& m)
{
    ZelMatrix4 axes = m;
    axes.Orthonormalize();
    ZelQuaternion q;
    axes.ToQuaternion(q);
    const float fLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    ZelMatrix4 rotation;
    // Axes that collapsed can give a zero or NaN length; the negated test catches NaN as well, and
    // the matrix goes back as it was constructed.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return rotation;
    q.x /= fLength;
    q.y /= fLength;
    q.z /= fLength;
    q.w /= fLength;
    rotation.FromQuaternion(q);
    return rotation;
}

// Uses the three axis columns alone, at 0, 4 and 8 of the column-major floats, so no translation
// gets into a direction.
ZelVector3 TurnVector(const ZelMatrix4& m, const ZelVector3& v)
{
    return v.x * ZelVector3::Load(m.m_af) + v.y * ZelVector3::Load(m.m_af + 4) + v.z * ZelVector3::Load(m.m_af + 8);
}

// A point's vertex (its data is per point); the point deformed already.
SMeshVertex PointVertex(const SSceneMesh& mesh, size_t nPoint, const ZelVector3d& point, const ZelMatrix4& offset,
                        const ZelMatrix4& rotation)
{
    SMeshVertex v;
    v.Color[0] = v.Color[1] = v.Color[2] = 1.0f;
    v.Position = offset.TransformPoint(
        ZelVector3(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)));
    if (nPoint < mesh.Normals.size())
        v.Normal = TurnVector(rotation, mesh.Normals[nPoint]);
    float* const apTargets[2] = {v.TexCoords, v.TexCoords2};
    // A vertex has room for two sets. Each set lies as u, v pairs, so point 3 reads entries 6 and
    // 7; a set too short for the point leaves those coordinates as constructed.
    for (size_t s = 0; s < 2 && s < mesh.UvSets.size(); ++s)
    {
        if (2 * nPoint + 1 < mesh.UvSets[s].size())
        {
            apTargets[s][0] = mesh.UvSets[s][2 * nPoint];
            apTargets[s][1] = mesh.UvSets[s][2 * nPoint + 1];
        }
    }
    return v;
}

// Both passes of GatherOwnMeshes ask this, so that they skip the same triangles. If they differed,
// the second pass could look up a point whose entry is still -1.
bool TriangleInRange(const SSceneMesh& mesh, size_t t)
{
    for (size_t c = 0; c < 3; ++c)
    {
        if (mesh.Triangles[3 * t + c] >= mesh.Points.size())
            return false;
    }
    return true;
}

// One node's meshes, deformed to the time, welded together into the level.
void GatherOwnMeshes(const SImportedScene& scene, int nNode, const ZelMatrix4& offset, int64_t llTime, int nLayer,
                     SMeshLod& lod)
{
    const SSceneNode& node = scene.Nodes[static_cast<size_t>(nNode)];
    const ZelAffineMatrix meshGlobal(offset);
    const ZelMatrix4 rotation = RotationOf(offset);
    // Per mesh of the node, its first entry in vDistinct per point (or -1).
    std::vector<std::vector<int64_t>> vPointEntries(node.Meshes.size());
    std::vector<SMeshVertex> vDistinct;
    for (size_t m = 0; m < node.Meshes.size(); ++m)
    {
        const int nMesh = node.Meshes[m];
        if (nMesh < 0 || static_cast<size_t>(nMesh) >= scene.Meshes.size())
            continue;
        const SSceneMesh& mesh = scene.Meshes[static_cast<size_t>(nMesh)];
        // Indexed below with the mesh's own point numbers, so it has to hold one deformed point
        // for each of mesh.Points, still unplaced: PointVertex applies the offset.
        const std::vector<ZelVector3d> vPoints = DeformedScenePoints(scene, meshGlobal, nNode, mesh, llTime, nLayer);
        std::vector<int64_t>& vEntries = vPointEntries[m];
        vEntries.assign(mesh.Points.size(), -1);
        const size_t nTriangles = mesh.Triangles.size() / 3;
        for (size_t t = 0; t < nTriangles; ++t)
        {
            if (!TriangleInRange(mesh, t))
            {
                ZelPrintf(ZelSysApp::Instance(),
                          "<warning>Scene mesh [%s]: polygon %d refers to a missing point; it was skipped.\n",
                          mesh.Name.c_str(), static_cast<int>(std::min<size_t>(t, 0x7fffffff)));
                continue;
            }
            for (size_t c = 0; c < 3; ++c)
            {
                const uint32_t uiPoint = mesh.Triangles[3 * t + c];
                // Points get their entry at first use by a kept triangle, so points that no
                // triangle names never reach the level.
                if (vEntries[uiPoint] < 0)
                {
                    vEntries[uiPoint] = static_cast<int64_t>(vDistinct.size());
                    vDistinct.push_back(PointVertex(mesh, uiPoint, vPoints[uiPoint], offset, rotation));
                }
            }
        }
    }

    // Sorting puts equal vertices side by side, so comparing each with the one before it finds all
    // duplicates. Three vertices A, B, A may be ordered 0, 2, 1; an empty level then gains A and
    // B, and vLevelIndex becomes 0, 1, 0.
    const std::vector<uint32_t> vOrder = MeshVertexOrder(vDistinct);
    std::vector<uint32_t> vLevelIndex(vDistinct.size(), 0);
    lod.Vertices.reserve(lod.Vertices.size() + vDistinct.size());
    for (size_t i = 0; i < vOrder.size(); ++i)
    {
        // The node's first vertex is pushed without looking back, so it does not merge with the
        // last vertex of an earlier node.
        if (i == 0 || CompareMeshVertices(vDistinct[vOrder[i - 1]], vDistinct[vOrder[i]]) != 0)
            lod.Vertices.push_back(vDistinct[vOrder[i]]);
        // Counts from the start of the level, not of the node: the last vertex is either the one
        // just pushed or the equal one pushed before it.
        vLevelIndex[vOrder[i]] = static_cast<uint32_t>(lod.Vertices.size() - 1);
    }

    // A second pass is needed because the level's numbers are known only after the sort.
    for (size_t m = 0; m < node.Meshes.size(); ++m)
    {
        const int nMesh = node.Meshes[m];
        if (nMesh < 0 || static_cast<size_t>(nMesh) >= scene.Meshes.size())
            continue;
        const SSceneMesh& mesh = scene.Meshes[static_cast<size_t>(nMesh)];
        const size_t nTriangles = mesh.Triangles.size() / 3;
        for (size_t t = 0; t < nTriangles; ++t)
        {
            if (!TriangleInRange(mesh, t))
                continue;
            for (size_t c = 0; c < 3; ++c)
                lod.Indices.push_back(
                    vLevelIndex[static_cast<size_t>(vPointEntries[m][mesh.Triangles[3 * t + c]])]);
        }
    }
}
} // namespace

void GatherNodeMeshes(const SImportedScene& scene, int nNode, int64_t llTime, int nLayer, SMeshLod& lod)
{
    if (nNode < 0 || static_cast<size_t>(nNode) >= scene.Nodes.size())
        return;
    // Depth first with an explicit stack (a deep file cannot exhaust the
    // call stack), each node once, its global transform built from its
    // parent's.
    struct SPending
    {
        int m_nNode;
        ZelMatrix4 m_parentGlobal;
    };
    const SSceneNode& start = scene.Nodes[static_cast<size_t>(nNode)];
    ZelMatrix4 startParent;
    // A walk that starts below the root still has to include the transforms of the nodes above the
    // start.
    if (start.Parent >= 0)
        startParent = EvaluateNodeGlobalMatrix(scene, start.Parent, llTime);
    std::vector<char> visited(scene.Nodes.size(), 0);
    std::vector<SPending> pending{SPending{nNode, startParent}};
    while (!pending.empty())
    {
        const SPending current = pending.back();
        pending.pop_back();
        // Child numbers are checked here, when they come off the stack, and not when pushed. The
        // visited mark also ends a cycle and keeps a node listed under two parents from being
        // added twice.
        if (current.m_nNode < 0 || static_cast<size_t>(current.m_nNode) >= scene.Nodes.size() ||
            visited[static_cast<size_t>(current.m_nNode)])
            continue;
        visited[static_cast<size_t>(current.m_nNode)] = 1;
        const SSceneNode& node = scene.Nodes[static_cast<size_t>(current.m_nNode)];
        ZelMatrix4 global;
        current.m_parentGlobal.Multiply(global, EvaluateNodeLocalMatrix(scene, current.m_nNode, llTime));
        if (node.Attribute == SceneAttribute::Mesh && !node.Meshes.empty())
        {
            ZelMatrix4 offset;
            // The geometric offset applies to this node's own meshes; the children are pushed with
            // the global transform, without it.
            global.Multiply(offset, GeometricOffsetMatrix(scene, current.m_nNode));
            GatherOwnMeshes(scene, current.m_nNode, offset, llTime, nLayer, lod);
        }
        // The last one pushed comes off first, so children 4, 7, 9 go on as 9, 7, 4 and the whole
        // subtree of 4 is done before 7 begins.
        for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
            pending.push_back(SPending{*it, global});
    }
}

void CFbxScenePreview::GatherMeshes(SMeshLod& lod) const
{
    // In any other state, or without nodes, the level stays as it was handed in.
    if (m_eState != SceneChanged || !m_pScene || m_pScene->Nodes.empty())
        return;
    GatherNodeMeshes(*m_pScene, 0, m_llCurrentTime, m_nCurrentLayer, lod);
}
