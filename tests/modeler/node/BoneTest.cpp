/*
 * Checks the derived values of a bone tree and the XML form of bones. Trees are linked by hand
 * with AddChild, the mass, count and depth passes then run from the root, and the results stored
 * in each bone are compared with sums worked out by hand. The XML tests write bones below a holder
 * element and read them back. They also check that the XML cursor ends where it began, since
 * writing and reading both move it through the document.
 */
#include "node/Bone.h"

#include "../../zelcommon_source/ZelTestScratchDir.h"
#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// AddChild keeps the address it is given, so bones are made by value first and linked only once
// they sit in their final variables.
Bone MakeBone(int nID, float fMass)
{
    Bone b;
    b.m_nID = nID;
    b.m_fMass = fMass;
    return b;
}

// The bone pass of the tree model on a temporary root.
void DerivedValues(Bone& root)
{
    root.ComputeMassWithChildren();
    root.CountDescendants();
    // The argument is the depth given to the root; each level below adds one, so a chain of three
    // gets 0, 1 and 2.
    root.ComputeDepth(0);
}

class BoneTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

TEST_F(BoneTest, ChainOfThree)
{
    Bone root = MakeBone(0, 0), a = MakeBone(1, 2), b = MakeBone(2, 3);
    root.AddChild(&a);
    a.AddChild(&b);
    DerivedValues(root);
    struct Expected
    {
        const Bone* m_pBone;
        float m_fMassWithChildren;
        int m_nNumChildren, m_nDepth;
    };
    // Masses 0, 2 and 3 add up from the tip: b keeps 3, a has 2 + 3 = 5 and root has 0 + 5 = 5.
    // The stored child count leaves out the bone itself.
    for (const Expected& k : {Expected{&root, 5, 2, 0}, Expected{&a, 5, 1, 1}, Expected{&b, 3, 0, 2}})
    {
        SCOPED_TRACE(k.m_pBone->m_nID);
        EXPECT_FLOAT_EQ(k.m_pBone->m_fMassWithChildren, k.m_fMassWithChildren);
        EXPECT_EQ(k.m_pBone->m_nNumChildren, k.m_nNumChildren);
        EXPECT_EQ(k.m_pBone->m_nDepth, k.m_nDepth);
    }
    // The return value includes the bone itself, so it is one more than m_nNumChildren. A repeated
    // run starts its count again instead of adding to the first.
    EXPECT_EQ(root.CountDescendants(), 3);
}

TEST_F(BoneTest, LeafAndBranchingBones)
{
    Bone lone = MakeBone(7, 1.5f);
    EXPECT_FLOAT_EQ(lone.ComputeMassWithChildren(), 1.5f);
    EXPECT_EQ(lone.CountDescendants(), 1);
    EXPECT_EQ(lone.m_nNumChildren, 0);

    // root -> {a -> {c, d}, b}: every descendant counts, not only direct children.
    Bone root = MakeBone(0, 1), a = MakeBone(1, 2), b = MakeBone(2, 4), c = MakeBone(3, 8), d = MakeBone(4, 16);
    root.AddChild(&a);
    root.AddChild(&b);
    a.AddChild(&c);
    a.AddChild(&d);
    DerivedValues(root);
    EXPECT_EQ(root.m_nNumChildren, 4);
    EXPECT_EQ(a.m_nNumChildren, 2);
    EXPECT_EQ(b.m_nNumChildren, 0);
    // The masses are different powers of two, so a sum shows which bones went into it: 31 is all
    // five once each, 26 is a, c and d (2 + 8 + 16).
    EXPECT_FLOAT_EQ(root.m_fMassWithChildren, 31);
    EXPECT_FLOAT_EQ(a.m_fMassWithChildren, 26);
    EXPECT_EQ(d.m_nDepth, 2);
    EXPECT_EQ(b.m_nDepth, 1);
    ASSERT_EQ(a.m_vChildren.size(), 2u);
    EXPECT_EQ(a.m_vChildren[0], &c) << "attach order kept";
}

TEST_F(BoneTest, WrittenElementLayout)
{
    Bone bone = MakeBone(12, 2.5f);
    bone.m_nParentID = 3;
    bone.m_bBreakable = true;
    bone.m_vStart = ZelVector3(1, 2, 3);
    ZelMasterXMLInterface xml;
    xml.New("Bones");
    bone.WriteXml(xml);
    EXPECT_EQ(xml.GetCurrentName(), "Bones") << "back at the holder";

    // ToChild moves the cursor into the element it finds, so the reads below are relative to Bone.
    ASSERT_TRUE(xml.ToChild("Bone"));
    EXPECT_EQ(xml.ReadAttributeInt("ID", -1), 12);
    // A failed ToChild must leave the cursor on Bone, because the reads that follow depend on it.
    EXPECT_FALSE(xml.ToChild("ID")) << "ID is an attribute";
    EXPECT_EQ(xml.ReadString("Breakable", ""), "true");
    EXPECT_EQ(xml.ReadInt("ParentID", -1), 3);
    // Child elements in order.
    EXPECT_EQ(ChildNames(xml), (std::vector<std::string>{"ParentID", "Radius", "Mass", "MassWithChildren", "Depth",
                                                         "NumChildren", "Breakable", "Start", "End"}));
    ASSERT_TRUE(xml.ToChild("Start"));
    EXPECT_FLOAT_EQ(xml.ReadFloat("Y", 0), 2.0f);

    // The first document's cursor is inside Start by now, so the second write goes to a fresh
    // document.
    bone.m_bBreakable = false;
    ZelMasterXMLInterface xml2;
    xml2.New("Bones");
    bone.WriteXml(xml2);
    ASSERT_TRUE(xml2.ToChild("Bone"));
    EXPECT_EQ(xml2.ReadString("Breakable", ""), "false");
}

TEST_F(BoneTest, RoundTripThroughAFile)
{
    std::vector<Bone> vBones(3);
    for (int i = 0; i < 3; ++i)
    {
        Bone& b = vBones[static_cast<std::size_t>(i)];
        b.m_nID = i + 1;
        b.m_nParentID = i;
        b.m_vStart = ZelVector3(0.5f * i, -1.25f, 3);
        // Values such as 0.1f * i need many decimal digits to survive as text; the exact
        // comparisons below fail if the writer rounds them.
        b.m_vEnd = ZelVector3(1, 2.75f, 0.1f * i);
        b.m_fRadius = 0.125f + i;
        b.m_fMass = 2.5f;
        // Three chained bones of mass 2.5 would sum to 7.5, 5 and 2.5. The values here are 7.75,
        // 6.75 and 5.75, so the comparison passes only if reading takes the stored numbers and
        // does not compute them again.
        b.m_fMassWithChildren = 7.75f - i;
        b.m_nDepth = i + 1;
        b.m_nNumChildren = 2 - i;
        b.m_bBreakable = (i % 2) == 0;
    }
    ZelTestScratchDir dir;
    const std::string strPath = dir.File("bones.xml");
    {
        ZelMasterXMLInterface xml;
        xml.New("Node");
        Bone::WriteBonesXml(xml, vBones);
        ASSERT_TRUE(xml.SaveFile(strPath.c_str(), false));
    }
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPath.c_str()));
    std::vector<Bone> vRead;
    ASSERT_TRUE(Bone::ReadBonesXml(m_app, xml, vRead));
    EXPECT_EQ(xml.GetCurrentName(), "Node");
    ASSERT_EQ(vRead.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const Bone& a = vBones[i];
        const Bone& b = vRead[i];
        EXPECT_EQ(b.m_nID, a.m_nID);
        EXPECT_EQ(b.m_nParentID, a.m_nParentID);
        EXPECT_EQ(b.m_vStart.x, a.m_vStart.x);
        EXPECT_EQ(b.m_vStart.y, a.m_vStart.y);
        EXPECT_EQ(b.m_vEnd.z, a.m_vEnd.z);
        EXPECT_EQ(b.m_fRadius, a.m_fRadius);
        EXPECT_EQ(b.m_fMass, a.m_fMass);
        EXPECT_EQ(b.m_fMassWithChildren, a.m_fMassWithChildren);
        EXPECT_EQ(b.m_nDepth, a.m_nDepth);
        EXPECT_EQ(b.m_nNumChildren, a.m_nNumChildren);
        EXPECT_EQ(b.m_bBreakable, a.m_bBreakable);
    }
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(BoneTest, CountsReadFromAFileAreChecked)
{
    // Radius, Breakable and others are left out on purpose, to show what reading does with missing
    // elements.
    const std::string strBone = "<Bone ID=\"4\"><ParentID>1</ParentID><Mass>2.5</Mass></Bone>";
    struct Case
    {
        const char* m_pName;
        std::string m_strBones;
        bool m_bValid;
        std::size_t m_uiRead;
    };
    // A list is valid only when Count equals the number of Bone elements; Other is skipped and not
    // counted. A mismatch still hands back the bones found: Count 1000000000 with one bone gives
    // false and a vector of one.
    const std::vector<Case> cases = {
        {"count matches", "<Bones Count=\"2\">" + strBone + "<Other/>" + strBone + "</Bones>", true, 2},
        {"count too large", "<Bones Count=\"1000000000\">" + strBone + "</Bones>", false, 1},
        {"count too small", "<Bones Count=\"1\">" + strBone + strBone + "</Bones>", false, 2},
        {"count negative", "<Bones Count=\"-3\">" + strBone + "</Bones>", false, 1},
        {"count missing", "<Bones>" + strBone + "</Bones>", false, 1},
        {"count not a number", "<Bones Count=\"many\">" + strBone + "</Bones>", false, 1},
        {"empty list", "<Bones Count=\"0\"/>", true, 0},
        {"no list", "<Other/>", false, 0},
    };
    ZelTestScratchDir dir;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        const std::string strPath = dir.File("bones.xml");
        ZelTestScratchDir::Write(strPath, "<?xml version=\"1.0\"?>\n<Node>" + k.m_strBones + "</Node>\n");
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(xml.LoadFile(strPath.c_str()));
        // The recorder is shared by all cases of the loop, so without this the errors of earlier
        // cases would be counted again below.
        m_app.ClearRecords();
        std::vector<Bone> vRead;
        EXPECT_EQ(Bone::ReadBonesXml(m_app, xml, vRead), k.m_bValid);
        EXPECT_EQ(vRead.size(), k.m_uiRead) << "bones read are kept";
        EXPECT_EQ(m_app.CountConsole("<error>"), k.m_bValid ? 0u : 1u);
        // The cursor has to be back at Node even when the list was rejected or absent.
        EXPECT_EQ(xml.GetCurrentName(), "Node");
        if (!vRead.empty())
        {
            EXPECT_EQ(vRead[0].m_nID, 4);
            EXPECT_EQ(vRead[0].m_nParentID, 1);
            EXPECT_EQ(vRead[0].m_fMass, 2.5f);
            EXPECT_EQ(vRead[0].m_fRadius, 0.0f) << "missing values read as 0";
            EXPECT_FALSE(vRead[0].m_bBreakable);
        }
    }
}
