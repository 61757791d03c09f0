// The spine's "Extra" block of the model file: the elements and their order,
// the leaf-style names, when only the node base writes, reading the skins
// back, and refusing counts, levels and part indices out of range.

#include "SpinePassFixture.h"

#include "SpineSkinDump.h"

#include "../../../zelcommon_source/ZelTestScratchDir.h"
#include "ZelMasterXMLInterface.h"
#include "node/Bone.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The element names below the cursor, depth first, with the attributes the
// block uses: "LODs(2)", "LOD[0]", "Part#1", "Bones(0)".
void Outline(ZelMasterXMLInterface& xml, std::string& out, int nDepth, bool bSkins)
{
    // When there is no child the cursor has not moved, so this early return must not call
    // ToParent. Every descent that succeeds is undone by the ToParent at the end, which leaves the
    // cursor on the element the caller started from.
    if (!xml.ToFirstChild())
        return;
    do
    {
        const std::string strName = xml.GetCurrentName();
        // In a do-while, continue jumps to the loop condition, so the cursor still moves on to the
        // next sibling.
        if (strName.empty())
            continue; // a value's text
        out += std::string(static_cast<size_t>(2 * nDepth), ' ') + strName;
        // A missing attribute reads as -1, so it shows up in the outline as "LODs(-1)" and not as
        // a plausible zero.
        if (strName == "LODs" || strName == "Bones")
            out += "(" + std::to_string(xml.ReadAttributeInt("Count", -1)) + ")";
        else if (strName == "LOD")
            out += "[" + std::to_string(xml.ReadAttributeInt("Level", -1)) + "]";
        else if (strName == "Part")
            out += "#" + std::to_string(xml.ReadAttributeInt("Index", -1));
        out += "\n";
        // True for names that end in "Skin" and have something before it: "BranchSkin" has ten
        // characters and is compared from position 6. Without bSkins such an element is listed but
        // not entered, and a "Bone" is never entered.
        const bool bSkin = strName.size() > 4 && strName.compare(strName.size() - 4, 4, "Skin") == 0;
        if ((!bSkin || bSkins) && strName != "Bone")
            Outline(xml, out, nDepth + 1, bSkins);
    } while (xml.ToNextSibling());
    xml.ToParent();
}

// Every write goes through Written, so the tests can compare one complete outline string. An exact
// match also catches elements that should not be there or come in the wrong order.
class SpinePersistence : public SpinePassFixture
{
protected:
    // The node's block written into a fresh "Extra" element; its outline
    // without the node base's elements and the skins' insides.
    std::string Written(ZelMasterXMLInterface& xml)
    {
        // The new element becomes the place the node writes into and the root the outline starts
        // from. Outline brings the cursor back to it, so callers can go on reading values from the
        // same document.
        xml.New("Extra");
        m_node.WriteXml(xml);
        std::string out;
        Outline(xml, out, 0, false);
        // The node base writes flags first; the spine's block follows them.
        const size_t nStart = out.find("m_bCulled\n");
        // The marker is ten characters long with its newline, so the cut starts at the line after
        // it. A node that writes nothing beyond the base gives an empty string here. If the marker
        // is not found, the whole outline comes back and the comparison fails visibly.
        return nStart == std::string::npos ? out : out.substr(nStart + 10);
    }
    // For callers that need only the outline; the document is gone when this returns.
    std::string Written()
    {
        ZelMasterXMLInterface xml;
        return Written(xml);
    }

    ZelTestScratchDir m_dir;
};

// Each part carries a different mix of skins, so the expected outline shows which element each
// skin turns into, that an absent skin leaves no element, and that "Bones" is written even with a
// count of zero.
TEST_F(SpinePersistence, ABifurcatedNodeWritesEveryPartsSkinsAndBonesInOrder)
{
    SetBifurcated(true);
    SetFloat(CSpineNode::kAmbientOcclusionOffset, 0.25f);
    SetFloat(CSpineNode::kAmbientOcclusionMax, 0.75f);
    // The mesh fronds have a triangle here, so part 0 gets a "FrondMeshSkin"; part 1 below has
    // only strips and gets a "FrondSkin".
    GiveGeometry(0, 0, 2, 1).m_pFrondMeshSkin = Triangles(1);
    Part(0, 0).m_vBones.resize(2);
    GiveGeometry(0, 1, 1).m_pFrondSkin = Triangles(1);
    GiveGeometry(0, 2, 1);
    GiveGeometry(1, 0, 1);
    GiveGeometry(1, 1, 1);
    GiveGeometry(1, 2, 1);

    ZelMasterXMLInterface xml;
    EXPECT_EQ("AmbientOcclusion\n"
              "  Offset\n  Contrast\n  Min\n  Max\n"
              "LODs(2)\n"
              "  LOD[0]\n"
              "    Part#0\n      BranchSkin\n      CapSkin\n      FrondMeshSkin\n      Bones(2)\n        Bone\n        Bone\n"
              "    Part#1\n      BranchSkin\n      FrondSkin\n      Bones(0)\n"
              "    Part#2\n      BranchSkin\n      Bones(0)\n"
              "  LOD[1]\n"
              "    Part#0\n      BranchSkin\n      Bones(0)\n"
              "    Part#1\n      BranchSkin\n      Bones(0)\n"
              "    Part#2\n      BranchSkin\n      Bones(0)\n",
              Written(xml));
    // This works because Written left the cursor on "Extra". Afterwards the cursor stays inside
    // the child, where both values are read.
    ASSERT_TRUE(xml.ToChild("AmbientOcclusion"));
    EXPECT_EQ(0.25f, xml.ReadFloat("Offset", 0.0f));
    EXPECT_EQ(0.75f, xml.ReadFloat("Max", 0.0f));

    // An ordinary node writes its main part only.
    SetBifurcated(false);
    // All six parts still hold their skins in memory, so only the cleared flag can reduce the
    // output to one part on each of the two levels.
    const std::string strOrdinary = Written();
    EXPECT_EQ(2u, [&] {
        size_t n = 0;
        // Searching on from k + 1 steps past the match just counted; starting again at k would
        // find it forever.
        for (size_t k = strOrdinary.find("Part#"); k != std::string::npos; k = strOrdinary.find("Part#", k + 1))
            ++n;
        return n;
    }());
}

TEST_F(SpinePersistence, LeafStyleFrondsWriteTheirWindGroupAndLeafNames)
{
    struct Case
    {
        bool m_bLeafStyle;
        int m_nGroupOption;
        bool m_bMeshIndexed;
        const char* m_pWindGroup; // "" when none is written
        const char* m_pFrondElement;
    };
    // Leaf style changes the element's name and adds the wind group, while the presence of
    // triangles chooses between mesh fronds and strips. The four cases cover each combination of
    // the two.
    const Case cases[] = {{false, 0, true, "", "FrondMeshSkin"},
                          {false, 1, false, "", "FrondSkin"},
                          {true, 0, true, "WindGroup\n", "LeafMeshSkin"},
                          {true, 1, false, "WindGroup\n", "LeafFrondSkin"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pFrondElement);
        SetLeafStyleFronds(c.m_bLeafStyle, c.m_nGroupOption);
        // The part is reused from case to case, so both frond skins are replaced each time and
        // nothing carries over.
        SpinePart& part = GiveGeometry(0, 0, 1);
        part.m_pFrondSkin = Triangles(1);
        // Mesh fronds without triangles leave the frond strips to be written.
        part.m_pFrondMeshSkin = c.m_bMeshIndexed ? Triangles(2) : VerticesOnly(3);
        ZelMasterXMLInterface xml;
        const std::string strWritten = Written(xml);
        // Both frond skins exist in every case, so the exact match also proves that only one of
        // them is written.
        EXPECT_EQ(std::string("AmbientOcclusion\n  Offset\n  Contrast\n  Min\n  Max\n") + c.m_pWindGroup +
                      "LODs(1)\n  LOD[0]\n    Part#0\n      BranchSkin\n      " + c.m_pFrondElement +
                      "\n      Bones(0)\n",
                  strWritten);
        // The stored group is the option plus one: option 0 is written as 1 and option 1 as 2.
        // Without leaf style the element is absent and the default of -1 comes back.
        EXPECT_EQ(c.m_bLeafStyle ? c.m_nGroupOption + 1 : -1, xml.ReadInt("WindGroup", -1));
    }
}

TEST_F(SpinePersistence, AnInactiveNodeAnAutoSaveOrAnUndoRecordWritesTheBaseElementsOnly)
{
    GiveGeometry(0, 0, 1, 1);
    // Shows first that this node does write its levels, so an empty result below can only come
    // from the condition being switched on.
    ASSERT_NE(std::string::npos, Written().find("LODs"));
    struct Case
    {
        const char* m_pName;
        std::function<void(bool)> m_fnSet;
    };
    const Case cases[] = {
        {"hidden", [&](bool b) { m_node.SetHidden(b); }},
        {"disabled", [&](bool b) { m_node.Flags().SetNodeFlag(NodeFlags::kNodeDisabled, b); }},
        {"deleted", [&](bool b) { m_node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, b); }},
        {"culled", [&](bool b) { m_node.Flags().SetStateFlag(NodeFlags::kStateCulled, b); }},
        {"auto-save", [&](bool b) { m_app.m_bAutoSaving = b; }},
        {"undo", [&](bool b) { m_app.m_bApplyingUndo = b; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        c.m_fnSet(true);
        EXPECT_EQ("", Written());
        // Each condition is taken back before the next, so every case shows that its condition
        // suffices alone.
        c.m_fnSet(false);
    }
}

TEST_F(SpinePersistence, WritingWhatWasReadGivesTheSameSkinsWithoutBones)
{
    SetBifurcated(true);
    // Material 11 is the branch material set by the fixture. The blending material and the welded
    // mark on level 0 together bring the blend coordinates into the file.
    m_library.m_blending.insert(11);
    m_node.m_mesh.m_vLods.resize(2);
    m_node.m_mesh.m_vLods[0].m_bWelded = true;
    for (int p = 0; p < 3; ++p)
    {
        // The parts get two, three and four branch triangles, and part 1 gets no cap, so skins
        // that ended up in the wrong part would show in the comparison.
        GiveGeometry(0, p, 2 + p, p == 1 ? 0 : 1).m_vBones.resize(1);
        GiveGeometry(1, p, 1);
    }
    Part(0, 0).m_pFrondSkin = Triangles(3);
    Part(0, 2).m_pFrondMeshSkin = Triangles(2);
    // Blend coordinates travel with the welded level's branch skins.
    for (uint32_t i = 0; i < Part(0, 0).m_pBranchSkin->GetVertexCount(); ++i)
        Part(0, 0).m_pBranchSkin->GetExtras()[i].m_afAmbientOcclusion[1] = 0.125f * static_cast<float>(i);

    ZelMasterXMLInterface first;
    first.New("Extra");
    m_node.WriteXml(first);
    std::string strFirst;
    Outline(first, strFirst, 0, true);

    CSpineNode loaded;
    m_parent.AddChild(&loaded, true);
    loaded.m_pGenerator = m_pGenerator;
    ApplySpineTemplateDefaults(loaded);
    loaded.m_mesh.m_nBranchMaterial = 11;
    loaded.m_mesh.m_nCapMaterial = 12;
    loaded.m_mesh.m_nFrondMaterial = 13;
    // With the same flags the second node is bifurcated too, which it must be for parts 1 and 2 to
    // be written again.
    loaded.m_shape.m_uSpineFlags = m_node.m_shape.m_uSpineFlags;
    first.ToTop();
    // Clears earlier messages, so the count below covers the reading alone.
    m_app.ClearRecords();
    loaded.ReadXml(first);
    EXPECT_TRUE(first.IsCurrentName("Extra")) << "the cursor is back on the block";
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
    EXPECT_TRUE(loaded.Flags().IsSkeletonDirty() && loaded.Flags().IsGeometryDirty() &&
                loaded.Flags().AreChildrenDirty());
    loaded.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    // Set by hand so that level 0 matches the original's before the two are dumped and written.
    loaded.m_mesh.m_vLods[0].m_bWelded = true;

    std::string strOriginal;
    std::string strLoaded;
    SpineSkinDump::DumpNode(strOriginal, m_node);
    SpineSkinDump::DumpNode(strLoaded, loaded);
    // The reader takes back skins, not spine samples; compare the skins.
    const auto skinsOf = [](const std::string& strDump) {
        std::string out;
        size_t nStart = 0;
        while (nStart < strDump.size())
        {
            const size_t nEnd = strDump.find('\n', nStart);
            const std::string strLine = strDump.substr(nStart, nEnd - nStart);
            // rfind with position 0 matches at the start of the line only, so this drops lines
            // that begin with "level" or "ring".
            if (strLine.rfind("level", 0) != 0 && strLine.rfind("ring", 0) != 0)
                out += strLine + "\n";
            nStart = nEnd == std::string::npos ? strDump.size() : nEnd + 1;
        }
        return out;
    };
    EXPECT_EQ(skinsOf(strOriginal), skinsOf(strLoaded));

    ZelMasterXMLInterface second;
    second.New("Extra");
    loaded.WriteXml(second);
    std::string strSecond;
    Outline(second, strSecond, 0, true);
    std::string strExpected = strFirst;
    // The reader does not bring bones back, so the expected outline is the first one with its bone
    // counts set to zero and its bone lines removed. A line to remove is thirteen characters:
    // eight spaces of indent, the name and the newline.
    for (size_t n = strExpected.find("Bones(1)"); n != std::string::npos; n = strExpected.find("Bones(1)", n))
        strExpected.replace(n, 8, "Bones(0)");
    for (size_t n = strExpected.find("        Bone\n"); n != std::string::npos; n = strExpected.find("        Bone\n", n))
        strExpected.erase(n, 13);
    EXPECT_EQ(strExpected, strSecond);
    // And the skins' contents are the same text.
    const auto skinText = [](ZelMasterXMLInterface& xml) {
        xml.ToTop();
        std::string out;
        if (!xml.ToChild("LODs"))
            return out;
        for (bool bLod = xml.ToFirstChild(); bLod; bLod = xml.ToNextSibling())
        {
            for (bool bPart = xml.ToFirstChild(); bPart; bPart = xml.ToNextSibling())
            {
                for (bool bSkin = xml.ToFirstChild(); bSkin; bSkin = xml.ToNextSibling())
                {
                    // Bones would differ between the two documents by design, so their text is
                    // left out.
                    if (xml.IsCurrentName("Bones"))
                        continue;
                    for (bool bValue = xml.ToFirstChild(); bValue; bValue = xml.ToNextSibling())
                        out += xml.GetCurrentName() + "=" + xml.GetCurrentText() + "\n";
                    xml.ToParent();
                }
                xml.ToParent();
            }
            xml.ToParent();
        }
        return out;
    };
    const std::string strFirstSkins = skinText(first);
    // Guards the comparison below: two texts that both lacked the blend coordinates would be equal
    // as well.
    EXPECT_NE(std::string::npos, strFirstSkins.find("BlendTexCoords")) << strFirstSkins.substr(0, 400);
    EXPECT_EQ(strFirstSkins, skinText(second));
    // The loaded node is local to this test while the parent belongs to the fixture, so it has to
    // be detached before it goes out of scope.
    m_parent.RemoveChild(&loaded, true);
    loaded.m_pGenerator = nullptr;
}

TEST_F(SpinePersistence, TheReaderRefusesCountsLevelsAndPartsOutOfRange)
{
    struct Case
    {
        const char* m_pName;
        const char* m_pBlock; // the "LODs" element
        size_t m_nLevels;     // records afterwards
        int m_nParts;         // parts with a branch skin afterwards
        size_t m_nWarnings;
    };
    // A refused count leaves the three existing records alone, while an accepted one resizes them
    // even if the levels or parts inside are then refused. A negative level or an index outside 0
    // to 2 gives a warning; a level equal to the count and unknown element names are passed over
    // silently.
    const Case cases[] = {
        {"negative count", "<LODs Count=\"-1\"/>", 3, 0, 1},
        {"count above the model's levels", "<LODs Count=\"9\"/>", 3, 0, 1},
        {"negative level", "<LODs Count=\"1\"><LOD Level=\"-1\"><Part Index=\"0\"/></LOD></LODs>", 1, 0, 1},
        {"level not below the count", "<LODs Count=\"1\"><LOD Level=\"1\"><Part Index=\"0\"/></LOD></LODs>", 1, 0, 0},
        {"index above 2", "<LODs Count=\"1\"><LOD Level=\"0\"><Part Index=\"3\"/><Part Index=\"1\"/></LOD></LODs>", 1, 0,
         1},
        {"negative index", "<LODs Count=\"1\"><LOD Level=\"0\"><Part Index=\"-1\"/></LOD></LODs>", 1, 0, 1},
        {"other names", "<LODs Count=\"2\"><Level/><LOD Level=\"1\"><Piece/><Part Index=\"2\"/></LOD></LODs>", 2, 0, 0},
        {"no LODs", "", 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // Resizing alone would keep the old records, so they are cleared first and every case
        // starts from three empty ones.
        m_node.m_mesh.m_vLods.clear();
        m_node.m_mesh.m_vLods.resize(3);
        ZelMasterXMLInterface xml;
        const std::string strPath = m_dir.File("block.xml");
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        ASSERT_NE(nullptr, pFile);
        const std::string strText = std::string("<Extra>") + c.m_pBlock + "</Extra>";
        std::fwrite(strText.data(), 1, strText.size(), pFile);
        // The file has to be closed before loading, or buffered text might not have reached it
        // yet.
        std::fclose(pFile);
        ASSERT_TRUE(xml.LoadFile(strPath.c_str()));
        m_app.ClearRecords();
        m_node.ReadXml(xml);
        EXPECT_TRUE(xml.IsCurrentName("Extra"));
        EXPECT_EQ(c.m_nLevels, m_node.m_mesh.m_vLods.size());
        EXPECT_EQ(c.m_nWarnings, m_app.CountConsole("<warning>")) << m_app.ConsoleText();
        EXPECT_TRUE(m_node.Flags().IsGeometryDirty());
    }
}
} // namespace
