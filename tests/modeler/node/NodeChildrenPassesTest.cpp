/*
 * Checks that the passes which walk a node's children reach the whole subtree in a fixed order.
 * The root is a plain placeholder, so whatever turns up in the results comes from the marked nodes
 * below it. The inner pass classes of MarkedNode call their base class to visit the children and
 * leave the node's id before or after that call, which makes the order visible. Gathering and
 * applying occlusion must agree on this order, because results are matched to nodes by position
 * alone.
 */
#include "RecordingSysApp.h"
#include "model/PlaceholderNode.h"
#include "node/LightmapLayout.h"
#include "node/NodeChildrenAssetUsage.h"
#include "node/NodeChildrenLightmapPass.h"
#include "node/NodeChildrenMeshCollections.h"
#include "node/NodeChildrenOcclusionPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace
{

// A node that takes part in every pass after its children, as the node
// kinds do: one occlusion sample at x = its id, its id as a material, and
// its id in the shared log for each lightmap phase. The mesh-collection
// walks visit it before its children, as the kinds' do: it feeds
// collection 10 x id and logs its id when its id is among the changed ones.
class MarkedNode : public CPlaceholderNode
{
public:
    // The log is held by reference and shared by the nodes, so it must outlive them.
    MarkedNode(int nId, std::vector<int>& log)
        : CPlaceholderNode("Spine")
        , m_nId(nId)
        , m_log(log)
    {
    }

    // These four getters hand out the members built around this node, so a walk that asks a child
    // for its pass arrives at the marking classes.
    NodeOcclusionPass& GetOcclusionPass() override { return m_occlusion; }
    NodeLightmapPass& GetLightmapPass() override { return m_lightmap; }
    NodeAssetUsage& GetAssetUsage() override { return m_assets; }
    NodeMeshCollections& GetMeshCollections() override { return m_collections; }

    const int m_nId;
    std::vector<int>& m_log;
    // Starts at -1, which is no node's id, so a node that received nothing is easy to tell.
    float m_fReceived = -1.0f;

private:
    // Both methods visit the children first and then deal with the node itself. They have to stay
    // alike: if one of them changed its order, nodes would read each other's results.
    class Occlusion : public NodeChildrenOcclusionPass
    {
    public:
        explicit Occlusion(MarkedNode& node)
            : NodeChildrenOcclusionPass(node)
            , m_node(node)
        {
        }
        void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                     std::vector<uint8_t>& twoSided) override
        {
            NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
            // A sample is three position floats, three normal floats and one flag byte. The three
            // lists must grow in step, so three nodes leave 9, 9 and 3 entries.
            positions.insert(positions.end(), {static_cast<float>(m_node.m_nId), 0.0f, 0.0f});
            normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
            twoSided.push_back(0);
        }
        // nIndex is one cursor shared by the whole walk. When the base call returns, it stands
        // just past the results of the children, which is where this node's own four floats begin.
        // In the test, node 3 reads at 0, node 1 at 4 and node 2 at 8, and the cursor ends at 12.
        void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override
        {
            NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
            m_node.m_fReceived = results[nIndex];
            nIndex += 4;
        }

    private:
        MarkedNode& m_node;
    };

    // Each phase logs the id after the base call, so the log lists a node once its subtree is
    // done.
    class Lightmap : public NodeChildrenLightmapPass
    {
    public:
        explicit Lightmap(MarkedNode& node)
            : NodeChildrenLightmapPass(node)
            , m_node(node)
        {
        }
        void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override
        {
            NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
            m_node.m_log.push_back(m_node.m_nId);
        }
        void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override
        {
            NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved,
                                                         bFinal);
            m_node.m_log.push_back(m_node.m_nId);
        }
        void RestoreTexCoords(int nLod) override
        {
            NodeChildrenLightmapPass::RestoreTexCoords(nLod);
            m_node.m_log.push_back(m_node.m_nId);
        }
        void ApplyUnwrappedUvs(int nLod) override
        {
            NodeChildrenLightmapPass::ApplyUnwrappedUvs(nLod);
            m_node.m_log.push_back(m_node.m_nId);
        }

    private:
        MarkedNode& m_node;
    };

    // Ids go into sets, so this pass shows which nodes were reached but not in which order.
    class Assets : public NodeChildrenAssetUsage
    {
    public:
        explicit Assets(MarkedNode& node)
            : NodeChildrenAssetUsage(node)
            , m_node(node)
        {
        }
        void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override
        {
            NodeChildrenAssetUsage::CollectMaterialUsage(copies, atlas);
            // Just the atlas set is fed; copies stays empty unless the walk itself adds something.
            atlas.insert(m_node.m_nId);
        }
        void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                               std::set<int>& displacements, std::set<int>& masks) override
        {
            NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
            materials.insert(m_node.m_nId);
        }

    private:
        MarkedNode& m_node;
    };

    // Works the other way round from the passes above: the node acts first and its children
    // follow.
    class Collections : public NodeChildrenMeshCollections
    {
    public:
        explicit Collections(MarkedNode& node)
            : NodeChildrenMeshCollections(node)
            , m_node(node)
        {
        }
        void AddFedCollections(std::set<int>& ids) override
        {
            // Multiplying by ten keeps collection ids apart from node ids: nodes 1, 2 and 3 give
            // 10, 20 and 30.
            ids.insert(10 * m_node.m_nId);
            m_node.m_log.push_back(m_node.m_nId);
            NodeChildrenMeshCollections::AddFedCollections(ids);
        }
        void MarkDirtyForChangedMeshes(const std::set<int>& changed) override
        {
            // The condition guards the logging alone. The walk goes on below an unchanged node,
            // because a descendant may still be among the changed ones.
            if (changed.count(m_node.m_nId) != 0)
                m_node.m_log.push_back(m_node.m_nId);
            NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
        }

    private:
        MarkedNode& m_node;
    };

    // Each pass keeps a reference to this node. As members they live exactly as long as the node
    // does.
    Occlusion m_occlusion{*this};
    Lightmap m_lightmap{*this};
    Assets m_assets{*this};
    Collections m_collections{*this};
};

// A node of no kind (the node base's passes) over nodes 1 and 2; node 1
// holds node 3.
class NodeChildrenPasses : public ::testing::Test
{
protected:
    NodeChildrenPasses()
    {
        m_root.AddChild(&m_one, true);
        m_root.AddChild(&m_two, true);
        m_one.AddChild(&m_three, true);
    }
    // The nodes are members of the fixture and are destroyed in reverse order of declaration,
    // children before parents. Unlinking them first ensures that no parent still lists a child
    // that is already gone.
    ~NodeChildrenPasses() override
    {
        m_one.RemoveChild(&m_three, true);
        m_root.RemoveChild(&m_two, true);
        m_root.RemoveChild(&m_one, true);
    }

    RecordingSysApp m_app;
    // Declared before the nodes, which hold a reference to it.
    std::vector<int> m_log;
    CPlaceholderNode m_root{"Tree"};
    MarkedNode m_one{1, m_log};
    MarkedNode m_two{2, m_log};
    MarkedNode m_three{3, m_log};
};

TEST_F(NodeChildrenPasses, OcclusionResultsReturnToTheNodesThatGatheredThem)
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> twoSided;
    m_root.GetOcclusionPass().GatherOcclusionGeometry(0, 0xFF, positions, normals, twoSided);
    // Depth first in child-list order, each node after its children.
    ASSERT_EQ(positions.size(), 9u);
    // Elements 0, 3 and 6 are the x values of the three samples. Node 3 comes first because it is
    // the child of node 1.
    EXPECT_EQ(positions[0], 3.0f);
    EXPECT_EQ(positions[3], 1.0f);
    EXPECT_EQ(positions[6], 2.0f);
    EXPECT_EQ(normals.size(), 9u);
    EXPECT_EQ(twoSided.size(), 3u);

    // Each result carries the x of its sample: a walk in another order would
    // hand a node someone else's value.
    std::vector<float> results;
    // Samples are three floats apart and results four, so the x at positions[3] lands in
    // results[4], and 9 position floats produce 12 result floats.
    for (size_t i = 0; i < positions.size(); i += 3)
        results.insert(results.end(), {positions[i], 0.0f, 0.0f, 0.0f});
    size_t nIndex = 0;
    m_root.GetOcclusionPass().ApplyOcclusion(0, 0xFF, results, nIndex);
    EXPECT_EQ(nIndex, results.size());
    EXPECT_EQ(m_one.m_fReceived, 1.0f);
    EXPECT_EQ(m_two.m_fReceived, 2.0f);
    EXPECT_EQ(m_three.m_fReceived, 3.0f);
}

TEST_F(NodeChildrenPasses, LightmapPhasesVisitTheSubtreeInGatheringOrder)
{
    LightmapLayout layout;
    std::vector<float> coordinates;
    std::vector<uint32_t> indexTable;
    // The phases take different arguments, so each is wrapped in a function of the pass alone and
    // one loop can check them all.
    const std::vector<std::function<void(NodeLightmapPass&)>> phases = {
        [&](NodeLightmapPass& pass) { pass.RemapTexCoordsForLightmap(0, 0, layout); },
        [&](NodeLightmapPass& pass) { pass.GatherUnwrappedUvs(0, 0, layout, coordinates, indexTable, 0, true); },
        [&](NodeLightmapPass& pass) { pass.RestoreTexCoords(0); },
        [&](NodeLightmapPass& pass) { pass.ApplyUnwrappedUvs(0); },
    };
    for (size_t i = 0; i < phases.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Without this, ids from the previous phase would still be in the log and the comparison
        // would fail.
        m_log.clear();
        phases[i](m_root.GetLightmapPass());
        EXPECT_EQ(m_log, (std::vector<int>{3, 1, 2}));
    }
}

TEST_F(NodeChildrenPasses, AssetUsageCollectsEveryDescendant)
{
    std::set<int> copies, atlas, unused, materials, meshes, displacements, masks;
    m_root.GetAssetUsage().CollectMaterialUsage(copies, atlas);
    m_root.GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
    EXPECT_EQ(atlas, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(materials, (std::set<int>{1, 2, 3}));
    // No marked node inserts into these sets, so an entry here would come from the walk itself.
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(unused.empty());
}

TEST_F(NodeChildrenPasses, MeshCollectionWalksReachTheDescendantsInTreeOrder)
{
    NodeMeshCollections& collections = m_root.GetMeshCollections();
    // The 5 is there beforehand to show that the walk adds to the caller's set and does not
    // replace it.
    std::set<int> ids = {5};
    collections.AddFedCollections(ids);
    EXPECT_EQ(ids, (std::set<int>{5, 10, 20, 30}));
    EXPECT_EQ(m_log, (std::vector<int>{1, 3, 2}));

    m_log.clear();
    collections.MarkDirtyForChangedMeshes({2, 3});
    // Node 1 is not among the changed ids and leaves no entry, yet its child 3 is reached through
    // it.
    EXPECT_EQ(m_log, (std::vector<int>{3, 2}));

    // The node base feeds and reads nothing itself.
    EXPECT_FALSE(collections.ForceReadsFedCollection());
    // 1 and 10 are the id and the collection of a descendant, and the answer is still false: the
    // root does not speak for the nodes below it.
    EXPECT_FALSE(collections.UsesAnyMesh(true, {1, 10}));
}

} // namespace
