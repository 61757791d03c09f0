/*
 * Shows the first bound property's value in the row's widgets and writes what the user enters into
 * every bound property. The base class's PlaceWidgets drives the display side: CreateWidgets when
 * no main widget exists, then SetWidgetGeometry, then ShowValues on a refresh. It keeps
 * m_bUpdating raised meanwhile, so signals fired by these steps write nothing back. On the input
 * side each widget signal reaches a slot that writes the properties and brings them up to date.
 * StartSpin and EndSpin bracket a drag through m_bItemFlag: undo entries are taken at its start,
 * and the steps between add none.
 */
#include "CStiNumber.h"

#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CNoWheelComboBox.h"
#include "CScrollableToolbox.h"
#include "CThumbWheel.h"
#include "CVerdaxionBaseObject.h"
#include "AppDataPath.h"
#include "ToolboxMetrics.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"
#include "ZelTransform.h"

#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdlib>

namespace
{
// The largest finite single-precision value, so the field's range does not cut off a Real before
// the property sees it.
constexpr double kFloatLimit = 3.4028234663852886e38;
// Item data of the two import entries. ComboChange recognises them by number together with the
// property's name, so real options of a ":Material" or ":Geometry" property must not use these
// values.
constexpr int kImportMaterial = -100;
constexpr int kImportMesh = -200;

// Case-sensitive search anywhere in the name; a property without a name matches nothing.
bool NameHas(const ZelProperty* pProperty, const char* pPart)
{
    const char* pName = pProperty->GetName();
    return pName != nullptr && std::string(pName).find(pPart) != std::string::npos;
}

// The containing object decides which of its properties are seeds; a container of another class
// has none.
bool IsRandomSeed(ZelProperty* pProperty)
{
    const auto* pObject = dynamic_cast<const CVerdaxionBaseObject*>(pProperty->GetContainer());
    return pObject != nullptr && pObject->HasRandomizeButton(pProperty);
}

QString BackgroundStyle(const QColor& cColor)
{
    return QString("background-color:rgb(%1,%2,%3);").arg(cColor.red()).arg(cColor.green()).arg(cColor.blue());
}
} // namespace

// Forgets the widgets without deleting them, since they were taken from the toolbox. The base
// Reset clears m_pwMain, which makes the next placement choose and create widgets again for the
// newly bound property.
void CStiNumber::Reset()
{
    m_pwRandomize = nullptr;
    m_pwMaskLabel = nullptr;
    m_pwSlider = nullptr;
    m_pwWheel = nullptr;
    CStiProperty::Reset();
}

// Leaves out the widgets this row does not have, so PlaceWidgets can show, hide and lower the
// result without null checks.
std::vector<QWidget*> CStiNumber::GetRowWidgets() const
{
    std::vector<QWidget*> widgets = CStiProperty::GetRowWidgets();
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pwRandomize), static_cast<QWidget*>(m_pwMaskLabel),
                             static_cast<QWidget*>(m_pwSlider), static_cast<QWidget*>(m_pwWheel)})
        if (pWidget != nullptr)
            widgets.push_back(pWidget);
    return widgets;
}

// Null for an option list and before the widgets exist; callers use that to tell a number field
// from a list.
CDoubleSpinBox* CStiNumber::SpinBox() const
{
    return qobject_cast<CDoubleSpinBox*>(m_pwMain);
}

// Needs at least one bound property, which PlaceWidgets checks first. The first property picks the
// kind of row, and the choice holds until Reset.
void CStiNumber::CreateWidgets()
{
    if (m_vProperties.front()->HasOptions())
        CreateOptionList();
    else
        CreateNumberWidgets();
    // PlaceWidgets shows the row's widgets before it calls this, so newly taken ones have to be
    // shown here.
    for (QWidget* pWidget : GetRowWidgets())
        pWidget->show();
}

void CStiNumber::CreateOptionList()
{
    auto* pCombo = m_pToolbox->TakeWidget<CNoWheelComboBox>(QString());
    // Refilling the list in ShowOptions changes the index too; m_bUpdating is what keeps
    // ComboChange from writing during that.
    connect(pCombo, &QComboBox::currentIndexChanged, this, &CStiNumber::ComboChange);
    m_pwMain = pCombo;
    if (CEditorHost::IsCompiler() || !NameHas(m_vProperties.front(), "Masks:"))
        return;
    m_pwMaskLabel = m_pToolbox->TakeWidget<QPushButton>("MaskLabel");
    m_pwMaskLabel->setCursor(Qt::PointingHandCursor);
    m_pwMaskLabel->setFlat(true);
    m_pwMaskLabel->setToolTip(m_strLabel);
    connect(m_pwMaskLabel, &QPushButton::clicked, this, &CStiNumber::NameClick);
}

void CStiNumber::CreateNumberWidgets()
{
    ZelProperty* pFirst = m_vProperties.front();
    auto* pSpin = m_pToolbox->TakeWidget<CDoubleSpinBox>(QString());
    if (pFirst->GetType() == ZEL_TYPE_REAL)
    {
        pSpin->setDecimals(3);
        pSpin->setSingleStep(0.001);
        pSpin->setRange(-kFloatLimit, kFloatLimit);
    }
    else
    {
        pSpin->setDecimals(0);
        pSpin->setSingleStep(1.0);
        pSpin->setRange(-2147483647.0, 2147483647.0);
    }
    // editingFinished commits a typed value, while valueChanged writes only during a spin gesture,
    // which StartSpin and EndSpin delimit.
    connect(pSpin, &CDoubleSpinBox::editingFinished, this, &CStiNumber::EditingFinished);
    connect(pSpin, &CDoubleSpinBox::valueChanged, this, &CStiNumber::ValueChanged);
    connect(pSpin, &CDoubleSpinBox::StartSpin, this, &CStiNumber::StartSpin);
    connect(pSpin, &CDoubleSpinBox::EndSpin, this, &CStiNumber::EndSpin);
    m_pwMain = pSpin;
    // The order of these tests matters: a seed row gets its button in the Compiler as well, and
    // never a slider or wheel, even if its value is bounded.
    if (IsRandomSeed(pFirst))
    {
        m_pwRandomize = m_pToolbox->TakeWidget<QPushButton>("RandomizeButton");
        m_pwRandomize->setIcon(QIcon(AppDataPath("Property Bar/RandomizeButton.png")));
        connect(m_pwRandomize, &QPushButton::clicked, this, &CStiNumber::Randomize);
        return;
    }
    // The Compiler's number rows have the field alone.
    if (CEditorHost::IsCompiler())
        return;
    // An Integer row ends up with the wheel even when clamped, because HasSliderRange accepts
    // Reals and curves only.
    if (HasSliderRange(pFirst))
    {
        m_pwSlider = m_pToolbox->TakeWidget<QSlider>(QString());
        // The position counts thousandths of the property's clamp range: for a clamp of 0 to 5,
        // one step is 0.005.
        m_pwSlider->setRange(0, 1000);
        m_pwSlider->setOrientation(Qt::Horizontal);
        m_pwSlider->setTracking(true);
        connect(m_pwSlider, &QSlider::valueChanged, this, &CStiNumber::SlotSliderMoved);
        connect(m_pwSlider, &QSlider::sliderPressed, this, &CStiNumber::StartSpin);
        connect(m_pwSlider, &QSlider::sliderReleased, this, &CStiNumber::EndSpin);
        return;
    }
    m_pwWheel = m_pToolbox->TakeWidget<CThumbWheel>(QString());
    connect(m_pwWheel, &CThumbWheel::SignalValueChanged, this, &CStiNumber::SlotThumbWheelMoved);
    connect(m_pwWheel, &CThumbWheel::SignalStartSpin, this, &CStiNumber::StartSpin);
    connect(m_pwWheel, &CThumbWheel::SignalEndSpin, this, &CStiNumber::EndSpin);
}

void CStiNumber::SetWidgetGeometry()
{
    const SToolboxMetrics& metrics = ToolboxMetrics();
    const int nLeft = metrics.m_nLabelWidth + 5;
    const int nTop = m_rRow.top() + 1;
    // The 24 pixels given up here are where the randomize button goes, so its right edge lands on
    // ValueRight().
    const int nRight = ValueRight() - (m_pwRandomize != nullptr ? 24 : 0);
    const int nBottom = m_rRow.bottom() - 1;
    const int nAvailable = nRight - nLeft + 1;
    // A third of the column, held between 100 and 140 pixels but never wider than the column: 196
    // available gives 100 (a third is 65), 360 gives 120, and 80 gives 80.
    const int nValueWidth = std::min(std::clamp(nAvailable / 3, 100, 140), nAvailable);
    // At most one of the two exists, since CreateNumberWidgets returns after making a slider. With
    // neither, the main widget fills the whole column.
    QWidget* pBeside = m_pwSlider != nullptr ? static_cast<QWidget*>(m_pwSlider) : m_pwWheel;
    m_pwMain->setGeometry(QRect(QPoint(pBeside != nullptr ? nRight - nValueWidth : nLeft, nTop), QPoint(nRight, nBottom)));
    if (m_pwSlider != nullptr)
        m_pwSlider->setGeometry(QRect(QPoint(nLeft, nTop), QPoint(nRight - nValueWidth - 4, nBottom)));
    if (m_pwWheel != nullptr)
        m_pwWheel->setGeometry(QRect(QPoint(nLeft, nTop + 3), QPoint(nRight - nValueWidth - 4, nBottom - 2)));
    // Hides the slider or wheel when fewer than 16 pixels would remain for it. PlaceWidgets has
    // just shown every row widget, so this must be decided again at each placement.
    if (pBeside != nullptr)
        pBeside->setVisible(nRight - nLeft - 19 >= nValueWidth);
    if (m_pwMaskLabel != nullptr)
    {
        const QRect rLabel(QPoint(m_rRow.left() - 2, m_rRow.top()), QPoint(metrics.m_nLabelWidth + 2, m_rRow.bottom()));
        m_pwMaskLabel->setGeometry(rLabel);
        m_pwMaskLabel->setText(ElideLabel(m_strLabel, m_pwMaskLabel->fontMetrics(), rLabel));
    }
    if (m_pwRandomize != nullptr)
        m_pwRandomize->setGeometry(QRect(QPoint(nRight + 2, nTop - 1), QPoint(nRight + 24, nBottom + 1)));
    const bool bEnabled = AreValueWidgetsEnabled();
    for (QWidget* pWidget : {m_pwMain, static_cast<QWidget*>(m_pwSlider), static_cast<QWidget*>(m_pwWheel),
                             static_cast<QWidget*>(m_pwRandomize)})
        if (pWidget != nullptr)
            pWidget->setEnabled(bEnabled);
}

// Refills the list from the first property. The cast relies on CreateWidgets having made a combo
// box, so HasOptions must not change while the row is bound.
void CStiNumber::ShowOptions(bool& bNodeEdit)
{
    ZelProperty* pFirst = m_vProperties.front();
    auto* pCombo = static_cast<QComboBox*>(m_pwMain);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    pFirst->GetOptions(names, values);
    pCombo->clear();
    const int32_t nValue = pFirst->GetInt();
    // A value that matches no option shows the first entry; if several options carry the value,
    // the last one wins.
    int nCurrent = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Options beyond the end of the value list use their index: three names with values 4 and
        // 7 give the third entry the value 2.
        const int32_t nData = i < values.size() ? values[i] : static_cast<int32_t>(i);
        pCombo->addItem(QString::fromStdString(names[i]), nData);
        if (nData == nValue)
            nCurrent = static_cast<int>(i);
    }
    // Added after the real options, so the index found above stays valid.
    if (!CEditorHost::IsCompiler())
    {
        if (NameHas(pFirst, ":Material"))
            pCombo->addItem("----Import new material----", kImportMaterial);
        else if (NameHas(pFirst, ":Geometry") && !NameHas(pFirst, "Generation:"))
            pCombo->addItem("----Import new mesh----", kImportMesh);
    }
    pCombo->setCurrentIndex(nCurrent);
    const ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    bNodeEdit = pModeler != nullptr && pModeler->IsNode(pFirst->GetContainer()) && nCurrent != 0;
}

// Must run with m_bUpdating raised, as PlaceWidgets does, because setting the field and the slider
// fires their change signals.
void CStiNumber::ShowValues()
{
    ZelProperty* pFirst = m_vProperties.front();
    const ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    const bool bCompiler = CEditorHost::IsCompiler();
    bool bNodeEdit = false;
    if (pFirst->HasOptions())
        ShowOptions(bNodeEdit);
    else if (CDoubleSpinBox* pSpin = SpinBox())
    {
        pSpin->setValue(pFirst->GetFloat());
        bNodeEdit = pModeler != nullptr && pModeler->IsNode(pFirst->GetContainer()) && pFirst->GetFloat() != 0.0;
        UpdateSliderFromValue(pFirst, m_pwSlider);
    }
    // One difference from the first property is enough to mark the row as mixed. Option rows are
    // compared by number as well.
    bool bMixed = false;
    for (size_t i = 1; i < m_vProperties.size() && !bMixed; ++i)
        bMixed = m_vProperties[i]->GetFloat() != pFirst->GetFloat();
    if (bCompiler)
    {
        // The Compiler colours only a number field, in its own disabled shade.
        if (SpinBox() != nullptr)
            m_pwMain->setStyleSheet(bMixed ? BackgroundStyle(m_pwMain->palette().color(QPalette::Disabled, QPalette::Window))
                                           : QString());
        return;
    }
    // Mixed values take precedence over the node tint. The last branch clears the style sheet, as
    // the widget would otherwise keep the colour of an earlier state.
    if (bMixed)
        m_pwMain->setStyleSheet(
            BackgroundStyle(m_pToolbox->palette().color(QPalette::Disabled, QPalette::Window).darker(110)));
    else if (bNodeEdit)
        m_pwMain->setStyleSheet(BackgroundStyle(QColor(86, 96, 90)));
    else
        m_pwMain->setStyleSheet(QString());
}

// Runs for a typed value and, through ValueChanged, for each step of a spin gesture.
void CStiNumber::EditingFinished()
{
    CDoubleSpinBox* pSpin = SpinBox();
    if (m_bUpdating || pSpin == nullptr)
        return;
    const double dValue = pSpin->value();
    const bool bCompiler = CEditorHost::IsCompiler();
    for (ZelProperty* pProperty : m_vProperties)
    {
        // During a spin gesture StartSpin has already pushed the undo entry; another one here
        // would split the drag into many undo steps.
        if (!m_bItemFlag)
            PushUndo(pProperty, "property change");
        pProperty->SetFloat(dValue);
        pProperty->EnsureUpToDate();
        // An edited transform recomputes its matrix.
        if (auto* pTransform = bCompiler ? dynamic_cast<ZelTransform*>(pProperty->GetContainer()) : nullptr)
            pTransform->MarkMatrixDirty();
    }
    // Reads the value back, since the property may keep something other than what was entered.
    // Without the guard, setValue during a spin would re-enter this method through ValueChanged.
    m_bUpdating = true;
    pSpin->setValue(m_vProperties.front()->GetFloat());
    m_bUpdating = false;
    RequestViewUpdate();
    if (!bCompiler)
        RefreshPropertyBar(false, false);
}

// Outside a spin gesture the change waits for editingFinished, so a half-typed number is not
// written.
void CStiNumber::ValueChanged(double)
{
    if (!m_bUpdating && m_bItemFlag)
        EditingFinished();
}

// The undo entries are pushed before the first step writes, so that undoing returns to the value
// from before the drag.
void CStiNumber::StartSpin()
{
    if (m_bUpdating)
        return;
    for (ZelProperty* pProperty : m_vProperties)
        PushUndo(pProperty, "property change");
    m_bItemFlag = true;
}

// Clears the flag unconditionally. Left raised, it would make later typed edits write without an
// undo entry.
void CStiNumber::EndSpin()
{
    m_bItemFlag = false;
}

// Each property maps the position onto its own clamp: position 500 gives 0.5 for a range of 0 to 1
// and 5 for a range of 0 to 10.
void CStiNumber::SlotSliderMoved(int)
{
    if (m_bUpdating || m_vProperties.empty())
        return;
    double dShown = 0.0;
    for (ZelProperty* pProperty : m_vProperties)
    {
        dShown = SetValueFromSlider(pProperty, m_pwSlider);
        pProperty->EnsureUpToDate();
    }
    if (CDoubleSpinBox* pSpin = SpinBox())
    {
        // Without the guard, ValueChanged would see the running gesture and write the field's
        // number into every property, over the values just set.
        m_bUpdating = true;
        pSpin->setValue(dShown);
        m_bUpdating = false;
    }
}

// Moves each property relative to its own value, so differences between objects survive: Integers
// 3 and 10 turned by two steps become 5 and 12. For a Real, nValue counts hundredths, so 25 adds
// 0.25.
void CStiNumber::SlotThumbWheelMoved(int nValue)
{
    if (m_bUpdating || m_vProperties.empty() || m_pwWheel == nullptr)
        return;
    const int nSteps = m_pwWheel->GetSteps();
    double dShown = 0.0;
    bool bShow = true;
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (pProperty->GetType() == ZEL_TYPE_INTEGER)
        {
            // A turn too small for a whole step leaves an Integer alone, and the row then skips
            // the display and view updates below.
            if (nSteps != 0)
            {
                pProperty->SetInt(pProperty->GetInt() + nSteps);
                dShown = pProperty->GetFloat();
            }
            else
                bShow = false;
        }
        else
        {
            dShown = pProperty->GetFloat();
            pProperty->SetFloat(dShown + nValue / 100.0);
        }
        pProperty->EnsureUpToDate();
    }
    if (!bShow)
        return;
    if (CDoubleSpinBox* pSpin = SpinBox())
    {
        m_bUpdating = true;
        pSpin->setValue(dShown);
        m_bUpdating = false;
    }
    RequestViewUpdate();
    RefreshPropertyBar(false, false);
}

// Finds the new asset by comparing the id lists around the import, relying on new ids being
// appended: {3, 5} becoming {3, 5, 9} yields after[2], which is 9. On failure nId is left
// untouched.
bool CStiNumber::ImportAsset(bool bMaterial, int& nId)
{
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (pModeler == nullptr)
        return false;
    const std::vector<int> before = bMaterial ? pModeler->GetMaterialIds() : pModeler->GetMeshIds();
    if (bMaterial)
        pModeler->ImportMaterialAsset();
    else
        pModeler->AddMeshAsset();
    const std::vector<int> after = bMaterial ? pModeler->GetMaterialIds() : pModeler->GetMeshIds();
    if (after.size() <= before.size())
        return false;
    nId = after[before.size()];
    return true;
}

void CStiNumber::ComboChange(int iItem)
{
    if (m_bUpdating || m_vProperties.empty() || m_pwMain == nullptr)
        return;
    int nValue = static_cast<QComboBox*>(m_pwMain)->itemData(iItem).toInt();
    const bool bCompiler = CEditorHost::IsCompiler();
    const bool bMaterial = nValue == kImportMaterial && NameHas(m_vProperties.front(), ":Material");
    const bool bMesh = nValue == kImportMesh && NameHas(m_vProperties.front(), ":Geometry");
    // A successful import replaces the marker in nValue with the new asset's id, which the loop
    // below then writes like any chosen option. ImportAsset stands last so that it runs for import
    // entries alone.
    if (!bCompiler && (bMaterial || bMesh) && !ImportAsset(bMaterial, nValue))
    {
        // Nothing imported: the list shows the current value again.
        RefreshPropertyBar(true, false);
        return;
    }
    for (ZelProperty* pProperty : m_vProperties)
    {
        PushUndo(pProperty, "property change");
        pProperty->SetInt(nValue);
        pProperty->EnsureUpToDate();
    }
    if (!bCompiler)
        RefreshPropertyBar(false, false);
    RequestViewUpdate();
}

// Writes the properties only; showing the new seed in the field is left to the property bar
// refresh.
void CStiNumber::Randomize()
{
    if (m_bUpdating)
        return;
    // One seed for every selected object.
    const int nSeed = std::rand();
    for (ZelProperty* pProperty : m_vProperties)
    {
        PushUndo(pProperty, "randomize");
        pProperty->SetInt(nSeed);
        pProperty->EnsureUpToDate();
    }
    RefreshPropertyBar(false, false);
    RequestViewUpdate();
}

// Uses the first property's id alone; an id of 0 opens nothing.
void CStiNumber::NameClick()
{
    if (m_bUpdating || m_vProperties.empty())
        return;
    const int nId = m_vProperties.front()->GetInt();
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (nId != 0 && pModeler != nullptr)
        pModeler->ShowAsset(5, nId, false);
}

void CStiNumber::NameDoubleClicked()
{
    auto* pCombo = qobject_cast<QComboBox*>(m_pwMain);
    if (m_bUpdating || pCombo == nullptr || m_vProperties.empty() || !m_vProperties.front()->HasOptions())
        return;
    // Changing the index triggers ComboChange, which does the writing and the undo entry. With
    // four entries, index 3 wraps to 0; the lower bound of 1 avoids a division by zero on an empty
    // list.
    pCombo->setCurrentIndex((pCombo->currentIndex() + 1) % std::max(pCombo->count(), 1));
}
