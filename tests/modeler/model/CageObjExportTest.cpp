// The cage export's text, the cages it finds and the file it writes.
#include "model/CageObjExport.h"

#include "ZelDisplayObject.h"
#include "nodes/cage/CageNode.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A scene object that is no cage.
class Group : public ZelDisplayObject
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Group"; }
};

// A unit cube's welded control mesh moved along x: 8 corners, 6 quads.
void MakeCube(CCageNode& cage, float fOffset)
{
    // Bit 0 of the corner number gives x, bit 1 gives y and bit 2 gives z, so corner 5 is (fOffset
    // + 1, 0, 1).
    for (int i = 0; i < 8; ++i)
        cage.m_vecCageVertices.push_back(
            {fOffset + static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), static_cast<float>(i >> 2)});
    // Four corner numbers per quad, counted from 0 and running round the face; the first quad, 0 1
    // 3 2, is the z = 0 side.
    cage.m_vecCageFaceVertices = {0, 1, 3, 2, 4, 6, 7, 5, 0, 4, 5, 1, 2, 3, 7, 6, 0, 2, 6, 4, 1, 5, 7, 3};
}

// An empty line stays as an entry, while the newline that ends the text adds none, so the number
// of lines can be checked exactly.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        lines.push_back(strLine);
    return lines;
}

TEST(CageObjExport, TwoCagesShareOneVertexListAndTheSecondsFacesStartAtNine)
{
    Group root;
    Group branch;
    CCageNode first;
    CCageNode second;
    MakeCube(first, 0.0f);
    MakeCube(second, 2.5f);
    // The second cage is found deeper, so it comes second whatever the order of adding.
    root.AddChild(&branch, true);
    branch.AddChild(&second, true);
    root.AddChild(&first, true);

    const std::vector<const CCageNode*> cages = CageObjExport::CollectCages(root);
    ASSERT_EQ(cages, (std::vector<const CCageNode*>{&first, &second}));
    const std::vector<std::string> lines = Lines(CageObjExport::WriteText(CageObjExport::MeshesOf(cages)));

    // Three header lines, 2 x 8 vertices and 2 x 6 faces: the vertices fill entries 3 to 18 and
    // the faces 19 to 30.
    ASSERT_EQ(lines.size(), 3u + 16u + 12u);
    EXPECT_EQ(lines[0], "# Wavefront Object File");
    EXPECT_EQ(lines[1], "# Generated using Verdaxion tools");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "v 0 0 0");
    EXPECT_EQ(lines[10], "v 1 1 1");
    EXPECT_EQ(lines[11], "v 2.5 0 0");
    EXPECT_EQ(lines[18], "v 3.5 1 1");
    // The file counts vertices from 1, so the corners 0 1 3 2 become 1 2 4 3.
    EXPECT_EQ(lines[19], "f 1 2 4 3");
    EXPECT_EQ(lines[24], "f 2 6 8 4");
    // The second cage's numbers move on by the eight vertices before its own: corner 0 becomes 0 +
    // 8 + 1 = 9.
    EXPECT_EQ(lines[25], "f 9 10 12 11");
    EXPECT_EQ(lines[30], "f 10 14 16 12");
}

TEST(CageObjExport, NoCageAndTheProposedName)
{
    Group root;
    EXPECT_TRUE(CageObjExport::CollectCages(root).empty());

    // Either kind of slash ends the folder part, and only the last extension is dropped. A dot in
    // a folder name does not count, so /data.x/plain keeps its whole last part.
    const struct
    {
        const char* pModel;
        const char* pProposed;
    } names[] = {{"C:/trees/tree.old.vpm", "tree.old_cage.obj"},
                 {"D:\\work.v2\\oak.vpm", "oak_cage.obj"},
                 {"/data.x/plain", "plain_cage.obj"}};
    for (const auto& c : names)
        EXPECT_EQ(CageObjExport::DefaultFileName(c.pModel), c.pProposed) << c.pModel;
}

TEST(CageObjExport, AFolderThatCannotBeWrittenLeavesNoFile)
{
    QTemporaryDir folder;
    const std::string strGood = folder.filePath("cage.obj").toStdString();
    ASSERT_TRUE(CageObjExport::WriteFile(strGood, "v 1 2 3\n"));
    std::ifstream written(strGood);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "v 1 2 3\n");

    // The parent folder does not exist, and the writer is expected to return false and not to
    // create it.
    const std::string strMissing = folder.filePath("missing/cage.obj").toStdString();
    EXPECT_FALSE(CageObjExport::WriteFile(strMissing, "v 1 2 3\n"));
    EXPECT_FALSE(std::ifstream(strMissing).good());
}
} // namespace
