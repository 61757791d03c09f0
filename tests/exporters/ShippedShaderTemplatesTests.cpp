// The shader templates shipped beside the program: every shader kind of a
// full fixture tree generates on all eight platforms with all placeholders
// that apply filled, and the DirectX 11 and GLSL sources equal the committed
// texts under tests/data/shader_sources.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ExporterTestTrees.h"
#include "shaders/ShaderSourceGenerator.h"
#include "TestDataFiles.h"

using namespace Verdaxion;

namespace
{

// One shader to generate: the arguments for the template name and the generator call, plus the
// render state to take for a 3D shader.
struct SShaderKind
{
    bool        m_bBillboard;
    bool        m_bPixel;
    int         m_nPass;
    bool        m_bDeferred;
    int         m_nState;       // index into the tree's states of the pass
};

// The twelve kinds in the forward main pass, then the deferred main pass,
// with the deferred lighting state for 3D: every template once.
std::vector<SShaderKind> Kinds(void)
{
    std::vector<SShaderKind> vKinds;
    // Two geometry types, three passes and two stages make the twelve forward kinds, each with
    // state 0. The order matters: the sources are joined in it and compared with the committed
    // texts.
    for (bool bBillboard : { false, true })
        for (int nPass = 0; nPass < 3; ++nPass)
            for (bool bPixel : { false, true })
                vKinds.push_back({ bBillboard, bPixel, nPass, false, 0 });
    // Four more, for 16 in total. State 2 is the one with lighting model 3, which the test asserts
    // before use; billboards ignore the index.
    for (bool bBillboard : { false, true })
        for (bool bPixel : { false, true })
            vKinds.push_back({ bBillboard, bPixel, RENDER_PASS_MAIN, true, 2 });
    return vKinds;
}

// Picks the state list that belongs to the pass. The index is not checked, so the list must be
// long enough, and the returned reference lives only as long as the tree's lists stay unchanged.
const SRenderState& PassState(const STreeData70& sTree, int nPass, int nState)
{
    if (nPass == RENDER_PASS_DEPTH_PREPASS)
        return sTree.m_vDepthRenderStates[size_t(nState)];
    if (nPass == RENDER_PASS_SHADOW_CAST)
        return sTree.m_vShadowRenderStates[size_t(nState)];
    return sTree.m_v3dRenderStates[size_t(nState)];
}

} // namespace

TEST(ShippedShaderTemplates, EveryKindGeneratesOnEveryPlatform)
{
    QTemporaryDir cScratch;
    ASSERT_TRUE(cScratch.isValid( ));
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 3);
    // Fatal checks, because the deferred kinds read index 2 of this list and rely on its lighting
    // model.
    ASSERT_EQ(3u, sTree.m_v3dRenderStates.size( ));
    ASSERT_EQ(3, sTree.m_v3dRenderStates[2].m_nLightingModel);

    SVrt70ExporterConfig sConfig;
    sConfig.m_strTemplatePath = VRT_SHADER_TEMPLATES;
    // These switches shape the generated text, so changing one also changes what the committed
    // sources have to contain.
    sConfig.m_bWind = true;
    sConfig.m_bRollingWind = true;
    sConfig.m_eShadowMaps = 2;

    for (int nPlatform = 0; nPlatform < SHADER_PLATFORM_COUNT; ++nPlatform)
    {
        const ShaderPlatform ePlatform = ShaderPlatform(nPlatform);
        const std::string strPlatform = GetShaderPlatformInfo(ePlatform).m_strName;
        std::string strAll;
        for (const SShaderKind& sKind : Kinds( ))
        {
            // The template's name also serves as the output file name and as the heading in the
            // joined text; each platform overwrites the files of the one before.
            const std::string strName = ShaderTemplateFileName(sKind.m_bBillboard, sKind.m_bPixel, sKind.m_nPass, sKind.m_bDeferred);
            const std::string strPath = cScratch.path( ).toStdString( ) + "/" + strName;
            // The configuration is shared by all kinds, so the flag has to be set anew for each
            // one.
            sConfig.m_bDeferred = sKind.m_bDeferred;
            CShaderSourceGenerator cGenerator;
            testing::internal::CaptureStdout( );
            const bool bWritten = sKind.m_bBillboard
                ? cGenerator.GenerateBillboardShaderSourceFile(strPath, sTree, sConfig, ePlatform, sKind.m_bPixel, sKind.m_nPass)
                : cGenerator.Generate3dShaderSourceFile(strPath, sTree, sConfig, ePlatform, PassState(sTree, sKind.m_nPass, sKind.m_nState),
                                                        sKind.m_bPixel, sKind.m_nPass);
            // Ends the capture before the fatal check, which may leave the function and would
            // otherwise leave stdout redirected.
            const std::string strConsole = testing::internal::GetCapturedStdout( );
            ASSERT_TRUE(bWritten) << strPlatform << " " << strName << ": " << strConsole;
            // A successful run must also be silent, so a message about an include fails the test
            // even when the file was written.
            EXPECT_EQ("", strConsole) << strPlatform << " " << strName;

            QFile cFile(QString::fromStdString(strPath));
            ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
            const std::string strText = cFile.readAll( ).toStdString( );
            // Every include expanded; the placeholders of the other platforms' branches stay.
            EXPECT_EQ(std::string::npos, strText.find("#include")) << strPlatform << " " << strName;
            // The last two are prefixes: "$VERTEX_" stands for every vertex placeholder with that
            // start.
            for (const char* pFilled : { "$HEADER$", "$DEFINES$", "$VERTEX_", "$PIXEL_GET" })
                EXPECT_EQ(std::string::npos, strText.find(pFilled)) << strPlatform << " " << strName << " " << pFilled;
            EXPECT_EQ(std::string::npos, strText.find(ePlatform == OpenGL_GLSL ? "$GLSL_" : "$HLSL_")) << strPlatform << " " << strName;
            strAll += "==== " + strName + " ====\n" + strText;
        }

        // All eight platforms pass the checks above, but only these two have committed texts to
        // compare with.
        if (ePlatform != DirectX_11 && ePlatform != OpenGL_GLSL)
            continue;
        const std::string strRelative = "shader_sources/" + strPlatform + ".txt";
        std::string strError;
        const std::vector<uint8_t> vExpected = ReadTestDataFile(strRelative, strError);
        // The joined text always holds headings, so an empty expected text cannot match. The read
        // error goes into the message, which helps to tell an unreadable file from a real
        // difference.
        if (std::string(vExpected.begin( ), vExpected.end( )) != strAll)
        {
            const std::string strWritten = ::testing::TempDir( ) + strPlatform + ".txt";
            // Binary mode keeps the line feeds as generated. The unnamed stream closes at the end
            // of the statement, so the file is complete when the message names it, and the
            // non-fatal failure lets the loop go on.
            std::ofstream(strWritten, std::ios::binary) << strAll;
            ADD_FAILURE( ) << "the " << strPlatform << " sources differ from tests/data/" << strRelative << " " << strError
                           << "; the written text is in " << strWritten;
        }
    }
}
