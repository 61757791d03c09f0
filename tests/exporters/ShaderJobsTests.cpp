// Shader jobs: kinds, the paths a job's files take, its folder, which
// template its source comes from, what its compile hands the driver, and
// the order that makes equal jobs one.

#include "shaders/ShaderFileNames.h"
#include "shaders/ShaderJobs.h"
#include "run/Vrt70ExporterConfig.h"

#include "FakeShaderCompiler.h"
#include "ScratchSettingsStore.h"
#include "ShaderJobTrees.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

using Verdaxion::SRenderState;
using Verdaxion::STreeData70;

namespace
{
// Each test gets a new fixture, so changes to m_sConfig or m_sTree don't reach the next one. Jobs
// hold pointers to both members, so a job must not outlive the fixture, and a config change is
// seen by jobs made earlier.
class ShaderJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with an invalid
        // scratch folder.
        ASSERT_TRUE(m_work.isValid());
        m_strRoot = m_work.path().toStdString();
        ShaderJobTrees::FillTree(m_sTree);
    }

    // Makes a job that is set up but not run; no folder or file is needed yet.
    SShaderJob Job(ShaderPlatform ePlatform, ShaderKind eKind, const SRenderState& sState,
                   const std::string& strFolder) const
    {
        SShaderJob sJob;
        sJob.m_pConfig = &m_sConfig;
        sJob.m_pTree = &m_sTree;
        sJob.m_ePlatform = ePlatform;
        sJob.m_strShaderOutputPath = strFolder;
        // Comes after the other fields are filled, because the job's paths are built from the
        // platform and folder.
        SetUpShaderJob(sJob, eKind, sState);
        return sJob;
    }

    static bool Exists(const std::string& strPath) { return QFile::exists(QString::fromStdString(strPath)); }

    QTemporaryDir m_work;
    std::string m_strRoot;
    SVrt70ExporterConfig m_sConfig;
    STreeData70 m_sTree;
};
} // namespace

TEST(ShaderKindTest, StageGeometryAndPass)
{
    // The loop includes SHADER_KIND_NONE itself, to pin what the stage tests answer for a job
    // without a kind.
    for (int nKind = 0; nKind <= SHADER_KIND_NONE; ++nKind)
    {
        SShaderJob sJob;
        sJob.m_eShaderKind = ShaderKind(nKind);
        // Kinds alternate vertex and pixel, two for each pass, with 3D geometry in 0 to 5 and
        // billboards in 6 to 11. Kind 9 is odd, so a pixel shader; it is at least 6, so a
        // billboard; and (9 % 6) / 2 = 1 makes it the depth prepass.
        const bool bVertex = nKind < SHADER_KIND_NONE && nKind % 2 == 0;
        EXPECT_EQ(IsVertexShaderJob(sJob), bVertex) << nKind;
        EXPECT_EQ(IsPixelShaderJob(sJob), !bVertex) << nKind; // kind 12 counts as pixel
        if (nKind == SHADER_KIND_NONE)
            continue;
        const bool bBillboard = nKind >= 6;
        const int nPass = (nKind % 6) / 2;
        // ShaderKindOf must be the inverse of the three queries: the parts worked out from the
        // number have to lead back to that number.
        EXPECT_EQ(ShaderKindOf(bBillboard, nPass, !bVertex), nKind);
        EXPECT_EQ(IsBillboardShaderKind(ShaderKind(nKind)), bBillboard);
        EXPECT_EQ(ShaderKindPass(ShaderKind(nKind)), nPass);
    }
}

TEST_F(ShaderJobTest, PathsOfAJob)
{
    // Index 1 is the lit state, whose vertex and pixel shaders have different names, so a mix-up
    // of the two stages shows in the paths.
    const SRenderState& sLit = m_sTree.m_v3dRenderStates[1];
    const SShaderJob sPixel = Job(DirectX_11, SHADER_KIND_3D_PIXEL, sLit, "out/shaders_directx11");
    EXPECT_EQ(sPixel.m_strSourcePath, "out/shaders_directx11/s21_forward_ps.fx");
    EXPECT_EQ(sPixel.m_strObjectPath, "out/shaders_directx11/s21_forward_ps.fx11obj");
    EXPECT_EQ(sPixel.m_strListingPath, "out/shaders_directx11/s21_forward_ps.asm");
    EXPECT_EQ(ShaderJobName(sPixel), "s21_forward");

    const SShaderJob sVertex = Job(DirectX_11, SHADER_KIND_3D_VERTEX, sLit, "out/shaders_directx11");
    EXPECT_EQ(sVertex.m_strSourcePath, "out/shaders_directx11/s14021_w_forward_vs.fx");
    EXPECT_EQ(sVertex.m_strObjectPath, "out/shaders_directx11/s14021_w_forward_vs.fx11obj");

    // The same shader on another platform differs only in folder and extensions.
    const SShaderJob sPs3 = Job(PlayStation_3, SHADER_KIND_3D_PIXEL, sLit, "out/shaders_ps3");
    EXPECT_EQ(sPs3.m_strSourcePath, "out/shaders_ps3/s21_forward_ps.fx");
    EXPECT_EQ(sPs3.m_strObjectPath, "out/shaders_ps3/s21_forward_ps.cgobj");

    // The folder and base names are passed in directly here, without a render state, so only the
    // suffixes and extensions are under test.
    const SShaderFileNames sNames = BuildShaderFileNames("f", "v", "p", Xbox_One);
    EXPECT_EQ(sNames.m_str3dVertexSource, "f/v_vs.fx");
    EXPECT_EQ(sNames.m_str3dPixelSource, "f/p_ps.fx");
    EXPECT_EQ(sNames.m_str3dVertexObject, "f/v_vs.x1obj");
    EXPECT_EQ(sNames.m_str3dPixelObject, "f/p_ps.x1obj");
    // Billboard and 3D fields get equal paths from equal base names; what tells them apart on disk
    // is the name passed in.
    EXPECT_EQ(sNames.m_strBillboardVertexSource, sNames.m_str3dVertexSource);
    EXPECT_EQ(sNames.m_strBillboardPixelObject, sNames.m_str3dPixelObject);
}

TEST_F(ShaderJobTest, AnOpenGlJobIsItsOwnObjectAndCompilesWithoutAProcess)
{
    CScratchSettingsStore store; // no compiler anywhere
    ASSERT_TRUE(store.IsValid());
    const std::string strFolder = m_strRoot + "/out/shaders_opengl_glsl";
    // For this platform the object path equals the source path, so removing the source after a
    // compile would remove the shader as well.
    SShaderJob sJob = Job(OpenGL_GLSL, SHADER_KIND_BILLBOARD_PIXEL, m_sTree.m_sBillboardRenderState, strFolder);
    EXPECT_EQ(sJob.m_strSourcePath, strFolder + "/billboard_forward_ps.glsl");
    EXPECT_EQ(sJob.m_strObjectPath, sJob.m_strSourcePath);
    EXPECT_EQ(sJob.m_strListingPath, strFolder + "/billboard_forward_ps.asm");

    // The folder has to exist before the source can be opened for writing below. The inner block
    // then closes the file before the compile looks at it.
    ASSERT_TRUE(CreateShaderOutputFolder(sJob));
    {
        QFile source(QString::fromStdString(sJob.m_strSourcePath));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    }
    // Leftovers of an earlier run are planted so the checks below prove that a compile clears
    // them, even when no process is started. An instruction count of -1 means none is known.
    sJob.m_strMessages = "stale";
    sJob.m_nInstructionCount = 5;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CompileShaderJob(sJob));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sJob.m_strMessages, "");
    EXPECT_EQ(sJob.m_nInstructionCount, -1);
    EXPECT_EQ(sJob.m_strCompiledObjectPath, sJob.m_strObjectPath);
    EXPECT_TRUE(Exists(sJob.m_strSourcePath)); // the source is the shader
}

TEST_F(ShaderJobTest, OutputFolders)
{
    const SRenderState& sState = m_sTree.m_v3dRenderStates[0];
    // The scratch folder is already there, which counts as success and leaves no message.
    SShaderJob sExisting = Job(DirectX_9, SHADER_KIND_3D_VERTEX, sState, m_strRoot);
    EXPECT_TRUE(CreateShaderOutputFolder(sExisting));
    EXPECT_EQ(sExisting.m_strMessages, "");

    // Four levels are missing here, so the parents have to be made along with the last folder.
    SShaderJob sDeep = Job(DirectX_9, SHADER_KIND_3D_VERTEX, sState, m_strRoot + "/a/b/c/shaders_directx9");
    EXPECT_TRUE(CreateShaderOutputFolder(sDeep));
    EXPECT_TRUE(QDir(QString::fromStdString(sDeep.m_strShaderOutputPath)).exists());

    // An ordinary file stands where a parent folder is needed, so creation fails whatever rights
    // the account running the test has.
    QFile blocker(QString::fromStdString(m_strRoot + "/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SShaderJob sBlocked = Job(DirectX_9, SHADER_KIND_3D_VERTEX, sState, m_strRoot + "/blocker/shaders_directx9");
    EXPECT_FALSE(CreateShaderOutputFolder(sBlocked));
    EXPECT_EQ(sBlocked.m_strMessages, "failed to create output folder [" + m_strRoot + "/blocker/shaders_directx9]\n");
}

TEST_F(ShaderJobTest, EachKindTakesItsTemplate)
{
    // The templates are written and their folder set in the config before a job runs, since the
    // generator reads them from there.
    ASSERT_TRUE(ShaderJobTrees::WriteNamingTemplates(m_strRoot + "/templates"));
    m_sConfig.m_strTemplatePath = m_strRoot + "/templates";
    // Indexed by kind number, so the order must follow the ShaderKind values.
    const char* const astrTemplates[SHADER_KIND_NONE] = {
        "Template_3dGeometry_Vertex.fx",
        "Template_3dGeometry_Pixel.fx",
        "Template_3dGeometry_Vertex_DepthPrepass.fx",
        "Template_3dGeometry_Pixel_DepthPrepass.fx",
        "Template_3dGeometry_Vertex_ShadowCast.fx",
        "Template_3dGeometry_Pixel_ShadowCast.fx",
        "Template_Billboard_Vertex.fx",
        "Template_Billboard_Pixel.fx",
        "Template_Billboard_Vertex_DepthPrepass.fx",
        "Template_Billboard_Pixel_DepthPrepass.fx",
        "Template_Billboard_Vertex_ShadowCast.fx",
        "Template_Billboard_Pixel_ShadowCast.fx",
    };
    for (int nKind = 0; nKind < SHADER_KIND_NONE; ++nKind)
    {
        const int nPass = ShaderKindPass(ShaderKind(nKind));
        // A 3D kind takes the lit state from the list of its own pass: kind 3 gives pass 1 and so
        // the depth list. Billboard kinds all take the main-pass state, which shows that the
        // template follows the job's kind and not the render pass stored in the state.
        const SRenderState& sState = nKind < 6 ? (nPass == 0   ? m_sTree.m_v3dRenderStates[1]
                                                  : nPass == 1 ? m_sTree.m_vDepthRenderStates[1]
                                                               : m_sTree.m_vShadowRenderStates[1])
                                               : m_sTree.m_sBillboardRenderState;
        // A folder for each kind keeps a source left by one kind from passing the check of
        // another.
        SShaderJob sJob = Job(OpenGL_GLSL, ShaderKind(nKind), sState, m_strRoot + "/shaders_" + std::to_string(nKind));
        ASSERT_TRUE(CreateShaderOutputFolder(sJob));
        EXPECT_TRUE(RunShaderJob(sJob)) << nKind;
        EXPECT_EQ(ShaderJobTrees::FirstLine(sJob.m_strSourcePath), std::string("// ") + astrTemplates[nKind]) << nKind;
    }

    // The deferred templates serve only the main pass.
    m_sConfig.m_bDeferred = true;
    // The deferred flag sits in the shared config, so it also holds for the job with the missing
    // folder below. The source is found through the job's own path, so this check doesn't depend
    // on the file name.
    SShaderJob sDeferred = Job(DirectX_11, SHADER_KIND_3D_PIXEL, m_sTree.m_v3dRenderStates[1], m_strRoot + "/deferred");
    ASSERT_TRUE(CreateShaderOutputFolder(sDeferred));
    EXPECT_TRUE(RunShaderJob(sDeferred));
    EXPECT_EQ(ShaderJobTrees::FirstLine(sDeferred.m_strSourcePath), "// Template_3dGeometry_Pixel_Deferred.fx");

    // A folder that is missing: the generator reports it and nothing is written.
    SShaderJob sNoFolder = Job(DirectX_11, SHADER_KIND_3D_PIXEL, m_sTree.m_v3dRenderStates[1], m_strRoot + "/missing");
    // Only that something is reported is checked, not its wording.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RunShaderJob(sNoFolder));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ShaderJobTest, ACompileHandsTheSwitchesToTheDriver)
{
    // Declared before the fake compiler, which is placed under the store's path, so the store is
    // destroyed after it.
    CScratchSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    CFakeShaderCompiler compiler(store.Path(), QStringLiteral("fxc"), SFakeCompilerBehaviour());
    ASSERT_TRUE(compiler.IsValid());
    store.SetCompilerPath(DirectX_11, compiler.Path());
    // Optimizing and debugging are both switched on, so the expected list carries the switches of
    // the two together, /O2 as well as /Od and /Zi.
    m_sConfig.m_bOptimize = true;
    m_sConfig.m_bDebug = true;
    m_sConfig.m_bLeaveSource = true;
    m_sConfig.m_strIncludePath = m_strRoot + "/include";

    SShaderJob sJob = Job(DirectX_11, SHADER_KIND_3D_VERTEX, m_sTree.m_v3dRenderStates[1], m_strRoot + "/shaders_directx11");
    ASSERT_TRUE(CreateShaderOutputFolder(sJob));
    {
        // An empty source is enough, since the fake compiler takes the place of the real one.
        QFile source(QString::fromStdString(sJob.m_strSourcePath));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(CompileShaderJob(sJob));
    const std::vector<QStringList> vRuns = compiler.Runs();
    // Exactly one start is expected, and the check must stop the test on failure because vRuns[0]
    // is read below.
    ASSERT_EQ(vRuns.size(), 1u);
    // The lists are compared element by element, so the order of the switches counts and a path
    // has to arrive as one argument.
    const QStringList expected = {"/Tvs_5_0", "/I", QString::fromStdString(m_sConfig.m_strIncludePath),
                                  QString::fromStdString(sJob.m_strSourcePath), "/Fo",
                                  QString::fromStdString(sJob.m_strObjectPath), "/O2", "/Od", "/Zi", "/Gis", "/nologo",
                                  "/DKZ_DIRECTX11=1", "/Fc", QString::fromStdString(sJob.m_strListingPath)};
    EXPECT_EQ(vRuns[0], expected);
    // The source stays because m_bLeaveSource is set.
    EXPECT_TRUE(Exists(sJob.m_strSourcePath));
    EXPECT_EQ(sJob.m_nInstructionCount, 47);
    EXPECT_EQ(sJob.m_strCompiledObjectPath, sJob.m_strObjectPath);

    // The compiler's output, also of a failure, stays with the job.
    SFakeCompilerBehaviour sFailing;
    sFailing.m_bWritesObject = false;
    sFailing.m_strStderr = "error X3501: no entry point\n";
    // A second name keeps this compiler apart from the first one in the same folder. Setting its
    // path for the same platform then makes the next compile use it.
    CFakeShaderCompiler failing(store.Path(), QStringLiteral("broken_fxc"), sFailing);
    ASSERT_TRUE(failing.IsValid());
    store.SetCompilerPath(DirectX_11, failing.Path());
    // Clears the 47 of the successful run, so the last check can't be met or missed because of
    // that old value.
    sJob.m_nInstructionCount = -1;
    EXPECT_FALSE(CompileShaderJob(sJob));
    EXPECT_EQ(sJob.m_strMessages, "error X3501: no entry point\n");
    EXPECT_EQ(sJob.m_nInstructionCount, -1);
}

TEST_F(ShaderJobTest, EqualJobsAreOneEntry)
{
    const SRenderState& sPlain = m_sTree.m_v3dRenderStates[0];
    const SRenderState& sLit = m_sTree.m_v3dRenderStates[1];
    // A copy that differs in name only, so a comparison that looked at the material's name would
    // split the two jobs.
    SRenderState sLitAgain = sLit; // another material with the same shader fields
    sLitAgain.SetName(m_sTree.KeepText("Other"));
    const SShaderJob sJob = Job(DirectX_11, SHADER_KIND_3D_PIXEL, sLit, "a");

    // Two jobs are equal when neither sorts before the other, which is how an ordered set or map
    // with ShaderJobLess would decide that they are one entry.
    const auto equal = [](const SShaderJob& sLeft, const SShaderJob& sRight) {
        return !ShaderJobLess(sLeft, sRight) && !ShaderJobLess(sRight, sLeft);
    };
    EXPECT_TRUE(equal(sJob, Job(DirectX_11, SHADER_KIND_3D_PIXEL, sLitAgain, "a")));
    // Decided in order: platform, kind, folder, name.
    EXPECT_TRUE(ShaderJobLess(Job(DirectX_9, SHADER_KIND_3D_PIXEL, sLit, "b"), sJob));
    // Folder "b" sorts after "a", yet this job comes first, because the vertex kind is decided
    // before the folder.
    EXPECT_TRUE(ShaderJobLess(Job(DirectX_11, SHADER_KIND_3D_VERTEX, sLit, "b"), sJob));
    // By name s0 would come before s21; folder "a" before "b" is decided first and turns the order
    // round.
    EXPECT_TRUE(ShaderJobLess(sJob, Job(DirectX_11, SHADER_KIND_3D_PIXEL, sPlain, "b")));
    EXPECT_TRUE(ShaderJobLess(Job(DirectX_11, SHADER_KIND_3D_PIXEL, sPlain, "a"), sJob)); // s0 before s21
    // Vertex jobs compare vertex names: the LOD method splits them, not the pixel shader.
    SRenderState sSmooth = sLit;
    // The LOD method is part of the vertex shader's name but not of the pixel shader's. The two
    // materials therefore share one pixel job and need two vertex jobs.
    sSmooth.m_nLodMethod = 1;
    EXPECT_TRUE(equal(sJob, Job(DirectX_11, SHADER_KIND_3D_PIXEL, sSmooth, "a")));
    EXPECT_FALSE(equal(Job(DirectX_11, SHADER_KIND_3D_VERTEX, sLit, "a"),
                       Job(DirectX_11, SHADER_KIND_3D_VERTEX, sSmooth, "a")));
}
