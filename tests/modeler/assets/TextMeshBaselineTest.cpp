// A stored fixture read, finished Y-up (Orient 7) and paired into quads,
// compared with the result stored beside it. Run with
// VERDAXION_REWRITE_BASELINES=1 to store the result anew after an intended change.

#include "MeshBaseline.h"
#include "ZelTextScanner.h"
#include "assets/MeshFinishing.h"
#include "assets/MeshQuads.h"
#include "assets/TextMeshFile.h"

#include <gtest/gtest.h>

#include <string>

using MeshBaseline::Dump;

TEST(TextMeshBaseline, AFixtureFinishedYUpMatchesItsStoredResult)
{
    SMeshAsset mesh;
    mesh.Orient = 7;
    ZelTextScanner scanner;
    ASSERT_TRUE(scanner.Open(TestDataPath("meshes/leaf_strip.vqm").c_str()));
    ReadTextMeshLod(scanner, mesh, 0, "leaf_strip.vqm");
    FinishMeshLod(mesh, 0);
    BuildQuadIndices(mesh.Lods[0]);
    const std::string result = Dump(mesh.Lods[0]);
    ASSERT_EQ(mesh.Lods[0].Indices.size(), 24u);

    MeshBaseline::ExpectMatchesStored(result, "meshes/leaf_strip_orient7.txt");
}
