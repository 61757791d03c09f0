// The render-state and vertex-declaration reports of the very detailed
// export report: wording, value names and the texts of empty textures.

#include "materials/RenderStateReports.h"

#include "DecimalCommaLocale.h"
#include "convert/TreeData70.h"

#include <gtest/gtest.h>

#include <string>

using namespace Verdaxion;

namespace
{
// The report goes to standard output, so it is captured there. Nothing else may print between the
// two capture calls, or it would become part of the compared text.
std::string StateReport(const SRenderState& sState)
{
    testing::internal::CaptureStdout();
    PrintRenderStateReport(sState);
    return testing::internal::GetCapturedStdout();
}

// Takes the list as triples of property, component and byte offset and gives each triple the next
// slot, starting at 0. The length must be a multiple of three: the loop steps by three and would
// otherwise jump over the end. Slots beyond the list keep what they held.
void SetAttribute(SVertexDecl& sDecl, int nAttrib, int nFormat, std::initializer_list<int> aPropertyComponentOffset)
{
    SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[nAttrib];
    sAttrib.m_uiFormat = static_cast<unsigned char>(nFormat);
    int nSlot = 0;
    for (auto it = aPropertyComponentOffset.begin(); it != aPropertyComponentOffset.end(); it += 3, ++nSlot)
    {
        sAttrib.m_auiProperties[nSlot] = static_cast<unsigned char>(it[0]);
        sAttrib.m_auiComponents[nSlot] = static_cast<unsigned char>(it[1]);
        sAttrib.m_auiOffsets[nSlot] = static_cast<unsigned char>(it[2]);
    }
}
} // namespace

TEST(RenderStateReports, AStateWithoutTexturesInFull)
{
    // Fields that are not set here show the starting values of a new state, such as shininess
    // 30.000 and alpha scalar 1.4.
    SRenderState sState;
    sState.m_nLightingModel = 1;
    sState.m_nDetailLayerMode = 1;
    sState.m_nAmbientContrastMode = 2;
    sState.m_fAmbientContrastFactor = 0.25f;
    sState.m_bAmbientOcclusion = 1;
    sState.m_nWindLodMode = 8;
    sState.m_nFaceCulling = 1;
    sState.m_nFogCurve = 3;
    sState.m_nFogColorType = 1;
    sState.m_bCastsShadows = 1;
    sState.m_nLodMethod = 1;
    sState.m_bFadeToBillboard = 0;
    // Compares the whole text, so spacing and line order count too. Colors have three fixed
    // decimals, while the contrast factor and the alpha scalar print without trailing zeros.
    // Branches are not marked as present, so there is no line for the seam blend.
    EXPECT_EQ(StateReport(sState),
              "<t+>Ambient contrast mode: off -> on, color (1.000 1.000 1.000), contrast factor: 0.25, "
              "ambient occlusion: on\n"
              "Lighting mode: per-pixel, map: [ -(empty)- ], normal map: [ -(empty)- ], color (1.000 1.000 1.000), "
              "color scalar: 1.000, alpha scalar: 1.4, opaque map: no\n"
              "Detail mode: per-pixel, map: [ -(empty)- ], normal map: [ -(empty)- ]\n"
              "Specular mode: off, color (1.000 1.000 1.000), shininess: 30.000, mask: [ -(empty)- ]\n"
              "Transmission mode: off, color (1.000 1.000 0.000), shadow brightness: 0.200, view dependency: 0.500, "
              "mask: -(empty)-\n"
              "LOD method: smooth, fade to billboard: no\n"
              "Face culling: cull back-facing triangles, grass mode: off, blending: off\n"
              "Fog mode: exp2, color type: dynamic\n"
              "Receives shadows: no, casts shadows: yes\n"
              "Wind LOD mode: global -> full\n<t->");
}

TEST(RenderStateReports, TexturesBranchSeamsAndTheSpecularMaskOnTheTransmissionLine)
{
    // Declared before the state, so the texts it keeps are destroyed after the state that uses
    // them.
    STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState();
    // In slot order: diffuse, normal, detail, detail normal and specular mask. No later slot is
    // filled, so the mask on the transmission line can only come from slot 4.
    const char* apTextures[] = {"bark.tga", "bark_n.tga", "detail.tga", "detail_n.tga", "mask.tga"};
    for (int nSlot = 0; nSlot < 5; ++nSlot)
        sState.SetTexture(nSlot, sTree.KeepText(apTextures[nSlot]));
    sState.m_bBranchesPresent = 1;
    sState.m_nBranchSeamSmoothingMode = 1;
    sState.m_nTransmissionMode = 1;
    const std::string strReport = StateReport(sState);
    EXPECT_NE(strReport.find("map: [ bark.tga ], normal map: [ bark_n.tga ]"), std::string::npos) << strReport;
    EXPECT_NE(strReport.find("Detail mode: per-vertex, map: [ detail.tga ], normal map: [ detail_n.tga ]\n"
                             "Branch seam blend: on, detail: yes\n"),
              std::string::npos) << strReport;
    EXPECT_NE(strReport.find("shininess: 30.000, mask: [ mask.tga ]\n"), std::string::npos);
    EXPECT_NE(strReport.find("Transmission mode: on, color"), std::string::npos);
    EXPECT_NE(strReport.find("view dependency: 0.500, mask: mask.tga\n"), std::string::npos);

    // Without a detail normal map the seam blend has no detail; without
    // branches the line is left out.
    sState.SetTexture(3, sTree.KeepText(""));
    // An empty text counts as no texture, just as an unset slot does.
    EXPECT_NE(StateReport(sState).find("Branch seam blend: on, detail: no\n"), std::string::npos);
    // The smoothing mode is still 1 here, so it is the missing branches alone that remove the
    // line.
    sState.m_bBranchesPresent = 0;
    EXPECT_EQ(StateReport(sState).find("Branch seam blend"), std::string::npos);
}

TEST(RenderStateReports, ValuesOutsideTheNameTablesAreUnknown)
{
    // Four values lie above their tables and the face culling of -1 lies below, so both ends of
    // the range check are covered.
    SRenderState sState;
    sState.m_nAmbientContrastMode = 3;
    sState.m_nLightingModel = 4;
    sState.m_nFaceCulling = -1;
    sState.m_nFogCurve = 5;
    sState.m_nWindLodMode = 10;
    const std::string strReport = StateReport(sState);
    // The text behind "unknown" is part of the search: a comma where the line goes on, a line
    // break where an unknown wind mode ends it.
    for (const char* pLine : {"Ambient contrast mode: unknown,", "Lighting mode: unknown,", "Face culling: unknown,",
                              "Fog mode: unknown,", "Wind LOD mode: unknown\n"})
        EXPECT_NE(strReport.find(pLine), std::string::npos) << pLine;
}

TEST(RenderStateReports, NumbersKeepTheirPointInACommaLocale)
{
    SRenderState sState;
    sState.m_fAmbientContrastFactor = 0.5f;
    DecimalCommaLocale locale;
    // The locale may not be installed on the machine; the test is then skipped, since it would
    // prove nothing.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // The report must be made while the comma locale is active. The locale is restored before the
    // check, which needs only the captured text.
    const std::string strReport = StateReport(sState);
    locale.Restore();
    EXPECT_NE(strReport.find("color (1.000 1.000 1.000), contrast factor: 0.5,"), std::string::npos) << strReport;
}

TEST(RenderStateReports, VertexDeclarations)
{
    // A new declaration uses no attribute: the formatter adds nothing and the report prints just
    // its opening and closing marks.
    SVertexDecl sDecl;
    std::string strText;
    FormatVertexDeclaration(sDecl, strText);
    EXPECT_EQ(strText, "");
    testing::internal::CaptureStdout();
    PrintVertexDeclarationReport(sDecl);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<t+>\n<t->");

    // Four 32-bit floats, so the byte offsets go up in steps of 4; the half floats below go up in
    // steps of 2.
    SetAttribute(sDecl, 0, VERTEX_FORMAT_FULL_FLOAT,
                 {VERTEX_PROPERTY_POSITION, 0, 0, VERTEX_PROPERTY_POSITION, 1, 4, VERTEX_PROPERTY_POSITION, 2, 8,
                  VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, 0, 12});
    SetAttribute(sDecl, 3, VERTEX_FORMAT_HALF_FLOAT, {VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, 16,
                                                      VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1, 18});
    // Component 7 is outside x, y, z and w and prints as "unknown", while the property and the
    // offset still print.
    SetAttribute(sDecl, 15, VERTEX_FORMAT_BYTE, {VERTEX_PROPERTY_NORMAL, 7, 20});
    // Format 3 has no name. Attribute 9 is set after 15 on purpose: the output follows the
    // attribute index and not the order of the calls.
    SetAttribute(sDecl, 9, 3, {VERTEX_PROPERTY_TANGENT, 3, 24});
    FormatVertexDeclaration(sDecl, strText);
    EXPECT_EQ(strText, "  ATTR0 [ posi.x(0) posi.y(4) posi.z(8) hint.x(12) ] (32-bit floats)\n"
                       "  ATTR3 [ texd.x(16) texd.y(18) ] (16-bit floats)\n"
                       "  ATTR9 [ tang.w(24) ] (unknown)\n"
                       "  ATTR15 [ norm.unknown(20) ] (byte)\n");
    // Appended, not replaced.
    FormatVertexDeclaration(sDecl, strText);
    // The four lines have 69 + 50 + 33 + 37 = 189 characters with their line breaks, and the
    // second call adds the same text again.
    EXPECT_EQ(strText.size(), 2 * 189u);
}
