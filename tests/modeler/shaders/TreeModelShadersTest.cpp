// The tree model's shader load without GL: prefixes, the vertex texture
// fetch check, the stop at the first failing program and how a failure is
// reported.

#include "FakeShaderBackend.h"

#include "RecordingSysApp.h"
#include "ZelProperty.h"
#include "model/PreviewShaders.h"
#include "model/ShaderPrefixes.h"
#include "model/ShaderFailureHandler.h"
#include "model/ShaderFailureMessage.h"
#include "model/TreeModel.h"
#include "shaders/CShader.h"
#include "wind/CFan.h"
#include "wind/WindOption.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace shader_test;

namespace
{
// Keeps the list of messages, so tests can tell one report from several, but the details and the
// exit flag of the last call only.
class RecordingFailureHandler : public ShaderFailureHandler
{
public:
    void ShowShaderFailure(const std::string& strMessage, const std::string& strDetails, bool bMayExit) override
    {
        m_vMessages.push_back(strMessage);
        m_strDetails = strDetails;
        m_bMayExit = bMayExit;
    }
    std::vector<std::string> m_vMessages;
    std::string m_strDetails;
    bool m_bMayExit = false;
};

// The files a full load needs. Tests provoke a failure by removing or overwriting one of them
// after the fixture has written them all.
const char* const kAllFiles[] = {"vs_ground_plane.fx", "fs_ground_plane.fx", "vs_wind_plane.fx", "fs_wind_plane.fx",
                                 "vs_branch_standard.fx", "fs_textured_blended.fx", "fs_pick.fx", "fs_solid.fx",
                                 "vs_frond_standard.fx", "fs_textured.fx", "vs_leaf_mesh_1_standard.fx",
                                 "vs_leaf_mesh_2_standard.fx", "vs_leaf_facing_1_standard.fx",
                                 "vs_leaf_facing_2_standard.fx", "vs_zone_standard.fx", "vs_mesh_standard.fx",
                                 "vs_vtf_check.fx", "fs_density.fx"};

class TreeModelShaders : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the model already exists when the backend
    // and the handler are installed. Both must be in place before a test calls LoadShaders.
    TreeModelShaders()
    {
        ShaderBackend::Install(&m_backend);
        ShaderFailureHandler::Install(&m_handler);
        // The shader folder lies beside the application directory, not inside it. The empty .keep
        // file serves to create bin itself.
        m_app.m_strAppDirectory = m_folder.Folder() + "/bin";
        m_folder.Write("bin/.keep", "");
        // Each file names itself, so compiles can be told apart.
        for (const char* pFile : kAllFiles)
            m_folder.Write(std::string("standard_shaders/") + pFile, std::string("// ") + pFile + "\n");
    }
    // This body runs before the members are destroyed, so the installed pointers are withdrawn
    // while the objects behind them still exist, and the model is destroyed with neither
    // installed.
    ~TreeModelShaders() override
    {
        ShaderFailureHandler::Install(nullptr);
        ShaderBackend::Install(nullptr);
    }
    void SetWind(const char* pPath, bool bOn) { m_model.GetFan()->FindProperty(pPath)->SetBool(bOn); }

    RecordingSysApp m_app;
    FakeShaderBackend m_backend;
    RecordingFailureHandler m_handler;
    ShaderFolder m_folder{"model"};
    CTreeModel m_model;
};
} // namespace

TEST(ShaderPrefixes, EveryLineEndsWithALineFeedAndOptionsFollowTheirSwitches)
{
    // All options start at 0; the two switched on below are chosen because they go to different
    // prefixes.
    uint8_t abOptions[kWindOptionCount] = {};
    abOptions[kGlobalWind] = 1;
    abOptions[kRolling] = 1;
    ShaderPrefixes::Inputs inputs;
    inputs.m_nShadowSamples = 9;
    inputs.m_pWindOptions = abOptions;
    inputs.m_bScreenshotAssist = true;
    inputs.m_bSeasonBlending = true;
    // Season blending is on in the inputs but has no place in the vertex prefix.
    EXPECT_EQ(ShaderPrefixes::Vertex(inputs), "#version 120\n#define NUM_SHADOW_SAMPLES 9\n#define GLOBAL_WIND true\n"
                                              "#define ROLLING true\n#define SCREENSHOT_ASSIST true\n");
    // The fragment prefix takes ROLLING but not GLOBAL_WIND, the reverse of its handling of the
    // season switch compared with the vertex prefix.
    EXPECT_EQ(ShaderPrefixes::Fragment(inputs), "#version 120\n#define NUM_SHADOW_SAMPLES 9\n#define ROLLING true\n"
                                                "#define SCREENSHOT_ASSIST true\n#define SEASON_BLENDING true\n");
    // Without texture fetch the vertex prefix loses ROLLING and SCREENSHOT_ASSIST but keeps the
    // other wind option.
    EXPECT_EQ(ShaderPrefixes::VertexWithoutTextureFetch(inputs),
              "#version 120\n#define NUM_SHADOW_SAMPLES 9\n#define GLOBAL_WIND true\n");
    // The fragment prefix shrinks to the version and the sample count, although rolling,
    // screenshot and season are all on in the inputs.
    EXPECT_EQ(ShaderPrefixes::FragmentWithoutTextureFetch(inputs), "#version 120\n#define NUM_SHADOW_SAMPLES 9\n");
}

TEST_F(TreeModelShaders, AllProgramsLoadWithPrefixesFromTheWindAndSeasonSwitches)
{
    // Both switches are set outright, so the result doesn't hang on the fan's default values.
    SetWind("Rolling:Enabled", false);
    SetWind("Global Motion:Enabled", true);
    m_model.GetBatches().LoadShaders();
    EXPECT_FALSE(m_model.GetBatches().IsShaderLoadFailed());
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty());
    EXPECT_EQ(m_model.GetBatches().GetPreviewShaders().CountLoaded(), PreviewShaders::kProgramCount);
    const CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    for (const std::string* pPrefix : {&manager.m_strVertexPrefix, &manager.m_strFragmentPrefix})
    {
        EXPECT_EQ(pPrefix->find("ROLLING"), std::string::npos);
        EXPECT_EQ(pPrefix->find("SEASON_BLENDING"), std::string::npos);
    }
    EXPECT_NE(manager.m_strVertexPrefix.find("#define GLOBAL_WIND true\n"), std::string::npos);
    // Each file compiled once, the density shader included.
    EXPECT_EQ(m_backend.CountCompiles("// vs_branch_standard.fx"), 1);
    // The ".fx" in the text matters: without it fs_textured_blended.fx would be counted too.
    EXPECT_EQ(m_backend.CountCompiles("// fs_textured.fx"), 1);
    // Slots: translucent volumes draw with the zone's solid program as main.
    const PreviewShaders& shaders = m_model.GetBatches().GetPreviewShaders();
    // These compare pointers: a category's slot must hand out the very program that Get returns,
    // not a second build of it.
    EXPECT_EQ(shaders.GetCategory(14, PreviewShaders::kSlotMain), shaders.Get(PreviewShaders::kZoneSolid));
    EXPECT_EQ(shaders.GetCategory(5, PreviewShaders::kSlotPick), shaders.Get(PreviewShaders::kLeafFacing1Pick));
    EXPECT_EQ(shaders.GetCategory(6, PreviewShaders::kSlotSolidAgain), shaders.Get(PreviewShaders::kLeafMesh1Solid));
    // A category may have no program in a slot, so callers of GetCategory have to expect null.
    EXPECT_EQ(shaders.GetCategory(9, PreviewShaders::kSlotMain), nullptr);
    // One reset for the whole load, not one per program.
    EXPECT_EQ(m_backend.m_nClientResets, 1);

}

TEST_F(TreeModelShaders, RollingAndSeasonReachThePrefixesOnlyWhenOn)
{
    SetWind("Rolling:Enabled", true);
    // The state is read, changed in one field and written back, so the other timeline values stay
    // as they were.
    TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
    data.m_bSeason = true;
    m_model.GetCompute().SetTimelineState(data);
    m_model.GetBatches().LoadShaders();
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed());
    const CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    EXPECT_NE(manager.m_strVertexPrefix.find("#define ROLLING true\n"), std::string::npos);
    EXPECT_NE(manager.m_strFragmentPrefix.find("#define ROLLING true\n"), std::string::npos);
    EXPECT_NE(manager.m_strFragmentPrefix.find("#define SEASON_BLENDING true\n"), std::string::npos);
    // The season switch belongs to the fragment prefix alone, even when it is on.
    EXPECT_EQ(manager.m_strVertexPrefix.find("SEASON_BLENDING"), std::string::npos);
}

TEST_F(TreeModelShaders, WithoutVertexTextureFetchRollingIsDroppedFromBothPrefixes)
{
    // Rolling, season and screenshot assist are all switched on first; otherwise their absence
    // from the prefixes below would prove nothing.
    SetWind("Rolling:Enabled", true);
    SetWind("Global Motion:Enabled", true);
    TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
    data.m_bSeason = true;
    m_model.GetCompute().SetTimelineState(data);
    const float afAssist[12] = {1.0f};
    m_model.GetBatches().SetScreenshotAssist(afAssist);
    // The fake backend fails a compile on "#error", so this plays hardware without vertex texture
    // fetch. A failure of this file isn't a failed load: the model warns, rebuilds the prefixes
    // and goes on.
    m_folder.Write("standard_shaders/vs_vtf_check.fx", "#error no texture fetch\n");
    m_model.GetBatches().LoadShaders();
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed());
    EXPECT_EQ(m_app.CountConsole("<warning>Rolling wind effects are not supported on this hardware configuration and "
                                 "have been disabled (VTF unavailable).\n"),
              1u);
    const CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    EXPECT_EQ(manager.m_strFragmentPrefix, "#version 120\n#define NUM_SHADOW_SAMPLES 1\n");
    // The wind options other than ROLLING stay; the view options go.
    EXPECT_EQ(manager.m_strVertexPrefix.rfind("#version 120\n#define NUM_SHADOW_SAMPLES 1\n", 0), 0u);
    EXPECT_NE(manager.m_strVertexPrefix.find("#define GLOBAL_WIND true\n"), std::string::npos);
    for (const char* pGone : {"ROLLING", "SEASON_BLENDING", "SCREENSHOT_ASSIST"})
        EXPECT_EQ(manager.m_strVertexPrefix.find(pGone), std::string::npos) << pGone;
    // The option is cleared in the wind state as well, not just left out of the prefix text.
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_abOptions[kRolling], 0);
    // The programs were built with the rebuilt prefixes.
    const CShader* pBranch = m_model.GetBatches().GetPreviewShaders().Get(PreviewShaders::kBranchMain);
    ASSERT_NE(pBranch, nullptr);
    // The stored source is the prefix followed by the file, so it shows which prefix was in force
    // when the branch program was compiled.
    EXPECT_EQ(m_backend.m_mapSource[pBranch->GetVertexObject()].find("ROLLING"), std::string::npos);
}

TEST_F(TreeModelShaders, AMissingPickShaderStopsTheLoadAtBranchPickAndReportsOnce)
{
    // The vertex texture fetch check and the branch main program don't use this file, so the load
    // gets some way before it stops.
    std::remove(m_folder.Path("standard_shaders/fs_pick.fx").c_str());
    m_model.GetBatches().LoadShaders();
    EXPECT_TRUE(m_model.GetBatches().IsShaderLoadFailed());
    // Zero although programs before the branch pick one had been built: a failed load keeps none
    // of them.
    EXPECT_EQ(m_model.GetBatches().GetPreviewShaders().CountLoaded(), 0);
    // Nothing after the branch pick program was tried.
    EXPECT_EQ(m_backend.CountCompiles("// vs_frond_standard.fx"), 0);
    EXPECT_EQ(m_backend.CountCompiles("// fs_solid.fx"), 1) << "only the texture fetch check's";
    ASSERT_EQ(m_handler.m_vMessages.size(), 1u);
    // rfind with position 0 matches at the very start or not at all, so this tests the beginning
    // of the message and leaves the rest open. The default limits of the fake meet the
    // requirements, which selects the form with the list of likely reasons.
    EXPECT_EQ(m_handler.m_vMessages[0].rfind("The Verdaxion shaders have failed to load and the app will now exit.\n"
                                             "This is likely due to one of the following reasons:\n\n"
                                             "1. Inadequate graphics card (Fake Renderer)\n",
                                             0),
              0u);
    // The details pass on the shader manager's own error text, with the full path of the absent
    // file.
    EXPECT_NE(m_handler.m_strDetails.find("Failed to read file ["), std::string::npos);
    EXPECT_NE(m_handler.m_strDetails.find("fs_pick.fx]"), std::string::npos);
    EXPECT_EQ(m_app.CountConsole("The Verdaxion shaders have failed to load"), 1u);
    // Drawing goes on without programs.
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty());
}

TEST_F(TreeModelShaders, InBatchModeAFailureIsOnlyPrinted)
{
    // The sole difference from the test above: the console still gets the message, the handler
    // isn't called.
    m_app.m_bBatchMode = true;
    std::remove(m_folder.Path("standard_shaders/fs_pick.fx").c_str());
    m_model.GetBatches().LoadShaders();
    EXPECT_TRUE(m_model.GetBatches().IsShaderLoadFailed());
    EXPECT_TRUE(m_handler.m_vMessages.empty());
    EXPECT_EQ(m_app.CountConsole("The Verdaxion shaders have failed to load"), 1u);
}

TEST_F(TreeModelShaders, UnsupportedHardwareLoadsNothingAndReportsNothing)
{
    m_backend.m_bSupported = false;
    m_model.GetBatches().LoadShaders();
    // Off and failed are separate states. Without support the load ends before the first compile,
    // the texture fetch check included, and nobody is told.
    EXPECT_TRUE(m_model.GetBatches().AreShadersOff());
    EXPECT_FALSE(m_model.GetBatches().IsShaderLoadFailed());
    EXPECT_TRUE(m_backend.m_vCompiled.empty());
    EXPECT_TRUE(m_handler.m_vMessages.empty());
}

TEST(ShaderFailureMessage, CardsBelowTheLimitsGetTheRequirementsForm)
{
    // The limits as plain values: the optimiser took a table of Limits
    // records with an empty renderer name for uninitialised.
    struct Case
    {
        int m_nMaxVaryingVectors;
        int m_nMaxVertexUniformComponents;
        const char* m_pRenderer;
        std::string m_strExpected;
    };
    const std::string strHead = "The Verdaxion shaders have failed to load and the app will now exit.\n";
    // The limits are 7 varying vectors and 368 uniform components, and a card at exactly those
    // values passes: 6 and 300 give a line each, 7 and 368 give the form with the likely reasons.
    // An empty renderer name drops the brackets too. The uniform line ends without a line feed,
    // unlike the varying line.
    const Case aCases[] = {
        {6, 4096, "Card",
         strHead + "This graphics card (Card) did not meet the following minimum requirements:\n\n"
                   "-Must have GL_MAX_VARYING_VECTORS value of 7 or higher, this card has [6]\n"},
        {6, 300, "",
         strHead + "This graphics card did not meet the following minimum requirements:\n\n"
                   "-Must have GL_MAX_VARYING_VECTORS value of 7 or higher, this card has [6]\n"
                   "-Must have GL_MAX_VERTEX_UNIFORM_COMPONENTS of 368 or higher, this card has [300]"},
        {7, 368, "",
         strHead + "This is likely due to one of the following reasons:\n\n1. Inadequate graphics card\n"
                   "2. Out of date graphics card drivers\n3. Modified or corrupted shaders\n"},
    };
    for (const Case& c : aCases)
    {
        ShaderBackend::Limits limits;
        limits.m_nMaxVaryingVectors = c.m_nMaxVaryingVectors;
        limits.m_nMaxVertexUniformComponents = c.m_nMaxVertexUniformComponents;
        limits.m_strRenderer = c.m_pRenderer;
        EXPECT_EQ(ShaderFailureMessage::Build(limits), c.m_strExpected);
    }
}

TEST_F(TreeModelShaders, TheRequirementsFormReachesTheHandlerWithTheInjectedLimits)
{
    // 6 is one below the required 7, while 4096 is well above 368, so a single requirement line is
    // expected.
    m_backend.m_limits = {6, 4096, "Six Varyings"};
    // The load fails because of the file, but the wording follows the card's limits: the
    // requirements form is used even though the card didn't cause this failure.
    std::remove(m_folder.Path("standard_shaders/fs_pick.fx").c_str());
    m_model.GetBatches().LoadShaders();
    ASSERT_EQ(m_handler.m_vMessages.size(), 1u);
    const std::string& strMessage = m_handler.m_vMessages[0];
    EXPECT_NE(strMessage.find("This graphics card (Six Varyings) did not meet"), std::string::npos);
    size_t nLines = 0;
    // Each search starts one past the last hit, so the loop moves on and ends at npos.
    for (size_t n = strMessage.find("-Must have"); n != std::string::npos; n = strMessage.find("-Must have", n + 1))
        ++nLines;
    EXPECT_EQ(nLines, 1u);
}
