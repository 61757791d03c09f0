// A mesh asset made from the selected part of the tree: the current level's
// geometry of the selected nodes, the nodes of selected generators and the
// selected mesh forces, converted, fitted into a unit box and stored as
// embedded geometry of the asset library.

#include "model/TreeAssetTools.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/SelectionMeshConversion.h"
#include "node/CNode.h"
#include "node/VisitNodesBreadthFirst.h"
#include "node/CNodeGenerator.h"
#include "nodes/start/StartNode.h"

#include <vector>

namespace
{
const char* const kCreateMeshAction = "create mesh asset";
// Exclusive upper bound of the category loop below: each taken node is asked for categories 0 to
// 16.
const int kCategoryCount = 17;

// One piece appended to the gathered geometry, its indices raised past the
// vertices gathered before it.
void AppendPiece(std::vector<NodeSkinVertex>& vertices, std::vector<uint32_t>& indices,
                 const std::vector<NodeSkinVertex>& pieceVertices, const std::vector<uint32_t>& pieceIndices)
{
    // Must be read before the insert, while the size still equals the index of the piece's first
    // vertex. With 4 vertices already gathered, a piece's indices 0, 1, 2 become 4, 5, 6.
    const uint32_t uiOffset = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), pieceVertices.begin(), pieceVertices.end());
    indices.reserve(indices.size() + pieceIndices.size());
    for (uint32_t uiIndex : pieceIndices)
        indices.push_back(uiIndex + uiOffset);
}

// A node counts when it is selected itself or when the generator that made it is selected. A node
// without a generator can qualify only through its own selection.
bool IsTaken(const CNode* pNode)
{
    if (pNode->IsSelected())
        return true;
    const CNodeGenerator* pGenerator = pNode->GetGenerator();
    return pGenerator != nullptr && pGenerator->AsDisplayObject()->IsSelected();
}
} // namespace

// Works in a fixed order: gather the geometry, check the target, push the undo step, write the
// level, then refresh the lists. Both failing returns come before the undo step, so a refused call
// leaves the library and the undo history alone.
int TreeAssetTools::CreateMeshAssetFromSelection(bool bNewAsset, const std::string& strName, int nExistingMesh,
                                                 int nLod, int nAxes, int nMirror, bool bCollection)
{
    HostServices& host = m_model.GetHostServices();

    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    // Scratch buffers reused for each piece. They are cleared before every request, otherwise an
    // earlier piece would be appended again.
    std::vector<NodeSkinVertex> pieceVertices;
    std::vector<uint32_t> pieceIndices;
    VisitNodesBreadthFirst(m_model.GetRootNode(), [&](CNode* pNode) {
        if (!IsTaken(pNode))
            return;
        for (int nCategory = 0; nCategory < kCategoryCount; ++nCategory)
        {
            pieceVertices.clear();
            pieceIndices.clear();
            int nMaterial = 0;
            // The source is the model's current level of detail; nLod names only the level written
            // to. The material reported for a piece is not used, so the merged mesh keeps no
            // record of it.
            if (pNode->CreateMeshAssetGeometry(nCategory, m_model.GetLevelOfDetail().GetCurrentLod(), pieceVertices,
                                               pieceIndices, nMaterial, false))
                AppendPiece(vertices, indices, pieceVertices, pieceIndices);
        }
    });
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (!pForce->IsSelected())
            continue;
        pieceVertices.clear();
        pieceIndices.clear();
        int nMaterial = 0;
        if (pForce->GetIncludedMeshGeometry(pieceVertices, pieceIndices, nMaterial))
            AppendPiece(vertices, indices, pieceVertices, pieceIndices);
    }
    if (vertices.empty())
    {
        ZelPrintf(&host, "<alert>No selected geometry was found to create mesh.\n");
        return -1;
    }
    // A new mesh ignores nExistingMesh and nLod, so they are checked only when writing into an
    // existing one. The sign test comes before the cast to size_t, which would turn -1 into a huge
    // index.
    if (!bNewAsset &&
        (nExistingMesh < 0 || static_cast<size_t>(nExistingMesh) >= m_model.GetAssets().GetMeshes().size() ||
         nLod < 0 || nLod >= SMeshAsset::kLodCount))
    {
        ZelPrintf(&host, "<error>There is no mesh asset %d with a level of detail %d to write into.\n", nExistingMesh,
                  nLod);
        return -1;
    }

    host.PushUndo(&m_model.GetAssets(), kCreateMeshAction, false);
    int nMesh = nExistingMesh;
    int nLevel = nLod;
    if (bNewAsset)
    {
        nMesh = static_cast<int>(m_model.GetAssets().AddMesh(strName, -1));
        nLevel = 0;
    }
    // Looked up after AddMesh, when the index is known to exist. nMesh is a position in the
    // library, not the mesh's ID; the two must not be mixed up below.
    SMeshAsset& mesh = *m_model.GetAssets().GetMeshAt(static_cast<size_t>(nMesh));
    // These settings belong to the whole asset, so writing one level of an existing mesh resets
    // them for its other levels as well.
    mesh.Embedded = true;
    mesh.FixWinding = false;
    mesh.FlipNormals = false;
    mesh.Weight = 1.0f;
    mesh.CollisionScale = 1.0f;

    SMeshLod& lod = mesh.Lods[nLevel];
    // The swap avoids a copy, but afterwards the local indices vector holds the level's former
    // list and no longer the gathered one.
    lod.Indices.swap(indices);
    lod.Vertices.clear();
    lod.Vertices.reserve(vertices.size());
    for (const NodeSkinVertex& vertex : vertices)
        lod.Vertices.push_back(SelectionMeshConversion::ToMeshVertex(vertex));
    // Conversion comes before fitting, so the unit box is measured on the final axes. The radii
    // depend on the positions and are therefore computed after both.
    SelectionMeshConversion::ConvertMesh(lod.Vertices, lod.Indices, nAxes, nMirror);
    SelectionMeshConversion::FitToUnitSize(lod);
    lod.Loaded = true;

    // The library's derived data of the level: the vertex radii and the
    // per-face table (its quad list).
    CAssets::ComputeVertexRadii(lod);
    // Emptied first so that quads of the level's former geometry cannot survive into the table
    // rebuilt from the new indices.
    lod.QuadIndices.clear();
    CAssets::SyncLodIndexLists(lod, false);

    // The flag is only ever switched on here: with bCollection false, an existing mesh that
    // already is a collection stays one.
    if (bCollection)
        mesh.Collection = true;
    const int nMeshId = mesh.ID;
    // The id maps are rebuilt before the lists go out, and the lists go out before
    // EnableCollection names the mesh by its id.
    m_model.GetAssets().RebuildIdMaps();
    RefreshMeshLists(true, true);

    if (bCollection)
    {
        for (CGenerator* pGenerator : m_model.GetGenerators())
        {
            if (pGenerator->IsSelected())
                pGenerator->GetAssetReferences().EnableCollection(nMeshId);
        }
        for (CForceObject* pForce : m_model.GetForces())
        {
            if (pForce->IsSelected() && pForce->IsIncludedInModel(false))
                pForce->EnableCollection(nMeshId);
        }
        host.RefreshPropertyBar(true, false);
    }
    return nMesh;
}
