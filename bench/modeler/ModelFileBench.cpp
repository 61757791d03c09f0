// Saving and loading a model file of about 50,000 nodes: the gzip-compressed
// XML document with every generator, link and node element, as the main
// window's Save and Open run them. The tree is built by hand (a root, 100
// trunks and 499 drawn leaves on each), so no compute is measured.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/StartNode.h"

namespace
{

const int kTrunks = 100;
const int kLeavesPerTrunk = 499;

// The host the model needs: identifiers and nothing else.
class BenchApp : public ZelSysApp
{
public:
    ZelGuid NewGuid() override
    {
        ++m_uiCounter;
        return ZelGuid{
            {0x5EED0001u, static_cast<uint32_t>(m_uiCounter >> 32), static_cast<uint32_t>(m_uiCounter), 0xB0A7u}};
    }

private:
    uint64_t m_uiCounter = 0;
};

CNode* AddNode(CGenerator* pGenerator, CNode* pParent, uint32_t uiSeedId)
{
    CNode* pNode = pGenerator->CreateNode();
    pNode->m_pGenerator = pGenerator;
    pNode->m_uiSeedId = uiSeedId;
    pGenerator->AddNode(pNode);
    pParent->AddChild(pNode, true);
    return pNode;
}

// A document holding the whole tree, saved once to its file.
struct ModelFixture
{
    ModelFixture()
    {
        m_strPath = (std::filesystem::temp_directory_path() /
                     ("verdaxion_model_bench_" + std::to_string(static_cast<long>(getpid())) + ".vpm"))
                        .string();
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pTrunks = CreateGenerator(&model, model.GetNodeTemplate(CTreeModel::kTemplateSpine));
        pTrunks->SetName("Trunks");
        CGenerator* pLeaves = CreateGenerator(&model, model.GetNodeTemplate(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        pLeaves->SetHandDrawnFlag(true);
        CreateLink(&model, model.GetTreeGenerator(), pTrunks);
        CreateLink(&model, pTrunks, pLeaves);
        for (int i = 0; i < kTrunks; ++i)
        {
            CNode* pTrunk = AddNode(pTrunks, model.GetRootNode(), static_cast<uint32_t>(i));
            for (int j = 0; j < kLeavesPerTrunk; ++j)
                AddNode(pLeaves, pTrunk, static_cast<uint32_t>(j));
        }
        m_nNodes = 1 + kTrunks * (1 + kLeavesPerTrunk);
        m_bSaved = m_document.Save(m_strPath, false);
        std::error_code error;
        m_nBytes = m_bSaved ? static_cast<int64_t>(std::filesystem::file_size(m_strPath, error)) : 0;
        std::printf("model file: %d nodes, %lld bytes compressed\n", m_nNodes, static_cast<long long>(m_nBytes));
    }
    ~ModelFixture()
    {
        std::error_code error;
        std::filesystem::remove(m_strPath, error);
    }

    BenchApp m_app;
    CTreeDocument m_document;
    std::string m_strPath;
    int m_nNodes = 0;
    int64_t m_nBytes = 0;
    bool m_bSaved = false;
};

ModelFixture& Fixture()
{
    static ModelFixture s_fixture;
    return s_fixture;
}

void SaveModelFile(benchmark::State& state)
{
    ModelFixture& fixture = Fixture();
    for (auto _ : state)
    {
        if (!fixture.m_document.Save(fixture.m_strPath, false))
        {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["nodes"] = fixture.m_nNodes;
    state.counters["file_bytes"] = static_cast<double>(fixture.m_nBytes);
    state.SetItemsProcessed(state.iterations() * fixture.m_nNodes);
}
BENCHMARK(SaveModelFile)->Unit(benchmark::kMillisecond);

void LoadModelFile(benchmark::State& state)
{
    ModelFixture& fixture = Fixture();
    if (!fixture.m_bSaved)
    {
        state.SkipWithError("the model file could not be written");
        return;
    }
    CTreeDocument document;
    for (auto _ : state)
    {
        if (!document.Load(fixture.m_strPath))
        {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.counters["nodes"] = fixture.m_nNodes;
    state.counters["file_bytes"] = static_cast<double>(fixture.m_nBytes);
    state.SetItemsProcessed(state.iterations() * fixture.m_nNodes);
}
BENCHMARK(LoadModelFile)->Unit(benchmark::kMillisecond);

} // namespace
