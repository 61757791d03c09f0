// The main window's requests, idle pass and interactive services, through
// the real window under the test display.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TestPropertyContainer.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CProgressDialog.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CProgressService.h"
#include "shell/ui/MainWindow.h"
#include "view/gl/ModelerGlRenderers.h"

#include "gl/ZelGlRenderers.h"

#include <QAction>
#include <QLabel>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
// Tests the window's idle timer, which gathers requests into one pass, and the services that lean
// on it: undo steps, the property bar, progress, questions, keys and navigation. Calls through
// GetApp() mostly set request flags; the next timer pass serves them, so a test checks the state,
// calls WaitForIdle and checks again. Questions go to a recording service whose answer is set
// beforehand. SetUp serves the requests from showing the window and zeroes the pass count, so that
// a test counts its own passes.
class MainWindowIdleTest : public ::testing::Test
{
protected:
    // As the program does at start: the docks' views draw through the GL renderers.
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        // The window takes ownership on the next line. This plain pointer stays behind so that
        // tests can set answers and read the questions.
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
        // Showing the window makes requests of its own. Waiting for the exposure first lets the
        // WaitForIdle below serve them, so they do not leak into a test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        // Counts every timeout of the timer, also one whose pass only puts the work off, as
        // happens while a progress is open.
        QObject::connect(m_pWindow->GetIdleTimer(), &QTimer::timeout, [this]() { ++m_nPasses; });
        // What showing the window asked for is served.
        WaitForIdle();
        m_nPasses = 0;
    }
    void TearDown() override { m_pWindow.reset(); }

    // Events run until the idle timer is no longer pending (at most 3 s).
    void WaitForIdle()
    {
        // The timer fires only while events run, hence the short waits in place of a plain loop.
        // When the 3 seconds run out this returns without a failure, so callers check the outcome
        // themselves.
        QElapsedTimer clock;
        clock.start();
        while (m_pWindow->GetIdleTimer()->isActive() && clock.elapsed() < 3000)
            QTest::qWait(5);
    }
    // A saved empty model opened in a tree window, with two named
    // generators linked below the tree generator.
    CTreeDocument& OpenModel()
    {
        // The document that writes the file lives in its own block and is gone before the window
        // opens that file.
        const QString strModel = m_folder.filePath("oak.vpm");
        {
            CTreeDocument document;
            EXPECT_TRUE(document.Save(strModel.toStdString(), false));
        }
        EXPECT_TRUE(m_pWindow->OpenFile(strModel));
        CTreeDocument& document = *m_pWindow->GetActiveTreeWindow();
        CTreeModel& model = document.GetTreeModel();
        // Undo is suspended while the generators are made and linked, so the tests start without
        // steps for them. It must be on again before returning, or the tests that count steps
        // would find none.
        m_pWindow->GetApp().SetUndoSuspended(true);
        for (const char* pName : {"Trunk", "Twigs"})
        {
            CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
            pGenerator->SetName(pName);
            CreateLink(&model, model.GetTreeGenerator(), pGenerator);
            // Tests go by index: 0 is "Trunk", 1 is "Twigs". The pointers are borrowed from the
            // model, and after an undo the tests read the model's own list in their place.
            m_vGenerators.push_back(pGenerator);
        }
        m_pWindow->GetApp().SetUndoSuspended(false);
        WaitForIdle();
        return document;
    }
    CPropertyBar& Bar() { return *m_pWindow->GetPropertyBar(); }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pService = nullptr;
    std::vector<CGenerator*> m_vGenerators;
    int m_nPasses = 0;
};

// Requests set a flag and start the timer once; further ones while it runs join the same pass and
// do not change its 10 ms interval.
TEST_F(MainWindowIdleTest, TenRecomputeRequestsGiveOnePass)
{
    for (int i = 0; i < 10; ++i)
        m_pWindow->GetApp().RequestRecompute();
    QTimer* pTimer = m_pWindow->GetIdleTimer();
    EXPECT_TRUE(pTimer->isActive());
    EXPECT_EQ(pTimer->interval(), 10);
    // A request while the timer runs does not advance it.
    m_pWindow->RequestIdle(0.0f);
    EXPECT_EQ(pTimer->interval(), 10);
    WaitForIdle();
    // Five more intervals of 10 ms: a second pass scheduled by mistake would have fired by now and
    // raised the count.
    QTest::qWait(50);
    EXPECT_EQ(m_nPasses, 1);
    EXPECT_FALSE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::COMPUTE));
}

// A window built with false has no idle timer at all, so requests made to it must cope with a null
// timer.
TEST_F(MainWindowIdleTest, ABatchWindowNeverArmsTheTimer)
{
    // The fixture's interactive window goes first, leaving the batch window as the only one.
    m_pWindow.reset();
    MainWindow batch(false);
    batch.GetApp().RequestRecompute();
    batch.GetApp().RequestRedraw();
    batch.GetApp().SetPropertyFilter("Leaf Collision");
    EXPECT_EQ(batch.GetIdleTimer(), nullptr);
    // findChildren searches at every depth, so this also rules out a timer owned by some child of
    // the window.
    EXPECT_TRUE(batch.findChildren<QTimer*>().isEmpty());
}

// While a progress is open a pass keeps the compute request and sets the timer to 500 ms. The
// request is served only once the progress has ended.
TEST_F(MainWindowIdleTest, AComputeAskedDuringProgressRunsAfterEndProgress)
{
    TestPropertyContainer box;
    // The selected container shows whether a compute ran: it stays in the bar while the compute
    // waits and is gone after it.
    Bar().SetSelection({&box}, false);
    ASSERT_TRUE(m_pWindow->GetApp().BeginProgress("Computing", 10, false));
    m_pWindow->GetApp().RequestRecompute();
    // The pass that finds the progress running comes after the short first
    // interval; a loaded machine may take longer to run it.
    EXPECT_TRUE(QTest::qWaitFor([this]() { return m_nPasses >= 1; }, 5000));
    // At the first interval of 10 ms about six more passes would fit in here. A count that stays
    // at 1 shows that the timer has slowed down.
    QTest::qWait(60);
    EXPECT_EQ(m_nPasses, 1);
    EXPECT_TRUE(m_pWindow->GetIdleTimer()->isActive());
    EXPECT_EQ(m_pWindow->GetIdleTimer()->interval(), 500);
    EXPECT_TRUE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::COMPUTE));
    EXPECT_EQ(Bar().GetSelection().size(), 1u);

    // The timer may still have most of its 500 ms to run, well within the 3 seconds WaitForIdle
    // allows.
    m_pWindow->GetApp().EndProgress();
    WaitForIdle();
    EXPECT_FALSE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::COMPUTE));
    // Without a tree window the compute hands the bar an empty selection.
    EXPECT_TRUE(Bar().GetSelection().empty());
}

// PushUndo opens a step and leaves it open, so that later changes can join it. The pass closes it
// and then the menu captions can name it.
TEST_F(MainWindowIdleTest, TheOpenUndoStepClosesInTheNextPassAndTheUndoCaptionNamesIt)
{
    CTreeDocument& document = OpenModel();
    m_pWindow->GetApp().PushUndo(m_vGenerators[0], "rename", false);
    EXPECT_TRUE(document.IsUndoStepOpen());
    // Asks for a pass; the redraw itself is not what is being tested.
    m_pWindow->GetApp().RequestRedraw();
    WaitForIdle();
    EXPECT_FALSE(document.IsUndoStepOpen());
    EXPECT_EQ(m_pWindow->actionUndo->text(), "Undo rename");
    EXPECT_TRUE(m_pWindow->actionUndo->isEnabled());
    EXPECT_EQ(m_pWindow->actionRedo->text(), "Nothing to redo");
}

// Both calls only post the filter and the pass hands it to the bar. Each is therefore checked
// twice, before and after the wait.
TEST_F(MainWindowIdleTest, APropertyGroupBecomesTheBarsFilterInTheNextPass)
{
    const std::pair<const char*, std::function<void(const char*)>> roads[] = {
        {"SetPropertyFilter", [this](const char* p) { m_pWindow->GetApp().SetPropertyFilter(p); }},
        {"OpenPropertyGroup", [this](const char* p) { m_pWindow->GetApp().OpenPropertyGroup(p); }}};
    for (const auto& [pRoad, fnPost] : roads)
    {
        // Emptied in each round, so the second call cannot pass on the text the first one left
        // behind.
        Bar().SetFilter(QString());
        fnPost("Leaf Collision");
        EXPECT_TRUE(Bar().GetFilterText().isEmpty()) << pRoad;
        WaitForIdle();
        EXPECT_EQ(Bar().GetFilterText(), "Leaf Collision") << pRoad;
    }
}

// Both commands have to select the document itself, show a hidden property bar and deselect the
// generators.
TEST_F(MainWindowIdleTest, GlobalAndWindowPropertiesSelectTheSame)
{
    CTreeDocument& document = OpenModel();
    std::vector<std::vector<ZelPropertyContainer*>> selections;
    for (const std::function<void()>& fnShow : std::vector<std::function<void()>>{
             [this]() { m_pWindow->GetApp().ShowWindowProperties(); },
             [this]() { m_pWindow->GetApp().ShowGlobalProperties(); }})
    {
        // Set up again in each round: the first command clears the selection and shows the bar, so
        // without this the second would have nothing to prove.
        m_vGenerators[1]->SetSelected(true);
        Bar().hide();
        fnShow();
        WaitForIdle();
        selections.push_back(Bar().GetSelection());
        EXPECT_TRUE(Bar().isVisible());
        EXPECT_FALSE(m_vGenerators[1]->IsSelected());
    }
    EXPECT_EQ(selections[0], std::vector<ZelPropertyContainer*>{&document});
    EXPECT_EQ(selections[1], selections[0]);
}

// With no tree window the answer is no. With one, the flag in the active document's render state
// decides both answers.
TEST_F(MainWindowIdleTest, ScreenshotAndGuidesAnswerAlike)
{
    EXPECT_FALSE(m_pWindow->GetApp().IsRenderingScreenshot());
    CTreeDocument& document = OpenModel();
    for (const bool bRendering : {true, false})
    {
        // Tries true before false, so the flag is also seen to go off again.
        document.GetRenderState().m_bRenderingScreenshot = bRendering;
        EXPECT_EQ(m_pWindow->GetApp().IsRenderingScreenshot(), bRendering);
        EXPECT_EQ(m_pWindow->GetApp().HideGuides(), bRendering);
    }
}

// With the second argument true the rebuild runs inside the call and leaves no request. With false
// only the request is set, and the toolbox stays hidden until the pass.
TEST_F(MainWindowIdleTest, APropertyBarRebuildWaitsForThePassUnlessAskedNow)
{
    TestPropertyContainer box;
    Bar().SetSelection({&box}, false);
    Bar().Rebuild();
    // A rebuild with a selection shows the toolbox again: hidden here, it
    // tells whether one ran.
    auto* pToolbox = Bar().findChild<CScrollableToolbox*>();
    ASSERT_NE(pToolbox, nullptr);
    for (const bool bNow : {true, false})
    {
        pToolbox->hide();
        m_pWindow->GetApp().RefreshPropertyBar(true, bNow);
        EXPECT_EQ(pToolbox->isVisible(), bNow) << bNow;
        EXPECT_EQ(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::PROPERTY_BAR_REBUILD), !bNow) << bNow;
        WaitForIdle();
        EXPECT_TRUE(pToolbox->isVisible()) << bNow;
        EXPECT_FALSE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::PROPERTY_BAR_REFRESH |
                                                        CIdleRequests::PROPERTY_BAR_REBUILD));
    }
}

TEST_F(MainWindowIdleTest, PooledPlainButtonsLentAgainLookPlain)
{
    // Curves whose labels are links make plain pooled buttons flat with a
    // hand cursor; the browse buttons of the next selection take the same ones.
    TestPropertyContainer links("Links");
    for (const char* pName : {"Forces:Wind", "Forces:Gravity", "Forces:Twist"})
        MakeZeroOffsetCurve(AddSplineProperty(&links, pName));
    TestPropertyContainer files("Files");
    for (const char* pName : {"Files:Bark", "Files:Leaves", "Files:Mesh"})
        files.CreateProperty(pName, ZEL_TYPE_FILENAME, false);

    // The plain buttons shown once the bar is rebuilt and laid out: the
    // toolbox lends its widgets as it lays the rows out.
    const auto plainButtons = [this]() {
        // Rebuilding alone is not enough: the rows are laid out when events run, and only then are
        // the buttons taken from the pool and shown.
        Bar().Rebuild();
        Bar().RefreshValues();
        QCoreApplication::processEvents();
        std::vector<QPushButton*> buttons;
        for (QPushButton* pButton : Bar().GetToolbox()->findChildren<QPushButton*>())
        {
            // Leaves out buttons that wait hidden in the pool and those with an object name, which
            // are not the plain kind looked for here.
            if (pButton->isVisible() && pButton->objectName().isEmpty())
                buttons.push_back(pButton);
        }
        return buttons;
    };
    Bar().SetSelection({&links}, false);
    const std::vector<QPushButton*> linkButtons = plainButtons();
    ASSERT_EQ(linkButtons.size(), 3u);
    // Makes sure the buttons really were flat with a hand cursor. If they were not, finding them
    // plain later would prove nothing.
    for (QPushButton* pButton : linkButtons)
        ASSERT_TRUE(pButton->isFlat() && pButton->cursor().shape() == Qt::PointingHandCursor);

    Bar().SetSelection({&files}, false);
    const std::vector<QPushButton*> browseButtons = plainButtons();
    ASSERT_EQ(browseButtons.size(), 3u);
    for (QPushButton* pButton : browseButtons)
    {
        // The button must be one of the three from before. A newly made button would look plain
        // anyway and hide a missing reset.
        EXPECT_NE(std::find(linkButtons.begin(), linkButtons.end(), pButton), linkButtons.end()) << "not reused";
        EXPECT_EQ(pButton->text(), "...");
        EXPECT_FALSE(pButton->isFlat());
        // Qt sets this attribute when a widget is given a cursor of its own and clears it on
        // unsetCursor, so the cursor must have been removed, not just replaced by an arrow.
        EXPECT_FALSE(pButton->testAttribute(Qt::WA_SetCursor));
    }
}

// The test turns the clock by hand, so the seconds cost no real time. A task of 1.5 s must never
// show its dialog; one of 3 s must show it at about 2 s.
TEST_F(MainWindowIdleTest, ProgressShowsOnlyAfterTwoSecondsAndUpdatesFourTimesASecond)
{
    double dNow = 0.0;
    m_pWindow->GetApp().SetClock([&dNow]() { return dNow; });
    struct Case
    {
        double dLength;
        bool bShown;
    };
    for (const Case& c : {Case{1.5, false}, Case{3.0, true}})
    {
        dNow = 0.0;
        ASSERT_TRUE(m_pWindow->GetApp().BeginProgress("Task", 1000, true));
        CProgressDialog* pDialog = m_pWindow->GetApp().GetProgress().GetDialog();
        ASSERT_NE(pDialog, nullptr);
        // A second one is refused and the first stays.
        EXPECT_FALSE(m_pWindow->GetApp().BeginProgress("Other", 5, false));
        EXPECT_EQ(m_pWindow->GetApp().GetProgress().GetDialog(), pDialog);
        int nUpdates = 0;
        QObject::connect(pDialog->GetProgressBar(), &QProgressBar::valueChanged, [&nUpdates]() { ++nUpdates; });
        double dShownAt = -1.0;
        // Every step takes 0.01 s, which makes about 150 steps for the short task and 300 for the
        // long one, both far below the total of 1000.
        for (int nStep = 1; dNow < c.dLength; ++nStep)
        {
            dNow += 0.01;
            EXPECT_TRUE(m_pWindow->GetApp().StepProgress(nStep, "Working"));
            // Keeps the time of the first step after which the dialog is visible; -1 means not
            // yet.
            if (dShownAt < 0.0 && pDialog->isVisible())
                dShownAt = dNow;
        }
        EXPECT_EQ(pDialog->isVisible(), c.bShown) << c.dLength;
        if (c.bShown)
        {
            // The tolerance is two steps of 0.01 s, as the clock adds up rounded sums.
            EXPECT_NEAR(dShownAt, 2.0, 0.02);
            // The one that shows it, then at most four a second.
            EXPECT_GE(nUpdates, 4);
            // From 2 s to 3 s about 100 steps pass, but the bar may change once on showing and
            // four times after that, 5 in all.
            EXPECT_LE(nUpdates, 1 + 4);
            EXPECT_EQ(pDialog->GetLabel()->text(), "Working");
        }
        // A second progress is refused while one is open, so the next round could not begin
        // without this.
        m_pWindow->GetApp().EndProgress();
        EXPECT_FALSE(m_pWindow->GetApp().IsProgressOpen());
    }
}

// A step runs events, and one of them may end the progress and take its dialog away. The step has
// to notice this when it gets control back and answer false.
TEST_F(MainWindowIdleTest, AProgressEndedByAnEventDuringAStepStopsThatStep)
{
    double dNow = 0.0;
    m_pWindow->GetApp().SetClock([&dNow]() { return dNow; });
    // The end arrives as an event the step's own event processing handles:
    // on the step that shows the dialog, or on a later one.
    struct Case
    {
        const char* m_strWhen;
        bool m_bShownBefore;
    };
    for (const Case& c : {Case{"the step that shows the dialog", false}, Case{"a step of the shown dialog", true}})
    {
        SCOPED_TRACE(c.m_strWhen);
        dNow = 0.0;
        ASSERT_TRUE(m_pWindow->GetApp().BeginProgress("Task", 100, true));
        if (c.m_bShownBefore)
        {
            // Past the 2 second delay, so the step below shows the dialog before the one under
            // test.
            dNow = 2.5;
            ASSERT_TRUE(m_pWindow->GetApp().StepProgress(1, "Working"));
            ASSERT_TRUE(m_pWindow->GetApp().GetProgress().GetDialog()->isVisible());
        }
        // Makes the next step due in both cases: at 3.0 s the dialog is to be shown, at 5.5 s the
        // shown one is to be updated. A step that is not due might not run events at all.
        dNow += 3.0;
        // Queued, so the call waits for the event processing inside StepProgress. A direct call
        // would end the progress before the step begins.
        QMetaObject::invokeMethod(
            m_pWindow.get(), [this]() { m_pWindow->GetApp().EndProgress(); }, Qt::QueuedConnection);
        EXPECT_FALSE(m_pWindow->GetApp().StepProgress(2, "Working"));
        EXPECT_FALSE(m_pWindow->GetApp().IsProgressOpen());
        EXPECT_EQ(m_pWindow->GetApp().GetProgress().GetDialog(), nullptr);
        // A step after the end does nothing, and a new progress can begin.
        EXPECT_TRUE(m_pWindow->GetApp().StepProgress(3, "Working"));
        ASSERT_TRUE(m_pWindow->GetApp().BeginProgress("Next", 10, false));
        m_pWindow->GetApp().EndProgress();
    }
}

// The answer follows the button index: 0 for always and 1 for yes go on, 2 for no and -1 for no
// button do not.
TEST_F(MainWindowIdleTest, ConfirmNodeEditLossAsksAndAlwaysStopsAsking)
{
    struct Case
    {
        unsigned int nCount;
        int nChoice;
        bool bAnswer;
        const char* pText;
    };
    // The choice 0 comes last because it turns the warning off, and a case after it would no
    // longer be asked. The counts 1 and 12 cover the singular and the plural text.
    const Case cases[] = {
        {1, 1, true, "Warning: this action will result in the loss of 1 node edit."},
        {12, 2, false, "Warning: this action will result in the loss of 12 node edits."},
        {12, -1, false, "Warning: this action will result in the loss of 12 node edits."},
        {1, 0, true, "Warning: this action will result in the loss of 1 node edit."},
    };
    for (const Case& c : cases)
    {
        m_pService->m_nChoice = c.nChoice;
        EXPECT_EQ(m_pWindow->GetApp().ConfirmNodeEditLoss(c.nCount), c.bAnswer) << c.nChoice;
        const CMessageService::SMessage& message = m_pService->m_vMessages.back();
        EXPECT_EQ(message.strTitle, "Confirm Node Edit Loss");
        EXPECT_EQ(message.strText, c.pText);
        EXPECT_EQ(message.strInformative, "Continue?");
    }
    const std::vector<CMessageService::SButton>& buttons = m_pService->m_vChoices.back();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].strText, "Always (don't ask again)");
    EXPECT_EQ(buttons[1].strText, "Yes");
    EXPECT_EQ(buttons[2].strText, "No");
    EXPECT_EQ(buttons[2].eRole, QMessageBox::RejectRole);
    // "Always" turned the preference off: no more questions.
    EXPECT_FALSE(m_pWindow->GetPreferences().m_bWarnAboutNodeEditLosses);
    const size_t nAsked = m_pService->m_vMessages.size();
    // The service would now answer no, so a true can only mean that the question was skipped.
    m_pService->m_nChoice = 2;
    EXPECT_TRUE(m_pWindow->GetApp().ConfirmNodeEditLoss(3));
    EXPECT_EQ(m_pService->m_vMessages.size(), nAsked);
}

// The answer is the index of the pressed button. A question closed without a button, -1, counts as
// the reject button, 3.
TEST_F(MainWindowIdleTest, ResolveNodeGeneratorConflictAnswersByButton)
{
    for (const auto& [nChoice, nAnswer] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 3}})
    {
        m_pService->m_nChoice = nChoice;
        EXPECT_EQ(m_pWindow->GetApp().ResolveNodeGeneratorConflict("Both changed", "Which wins?"), nAnswer) << nChoice;
    }
    // The service keeps each question, so the last one stands for all five rounds, which ask with
    // the same texts.
    const CMessageService::SMessage& message = m_pService->m_vMessages.back();
    EXPECT_EQ(message.strTitle, "Resolve Node/Generator Conflict");
    EXPECT_EQ(message.strText, "Both changed");
    EXPECT_EQ(message.strInformative, "Which wins?");
    const std::vector<CMessageService::SButton>& buttons = m_pService->m_vChoices.back();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[1].strText, "Generator (clearing the conflicting node edit)");
    EXPECT_EQ(buttons[2].strText, "Node");
    EXPECT_EQ(buttons[3].eRole, QMessageBox::RejectRole);
}

// Goes through no selection, one object and two objects. The question proposes a name only for a
// single object, and one step covers all the renamed ones.
TEST_F(MainWindowIdleTest, RenameSelectedProposesAndRecordsPerObject)
{
    CTreeDocument& document = OpenModel();
    CTreeModel& model = document.GetTreeModel();
    // Tells whether a rename asked for a refresh. It has to be called before WaitForIdle, as the
    // pass clears the requests.
    const auto fnRefreshQueued = [this]() {
        return m_pWindow->GetIdleRequests().IsSet(CIdleRequests::COMPUTE | CIdleRequests::REDRAW |
                                                  CIdleRequests::PROPERTY_BAR_REBUILD);
    };
    // Nothing selected: no question.
    m_pWindow->GetApp().RenameSelected();
    EXPECT_TRUE(m_pService->m_vTextQuestions.empty());

    // One object proposes its name; an empty answer changes nothing but refreshes.
    m_vGenerators[0]->SetSelected(true);
    m_pService->m_strTextAnswer.clear();
    m_pWindow->GetApp().RenameSelected();
    ASSERT_EQ(m_pService->m_vTextQuestions.size(), 1u);
    EXPECT_EQ(m_pService->m_vTextQuestions[0], (std::vector<QString>{"Rename Selected", "New name", "Trunk"}));
    EXPECT_STREQ(m_vGenerators[0]->GetName(), "Trunk");
    EXPECT_TRUE(fnRefreshQueued());
    // Serves the first refresh, so the requests seen after the second rename are its own, and the
    // step count is taken with nothing pending.
    WaitForIdle();
    const size_t nUndoSteps = document.GetUndoCount();

    // Several: an empty field; the name goes to each, recorded as "rename".
    m_vGenerators[1]->SetSelected(true);
    m_pService->m_strTextAnswer = "Branch";
    m_pWindow->GetApp().RenameSelected();
    EXPECT_EQ(m_pService->m_vTextQuestions[1],
              (std::vector<QString>{"Rename Selected", "New name (multiple selected)", ""}));
    EXPECT_STREQ(m_vGenerators[0]->GetName(), "Branch");
    EXPECT_STREQ(m_vGenerators[1]->GetName(), "Branch");
    EXPECT_TRUE(fnRefreshQueued());
    // The pass closes the rename's step before it is counted and undone.
    WaitForIdle();
    EXPECT_EQ(document.GetUndoCount(), nUndoSteps + 1);
    EXPECT_EQ(document.GetUndoName(), "rename");
    // Undoing the one step gives both their names back.
    document.Undo();
    // The names come from the model's list and not from m_vGenerators, as undo may put other
    // objects in place. They are searched for, since the order is not part of the test.
    std::vector<std::string> names;
    for (CGenerator* pGenerator : model.GetGenerators())
        names.push_back(pGenerator->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "Trunk"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Twigs"), names.end());
}

// A failure turns vertex buffers off for the whole session, not for one window, and tells the user
// so in the console.
TEST_F(MainWindowIdleTest, ARenderingFailurePrintsNineLinesAndEndsVertexBuffers)
{
    EXPECT_TRUE(m_pWindow->GetApp().UseVertexBuffers());
    m_pWindow->GetApp().OnRenderingFailure("out of memory");
    // Brings the printed lines into the view before its text is read.
    m_pWindow->textOutput->UpdateConsole();
    // The console shows each error line behind its marker; the view folds
    // runs of spaces.
    QStringList errorLines;
    // Only lines with the marker are kept, cut behind its 7 characters and trimmed. A blank error
    // line still has its marker and so stays in the list as an empty string, which keeps the nine
    // lines in place.
    for (const QString& strLine : m_pWindow->textOutput->toPlainText().split(QLatin1Char('\n')))
        if (strLine.contains(QLatin1String("[ERROR]")))
            errorLines << strLine.mid(strLine.indexOf(QLatin1String("[ERROR]")) + 7).simplified();
    const QStringList expected = {"High speed rendering has failed.",
                                  "",
                                  "reason: out of memory",
                                  "",
                                  "The application may be in an unstable state. Please save your work.",
                                  "Consider using the tree_window setting 'Conserve graphics card memory'",
                                  "on this tree if it is a high polygon model.'",
                                  "",
                                  "Immediate mode rendering will be used for the rest of the session."};
    EXPECT_EQ(errorLines, expected) << errorLines.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(m_pWindow->GetApp().UseVertexBuffers());
    // A tree window opened later does not bring them back.
    OpenModel();
    EXPECT_FALSE(m_pWindow->GetApp().UseVertexBuffers());
}

// The window follows keys and buttons from its events. A letter is the same key in either case, so
// 'a' and 'A' must agree both while it is held and after the release.
TEST_F(MainWindowIdleTest, KeysAndNavigationButtonsFromTheWindowsEvents)
{
    QTest::keyPress(m_pWindow.get(), Qt::Key_A);
    EXPECT_TRUE(m_pWindow->GetApp().IsKeyDown('a'));
    EXPECT_EQ(m_pWindow->GetApp().IsKeyDown('a'), m_pWindow->GetApp().IsKeyDown('A'));
    QTest::keyRelease(m_pWindow.get(), Qt::Key_A);
    EXPECT_FALSE(m_pWindow->GetApp().IsKeyDown('a'));
    EXPECT_EQ(m_pWindow->GetApp().IsKeyDown('a'), m_pWindow->GetApp().IsKeyDown('A'));

    // Alt with the left button is the middle button in scheme 0.
    ASSERT_EQ(m_pWindow->GetApp().GetControlScheme(), 0);
    QWidget* pArea = m_pWindow->QMainWindow::centralWidget();
    QTest::mousePress(pArea, Qt::LeftButton, Qt::AltModifier, QPoint(40, 40));
    // Though the left button is pressed, it must not count as button 0: it counts as button 1,
    // which pans and does not rotate.
    EXPECT_FALSE(m_pWindow->GetApp().IsNavigationInput(0));
    EXPECT_TRUE(m_pWindow->GetApp().IsNavigationInput(1));
    EXPECT_TRUE(m_pWindow->GetApp().IsPanInput(false));
    EXPECT_FALSE(m_pWindow->GetApp().IsRotateInput());
    QTest::mouseRelease(pArea, Qt::LeftButton, Qt::AltModifier, QPoint(40, 40));
    EXPECT_FALSE(m_pWindow->GetApp().IsNavigationInput(1));
    // A button release asks for a pass.
    EXPECT_TRUE(m_pWindow->GetIdleTimer()->isActive());
}

// A bitmap shape shows that the cursor comes from an image and is not one of Qt's standard shapes.
// The hot spots, 13 and 12, tell the two cursors apart.
TEST_F(MainWindowIdleTest, NavigationCursorsFromTheApplicationData)
{
    struct Case
    {
        std::function<QCursor()> fnCursor;
        QPoint ptHotSpot;
    };
    for (const Case& c : {Case{[this]() { return m_pWindow->GetApp().GetSizeAllCursor(); }, QPoint(13, 13)},
                          Case{[this]() { return m_pWindow->GetApp().GetRotateCursor(); }, QPoint(12, 12)}})
    {
        const QCursor cursor = c.fnCursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), c.ptHotSpot);
        EXPECT_EQ(cursor.bitmap().size(), QSize(32, 32));
    }
}

// Recovery polls with a timer of its own every 2 ms, apart from the idle timer, and goes on as
// long as a mouse button is held.
TEST_F(MainWindowIdleTest, DegradationRecoveryUpdatesTheViewOnceTheButtonsAreUp)
{
    m_pWindow->GetApp().StartDegradationRecovery();
    QTimer* pRecovery = m_pWindow->GetApp().GetRecoveryTimer();
    ASSERT_NE(pRecovery, nullptr);
    EXPECT_TRUE(pRecovery->isActive());
    EXPECT_EQ(pRecovery->interval(), 2);
    QWidget* pArea = m_pWindow->QMainWindow::centralWidget();
    QTest::mousePress(pArea, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    WaitForIdle();
    // Time for about ten polls, so a timer that gave up while the button is held would have
    // stopped by now.
    QTest::qWait(20);
    // Held: it keeps polling.
    EXPECT_TRUE(pRecovery->isActive());
    QTest::mouseRelease(pArea, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    m_pWindow->GetIdleRequests().Clear(CIdleRequests::VIEW_UPDATE);
    // Its next poll sees the buttons up and stops (however late a loaded
    // machine runs it).
    EXPECT_TRUE(QTest::qWaitFor([pRecovery]() { return !pRecovery->isActive(); }, 5000));
}
} // namespace
