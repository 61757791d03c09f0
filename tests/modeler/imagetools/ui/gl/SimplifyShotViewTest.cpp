// The simplify dialog's OK through the real shot view under the test
// display: what it writes does not depend on the thread count.

#include "../../../model/ModelTestFixture.h"
#include "SimplifyScene.h"
#include "SingleProgressDisplayApp.h"

#include "TempSettingsStore.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"
#include "view/gl/ModelerGlRenderers.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Three fixed-seed spines on the tree's root.
CGenerator* MakeTwigs(CTreeModel& model)
{
    CGenerator* pTwigs = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pTwigs->SetName("Twigs");
    pTwigs->SetLevel(1);
    pTwigs->GetOwnProperties().m_pGenerationSeedProperty->SetInt(5);
    pTwigs->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    if (auto* pNumber = dynamic_cast<CSplineProperty*>(pTwigs->FindProperty("Generation:Absolute:Number")))
    {
        pNumber->SetCurveValue(3.0f);
        pNumber->Changed();
    }
    pTwigs->UpdateProperties();
    CreateLink(&model, model.GetTreeGenerator(), pTwigs);
    return pTwigs;
}

// Pixels of a 32-bit Targa file whose alpha is not 0.
size_t CoveredPixels(const std::string& strTarga)
{
    size_t nCovered = 0;
    for (size_t i = 18 + 3; i < strTarga.size(); i += 4)
        nCovered += strTarga[i] != 0 ? 1u : 0u;
    return nCovered;
}
} // namespace

// Two entries on two spines at 64 pixels, OK on one thread and on eight,
// each in a fresh scene: the same files, byte for byte, and the shots show
// their spines.
TEST(SimplifyShotView, OkWritesTheSameFilesOnOneAndEightThreads)
{
    ASSERT_TRUE(EnsureGlTestApplication());
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    ModelTestApp app;
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    const int nThreads = omp_get_max_threads();
    std::vector<std::map<std::string, std::string>> runs;
    for (const int nCount : {1, 8})
    {
        SCOPED_TRACE(nCount);
        omp_set_num_threads(nCount);
        SimplifyScene scene(app, MakeTwigs, {0, 2}, 7);
        ASSERT_TRUE(scene.IsReady()) << scene.GetError();
        scene.Dialog().SlotOK();
        EXPECT_EQ(scene.Dialog().result(), 1);
        EXPECT_TRUE(scene.Messages().empty()) << scene.Messages().front();
        runs.push_back(scene.WrittenFiles());
    }
    omp_set_num_threads(nThreads);
    EXPECT_EQ(app.CountConsole("<error>"), 0u) << app.ConsoleText();

    std::vector<std::string> names;
    for (const auto& file : runs[0])
        names.push_back(file.first);
    EXPECT_EQ(names, (std::vector<std::string>{"shot_1/shot_1.tga", "shot_1/shot_1_Normal.tga",
                                               "shot_1/shot_1_Spec.tga", "shot_2/shot_2.tga",
                                               "shot_2/shot_2_Normal.tga", "shot_2/shot_2_Spec.tga"}));
    for (const char* pShot : {"shot_1/shot_1.tga", "shot_2/shot_2.tga"})
    {
        ASSERT_EQ(runs[0][pShot].size(), 18u + 64u * 64u * 4u) << pShot;
        EXPECT_GT(CoveredPixels(runs[0][pShot]), 20u) << pShot << " shows its spine";
    }
    for (const auto& file : runs[0])
        EXPECT_TRUE(file.second == runs[1][file.first]) << file.first << " differs between 1 and 8 threads";
}

// OK through a host with one progress display, as the Modeler's: the
// compute each isolated shot asks for runs while OK's display is open, not
// refused (which left every shot empty), so the shot shows its spine.
TEST(SimplifyShotView, OkThroughAHostWithOneProgressDisplayWritesShotsThatShowTheirNode)
{
    ASSERT_TRUE(EnsureGlTestApplication());
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    SingleProgressDisplayApp app;
    SimplifyScene scene(app, MakeTwigs, {1}, 7);
    ASSERT_TRUE(scene.IsReady()) << scene.GetError();
    scene.Dialog().SlotOK();
    EXPECT_EQ(scene.Dialog().result(), 1);
    EXPECT_TRUE(scene.Messages().empty()) << scene.Messages().front();
    EXPECT_FALSE(app.IsProgressOpen());
    EXPECT_EQ(app.CountConsole("<error>"), 0u) << app.ConsoleText();
    std::map<std::string, std::string> files = scene.WrittenFiles();
    EXPECT_EQ(files.size(), 3u);
    ASSERT_EQ(files["shot_1/shot_1.tga"].size(), 18u + 64u * 64u * 4u);
    EXPECT_GT(CoveredPixels(files["shot_1/shot_1.tga"]), 20u) << "the shot shows its spine";
}
