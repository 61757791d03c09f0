// Pictures of the picker's pages, a disabled wheel, a translucent colour
// button, a toolbox with stacked group headers, curve buttons, a curve
// row in value and in variance mode, the curve editor and the property bar,
// compared with stored PNGs under tests/data/editor_ui with a
// per-channel tolerance. After a deliberate change of their look, rewrite
// them under the test display with
//   VERDAXION_REWRITE_BASELINES=1 tests/editor_ui_tests --gtest_filter='ScreenshotBaseline*'
// and look at every rewritten file before committing it.

#include "BarTestObject.h"
#include "CColorButton.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CMiniColorDialog.h"
#include "CSplineButton.h"
#include "CSplineProperty.h"
#include "CStiSpline.h"
#include "ToolboxMetrics.h"
#include "ZelMultiProperty.h"
#include "TestPropertyContainer.h"
#include "EditorUiFixture.h"
#include "ToolboxFixture.h"
#include "ScreenshotBaseline.h"
#include "gl/CBezierSplineEditor.h"
#include "gl/CColorWheel.h"

#include <QAction>
#include <QImage>
#include <QTest>

namespace
{

void ExpectMatchesBaseline(const QImage& image, const char* pName)
{
    ::ExpectMatchesBaseline(image, "editor_ui", pName);
}

using ScreenshotBaselineTest = EditorUiTest;

TEST_F(ScreenshotBaselineTest, PickerPages)
{
    CMiniColorDialog picker;
    picker.SetColor(QColor(200, 80, 40, 160));
    const char* const apNames[3] = {"picker_wheel", "picker_bars", "picker_numbers"};
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    for (int nPage = 0; nPage < 3; ++nPage)
    {
        picker.GetTypeAction(nPage)->trigger();
        picker.resize(nPage == 0 ? 200 : 330, nPage == 0 ? 140 : 120);
        QTest::qWait(100);
        ExpectMatchesBaseline(picker.grab().toImage(), apNames[nPage]);
    }
}

TEST_F(ScreenshotBaselineTest, DisabledWheel)
{
    CColorWheel wheel;
    wheel.resize(120, 120);
    wheel.SetColor(QColor(128, 128, 128));
    wheel.setEnabled(false);
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    // A grey's square is turned to 45 degrees.
    ExpectMatchesBaseline(wheel.grabFramebuffer(), "wheel_disabled");
}

TEST_F(ScreenshotBaselineTest, ColourButtonAtHalfAlpha)
{
    CColorButton button(nullptr, QColor(0, 0, 255, 128));
    button.resize(60, 25);
    ExpectMatchesBaseline(button.grab().toImage(), "color_button_alpha128");
}

// Parent curve of preset 5 (level 1: badge "2"), profile curves of preset 9
// in the plain, alternative and distribution colours, a profile rising to
// 1.5 (drawn scaled to fit), and a disabled parent button.
TEST_F(ScreenshotBaselineTest, CurveButtons)
{
    TestPropertyContainer object;
    const struct
    {
        int nWhich;
        int nPreset;
        uint8_t uiFlagsA;
        uint8_t uiFlagsB;
        bool bEnabled;
    } aButtons[] = {
        {CSplineButton::ParentCurve, 5, 0, 0, true},
        {CSplineButton::ProfileCurve, 9, 0, 0, true},
        {CSplineButton::ProfileCurve, 9, 0, CSplineProperty::kProfileAltColor, true},
        {CSplineButton::ProfileCurve, 9, CSplineProperty::kProfileIsDistribution, 0, true},
        {CSplineButton::ProfileCurve, -1, 0, 0, true},
        {CSplineButton::ParentCurve, 5, 0, 0, false},
    };
    QWidget strip;
    strip.resize(6 * 64, 22);
    int nButton = 0;
    for (const auto& b : aButtons)
    {
        auto* pCurve = new CSplineProperty(std::to_string(nButton).c_str(), &object);
        object.AddProperty(pCurve);
        pCurve->SetAllFlags(pCurve->GetFlagsA() | b.uiFlagsA, pCurve->GetFlagsB() | b.uiFlagsB);
        ZelBezierSpline* pSpline = b.nWhich == CSplineButton::ParentCurve ? pCurve->EnableParentSpline()
                                                                          : pCurve->EnableProfileSpline();
        if (b.nPreset > 0)
            pSpline->SetPreset(b.nPreset);
        else
        {
            pSpline->Clear();
            pSpline->AddPoint(0.0f, 0.2f, 1.0f, 0.0f, 0.3f);
            pSpline->AddPoint(1.0f, 1.5f, 1.0f, 0.0f, 0.3f);
        }
        pCurve->SetParentLevel(b.nWhich == CSplineButton::ParentCurve ? 1 : 0);
        auto* pButton = new CSplineButton(&strip);
        pButton->setGeometry(nButton * 64, 0, 60, 22);
        pButton->setEnabled(b.bEnabled);
        pButton->SetProperties({pCurve}, b.nWhich, false);
        ++nButton;
    }
    ExpectMatchesBaseline(strip.grab().toImage(), "curve_buttons");
}

// The round preset's parent curve with its middle point selected: highlight,
// both handles with their line, shadows and the variance band around it.
TEST_F(ScreenshotBaselineTest, CurveEditorWithSelectionAndVarianceBand)
{
    TestPropertyContainer object;
    auto* pCurve = new CSplineProperty("Length", &object);
    object.AddProperty(pCurve);
    pCurve->SetAllFlags(CSplineProperty::kHasValue | CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve,
                        0);
    pCurve->SetCurveValue(2.0f);
    pCurve->SetVariance(0.2f);
    pCurve->EnableParentSpline()->SetPreset(9);
    CBezierSplineEditor editor;
    editor.resize(300, 200);
    editor.SetSplineProperty(pCurve, false);
    editor.RebuildKnots();
    editor.SetDisabled(false);
    editor.Model().Knots()[1].point.selected = true;
    editor.FrameView(false);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ExpectMatchesBaseline(editor.grabFramebuffer(), "curve_editor_round");
}

using ScreenshotBaselineToolboxTest = ToolboxTest;

TEST_F(ScreenshotBaselineToolboxTest, TwoStackedHeadersWithShadow)
{
    ShowToolbox(260, 200);
    AddRowGroup("Alpha", 10);
    AddRowGroup("Beta", 10);
    AddRowGroup("Gamma", 10);
    Paint();
    // Alpha and Beta stacked at the top, Beta's rows 50 pixels under it.
    ScrollTo(275);
    ExpectMatchesBaseline(m_toolbox.grab().toImage(), "toolbox_stacked_headers");
}

TEST_F(ScreenshotBaselineToolboxTest, CurveRowInValueAndVarianceMode)
{
    ShowToolbox(400, 100);
    TestPropertyContainer object;
    auto* pCurve = new CSplineProperty("Shape:Length", &object);
    object.AddProperty(pCurve);
    pCurve->SetAllFlags(CSplineProperty::kHasValue | CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve |
                            CSplineProperty::kHasProfileCurve,
                        0);
    pCurve->SetValueClamp(0.0f, 10.0f);
    pCurve->SetCurveValue(2.5f);
    pCurve->SetVariance(0.25f);
    pCurve->EnableParentSpline()->SetPreset(5);
    pCurve->EnableProfileSpline()->SetPreset(9);
    CStiProperty* pGroup = m_toolbox.TakeItem<CStiProperty>();
    pGroup->SetLabel("Shape");
    CStiSpline* pRow = m_toolbox.TakeItem<CStiSpline>();
    pRow->SetLabel("Length");
    pRow->SetProperties({pCurve});
    pGroup->AddChild(pRow);
    m_toolbox.AddItem(pGroup);
    Paint();
    ExpectMatchesBaseline(m_toolbox.grab().toImage(), "curve_row_value");
    ToolboxMetrics().m_bVarianceMode = true;
    m_toolbox.Relayout();
    Paint();
    ExpectMatchesBaseline(m_toolbox.grab().toImage(), "curve_row_variance");
    ToolboxMetrics().m_bVarianceMode = false;
}

} // namespace

namespace
{

// The Modeler's bar on one object with filter tabs, a curve row, a table of
// two rows and a colour row.
TEST_F(ScreenshotBaselineTest, PropertyBarWithTabsCurveTableAndColour)
{
    RecordingEditorHost host;
    BarTestObject object("Trunk", "SpineGenerator");
    object.m_vTabs = {{"Spine", "Shape:", ""}, {"Look", "Look:", ""}};
    auto* pCurve = new CSplineProperty("Shape:Length", &object);
    object.AddProperty(pCurve);
    pCurve->SetAllFlags(CSplineProperty::kHasValue | CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve |
                            CSplineProperty::kHasProfileCurve,
                        0);
    pCurve->SetValueClamp(0.0f, 10.0f);
    pCurve->SetCurveValue(2.5f);
    pCurve->EnableParentSpline()->SetPreset(5);
    pCurve->EnableProfileSpline()->SetPreset(9);
    ZelMultiProperty* pTable = object.CreateListProperty("Shape:Offsets", ZEL_TYPE_REAL, true);
    pTable->AddRow()->SetFloat(0.5);
    pTable->AddRow()->SetFloat(1.5);
    object.CreateProperty("Look:Tint", ZEL_TYPE_COLOR, true)->SetColor(0xFF3080E0u);
    object.CreateProperty("Look:Visible", ZEL_TYPE_BOOLEAN, true)->SetBool(true);

    CPropertyBar bar;
    bar.resize(360, 300);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.SetSelection({&object}, false);
    QTest::qWait(50);
    bar.GetToolbox()->viewport()->repaint();
    ExpectMatchesBaseline(bar.grab().toImage(), "property_bar");
}

} // namespace
