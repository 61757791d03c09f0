/*
 * Holds what the toolbox's property rows share: placing widgets, painting labels and group boxes,
 * slider arithmetic, copying values and deleting table rows. PlaceWidgets controls a row's widget
 * life: it hides them out of view, creates them on first need through the subclass hooks, and
 * refreshes their values when asked or when a refresh was missed. It raises m_bUpdating around
 * this so that slots ignore the signals it causes. Edits push an undo entry, write the properties
 * and then request updates through the ZelSysApp instance; without an instance those requests do
 * nothing.
 */
#include "CStiProperty.h"

#include "CEditorHost.h"
#include "CScrollableToolbox.h"
#include "CSplineProperty.h"
#include "ToolboxMetrics.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"

#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace
{
const QColor kDisabledText(120, 120, 120);

// A label that cannot be edited: the fixed grey on a light ground; on a dark
// ground (where that grey hardly stands out) the text colour faded a third
// of the way toward the ground.
QColor DisabledTextColor(const QPalette& palette)
{
    const QColor ground = palette.color(QPalette::Window);
    if (ground.lightness() >= 128)
        return kDisabledText;
    const QColor text = palette.color(QPalette::WindowText);
    // Two parts text to one part ground, per channel: text 220 on ground 40 gives (440 + 40) / 3 =
    // 160.
    const auto mix = [](int nText, int nGround) { return (2 * nText + nGround) / 3; };
    return QColor(mix(text.red(), ground.red()), mix(text.green(), ground.green()), mix(text.blue(), ground.blue()));
}
}

CStiProperty::CStiProperty() = default;

// The first bound property stands for the whole selection; a plain group row has none and returns
// null.
ZelProperty* CStiProperty::GetProperty() const
{
    return m_vProperties.empty() ? nullptr : m_vProperties.front();
}

// Raises m_bUpdating first, so the slots that check it ignore signals until a later placement
// lowers the flag. The widget pointers are dropped, not deleted, and a null m_pwMain makes
// PlaceWidgets create widgets for the next binding.
void CStiProperty::Reset()
{
    m_bUpdating = true;
    m_pwMain = nullptr;
    m_pwDelete = nullptr;
    m_vProperties.clear();
    m_bMultiRow = false;
    m_bItemFlag = false;
    CScrollableToolboxItem::Reset();
}

// The recursive form lets a group row without properties count as enabled as soon as one property
// row at any depth below it is. Children of other item classes are skipped.
bool CStiProperty::IsEnabled(bool bRecursive) const
{
    if (!m_vProperties.empty() && m_vProperties.front()->IsEnabled())
        return true;
    if (!bRecursive)
        return false;
    for (CScrollableToolboxItem* pChild : m_vChildren)
    {
        const auto* pRow = qobject_cast<const CStiProperty*>(pChild);
        if (pRow != nullptr && pRow->IsEnabled(true))
            return true;
    }
    return false;
}

// The delete button is not part of this list; PlaceBase handles its visibility itself. Subclasses
// extend the list with their own widgets.
std::vector<QWidget*> CStiProperty::GetRowWidgets() const
{
    std::vector<QWidget*> widgets;
    if (m_pwMain != nullptr)
        widgets.push_back(m_pwMain);
    return widgets;
}

// Both corner points belong to the rectangle, so a row from 20 to 39 gives a widget from 21 to 38,
// one pixel clear of each edge.
QRect CStiProperty::ValueRect(int nRight) const
{
    return QRect(QPoint(ToolboxMetrics().m_nLabelWidth + 5, m_rRow.top() + 1), QPoint(nRight, m_rRow.bottom() - 1));
}

int CStiProperty::ValueRight() const
{
    const SToolboxMetrics& metrics = ToolboxMetrics();
    return m_rRow.right() - metrics.m_nIndentAllowance - metrics.m_nRightMargin;
}

bool CStiProperty::AreValueWidgetsEnabled() const
{
    return !m_vProperties.empty() && m_vProperties.front()->IsEnabled() && !ToolboxMetrics().m_bVarianceMode;
}

// Comparing each property with the first is enough: if none differs from it, none differ from each
// other. Fewer than two properties cannot differ.
bool CStiProperty::ValuesDiffer() const
{
    if (m_vProperties.size() < 2)
        return false;
    // A colour's text is empty, so colours are told apart by their number.
    const ZelProperty* pFirst = m_vProperties.front();
    const std::string strFirst = pFirst->GetString();
    const uint32_t uiFirst = pFirst->GetColor();
    for (size_t i = 1; i < m_vProperties.size(); ++i)
        if (m_vProperties[i]->GetString() != strFirst || m_vProperties[i]->GetColor() != uiFirst)
            return true;
    return false;
}

namespace
{
// The value and its clamp of a curve or a Real property; false for any
// other property or when the clamp is not bounded on both sides.
bool BoundedValue(const ZelProperty* pProperty, double& dValue, float& fMinimum, float& fMaximum)
{
    // Curves are tested before the type check, so they are judged by their curve value and value
    // clamp instead of the plain ones.
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
    {
        dValue = pCurve->GetCurveValue();
        return pCurve->GetValueClamp(fMinimum, fMaximum) == 3;
    }
    if (pProperty->GetType() != ZEL_TYPE_REAL)
        return false;
    dValue = pProperty->GetFloat();
    return pProperty->GetClamp(fMinimum, fMaximum) == 3;
}
} // namespace

bool CStiProperty::HasSliderRange(const ZelProperty* pProperty)
{
    double dValue = 0.0;
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    if (!BoundedValue(pProperty, dValue, fMinimum, fMaximum))
        return false;
    // A curve must also be unrounded and currently inside its clamp: a value of 1.5 with a clamp
    // of 0 to 1 gets no slider. A plain Real needs only the two bounds.
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
        return !pCurve->HasFlagsB(CSplineProperty::kRounded) && dValue >= fMinimum && dValue <= fMaximum;
    return true;
}

// Accepts a null slider, so callers need not check whether the row has one. Call it with
// m_bUpdating raised, as moving the slider fires valueChanged and the slot would write the rounded
// position back.
void CStiProperty::UpdateSliderFromValue(const ZelProperty* pProperty, QSlider* pSlider)
{
    double dValue = 0.0;
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    // An empty or reversed clamp is refused, which also avoids dividing by zero below.
    if (pSlider == nullptr || !BoundedValue(pProperty, dValue, fMinimum, fMaximum) || fMaximum <= fMinimum)
        return;
    const double dSpan = pSlider->maximum() - pSlider->minimum();
    // Adding 0.5 before the cast rounds to the nearest step: 0.3337 in a clamp of 0 to 1 on a 0 to
    // 1000 slider is 333.7, plus 0.5 is 334.2, so position 334.
    pSlider->setValue(static_cast<int>((dValue - fMinimum) / (fMaximum - fMinimum) * dSpan + pSlider->minimum() + 0.5));
    pSlider->setToolTip(QString::number(dValue, 'g', 6));
}

// The inverse of UpdateSliderFromValue: position 250 of 0 to 1000 with a clamp of 2 to 10 gives
// 0.25 * 8 + 2 = 4. It pushes no undo entry, so the caller has to have done that. A returned 0 can
// also be a real value.
double CStiProperty::SetValueFromSlider(ZelProperty* pProperty, const QSlider* pSlider)
{
    double dValue = 0.0;
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    if (pSlider == nullptr || !BoundedValue(pProperty, dValue, fMinimum, fMaximum) || fMaximum <= fMinimum ||
        pSlider->minimum() >= pSlider->maximum())
        return 0.0;
    const double dNew = double(pSlider->value() - pSlider->minimum()) / (pSlider->maximum() - pSlider->minimum()) *
                            (fMaximum - fMinimum) + fMinimum;
    auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty);
    if (pCurve == nullptr)
    {
        pProperty->SetFloat(dNew);
        return dNew;
    }
    // Narrowed first, so the comparisons below use the same number that is written, and Changed is
    // called only for a real difference.
    const float fNew = static_cast<float>(dNew);
    // A curve with a value is edited through that value; the variance is set only on a curve that
    // has no value but does have a variance.
    if (pCurve->HasFlagsA(CSplineProperty::kHasValue))
    {
        if (pCurve->GetCurveValue() != fNew)
        {
            pCurve->SetCurveValue(fNew);
            pCurve->Changed();
        }
    }
    else if (pCurve->HasFlagsA(CSplineProperty::kHasVariance) && pCurve->GetVariance() != fNew)
    {
        pCurve->SetVariance(fNew);
        pCurve->Changed();
    }
    return dNew;
}

// The entry is made for the object that contains the property, so callers push it before they
// write.
void CStiProperty::PushUndo(ZelProperty* pProperty, const char* pAction)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(pProperty->GetContainer(), pAction, false);
}

void CStiProperty::RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CStiProperty::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(bRebuild, bNow);
}

// Runs the steps in a fixed order: show, create if needed, place, lower, then fill in values.
// Subclasses supply the middle steps and can rely on m_bUpdating being raised and on at least one
// bound property.
void CStiProperty::PlaceWidgets(int nDepth, bool bRefresh)
{
    if (!HasRowWidgets())
    {
        m_bUpdating = true;
        PlaceBase(nDepth, bRefresh);
        m_bUpdating = false;
        return;
    }
    if (IsHiddenForWidgets())
    {
        for (QWidget* pWidget : GetRowWidgets())
            pWidget->hide();
        // Remembers a refresh that arrives while the row is hidden, so the values are brought up
        // to date when it is next placed in view.
        m_bPendingRefresh = m_bPendingRefresh || bRefresh;
        return;
    }
    for (QWidget* pWidget : GetRowWidgets())
        pWidget->show();
    bRefresh = bRefresh || m_bPendingRefresh;
    m_bPendingRefresh = false;
    m_bUpdating = true;
    // Top-level rows, rows with children and rows without properties take the base placement, even
    // in a class that has editor widgets.
    if (nDepth < 1 || HasChildren() || m_vProperties.empty())
        PlaceBase(nDepth, bRefresh);
    else
    {
        // A null m_pwMain means nothing has been created yet, so CreateWidgets must set it or it
        // would run again at each placement. New widgets hold no value, hence the forced refresh.
        if (m_pwMain == nullptr)
        {
            CreateWidgets();
            bRefresh = true;
        }
        SetWidgetGeometry();
        for (QWidget* pWidget : GetRowWidgets())
            pWidget->lower();
        if (bRefresh)
            ShowValues();
    }
    m_bUpdating = false;
}

// A table row bypasses the base class's placement and gets just its delete button, taken from the
// toolbox once and reused until Reset.
void CStiProperty::PlaceBase(int nDepth, bool bRefresh)
{
    if (!m_bMultiRow)
    {
        CScrollableToolboxItem::PlaceWidgets(nDepth, bRefresh);
        return;
    }
    if (m_pToolbox == nullptr)
        return;
    if (m_pwDelete == nullptr)
    {
        m_pwDelete = m_pToolbox->TakeWidget<QPushButton>("PropertyDelete");
        connect(m_pwDelete, &QPushButton::clicked, this, &CStiProperty::PressedMultipropDelete);
    }
    m_pwDelete->setGeometry(QRect(QPoint(m_rRow.left(), m_rRow.top() + 2), QPoint(m_rRow.left() + 14, m_rRow.top() + 18)));
    // Needed because rows without editor widgets come here even when hidden.
    m_pwDelete->setVisible(!IsHiddenForWidgets());
    m_pwDelete->lower();
}

// The tables belong to the parent row, one for each selected object, and the same row number is
// removed from each of them.
void CStiProperty::PressedMultipropDelete()
{
    const auto* pParent = qobject_cast<const CStiProperty*>(m_pParentItem);
    if (m_bUpdating || pParent == nullptr)
        return;
    // The row's own number (its label), not its place on screen: rows that
    // are filtered out or hidden before it must not shift the deletion.
    bool bNumber = false;
    const int nRow = m_strLabel.toInt(&bNumber);
    // A label that is not a number, or is negative, names no row and deletes nothing.
    if (!bNumber || nRow < 0)
        return;
    for (ZelProperty* pProperty : pParent->GetProperties())
    {
        // Guards the cast below, which is valid for multi-properties only. Tables that are fixed
        // in size or too short are passed over: row 4 does not exist in a table of three.
        if (!pProperty->IsMultiProperty())
            continue;
        auto* pTable = static_cast<ZelMultiProperty*>(pProperty);
        if (!pTable->IsResizable() || nRow >= pTable->GetRowCount())
            continue;
        PushUndo(pTable, "multiproperty change");
        pTable->RemoveRow(nRow);
    }
    if (CEditorHost::IsCompiler())
    {
        RequestViewUpdate();
        RefreshPropertyBar(true, false);
        return;
    }
    // The set of rows has changed, so the bar is rebuilt and not just refreshed. Items are pooled
    // and may be reset by a rebuild, so nothing after this call should use the item's members.
    RefreshPropertyBar(true, true);
    RequestViewUpdate();
}

// Records the first bound property only. This row's entry is added before the base class runs, so
// it precedes whatever that call appends.
void CStiProperty::CopyValues(std::vector<PropertyClipboardEntry>& records)
{
    if (ZelProperty* pProperty = GetProperty())
    {
        PropertyClipboardEntry entry;
        // A std::string must not be built from a null pointer, so a missing name is stored as
        // empty text.
        entry.m_strName = pProperty->GetName() != nullptr ? pProperty->GetName() : "";
        if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
        {
            entry.m_fCurveValue = pCurve->GetCurveValue();
            entry.m_fCurveVariance = pCurve->GetVariance();
            if (pCurve->GetParentCurve() != nullptr)
                entry.m_parentCurve = *pCurve->GetParentCurve();
            if (pCurve->GetProfileCurve() != nullptr)
                entry.m_profileCurve = *pCurve->GetProfileCurve();
            entry.m_bCurveEnabled = pCurve->IsCurveEnabled();
            entry.m_fParentCascade = pCurve->GetParentCascade();
            entry.m_nParentLevel = static_cast<int32_t>(pCurve->GetParentLevel());
            entry.m_bIsCurve = true;
        }
        else
        {
            // Brings the property up to date before its value is read, so that no stale value is
            // copied.
            pProperty->EnsureUpToDate();
            entry.m_value = pProperty->GetValue();
            if (pProperty->IsMultiProperty())
                entry.m_nRowCount = static_cast<const ZelMultiProperty*>(pProperty)->GetRowCount();
            entry.m_bHasOptions = pProperty->HasOptions();
            entry.m_uiType = pProperty->GetType();
            std::vector<int32_t> values;
            if (entry.m_bHasOptions)
                pProperty->GetOptions(entry.m_vOptionNames, values);
        }
        records.push_back(std::move(entry));
    }
    CScrollableToolboxItem::CopyValues(records);
}

// Rows outside the viewport are skipped. Leaf rows and top-level groups are drawn by the base
// class; only nested groups get the box below.
void CStiProperty::Paint(QPainter& painter, int nDepth)
{
    if (m_pToolbox == nullptr || !m_rFrame.intersects(m_pToolbox->viewport()->rect()))
        return;
    if (!HasChildren() || nDepth <= 0)
    {
        CScrollableToolboxItem::Paint(painter, nDepth);
        return;
    }
    const SToolboxMetrics& metrics = ToolboxMetrics();
    // Starting half a row down puts the box's top edge through the middle of the title: a 20-pixel
    // row gives 10. The right edge moves in by one indent step per level, so depth 2 with a step
    // of 8 gives 16.
    const int nHalf = (m_rRow.bottom() - m_rRow.top() + 1) / 2;
    const QRect rBox(QPoint(m_rFrame.left() + metrics.m_nIndentStep / 2, m_rFrame.top() + nHalf),
                     QPoint(m_rFrame.right() - nDepth * metrics.m_nIndentStep, m_rFrame.bottom() - nHalf));
    PaintGroupBox(painter, rBox, nDepth, 1);
}

void CStiProperty::PaintGroupBox(QPainter& painter, const QRect& rBox, int nDepth, int nFrameInset)
{
    const SToolboxMetrics& metrics = ToolboxMetrics();
    QColor cFill = m_pToolbox->palette().color(QPalette::Window).toHsv();
    // Each level is 10 darker than the one above, stopping at black: a window value of 240 becomes
    // 210 at depth 3.
    const int nValue = cFill.value() - 10 * nDepth;
    cFill.setHsv(cFill.hue(), cFill.saturation(), nValue <= 0 ? 0 : nValue, 255);
    painter.save();
    painter.fillRect(rBox, cFill);
    if (!m_bMultiRow)
    {
        const bool bGrey = !CEditorHost::IsCompiler() && !IsEnabled(true);
        painter.setPen(bGrey ? DisabledTextColor(m_pToolbox->palette()) : m_pToolbox->palette().color(QPalette::WindowText));
        QRect rText;
        // drawText reports the area the title covers in rText. Cutting that area out of the clip
        // keeps the frame lines from running through the text, so the title must be drawn before
        // the clip is set.
        painter.drawText(QRect(QPoint(m_rRow.left() + metrics.m_nIndentStep, m_rRow.top()), m_rRow.bottomRight()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_strLabel, &rText);
        painter.setClipRegion(QRegion(rBox.adjusted(0, 0, 1, 1)).subtracted(QRegion(rText)));
    }
    painter.setBrush(Qt::NoBrush);
    // drawRect with a thin pen reaches one pixel past the rectangle on the right and bottom; an
    // inset of 1 keeps the dark frame inside the box.
    const QRect rFrame = rBox.adjusted(0, 0, -nFrameInset, -nFrameInset);
    // The light frame, shifted by one pixel, goes first so that the dark one covers it where they
    // cross, which makes the edge look sunken.
    painter.setPen(cFill.lighter(125));
    painter.drawRect(rFrame.translated(1, 1));
    painter.setPen(cFill.darker(125));
    painter.drawRect(rFrame);
    painter.restore();
}

void CStiProperty::PaintLabel(QPainter& painter)
{
    if (m_pToolbox == nullptr || !m_rRow.intersects(m_pToolbox->viewport()->rect()) ||
        (m_pToolbox->IsGroupStacking() && !IsVisibleBetweenStacks()))
        return;
    const QRect rLabel(m_rRow.topLeft(), QPoint(ToolboxMetrics().m_nLabelWidth, m_rRow.bottom()));
    // In the Compiler the first property alone decides, and a row without properties is not
    // greyed. Elsewhere an enabled child row is enough to keep the label in its normal colour.
    const bool bGrey = CEditorHost::IsCompiler() ? !m_vProperties.empty() && !m_vProperties.front()->IsEnabled()
                                                 : !IsEnabled(true);
    painter.save();
    painter.setPen(bGrey ? DisabledTextColor(m_pToolbox->palette()) : m_pToolbox->palette().color(QPalette::WindowText));
    painter.drawText(rLabel, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     ElideLabel(m_strLabel, painter.fontMetrics(), rLabel));
    painter.restore();
}
