/*
 * Checks the building blocks of the raw tree's XML text: single numbers, vertex components
 * gathered into one text per component, index lists, and the comparison of materials. Expected
 * texts are exact down to the blank after each number in a list. The component lists are also
 * produced with different OpenMP thread counts, which must not change a character.
 */
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"
#include "raw/RawIndexList.h"
#include "raw/RawNumberText.h"
#include "raw/RawVertexComponents.h"
#include "raw/SRawMaterial.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using VerdaxionCompiler::SRawMaterial;
using VerdaxionCompiler::SRawMaterialLess;

namespace
{
TEST(RawNumberText, ListsEndEveryNumberWithABlank)
{
    struct Case
    {
        std::function<void(std::string&)> m_append;
        const char* m_pText;
    };
    // The point survives even in front of an exponent, as in "5.e-02 " for 0.05. The largest
    // 32-bit value guards the unsigned path: read as signed it would come out as -1.
    const Case aCases[] = {
        // Curves: gcvt with six digits; whole numbers keep their point.
        {[](std::string& s) { FloatToSpacedText(s, 1.0f); }, "1. "},
        {[](std::string& s) { FloatToSpacedText(s, 0.05f); }, "5.e-02 "},
        {[](std::string& s) { FloatToSpacedText(s, 0.25f); }, "0.25 "},
        {[](std::string& s) { FloatToSpacedText(s, 1234567.0f); }, "1.23457e+06 "},
        {[](std::string& s) { FloatToSpacedText(s, -0.1f); }, "-0.1 "},
        // Vertices: "%f ".
        {[](std::string& s) { FixedToSpacedText(s, 0.5f); }, "0.500000 "},
        {[](std::string& s) { FixedToSpacedText(s, -1.0f / 3.0f); }, "-0.333333 "},
        {[](std::string& s) { FixedToSpacedText(s, 1e7f); }, "10000000.000000 "},
        {[](std::string& s) { IntToSpacedText(s, -1); }, "-1 "},
        {[](std::string& s) { UIntToSpacedText(s, 4294967295u); }, "4294967295 "},
    };
    for (const Case& c : aCases)
    {
        // The text starts with "x " to show that the functions append and do not replace what is
        // there.
        std::string strText = "x ";
        c.m_append(strText);
        EXPECT_EQ(strText, std::string("x ") + c.m_pText);
    }
    // UIntText returns the number without a blank. The value has its top bit set, and a signed
    // reading would give -11776948.
    EXPECT_EQ(UIntText(0xff4c4c4cu), "4283190348");
}

TEST(RawNumberText, VertexComponentsAreWrittenColumnByColumn)
{
    // Each text collects one component over both vertices, vertex 0 first: the x values 1.5 and
    // -0.25 become "1.500000 -0.250000 ".
    std::vector<SCompilerVertex> vVertices(2);
    vVertices[0].m_vAnchor = ZelVector3(1.5f, 2.0f, 3.0f);
    vVertices[1].m_vAnchor = ZelVector3(-0.25f, 0.0f, 0.0f);
    // Set on the second vertex only, so the "-1 7 " expected below also pins the default index of
    // -1.
    vVertices[1].m_nBoneIndex = 7;
    vVertices[1].m_vBlendDetailTexCoord = ZelVector2(0.0f, 0.75f);

    std::vector<std::string> vTexts;
    FormatVertexComponentLists(vVertices, kRawBranchComponentCount, vTexts);
    ASSERT_EQ(vTexts.size(), 38u);
    EXPECT_EQ(vTexts[0], "1.500000 -0.250000 ");
    EXPECT_EQ(vTexts[31], "1.000000 1.000000 ") << "the default ambient occlusion";
    EXPECT_EQ(vTexts[kRawBoneIdComponent], "-1 7 ");
    EXPECT_EQ(vTexts[35], "1.000000 1.000000 ");
    EXPECT_EQ(vTexts[37], "0.000000 0.750000 ");

    // The same vector goes in again with the smaller component count and has to shrink from 38
    // texts to 33.
    FormatVertexComponentLists(vVertices, kRawComponentCount, vTexts);
    EXPECT_EQ(vTexts.size(), 33u);
    EXPECT_EQ(vTexts[0], "1.500000 -0.250000 ") << "buffers are reused, not appended to";

    EXPECT_STREQ(RawVertexComponentName(0), "AnchorX");
    EXPECT_STREQ(RawVertexComponentName(18), "TexcoordU");
    EXPECT_STREQ(RawVertexComponentName(31), "AmbientOcclusion");
    EXPECT_STREQ(RawVertexComponentName(32), "BoneID");
    EXPECT_STREQ(RawVertexComponentName(37), "BranchBlendDetailTexCoordV");
    // An index one past the last name gives an empty text; a null pointer would fail this
    // comparison.
    EXPECT_STREQ(RawVertexComponentName(38), "");
}

// Geometries either side of the size from which the components are shared
// by threads: the texts are the same on one thread and on several.
TEST(RawNumberText, VertexComponentTextsAreTheSameOnOneThreadAndOnSeveral)
{
    // The division gives the vertex count near which the number of values reaches the limit. One
    // vertex less is surely below it and one more surely above, even when the division leaves a
    // remainder.
    const size_t nThreshold = kParallelFormatValues / kRawBranchComponentCount;
    // The thread count set below would stay in force for later tests, so the old one is kept and
    // restored at the end.
    const int nPrevious = omp_get_max_threads();
    for (const size_t nVertices : {size_t(3), nThreshold - 1, nThreshold + 1})
    {
        std::vector<SCompilerVertex> vVertices(nVertices);
        for (size_t i = 0; i < nVertices; ++i)
        {
            // Views the vertex as a plain row of four-byte components, which holds only while its
            // members lie together without gaps.
            float* pComponents = reinterpret_cast<float*>(&vVertices[i]);
            // The values run from -40 to about 132.3 and differ between neighbours, so swapped
            // vertices or components show. Vertex 1, component 2 gives 45 * 0.173 - 40 = -32.215.
            for (size_t k = 0; k < kRawBranchComponentCount; ++k)
                pComponents[k] = static_cast<float>((i * 31 + k * 7) % 997) * 0.173f - 40.0f;
            // Set after the loop, so that the loop's floats cannot overwrite the integer. It runs
            // from -1 to 11.
            vVertices[i].m_nBoneIndex = static_cast<int32_t>(i % 13) - 1;
        }
        std::vector<std::string> vOne, vSeveral;
        omp_set_num_threads(1);
        FormatVertexComponentLists(vVertices, kRawBranchComponentCount, vOne);
        omp_set_num_threads(4);
        FormatVertexComponentLists(vVertices, kRawBranchComponentCount, vSeveral);
        ASSERT_EQ(vOne.size(), kRawBranchComponentCount);
        // Compared inside EXPECT_TRUE, so a failure prints the vertex count and not the two long
        // lists.
        EXPECT_TRUE(vOne == vSeveral) << nVertices << " vertices";
        // Every value is there, each followed by its blank.
        for (const std::string& strText : vOne)
            EXPECT_EQ(static_cast<size_t>(std::count(strText.begin(), strText.end(), ' ')), nVertices);
    }
    omp_set_num_threads(nPrevious);
}

TEST(RawNumberText, IndexListsCarryCountAndMax)
{
    ZelMasterXMLInterface xml;
    xml.New("Geometry");
    // An empty list still gets its element, with Count and Max both 0 and no text. In the second
    // list Max is the largest index, 9, and not the last one, 4.
    WriteRawIndexList(xml, "Indices", {});
    WriteRawIndexList(xml, "More", {2, 9, 4});
    EXPECT_EQ(xml.GetCurrentName(), "Geometry") << "the cursor stays";
    EXPECT_EQ(XmlText(xml), "<?xml version=\"1.0\"?>\n<Geometry>\n\t<Indices Count=\"0\" Max=\"0\" />\n"
                            "\t<More Count=\"3\" Max=\"9\">2 9 4 </More>\n</Geometry>\n");
}

TEST(SRawMaterial, BlendWeightBlendContrastAndTheSeamFlagTakeNoPart)
{
    SRawMaterial base;
    base.m_uiDiffuse = 0xff102030u;
    base.m_fShininess = 0.1f;
    base.m_strUserData = "u";
    base.m_astrTextures[0] = "bark.tga";

    struct Case
    {
        const char* m_pWhat;
        std::function<void(SRawMaterial&)> m_change;
        bool m_bSame;
    };
    // Negative zero counts as the same because the floats compare equal although their bits
    // differ. The nextafter row shows that no tolerance is applied: the smallest step up from 0.1
    // makes another material. The seam flag takes no part, but the effect entry for seam blending
    // does.
    const Case aCases[] = {
        {"blend weight", [](SRawMaterial& m) { m.m_fBranchBlendWeight = 9.0f; }, true},
        {"blend contrast", [](SRawMaterial& m) { m.m_fBranchBlendContrast = 0.5f; }, true},
        {"seam flag", [](SRawMaterial& m) { m.m_bUseBranchSeamBlending = true; }, true},
        {"negative zero", [](SRawMaterial& m) { m.m_fContrast = -0.0f; }, true},
        {"colour", [](SRawMaterial& m) { m.m_uiAmbient = 1; }, false},
        {"shininess", [](SRawMaterial& m) { m.m_fShininess = std::nextafter(0.1f, 1.0f); }, false},
        {"culling", [](SRawMaterial& m) { m.m_nCulling = 2; }, false},
        {"use transmission", [](SRawMaterial& m) { m.m_bUseTransmission = true; }, false},
        {"effect", [](SRawMaterial& m) { m.m_anEffects[SRawMaterial::BRANCH_SEAM_BLENDING] = 1; }, false},
        {"wind effect", [](SRawMaterial& m) { m.m_nWindEffect = 1; }, false},
        {"wind group", [](SRawMaterial& m) { m.m_bWindLeafGroup2 = true; }, false},
        {"opaque", [](SRawMaterial& m) { m.m_bOpaque = true; }, false},
        {"user data", [](SRawMaterial& m) { m.m_strUserData = "v"; }, false},
        {"texture", [](SRawMaterial& m) { m.m_astrTextures[4] = "n.tga"; }, false},
    };
    const SRawMaterialLess less;
    for (const Case& c : aCases)
    {
        // Every row starts from a new copy of the base, so its result depends on that one change.
        SRawMaterial changed = base;
        c.m_change(changed);
        EXPECT_EQ(changed == base, c.m_bSame) << c.m_pWhat;
        // The map order agrees with the equality.
        EXPECT_EQ(!less(changed, base) && !less(base, changed), c.m_bSame) << c.m_pWhat;
        if (!c.m_bSame)
        {
            // Exactly one direction may hold for different materials; a map's order breaks down if
            // both do.
            EXPECT_NE(less(changed, base), less(base, changed)) << c.m_pWhat;
        }
    }
}
} // namespace
