#include "../assets/MeshBaseline.h"
#include "ModelTestFixture.h"
#include "ShapeStandIns.h"

#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A model whose root node carries shape nodes of two generators, each node
// with one triangle of its own.
class MeshFromSelection : public ModelTest
{
protected:
    void SetUp() override
    {
        m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_pBranches = MakeGenerator("Branches");
        m_pLeaves = MakeGenerator("Leaves");
    }

    // Gives the node a triangle whose first corner lies at x = fX, which is how a test recognises
    // the node in the finished mesh.
    ShapeNode* Node(CGenerator* pGenerator, CNode* pParent, float fX)
    {
        ShapeNode* pNode = AddShapeNode(pGenerator, pParent, "Shape");
        MakeTriangle(pNode->m_vGeometry, pNode->m_vIndices, ZelVector3(fX, 0, 0), ZelVector3(fX + 1, 0, 0),
                     ZelVector3(fX, 1, 0));
        return pNode;
    }

    // The x of the first corner of every triangle of the level, unscaled.
    static std::vector<float> TriangleStarts(const SMeshLod& lod)
    {
        // Stored positions are divided by OrigScale, so they are multiplied back here. With
        // triangles starting at 0, 20 and 40 the extent is 41: the last start is stored as about
        // 0.976 and comes back as 40, give or take rounding.
        std::vector<float> starts;
        for (size_t i = 0; i < lod.Indices.size(); i += 3)
            starts.push_back(lod.Vertices[lod.Indices[i]].Position.x * lod.OrigScale);
        return starts;
    }

    // Takes the index that the creation call returns, which is not the mesh's ID.
    const SMeshAsset& MeshAt(int nIndex) { return *m_model.GetAssets().GetMeshAt(static_cast<size_t>(nIndex)); }

    CGenerator* m_pBranches = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

TEST_F(MeshFromSelection, ASelectedGeneratorGivesAllItsNodesAndASelectedNodeOnlyItself)
{
    // The tree is root -> 0 -> 10 -> 20 -> 30, with 40 also on the root. Branches owns 0 and 20,
    // Leaves owns the rest. This puts unselected nodes between and below the selected ones, so
    // neither a selected parent nor a selected child may pull them in.
    CNode* pRoot = m_model.GetRootNode();
    ShapeNode* pBranch = Node(m_pBranches, pRoot, 0.0f);
    ShapeNode* pLeafOnBranch = Node(m_pLeaves, pBranch, 10.0f);
    ShapeNode* pDeepBranch = Node(m_pBranches, pLeafOnBranch, 20.0f);
    Node(m_pLeaves, pDeepBranch, 30.0f);
    // Nodes are selected one by one in node editing only.
    m_model.GetEditTools().SetNodeEditing(true);
    Node(m_pLeaves, pRoot, 40.0f)->SetSelected(true);
    // Node 40 keeps its selection when node editing ends, so it is collected alongside the
    // selected generator's nodes.
    m_model.GetEditTools().SetNodeEditing(false);
    m_pBranches->SetSelected(true);
    // Breadth first: root's children (0, 40), then 10 (not taken), 20, 30 (not taken).
    const int nMesh = m_model.GetAssetTools().CreateMeshAssetFromSelection(true, "Picked", 0, 0, 0, 0, false);
    ASSERT_GE(nMesh, 0);
    const SMeshLod& lod = MeshAt(nMesh).Lods[0];
    // Three triangles of three vertices each, from the nodes at 0, 40 and 20. The indices run from
    // 0 to 8 because each node's own 0, 1, 2 is shifted by the vertices already added.
    ASSERT_EQ(9u, lod.Vertices.size());
    std::vector<float> starts = TriangleStarts(lod);
    ASSERT_EQ(3u, starts.size());
    EXPECT_NEAR(0.0f, starts[0], 1e-4f);
    EXPECT_NEAR(40.0f, starts[1], 1e-4f);
    EXPECT_NEAR(20.0f, starts[2], 1e-4f);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}), lod.Indices);
    EXPECT_EQ(std::vector<int>(17, 0), pBranch->m_vLodsAsked) << "current level, every category";
}

TEST_F(MeshFromSelection, TheNewMeshIsEmbeddedFittedAndOneUndoStep)
{
    ShapeNode* pNode = Node(m_pBranches, m_model.GetRootNode(), 0.0f);
    // Replaces the unit triangle that Node made, so the node still brings three vertices. Its
    // longest side is now 10, a scale that is easy to check.
    MakeTriangle(pNode->m_vGeometry, pNode->m_vIndices, ZelVector3(0, 0, 0), ZelVector3(10, 0, 0),
                 ZelVector3(0, 4, 0));
    pNode->SetSelected(true);
    IncludedMeshForce* pForce = new IncludedMeshForce(&m_model.GetForceModel());
    MakeTriangle(pForce->m_vGeometry, pForce->m_vIndices, ZelVector3(0, 0, 2), ZelVector3(1, 0, 2),
                 ZelVector3(0, 1, 2));
    m_model.GetForceRegistry().AddForce(pForce, "Mesh");
    pForce->SetSelected(true);

    // The level argument is 2, yet the geometry of a new mesh is expected in level 0, with level 1
    // left empty. The level counts when an existing mesh is written to.
    const int nMesh = m_model.GetAssetTools().CreateMeshAssetFromSelection(true, "Tree part", 0, 2, 0, 0, false);
    ASSERT_GE(nMesh, 0);
    const SMeshAsset& mesh = MeshAt(nMesh);
    EXPECT_EQ("Tree part", mesh.Name);
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_FALSE(mesh.FixWinding);
    EXPECT_FALSE(mesh.FlipNormals);
    EXPECT_FALSE(mesh.Collection);
    EXPECT_EQ(1.0f, mesh.Weight);
    EXPECT_EQ(1.0f, mesh.CollisionScale);
    const SMeshLod& lod = mesh.Lods[0];
    ASSERT_EQ(6u, lod.Vertices.size()) << "node and mesh force";
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5}), lod.Indices);
    // Extent 10 becomes 1, the size kept.
    EXPECT_EQ(10.0f, lod.OrigScale);
    // Extents holds the fitted box and OrigExtents the box in model units: the largest x is 10 in
    // the latter, and 10 / 10 = 1 in the former.
    EXPECT_FLOAT_EQ(1.0f, lod.Extents[3] - lod.Extents[0]);
    EXPECT_FLOAT_EQ(10.0f, lod.OrigExtents[3]);
    EXPECT_EQ(lod.Vertices.size(), lod.VertexRadii.size());
    EXPECT_FALSE(lod.QuadIndices.empty());
    EXPECT_EQ(1.0f, lod.Vertices[0].Color[1]);
    EXPECT_TRUE(mesh.Lods[1].Vertices.empty());

    // One push, holding the asset library itself, so a single undo takes back the whole creation.
    EXPECT_EQ(std::vector<ZelPropertyContainer*>{&m_model.GetAssets()}, Pushed("create mesh asset"));
    EXPECT_EQ(&mesh, m_model.GetAssets().GetMesh(mesh.ID)) << "id maps rebuilt";
}

TEST_F(MeshFromSelection, WritingOneLevelOfAnExistingMeshLeavesTheOthers)
{
    Node(m_pBranches, m_model.GetRootNode(), 0.0f)->SetSelected(true);
    const int nMesh = static_cast<int>(m_model.GetAssets().AddMesh("Existing", -1));
    SMeshAsset& mesh = *m_model.GetAssets().GetMeshAt(static_cast<size_t>(nMesh));
    // Filler that would make no sensible mesh. It merely has to differ from what the selection
    // gives, so that a level written by mistake shows up.
    mesh.Lods[0].Vertices.resize(5);
    mesh.Lods[1].Indices = {0, 0, 0};

    // With the first argument false the mesh at the given index is written and that same index
    // returned. The name passed in is not used, and no asset is added.
    EXPECT_EQ(nMesh, m_model.GetAssetTools().CreateMeshAssetFromSelection(false, "ignored", nMesh, 2, 0, 0, false));
    EXPECT_EQ("Existing", mesh.Name);
    EXPECT_EQ(5u, mesh.Lods[0].Vertices.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), mesh.Lods[1].Indices);
    EXPECT_EQ(3u, mesh.Lods[2].Vertices.size());
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_EQ(1u, m_model.GetAssets().GetMeshes().size());
}

TEST_F(MeshFromSelection, NothingSelectedAlertsAndMakesNothing)
{
    Node(m_pBranches, m_model.GetRootNode(), 0.0f);
    // Selected but without geometry, while the other node has geometry but is not selected.
    // Neither may contribute, so the selection counts as empty.
    ShapeNode* pEmpty = AddShapeNode(m_pLeaves, m_model.GetRootNode(), "Empty");
    pEmpty->SetSelected(true);
    for (bool bCollection : {false, true})
    {
        EXPECT_EQ(-1,
                  m_model.GetAssetTools().CreateMeshAssetFromSelection(true, "Collection", 0, 0, 0, 0, bCollection));
        EXPECT_TRUE(m_model.GetAssets().GetMeshes().empty());
    }
    // One alert for each turn of the loop, with and without a collection.
    EXPECT_EQ(2u, m_app.CountConsole("<alert>No selected geometry was found to create mesh.\n"));
    EXPECT_TRUE(Pushed("create mesh asset").empty());
}

TEST_F(MeshFromSelection, ACollectionIsSwitchedOnForTheSelectedGeneratorsAndMeshForces)
{
    Node(m_pBranches, m_model.GetRootNode(), 0.0f);
    m_pBranches->SetSelected(true);
    const int nMesh = m_model.GetAssetTools().CreateMeshAssetFromSelection(true, "Collection", 0, 0, 0, 0, true);
    ASSERT_GE(nMesh, 0);
    const SMeshAsset& mesh = MeshAt(nMesh);
    EXPECT_TRUE(mesh.Collection);
    std::vector<int> on;
    m_pBranches->GetEnabledCollections(on);
    // The generator lists the collection by the mesh's ID rather than by its index. Leaves was not
    // selected, so its list stays empty.
    EXPECT_EQ(std::vector<int>{mesh.ID}, on);
    std::vector<int> off;
    m_pLeaves->GetEnabledCollections(off);
    EXPECT_TRUE(off.empty());
}

TEST_F(MeshFromSelection, EveryAxisAndMirrorMatchesTheBaseline)
{
    // An asymmetric fixture: two triangles with distinct extents on each
    // axis, normals, tangents and texture coordinates.
    ShapeNode* pNode = AddShapeNode(m_pBranches, m_model.GetRootNode(), "Fixture");
    pNode->m_vGeometry.assign(4, NodeSkinVertex());
    // The extents are 4, 2 and 1.5 along x, y and z. As no two are equal, swapped axes change the
    // result, and the points are not mirror images of each other.
    const float afPositions[4][3] = {{-1, 0, 0.5f}, {3, 0.25f, 0}, {0, 2, 1}, {1, 1, 1.5f}};
    for (int i = 0; i < 4; ++i)
    {
        NodeSkinVertex& v = pNode->m_vGeometry[static_cast<size_t>(i)];
        ZelVector3::Load(afPositions[i]).Store(v.m_afPosition);
        ZelVector3(0.0f, 0.6f, 0.8f).Store(v.m_afNormal);
        // Length 2 on purpose in the data, where the normal and binormal have length 1, so the
        // baseline also records what happens to a tangent that is not normalised.
        ZelVector3(2.0f, 0.0f, 0.0f).Store(v.m_afTangent);
        ZelVector3(0.0f, 0.8f, -0.6f).Store(v.m_afBinormal);
        v.m_afTexCoord[0] = 0.25f * static_cast<float>(i);
        v.m_afTexCoord[1] = 1.0f - 0.25f * static_cast<float>(i);
        v.m_afDetailTexCoord[0] = 2.0f * static_cast<float>(i);
    }
    pNode->m_vIndices = {0, 1, 2, 1, 3, 2};
    pNode->SetSelected(true);

    // Collects the dumps of all 10 x 8 = 80 combinations into one text, compared once at the end.
    // The heading before each dump shows which combination differs, and the loop order must stay
    // as it is because the stored text follows it.
    std::string result;
    for (int nAxes = 0; nAxes < 10; ++nAxes)
    {
        for (int nMirror = 0; nMirror < 8; ++nMirror)
        {
            // Each turn adds another mesh to the assets, so the dump has to read the index
            // returned here and not a fixed one.
            const int nMesh =
                m_model.GetAssetTools().CreateMeshAssetFromSelection(true, "Fitted", 0, 0, nAxes, nMirror, false);
            ASSERT_GE(nMesh, 0);
            result += "axes " + std::to_string(nAxes) + " mirror " + std::to_string(nMirror) + "\n";
            result += MeshBaseline::Dump(MeshAt(nMesh).Lods[0]);
        }
    }
    MeshBaseline::ExpectMatchesStored(result, "meshes/selection_axes_mirrors.txt");
}

} // namespace
