// Every stored skin baseline under tests/data holds only normals that are
// directions: a vertex record ("v" or "vertex" and the 35 floats of a skin
// vertex) whose normal (floats 32 to 34) is zero or not finite means the
// computed tree it was recorded from was wrong. Baselines that store digests
// check their computed skins in their own tests (SkinNormals::BadNormals).

#include "SkinNormals.h"
#include "TestDataFiles.h"

#include "node/NodeSkinVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
TEST(StoredSkinNormals, NoSkinBaselineHoldsAZeroOrNaNNormal)
{
    const std::string strRoot = TestDataPath("");
    ASSERT_FALSE(strRoot.empty()) << "VERDAXION_TEST_DATA is not set";
    std::set<std::string> withRecords;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(strRoot))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        const std::string strFile = std::filesystem::relative(entry.path(), strRoot).generic_string();
        std::ifstream in(entry.path());
        size_t nLine = 0;
        size_t nBad = 0;
        for (std::string strLine; std::getline(in, strLine);)
        {
            ++nLine;
            std::istringstream words(strLine);
            std::string strLabel;
            words >> strLabel;
            if (strLabel != "v" && strLabel != "vertex")
                continue;
            std::vector<float> values;
            for (std::string strWord; words >> strWord;)
                values.push_back(std::strtof(strWord.c_str(), nullptr));
            // Mesh asset dumps carry records of another length.
            if (values.size() != static_cast<size_t>(NodeSkinVertex::kNumFloats))
                continue;
            withRecords.insert(strFile);
            if (!SkinNormals::IsDirection(&values[32]) && ++nBad <= 5)
                ADD_FAILURE() << strFile << ":" << nLine << ": normal " << values[32] << ' ' << values[33] << ' '
                              << values[34];
        }
    }
    // The scan reaches the skin baselines of every kind of node.
    for (const char* pFile : {"spines/tree_skins.txt", "spines/welded_tree_skins.txt", "spines/capped_flared_skins.txt",
                              "spines/frond_skins.txt", "leaves/card_leaf_skins.txt", "leaves/mesh_leaf_skins.txt",
                              "proxies/proxy_skins.txt", "zones/zone_skins.txt"})
        EXPECT_EQ(1u, withRecords.count(pFile)) << pFile;
}
} // namespace
