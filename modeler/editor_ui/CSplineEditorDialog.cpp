/*
 * Binds a set of curve properties to one curve widget and carries each edit to all of them. Open
 * fills m_bound, settles parent or profile mode and loads the fields. After that the widget
 * reports through PushCurveUndo, ShowCoordinates and CurveEdited, and the fields write through
 * their slots. The widget edits the first bound property; CurveEdited copies its curve to the
 * others. m_bUpdating marks changes the window makes to its own fields, so that the value slots
 * ignore them. Deactivation empties m_bound, so Open has to run again before further edits.
 */
#include "CSplineEditorDialog.h"

#include "AppDataPath.h"
#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CNoWheelComboBox.h"
#include "CSplineProperty.h"
#include "KeepWindowOnScreen.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"
#include "gl/CBezierSplineEditor.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace
{
const char* const kUndoName = "curve edit";

struct PresetEntry
{
    const char* pText;
    const char* pIcon;
};
// Index = the curve's preset number; entry 0 is the list's title.
const PresetEntry kPresets[] = {
    {"", nullptr},
    {"Max", ":/PRESET_MAX"},
    {"Min", ":/PRESET_MIN"},
    {"Linear growth", ":/PRESET_LINEAR_GROWTH"},
    {"Linear decay", ":/PRESET_LINEAR_DECAY"},
    {"Exp growth", ":/PRESET_EXP_GROWTH"},
    {"Exp decay", ":/PRESET_EXP_DECAY"},
    {"Rise", ":/PRESET_RISE"},
    {"Droop", ":/PRESET_DROOP"},
    {"Round", ":/PRESET_ROUND"},
    {"Bell", ":/PRESET_BELL"},
    {"S-Curve", ":/PRESET_S_CURVE"},
    {"Conical", ":/PRESET_CONICAL"},
    {"Fade in/out", ":/PRESET_FADE_IN_OUT"},
};

QString Picture(const char* pName)
{
    return AppDataPath(QString("Property Bar/") + pName);
}

// Raises a flag for the life of the scope.
class Raise
{
public:
    explicit Raise(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    // Writes false instead of the earlier value, so an inner Raise on the same flag ends the outer
    // one's hold as well.
    ~Raise() { m_bFlag = false; }

private:
    bool& m_bFlag;
};
} // namespace

CSplineEditorDialog::CSplineEditorDialog(QWidget* pMainWindow)
    : QWidget(pMainWindow, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    m_form.Setup(this);
    setFocusPolicy(Qt::StrongFocus);
    m_form.m_pwParentLabel->setPixmap(QPixmap(Picture("ParentCurve.png")));
    m_form.m_pwCascadeLabel->setPixmap(QPixmap(Picture("Cascade.png")));
    m_form.m_pwPin->setIcon(QIcon(Picture("pin.png")));
    // The rows go in before the signal is connected below, so Qt's selection of row 0 on the first
    // insert does not run Preset. Row order has to match the preset numbers, because Preset hands
    // the row index on unchanged.
    for (const PresetEntry& entry : kPresets)
        m_form.m_pwPresets->addItem(QIcon(entry.pIcon != nullptr ? QString(entry.pIcon) : Picture("Presets.png")),
                                    entry.pText);
    m_form.m_pwEditor->SetBar(this);

    connect(m_form.m_pwParent, &QComboBox::currentIndexChanged, this, &CSplineEditorDialog::Parent);
    // A spin runs StartSpin, valueChanged and EndSpin: undo is pushed once, then each value is
    // written live. A typed value arrives through editingFinished instead and pushes its own undo.
    connect(m_form.m_pwCascade, &CDoubleSpinBox::editingFinished, this, &CSplineEditorDialog::CascadeEditingFinished);
    connect(m_form.m_pwCascade, &CDoubleSpinBox::StartSpin, this, &CSplineEditorDialog::CascadeStartScroll);
    connect(m_form.m_pwCascade, &CDoubleSpinBox::valueChanged, this, &CSplineEditorDialog::CascadeValueChanged);
    connect(m_form.m_pwCascade, &CDoubleSpinBox::EndSpin, this, &CSplineEditorDialog::EndScroll);
    connect(m_form.m_pwPresets, &QComboBox::currentIndexChanged, this, &CSplineEditorDialog::Preset);
    for (CDoubleSpinBox* pField : {m_form.m_pwX, m_form.m_pwY})
    {
        connect(pField, &CDoubleSpinBox::editingFinished, this, &CSplineEditorDialog::XYEditingFinished);
        connect(pField, &CDoubleSpinBox::StartSpin, this, &CSplineEditorDialog::XYStartScroll);
        connect(pField, &CDoubleSpinBox::valueChanged, this, &CSplineEditorDialog::XYValueChanged);
        connect(pField, &CDoubleSpinBox::EndSpin, this, &CSplineEditorDialog::EndScroll);
    }
    connect(m_form.m_pwPin, &QPushButton::clicked, this, &CSplineEditorDialog::Pin);
    hide();
}

// Preset and CurveEdited both pick the curve here, so they act on the same kind of curve as the
// one Open gave to the widget.
ZelBezierSpline* CSplineEditorDialog::ModeCurve(CSplineProperty* pProperty) const
{
    return m_bProfile ? pProperty->EnableProfileSpline() : pProperty->EnableParentSpline();
}

uint32_t CSplineEditorDialog::LowestLevel() const
{
    uint32_t uiLowest = 0;
    for (CSplineProperty* pProperty : m_bound)
    {
        uint32_t uiMinimum = 0, uiMaximum = 0;
        pProperty->GetParentLevelClamp(uiMinimum, uiMaximum);
        uiLowest = std::max(uiLowest, uiMinimum);
    }
    return uiLowest;
}

void CSplineEditorDialog::SetControlsEnabled(bool bEnabled)
{
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             m_form.m_pwParent, m_form.m_pwCascade, m_form.m_pwPresets, m_form.m_pwX, m_form.m_pwY,
             m_form.m_pwParentLabel, m_form.m_pwCascadeLabel, m_form.m_pwXLabel, m_form.m_pwYLabel, m_form.m_pwEditor})
        pWidget->setEnabled(bEnabled);
}

void CSplineEditorDialog::SetLevelControlsEnabled(bool bEnabled)
{
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_form.m_pwParentLabel, m_form.m_pwParent,
                                                            m_form.m_pwCascadeLabel, m_form.m_pwCascade})
        pWidget->setEnabled(bEnabled);
}

void CSplineEditorDialog::Open(const std::vector<ZelProperty*>& properties, int nMode, const QPoint& ptScreen,
                               float fMinimum, float fMaximum)
{
    if (m_bUpdating)
        return;
    {
        // Filling the fields emits their change signals; the flag keeps the slots from writing
        // half-loaded values back into the properties. It drops before the window is shown.
        Raise updating(m_bUpdating);
        m_fXMinimum = fMinimum;
        m_fXMaximum = fMaximum;
        // The cast leaves out properties of other types and the set leaves out duplicates. The set
        // sorts by pointer, so its first element need not be the first in the list.
        std::set<CSplineProperty*> bound;
        for (ZelProperty* pProperty : properties)
            if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
                bound.insert(pCurve);
        const bool bWasProfile = m_bProfile;
        if (nMode == ParentMode)
            m_bProfile = false;
        else if (nMode == ProfileMode)
            m_bProfile = true;

        CBezierSplineEditor* pEditor = m_form.m_pwEditor;
        CSplineProperty* pPrevious = pEditor->Model().GetSplineProperty();
        CSplineProperty* pFirst = bound.empty() ? nullptr : *bound.begin();
        if (pFirst != nullptr)
        {
            // This enables the level controls too. The code further down turns them off again in
            // profile mode, so this call has to come first.
            SetControlsEnabled(true);
            const bool bParentCurve = pFirst->HasFlagsA(CSplineProperty::kHasParentCurve);
            const bool bProfileCurve = pFirst->HasFlagsA(CSplineProperty::kHasProfileCurve);
            if (bParentCurve || bProfileCurve)
            {
                // Falls back to the curve the property has: profile mode with just a parent curve
                // gives false, and parent mode with just a profile curve gives !false, so true.
                m_bProfile = m_bProfile ? bProfileCurve : !bParentCurve;
                pEditor->SetSplineProperty(pFirst, m_bProfile);
                pEditor->RebuildKnots();
                // The view is framed anew only for another property or mode; opening the same
                // curve again leaves it as it was.
                if (m_bProfile != bWasProfile || pFirst != pPrevious)
                    pEditor->FrameView(false);
            }
            else
            {
                pEditor->SetSplineProperty(nullptr, m_bProfile);
                pEditor->RebuildKnots();
                pEditor->FrameView(false);
            }
        }
        else
        {
            pEditor->SetSplineProperty(nullptr, m_bProfile);
            pEditor->RebuildKnots();
            pEditor->FrameView(false);
            SetControlsEnabled(false);
        }
        if (bound != m_bound)
            m_bound = std::move(bound);

        // One property Size in a container Tree gives "Curve - Tree.Size.Parent" in parent mode;
        // three properties give "Curve - (3 selected).Parent".
        QString strTitle = "Curve";
        if (m_bound.size() >= 2)
            strTitle += QString(" - (%1 selected)").arg(m_bound.size());
        if (pFirst != nullptr)
        {
            if (m_bound.size() == 1)
            {
                ZelPropertyContainer* pContainer = pFirst->GetContainer();
                strTitle += QString(" - %1.%2")
                                .arg(pContainer != nullptr ? pContainer->GetName() : "", pFirst->GetName());
            }
            if (!m_bProfile)
                strTitle += ".Parent";
            else if (pFirst->HasFlagsA(CSplineProperty::kProfileIsDistribution))
                strTitle += ".Distribution";
            else
                strTitle += ".Profile";
        }
        setWindowTitle(strTitle);

        m_form.m_pwParent->clear();
        if (pFirst != nullptr && !m_bProfile && pFirst->HasFlagsB(CSplineProperty::kHasParentLevel))
        {
            SetLevelControlsEnabled(true);
            m_form.m_pwCascade->setValue(pFirst->GetParentCascade());
            uint32_t uiHighest = UINT32_MAX;
            for (CSplineProperty* pProperty : m_bound)
            {
                uint32_t uiMinimum = 0, uiMaximum = 0;
                pProperty->GetParentLevelClamp(uiMinimum, uiMaximum);
                uiHighest = std::min(uiHighest, uiMaximum);
            }
            // Offers the levels that all bound properties accept: minimums 0 and 1 with maximums 3
            // and 4 give levels 1 to 3, shown as 2 to 4. A stored level of 2 then selects index 2
            // - 1 = 1. Ranges that do not overlap leave the list empty.
            const uint32_t uiLowest = LowestLevel();
            for (uint32_t uiLevel = uiLowest; uiLevel <= uiHighest; ++uiLevel)
                m_form.m_pwParent->addItem(QString::number(uiLevel + 1));
            m_form.m_pwParent->setCurrentIndex(static_cast<int>(pFirst->GetParentLevel()) -
                                               static_cast<int>(uiLowest));
        }
        else
            SetLevelControlsEnabled(false);
    }
    // Takes back the SetDisabled(true) that a pinned window gets on deactivation.
    m_form.m_pwEditor->SetDisabled(false);
    if (!m_bPinned)
    {
        move(ptScreen);
        KeepWindowOnScreen(this);
    }
    showNormal();
    raise();
    // Releasing the properties hangs on WindowDeactivate, so the window has to become the active
    // one for a later click elsewhere to trigger it.
    activateWindow();
    setFocus();
}

bool CSplineEditorDialog::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowDeactivate)
    {
        // From here the loops over m_bound write nothing and CurveEdited returns early, so a late
        // signal from a field reaches no property.
        m_bound.clear();
        m_bProfile = false;
        // Ends a spin that the switch cuts short, so that later value changes are not taken for
        // part of it.
        m_bScrolling = false;
        if (m_bPinned)
        {
            m_form.m_pwEditor->SetDisabled(true);
            SetControlsEnabled(false);
            setWindowTitle("Curve Editor");
        }
        else
            hide();
    }
    return QWidget::event(pEvent);
}

void CSplineEditorDialog::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Kept here: the window is a tool window and closes only by deactivation.
        pEvent->accept();
        return;
    default:
        QWidget::keyPressEvent(pEvent);
    }
}

void CSplineEditorDialog::Pin()
{
    m_bPinned = !m_bPinned;
    m_form.m_pwPin->setChecked(m_bPinned);
    m_form.m_pwPin->hide();
    m_form.m_pwPin->show();
}

// Pushes nothing while m_bUpdating is raised, which keeps the window's own field updates out of
// the undo list. Each bound property gets a push on its container.
void CSplineEditorDialog::PushCurveUndo()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (m_bUpdating || pApp == nullptr)
        return;
    for (CSplineProperty* pProperty : m_bound)
        pApp->PushUndo(pProperty->GetContainer(), kUndoName, false);
}

void CSplineEditorDialog::RefreshProgram()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }
}

void CSplineEditorDialog::Preset(int iItem)
{
    if (m_bUpdating)
        return;
    PushCurveUndo();
    CBezierSplineEditor* pEditor = m_form.m_pwEditor;
    pEditor->ClearSelection();
    for (CSplineProperty* pProperty : m_bound)
    {
        ModeCurve(pProperty)->SetPreset(iItem);
        pProperty->Changed();
    }
    pEditor->RebuildKnots();
    pEditor->FrameView(false);
    pEditor->update();
    {
        // Puts the list back on its title row, so that the same preset can be picked twice in a
        // row. Without the flag this would run Preset again with 0.
        Raise updating(m_bUpdating);
        m_form.m_pwPresets->setCurrentIndex(0);
    }
    RefreshProgram();
}

void CSplineEditorDialog::Parent(int iItem)
{
    if (m_bUpdating)
        return;
    PushCurveUndo();
    const uint32_t uiLowest = m_bProfile ? 0 : LowestLevel();
    for (CSplineProperty* pProperty : m_bound)
    {
        // Turns the row back into a level: with a lowest level of 1, row 1 writes level 2. An
        // index of -1, Qt's value for no selection, counts as row 0.
        pProperty->SetParentLevel(static_cast<uint32_t>(std::max(iItem, 0)) + uiLowest);
        pProperty->Changed();
    }
    RefreshProgram();
}

void CSplineEditorDialog::SetCascadeOfAll(float fCascade)
{
    for (CSplineProperty* pProperty : m_bound)
    {
        pProperty->SetParentCascade(fCascade);
        pProperty->Changed();
    }
    RefreshProgram();
}

void CSplineEditorDialog::CascadeStartScroll()
{
    if (m_bUpdating)
        return;
    PushCurveUndo();
    m_bScrolling = true;
}

void CSplineEditorDialog::CascadeValueChanged(double dValue)
{
    // Changes outside a spin, such as those during typing, are left to CascadeEditingFinished. No
    // undo is pushed here, since CascadeStartScroll has done it for the whole spin.
    if (!m_bUpdating && m_bScrolling)
        SetCascadeOfAll(static_cast<float>(dValue));
}

void CSplineEditorDialog::CascadeEditingFinished()
{
    if (m_bUpdating)
        return;
    PushCurveUndo();
    SetCascadeOfAll(static_cast<float>(m_form.m_pwCascade->value()));
}

void CSplineEditorDialog::EndScroll()
{
    m_bScrolling = false;
}

void CSplineEditorDialog::ShowCoordinates(bool bXEnabled, float fX, bool bYEnabled, float fY)
{
    if (m_bUpdating)
        return;
    Raise updating(m_bUpdating);
    m_form.m_pwX->setEnabled(bXEnabled);
    m_form.m_pwY->setEnabled(bYEnabled);
    // Maps the curve's 0 to 1 onto the shown range: with 10 to 30, 0.25 shows as 0.25 * 20 + 10 =
    // 15.
    m_form.m_pwX->setValue(fX * (m_fXMaximum - m_fXMinimum) + m_fXMinimum);
    m_form.m_pwY->setValue(fY);
}

void CSplineEditorDialog::ApplyPointFields(bool bLimitX)
{
    const float fRange = m_fXMaximum - m_fXMinimum;
    // The inverse of ShowCoordinates: 15 in a range of 10 to 30 gives (15 - 10) / 20 = 0.25. A
    // range of zero width gives 0 instead of a division by zero.
    float fX = fRange != 0.0f ? (static_cast<float>(m_form.m_pwX->value()) - m_fXMinimum) / fRange : 0.0f;
    if (bLimitX)
        fX = std::clamp(fX, 0.0f, 1.0f);
    // While the widget moves the selection, PushCurveUndo and ShowCoordinates return at once, so a
    // call from it cannot add an undo step or rewrite the fields. CurveEdited does not test the
    // flag and still copies the edit.
    Raise updating(m_bUpdating);
    m_form.m_pwEditor->SetSelectionPosition(fX, static_cast<float>(m_form.m_pwY->value()));
    m_form.m_pwEditor->update();
}

void CSplineEditorDialog::XYStartScroll()
{
    if (m_bUpdating)
        return;
    m_bScrolling = true;
    PushCurveUndo();
}

void CSplineEditorDialog::XYValueChanged(double)
{
    if (!m_bUpdating && m_bScrolling)
        ApplyPointFields(true);
}

void CSplineEditorDialog::XYEditingFinished()
{
    if (m_bUpdating)
        return;
    // The editor's own undo point is held back while the fields apply, so a
    // typed position gets its undo step here, as a typed cascade does.
    PushCurveUndo();
    // A typed X is passed on unclamped: 35 in a range of 10 to 30 becomes 1.25, where a spin would
    // stop at 1.
    ApplyPointFields(false);
}

void CSplineEditorDialog::CurveEdited(bool bWithLevel)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    CSplineProperty* pFirst = First();
    if (pFirst == nullptr)
        return;
    // While the button is down, a model that may not recompute during curve
    // edits gets the copies with the edit after the release.
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (pApp != nullptr && pApp->IsNavigationInput(0) && pModeler != nullptr &&
        pModeler->ForbidsCurveEditCompute(pFirst))
        return;
    const bool bParentLevel = bWithLevel && !m_bProfile;
    for (CSplineProperty* pOther : m_bound)
    {
        if (pOther == pFirst)
            continue;
        *ModeCurve(pOther) = *ModeCurve(pFirst);
        if (bParentLevel)
        {
            pOther->SetParentLevel(pFirst->GetParentLevel());
            pOther->Changed();
            pOther->SetParentCascade(pFirst->GetParentCascade());
            pOther->Changed();
        }
    }
    if (bParentLevel)
    {
        // The fields follow the first property's new level and cascade; the flag keeps Parent from
        // taking the index change for a choice by the user.
        Raise updating(m_bUpdating);
        m_form.m_pwCascade->setValue(pFirst->GetParentCascade());
        m_form.m_pwParent->setCurrentIndex(static_cast<int>(pFirst->GetParentLevel()) -
                                           static_cast<int>(LowestLevel()));
    }
    // Two passes, so that every property is marked as changed before the first one is brought up
    // to date.
    for (CSplineProperty* pProperty : m_bound)
        pProperty->Changed();
    for (CSplineProperty* pProperty : m_bound)
        pProperty->EnsureUpToDate();
    if (pApp != nullptr)
    {
        pApp->RequestViewUpdate();
        pApp->RefreshPropertyBar(false, false);
    }
}
