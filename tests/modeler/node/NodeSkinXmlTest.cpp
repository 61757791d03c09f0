/*
 * Checks how a NodeSkin is written to XML and read back. A typical test fills a skin with known
 * values, writes it as the BranchSkin element of a new Tree document, then inspects the child
 * texts or reads the same document into another skin. The fixture's one XML object carries the
 * document from writer to reader, so a read sees what was written or built last, and both sides
 * must leave the cursor on Tree for the next call. Tests of damaged input build the document from
 * name and text pairs instead, often those of a valid write with an element altered. The last test
 * repeats a read with decoding deferred and expects an identical skin.
 */
#include "node/NodeSkin.h"

#include "DecimalCommaLocale.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "XmlTestHelpers.h"
#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Elements = XmlElements;

// Vertex i of the test skin: every float distinct, unit-ish values where
// the file cares (blend weight 1 = unblended, occlusion factors in 0..1).
void FillVertex(NodeSkin& skin, std::uint32_t i)
{
    // The order matters: InitComplete and the loop write the whole vertex first, and the
    // assignments after them then override single fields. Float k of vertex i becomes i + 0.01 *
    // k, so float 19 of vertex 2 is 2.19 and a swapped vertex or field shows up in a comparison.
    NodeSkinVertex& v = skin.GetVertices()[i];
    v.InitComplete();
    float* p = v.Floats();
    for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
        p[k] = static_cast<float>(i) + 0.01f * static_cast<float>(k);
    v.m_afBlendTexCoord[2] = 1.0f;
    // Large values, because the writer drops the fraction and divides by 1000: 12001 ends up in
    // the file as 12.001. Small ones would nearly vanish.
    v.m_afWindBranch[0] = 12000.0f + static_cast<float>(i);
    v.m_afWindBranch[2] = -3000.0f;
    NodeSkinVertexExtra& e = skin.GetExtras()[i];
    e = NodeSkinVertexExtra();
    e.m_afAmbientOcclusion[0] = 0.5f;
    // The fourth factor is the one the compressed form keeps. It grows by 0.25 per vertex, so it
    // stays within 0..1 only up to vertex 4; tests with more vertices that look at it set their
    // own values.
    e.m_afAmbientOcclusion[3] = 0.25f * static_cast<float>(i);
    e.m_nBoneId = -2 + static_cast<std::int32_t>(i);
    e.m_afUnwrappedUv[0] = 0.125f;
}

// Builds a skin of n filled vertices and a triangle list. The indices are copied as they are, with
// no check against n. A failed ASSERT leaves only this helper, not the calling test, which is why
// it returns void.
void MakeSkin(NodeSkin& skin, std::uint32_t n, const std::vector<std::uint32_t>& vIndices)
{
    ASSERT_TRUE(skin.ResizeVertices(n));
    for (std::uint32_t i = 0; i < n; ++i)
        FillVertex(skin, i);
    ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
}

std::vector<std::uint32_t> Indices(const NodeSkin& skin)
{
    return std::vector<std::uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
}

// Names and texts of the children of the skin element, in order.
Elements ChildrenOf(ZelMasterXMLInterface& xml, const char* pElement)
{
    // If the element is missing the cursor has not moved, so the early return must not call
    // ToParent. After a successful step down, ToParent puts the cursor back where the caller had
    // it.
    if (!xml.ToChild(pElement))
        return Elements();
    Elements v = ChildElements(xml);
    xml.ToParent();
    return v;
}

// Returns a pointer into v, so the list must outlive the result and stay unmodified; null means no
// such name. With duplicate names the first one wins.
const std::string* Find(const Elements& v, const std::string& strName)
{
    for (const auto& e : v)
        if (e.first == strName)
            return &e.second;
    return nullptr;
}

// A document whose "BranchSkin" holds exactly the given elements as text.
void BuildDocument(ZelMasterXMLInterface& xml, const Elements& vElements)
{
    // New starts the document afresh, so tests can call this in a loop. The cursor ends on Tree,
    // which is where ReadXml looks for the skin element.
    xml.New("Tree");
    xml.AddChild("BranchSkin");
    for (const auto& e : vElements)
        xml.WriteString(e.first.c_str(), e.second);
    xml.ToParent();
}

// Decodes a block of nCount floats of 4 bytes each. The vector starts as zeros and a decoding
// failure is reported without stopping the test, so the caller still gets nCount values to
// compare.
std::vector<float> DecodeFloats(const std::string& strText, std::size_t nCount)
{
    std::vector<float> v(nCount);
    EXPECT_TRUE(Base64Decode(strText, v.data(), static_cast<int>(4 * nCount)));
    return v;
}

class NodeSkinXmlTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_app.IsInstalled()); }

    // Writes the skin into a new document with material 3 and returns the element's children. The
    // document stays in m_xml with the cursor on Tree, so a test can call ReadXml directly
    // afterwards. The prefix "Branch" yields the element name "BranchSkin".
    Elements WriteSkin(const NodeSkin& skin, bool bFull, bool bDetail, bool bWindExtra, bool bBlend)
    {
        m_xml.New("Tree");
        skin.WriteXml(UnownedHostServices(), bFull, m_xml, "Branch", 3, bDetail, bWindExtra, bBlend);
        EXPECT_EQ(m_xml.GetCurrentName(), "Tree") << "the writer returns to the parent";
        return ChildrenOf(m_xml, "BranchSkin");
    }

    // Declared before m_xml, so it is constructed first and destroyed last.
    RecordingSysApp m_app;
    ZelMasterXMLInterface m_xml;
};
} // namespace

TEST_F(NodeSkinXmlTest, FullWriteAndReadRoundTripTheGeometry)
{
    NodeSkin skin;
    MakeSkin(skin, 4, {0, 1, 2, 2, 1, 3});
    // Blending is off, so all triangles go into the one plain list and keep their order, which the
    // index comparison below relies on.
    WriteSkin(skin, true, true, true, false);

    NodeSkin read;
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
    EXPECT_EQ(m_xml.GetCurrentName(), "Tree");
    ASSERT_EQ(read.GetVertexCount(), 4u);
    EXPECT_EQ(Indices(read), Indices(skin));
    EXPECT_TRUE(read.GetFlags() & NodeSkin::kFlagFileWindExtra);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const NodeSkinVertex& a = skin.GetVertices()[i];
        const NodeSkinVertex& b = read.GetVertices()[i];
        // The list has gaps because not every float comes back unchanged. The packed wind values,
        // for one, return in another unit and are compared separately below.
        for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 25, 27, 31, 32, 33, 34})
            EXPECT_EQ(a.Floats()[k], b.Floats()[k]) << "float " << k;
        // Packed wind values come back in the file's unit.
        EXPECT_FLOAT_EQ(b.m_afWindBranch[0], std::trunc(a.m_afWindBranch[0]) / 1000.0f);
        // The stored -3000 was divided by 1000 on writing, and the reader does not multiply it
        // back.
        EXPECT_FLOAT_EQ(b.m_afWindBranch[2], -3.0f);
        // What the file does not carry starts from the complete default.
        EXPECT_EQ(b.m_afBlendTexCoord[2], 1.0f);
        // The occlusion in the file ends up in the extras and in the pending list. This float of
        // the vertex itself keeps its default, although the source skin had another value there.
        EXPECT_EQ(b.m_fAmbientOcclusion, 1.0f);
        const NodeSkinVertexExtra& e = read.GetExtras()[i];
        EXPECT_EQ(e.m_nBoneId, skin.GetExtras()[i].m_nBoneId);
        // 16 bytes are the four float factors of one occlusion record.
        EXPECT_EQ(std::memcmp(e.m_afAmbientOcclusion, skin.GetExtras()[i].m_afAmbientOcclusion, 16), 0);
    }
    EXPECT_EQ(read.GetPendingAmbientOcclusion().size(), 4u);
}

// Pins the exact element names, their order and the encoded bytes for a single vertex, so a change
// to the file format fails here even if writer and reader still agree with each other.
TEST_F(NodeSkinXmlTest, FullFormElementsAndGoldenBytes)
{
    NodeSkin skin;
    ASSERT_TRUE(skin.ResizeVertices(1));
    skin.GetVertices()[0].InitComplete();
    skin.GetVertices()[0].m_afPosition[0] = 1.0f;
    skin.GetVertices()[0].m_afPosition[1] = 2.0f;
    skin.GetVertices()[0].m_afPosition[2] = 3.0f;
    skin.GetExtras()[0] = NodeSkinVertexExtra();
    skin.GetExtras()[0].m_nBoneId = -1;
    // One quad whose corners all name the only vertex. The writer has to turn it into triangles,
    // since the file is expected to hold a triangle list.
    const std::uint32_t auQuad[4] = {0, 0, 0, 0};
    skin.SetQuads(auQuad, 4, true);
    skin.SetAnchor(ZelVector3(0.5f, 0.0f, -2.0f), false);

    const Elements v = WriteSkin(skin, true, true, true, true);
    const std::vector<std::string> vExpected = {
        "Material",  "AnchorX",       "AnchorY",          "AnchorZ",  "m_uiNumVertices", "Positions",
        "Normals",   "Binormals",     "Tangents",         "BaseTexCoords", "LodPositions", "AmbientOcclusion",
        "WindData",  "BoneIDs",       "DetailTexCoords",  "BlendTexCoords", "BlendDetailTexCoords", "WindExtra",
        "UnwrappedUVs", "m_uiNumIndices", "m_pIndices"};
    // Blending was requested, yet no blended index elements are expected: InitComplete leaves the
    // blend weight at 1, so both triangles count as plain.
    EXPECT_EQ(NamesOf(v), vExpected);
    // Little-endian 4-byte values, base64 without line breaks.
    EXPECT_EQ(*Find(v, "Material"), "3");
    EXPECT_EQ(*Find(v, "AnchorX"), "0.5");
    EXPECT_EQ(*Find(v, "AnchorZ"), "-2");
    EXPECT_EQ(*Find(v, "Positions"), "AACAPwAAAEAAAEBA");        // 1, 2, 3
    EXPECT_EQ(*Find(v, "Normals"), "AAAAAAAAAAAAAIA/");          // 0, 0, 1
    EXPECT_EQ(*Find(v, "AmbientOcclusion"), "AACAPwAAAAAAAAAAAACAPw=="); // 1, 0, 0, 1
    EXPECT_EQ(*Find(v, "BoneIDs"), "/////w==");                  // -1
    EXPECT_EQ(*Find(v, "BlendTexCoords"), "AAAAAAAAAAAAAIA/");   // 0, 0, 1
    EXPECT_EQ(*Find(v, "WindExtra"), "AAAAAAAAAAAAAIA/");        // 0, 0, 1
    // The quad becomes two triangles, hence 6 indices. They take 24 bytes, or 32 base64
    // characters, and as every index is 0 each character is an A.
    EXPECT_EQ(*Find(v, "m_uiNumIndices"), "6");
    EXPECT_EQ(*Find(v, "m_pIndices"), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");

    // The short form carries only the compressed occlusion.
    skin.GetExtras()[0].m_afAmbientOcclusion[3] = 0.5f;
    const Elements vShort = WriteSkin(skin, false, true, true, true);
    EXPECT_EQ(NamesOf(vShort), (std::vector<std::string>{"m_uiNumVertices", "CompressedAO"}));
    EXPECT_EQ(*Find(vShort, "CompressedAO"), "fw=="); // 127
}

TEST_F(NodeSkinXmlTest, AnchorIsWrittenWithADecimalPointUnderACommaLocale)
{
    DecimalCommaLocale locale;
    // The locale may not be installed on the machine. Without it the test would pass without
    // proving anything, so it is skipped instead.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    NodeSkin skin;
    skin.SetAnchor(ZelVector3(0.25f, 0.0f, 0.0f), false);
    const Elements v = WriteSkin(skin, true, false, false, false);
    // Only the write has to run under the comma locale; it is restored before the result is
    // compared.
    locale.Restore();
    EXPECT_EQ(*Find(v, "AnchorX"), "0.25");
}

// The writer adds the anchor to relative positions. Floats 0 to 2 of vertex 0 are 0, 0.01 and
// 0.02, so the anchor (10, 20, 30) gives 10, 20.01 and 30.02. The LOD position, floats 18 to 20,
// is shifted in the same way to 10.18, 20.19 and 30.2.
TEST_F(NodeSkinXmlTest, RelativePositionsAreWrittenAbsolute)
{
    NodeSkin skin;
    MakeSkin(skin, 1, {});
    skin.SetAnchor(ZelVector3(10.0f, 20.0f, 30.0f), true);
    const Elements v = WriteSkin(skin, true, false, false, false);
    EXPECT_EQ(DecodeFloats(*Find(v, "Positions"), 3), (std::vector<float>{10.0f, 20.01f, 30.02f}));
    EXPECT_EQ(DecodeFloats(*Find(v, "LodPositions"), 3), (std::vector<float>{10.18f, 20.19f, 30.2f}));

    // Read back, the positions are absolute and the skin says so.
    NodeSkin read;
    // The target starts out relative with a different anchor. The read must clear that flag, or
    // the absolute positions from the file would be offset a second time.
    read.SetAnchor(ZelVector3(1.0f, 1.0f, 1.0f), true);
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
    EXPECT_EQ(read.GetVertices()[0].m_afPosition[1], 20.01f);
    EXPECT_FALSE(read.GetFlags() & NodeSkin::kFlagRelative);
}

TEST_F(NodeSkinXmlTest, BlendSplitsTrianglesByBlendWeight)
{
    struct Case
    {
        const char* m_pName;
        float m_fWeight0;
        std::vector<std::string> m_vIndexElements;
        std::vector<float> m_vPlain;
        std::vector<float> m_vBlended;
    };
    NodeSkin skin;
    // Vertex 0 belongs only to the first triangle, while vertices 1 and 2 are shared. Lowering the
    // weight of vertex 0 to 0.5 therefore makes (0, 1, 2) blended and leaves (1, 3, 2) plain: one
    // corner below 1 is enough.
    MakeSkin(skin, 4, {0, 1, 2, 1, 3, 2});
    const Case aCases[] = {
        {"vertex 0 blended", 0.5f, {"m_uiNumIndices", "m_pIndices", "m_uiNumBlendedIndices", "m_pBlendedIndices"},
         {1, 3, 2}, {0, 1, 2}},
        {"all plain", 1.0f, {"m_uiNumIndices", "m_pIndices"}, {0, 1, 2, 1, 3, 2}, {}},
        {"all blended", std::numeric_limits<float>::quiet_NaN(), {}, {}, {}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        skin.GetVertices()[0].m_afBlendTexCoord[2] = c.m_fWeight0;
        // NaN serves only as a marker for the case in which every vertex gets 0.99; it is
        // overwritten before the skin is written. The change to vertices 1 to 3 is not undone, so
        // this case has to stay last in the table.
        if (std::isnan(c.m_fWeight0))
            for (std::uint32_t i = 0; i < 4; ++i)
                skin.GetVertices()[i].m_afBlendTexCoord[2] = 0.99f;
        const Elements v = WriteSkin(skin, true, false, false, true);
        std::vector<std::string> vIndexNames;
        for (const auto& e : v)
            if (e.first.find("Indices") != std::string::npos)
                vIndexNames.push_back(e.first);
        if (std::isnan(c.m_fWeight0))
        {
            EXPECT_EQ(vIndexNames, (std::vector<std::string>{"m_uiNumBlendedIndices", "m_pBlendedIndices"}));
            EXPECT_EQ(*Find(v, "m_uiNumBlendedIndices"), "6");
        }
        else
        {
            EXPECT_EQ(vIndexNames, c.m_vIndexElements);
        }

        // A full read gets every triangle back, plain ones first.
        NodeSkin read;
        ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
        EXPECT_EQ(read.GetTriangleCount(), 2u);
        // True only for the mixed case. Its plain triangle (1, 3, 2) is read before the blended
        // (0, 1, 2), so the order differs from the source list while both triangles survive.
        if (!c.m_vBlended.empty())
        {
            EXPECT_EQ(Indices(read), (std::vector<std::uint32_t>{1, 3, 2, 0, 1, 2}));
        }
    }

    // An empty skin with blend writes no index element at all.
    const Elements vEmpty = WriteSkin(NodeSkin(), true, true, true, true);
    EXPECT_EQ(NamesOf(vEmpty), (std::vector<std::string>{"Material", "AnchorX", "AnchorY", "AnchorZ", "m_uiNumVertices"}));
    EXPECT_EQ(*Find(vEmpty, "m_uiNumVertices"), "0");
}

TEST_F(NodeSkinXmlTest, WindBranchValuesAreStoredInThousandths)
{
    NodeSkin skin;
    MakeSkin(skin, 1, {0, 0, 0});
    // The writer truncates before it scales: 12.5 becomes 12 and is stored as 0.012, not 0.0125.
    // The reader hands out 0.012 as it stands.
    skin.GetVertices()[0].m_afWindBranch[0] = 12.5f;
    const Elements v = WriteSkin(skin, true, false, false, false);
    EXPECT_EQ(DecodeFloats(*Find(v, "WindData"), 4)[0], 0.012f);
    NodeSkin read;
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
    EXPECT_EQ(read.GetVertices()[0].m_afWindBranch[0], 0.012f);
    // The skin was written without the WindExtra block, so the flag that reports it must stay
    // clear. The round trip test covers the opposite case.
    EXPECT_FALSE(read.GetFlags() & NodeSkin::kFlagFileWindExtra);
}

TEST_F(NodeSkinXmlTest, CompressedOcclusionAndShortRead)
{
    struct Case
    {
        float m_fFactor;
        unsigned char m_ucByte;
    };
    // Each factor is clamped to 0..1, scaled by 255 and truncated, so 1.5 gives 255 and -1 gives
    // 0. NaN has to give 0 too; it needs its own row because comparisons with NaN are false and a
    // plain clamp can let it through.
    const Case aCases[] = {
        {0.5f, 127}, {1.0f, 255}, {1.5f, 255}, {-1.0f, 0}, {0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    NodeSkin skin;
    MakeSkin(skin, 6, {0, 1, 2});
    for (std::uint32_t i = 0; i < 6; ++i)
        skin.GetExtras()[i].m_afAmbientOcclusion[3] = aCases[i].m_fFactor;
    const Elements v = WriteSkin(skin, false, false, false, false);
    unsigned char ab[6] = {};
    ASSERT_TRUE(Base64Decode(*Find(v, "CompressedAO"), ab, 6));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ab[i], aCases[i].m_ucByte) << aCases[i].m_fFactor;

    // A short read restores only the pending occlusion; the geometry stays.
    NodeSkin read;
    MakeSkin(read, 2, {0, 1, 1});
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", false));
    EXPECT_EQ(read.GetVertexCount(), 2u);
    EXPECT_EQ(Indices(read), (std::vector<std::uint32_t>{0, 1, 1}));
    // The pending list takes its size from the vertex count in the file, here 6, and not from the
    // 2 vertices the skin holds.
    ASSERT_EQ(read.GetPendingAmbientOcclusion().size(), 6u);
    // The compressed form has only the fourth factor, so the first three read as 0. The original
    // 0.5 returns as 127 / 255, about 0.498.
    const NodeSkin::AoRecord expected = {0.0f, 0.0f, 0.0f, 127.0f / 255.0f};
    EXPECT_EQ(read.GetPendingAmbientOcclusion()[0], expected);

    // A full file read short takes the full occlusion records.
    NodeSkin full;
    MakeSkin(full, 2, {0, 1, 1});
    WriteSkin(full, true, false, false, false);
    NodeSkin shortRead;
    ASSERT_TRUE(shortRead.ReadXml(UnownedHostServices(), m_xml, "Branch", "", false));
    // A short read creates no vertices, even when the file holds the full geometry.
    EXPECT_EQ(shortRead.GetVertexCount(), 0u);
    ASSERT_EQ(shortRead.GetPendingAmbientOcclusion().size(), 2u);
    EXPECT_EQ(shortRead.GetPendingAmbientOcclusion()[1][0], 0.5f);
    EXPECT_EQ(shortRead.GetPendingAmbientOcclusion()[1][3], 0.25f);
}

TEST_F(NodeSkinXmlTest, UnreadableFullOcclusionFallsBackToTheCompressedForm)
{
    // Two records of 16 bytes make 32 bytes, which is 44 base64 characters. The bad block thus has
    // the right length and fails only because of its characters. "/wA=" holds the bytes 255 and 0,
    // read as 1 and 0.
    BuildDocument(m_xml, {{"m_uiNumVertices", "2"}, {"AmbientOcclusion", std::string(44, '*')}, {"CompressedAO", "/wA="}});
    NodeSkin skin;
    ASSERT_TRUE(skin.ReadXml(UnownedHostServices(), m_xml, "Branch", "", false));
    ASSERT_EQ(skin.GetPendingAmbientOcclusion().size(), 2u);
    EXPECT_EQ(skin.GetPendingAmbientOcclusion()[0][3], 1.0f);
    EXPECT_EQ(skin.GetPendingAmbientOcclusion()[1][3], 0.0f);
}

TEST_F(NodeSkinXmlTest, AlternativePrefixAndMissingElement)
{
    NodeSkin skin;
    MakeSkin(skin, 1, {0, 0, 0});
    m_xml.New("Tree");
    // Writes the element as FrondSkin. The read below asks for Branch first and finds the skin
    // only through the alternative prefix.
    skin.WriteXml(UnownedHostServices(), true, m_xml, "Frond", 0, false, false, false);

    NodeSkin read;
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "Frond", true));
    EXPECT_EQ(read.GetVertexCount(), 1u);

    // A missing element is not an error: with or without an alternative prefix the read returns
    // true, leaves the existing vertices alone and prints nothing.
    NodeSkin untouched;
    MakeSkin(untouched, 2, {0, 1, 1});
    EXPECT_TRUE(untouched.ReadXml(UnownedHostServices(), m_xml, "Cap", "", true));
    EXPECT_TRUE(untouched.ReadXml(UnownedHostServices(), m_xml, "Cap", "Leaf", true));
    EXPECT_EQ(untouched.GetVertexCount(), 2u);
    EXPECT_EQ(m_xml.GetCurrentName(), "Tree");
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}

TEST_F(NodeSkinXmlTest, CountsAndIndicesFromTheFileAreCheckedBeforeUse)
{
    // One valid vertex's worth of every element, then a fault per case.
    NodeSkin valid;
    MakeSkin(valid, 2, {0, 1, 1});
    const Elements vValid = WriteSkin(valid, true, false, false, false);
    // Returns a copy of the valid elements with one text replaced, or with the element appended if
    // it is absent. The blended elements are absent here because the skin was written without
    // blending.
    auto with = [&](const std::string& strName, const std::string& strText) {
        Elements v = vValid;
        bool bFound = false;
        for (auto& e : v)
            if (e.first == strName)
            {
                e.second = strText;
                bFound = true;
            }
        if (!bFound)
            v.emplace_back(strName, strText);
        return v;
    };
    Elements vBlendedPast = with("m_uiNumBlendedIndices", "3");
    std::string strIndex5;
    // With two vertices only indices 0 and 1 are valid, so 5 is out of range. The same encoded
    // triple serves the plain and the blended case.
    const std::uint32_t auBad[3] = {0, 1, 5};
    Base64Encode(auBad, 12, strIndex5);
    vBlendedPast.emplace_back("m_pBlendedIndices", strIndex5);

    struct Case
    {
        const char* m_pName;
        Elements m_vElements;
        bool m_bFull;
    };
    // The valid element has 2 vertices and 3 indices. A vertex count of 3 would need 36 bytes of
    // positions where there are 24, and the huge counts must be refused against the data present
    // before anything is sized by them.
    const Case aCases[] = {
        {"huge vertex count", with("m_uiNumVertices", "2000000000"), true},
        {"huge vertex count, short read", with("m_uiNumVertices", "2000000000"), false},
        {"negative vertex count", with("m_uiNumVertices", "-4"), true},
        {"count above the positions", with("m_uiNumVertices", "3"), true},
        {"index past the vertices", with("m_pIndices", strIndex5), true},
        {"index count not a multiple of 3", with("m_uiNumIndices", "2"), true},
        {"index count above the index data", with("m_uiNumIndices", "300000000"), true},
        {"negative index count", with("m_uiNumIndices", "-3"), true},
        {"index count without index data", with("m_pIndices", ""), true},
        {"malformed index data", with("m_pIndices", "AAAAAAAA*AAAAAAAAAAAAAAA"), true},
        {"blended index past the vertices", vBlendedPast, true},
        {"blended count without data", with("m_uiNumBlendedIndices", "3"), true},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Console lines add up over the cases, and each case expects exactly one.
        m_app.ClearRecords();
        BuildDocument(m_xml, c.m_vElements);
        NodeSkin skin;
        // The skin starts with geometry and pending occlusion, so the checks below can tell that a
        // failed read has cleared them and not just left an empty skin empty.
        MakeSkin(skin, 5, {0, 1, 2});
        skin.GetPendingAmbientOcclusion().assign(5, NodeSkin::AoRecord{});
        EXPECT_FALSE(skin.ReadXml(UnownedHostServices(), m_xml, "Branch", "", c.m_bFull));
        EXPECT_EQ(m_xml.GetCurrentName(), "Tree") << "the cursor is back at the parent";
        ASSERT_EQ(m_app.ConsoleLines().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(m_app.ConsoleLines()[0].rfind("<error>", 0), 0u);
        EXPECT_NE(m_app.ConsoleLines()[0].find("\"BranchSkin\""), std::string::npos);
        EXPECT_TRUE(skin.GetPendingAmbientOcclusion().empty());
        if (c.m_bFull)
        {
            EXPECT_EQ(skin.GetVertexCount(), 0u);
            EXPECT_EQ(skin.GetIndexCount(), 0u);
        }
    }
}

TEST_F(NodeSkinXmlTest, EveryTruncationOfEveryBlockReadsSafely)
{
    NodeSkin valid;
    MakeSkin(valid, 3, {0, 1, 2, 2, 1, 0});
    const Elements vValid = WriteSkin(valid, true, true, true, false);
    // Blocks whose loss drops the skin; any other block is read as zeros.
    const std::vector<std::string> vEssential = {"Positions", "m_pIndices"};
    int nTried = 0;
    for (std::size_t nElement = 0; nElement < vValid.size(); ++nElement)
    {
        const std::string& strName = vValid[nElement].first;
        const std::string& strText = vValid[nElement].second;
        // Anchors are skipped by name because the text of a number may be long enough to pass the
        // length test.
        if (strText.size() < 8 || strName.rfind("Anchor", 0) == 0)
            continue; // numbers, not blocks
        const bool bEssential = std::find(vEssential.begin(), vEssential.end(), strName) != vEssential.end();
        for (std::size_t nLength = 0; nLength < strText.size(); ++nLength)
        {
            SCOPED_TRACE(strName + " cut to " + std::to_string(nLength));
            Elements v = vValid;
            v[nElement].second = strText.substr(0, nLength);
            BuildDocument(m_xml, v);
            NodeSkin skin;
            const bool bRead = skin.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true);
            ++nTried;
            EXPECT_EQ(m_xml.GetCurrentName(), "Tree");
            // The check runs one way: a failed read must be due to an essential block and leave no
            // vertices, while a successful one must still give 3 vertices and the original
            // indices.
            if (!bRead)
            {
                EXPECT_TRUE(bEssential) << "only essential blocks drop the skin";
                EXPECT_EQ(skin.GetVertexCount(), 0u);
                continue;
            }
            ASSERT_EQ(skin.GetVertexCount(), 3u);
            EXPECT_EQ(Indices(skin), Indices(valid));
        }
    }
    // Guards against the filter above skipping the blocks unnoticed. Positions alone adds 48
    // tries: 3 vertices of 12 bytes are 36 bytes, or 48 characters.
    EXPECT_GT(nTried, 200);
}

TEST_F(NodeSkinXmlTest, ABlockBrokenNearItsEndKeepsNoneOfItsValues)
{
    // Enough vertices that a block decodes in several runs; the fault sits
    // in the last one, after most values were already decoded.
    const std::uint32_t n = 700;
    NodeSkin valid;
    MakeSkin(valid, n, {0, 1, 2});
    const Elements vValid = WriteSkin(valid, true, true, true, false);
    NodeSkinVertex complete;
    complete.InitComplete();
    const std::int32_t nDefaultBone = NodeSkinVertexExtra().m_nBoneId;

    struct Case
    {
        const char* m_pBlock;
        std::function<bool(const NodeSkin&, std::uint32_t)> m_fnIsDefault; // vertex i as if the block were missing
    };
    // What counts as missing differs by block. Lost normals read as 0, 0, 0 and not as the 0, 0, 1
    // set by InitComplete, whereas lost wind extras keep the InitComplete values and also leave
    // their flag clear.
    const Case aCases[] = {
        {"Normals",
         [](const NodeSkin& skin, std::uint32_t i) {
             const float* p = skin.GetVertices()[i].m_afNormal;
             return p[0] == 0.0f && p[1] == 0.0f && p[2] == 0.0f;
         }},
        {"BoneIDs", [&](const NodeSkin& skin, std::uint32_t i) { return skin.GetExtras()[i].m_nBoneId == nDefaultBone; }},
        {"WindExtra",
         [&](const NodeSkin& skin, std::uint32_t i) {
             const NodeSkinVertex& v = skin.GetVertices()[i];
             return (skin.GetFlags() & NodeSkin::kFlagFileWindExtra) == 0 &&
                    v.m_afWindNonBranch[0] == complete.m_afWindNonBranch[0] &&
                    v.m_afWindNonBranch[1] == complete.m_afWindNonBranch[1] &&
                    v.m_fWindNonBranchZ == complete.m_fWindNonBranchZ;
         }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pBlock);
        Elements v = vValid;
        bool bFound = false;
        for (auto& e : v)
        {
            if (e.first != c.m_pBlock)
                continue;
            // The last 12 characters encode at most 9 bytes, so nearly all 700 vertices have good
            // data ahead of the fault. A reader that stored values as it decoded them would leave
            // those behind.
            e.second[e.second.size() - 12] = '*';
            bFound = true;
        }
        ASSERT_TRUE(bFound);
        BuildDocument(m_xml, v);
        NodeSkin skin;
        ASSERT_TRUE(skin.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
        ASSERT_EQ(skin.GetVertexCount(), n);
        for (std::uint32_t i = 0; i < n; ++i)
            ASSERT_TRUE(c.m_fnIsDefault(skin, i)) << "vertex " << i;
        // The blocks around it are read whole.
        EXPECT_EQ(skin.GetVertices()[n - 1].m_afPosition[0], valid.GetVertices()[n - 1].m_afPosition[0]);
        EXPECT_EQ(skin.GetVertices()[n - 1].m_afTangent[2], valid.GetVertices()[n - 1].m_afTangent[2]);
    }
}

TEST_F(NodeSkinXmlTest, FullReadReplacesQuadsAndPlaneCacheOfTheOldGeometry)
{
    NodeSkin skin;
    MakeSkin(skin, 1, {0, 0, 0});
    WriteSkin(skin, true, false, false, false);

    NodeSkin read;
    MakeSkin(read, 8, {});
    const std::uint32_t auQuads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Two quads over 8 vertices. After the read only vertex 0 exists, so keeping the quads or the
    // plane cache would leave references to vertices that are gone. The one primitive counted at
    // the end is the triangle from the file.
    read.SetQuads(auQuads, 8, true);
    read.BuildPlaneCache();
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
    EXPECT_EQ(read.GetVertexCount(), 1u);
    EXPECT_FALSE(read.HasQuads()) << "quads naming vertices that no longer exist";
    EXPECT_FALSE(read.HasPlaneCache());
    EXPECT_EQ(read.GetPrimitiveCount(), 1u);
}

namespace
{
// Whether two skins hold the same geometry, byte for byte.
void ExpectSameSkin(const NodeSkin& a, const NodeSkin& b)
{
    // Must be an ASSERT: the memcmp calls use the count of a for both skins and would read past
    // the end of b if it were smaller.
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
    const std::size_t n = a.GetVertexCount();
    EXPECT_EQ(std::memcmp(a.GetVertices(), b.GetVertices(), n * sizeof(NodeSkinVertex)), 0);
    EXPECT_EQ(std::memcmp(a.GetExtras(), b.GetExtras(), n * sizeof(NodeSkinVertexExtra)), 0);
    EXPECT_EQ(Indices(a), Indices(b));
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    EXPECT_EQ(a.GetPendingAmbientOcclusion(), b.GetPendingAmbientOcclusion());
}
} // namespace

TEST_F(NodeSkinXmlTest, ADeferredReadEndsAsAnImmediateOneWhateverMeetsTheSkinFirst)
{
    NodeSkin written;
    MakeSkin(written, 5, {0, 1, 2, 2, 3, 4});
    WriteSkin(written, true, true, true, false);
    NodeSkin immediate;
    ASSERT_TRUE(immediate.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));

    // What may meet a skin whose vertices wait for the document's deferred
    // reads; each must see (or leave) the finished skin.
    struct Case
    {
        const char* m_pName;
        std::function<void(std::unique_ptr<NodeSkin>&)> m_fnMeet;
    };
    // Each action runs between the read and FinishDeferredReads. The copy and the assignment also
    // destroy the skin that was read, so the result must not depend on that object still existing
    // when the deferred work is finished.
    const Case aCases[] = {
        {"nothing", [](std::unique_ptr<NodeSkin>&) {}},
        {"a copy", [](std::unique_ptr<NodeSkin>& p) { p = std::make_unique<NodeSkin>(*p); }},
        {"an assignment", [](std::unique_ptr<NodeSkin>& p) {
             auto pOther = std::make_unique<NodeSkin>();
             *pOther = *p;
             p = std::move(pOther);
         }},
        {"a second read", [this](std::unique_ptr<NodeSkin>& p) {
             ASSERT_TRUE(p->ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
         }},
        {"its pending occlusion", [](std::unique_ptr<NodeSkin>& p) {
             EXPECT_EQ(p->GetPendingAmbientOcclusion().size(), 5u);
             // Vertex 4 was filled with 0.25 * 4 = 1, so this value proves that the occlusion is
             // already decoded when it is asked for.
             EXPECT_EQ(p->GetPendingAmbientOcclusion()[4][3], 1.0f);
         }},
        {"its end", [](std::unique_ptr<NodeSkin>& p) { p.reset(); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Has to come before the reads, as it makes them leave the vertex decoding for later.
        // FinishDeferredReads must run before the vertices are compared, and here it runs while
        // the second skin is still alive.
        m_xml.StartDeferredReads();
        auto pSkin = std::make_unique<NodeSkin>();
        NodeSkin other; // another skin's decode waits beside it
        ASSERT_TRUE(pSkin->ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
        ASSERT_TRUE(other.ReadXml(UnownedHostServices(), m_xml, "Branch", "", true));
        // Counts and indices are there at once.
        EXPECT_EQ(pSkin->GetVertexCount(), 5u);
        EXPECT_EQ(Indices(*pSkin), Indices(immediate));
        c.m_fnMeet(pSkin);
        m_xml.FinishDeferredReads();
        // Null only in the case that destroys the skin early. The second skin must then still be
        // completed correctly.
        if (pSkin)
            ExpectSameSkin(*pSkin, immediate);
        ExpectSameSkin(other, immediate);
    }
}
