// Refilling and gathering the tree model's render batches for a stand-in
// tree of 10,000 nodes (100 branches of 96 triangles, each carrying 99 leaf
// cards of 2 triangles in two materials), as the per-frame update does after
// every change: the nodes' parallel batch pass, the upload step (no vertex
// buffers here) and the draw statistics. GL-free.

#include "BenchTreeHost.h"

#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/PlaceholderNode.h"
#include "model/TreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/start/StartNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const int kBranches = 100;
const int kLeavesPerBranch = 99;
// 100 x (1 + 99) = 10,000. Their strips hold 100 x 96 + 9,900 x 2 = 29,400 triangles on 100 x 98 +
// 9,900 x 4 = 49,400 vertices.
const int kNodes = kBranches * (1 + kLeavesPerBranch);

// A node that owns one skin and adds it in the column of its seed id.
class BenchSkinNode : public CNodeKind<BenchSkinNode, CPlaceholderNode>
{
public:
    BenchSkinNode() : CNodeKind<BenchSkinNode, CPlaceholderNode>(std::string("BenchSkin")) {}

    class Drawing : public DefaultNodeDrawing
    {
    public:
        explicit Drawing(BenchSkinNode& node)
            : DefaultNodeDrawing(node)
            , m_node(node)
        {
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            const uint32_t uiSeedId = m_node.m_uiSeedId;
            // Of the nThreadCount possible values of nThread, exactly one matches a given node, so
            // its skin is added once and not once per thread: with 8 threads, seed id 13 goes to
            // column 5. The test for a positive count comes first because the modulo would
            // otherwise divide by zero.
            if (nThreadCount > 0 && static_cast<int>(uiSeedId % static_cast<uint32_t>(nThreadCount)) == nThread)
                pModel->AddToRenderBatch(m_node.m_nCategory, nLod, nThread, m_node.m_uiMaterial, &m_node.m_skin,
                                         static_cast<int>(m_node.m_skin.GetIndexCount() / 3),
                                         static_cast<int>(m_node.m_skin.GetVertexCount()));
            // The base pass runs for every call, also when the skin belongs to another thread's
            // column.
            DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        BenchSkinNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_skinDrawing; }

    // A strip of uiVertices vertices at the offset.
    void MakeStrip(uint32_t uiVertices, float fOffset)
    {
        m_skin.ResizeVertices(uiVertices);
        for (uint32_t i = 0; i < uiVertices; ++i)
        {
            NodeSkinVertex& v = m_skin.GetVertices()[i];
            v.InitComplete();
            // Two vertices share each x, one at y = 0 and one at y = 1: vertices 0 and 1 stand at
            // the offset, 2 and 3 one unit further.
            v.m_afPosition[0] = fOffset + static_cast<float>(i / 2);
            v.m_afPosition[1] = static_cast<float>(i % 2);
            m_skin.GetExtras()[i] = NodeSkinVertexExtra();
        }
        // Each vertex after the second adds a triangle, so 98 vertices give 96 and 4 give 2. The
        // subtraction is unsigned and would wrap below 2, so callers must pass more than that.
        const uint32_t uiTriangles = uiVertices - 2;
        m_skin.ResizeIndices(uiTriangles * 3);
        for (uint32_t t = 0; t < uiTriangles; ++t)
        {
            m_skin.GetIndices()[3 * t] = t;
            // Odd triangles swap their last two corners to keep the winding the same along the
            // strip: triangle 0 is 0, 1, 2 and triangle 1 is 1, 3, 2.
            m_skin.GetIndices()[3 * t + 1] = t + 1 + (t % 2);
            m_skin.GetIndices()[3 * t + 2] = t + 2 - (t % 2);
        }
        m_skin.SetRenderInfo(false, 0.0f, 1.0f, 0.0f, 1.0f,
                             ZelBox(fOffset, 0.0f, 0.0f, fOffset + static_cast<float>(uiVertices / 2), 1.0f, 0.0f),
                             false);
    }

    NodeSkin m_skin;
    int m_nCategory = 0;
    uint32_t m_uiMaterial = 0;
    // Holds a reference to this node. Being declared last, it is constructed after the skin,
    // category and material that it reads, and destroyed before them.
    Drawing m_skinDrawing{*this};
};

// Builds the tree once, directly from nodes and without a compute, and keeps it alive for the
// timed loop. The member order matters: the model is destroyed first, while the host and the
// template its generators were made from still exist.
class SceneTree
{
public:
    SceneTree()
    {
        m_template.BuildPropertyTemplate();
        CGenerator* pBranches = CreateGenerator(&m_model, &m_template);
        CGenerator* pLeaves = CreateGenerator(&m_model, &m_template);
        uint32_t uiSeed = 0;
        for (int b = 0; b < kBranches; ++b)
        {
            // The cast relies on both generators having been created from a BenchSkinNode
            // template. The running seed gives branch b the number 100 x b and its leaf l the
            // number 100 x b + l + 1.
            auto* pBranch = static_cast<BenchSkinNode*>(AddBenchNode(pBranches, m_model.GetRootNode(), uiSeed++));
            pBranch->MakeStrip(98, static_cast<float>(b));
            pBranch->m_nCategory = 0;
            pBranch->m_uiMaterial = 1;
            for (int l = 0; l < kLeavesPerBranch; ++l)
            {
                auto* pLeaf = static_cast<BenchSkinNode*>(AddBenchNode(pLeaves, pBranch, uiSeed++));
                pLeaf->MakeStrip(4, static_cast<float>(b) + 0.01f * static_cast<float>(l));
                pLeaf->m_nCategory = 5;
                // Leaves alternate between materials 2 and 3, so each branch has 50 cards of the
                // first and 49 of the second, apart from its own material 1.
                pLeaf->m_uiMaterial = 2 + static_cast<uint32_t>(l % 2);
            }
        }
    }

    // Every vertex and index byte the batches copy.
    void CountBytes(std::size_t& nVertexBytes, std::size_t& nIndexBytes) const
    {
        nVertexBytes = 0;
        nIndexBytes = 0;
        // Row 0 must exist already, so call this only after RebuildRenderBatches(0, false) has
        // run.
        const RenderBatchTable::Row* pRow = m_model.GetBatches().GetRenderBatches().GetRow(0);
        for (const RenderBatchTable::Column& column : *pRow)
        {
            for (const auto& entry : column)
            {
                nVertexBytes += entry.second->m_full.GetVertexByteCount();
                nIndexBytes += entry.second->m_full.GetIndexCount() * sizeof(uint32_t);
            }
        }
    }

    BenchTreeHost m_host;
    BenchSkinNode m_template;
    CTreeModel m_model;
};

// The machine's copy bandwidth over the same bytes: the median of five plain
// memcpy passes into warm buffers.
double MedianSecondsOfMemcpy(std::size_t nVertexBytes, std::size_t nIndexBytes)
{
    // Filling both buffers with values touches their memory before the clock starts, so the first
    // pass does not pay for mapping the pages.
    std::vector<unsigned char> vSource(nVertexBytes + nIndexBytes, 1), vTarget(nVertexBytes + nIndexBytes, 2);
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(vTarget.data(), vSource.data(), vSource.size());
        // Together with the clobber below, this makes the compiler treat the target as read, so
        // the copy can't be dropped as unused.
        benchmark::DoNotOptimize(vTarget.data());
        benchmark::ClobberMemory();
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

// Argument: worker threads (0: OpenMP's default).
void RefillAndGatherBatches(benchmark::State& state)
{
#ifdef _OPENMP
    // The thread count set here would outlast this run, so the former one is kept and put back at
    // the end. The next argument, 0, depends on that to get the real default.
    const int nDefault = omp_get_max_threads();
    if (state.range(0) > 0)
        omp_set_num_threads(static_cast<int>(state.range(0)));
#endif
    SceneTree tree;
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        // Timed by hand besides the framework's own clock, because the rates below need the total
        // seconds of the rebuilds alone.
        const auto start = std::chrono::steady_clock::now();
        tree.m_model.GetBatches().RebuildDrawBatches();
        tree.m_model.GetBatches().RebuildRenderBatches(0, false);
        benchmark::DoNotOptimize(tree.m_model.GetSceneDrawing().GetDrawStatistics().m_uiTriangles);
        benchmark::ClobberMemory();
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::size_t nVertexBytes = 0;
    std::size_t nIndexBytes = 0;
    // Counted after the loop, when the batches are filled. The tree doesn't change between
    // iterations, so one count stands for each of them.
    tree.CountBytes(nVertexBytes, nIndexBytes);
    const double dIterations = static_cast<double>(state.iterations());
    // The bytes of one refill times the number of refills, over their summed time. The memcpy rate
    // below is for a single pass over as many bytes, so the two can be divided.
    const double dRefillRate = static_cast<double>(nVertexBytes + nIndexBytes) * dIterations / dSeconds;
    const double dMemcpyRate =
        static_cast<double>(nVertexBytes + nIndexBytes) / MedianSecondsOfMemcpy(nVertexBytes, nIndexBytes);
    state.SetItemsProcessed(state.iterations() * kNodes);
    // A counter without flags is reported as it stands, which is right here because the value is
    // already divided by time.
    state.counters["nodes/s"] = benchmark::Counter(kNodes * dIterations / dSeconds);
    state.counters["triangles"] = static_cast<double>(tree.m_model.GetSceneDrawing().GetDrawStatistics().m_uiTriangles);
    state.counters["batch_MB"] = static_cast<double>(nVertexBytes + nIndexBytes) / 1048576.0;
    state.counters["refill_GB/s"] = dRefillRate / 1e9;
    state.counters["memcpy_GB/s"] = dMemcpyRate / 1e9;
    // Refilling moves the batch bytes once; the aim is a third of memcpy's
    // bandwidth over them or better.
    state.counters["refill/memcpy"] = dRefillRate / dMemcpyRate;
#ifdef _OPENMP
    omp_set_num_threads(nDefault);
#endif
}
BENCHMARK(RefillAndGatherBatches)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
