/*
 * Drives the property bar in its Compiler form over one object with three properties, each in a
 * group of its own. Selecting the object fills the toolbox, and the number of top-level rows then
 * tells what a filter, a repeated selection or a forced rebuild did. Variance mode and the stored
 * stacking choice are read back from state outside the bar.
 */
#include "BarTestHost.h"
#include "BarTestObject.h"
#include "CLineEditWithClear.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "EditorUiFixture.h"
#include "ToolboxMetrics.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

namespace
{

// The Compiler's bar, built as its main window builds it.
class CPropertyBarCompilerFormTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_host.m_eProgram = CEditorHost::EProgram::Compiler;
        m_atlas.Add(ZEL_TYPE_INTEGER, {"Layout:Algorithm", "Random Seeds:Texture"});
        m_atlas.Add(ZEL_TYPE_COLOR, {"Background:Diffuse"});
        m_bar.BuildContents();
        m_bar.resize(400, 400);
        m_bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    }
    // The flag is reached through a free function and outlives the bar, so a test that left it on
    // would pass it on to the next one.
    void TearDown() override { ToolboxMetrics().m_bVarianceMode = false; }
    size_t TopLevelRows() const { return m_bar.GetToolbox()->GetItems().size(); }

    BarTestHost m_host;
    BarTestObject m_atlas{"Atlas 1", "Atlas"};
    CPropertyBar m_bar{nullptr, CPropertyBar::EForm::Compiler};
};

TEST_F(CPropertyBarCompilerFormTest, ToolBarFilterFieldAndToolboxAreShown)
{
    ASSERT_NE(m_bar.findChild<QToolBar*>(), nullptr);
    ASSERT_NE(m_bar.GetFilterField(), nullptr);
    EXPECT_TRUE(m_bar.GetFilterField()->isVisible());
    EXPECT_TRUE(m_bar.GetToolbox()->isVisible());
    EXPECT_EQ(m_bar.GetFilterBar(), nullptr);
    EXPECT_EQ(m_bar.GetSimplePage(), nullptr);
    m_bar.SetSelection({}, false);
    EXPECT_EQ(m_bar.windowTitle(), "Properties");
    EXPECT_EQ(TopLevelRows(), 0u);
}

TEST_F(CPropertyBarCompilerFormTest, FilterTextFiltersAndTakesTheFocus)
{
    m_bar.SetSelection({&m_atlas}, false);
    EXPECT_EQ(TopLevelRows(), 3u);
    m_bar.SetFilterText("Seeds:");
    EXPECT_EQ(m_bar.GetFilterField()->text(), "Seeds:");
    EXPECT_EQ(m_bar.GetFilterText(), "Seeds:");
    // The match may start inside a path: "Seeds:" finds "Random Seeds:Texture".
    EXPECT_EQ(TopLevelRows(), 1u);
    // The focus the window gives when it is active (the test display has no
    // window manager to activate it).
    EXPECT_EQ(m_bar.focusWidget(), m_bar.GetFilterField());
    // Typing filters too; a text that is no expression lists nothing and stays.
    m_bar.GetFilterField()->clear();
    // The open bracket makes the expression invalid. Closing it gives "Layout:()", whose empty
    // group matches nothing extra, so "Layout:Algorithm" is listed again.
    QTest::keyClicks(m_bar.GetFilterField(), "Layout:(");
    EXPECT_EQ(m_bar.GetFilterField()->text(), "Layout:(");
    EXPECT_EQ(TopLevelRows(), 0u);
    QTest::keyClick(m_bar.GetFilterField(), Qt::Key_ParenRight);
    EXPECT_EQ(TopLevelRows(), 1u);
}

TEST_F(CPropertyBarCompilerFormTest, TheSameListRebuildsOnlyWhenForced)
{
    m_bar.SetSelection({&m_atlas}, false);
    m_bar.VarianceMode(true);
    // The object now has four properties, but the unforced call sees the same list and leaves
    // three rows and the variance mode alone. The forced one reads the object again and ends the
    // mode.
    m_atlas.Add(ZEL_TYPE_REAL, {"Added"});
    m_bar.SetSelection({&m_atlas}, false);
    EXPECT_EQ(TopLevelRows(), 3u);
    EXPECT_TRUE(CPropertyBar::IsVarianceMode());
    m_bar.SetSelection({&m_atlas}, true);
    EXPECT_EQ(TopLevelRows(), 4u);
    EXPECT_FALSE(CPropertyBar::IsVarianceMode());
    EXPECT_EQ(m_bar.windowTitle(), "Properties - Atlas 1");
}

TEST_F(CPropertyBarCompilerFormTest, GroupStackingFollowsTheToggleAndIsStored)
{
    m_bar.SetGroupStacking(false);
    EXPECT_FALSE(m_bar.GetToolbox()->IsGroupStacking());
    EXPECT_FALSE(m_bar.GetStackingAction()->isChecked());
    m_bar.GetStackingAction()->trigger();
    EXPECT_TRUE(m_bar.GetToolbox()->IsGroupStacking());
    // Both ways are stored: the direct call gives the false, the triggered action the true.
    EXPECT_EQ(m_host.m_vStoredStacking, (std::vector<bool>{false, true}));
    m_bar.SetRevealOnClick(false);
    EXPECT_FALSE(m_bar.GetToolbox()->IsRevealMode());
}

} // namespace
