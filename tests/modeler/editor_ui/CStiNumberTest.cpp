/*
 * Checks the toolbox row that edits a number: which widgets it puts on show for a property, and
 * how input on them reaches the properties bound to it. A test creates properties of the same name
 * on up to three objects, binds them to one row through AddRow, and calls Show to add the group to
 * the toolbox and paint it; the row's widgets are looked up after that. Values are read back from
 * the objects, while undo pushes, refresh requests and imports are read from the recording
 * application and host. Property names matter, since parts such as "Seed", "Mask" or "Material"
 * change what the row offers.
 */
#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "CStiNumber.h"
#include "CThumbWheel.h"
#include "CVerdaxionBaseObject.h"
#include "TestPropertyContainer.h"
#include "ToolboxFixture.h"
#include "ToolboxMetrics.h"
#include "ZelProperty.h"
#include "ZelMatrix4.h"
#include "ZelTransform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <memory>

namespace
{

// An object of the bar whose "Seed" properties get a randomize button.
class SeededObject : public TestPropertyContainer, public CVerdaxionBaseObject
{
public:
    using TestPropertyContainer::TestPropertyContainer;
    // Answers as the plain test container does. The qualified call is needed, as an unqualified
    // one would call this override again without end.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override
    {
        return TestPropertyContainer::IsPropertyEnabled(pProperty);
    }
    bool HasRandomizeButton(ZelProperty* pProperty) const override
    {
        // Matches "Seed" anywhere in the full name, with case, so "Group:Seed" qualifies.
        return std::string(pProperty->GetName()).find("Seed") != std::string::npos;
    }
};

class NumberItemTest : public ToolboxTest
{
protected:
    // The group is only prepared here. It enters the toolbox in Show, after the test has added its
    // rows to it.
    void SetUp() override
    {
        ToolboxTest::SetUp();
        ShowToolbox(500, 300);
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Group");
    }
    // The variance switch lives in the shared metrics and outlasts a test, so it is turned off for
    // the next one.
    void TearDown() override { ToolboxMetrics().m_bVarianceMode = false; }

    // A row bound to the property of the name on the first nObjects objects.
    CStiNumber* AddRow(const char* pName, uint32_t uiType, int nObjects = 2,
                       const std::function<void(ZelProperty*)>& setUp = nullptr)
    {
        // Creates the property on each of the first nObjects objects, at most the three the
        // fixture has. The optional setUp runs before the row receives the properties, so a range
        // or option list is in place when the row first sees them.
        std::vector<ZelProperty*> properties;
        for (int i = 0; i < nObjects; ++i)
        {
            ZelProperty* pProperty = m_objects[i].CreateProperty(pName, uiType, true);
            if (setUp)
                setUp(pProperty);
            properties.push_back(pProperty);
        }
        CStiNumber* pRow = m_toolbox.TakeItem<CStiNumber>();
        // The label is the part after the last colon: "Group:Size" becomes "Size".
        pRow->SetLabel(QString(pName).section(':', -1));
        pRow->SetProperties(properties);
        m_pGroup->AddChild(pRow);
        return pRow;
    }
    void Show()
    {
        m_toolbox.AddItem(m_pGroup);
        Paint();
    }
    ZelProperty* Property(int nObject, const char* pName) { return m_objects[nObject].FindProperty(pName); }
    template <class W> W* Lent(const char* pObjectName = "") const
    {
        // Looks only at direct children of the viewport, which leaves out parts inside other
        // widgets such as a spin box's line edit. Hidden widgets are passed over, and null means
        // that none of the kind is on show.
        for (W* pWidget : m_toolbox.viewport()->findChildren<W*>(pObjectName, Qt::FindDirectChildrenOnly))
            if (pWidget->isVisible())
                return pWidget;
        return nullptr;
    }
    static void Drag(QWidget* pWidget, int nFromX, int nToX)
    {
        // Presses, moves once and releases at half the widget's height, so the whole distance
        // arrives in one move event.
        const int nY = pWidget->height() / 2;
        auto send = [pWidget, nY](QEvent::Type eType, int nX, Qt::MouseButtons buttons) {
            QMouseEvent event(eType, QPointF(nX, nY), pWidget->mapToGlobal(QPointF(nX, nY)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(pWidget, &event);
        };
        send(QEvent::MouseButtonPress, nFromX, Qt::LeftButton);
        send(QEvent::MouseMove, nToX, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, nToX, Qt::NoButton);
    }

    SeededObject m_objects[3] = {SeededObject("A"), SeededObject("B"), SeededObject("C")};
    CStiProperty* m_pGroup = nullptr;
};

void SetRange(ZelProperty* pProperty)
{
    // A clamp from 0 to 10. For a real it brings a slider into the row, while an integer keeps the
    // thumb wheel.
    pProperty->SetClamp(0.0f, 10.0f);
}

void SetThreeOptions(ZelProperty* pProperty)
{
    pProperty->SetOptions({"Zero", "One", "Two"}, {0, 1, 2});
}

TEST_F(NumberItemTest, TheWidgetsFollowOptionsSeedsAndRanges)
{
    const struct
    {
        const char* pName;
        uint32_t uiType;
        void (*setUp)(ZelProperty*);
        const char* pMainClass;
        // Object name or class name of the one extra widget beside the main one; null if there
        // must be none. The first two cases have the same type and options and differ in name
        // alone, which is what brings the mask label.
        const char* pCompanion;
    } aCases[] = {
        {"Group:Mode", ZEL_TYPE_INTEGER, SetThreeOptions, "QComboBox", nullptr},
        {"Masks:Mask", ZEL_TYPE_INTEGER, SetThreeOptions, "QComboBox", "MaskLabel"},
        {"Group:Seed", ZEL_TYPE_INTEGER, nullptr, "CDoubleSpinBox", "RandomizeButton"},
        {"Group:Size", ZEL_TYPE_REAL, SetRange, "CDoubleSpinBox", "QSlider"},
        {"Group:Count", ZEL_TYPE_INTEGER, SetRange, "CDoubleSpinBox", "CThumbWheel"},
        {"Group:Free", ZEL_TYPE_REAL, nullptr, "CDoubleSpinBox", "CThumbWheel"},
    };
    for (const auto& c : aCases)
    {
        // Starts over with an empty toolbox and a new group, so widgets of the previous case are
        // not counted as companions of this row.
        m_toolbox.Clear();
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Group");
        CStiNumber* pRow = AddRow(c.pName, c.uiType, 1, c.setUp);
        Show();
        ASSERT_NE(pRow->GetGroupButton(), nullptr) << c.pName;
        EXPECT_STREQ(pRow->GetGroupButton()->metaObject()->className(), c.pMainClass) << c.pName;
        // Option lists ignore the wheel, so the toolbox scrolls instead.
        if (QString(c.pMainClass) == "QComboBox")
        {
            EXPECT_NE(dynamic_cast<CNoWheelComboBox*>(pRow->GetGroupButton()), nullptr) << c.pName;
        }
        int nCompanions = 0;
        for (QWidget* pWidget : m_toolbox.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        {
            // What remains after leaving out hidden widgets, the row's main widget and the group's
            // own two buttons is a companion.
            if (!pWidget->isVisible() || pWidget == pRow->GetGroupButton() || pWidget == m_pGroup->GetGroupButton() ||
                pWidget == m_pGroup->GetHelpButton())
                continue;
            ++nCompanions;
            if (c.pCompanion != nullptr)
            {
                EXPECT_TRUE(pWidget->objectName() == c.pCompanion ||
                            pWidget->metaObject()->className() == QString(c.pCompanion))
                    << c.pName;
            }
        }
        EXPECT_EQ(nCompanions, c.pCompanion != nullptr ? 1 : 0) << c.pName;
    }
}

TEST_F(NumberItemTest, ASliderShowsABoundedReal)
{
    AddRow("Group:Size", ZEL_TYPE_REAL, 1, SetRange);
    Property(0, "Group:Size")->SetFloat(2.5);
    Show();
    QSlider* pSlider = Lent<QSlider>();
    ASSERT_NE(pSlider, nullptr);
    // A QSlider holds integers, so the value is scaled: 2.5 is a quarter of the range 0 to 10 and
    // gives 250. The tooltip carries the unscaled number.
    EXPECT_EQ(pSlider->value(), 250);
    EXPECT_EQ(pSlider->toolTip(), "2.5");
}

TEST_F(NumberItemTest, TheWheelStepsIntegersByRibsAndRealsByPixels)
{
    const struct
    {
        uint32_t uiType;
        int nPixels;
        bool bShift;
        // A real moves by 0.01 per pixel, so 35 pixels give 0.35, and ten times as much with
        // Shift. An integer moves in whole steps, two of them over 45 pixels.
        double dChange;
    } aCases[] = {{ZEL_TYPE_INTEGER, 45, false, 2.0}, {ZEL_TYPE_REAL, 35, false, 0.35}, {ZEL_TYPE_REAL, 35, true, 3.5}};
    int nRow = 0;
    for (const auto& c : aCases)
    {
        m_toolbox.Clear();
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Group");
        // The objects live through all three cases and keep the properties made earlier, so a new
        // name gives each case one that has not been moved yet.
        const std::string strName = "Group:Value" + std::to_string(nRow++);
        AddRow(strName.c_str(), c.uiType);
        Show();
        // Shift is taken from the application's state; the events that Drag sends carry no
        // modifier.
        m_app.m_bShiftDown = c.bShift;
        CThumbWheel* pWheel = Lent<CThumbWheel>();
        ASSERT_NE(pWheel, nullptr);
        Drag(pWheel, 5, 5 + c.nPixels);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(Property(i, strName.c_str())->GetFloat(), c.dChange, 1e-5) << strName;
        EXPECT_EQ(m_app.UndoPushesOf("property change").size(), 2u) << strName;
        // Without this the next case would count these two pushes as well.
        m_app.ClearRecords();
    }
}

TEST_F(NumberItemTest, MixedValuesShowTheFirstOnADarkerFieldAndTypingSetsAll)
{
    CStiNumber* pRow = AddRow("Group:Value", ZEL_TYPE_INTEGER, 3);
    Property(0, "Group:Value")->SetInt(1);
    Property(1, "Group:Value")->SetInt(1);
    Property(2, "Group:Value")->SetInt(2);
    Show();
    auto* pSpin = static_cast<CDoubleSpinBox*>(pRow->GetGroupButton());
    // The values are 1, 1 and 2; the field shows that of the first object and signals the
    // difference by its background.
    EXPECT_EQ(pSpin->value(), 1.0);
    // The expected colour is computed from the toolbox's palette, so the test holds under any
    // colour scheme.
    const QColor cDark = m_toolbox.palette().color(QPalette::Disabled, QPalette::Window).darker(110);
    EXPECT_EQ(pSpin->styleSheet(),
              QString("background-color:rgb(%1,%2,%3);").arg(cDark.red()).arg(cDark.green()).arg(cDark.blue()));

    pSpin->setFocus();
    // The typed digit has to replace the shown 1; without the selection it would be added to the
    // text. Return then commits the entry to the three objects.
    pSpin->selectAll();
    QTest::keyClicks(pSpin, "5");
    QTest::keyClick(pSpin, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Property(i, "Group:Value")->GetInt(), 5);
    EXPECT_EQ(m_app.UndoPushesOf("property change").size(), 3u);
}

TEST_F(NumberItemTest, ASpinGestureRecordsOncePerObjectAtItsStart)
{
    CStiNumber* pRow = AddRow("Group:Value", ZEL_TYPE_REAL);
    Show();
    QWidget* pSpin = pRow->GetGroupButton();
    const QPoint centre = pSpin->rect().center();
    auto send = [pSpin](QEvent::Type eType, QPoint point, Qt::MouseButtons buttons) {
        QMouseEvent event(eType, QPointF(point), pSpin->mapToGlobal(QPointF(point)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pSpin, &event);
    };
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(QEvent::MouseMove, centre - QPoint(0, 10), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    // Ten moves of 10 pixels up at step 0.001: 0.001 each.
    EXPECT_NEAR(Property(0, "Group:Value")->GetFloat(), 0.01, 1e-6);
    EXPECT_NEAR(Property(1, "Group:Value")->GetFloat(), 0.01, 1e-6);
    // Compares the full list, so it also fixes the order of the pushes: the objects in the order
    // they were bound, once each despite ten moves.
    EXPECT_EQ(m_app.UndoPushesOf("property change"), (std::vector<ZelPropertyContainer*>{&m_objects[0], &m_objects[1]}));
}

TEST_F(NumberItemTest, ANodeOffsetOtherThanZeroIsColoured)
{
    // Listing the object among the host's nodes is what makes its offset a node offset.
    m_host.m_nodes = {&m_objects[0]};
    CStiNumber* pRow = AddRow("Group:Offset", ZEL_TYPE_REAL, 1);
    Show();
    EXPECT_EQ(pRow->GetGroupButton()->styleSheet(), "");
    Property(0, "Group:Offset")->SetFloat(0.5);
    // The value was set on the property directly, so a new layout is needed for the row to pick up
    // its colour.
    m_toolbox.Relayout();
    EXPECT_EQ(pRow->GetGroupButton()->styleSheet(), "background-color:rgb(86,96,90);");
}

TEST_F(NumberItemTest, AssetListsEndWithTheirImportEntryAndACancelledImportChangesNothing)
{
    const struct
    {
        // The name decides about the extra entry: two properties called "Geometry" differ in the
        // part before the colon, and just the one under "Mesh" gets it. The entry's data is
        // negative and so cannot equal one of the option values 0 to 2.
        const char* pName;
        const char* pEntry;
        int nData;
    } aCases[] = {{"Leaf:Material", "----Import new material----", -100},
                  {"Mesh:Geometry", "----Import new mesh----", -200},
                  {"Generation:Geometry", nullptr, 0}};
    for (const auto& c : aCases)
    {
        m_toolbox.Clear();
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Group");
        CStiNumber* pRow = AddRow(c.pName, ZEL_TYPE_INTEGER, 1, SetThreeOptions);
        Property(0, c.pName)->SetInt(1);
        Show();
        auto* pCombo = static_cast<QComboBox*>(pRow->GetGroupButton());
        EXPECT_EQ(pCombo->count(), c.pEntry != nullptr ? 4 : 3) << c.pName;
        if (c.pEntry == nullptr)
            continue;
        EXPECT_EQ(pCombo->itemText(3), c.pEntry);
        EXPECT_EQ(pCombo->itemData(3).toInt(), c.nData);
        m_app.ClearRecords();
        // Index 3 is the import entry, right after the three options. The host imports nothing
        // here, so the value must stay 1 with no undo push, yet a rebuild of the bar is still
        // requested.
        pCombo->setCurrentIndex(3);
        EXPECT_EQ(Property(0, c.pName)->GetInt(), 1) << c.pName;
        ASSERT_EQ(m_app.PropertyBarRefreshes().size(), 1u);
        EXPECT_TRUE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
        EXPECT_TRUE(m_app.UndoPushes().empty());
    }
    // The third case has no import entry and leaves the loop early, which makes two imports for
    // three cases.
    EXPECT_EQ(m_host.m_nImports, 2);
}

TEST_F(NumberItemTest, AnImportThatAddsAnAssetSelectsIt)
{
    m_host.m_materials = {4, 9};
    // The new id 12 is not among the row's options 0 to 2, so the stored value must come from the
    // import and not from the list. Both bound objects receive it.
    m_host.m_nImportedId = 12;
    CStiNumber* pRow = AddRow("Leaf:Material", ZEL_TYPE_INTEGER, 2, SetThreeOptions);
    Show();
    static_cast<QComboBox*>(pRow->GetGroupButton())->setCurrentIndex(3);
    EXPECT_EQ(Property(0, "Leaf:Material")->GetInt(), 12);
    EXPECT_EQ(Property(1, "Leaf:Material")->GetInt(), 12);
}

TEST_F(NumberItemTest, TheMaskLabelShowsTheChosenMask)
{
    AddRow("Masks:Mask", ZEL_TYPE_INTEGER, 1, SetThreeOptions);
    Show();
    QPushButton* pLabel = Lent<QPushButton>("MaskLabel");
    ASSERT_NE(pLabel, nullptr);
    QTest::mouseClick(pLabel, Qt::LeftButton);
    // A mask value of 0 has nothing to show, so the click does not reach the host.
    EXPECT_TRUE(m_host.m_vShownAssets.empty());
    Property(0, "Masks:Mask")->SetInt(2);
    QTest::mouseClick(pLabel, Qt::LeftButton);
    // The second number of the pair is the property's value. It was changed without a new layout,
    // so the label has to look it up when clicked.
    EXPECT_EQ(m_host.m_vShownAssets, (std::vector<std::pair<int, int>>{{5, 2}}));
}

TEST_F(NumberItemTest, RandomizeGivesEveryObjectOneSeed)
{
    AddRow("Group:Seed", ZEL_TYPE_INTEGER);
    Show();
    QPushButton* pRandomize = Lent<QPushButton>("RandomizeButton");
    ASSERT_NE(pRandomize, nullptr);
    QTest::mouseClick(pRandomize, Qt::LeftButton);
    // The seed is random, so the test compares the two objects with each other instead of with a
    // number. Separate draws per object would almost certainly differ.
    EXPECT_EQ(Property(0, "Group:Seed")->GetInt(), Property(1, "Group:Seed")->GetInt());
    EXPECT_EQ(m_app.UndoPushesOf("randomize").size(), 2u);
}

TEST_F(NumberItemTest, DoubleClickingTheLabelCyclesTheOptions)
{
    CStiNumber* pRow = AddRow("Group:Mode", ZEL_TYPE_INTEGER, 1, SetThreeOptions);
    Show();
    std::vector<int> values;
    for (int i = 0; i < 3; ++i)
    {
        // Aims 5 pixels inside the right end of the label column at the row's middle, on the
        // viewport itself and not on the combo box.
        const QPoint label(ToolboxMetrics().m_nLabelWidth - 5, pRow->GetRowRect().center().y());
        QTest::mouseDClick(m_toolbox.viewport(), Qt::LeftButton, Qt::NoModifier, label);
        values.push_back(Property(0, "Group:Mode")->GetInt());
        m_toolbox.Relayout();
    }
    // From the initial 0 the value steps to 1 and 2, then wraps round to 0.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 0}));
}

TEST_F(NumberItemTest, TheCompilerHasNoSliderNoWheelAndNoImport)
{
    // Set before the rows are built and laid out, since the program decides which widgets they
    // take.
    m_host.m_eProgram = CEditorHost::EProgram::Compiler;
    CStiNumber* pSize = AddRow("Group:Size", ZEL_TYPE_REAL, 1, SetRange);
    CStiNumber* pMaterial = AddRow("Leaf:Material", ZEL_TYPE_INTEGER, 1, SetThreeOptions);
    Show();
    // The same bounded real has a slider in the other program, and the same material list has a
    // fourth entry for the import.
    EXPECT_EQ(Lent<QSlider>(), nullptr);
    EXPECT_EQ(Lent<CThumbWheel>(), nullptr);
    EXPECT_EQ(static_cast<QComboBox*>(pMaterial->GetGroupButton())->count(), 3);
    EXPECT_EQ(pSize->GetGroupButton()->geometry().left(), ToolboxMetrics().m_nLabelWidth + 5);
}

// A placed object of the Compiler's scene.
class PlacedObject : public ZelTransform
{
public:
    // The properties are made in the constructor so that the test can fetch the one for TRANS_X
    // right away.
    PlacedObject() { CreateTransformProperties(true, false, false); }
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "PlacedObject"; }
};

TEST_F(NumberItemTest, TheCompilerMarksAnEditedTransformsMatrixOutOfDate)
{
    m_host.m_eProgram = CEditorHost::EProgram::Compiler;
    PlacedObject placed;
    ZelMatrix4 matrix;
    // Called for its side effect: it brings the matrix up to date, so the flag found set at the
    // end can only come from the edit.
    placed.GetMatrix(matrix);
    ASSERT_FALSE(placed.IsMatrixDirty());
    CStiNumber* pRow = m_toolbox.TakeItem<CStiNumber>();
    pRow->SetLabel("X");
    pRow->SetProperties({placed.GetTransformProperty(ZelTransform::TRANS_X)});
    m_pGroup->AddChild(pRow);
    Show();
    auto* pSpin = static_cast<CDoubleSpinBox*>(pRow->GetGroupButton());
    pSpin->setFocus();
    pSpin->selectAll();
    QTest::keyClicks(pSpin, "3");
    QTest::keyClick(pSpin, Qt::Key_Return);
    EXPECT_FLOAT_EQ(placed.GetTranslation().x, 3.0f);
    EXPECT_TRUE(placed.IsMatrixDirty());
    // The Compiler's field edit asks for no property bar refresh.
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
}

} // namespace
