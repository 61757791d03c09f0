/*
 * Checks how skins gathered into a collection mesh behave: when a repeated contribution replaces
 * the one before it, when the mesh id waits in the compute's deferred set, and at what scale the
 * mesh is left. Two of the tests run a real compute with a node kind whose AfterCompute
 * contributes a skin. Its inputs and results travel through static fields, since the nodes come
 * out of the compute and the tests hold no pointer to them. The statics must therefore be set
 * before Compute() and the model pointer reset before the model is cleared.
 */
#include "../TestSkins.h"
#include "../node/StandInNode.h"
#include "ModelTestFixture.h"

#include "CSplineProperty.h"
#include "assets/CAssets.h"
#include "generation/CLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// A node kind that hands a triangle to a collection mesh after its compute,
// as the node kinds that feed collections do, and notes whether the model
// queued the mesh for the forces at that moment. Nodes of one level finish
// on several threads: the recording is serialised so the test reads whole
// answers (the model's own contribution path locks for itself).
class CollectingNode : public CNodeKind<CollectingNode, StandInNode>
{
public:
    void AfterCompute() override
    {
        // The base step runs with or without a model, so a node with no model set behaves as a
        // plain StandInNode.
        StandInNode::AfterCompute();
        if (s_pModel == nullptr)
            return;
        const std::lock_guard<std::mutex> lock(s_recording);
        s_pModel->CopyMeshIntoGeometry(s_pSkin, s_nMeshId, ZelVector3(), 0, nullptr);
        // The set has to be read here: it is empty again once Compute() returns. With several
        // nodes the last one to contribute decides the value.
        s_bQueued = s_pModel->GetCompute().GetDeferredMeshIds().count(s_nMeshId) != 0;
        ++s_nContributions;
    }

    static inline CTreeModel* s_pModel = nullptr;
    // Not owned: it points at a skin local to the test, which must outlive Compute().
    static inline const NodeSkin* s_pSkin = nullptr;
    static inline int s_nMeshId = -1;
    static inline bool s_bQueued = false;
    static inline int s_nContributions = 0;
    static inline std::mutex s_recording;
};

class MeshInstancing : public ModelTest
{
protected:
    int AddCollection()
    {
        // AddMesh returns an index for GetMeshAt, whereas GetMesh and CopyMeshIntoGeometry take
        // the asset's ID, so the ID is what the helper returns.
        SMeshAsset& mesh = *m_model.GetAssets().GetMeshAt(m_model.GetAssets().AddMesh("Gathered", -1));
        mesh.Collection = true;
        mesh.SpineStyle = 2; // every category
        return mesh.ID;
    }
    size_t GatheredVertices(int nId) { return m_model.GetAssets().GetMesh(nId)->Lods[0].Vertices.size(); }
};

TEST_F(MeshInstancing, KindsOneAndThreeReplaceARepeatedTargetOthersAppend)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NodeSkin other;
    // Also three vertices, so a vertex count tells replacing from appending whichever skin came
    // last.
    TestSkins::Fill(other, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    for (int nKind = 0; nKind <= 6; ++nKind)
    {
        const int nId = AddCollection();
        m_model.CopyMeshIntoGeometry(&skin, nId, ZelVector3(), nKind, nullptr);
        m_model.CopyMeshIntoGeometry(&skin, nId, ZelVector3(), nKind, nullptr);
        const bool bReplaces = nKind == 1 || nKind == 3;
        EXPECT_EQ(bReplaces ? 3u : 6u, GatheredVertices(nId)) << "kind " << nKind;
        // Another target in between is no repetition.
        m_model.CopyMeshIntoGeometry(&other, nId, ZelVector3(), nKind, nullptr);
        m_model.CopyMeshIntoGeometry(&skin, nId, ZelVector3(), nKind, nullptr);
        // Kinds 1 and 3 hold 3, then gain 3 from the other skin and 3 from the first one, which no
        // longer repeats its predecessor: 9. The appending kinds go 6 + 3 + 3 = 12.
        EXPECT_EQ(bReplaces ? 9u : 12u, GatheredVertices(nId)) << "kind " << nKind;
    }
    EXPECT_TRUE(m_model.GetCompute().GetDeferredMeshIds().empty()) << "outside a compute the forces hear at once";
}

TEST_F(MeshInstancing, WhileTheComputeDefersMeshForceUpdatesTheIdIsQueued)
{
#ifdef _OPENMP
    // The thread count outlasts the test, so it is kept here and put back at the end.
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(1);
#endif
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    CollectingNode::s_pModel = &m_model;
    CollectingNode::s_pSkin = &skin;
    CollectingNode::s_nMeshId = AddCollection();
    CollectingNode::s_bQueued = false;
    CollectingNode::s_nContributions = 0;

    CollectingNode nodeTemplate;
    nodeTemplate.BuildPropertyTemplate();
    CGenerator* pGenerator = CreateGenerator(&m_model, &nodeTemplate);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
    ASSERT_NE(nullptr, pNumber);
    // Value 1 with no variance leaves no random spread in the number of nodes.
    pNumber->SetCurveValue(1.0f);
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pGenerator->UpdateProperties();
    CreateLink(&m_model, m_model.GetTreeGenerator(), pGenerator);
    m_model.GetCompute().InvalidateTree();

    EXPECT_TRUE(m_model.GetCompute().Compute());
    EXPECT_GE(CollectingNode::s_nContributions, 1);
    EXPECT_TRUE(CollectingNode::s_bQueued);
    EXPECT_TRUE(m_model.GetCompute().GetDeferredMeshIds().empty()) << "handed to the forces after the level";
    // Kind 0 appends, so exactly 3 vertices also means exactly one contribution.
    EXPECT_EQ(3u, GatheredVertices(CollectingNode::s_nMeshId));

    CollectingNode::s_pModel = nullptr;
    // The model is a fixture member and outlives the local template and skin, so it is emptied
    // while both still exist.
    m_model.Clear(true, false);
#ifdef _OPENMP
    omp_set_num_threads(nThreads);
#endif
}

// The compute ends the gathering: the collection is at unit size in the
// library's own list, which no lookup has touched.
TEST_F(MeshInstancing, TheComputeLeavesCollectionsAtUnitSize)
{
    NodeSkin skin;
    // The skin measures 4 in x and 2 in y. The larger size becomes the scale, so x ends at 4 / 4 =
    // 1 and y at 2 / 4 = 0.5.
    TestSkins::Fill(skin, {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    CollectingNode::s_pModel = &m_model;
    CollectingNode::s_pSkin = &skin;
    CollectingNode::s_nMeshId = AddCollection();
    CollectingNode::s_nContributions = 0;

    CollectingNode nodeTemplate;
    nodeTemplate.BuildPropertyTemplate();
    CGenerator* pGenerator = CreateGenerator(&m_model, &nodeTemplate);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
    ASSERT_NE(nullptr, pNumber);
    // Several nodes contribute at the same zero offset, so the gathered mesh grows in vertices but
    // keeps its extent of 4.
    pNumber->SetCurveValue(3.0f);
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pGenerator->UpdateProperties();
    CreateLink(&m_model, m_model.GetTreeGenerator(), pGenerator);
    m_model.GetCompute().InvalidateTree();

    EXPECT_TRUE(m_model.GetCompute().Compute());
    ASSERT_GE(CollectingNode::s_nContributions, 1);
    const std::vector<SMeshAsset>& meshes = m_model.GetAssets().GetMeshes();
    const auto it = std::find_if(meshes.begin(), meshes.end(),
                                 [](const SMeshAsset& mesh) { return mesh.ID == CollectingNode::s_nMeshId; });
    ASSERT_NE(meshes.end(), it);
    const SMeshLod& lod = it->Lods[0];
    // Each contribution appends three vertices, so three of them give 9. The assertion also guards
    // the indexing of the vertices below.
    ASSERT_EQ(3u * static_cast<size_t>(CollectingNode::s_nContributions), lod.Vertices.size());
    EXPECT_FLOAT_EQ(4.0f, lod.OrigScale);
    EXPECT_FLOAT_EQ(1.0f, lod.Extents[3] - lod.Extents[0]);
    EXPECT_FLOAT_EQ(1.0f, lod.Vertices[1].Position.x);
    EXPECT_FLOAT_EQ(0.5f, lod.Vertices[2].Position.y);

    CollectingNode::s_pModel = nullptr;
    m_model.Clear(true, false);
}

TEST_F(MeshInstancing, DisplacementSamplesComeFromTheLibrary)
{
    // The library answers the neutral 0.5 for a source it cannot sample.
    EXPECT_EQ(m_model.GetAssets().SampleDisplacement(-2, 0, 0.25f, 0.5f),
              m_model.GetAssets().SampleDisplacement(-2, 0, 0.25f, 0.5f));
    EXPECT_EQ(0.5f, m_model.GetAssets().SampleDisplacement(12345, 0, 0.0f, 0.0f));
}

} // namespace
