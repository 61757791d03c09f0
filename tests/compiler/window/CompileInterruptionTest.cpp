// A compile of the sample settings in the real window while the user
// watches and acts on it: the progress box's texts, Cancel during the
// billboards, a repaint of the atlas view, and the window's close box.

#include "SampleWindowFixture.h"
#include "gl/WindowSystemClose.h"

#include "CProgressDialog.h"
#include "atlas_view/gl/CAtlasView.h"

#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>

#include <chrono>
#include <thread>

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
    // Every file of the output with its bytes.
    QMap<QString, QByteArray> OutputContents() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& strFile : OutputFiles())
        {
            QFile file(OutputFolder() + QLatin1Char('/') + strFile);
            contents[strFile] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        return contents;
    }
};

TEST_F(CompileInterruptionTest, TheProgressBoxShowsEveryStepsTextWhole)
{
    General(CSettingsGeneral::COPY_TEXTURES)->SetBool(true);
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    std::vector<std::string> vShown;
    std::vector<std::string> vCut;
    m_pWatching->m_onStep = [&](const std::string&) {
        CProgressDialog* pDialog = m_pWindow->GetProgressDialog();
        if (pDialog == nullptr)
            return;
        // The box shows a second into the run: every step's text is seen.
        if (!pDialog->isVisible())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            return;
        }
        // The text the step before set.
        const QLabel* pLabel = pDialog->GetLabel();
        const std::string strText = pLabel->text().toStdString();
        vShown.push_back(strText);
        if (pLabel->contentsRect().width() < pLabel->fontMetrics().horizontalAdvance(pLabel->text()))
            vCut.push_back(strText);
    };
    Compile();
    m_pWatching->m_onStep = nullptr;
    bool bTreeNamed = false;
    for (const std::string& strText : vShown)
        bTreeNamed = bTreeNamed || strText.find("\"broadleaf\"") != std::string::npos;
    EXPECT_TRUE(bTreeNamed) << "no step named the tree";
    EXPECT_EQ(vCut, std::vector<std::string>());
}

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

TEST_F(CompileInterruptionTest, TheCloseBoxDuringACompileAsksAndYesClosesLeavingThePreviousOutput)
{
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    Compile();
    const QMap<QString, QByteArray> previous = OutputContents();
    ASSERT_FALSE(previous.isEmpty());

    struct SCase
    {
        QMessageBox::StandardButton eAnswer;
        bool bCloses;
    };
    for (const SCase& c : {SCase{QMessageBox::No, false}, SCase{QMessageBox::Yes, true}})
    {
        SCOPED_TRACE(c.bCloses ? "Yes" : "No");
        m_pMessages->m_vMessages.clear();
        m_pMessages->m_eAnswer = c.eAnswer;
        bool bSent = false;
        bool bAsked = false;
        m_pWatching->m_onStep = [&](const std::string& strStep) {
            CProgressDialog* pDialog = m_pWindow->GetProgressDialog();
            if (bSent || pDialog == nullptr || strStep != BillboardStep("broadleaf"))
                return;
            // The box shows a second into the run: the close box is
            // clicked while it is up.
            if (!pDialog->isVisible())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                return;
            }
            bSent = SendWindowSystemClose(*m_pWindow);
            bAsked = WaitFor([this]() { return !m_pMessages->m_vMessages.empty(); });
        };
        Compile();
        m_pWatching->m_onStep = nullptr;
        ASSERT_TRUE(bSent);
        ASSERT_TRUE(bAsked) << "the close request was dropped";
        EXPECT_EQ(m_pMessages->m_vMessages.front().strText.toStdString(),
                  "A compilation process is currently executing.");
        EXPECT_EQ(m_pWindow->isVisible(), !c.bCloses);
        EXPECT_EQ(Console().contains("Compilation cancelled."), c.bCloses) << Console().toStdString();
        if (c.bCloses)
        {
            EXPECT_TRUE(OutputContents() == previous) << "the cancelled run changed the output";
        }
        // The contents take input again once the box is gone.
        EXPECT_TRUE(Form().dockSettings->isEnabled());
        EXPECT_TRUE(Form().menuBar->isEnabled());
    }
}
} // namespace
