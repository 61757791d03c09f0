// The timeline dock of the main window through its real widgets: playback,
// stepping, the frame field, the end frame and its spin drag, and the image
// sequence through a recording renderer.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"

#include "CDoubleSpinBox.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/SequenceRenderer.h"
#include "shell/ui/CTimelineDockWidget.h"
#include "shell/ui/MainWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Answers the export question with a path and records the files it is asked
// to render; it may press Stop after a number of frames.
class RecordingRenderer : public SequenceRenderer
{
public:
    bool AskSequence(unsigned int uiFrames, Options& options) override
    {
        m_vAskedFrames.push_back(uiFrames);
        options.m_strPath = m_strPath;
        // An empty path stands for a cancelled question, so a test cancels by clearing m_strPath.
        return !m_strPath.empty();
    }
    void RenderFrame(const std::string& strPath) override
    {
        m_vFiles.push_back(strPath);
        // The click is delivered synchronously, so Stop is handled while the dock's render call is
        // still running. Comparing for equality presses it once, at exactly that frame.
        if (m_pStopAfter != nullptr && m_vFiles.size() == m_nStopAfter)
            QTest::mouseClick(m_pStopAfter, Qt::LeftButton);
    }
    std::string m_strPath;
    std::vector<unsigned int> m_vAskedFrames;
    std::vector<std::string> m_vFiles;
    QPushButton* m_pStopAfter = nullptr;
    size_t m_nStopAfter = 0;
};

class CTimelineDockWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        // Installed before the first command runs, so that a message box cannot block the test
        // waiting for an answer.
        m_pWindow->SetMessageService(std::make_unique<RecordingMessageService>());
        m_pWindow->fileNew();
        m_pDocument = m_pWindow->GetActiveTreeWindow();
        m_pDock = m_pWindow->GetTimelineWidget();
        ASSERT_NE(m_pDock, nullptr);
        m_pDock->show();
        m_pDock->Refresh();
    }
    // Destroys the window while m_store still exists, so preferences stored on closing land in the
    // scratch store.
    void TearDown() override { m_pWindow.reset(); }

    CTreeModel& Model() { return m_pDocument->GetTreeModel(); }
    uint32_t ModelFrame() { return Model().GetCompute().GetTimelineData().m_uiCurrentFrame; }
    uint32_t ModelEnd() { return Model().GetCompute().GetTimelineData().m_uiEndFrame; }
    // Changes the model behind the dock's back, bypassing the end frame field, so the dock has to
    // be refreshed to take over the new range.
    void SetModelEnd(uint32_t uiEnd)
    {
        TreeCompute::TimelineData data = Model().GetCompute().GetTimelineState();
        data.m_uiEndFrame = uiEnd;
        Model().GetCompute().SetTimelineState(data);
        m_pDock->Refresh();
    }
    void TypeFrame(const QString& strText)
    {
        QLineEdit* pField = m_pDock->GetFrameField();
        pField->setFocus();
        // Selecting everything makes the typed text replace the old number instead of being added
        // to it; Return then commits it.
        pField->selectAll();
        QTest::keyClicks(pField, strText);
        QTest::keyClick(pField, Qt::Key_Return);
    }
    void Click(QPushButton* pButton) { QTest::mouseClick(pButton, Qt::LeftButton); }

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    CTreeDocument* m_pDocument = nullptr;
    CTimelineDockWidget* m_pDock = nullptr;
};

TEST_F(CTimelineDockWidgetTest, StartsFromTheModelsRecordWithTheGrowthRowHidden)
{
    EXPECT_EQ(m_pDock->windowTitle(), "Timeline");
    EXPECT_TRUE(m_pDock->widget()->isEnabled());
    EXPECT_EQ(m_pDock->GetFrames().GetEnd(), 300u);
    EXPECT_EQ(m_pDock->GetEndFrameField()->value(), 300.0);
    EXPECT_EQ(m_pDock->GetSlider()->maximum(), 300);
    for (const char* pName : {"m_pwSeason", "m_pwSeasonCurve", "m_pwGrowth", "m_pwGrowthCurve", "m_pwBranchRateLabel",
                              "m_pwBranchRate", "m_pwGrowthWizard"})
        EXPECT_FALSE(m_pDock->findChild<QWidget*>(pName)->isVisible()) << pName;
    EXPECT_EQ(m_pDock->GetPlayButton()->toolTip(), "<html><head/><body><p>Play.</p></body></html>");
}

TEST_F(CTimelineDockWidgetTest, PlaybackStopsAtTheEndOrWrapsWithLoop)
{
    TypeFrame("299");
    ASSERT_EQ(ModelFrame(), 299u);
    Click(m_pDock->GetPlayButton());
    // The first advance goes from 299 to 300 and still reports playing. The second finds the end,
    // stays at 300 and returns false.
    EXPECT_TRUE(m_pDock->AdvancePlayback());
    EXPECT_FALSE(m_pDock->AdvancePlayback());
    EXPECT_EQ(m_pDock->GetFrames().GetCurrent(), 300u);
    EXPECT_EQ(ModelFrame(), 300u);
    EXPECT_EQ(m_pDock->GetSlider()->value(), 300);
    EXPECT_FALSE(m_pDock->AdvancePlayback()) << "stopped";

    Click(m_pDock->GetLoopButton());
    TypeFrame("299");
    Click(m_pDock->GetPlayButton());
    // With Loop on, this advance reaches 300 and the next one wraps to 0 while playback goes on.
    m_pDock->AdvancePlayback();
    EXPECT_TRUE(m_pDock->AdvancePlayback());
    EXPECT_EQ(m_pDock->GetFrames().GetCurrent(), 0u);
    EXPECT_EQ(m_pDock->GetFrameField()->text(), "0");
    Click(m_pDock->GetStopButton());
    EXPECT_FALSE(m_pDock->AdvancePlayback());
}

TEST_F(CTimelineDockWidgetTest, SteppingAndTypingStayInRange)
{
    // The frame numbers are unsigned, so a step back from 0 has to be held at 0 instead of
    // wrapping to a huge value.
    Click(m_pDock->GetStepBackButton());
    EXPECT_EQ(m_pDock->GetFrames().GetCurrent(), 0u);
    Click(m_pDock->GetStepForwardButton());
    EXPECT_EQ(ModelFrame(), 1u);

    // Each row starts from the frame the previous one left: 500 is cut to the end frame 300, -5 is
    // raised to 0, abc leaves 0 showing, and 42 is taken as typed.
    const struct
    {
        const char* pText;
        const char* pShown;
    } cases[] = {{"500", "300"}, {"-5", "0"}, {"abc", "0"}, {"42", "42"}};
    for (const auto& c : cases)
    {
        TypeFrame(c.pText);
        EXPECT_EQ(m_pDock->GetFrameField()->text(), c.pShown) << c.pText;
        // After Return the shown number is selected, so the next typing replaces it.
        EXPECT_EQ(m_pDock->GetFrameField()->selectedText(), c.pShown) << c.pText;
        EXPECT_EQ(ModelFrame(), m_pDock->GetFrames().GetCurrent());
    }
    // From frame 42 a step of 1000 would pass the end, so it stops at 300.
    m_pWindow->StepTimeline(1000);
    EXPECT_EQ(m_pDock->GetFrames().GetCurrent(), 300u);
}

TEST_F(CTimelineDockWidgetTest, LoweringTheEndBelowTheFrameMovesTheFrame)
{
    // The frame must lie above the new end of 100 for the change to pull it down as well.
    TypeFrame("250");
    CDoubleSpinBox* pEnd = m_pDock->GetEndFrameField();
    pEnd->setFocus();
    pEnd->selectAll();
    QTest::keyClicks(pEnd, "100");
    QTest::keyClick(pEnd, Qt::Key_Return);
    EXPECT_EQ(ModelEnd(), 100u);
    EXPECT_EQ(m_pDock->GetFrames().GetCurrent(), 100u);
    EXPECT_EQ(ModelFrame(), 100u);
    EXPECT_EQ(m_pDock->GetSlider()->maximum(), 100);
}

TEST_F(CTimelineDockWidgetTest, AnEndFrameDragRecordsOneStep)
{
    // Closes any step still open from the setup, so the count taken next is a clean base for the
    // comparison.
    m_pDocument->EndUndoStep();
    const size_t nSteps = m_pDocument->GetUndoCount();
    CDoubleSpinBox* pEnd = m_pDock->GetEndFrameField();
    const QPointF ptPress(pEnd->width() / 4.0, pEnd->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, ptPress, pEnd->mapToGlobal(ptPress), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pEnd, &press);
    for (int i = 1; i <= 6; ++i)
    {
        // Six moves of 10 pixels each go upwards, where y shrinks, and raise the value step by
        // step.
        const QPointF ptMove(ptPress.x(), ptPress.y() - 10.0 * i);
        // A move event names no button of its own; the held left button appears only in the
        // buttons state, which is what marks it as a drag.
        QMouseEvent move(QEvent::MouseMove, ptMove, pEnd->mapToGlobal(ptMove), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pEnd, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, ptPress, pEnd->mapToGlobal(ptPress), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pEnd, &release);
    EXPECT_GT(ModelEnd(), 300u) << "every value of the drag went to the model";
    EXPECT_EQ(ModelEnd(), static_cast<uint32_t>(pEnd->value()));
    m_pDocument->EndUndoStep();
    // The drag changed the model several times, yet closing the step adds a single entry, so one
    // undo covers the whole drag.
    EXPECT_EQ(m_pDocument->GetUndoCount(), nSteps + 1);
    EXPECT_EQ(m_pDocument->GetUndoName(), "EndFrame change");
}

TEST_F(CTimelineDockWidgetTest, AnImageSequenceWritesOneFilePerFrameAndStopEndsIt)
{
    SetModelEnd(2);
    RecordingRenderer renderer;
    renderer.m_strPath = "/out/seq.png";
    m_pDock->SetSequenceRenderer(&renderer);
    m_pDock->SlotRender();
    // The question receives the end frame 2, not the number of files: frames 0 to 2 are all
    // rendered, giving three.
    EXPECT_EQ(renderer.m_vAskedFrames, std::vector<unsigned int>{2});
    // The frame number goes in front of the extension, padded with zeros to five digits.
    EXPECT_EQ(renderer.m_vFiles,
              (std::vector<std::string>{"/out/seq_00000.png", "/out/seq_00001.png", "/out/seq_00002.png"}));
    EXPECT_FALSE(m_pDock->IsRendering());
    EXPECT_FALSE(Model().GetCompute().IsTimelinePlaying());

    SetModelEnd(10);
    renderer.m_vFiles.clear();
    renderer.m_pStopAfter = m_pDock->GetStopButton();
    // An end of 10 would give eleven files; pressing Stop during the second must keep the third
    // from being rendered.
    renderer.m_nStopAfter = 2;
    m_pDock->SlotRender();
    EXPECT_EQ(renderer.m_vFiles.size(), 2u);

    // A cancelled question renders nothing.
    renderer.m_vFiles.clear();
    renderer.m_strPath.clear();
    m_pDock->SlotRender();
    EXPECT_TRUE(renderer.m_vFiles.empty());
}
} // namespace
