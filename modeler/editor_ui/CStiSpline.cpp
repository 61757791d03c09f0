/*
 * Builds one property bar row that edits one or more curve properties at once. PlaceWidgets drives
 * it: it creates the widgets on first use, loads them through ShowValues and lays them out with
 * SetGeometry, while m_bUpdating keeps the widgets' own signals from writing back. User edits come
 * in through the slots, which store to the selected curves. The first property decides which
 * widgets exist and what they show; the others are compared with it to mark mixed values.
 * StartSpin and EndSpin bracket a drag so that it needs one undo entry per property.
 */
#include "CStiSpline.h"

#include "AppDataPath.h"

#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CScrollableToolbox.h"
#include "CSplineButton.h"
#include "CSplineProperty.h"
#include "CThumbWheel.h"
#include "ToolboxMetrics.h"
#include "ZelSysApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace
{
// The largest finite float, written as a double. A field held within it stays finite when
// EditingFinished narrows its number to float.
constexpr double kFloatLimit = 3.4028234663852886e38;
// The variance mark comes from the application's data folder, wherever the
// program was started from (a relative url would follow the working folder).
QString VarianceIconStyle()
{
    return "background-image:url('" + AppDataPath("Property Bar/VarianceIcon.png") +
           "') center left; background-repeat:no-repeat; padding-left:9px;";
}

// Gives a style sheet fragment closed with a semicolon, so that further rules can be appended to
// it. The colour's alpha is dropped.
QString Background(const QColor& cColor)
{
    return QString("background-color:rgb(%1,%2,%3);").arg(cColor.red()).arg(cColor.green()).arg(cColor.blue());
}

// Polygons of the same length whose coordinates differ by 0.001 in all.
bool SameCurve(const ZelBezierSpline& a, const ZelBezierSpline& b)
{
    const std::vector<ZelBezierPoint>& pa = a.GetPolygon();
    const std::vector<ZelBezierPoint>& pb = b.GetPolygon();
    if (pa.size() != pb.size())
        return false;
    // The differences of all points add up before the test, so many small shifts count as a
    // change: three points each 0.0005 off in x give 0.0015, and the curves differ.
    double dSum = 0.0;
    for (size_t i = 0; i < pa.size(); ++i)
        dSum += std::fabs(pa[i].x - pb[i].x) + std::fabs(pa[i].y - pb[i].y);
    return dSum <= 0.001;
}
} // namespace

// Makes the row ready for another use. The widget pointers are dropped, not deleted, and the
// cleared m_bCreated has the next PlaceWidgets call CreateWidgets anew. A new widget member must
// be cleared here as well, or the row would go on using its former widget.
void CStiSpline::Reset()
{
    m_pwParent = nullptr;
    m_pwProfile = nullptr;
    m_pwSlider = nullptr;
    m_pwWheel = nullptr;
    m_pwVariance = nullptr;
    m_pwEnable = nullptr;
    m_pwEnabledCombo = nullptr;
    m_pwNameLink = nullptr;
    m_bCreated = false;
    m_bFocusField = false;
    CStiProperty::Reset();
}

// Null when the row has no property or its first one is not a curve. PlaceWidgets leaves on null
// before it creates, fills or lays out anything, which is why those methods use the result
// unchecked.
CSplineProperty* CStiSpline::FirstCurve() const
{
    return m_vProperties.empty() ? nullptr : dynamic_cast<CSplineProperty*>(m_vProperties.front());
}

// Keeps the order of m_vProperties and leaves out whatever is not a curve. A non-null FirstCurve
// is therefore element 0 here, which lets ShowValues compare from index 1.
std::vector<CSplineProperty*> CStiSpline::Curves() const
{
    std::vector<CSplineProperty*> curves;
    for (ZelProperty* pProperty : m_vProperties)
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
            curves.push_back(pCurve);
    return curves;
}

// Adds the optional widgets that exist to those of the base class. PlaceWidgets shows and hides by
// this list, so a widget left out of it would stay on screen when the row is hidden.
std::vector<QWidget*> CStiSpline::GetRowWidgets() const
{
    std::vector<QWidget*> widgets = CStiProperty::GetRowWidgets();
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pwSlider), static_cast<QWidget*>(m_pwWheel),
                             static_cast<QWidget*>(m_pwVariance), static_cast<QWidget*>(m_pwParent),
                             static_cast<QWidget*>(m_pwProfile), static_cast<QWidget*>(m_pwEnable),
                             static_cast<QWidget*>(m_pwEnabledCombo), static_cast<QWidget*>(m_pwNameLink)})
        if (pWidget != nullptr)
            widgets.push_back(pWidget);
    return widgets;
}

// Variance mode turns the field to the variance only if the curve has one. A curve with a value
// alone edits the value in either mode, one with a variance alone edits the variance in either
// mode. FirstCurve must not be null.
bool CStiSpline::EditsValue() const
{
    const CSplineProperty* pFirst = FirstCurve();
    const bool bVariance = ToolboxMetrics().m_bVarianceMode;
    return (!bVariance && pFirst->HasFlagsA(CSplineProperty::kHasValue)) ||
           !pFirst->HasFlagsA(CSplineProperty::kHasVariance);
}

// Drops the sign and shortens the number for a narrow button: 0.256 becomes 25.6, then 26 after
// adding a half and truncating, shown as ".26"; 41.7 becomes "42". Zero and anything from 1000 up
// show the plain sign, and ShowValues puts the number itself in the tooltip.
QString CStiSpline::VarianceText(float fVariance)
{
    const double v = std::fabs(fVariance);
    if (v == 0.0 || v >= 1000.0)
        return "+/-";
    if (v < 1.0)
        return QString::asprintf(".%02d", static_cast<int>(v * 100.0 + 0.5));
    if (v < 10.0)
        return QString::asprintf("%.1f", v);
    return QString::number(static_cast<int>(v + 0.5));
}

// A link label is shown by the flat button that SetGeometry lays over the label area, so painting
// it here would double the text. CreateWidgets makes that button only in its kHasEnable branch, so
// kLabelIsLink relies on that flag too.
void CStiSpline::PaintLabel(QPainter& painter)
{
    const CSplineProperty* pFirst = FirstCurve();
    if (pFirst != nullptr && pFirst->HasFlagsB(CSplineProperty::kLabelIsLink))
        return;
    CStiProperty::PaintLabel(painter);
}

// Takes the widgets the first property's flags ask for and connects them. Positions are left to
// SetGeometry and most contents to ShowValues, which PlaceWidgets forces after a creation.
void CStiSpline::CreateWidgets()
{
    CSplineProperty* pFirst = FirstCurve();
    const bool bValue = pFirst->HasFlagsA(CSplineProperty::kHasValue);
    const bool bVariance = pFirst->HasFlagsA(CSplineProperty::kHasVariance);
    if (bValue || bVariance)
    {
        auto* pSpin = m_pToolbox->TakeWidget<CDoubleSpinBox>(QString());
        // A rounded curve is edited in whole numbers, others in thousandths. The field can
        // therefore show less than the property holds: 0.12345 appears as 0.123.
        if (pFirst->HasFlagsB(CSplineProperty::kRounded))
        {
            pSpin->setDecimals(0);
            pSpin->setSingleStep(1.0);
            pSpin->setRange(-2147483647.0, 2147483647.0);
        }
        else
        {
            pSpin->setDecimals(3);
            pSpin->setSingleStep(0.001);
            pSpin->setRange(-kFloatLimit, kFloatLimit);
        }
        connect(pSpin, &CDoubleSpinBox::editingFinished, this, &CStiSpline::EditingFinished);
        connect(pSpin, &CDoubleSpinBox::valueChanged, this, &CStiSpline::ValueChanged);
        connect(pSpin, &CDoubleSpinBox::StartSpin, this, &CStiSpline::StartSpin);
        connect(pSpin, &CDoubleSpinBox::EndSpin, this, &CStiSpline::EndSpin);
        m_pwMain = pSpin;
        // A slider needs two ends to map its 0 to 1000 onto, so a curve without a range gets the
        // endless thumb wheel. Both report their drags to StartSpin and EndSpin, as the spin box
        // does, so all three share one undo scheme.
        if (HasSliderRange(pFirst))
        {
            m_pwSlider = m_pToolbox->TakeWidget<QSlider>(QString());
            m_pwSlider->setRange(0, 1000);
            m_pwSlider->setOrientation(Qt::Horizontal);
            m_pwSlider->setTracking(true);
            m_pwSlider->setPageStep(250);
            connect(m_pwSlider, &QSlider::valueChanged, this, &CStiSpline::SlotSliderMoved);
            connect(m_pwSlider, &QSlider::sliderPressed, this, &CStiSpline::StartSpin);
            connect(m_pwSlider, &QSlider::sliderReleased, this, &CStiSpline::EndSpin);
        }
        else
        {
            m_pwWheel = m_pToolbox->TakeWidget<CThumbWheel>(QString());
            connect(m_pwWheel, &CThumbWheel::SignalValueChanged, this, &CStiSpline::SlotThumbWheelMoved);
            connect(m_pwWheel, &CThumbWheel::SignalStartSpin, this, &CStiSpline::StartSpin);
            connect(m_pwWheel, &CThumbWheel::SignalEndSpin, this, &CStiSpline::EndSpin);
        }
    }
    // The switch is made only where there are two numbers to switch between. Elsewhere
    // m_pwVariance stays null, and the field stands for a single quantity.
    if (bValue && bVariance)
    {
        m_pwVariance = m_pToolbox->TakeWidget<QPushButton>("VarianceButton");
        connect(m_pwVariance, &QPushButton::clicked, this, &CStiSpline::ValueVariance);
    }
    if (pFirst->HasFlagsA(CSplineProperty::kHasParentCurve))
    {
        m_pwParent = m_pToolbox->TakeWidget<CSplineButton>("CurveButton");
        // The false is a starting value; ShowValues compares the curves and passes the real mixed
        // state.
        m_pwParent->SetProperties(m_vProperties, CSplineButton::ParentCurve, false);
        connect(m_pwParent, &QPushButton::clicked, this, &CStiSpline::ParentCurve);
    }
    if (pFirst->HasFlagsA(CSplineProperty::kHasProfileCurve))
    {
        m_pwProfile = m_pToolbox->TakeWidget<CSplineButton>("CurveButton");
        m_pwProfile->SetProperties(m_vProperties, CSplineButton::ProfileCurve, false);
        connect(m_pwProfile, &QPushButton::clicked, this, &CStiSpline::ProfileCurve);
    }
    if (pFirst->HasFlagsA(CSplineProperty::kHasEnable))
    {
        if (pFirst->HasFlagsB(CSplineProperty::kHasEnabledCombo))
        {
            m_pwEnabledCombo = m_pToolbox->TakeWidget<QComboBox>(QString());
            // A combo that already has entries is not filled again, so the list can't double.
            // Filling comes before the connect because adding to an empty combo moves its index
            // from -1 to 0 and emits currentIndexChanged.
            if (m_pwEnabledCombo->count() == 0)
                m_pwEnabledCombo->addItems({"Gen", "True", "False"});
            connect(m_pwEnabledCombo, &QComboBox::currentIndexChanged, this, &CStiSpline::SlotEnabledComboChanged);
        }
        else
        {
            m_pwEnable = m_pToolbox->TakeWidget<QCheckBox>(QString());
            m_pwEnable->setChecked(pFirst->IsCurveEnabled());
            connect(m_pwEnable, &QCheckBox::toggled, this, &CStiSpline::Enable);
        }
        if (pFirst->HasFlagsB(CSplineProperty::kLabelIsLink))
        {
            m_pwNameLink = m_pToolbox->TakeWidget<QPushButton>(QString());
            m_pwNameLink->setText(m_strLabel);
            m_pwNameLink->setCursor(Qt::PointingHandCursor);
            m_pwNameLink->setFlat(true);
            m_pwNameLink->setToolTip(m_strLabel);
            connect(m_pwNameLink, &QPushButton::clicked, this, &CStiSpline::NameClick);
        }
    }
    m_bCreated = true;
}

// Places the enable control first, then the slider or wheel, the field and the variance button,
// with the thumbnails in the right margin. nLeft moves past the enable control, and the field and
// slider widths follow from it. QRect counts both corner points as inside, so nLeft to nLeft + 15
// is 16 pixels wide. Enabled states are also set here, so a change of mode or of the enable box
// shows only after another pass.
void CStiSpline::SetGeometry()
{
    const SToolboxMetrics& metrics = ToolboxMetrics();
    const CSplineProperty* pFirst = FirstCurve();
    const bool bVarianceMode = metrics.m_bVarianceMode;
    const bool bEnabled = pFirst->IsEnabled();
    int nLeft = metrics.m_nLabelWidth + 5;
    const int nTop = m_rRow.top() + 1;
    const int nRight = m_rRow.right() - metrics.m_nIndentAllowance - metrics.m_nRightMargin;
    const int nBottom = m_rRow.bottom() - 1;
    const bool bCurveOff = m_pwEnable != nullptr && !m_pwEnable->isChecked();
    if (m_pwEnable != nullptr)
    {
        m_pwEnable->setGeometry(QRect(QPoint(nLeft, m_rRow.top() + 3), QPoint(nLeft + 15, m_rRow.bottom() - 3)));
        m_pwEnable->setEnabled(bEnabled && !bVarianceMode);
        nLeft += 18;
    }
    if (m_pwEnabledCombo != nullptr)
    {
        m_pwEnabledCombo->setGeometry(QRect(QPoint(nLeft, m_rRow.top() + 3), QPoint(nLeft + 48, m_rRow.bottom() - 3)));
        m_pwEnabledCombo->setEnabled(bEnabled && !bVarianceMode);
        nLeft += 51;
    }
    if (m_pwNameLink != nullptr)
    {
        const QRect rLink(QPoint(m_rRow.left() - 2, m_rRow.top()), QPoint(metrics.m_nLabelWidth + 2, m_rRow.bottom()));
        m_pwNameLink->setGeometry(rLink);
        m_pwNameLink->setText(ElideLabel(m_strLabel, m_pwNameLink->fontMetrics(), rLink));
    }
    const int nAvailable = nRight - nLeft + 1;
    // The field takes a third of the free width, held between 100 and 140 pixels but no more than
    // there is: 360 gives 120, 600 gives 140, 80 gives 80.
    const int nValueWidth = std::min(std::clamp(nAvailable / 3, 100, 140), nAvailable);
    // With less room than this the slider or wheel is hidden. At the limit, with nLeft 100 and
    // nRight 219, the field width is 100 and the slider runs from 100 to 115, 16 pixels.
    const bool bRoomBeside = nRight - nLeft - 19 >= nValueWidth;
    if (m_pwMain != nullptr)
    {
        QRect rField(QPoint(nLeft, nTop), QPoint(nRight, nBottom));
        if (m_pwSlider != nullptr || m_pwWheel != nullptr)
            rField.setLeft(nRight - nValueWidth);
        // The variance button starts at nRight - 24, which leaves three free pixels after the
        // field.
        if (m_pwVariance != nullptr)
            rField.setRight(nRight - 28);
        m_pwMain->setGeometry(rField);
        // A value without a variance can't be edited in variance mode: the field still shows it,
        // but greyed out.
        const bool bPlainValueInVariance =
            bVarianceMode && m_pwVariance == nullptr && pFirst->HasFlagsA(CSplineProperty::kHasValue);
        m_pwMain->setEnabled(!bCurveOff && bEnabled && !bPlainValueInVariance);
    }
    const bool bSpinEnabled = bEnabled && !bVarianceMode && !bCurveOff;
    if (m_pwSlider != nullptr)
    {
        m_pwSlider->setGeometry(QRect(QPoint(nLeft, nTop), QPoint(nRight - nValueWidth - 4, nBottom)));
        // Overrides the visibility PlaceWidgets gave the slider, so the layout has to run after
        // that step.
        m_pwSlider->setVisible(!bVarianceMode && bRoomBeside && pFirst->HasFlagsA(CSplineProperty::kHasValue));
        m_pwSlider->setEnabled(bSpinEnabled);
    }
    if (m_pwWheel != nullptr)
    {
        m_pwWheel->setGeometry(QRect(QPoint(nLeft, nTop + 3), QPoint(nRight - nValueWidth - 4, nBottom - 2)));
        m_pwWheel->setVisible(!bVarianceMode && bRoomBeside);
        m_pwWheel->setEnabled(bSpinEnabled);
    }
    if (m_pwVariance != nullptr)
    {
        m_pwVariance->setGeometry(QRect(QPoint(nRight - 24, nTop - 1), QPoint(nRight, nBottom + 1)));
        m_pwVariance->setEnabled(!bCurveOff && bEnabled);
    }
    // Each thumbnail gets about half of the right margin. With a margin of 60 the first is 27
    // pixels wide and the second starts 29 further on, leaving a gap of 2. The shift happens only
    // if there is a parent button, so a lone profile button takes the first place.
    const int nCurveLeft = m_pwMain != nullptr ? nRight + 3 : metrics.m_nLabelWidth + 5;
    QRect rCurve(QPoint(nCurveLeft, m_rRow.top() + 2), QPoint(nCurveLeft + metrics.m_nRightMargin / 2 - 4, m_rRow.bottom() - 1));
    if (m_pwParent != nullptr)
    {
        m_pwParent->setGeometry(rCurve);
        m_pwParent->setEnabled(bSpinEnabled);
        rCurve.translate(metrics.m_nRightMargin / 2 - 1, 0);
    }
    if (m_pwProfile != nullptr)
    {
        m_pwProfile->setGeometry(rCurve);
        m_pwProfile->setEnabled(bSpinEnabled);
    }
    // Puts the row's widgets beneath their siblings, so whatever overlaps them stays on top.
    for (QWidget* pWidget : GetRowWidgets())
        pWidget->lower();
}

// Loads the first curve's state into the widgets and marks by colour where the others differ. It
// must run with m_bUpdating set, as it does from PlaceWidgets; otherwise a changed check box would
// reach Enable and write the first curve's state to the whole selection.
void CStiSpline::ShowValues()
{
    CSplineProperty* pFirst = FirstCurve();
    const std::vector<CSplineProperty*> curves = Curves();
    const bool bValue = pFirst->HasFlagsA(CSplineProperty::kHasValue);
    const bool bVarianceField = pFirst->HasFlagsA(CSplineProperty::kHasVariance);
    bool bValuesMixed = false;
    bool bVariancesMixed = false;
    bool bParentsMixed = false;
    bool bProfilesMixed = false;
    // Numbers are compared exactly, curves with the tolerance of SameCurve. The first curve's
    // flags decide what is compared, which takes for granted that the others have the same parts.
    for (size_t i = 1; i < curves.size(); ++i)
    {
        bValuesMixed |= bValue && curves[i]->GetCurveValue() != pFirst->GetCurveValue();
        bVariancesMixed |= bVarianceField && curves[i]->GetVariance() != pFirst->GetVariance();
        if (pFirst->HasFlagsA(CSplineProperty::kHasParentCurve))
            bParentsMixed |= !SameCurve(*pFirst->EnableParentSpline(), *curves[i]->EnableParentSpline());
        if (pFirst->HasFlagsA(CSplineProperty::kHasProfileCurve))
            bProfilesMixed |= !SameCurve(*pFirst->EnableProfileSpline(), *curves[i]->EnableProfileSpline());
    }
    const QString strMixed = Background(m_pToolbox->palette().color(QPalette::Disabled, QPalette::Window).darker(110));
    const QString strNode = Background(QColor(86, 96, 90));
    const QString strMixedVariance = Background(QColor(80, 110, 105));
    const QString strMixedValue = Background(QColor(210, 210, 210));
    const ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    const bool bNode = pModeler != nullptr && pModeler->IsNode(pFirst->GetContainer());
    const bool bVarianceMode = ToolboxMetrics().m_bVarianceMode;
    auto* pSpin = qobject_cast<CDoubleSpinBox*>(m_pwMain);
    if (pSpin != nullptr && EditsValue())
    {
        if (!bVarianceMode && m_pwSlider != nullptr)
            UpdateSliderFromValue(pFirst, m_pwSlider);
        pSpin->setValue(pFirst->GetCurveValue());
        // A mixed selection outranks the node tint, and the empty style clears what an earlier
        // pass left.
        pSpin->setStyleSheet(bValuesMixed ? strMixed : (bNode && pFirst->GetCurveValue() != 0.0f ? strNode : QString()));
        if (m_pwVariance != nullptr && !bVarianceMode)
        {
            m_pwVariance->setText(VarianceText(pFirst->GetVariance()));
            m_pwVariance->setStyleSheet(
                (bVariancesMixed ? strMixedVariance : (pFirst->GetVariance() != 0.0f ? strNode : QString())) +
                "font-size:7.5pt;");
            m_pwVariance->setToolTip(QString::number(pFirst->GetVariance(), 'g', 6));
        }
    }
    else if (pSpin != nullptr)
    {
        pSpin->setValue(pFirst->GetVariance());
        const QString strStyle =
            bVariancesMixed ? strMixedVariance : (bValue && pFirst->GetVariance() != 0.0f ? strNode : QString());
        pSpin->setStyleSheet(strStyle + VarianceIconStyle());
        if (m_pwVariance != nullptr)
        {
            m_pwVariance->setText("#");
            m_pwVariance->setToolTip(QString::number(pFirst->GetCurveValue(), 'g', 6));
            m_pwVariance->setStyleSheet((bValuesMixed ? strMixedValue : QString()) + "font-size:7.5pt;");
        }
    }
    if (m_pwParent != nullptr)
        m_pwParent->SetProperties(m_vProperties, CSplineButton::ParentCurve, bParentsMixed);
    if (m_pwProfile != nullptr)
        m_pwProfile->SetProperties(m_vProperties, CSplineButton::ProfileCurve, bProfilesMixed);
    if (m_pwEnable != nullptr)
        m_pwEnable->setChecked(pFirst->IsCurveEnabled());
    if (m_pwEnabledCombo != nullptr)
    {
        // An index of -1 from an old file means "Gen".
        if (pFirst->GetEnabledCombo() == -1)
            pFirst->SetEnabledCombo(0);
        m_pwEnabledCombo->setCurrentIndex(pFirst->GetEnabledCombo());
    }
}

// Hides the row or brings it on screen. Contents are reloaded only if the caller asks, a refresh
// was missed while hidden, or the widgets are new; the layout is redone on each visible pass. Rows
// with children or a depth below 1 are left to the base class.
void CStiSpline::PlaceWidgets(int nDepth, bool bRefresh)
{
    if (FirstCurve() == nullptr)
        return;
    if (IsHiddenForWidgets())
    {
        for (QWidget* pWidget : GetRowWidgets())
            pWidget->hide();
        // A refresh asked for while the row is hidden is remembered and carried out when it is
        // next shown.
        m_bPendingRefresh = m_bPendingRefresh || bRefresh;
        return;
    }
    const bool bVarianceMode = ToolboxMetrics().m_bVarianceMode;
    // The slider, wheel and combo act on the value or the enabled state, not on the variance, so
    // variance mode hides them.
    for (QWidget* pWidget : GetRowWidgets())
        pWidget->setVisible(!bVarianceMode || (pWidget != m_pwSlider && pWidget != m_pwWheel && pWidget != m_pwEnabledCombo));
    bRefresh = bRefresh || m_bPendingRefresh;
    m_bPendingRefresh = false;
    // Stays set through everything below, so that the slots ignore signals from widgets being
    // filled. Both ways out have to clear it, or the row would take no more edits.
    m_bUpdating = true;
    if (nDepth < 1 || HasChildren())
    {
        CStiProperty::PlaceWidgets(nDepth, bRefresh);
        m_bUpdating = false;
        return;
    }
    if (!m_bCreated)
    {
        CreateWidgets();
        // The loop above ran before these widgets existed, so their visibility is set now.
        for (QWidget* pWidget : GetRowWidgets())
            pWidget->setVisible(!bVarianceMode || (pWidget != m_pwSlider && pWidget != m_pwWheel && pWidget != m_pwEnabledCombo));
        bRefresh = true;
    }
    if (bRefresh)
        ShowValues();
    SetGeometry();
    auto* pSpin = qobject_cast<CDoubleSpinBox*>(m_pwMain);
    // Set by ValueVariance: after the mode switch the field takes the focus with its text
    // selected, ready for typing.
    if (m_bFocusField && pSpin != nullptr)
    {
        pSpin->setFocus();
        pSpin->selectAll();
        m_bFocusField = false;
    }
    m_bUpdating = false;
}

// Stores the field's number in the selected curves, as value or variance according to EditsValue.
// It serves a finished entry and, through ValueChanged, each change during a spin.
void CStiSpline::EditingFinished()
{
    auto* pSpin = qobject_cast<CDoubleSpinBox*>(m_pwMain);
    CSplineProperty* pFirst = FirstCurve();
    if (m_bUpdating || pSpin == nullptr || pFirst == nullptr)
        return;
    const float fValue = static_cast<float>(pSpin->value());
    const bool bValue = EditsValue();
    // An equal number is not stored again, so Changed is not raised for it.
    auto store = [bValue](CSplineProperty* pCurve, float f) {
        if ((bValue ? pCurve->GetCurveValue() : pCurve->GetVariance()) == f)
            return;
        if (bValue)
            pCurve->SetCurveValue(f);
        else
            pCurve->SetVariance(f);
        pCurve->Changed();
    };
    // During a spin StartSpin has already pushed the undo entries, and one more per change would
    // fill the history. Otherwise the push must come before the store, while the property still
    // has its old number.
    if (!m_bItemFlag)
        PushUndo(pFirst, "property change");
    m_bUpdating = true;
    store(pFirst, fValue);
    // The property may hold something other than what was typed, so the field is read back from
    // it. During a spin an unguarded setValue would lead through ValueChanged into this method
    // again.
    pSpin->setValue(bValue ? pFirst->GetCurveValue() : pFirst->GetVariance());
    pFirst->EnsureUpToDate();
    if (m_pwSlider != nullptr)
        UpdateSliderFromValue(pFirst, m_pwSlider);
    m_bUpdating = false;
    // The others take the first one's field, clamped as it was.
    const float fStored = bValue ? pFirst->GetCurveValue() : pFirst->GetVariance();
    for (CSplineProperty* pCurve : Curves())
    {
        if (pCurve == pFirst)
            continue;
        if (!m_bItemFlag)
            PushUndo(pCurve, "property change");
        store(pCurve, fStored);
        pCurve->EnsureUpToDate();
    }
    RequestViewUpdate();
    RefreshPropertyBar(false, false);
}

// Typing arrives here too, but waits for editingFinished; during a spin each change is stored at
// once.
void CStiSpline::ValueChanged(double)
{
    if (!m_bUpdating && m_bItemFlag)
        EditingFinished();
}

// Records the properties once at the start of a drag, then sets the flag by which EditingFinished
// leaves out its own undo entries. The flag lasts until EndSpin, so the two signals have to come
// in pairs.
void CStiSpline::StartSpin()
{
    if (m_bUpdating)
        return;
    for (ZelProperty* pProperty : m_vProperties)
        PushUndo(pProperty, "property change");
    m_bItemFlag = true;
}

void CStiSpline::EndSpin()
{
    m_bItemFlag = false;
}

// Applies the slider's one position to each property through SetValueFromSlider; the field then
// shows the result of the last.
void CStiSpline::SlotSliderMoved(int)
{
    if (m_bUpdating || m_vProperties.empty())
        return;
    double dShown = 0.0;
    for (ZelProperty* pProperty : m_vProperties)
        dShown = SetValueFromSlider(pProperty, m_pwSlider);
    if (auto* pSpin = qobject_cast<CDoubleSpinBox*>(m_pwMain))
    {
        // A pressed slider has set m_bItemFlag, so an unguarded setValue would pass through
        // ValueChanged to EditingFinished and store the field's rounded number in the selection.
        m_bUpdating = true;
        pSpin->setValue(dShown);
        m_bUpdating = false;
    }
}

// Works with relative change, unlike the slider: a delta of 25 adds 0.25 to each curve's own
// value, so a mixed selection is not forced to one number.
void CStiSpline::SlotThumbWheelMoved(int nValue)
{
    if (m_bUpdating || m_pwWheel == nullptr)
        return;
    const int nSteps = m_pwWheel->GetSteps();
    float fShown = 0.0f;
    bool bShow = true;
    for (CSplineProperty* pCurve : Curves())
    {
        fShown = pCurve->GetCurveValue();
        const float fMoved = fShown + nValue / 100.0f;
        if (fMoved != pCurve->GetCurveValue())
        {
            pCurve->SetCurveValue(fMoved);
            pCurve->Changed();
        }
        // A rounded curve also moves by whole units, one for each rib the wheel passed in this
        // move. If none was passed, bShow goes false and the method ends without touching the
        // field or refreshing the bar.
        if (pCurve->HasFlagsB(CSplineProperty::kRounded))
        {
            if (nSteps != 0)
            {
                pCurve->SetCurveValue(pCurve->GetCurveValue() + nSteps);
                pCurve->Changed();
                pCurve->EnsureUpToDate();
            }
            else
                bShow = false;
        }
        pCurve->EnsureUpToDate();
    }
    if (!bShow)
        return;
    if (auto* pSpin = qobject_cast<CDoubleSpinBox*>(m_pwMain))
    {
        m_bUpdating = true;
        pSpin->setValue(fShown);
        m_bUpdating = false;
    }
    RequestViewUpdate();
    RefreshPropertyBar(false, false);
}

// The mode lives in the shared toolbox metrics, so the switch affects other rows too.
// m_bFocusField has to be set before the refresh, as the next PlaceWidgets acts on it.
void CStiSpline::ValueVariance()
{
    if (m_bUpdating)
        return;
    ToolboxMetrics().m_bVarianceMode = !ToolboxMetrics().m_bVarianceMode;
    m_bFocusField = true;
    RefreshPropertyBar(false, false);
}

// Hands the whole selection to the curve editor, with the button's top right corner in screen
// coordinates as the position. The callers pass nMode 1 for the parent curve and 2 for the profile
// curve. Without a modeler the click does nothing.
void CStiSpline::OpenCurveEditor(int nMode, QWidget* pButton)
{
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (m_bUpdating || pModeler == nullptr || pButton == nullptr)
        return;
    pModeler->OpenCurveEditor(m_vProperties, nMode, pButton->mapToGlobal(pButton->rect().topRight()), 0.0f, 1.0f);
}

void CStiSpline::ParentCurve()
{
    OpenCurveEditor(1, m_pwParent);
}

void CStiSpline::ProfileCurve()
{
    OpenCurveEditor(2, m_pwProfile);
}

// Gives the selected curves the same state, each after its own undo entry. The refresh at the end
// is needed because the other widgets are greyed or freed by SetGeometry, from the state of the
// check box.
void CStiSpline::Enable(bool bState)
{
    if (m_bUpdating)
        return;
    for (CSplineProperty* pCurve : Curves())
    {
        PushUndo(pCurve, "property change");
        pCurve->SetCurveEnabled(bState);
        pCurve->Changed();
        pCurve->EnsureUpToDate();
    }
    RefreshPropertyBar(false, false);
}

// The combo's index is stored as it stands: 0 for Gen, 1 for True, 2 for False. Selected curves
// without the combo flag are passed over.
void CStiSpline::SlotEnabledComboChanged(int nValue)
{
    if (m_bUpdating)
        return;
    for (CSplineProperty* pCurve : Curves())
    {
        if (!pCurve->HasFlagsB(CSplineProperty::kHasEnabledCombo))
            continue;
        pCurve->SetEnabledCombo(nValue);
        pCurve->EnsureUpToDate();
    }
}

// Passes the stored label, not the button's text, because SetGeometry may have elided the latter
// and the lookup goes by name.
void CStiSpline::NameClick()
{
    CSplineProperty* pFirst = FirstCurve();
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (m_bUpdating || pFirst == nullptr || pModeler == nullptr)
        return;
    pModeler->SelectForceByName(pFirst->GetContainer(), m_strLabel);
}
