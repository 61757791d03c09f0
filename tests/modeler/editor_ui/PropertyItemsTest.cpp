#include "CColorButton.h"
#include "CStiButton.h"
#include "CStiCheckbox.h"
#include "CStiColor.h"
#include "CStiMultiGroup.h"
#include "CStiString.h"
#include "PropertyClipboard.h"
#include "TestPropertyContainer.h"
#include "ToolboxFixture.h"
#include "ToolboxMetrics.h"
#include "ZelMultiProperty.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace
{

// Two selected objects, each with one property per row kind, shown as rows
// of one group in the toolbox.
class PropertyItemsTest : public ToolboxTest
{
protected:
    void SetUp() override
    {
        ToolboxTest::SetUp();
        for (TestPropertyContainer* pObject : {&m_first, &m_second})
        {
            pObject->CreateProperty("Look:Visible", ZEL_TYPE_BOOLEAN, true);
            pObject->CreateProperty("Look:Tint", ZEL_TYPE_COLOR, true);
            pObject->CreateProperty("Look:Note", ZEL_TYPE_STRING, true);
            pObject->CreateProperty("Look:Texture", ZEL_TYPE_FILENAME, true);
            pObject->CreateProperty("Look:Reset", ZEL_TYPE_BOOLEAN, false);
        }
        ShowToolbox(400, 300);
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Look");
    }
    // The metrics outlive the test, so a flag left on would disable rows in the tests that follow.
    void TearDown() override { ToolboxMetrics().m_bVarianceMode = false; }

    // Makes a row of the wanted kind bound to the same property of both objects, labelled with the
    // last part of the path: "Look:Tint" gives "Tint". The first object comes first in the
    // binding, and the tests rely on its value being the one shown. The row only joins the group
    // here; it reaches the toolbox with Show.
    template <class T> T* AddRow(const char* pName)
    {
        T* pRow = m_toolbox.TakeItem<T>();
        const QString strName = pName;
        pRow->SetLabel(strName.section(':', -1));
        pRow->SetProperties({Property(m_first, pName), Property(m_second, pName)});
        m_pGroup->AddChild(pRow);
        return pRow;
    }
    // Call this after the rows are added, since it hands the finished group to the toolbox and
    // paints it. Before that the rows have no widgets to click.
    void Show()
    {
        m_toolbox.AddItem(m_pGroup);
        Paint();
    }
    static ZelProperty* Property(TestPropertyContainer& object, const char* pName)
    {
        return object.FindProperty(pName);
    }
    // The cast is unchecked, so W has to be the widget class this kind of row really makes. The
    // result is null as long as the row has never been placed in view.
    template <class W> static W* Widget(const CStiProperty* pRow)
    {
        return static_cast<W*>(pRow->GetGroupButton());
    }
    std::vector<ZelPropertyContainer*> Undone(const char* pAction) const { return m_app.UndoPushesOf(pAction); }

    TestPropertyContainer m_first{"First"};
    TestPropertyContainer m_second{"Second"};
    CStiProperty* m_pGroup = nullptr;
};

TEST_F(PropertyItemsTest, ACheckBoxShowsTheFirstValueAndAToggleWritesBoth)
{
    // The objects differ on purpose: the box starts unchecked because the first object's value is
    // false, and one click sets both to true.
    Property(m_second, "Look:Visible")->SetBool(true);
    CStiCheckbox* pRow = AddRow<CStiCheckbox>("Look:Visible");
    Show();
    auto* pBox = Widget<QCheckBox>(pRow);
    ASSERT_NE(pBox, nullptr);
    EXPECT_FALSE(pBox->isChecked());

    QTest::mouseClick(pBox, Qt::LeftButton);
    EXPECT_TRUE(Property(m_first, "Look:Visible")->GetBool());
    EXPECT_TRUE(Property(m_second, "Look:Visible")->GetBool());
    EXPECT_EQ(Undone("property change"), (std::vector<ZelPropertyContainer*>{&m_first, &m_second}));
}

TEST_F(PropertyItemsTest, OnePickerOpeningRecordsOncePerObjectAndDifferingColoursShowGrey)
{
    Property(m_first, "Look:Tint")->SetColor(0xFF0000FFu);
    Property(m_second, "Look:Tint")->SetColor(0xFF00FF00u);
    CStiColor* pRow = AddRow<CStiColor>("Look:Tint");
    Show();
    auto* pButton = Widget<CColorButton>(pRow);
    EXPECT_EQ(pButton->GetPackedColor(), 0xFF0000FFu);
    // The button keeps the first object's colour as its value and shows the disagreement only
    // through its grey style.
    EXPECT_EQ(pButton->styleSheet(), "background-color:lightgrey;");

    QTest::mouseClick(pButton, Qt::LeftButton);
    ASSERT_EQ(m_host.m_vColorDialogs.size(), 1u);
    const RecordingEditorHost::ColorDialogOpening& opening = m_host.m_vColorDialogs[0];
    EXPECT_EQ(opening.m_strTitle, "Tint");
    // The picker sends every change of a drag to the slot it was given.
    for (int nGreen : {10, 20, 30})
        QMetaObject::invokeMethod(opening.m_pReceiver, "ColorChanged", Q_ARG(QColor, QColor(200, nGreen, 0)));
    // Three changes came from one opening of the picker, yet each object is recorded just once.
    EXPECT_EQ(Undone("property change"), (std::vector<ZelPropertyContainer*>{&m_first, &m_second}));
    // The last change wins. QColor(200, 30, 0) packs to 0xFF001EC8: red 200 is 0xC8 in the lowest
    // byte, green 30 is 0x1E above it, then blue 0 and full alpha.
    EXPECT_EQ(Property(m_first, "Look:Tint")->GetColor(), 0xFF001EC8u);
    EXPECT_EQ(Property(m_second, "Look:Tint")->GetColor(), 0xFF001EC8u);
    // A new layout refreshes the button; both objects now have the same colour, so the grey goes
    // away.
    m_toolbox.Relayout();
    EXPECT_EQ(pButton->styleSheet(), "");
}

TEST_F(PropertyItemsTest, ADisabledFilenameRowHasNoBrowseButton)
{
    // Only the first object's property is disabled, and that is enough to disable the row for
    // both.
    Property(m_first, "Look:Texture")->SetEnabled(false);
    CStiString* pRow = AddRow<CStiString>("Look:Texture");
    Show();
    // The search also returns hidden buttons, so visibility has to be part of the check.
    for (const QPushButton* pButton : m_toolbox.viewport()->findChildren<QPushButton*>())
        EXPECT_FALSE(pButton->isVisible() && pButton->text() == "...");
    EXPECT_FALSE(Widget<QLineEdit>(pRow)->isEnabled());
}

TEST_F(PropertyItemsTest, ABrowsedPathArrivesWithForwardSlashes)
{
    // The host gives this answer in place of a file dialog. The doubled backslashes are C++
    // escapes; the path itself is C:\a\b.png.
    m_host.m_strOpenFileAnswer = "C:\\a\\b.png";
    CStiString* pRow = AddRow<CStiString>("Look:Texture");
    Show();
    QPushButton* pBrowse = nullptr;
    for (QPushButton* pButton : m_toolbox.viewport()->findChildren<QPushButton*>())
        if (pButton->isVisible() && pButton->text() == "...")
            pBrowse = pButton;
    ASSERT_NE(pBrowse, nullptr);
    QTest::mouseClick(pBrowse, Qt::LeftButton);
    EXPECT_EQ(Property(m_first, "Look:Texture")->GetString(), "C:/a/b.png");
    EXPECT_EQ(Property(m_second, "Look:Texture")->GetString(), "C:/a/b.png");
    EXPECT_EQ(Widget<QLineEdit>(pRow)->text(), "C:/a/b.png");
    // The button must not stay pressed after the host has answered.
    EXPECT_FALSE(pBrowse->isDown());
}

TEST_F(PropertyItemsTest, VarianceModeDisablesButtonBoxAndColourButNotText)
{
    // Each row is paired with whether its widget should stay enabled in variance mode.
    const std::pair<CStiProperty*, bool> rows[] = {
        {AddRow<CStiButton>("Look:Reset"), false},
        {AddRow<CStiCheckbox>("Look:Visible"), false},
        {AddRow<CStiColor>("Look:Tint"), false},
        {AddRow<CStiString>("Look:Note"), true},
    };
    // All four start out enabled, so a widget disabled further down is due to the mode alone.
    Show();
    for (const auto& [pRow, bEnabled] : rows)
        EXPECT_TRUE(pRow->GetGroupButton()->isEnabled()) << pRow->GetLabel().toStdString();
    ToolboxMetrics().m_bVarianceMode = true;
    // Changing the flag does not touch widgets that are already placed; the layout applies it.
    m_toolbox.Relayout();
    for (const auto& [pRow, bEnabled] : rows)
        EXPECT_EQ(pRow->GetGroupButton()->isEnabled(), bEnabled) << pRow->GetLabel().toStdString();
}

TEST_F(PropertyItemsTest, ACompactToolboxNeverDrawsInVarianceModeAndKeepsItForOthers)
{
    m_toolbox.m_bCompact = true;
    CStiCheckbox* pRow = AddRow<CStiCheckbox>("Look:Visible");
    CStiColor* pColor = AddRow<CStiColor>("Look:Tint");
    // The flag is on before the first layout. The compact toolbox has to ignore it for its own
    // rows and still leave it set afterwards for other toolboxes.
    ToolboxMetrics().m_bVarianceMode = true;
    Show();
    EXPECT_TRUE(pRow->GetGroupButton()->isEnabled());
    EXPECT_TRUE(ToolboxMetrics().m_bVarianceMode);
    // The colour button ends 5 pixels plus the indent allowance before the right edge of its row.
    const int nRight = pColor->GetRowRect().right() - ToolboxMetrics().m_nIndentAllowance - 5;
    EXPECT_EQ(pColor->GetGroupButton()->geometry().right(), nRight);
}

TEST_F(PropertyItemsTest, ARowScrolledOutAndBackShowsFreshValues)
{
    // Thirty rows are more than the 300 pixel high toolbox can show, which pushes the row under
    // test below the visible part.
    for (int i = 0; i < 30; ++i)
        AddRow<CStiProperty>("Look:Note");
    CStiString* pRow = AddRow<CStiString>("Look:Note");
    Show();
    // Never placed in view: no widget yet.
    EXPECT_EQ(pRow->GetGroupButton(), nullptr);
    // Scrolling to the end places the row for the first time, and that creates its line edit.
    ScrollTo(m_toolbox.verticalScrollBar()->maximum());
    auto* pEdit = Widget<QLineEdit>(pRow);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_TRUE(pEdit->isVisible());

    // Scrolling away hides the line edit but does not destroy it, so pEdit stays usable for the
    // checks below.
    ScrollTo(0);
    EXPECT_FALSE(pEdit->isVisible());
    Property(m_first, "Look:Note")->SetString("changed while hidden");
    m_toolbox.Relayout();
    ScrollTo(m_toolbox.verticalScrollBar()->maximum());
    EXPECT_EQ(pEdit->text(), "changed while hidden");
}

TEST_F(PropertyItemsTest, CopyFillsTheClipboardAndPasteGoesThroughTheHost)
{
    Property(m_first, "Look:Note")->SetString("copied");
    AddRow<CStiCheckbox>("Look:Visible");
    AddRow<CStiString>("Look:Note");
    Show();
    // Five empty entries are put in beforehand to prove that Copy replaces the clipboard:
    // afterwards it holds exactly the two rows, in row order.
    PropertyClipboard().assign(5, PropertyClipboardEntry());
    std::unique_ptr<QMenu> pMenu = m_toolbox.CreateGroupMenu(m_pGroup);
    ASSERT_EQ(pMenu->actions().size(), 2);
    EXPECT_EQ(pMenu->actions()[0]->text(), "Copy 'Look'");
    EXPECT_FALSE(pMenu->actions()[1]->isEnabled());
    pMenu->actions()[0]->trigger();
    ASSERT_EQ(PropertyClipboard().size(), 2u);
    EXPECT_EQ(PropertyClipboard()[0].m_strName, "Look:Visible");
    EXPECT_EQ(PropertyClipboard()[1].m_strName, "Look:Note");
    EXPECT_EQ(PropertyClipboard()[1].m_value.GetText(), "copied");
    EXPECT_EQ(PropertyClipboard()[1].m_uiType, ZEL_TYPE_STRING);

    m_host.m_bPasteAnswer = true;
    // Emptying the record leaves only the calls of the second menu to count.
    m_host.m_vPastes.clear();
    pMenu = m_toolbox.CreateGroupMenu(m_pGroup);
    ASSERT_TRUE(pMenu->actions()[1]->isEnabled());
    pMenu->actions()[1]->trigger();
    // Building the menu asks the host with a test-only paste whether the action should be enabled;
    // triggering the action then sends the real one.
    ASSERT_EQ(m_host.m_vPastes.size(), 2u);
    EXPECT_TRUE(m_host.m_vPastes[0].m_bTestOnly);
    EXPECT_FALSE(m_host.m_vPastes[1].m_bTestOnly);
    EXPECT_EQ(m_host.m_vPastes[1].m_strGroup, "Look");
    // The clipboard is shared, so the copied entries must not reach other tests.
    PropertyClipboard().clear();
}

TEST_F(PropertyItemsTest, TheCompilerTogglesTheFirstActionAndRecordsOnlySavedProperties)
{
    m_host.m_eProgram = CEditorHost::EProgram::Compiler;
    // Only the second object's check box property is made non-persistent, so that the two objects
    // differ in what is recorded.
    Property(m_second, "Look:Visible")->SetPersistent(false);
    CStiButton* pAction = AddRow<CStiButton>("Look:Reset");
    CStiCheckbox* pBox = AddRow<CStiCheckbox>("Look:Visible");
    Show();
    QTest::mouseClick(Widget<QPushButton>(pAction), Qt::LeftButton);
    EXPECT_TRUE(Property(m_first, "Look:Reset")->GetBool());
    // In the compiler program an action reaches the first object only and pushes no undo.
    EXPECT_FALSE(Property(m_second, "Look:Reset")->GetBool());
    EXPECT_TRUE(m_app.UndoPushes().empty());

    // A check box still writes both objects, but undo is recorded just for the first, whose
    // property is persistent.
    QTest::mouseClick(Widget<QCheckBox>(pBox), Qt::LeftButton);
    EXPECT_TRUE(Property(m_second, "Look:Visible")->GetBool());
    EXPECT_EQ(Undone("property change"), std::vector<ZelPropertyContainer*>{&m_first});
}

TEST_F(PropertyItemsTest, TheModelerTogglesEveryActionWithoutUndo)
{
    CStiButton* pAction = AddRow<CStiButton>("Look:Reset");
    Show();
    EXPECT_EQ(Widget<QPushButton>(pAction)->text(), "Reset");
    QTest::mouseClick(Widget<QPushButton>(pAction), Qt::LeftButton);
    EXPECT_TRUE(Property(m_first, "Look:Reset")->GetBool());
    // Unlike in the compiler, the click reaches the action of every selected object.
    EXPECT_TRUE(Property(m_second, "Look:Reset")->GetBool());
    EXPECT_TRUE(m_app.UndoPushes().empty());
}

TEST_F(PropertyItemsTest, TheHelpButtonOpensHelpForTheFirstRowsObject)
{
    AddRow<CStiCheckbox>("Look:Visible");
    Show();
    // The group has no properties of its own, so the object passed to the help comes from its
    // first row and the topic from its label.
    QTest::mouseClick(m_pGroup->GetHelpButton(), Qt::LeftButton);
    ASSERT_EQ(m_host.m_vHelp.size(), 1u);
    EXPECT_EQ(m_host.m_vHelp[0].first, &m_first);
    EXPECT_EQ(m_host.m_vHelp[0].second, "Look");
}

// A table of three rows of which the bar shows rows 0 and 2 (row 1 is
// filtered out): the delete button of the second shown row removes row 2.
TEST_F(PropertyItemsTest, ARowDeleteRemovesTheRowItStandsForNotItsPlace)
{
    ZelMultiProperty* pTable = m_first.CreateMultiProperty("Sizes", {":%d:Size"}, {ZEL_TYPE_INTEGER}, true);
    ASSERT_NE(pTable, nullptr);
    // The rows get the values 10, 11 and 12, so the values left at the end tell which row was
    // removed.
    for (int i = 0; i < 3; ++i)
        pTable->AddRow()->SetInt(10 + i);
    CStiProperty* pHeading = m_toolbox.TakeItem<CStiProperty>();
    pHeading->SetLabel("Sizes");
    pHeading->SetProperties({pTable});
    CStiProperty* apRows[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        apRows[i] = m_toolbox.TakeItem<CStiProperty>();
        // The labels are 0 and 2: the label carries the table row that the shown row stands for.
        apRows[i]->SetLabel(QString::number(i * 2));
        apRows[i]->SetMultiRow(true);
        pHeading->AddChild(apRows[i]);
    }
    m_pGroup->AddChild(pHeading);
    Show();
    QPushButton* pDelete = nullptr;
    // The buttons all share one object name, so the right one is found by position: it sits 2
    // pixels below the top of its row.
    for (QPushButton* pButton : m_toolbox.viewport()->findChildren<QPushButton*>("PropertyDelete"))
        if (pButton->isVisible() && pButton->geometry().top() == apRows[1]->GetRowRect().top() + 2)
            pDelete = pButton;
    ASSERT_NE(pDelete, nullptr);
    QTest::mouseClick(pDelete, Qt::LeftButton);
    ASSERT_EQ(pTable->GetRowCount(), 2);
    EXPECT_EQ(pTable->GetChild(0, 0)->GetInt(), 10);
    // Row 2 with the value 12 is gone. Deleting by place would have removed row 1 and left 10 and
    // 12.
    EXPECT_EQ(pTable->GetChild(1, 0)->GetInt(), 11);
    EXPECT_EQ(Undone("multiproperty change"), std::vector<ZelPropertyContainer*>{&m_first});
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    // The table has changed shape, so the bar is asked to rebuild its rows, and to do so at once.
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bNow);
}

// A table on each selected object, shown as a heading row with one row
// group per table row.
class MultiGroupTest : public PropertyItemsTest
{
protected:
    // Creates a table on each object with its own number of rows, then shows both under one
    // heading. The row groups are made from the first table's count alone, so the second table may
    // be shorter or empty. It ends with Show, so m_pGroup has to be a group that is not in the
    // toolbox yet.
    void AddTables(int nFirstRows, int nSecondRows)
    {
        int nRows[2] = {nFirstRows, nSecondRows};
        for (int i = 0; i < 2; ++i)
        {
            TestPropertyContainer& object = i == 0 ? m_first : m_second;
            m_apTables[i] = object.CreateMultiProperty("Look:Sizes", {":%d:Size"}, {ZEL_TYPE_INTEGER}, true);
            for (int n = 0; n < nRows[i]; ++n)
                m_apTables[i]->AddRow();
        }
        m_pHeading = m_toolbox.TakeItem<CStiMultiGroup>();
        m_pHeading->SetLabel("Sizes");
        m_pHeading->SetProperties({m_apTables[0], m_apTables[1]});
        for (int n = 0; n < m_apTables[0]->GetRowCount(); ++n)
        {
            CStiProperty* pRow = m_toolbox.TakeItem<CStiProperty>();
            pRow->SetLabel(QString::number(n));
            m_pHeading->AddChild(pRow);
        }
        m_pGroup->AddChild(m_pHeading);
        Show();
    }
    // Returns the first visible button with this object name, or null if there is none. Hidden
    // buttons are passed over.
    QPushButton* Button(const char* pName) const
    {
        for (QPushButton* pButton : m_toolbox.viewport()->findChildren<QPushButton*>(pName))
            if (pButton->isVisible())
                return pButton;
        return nullptr;
    }

    ZelMultiProperty* m_apTables[2] = {};
    CStiMultiGroup* m_pHeading = nullptr;
};

TEST_F(MultiGroupTest, AddStopsAtTheMaximumWithAWarningPerFullTable)
{
    const struct
    {
        int nMax;
        int nRows;
        int nAfter;
    } aCases[] = {{4, 4, 4}, {4, 3, 4}, {-1, 9, 10}};
    for (const auto& c : aCases)
    {
        // The rows go first because they point at the tables deleted just below. Clearing also
        // takes the old group away, which is why a new one is made before AddTables.
        m_toolbox.Clear();
        m_app.ClearRecords();
        m_first.DeleteProperty(m_first.FindProperty("Look:Sizes"));
        m_second.DeleteProperty(m_second.FindProperty("Look:Sizes"));
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Look");
        AddTables(c.nRows, 0);
        m_apTables[0]->SetMaxRows(c.nMax);
        // The second table has no rows and a maximum of 0, so it is full in every case and always
        // adds one warning.
        m_apTables[1]->SetMaxRows(0);
        QPushButton* pAdd = Button("PropertyAdd");
        ASSERT_NE(pAdd, nullptr);
        QTest::mouseClick(pAdd, Qt::LeftButton);
        EXPECT_EQ(m_apTables[0]->GetRowCount(), c.nAfter) << c.nMax << " " << c.nRows;
        // With a maximum of 4 and 4 rows both tables are full: two warnings and no undo. With 3
        // rows the first table grows to 4, giving one warning and one undo. A maximum of -1 sets
        // no limit, so 9 rows become 10.
        const size_t nFull = (c.nAfter == c.nRows ? 1 : 0) + 1;
        EXPECT_EQ(m_app.CountConsole("<warning> Max number of children groups has been reached\n"), nFull);
        EXPECT_EQ(m_app.UndoPushesOf("multiproperty change").size(), c.nAfter - c.nRows);
    }
}

TEST_F(MultiGroupTest, RemoveTakesTheLastRowOfTablesThatHaveRows)
{
    AddTables(2, 0);
    QTest::mouseClick(Button("PropertyRemove"), Qt::LeftButton);
    EXPECT_EQ(m_apTables[0]->GetRowCount(), 1);
    EXPECT_EQ(m_apTables[1]->GetRowCount(), 0);
    // The second table had nothing to remove, so its object is not recorded.
    EXPECT_EQ(Undone("multiproperty change"), std::vector<ZelPropertyContainer*>{&m_first});
}

TEST_F(MultiGroupTest, EveryRowGetsItsOwnDeleteButton)
{
    AddTables(3, 3);
    int nDeletes = 0;
    for (QPushButton* pButton : m_toolbox.viewport()->findChildren<QPushButton*>("PropertyDelete"))
        nDeletes += pButton->isVisible() ? 1 : 0;
    // One button serves a row in both tables, so two tables of three rows give 3 buttons, not 6.
    EXPECT_EQ(nDeletes, 3);
}

TEST_F(MultiGroupTest, TheCompilersWarningHasNoBlankAfterTheTag)
{
    m_host.m_eProgram = CEditorHost::EProgram::Compiler;
    AddTables(1, 1);
    // A maximum of 1 makes both one-row tables full, so the click adds nothing and warns twice,
    // once per table.
    m_apTables[0]->SetMaxRows(1);
    m_apTables[1]->SetMaxRows(1);
    QTest::mouseClick(Button("PropertyAdd"), Qt::LeftButton);
    EXPECT_EQ(m_app.CountConsole("<warning>Max number of children groups has been reached\n"), 2u);
}

} // namespace
