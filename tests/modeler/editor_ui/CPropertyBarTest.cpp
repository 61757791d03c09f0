/*
 * Drives the property bar with its filter tabs and its simple page over three objects of two
 * kinds. SetSelection is the entry to nearly every test: it sets the title, offers the tabs of the
 * selected kind, applies the remembered filter and switches between the toolbox and the simple
 * page. Results are read from the widgets, from the requests recorded by the host and from the
 * refreshes recorded by the application. Tests that set an active display system must set it back
 * to null before their local window goes away.
 */
#include "BarTestHost.h"
#include "BarTestObject.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "EditorUiFixture.h"
#include "PropertyTreeDescription.h"
#include "ToolboxMetrics.h"
#include "ZelDisplaySystem.h"

#include <QButtonGroup>
#include <QCommandLinkButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace
{

// Stands for an open tree window. The tests need an object to point the application at, so the
// overrides return fixed values.
class TestDisplaySystem : public ZelDisplaySystem
{
public:
    ZelGuid GetClassId() const override { return ZelGuid{{5, 5, 5, 5}}; }
    const char* GetTypeName() const override { return "TestDisplaySystem"; }
};

// The Modeler's bar, shown, over spine and leaf objects with filter tabs.
class CPropertyBarTest : public EditorUiTest
{
protected:
    // Each object gets four properties in the groups Spine, Wind, Growth and Look, so an
    // unfiltered list has four top-level rows. Trunk and Branches share a kind and its tabs, while
    // Leaves has a kind and a tab of its own.
    void SetUp() override
    {
        EditorUiTest::SetUp();
        for (BarTestObject* pObject : {&m_trunk, &m_spine, &m_leaf})
        {
            pObject->Add(ZEL_TYPE_REAL, {"Spine:Length", "Wind:Strength", "Growth:Seed"});
            pObject->Add(ZEL_TYPE_FILENAME, {"Look:Texture"});
        }
        m_trunk.m_vTabs = m_spine.m_vTabs = {{"Spine", "Spine:", ""}, {"Motion", "Wind:|Growth:", ""}};
        m_leaf.m_vTabs = {{"Leaf", "Look:", ""}};
        m_bar.resize(400, 500);
        m_bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    }
    // Variance mode is shared by all bars and would otherwise carry over into the next test.
    void TearDown() override { ToolboxMetrics().m_bVarianceMode = false; }

    std::string Rows() const { return DescribeTree(m_bar.GetToolbox()->GetItems()); }
    // Gives an empty text when no tab is checked.
    QString CheckedTab() const
    {
        QAbstractButton* pButton = m_bar.GetFilterButtons()->checkedButton();
        return pButton != nullptr ? pButton->text() : QString();
    }
    std::vector<QString> TabTexts() const
    {
        std::vector<QString> texts;
        for (QAbstractButton* pButton : m_bar.GetFilterButtons()->buttons())
            texts.push_back(pButton->text());
        return texts;
    }
    // Null when the current selection offers no tab of this text, so callers must name one that is
    // there.
    QAbstractButton* Tab(const QString& strText) const
    {
        for (QAbstractButton* pButton : m_bar.GetFilterButtons()->buttons())
            if (pButton->text() == strText)
                return pButton;
        return nullptr;
    }
    // The search goes by object name and includes hidden buttons, which the check of the hidden
    // ones relies on.
    QCommandLinkButton* SimpleButton(const QString& strText) const
    {
        for (QCommandLinkButton* pButton : m_bar.findChildren<QCommandLinkButton*>("SimpleModeButton"))
            if (pButton->text() == strText)
                return pButton;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the bar, declared last, goes before the host and
    // the objects it was given.
    BarTestHost m_host;
    BarTestObject m_trunk{"Trunk", "SpineGenerator"};
    BarTestObject m_spine{"Branches", "SpineGenerator"};
    BarTestObject m_leaf{"Leaves", "LeafGenerator"};
    CPropertyBar m_bar;
};

TEST_F(CPropertyBarTest, TitleFollowsTheSelectionAndOnlyAChangedListRetitles)
{
    EXPECT_EQ(m_bar.windowTitle(), "Properties");
    m_bar.SetSelection({&m_trunk}, false);
    EXPECT_EQ(m_bar.windowTitle(), "Properties - Trunk");
    m_bar.SetSelection({&m_trunk, &m_spine, &m_leaf}, false);
    EXPECT_EQ(m_bar.windowTitle(), "Properties - (3 selected)");

    // A title set by hand serves as a marker: it stays if SetSelection skips its work and is
    // overwritten if not.
    m_bar.setWindowTitle("kept");
    m_bar.SetSelection({&m_trunk, &m_spine, &m_leaf}, false);
    EXPECT_EQ(m_bar.windowTitle(), "kept");
    m_bar.SetSelection({&m_trunk, &m_spine, &m_leaf}, true);
    EXPECT_EQ(m_bar.windowTitle(), "Properties - (3 selected)");
    m_bar.setWindowTitle("kept");
    // The same three objects in another order count as a changed list.
    m_bar.SetSelection({&m_spine, &m_trunk, &m_leaf}, false);
    EXPECT_EQ(m_bar.windowTitle(), "Properties - (3 selected)");
    m_bar.SetSelection({}, false);
    EXPECT_EQ(m_bar.windowTitle(), "Properties");
}

TEST_F(CPropertyBarTest, VarianceModeSurvivesRefreshesButNotASelection)
{
    m_bar.SetSelection({&m_trunk}, false);
    m_bar.VarianceMode(true);
    m_bar.RefreshValues();
    EXPECT_TRUE(CPropertyBar::IsVarianceMode());
    // Even the same list, unforced, ends the mode here, whereas the Compiler form keeps it in that
    // case.
    m_bar.SetSelection({&m_trunk}, false);
    EXPECT_FALSE(CPropertyBar::IsVarianceMode());
}

TEST_F(CPropertyBarTest, TheTabChosenPerKindComesBackAndFallsBackToAll)
{
    m_bar.SetSelection({&m_trunk}, false);
    EXPECT_EQ(TabTexts(), (std::vector<QString>{" All ", "Spine", "Motion"}));
    EXPECT_EQ(CheckedTab(), " All ");
    EXPECT_TRUE(m_bar.GetFilterText().isEmpty());
    EXPECT_EQ(Tab("Spine")->objectName(), "FilterButton");

    QTest::mouseClick(Tab("Motion"), Qt::LeftButton);
    EXPECT_EQ(m_bar.GetFilterText(), "Wind:|Growth:");
    // Either side of the bar in "Wind:|Growth:" may match, so two of the four groups remain, in
    // the order in which they were added.
    EXPECT_EQ(Rows(), "Wind CStiProperty\n  Strength CStiNumber Trunk\n"
                      "Growth CStiProperty\n  Seed CStiNumber Trunk\n");

    // Another object of the kind opens on the kind's tab.
    m_bar.SetSelection({&m_spine}, false);
    EXPECT_EQ(CheckedTab(), "Motion");
    EXPECT_EQ(m_bar.GetFilterText(), "Wind:|Growth:");
    // Another kind: its own tabs, " All " until one is chosen.
    m_bar.SetSelection({&m_leaf}, false);
    EXPECT_EQ(TabTexts(), (std::vector<QString>{" All ", "Leaf"}));
    EXPECT_EQ(CheckedTab(), " All ");
    EXPECT_TRUE(m_bar.GetFilterText().isEmpty());
    // Mixed kinds: " All ", whatever the first one remembers.
    m_bar.SetSelection({&m_spine, &m_leaf}, false);
    EXPECT_EQ(CheckedTab(), " All ");
    EXPECT_TRUE(m_bar.GetFilterText().isEmpty());
    // A remembered tab the object no longer offers.
    m_spine.m_vTabs = {{"Spine", "Spine:", ""}};
    m_bar.SetSelection({&m_spine}, false);
    EXPECT_EQ(CheckedTab(), " All ");
    EXPECT_TRUE(m_bar.GetFilterText().isEmpty());
    // No tabs: no filter bar, no filter.
    QTest::mouseClick(Tab("Spine"), Qt::LeftButton);
    // The click above leaves a filter set, so the empty text below shows that it is dropped along
    // with the tabs.
    m_leaf.m_vTabs.clear();
    m_bar.SetSelection({&m_leaf}, false);
    EXPECT_FALSE(m_bar.GetFilterBar()->isVisible());
    EXPECT_TRUE(m_bar.GetFilterText().isEmpty());
}

TEST_F(CPropertyBarTest, TypedFilterListsMatchesAndAnInvalidOneListsNothing)
{
    m_bar.SetSelection({&m_trunk, &m_spine}, false);
    // Matching is case-sensitive, so "wind:" finds nothing. "Wind:(" is no valid expression, and
    // the empty filter lists all four groups. Both selected objects have the same groups, which
    // are merged and not counted twice.
    const struct
    {
        const char* pFilter;
        size_t nTopLevel;
    } aCases[] = {{"Wind:|Growth:", 2}, {"wind:", 0}, {"Wind:(", 0}, {"Look:", 1}, {"", 4}};
    for (const auto& c : aCases)
    {
        m_bar.SetFilter(c.pFilter);
        EXPECT_EQ(m_bar.GetToolbox()->GetItems().size(), c.nTopLevel) << c.pFilter;
        EXPECT_EQ(m_bar.GetFilterText(), c.pFilter);
    }
    // An invalid expression must not interrupt the typing with a message.
    EXPECT_EQ(m_bar.findChild<QMessageBox*>(), nullptr);
}

TEST_F(CPropertyBarTest, AFilenameRowHasABrowseButton)
{
    m_bar.SetSelection({&m_trunk}, false);
    // The page switch lays out on the next pass of the event loop.
    QTest::qWait(20);
    // repaint() paints at once, while update() would only queue it, so the row's editor widgets
    // are in place when they are counted.
    m_bar.GetToolbox()->viewport()->repaint();
    // The viewport can also hold hidden widgets kept for reuse, so only visible buttons count. The
    // single filename property gives one.
    int nBrowse = 0;
    for (const QPushButton* pButton : m_bar.GetToolbox()->viewport()->findChildren<QPushButton*>())
        nBrowse += pButton->isVisible() && pButton->text() == "...";
    EXPECT_EQ(nBrowse, 1);
}

TEST_F(CPropertyBarTest, EmptySelectionShowsTheSimplePageWithTheModelPanelOnlyForATreeWindow)
{
    m_bar.SetSelection({&m_trunk}, false);
    EXPECT_TRUE(m_bar.GetToolbox()->isVisible());
    EXPECT_FALSE(m_bar.GetSimplePage()->isVisible());

    m_bar.SetSelection({}, false);
    EXPECT_FALSE(m_bar.GetToolbox()->isVisible());
    EXPECT_TRUE(m_bar.GetSimplePage()->isVisible());
    EXPECT_EQ(m_bar.GetSimplePage()->objectName(), "SimpleWidget");
    EXPECT_FALSE(m_bar.GetModelPanel()->isVisible());
    EXPECT_FALSE(m_bar.GetModelPanel()->isEnabled());
    EXPECT_TRUE(m_bar.GetHelpPanel()->isVisible());

    TestDisplaySystem window;
    m_app.m_pActiveDisplaySystem = &window;
    // The selection is empty as before, yet the call must still notice that a window is now
    // active.
    m_bar.SetSelection({}, false);
    EXPECT_TRUE(m_bar.GetModelPanel()->isVisible());
    EXPECT_TRUE(m_bar.GetModelPanel()->isEnabled());
    // The bar and the application outlive the local window, so the pointer must not stay behind.
    m_app.m_pActiveDisplaySystem = nullptr;
}

TEST_F(CPropertyBarTest, RandomizeWithoutAModelSaysSoAndWithOneRandomizes)
{
    m_bar.SetSelection({}, false);
    m_bar.SlotSimple9();
    // The slot has returned while the box is still open, so the box does not block, and it can be
    // found as a child of the bar.
    auto* pBox = m_bar.findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->windowTitle(), "No Tree Model Open");
    EXPECT_EQ(pBox->text(), "There is currently no tree model open to randomize.  Please use the 'Open a sample "
                            "tree' button above to open a model.");
    EXPECT_TRUE(m_host.m_vRequests.empty());
    pBox->close();

    TestDisplaySystem window;
    m_app.m_pActiveDisplaySystem = &window;
    m_bar.SetSelection({}, false);
    QTest::mouseClick(SimpleButton("Randomize"), Qt::LeftButton);
    EXPECT_EQ(m_host.m_vRequests, (std::vector<QString>{"randomize"}));
    m_app.m_pActiveDisplaySystem = nullptr;
}

TEST_F(CPropertyBarTest, ButtonsOfTheSimplePageReachTheProgram)
{
    TestDisplaySystem window;
    m_app.m_pActiveDisplaySystem = &window;
    m_bar.SetSelection({}, false);
    const struct
    {
        const char* pText;
        const char* pRequest;
    } aCases[] = {
        {"Getting started", "help gettingstarted"},
        {"Open a sample tree", "sample tree"},
        {"Templates", "help generation_editortw&#templates"},
        {"Navigation", "help preferences&#navigation"},
        {"Working with Orvane", "url https://docs.verdaxion.example/doku.php?id=orvane_introduction"},
        {"Tree properties", "select tree generator"},
        {"Wind properties", "select wind"},
        {"Wind wizard", "wind wizard"},
    };
    for (const auto& c : aCases)
    {
        // Cleared in each round, so comparing with a list of one proves that a click sends exactly
        // one request.
        m_host.m_vRequests.clear();
        QCommandLinkButton* pButton = SimpleButton(c.pText);
        ASSERT_NE(pButton, nullptr) << c.pText;
        EXPECT_FALSE(pButton->toolTip().isEmpty()) << c.pText;
        QTest::mouseClick(pButton, Qt::LeftButton);
        EXPECT_EQ(m_host.m_vRequests, (std::vector<QString>{c.pRequest})) << c.pText;
    }
    // These buttons exist but stay hidden even with a window active.
    for (const char* pHidden : {"Growth wizard", "World building", "Working with Unity"})
        EXPECT_FALSE(SimpleButton(pHidden)->isVisible()) << pHidden;
    m_bar.Prefs();
    EXPECT_EQ(m_host.m_vRequests.back(), "preferences 2");
    m_app.m_pActiveDisplaySystem = nullptr;
}

TEST_F(CPropertyBarTest, BasicModeIsStoredAndEveryPropertyStaysListed)
{
    m_bar.SetSelection({&m_trunk}, false);
    const std::string strBefore = Rows();
    // Index 0 turns basic mode on and index 1 turns it off.
    m_bar.SlotModeChanged(0);
    EXPECT_TRUE(QSettings().value("preferences/m_bBasicMode").toBool());
    EXPECT_EQ(Rows(), strBefore);
    EXPECT_EQ(m_app.RecomputeRequests(), 1);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    // The rebuild is requested but not for this moment. The check for an empty list comes first
    // because back() needs an element.
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes().back().m_bNow);
    m_bar.SlotModeChanged(1);
    EXPECT_FALSE(QSettings().value("preferences/m_bBasicMode").toBool());
}

TEST_F(CPropertyBarTest, AControlPointInTheSelectionIsReported)
{
    m_bar.SetSelection({&m_trunk, &m_leaf}, false);
    EXPECT_FALSE(m_bar.HasControlPointSelected());
    // The selection is not set again, so the answer has to come from the host at the time of the
    // question. One control point among the selected objects is enough.
    m_host.m_controlPoints = {&m_leaf};
    EXPECT_TRUE(m_bar.HasControlPointSelected());
}

} // namespace
