/*
 * Checks the points where the model, wind and editor code reaches the user through a main window:
 * shader failures, the lightmap question, the wind wizard and the editor host. Each test runs
 * twice, with a shown window and with a batch one. The shown window registers itself behind the
 * global accessors and passes questions on to its message service, where the recorder catches
 * them. The batch window must ask nothing, and the callers then go on with their own default.
 */
#include "shell/ui/CModelerEditorHost.h"
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"
#include "WidgetsApplication.h"

#include "CEditorHost.h"
#include "document/TreeDocument.h"
#include "model/ShaderFailureHandler.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"
#include "wind/WindWizardAnswers.h"
#include "wind/WindWizardPrompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A service that also records the wind wizard's questions, answering Cancel.
class RecordingSeamsService : public RecordingMessageService
{
public:
    bool AskWindWizard(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers) override
    {
        (void)answers;
        // One entry per question, so the outer size counts how often the wizard was asked for.
        m_vWizardQuestions.push_back(leafGenerators);
        return false;
    }
    std::vector<std::vector<std::string>> m_vWizardQuestions;
};

class MainWindowSeamsTest : public ::testing::TestWithParam<bool>
{
protected:
    MainWindowSeamsTest() { EnsureWidgetsApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        // The parameter decides between a shown window (true) and a batch one (false). Tests
        // branch on it through Shown().
        m_pWindow = std::make_unique<MainWindow>(GetParam());
        auto pService = std::make_unique<RecordingSeamsService>();
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
    }
    bool Shown() const { return GetParam(); }

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingSeamsService* m_pService = nullptr;
};

TEST_P(MainWindowSeamsTest, ShaderFailureShowsOneBoxAndMayEndTheProgram)
{
    ShaderFailureHandler* pHandler = ShaderFailureHandler::Get();
    if (!Shown())
    {
        // The model prints the failure itself and goes on without shaders.
        EXPECT_EQ(pHandler, nullptr);
        return;
    }
    ASSERT_NE(pHandler, nullptr);
    // The last argument tells whether the failure ends the program. With false there is a box but
    // no exit code; the call with true below adds a second box and the exit code -1.
    pHandler->ShowShaderFailure("No shaders", "compile log", false);
    ASSERT_EQ(m_pService->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pService->m_vMessages[0].strTitle, "Shader Error");
    EXPECT_EQ(m_pService->m_vMessages[0].strText, "No shaders");
    EXPECT_EQ(m_pService->m_vMessages[0].strDetails, "compile log");
    EXPECT_EQ(m_pService->m_vMessages[0].buttons, QMessageBox::Close);
    EXPECT_TRUE(m_pService->m_vExitCodes.empty());
    pHandler->ShowShaderFailure("No shaders", "", true);
    EXPECT_EQ(m_pService->m_vMessages.size(), 2u);
    EXPECT_EQ(m_pService->m_vExitCodes, std::vector<int>{-1});
}

TEST_P(MainWindowSeamsTest, LightmapQuestionGetsTheAnswerOfTheService)
{
    // A model without a root cannot lay out its lightmap: saving asks.
    for (const QMessageBox::StandardButton eAnswer : {QMessageBox::Yes, QMessageBox::No})
    {
        CTreeModel model;
        model.DeleteNode(model.GetRootNode());
        m_pWindow->InstallQuestionHandler(model);
        m_pService->m_eAnswer = eAnswer;
        // Both passes share one service, so the box of the first must not count in the second.
        m_pService->m_vMessages.clear();
        const bool bSave = model.GetBakeTools().EnsureLightmapUVs(true);
        if (!Shown())
        {
            // With nobody to ask, the result is false in both passes, whatever answer is preset.
            EXPECT_FALSE(bSave);
            EXPECT_TRUE(m_pService->m_vMessages.empty());
            continue;
        }
        EXPECT_EQ(bSave, eAnswer == QMessageBox::Yes);
        ASSERT_EQ(m_pService->m_vMessages.size(), 1u);
        EXPECT_EQ(m_pService->m_vMessages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(m_pService->m_vMessages[0].strText.contains("lightmap"));
    }
}

TEST_P(MainWindowSeamsTest, WindWizardOfAnOpenedModelAsksTheService)
{
    // The model comes in through OpenFile(), with no handler installed by the test, so opening
    // alone must be enough to connect the wizard.
    ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    CFan* pFan = m_pWindow->GetActiveTreeWindow()->GetTreeModel().GetFan();
    ASSERT_NE(pFan, nullptr);
    pFan->RunWindWizard();
    if (!Shown())
    {
        EXPECT_EQ(WindWizardPrompt::Get(), nullptr);
        EXPECT_TRUE(m_pService->m_vWizardQuestions.empty());
        return;
    }
    ASSERT_EQ(m_pService->m_vWizardQuestions.size(), 1u);
    // The question carries the leaf generators of the model, and the sample must supply at least
    // one.
    EXPECT_FALSE(m_pService->m_vWizardQuestions[0].empty());
}

// Runs each test of the suite as "Shown" and as "Batch".
INSTANTIATE_TEST_SUITE_P(ShownAndBatch, MainWindowSeamsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Shown" : "Batch"; });
} // namespace

namespace
{
// GoogleTest expands parameterized suites when the program starts, so this test also runs for both
// values although it follows the instantiation.
TEST_P(MainWindowSeamsTest, AShownWindowIsTheEditorsHost)
{
    CEditorHost* pHost = CEditorHost::Instance();
    if (!Shown())
    {
        // Another host, or none, may be registered in batch mode. It just must not be this
        // window's.
        EXPECT_NE(pHost, static_cast<CEditorHost*>(&m_pWindow->GetEditorHost()));
        return;
    }
    ASSERT_EQ(pHost, static_cast<CEditorHost*>(&m_pWindow->GetEditorHost()));
    EXPECT_FALSE(CEditorHost::IsCompiler());
    // Its GL widget waits for the first use.
    EXPECT_EQ(m_pWindow->GetEditorHost().GetCurveEditor(), nullptr);
    ASSERT_EQ(CEditorHost::ModelerRequests(), static_cast<ModelerEditorRequests*>(&m_pWindow->GetEditorHost()));
    // With no model open there is nothing to forbid, so even a null argument gets the answer
    // false.
    EXPECT_FALSE(CEditorHost::ModelerRequests()->ForbidsCurveEditCompute(nullptr)) << "no model open";
    // Destroying the window must also withdraw its host, or the global pointer would dangle. The
    // service goes with the window, so m_pService is unusable from here on.
    m_pWindow.reset();
    EXPECT_EQ(CEditorHost::Instance(), nullptr);
}
} // namespace
