// A compile of the sample settings in the real window while the user acts
// on it: Cancel during the billboards, and a repaint of the atlas view.

#include "SampleWindowFixture.h"

#include "CProgressDialog.h"
#include "atlas_view/gl/CAtlasView.h"

#include <QPushButton>

namespace
{
std::string BillboardStep(const char* pTree)
{
    return std::string("Rendering billboards for tree \"") + pTree + "\"";
}

class CompileInterruptionTest : public SampleWindowTest
{
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Billboards and pages, without the copies the test does not need.
        General(CSettingsGeneral::COPY_TEXTURES)->SetBool(false);
        for (uint32_t uiStep : {CSettingsGeneral::MAKE_ATLASES, CSettingsGeneral::RENDER_BILLBOARDS})
            ASSERT_TRUE(General(uiStep)->GetBool());
    }
    void Compile()
    {
        QTest::mouseClick(Form().m_pwCompile, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([this]() { return m_pWindow->GetProgressDialog() == nullptr; }));
    }
};

TEST_F(CompileInterruptionTest, CancelDuringTheBillboardsStopsBeforeTheNextTreeWritingNothing)
{
    // An exporter would run after the raw files: none must be reached.
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(true);
    // Only the run's steps count: the view may compile its atlas first.
    m_pWatching->m_onStep = [this](const std::string& strStep) {
        if (strStep == "Preparing to compile")
            m_pWatching->m_vSteps.clear();
        if (strStep == BillboardStep("broadleaf") && m_pWindow->GetProgressDialog() != nullptr)
            m_pWindow->GetProgressDialog()->GetCancelButton()->click();
    };
    Compile();
    m_pWatching->m_onStep = nullptr;

    EXPECT_EQ(m_pWatching->CountSteps(BillboardStep("broadleaf")), 1u);
    EXPECT_EQ(m_pWatching->CountSteps(BillboardStep("conifer")), 0u) << "the next tree was rendered";
    EXPECT_EQ(m_pWatching->CountSteps("Creating atlas layers"), 0u);
    EXPECT_EQ(OutputFiles(), QStringList()) << "nothing is written half";
    EXPECT_TRUE(Console().contains("Compilation cancelled.")) << Console().toStdString();
    // The atlas renders its billboards again at the next compile.
    EXPECT_TRUE(Atlas()->DoBillboardsNeedRender());
    EXPECT_TRUE(Form().m_pwCompile->isEnabled());
}

TEST_F(CompileInterruptionTest, ARepaintDuringACompileRunsNoSecondCompile)
{
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    SelectRow(TreeRow(0));
    ASSERT_EQ(Form().m_pwView->GetAtlas(), Atlas());
    CAtlasView* pView = Form().m_pwView->GetView();
    // The view's own compile, before the run.
    pView->grabFramebuffer();
    RunIdle();
    m_pWatching->m_vSteps.clear();

    // A repaint while the first tree renders, with the atlas's billboards
    // out of date again (as an effect-LOD edit makes them).
    bool bRepainted = false;
    m_pWatching->m_onStep = [&](const std::string& strStep) {
        if (strStep == "Preparing to compile")
            m_pWatching->m_vSteps.clear();
        if (bRepainted || strStep != BillboardStep("broadleaf") || m_pWindow->GetProgressDialog() == nullptr)
            return;
        bRepainted = true;
        Atlas()->SetBillboardsNeedRender(true);
        pView->grabFramebuffer();
    };
    Compile();
    m_pWatching->m_onStep = nullptr;
    ASSERT_TRUE(bRepainted);
    // Each tree rendered once, by the run.
    EXPECT_EQ(m_pWatching->CountSteps("Loading non-atlas textures for tree \"broadleaf\""), 1u)
        << "a compile ran inside the compile";
    EXPECT_EQ(m_pWatching->CountSteps("Loading non-atlas textures for tree \"conifer\""), 1u);
    EXPECT_EQ(m_pWatching->CountSteps(BillboardStep("broadleaf")), m_pWatching->CountSteps(BillboardStep("conifer")));
    EXPECT_FALSE(Console().contains("<error>")) << Console().toStdString();
}
} // namespace
