// Loading a model file into a tree record: 200 branch skins of 5,000
// vertices each (one million vertices, about 180 MB of XML), written plain
// in the model file's layout. Reports vertices per second and the load's
// pace over the work no loader can skip, measured in the same run: a plain
// pugixml parse of the text plus base64 decoding of every skin array.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "ZelBase64.h"
#include "ZelProperty.h"
#include "settings/CSettingsTree.h"

namespace
{

const int kSkins = 200;
const int kVerticesPerSkin = 5000;

// The arrays of one skin: name and values per vertex.
struct SkinArray
{
    const char* m_pName;
    int m_nValues;
};
const SkinArray kArrays[] = {{"Positions", 3},    {"Normals", 3},         {"Binormals", 3},     {"Tangents", 3},
                             {"BaseTexCoords", 2}, {"LodPositions", 3},    {"AmbientOcclusion", 4},
                             {"WindData", 4},      {"BoneIDs", 1},         {"DetailTexCoords", 2},
                             {"UnwrappedUVs", 2}};

std::string Encoded(const void* pBytes, size_t nBytes)
{
    std::string strText;
    Base64Encode(pBytes, static_cast<int>(nBytes), strText);
    return strText;
}

struct LoadFixture
{
    LoadFixture()
    {
        m_strPath = (std::filesystem::temp_directory_path() /
                     ("verdaxion_load_bench_" + std::to_string(static_cast<long>(getpid())) + ".vpm"))
                        .string();
        // One skin's blocks, shared by all skins; values vary per vertex.
        std::string strBlocks;
        for (const SkinArray& array : kArrays)
        {
            std::vector<float> values(static_cast<size_t>(kVerticesPerSkin * array.m_nValues));
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = array.m_pName[0] == 'B' && array.m_pName[1] == 'o' ? 0.0f : 0.001f * static_cast<float>(i);
            const std::string strText = Encoded(values.data(), values.size() * sizeof(float));
            strBlocks += std::string("<") + array.m_pName + ">" + strText + "</" + array.m_pName + ">";
            m_vArrayTexts.push_back(strText.size());
        }
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i + 2 < static_cast<uint32_t>(kVerticesPerSkin); ++i)
            indices.insert(indices.end(), {i, i + 1, i + 2});
        const std::string strIndices = Encoded(indices.data(), indices.size() * 4);
        m_nIndices = indices.size();

        m_strText = "<?xml version=\"1.0\"?>\n<Verdaxion Version=\"7\"><Assets><Material ID=\"1\" Name=\"Bark\"/>"
                    "</Assets><Nodes>";
        for (int nSkin = 0; nSkin < kSkins; ++nSkin)
        {
            m_strText += "<Node Type=\"Spine\"><Hidden>false</Hidden><Extra><m_bHasSkin>true</m_bHasSkin>"
                         "<LODs><LOD Level=\"0\"><Part><BranchSkin><Material>1</Material><AnchorX>" +
                         std::to_string(nSkin) + "</AnchorX><AnchorY>0</AnchorY><AnchorZ>0</AnchorZ>"
                         "<m_uiNumVertices>" + std::to_string(kVerticesPerSkin) + "</m_uiNumVertices>" + strBlocks +
                         "<m_uiNumIndices>" + std::to_string(indices.size()) + "</m_uiNumIndices><m_pIndices>" +
                         strIndices + "</m_pIndices></BranchSkin></Part></LOD></LODs></Extra></Node>";
        }
        m_strText += "</Nodes></Verdaxion>\n";
        std::ofstream(m_strPath, std::ios::binary) << m_strText;
        std::printf("model file: %d skins of %d vertices, %zu bytes of XML\n", kSkins, kVerticesPerSkin,
                    m_strText.size());
    }
    ~LoadFixture()
    {
        std::error_code error;
        std::filesystem::remove(m_strPath, error);
    }

    // Seconds of the unavoidable work: parsing the text and decoding every
    // skin array (the median of three).
    double LimitSeconds() const
    {
        std::vector<double> vSeconds;
        std::vector<unsigned char> bytes(static_cast<size_t>(kVerticesPerSkin) * 16);
        std::vector<unsigned char> indexBytes(m_nIndices * 4);
        for (int nPass = 0; nPass < 3; ++nPass)
        {
            const auto start = std::chrono::steady_clock::now();
            pugi::xml_document document;
            std::string strCopy = m_strText;
            document.load_buffer_inplace(strCopy.data(), strCopy.size());
            for (pugi::xml_node node : document.child("Verdaxion").child("Nodes").children("Node"))
            {
                const pugi::xml_node skin =
                    node.child("Extra").child("LODs").child("LOD").child("Part").child("BranchSkin");
                for (const SkinArray& array : kArrays)
                    Base64Decode(skin.child_value(array.m_pName), bytes.data(),
                                 kVerticesPerSkin * array.m_nValues * 4);
                Base64Decode(skin.child_value("m_pIndices"), indexBytes.data(), static_cast<int>(indexBytes.size()));
            }
            benchmark::DoNotOptimize(bytes.data());
            vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(vSeconds.begin(), vSeconds.end());
        return vSeconds[1];
    }

    std::string m_strPath;
    std::string m_strText;
    std::vector<size_t> m_vArrayTexts;
    size_t m_nIndices = 0;
};

LoadFixture& Fixture()
{
    static LoadFixture s_fixture;
    return s_fixture;
}

void LoadModelIntoTreeRecord(benchmark::State& state)
{
    LoadFixture& fixture = Fixture();
    CSettingsTree tree;
    tree.GetPropertyByNumber(CSettingsTree::FILENAME)->SetString(fixture.m_strPath.c_str());
    tree.LoadModel(false); // also takes the changed file name, so the loop only loads
    if (tree.GetRecord().m_vLods.empty())
    {
        state.SkipWithError("the model did not load");
        return;
    }
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        tree.LoadModel(false);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const int64_t nVertices = static_cast<int64_t>(kSkins) * kVerticesPerSkin;
    state.SetItemsProcessed(state.iterations() * nVertices);
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(nVertices * state.iterations()), benchmark::Counter::kIsRate);
    // The load's speed over parsing and decoding alone; the goal is at least a half.
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["load/limit"] = fixture.LimitSeconds() * static_cast<double>(state.iterations()) / dSeconds;
}
BENCHMARK(LoadModelIntoTreeRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
