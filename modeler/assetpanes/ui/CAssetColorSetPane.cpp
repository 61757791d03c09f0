/*
 * Shows one colour set of the bound model as swatches, number fields and switches, and writes user
 * edits straight into its record. Two tables tie each colour and number to a record member, so
 * shared code can load and store them by index. An edit looks up the current record, pushes an
 * undo step before changing it, and ends in EditDone, which refreshes the model view and the
 * preview. Colour edits may also come from an editor-wide colour dialog that stays connected to
 * this pane's slots; it is detached whenever the record under it changes.
 */
#include "assetpanes/ui/CAssetColorSetPane.h"

#include "CColorButton.h"
#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "CNoWheelComboBox.h"
#include "ZelSysApp.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/PaneFields.h"
#include "assets/CAssets.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// One colour of the form: its widget name, texts, undo title, record member and dialog slot.
struct SwatchRow
{
    const char* pName;
    const char* pLabel;
    const char* pTip;
    const char* pUndo;
    // A pointer to member, so that loading and SwatchChanged can reach any colour as
    // pRecord->*pField.
    uint32_t SColorSetAsset::*pField;
    // The slot the colour dialog feeds, as its signature.
    const char* pSlot;
};

// The rows are indexed by the Swatch constants, so their order must match them. The leading 1 in a
// slot string is the code Qt's SLOT macro puts before a signature. As plain text these strings are
// not checked by the compiler: renaming a slot means changing its string too. The ambient row
// points at ActualAmbient, the set's own colour, which is kept while ambient is linked to diffuse.
const SwatchRow kSwatches[] = {
    {"m_pwDiffuse", "Diffuse", "Diffuse color.", "diffuse change", &SColorSetAsset::Diffuse,
     "1DiffuseChanged(QColor)"},
    {"m_pwAmbient", "Ambient", "Ambient color.", "ambient change", &SColorSetAsset::ActualAmbient,
     "1AmbientChanged(QColor)"},
    {"m_pwSpecular", "Specular",
     "Specular color (this color is multiplied by the specular map of the material using the color set).",
     "specular change", &SColorSetAsset::Specular, "1SpecularChanged(QColor)"},
    {"m_pwTransmission", "Transmission",
     "Back side color (this is the color of scattered light as seen through the geometry\nlooking towards the light "
     "source).",
     "transmission change", &SColorSetAsset::Transmission, "1TransmissionChanged(QColor)"},
};

// One number of the form; each field starts at 0 and ends at dMaximum.
struct NumberRow
{
    const char* pName;
    const char* pLabel;
    const char* pTip;
    const char* pUndo;
    double dMaximum;
    // What the field shows until a record is loaded.
    double dFormDefault;
    float SColorSetAsset::*pField;
};

// Index of the shininess row in kNumbers, the one number that is converted between field and
// record; it must follow the row if the table is reordered.
const int kShininessRow = 2;
// BuildRows places these by position (0 and 1 under lighting, 2 under specular, 3 and 4 under
// transmission, 5 under visibility), and the loops run over six rows, so a change of order or
// length needs changes there as well.
const NumberRow kNumbers[] = {
    {"m_pwLightScalar", "Light scalar", "Multiplier applied to diffuse lighting.", "light scalar change", 100.0, 0.1,
     &SColorSetAsset::LightScalar},
    {"m_pwContrast", "Contrast", "Back lighting effect used to improve contrast in ambiently lit areas.",
     "contrast change", 1.0, 0.1, &SColorSetAsset::Contrast},
    {"m_pwShininess", "Shininess", "Tunes the sharpness of the specular highlight.", "shininess change", 1.0, 0.1,
     &SColorSetAsset::Shininess},
    {"m_pwViewInfluence", "View influence", "Influence of the direction of the observer on the scattering effect.",
     "view influence change", 1.0, 0.75, &SColorSetAsset::TransmissionViewDependence},
    {"m_pwShadowOffset", "Shadow offset", "Lightens shadows on surfaces that transmit light.", "shadow offset change",
     1.0, 0.5, &SColorSetAsset::TransmissionShadowLightness},
    {"m_pwAlphaScalar", "Alpha scalar", "Multiplies the value of the opacity map (diffuse alpha).",
     "alpha scalar change", 100.0, 0.1, &SColorSetAsset::DiffuseAlphaScalar},
};

const char* const kCullingTip = "Face culling.";
const char* const kAmbientLabelTip = "Ambient color (with an option to lock it to diffuse).";

// Field widths of the form.
void SizeField(QWidget* pField)
{
    pField->setMinimumWidth(50);
    pField->setMaximumHeight(23);
}

// The object name comes from the untranslated text with spaces replaced: "View influence" gives
// label_View_influence, whatever the language.
QLabel* FieldLabel(QWidget* pParent, const char* pText, const char* pTip)
{
    QLabel* pLabel = MakePaneLabel(pParent, "", QObject::tr(pText), pTip);
    pLabel->setObjectName(QStringLiteral("label_") + QString::fromLatin1(pText).replace(' ', '_'));
    pLabel->setMinimumWidth(75);
    return pLabel;
}
} // namespace

// The result of Find is dereferenced at once, so the colour-set kind must be registered.
CAssetColorSetPane::CAssetColorSetPane(QWidget* pParent)
    : CAssetPane(*AssetKind::Find(AssetDropRecord::kColorSet), pParent)
{
    resize(278, 445);
    setFocusPolicy(Qt::WheelFocus);
    // Builds the widgets before anything is connected, so the form defaults set there do not reach
    // the handlers of this pane.
    BuildRows();
    connect(m_pwAmbientLock, &QToolButton::toggled, this, &CAssetColorSetPane::AmbientLockChanged);
    connect(m_pwCullingCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAssetColorSetPane::CullFacesChange);
    connect(m_pwUseSpecular, &QGroupBox::toggled, this, &CAssetColorSetPane::slotGroupBoxToggled);
    connect(m_pwUseTransmission, &QGroupBox::toggled, this, &CAssetColorSetPane::slotGroupBoxToggled);
    // One row per swatch, in the order of the Swatch constants, since the loop below pairs them
    // with m_apSwatches by index.
    const struct
    {
        void (CAssetColorSetPane::*fnPressed)();
        void (CAssetColorSetPane::*fnChanged)(QColor);
        void (CAssetColorSetPane::*fnPasted)(QColor);
    } handlers[SwatchCount] = {
        {&CAssetColorSetPane::DiffusePressed, &CAssetColorSetPane::DiffuseChanged,
         &CAssetColorSetPane::DiffusePasted},
        {&CAssetColorSetPane::AmbientPressed, &CAssetColorSetPane::AmbientChanged,
         &CAssetColorSetPane::AmbientPasted},
        {&CAssetColorSetPane::SpecularPressed, &CAssetColorSetPane::SpecularChanged,
         &CAssetColorSetPane::SpecularPasted},
        {&CAssetColorSetPane::TransmissionPressed, &CAssetColorSetPane::TransmissionChanged,
         &CAssetColorSetPane::TransmissionPasted},
    };
    for (int i = 0; i < SwatchCount; ++i)
    {
        connect(m_apSwatches[i], &QPushButton::clicked, this, handlers[i].fnPressed);
        connect(m_apSwatches[i], &CColorButton::colorChanged, this, handlers[i].fnChanged);
        connect(m_apSwatches[i], &CColorButton::pasteColor, this, handlers[i].fnPasted);
    }
    for (int i = 0; i < 6; ++i)
    {
        const NumberRow& row = kNumbers[i];
        // The record is looked up when the value changes, not when connecting, so the same
        // connection serves whichever colour set is current. Only i is captured, and the table is
        // read again through it.
        ConnectNumberField(m_apFields[i], row.pUndo, [this, i](double dValue) {
            SColorSetAsset* pRecord = Current();
            if (pRecord == nullptr)
                return;
            pRecord->*kNumbers[i].pField =
                i == kShininessRow ? ShininessFromField(dValue) : static_cast<float>(dValue);
            EditDone();
        });
    }
    Refresh();
}

CAssetColorSetPane::~CAssetColorSetPane() = default;

// Maps the field's 0..1 onto the stored 1..127: 0 gives 1, 0.5 gives 64 and 1 gives 127. The clamp
// keeps values outside the field's range within those limits.
float CAssetColorSetPane::ShininessFromField(double dField)
{
    return static_cast<float>(std::clamp(dField * 126.0 + 1.0, 1.0, 127.0));
}

// The inverse of ShininessFromField: 64 gives 63 / 126 = 0.5. It does not clamp, so a stored value
// below 1 comes out negative.
double CAssetColorSetPane::ShininessToField(float fShininess)
{
    return (static_cast<double>(fShininess) - 1.0) / 126.0;
}

void CAssetColorSetPane::BuildRows()
{
    QWidget* pContents = GetContents();
    QVBoxLayout* pLayout = GetContentsLayout();
    // These four widgets are found by object name and used without a test, so they must exist
    // under these names before BuildRows runs.
    findChild<QWidget*>(QStringLiteral("m_pwDrag"))
        ->setToolTip(
            tr("Drag this color set and drop it on the model to change the color set of the associated material."));
    findChild<QWidget*>(QStringLiteral("m_pwNameCombo"))
        ->setToolTip(tr("Select a color set to edit.\nColor sets are applied to materials.  Multiple materials can "
                        "use the same color set."));
    findChild<QWidget*>(QStringLiteral("m_pwAddRemove"))->setToolTip(tr("Manage the color sets."));
    findChild<QWidget*>(QStringLiteral("m_pwAddSpecial"))->setToolTip(tr("Add a named color set."));

    for (int i = 0; i < SwatchCount; ++i)
    {
        m_apSwatches[i] = new CColorButton(pContents, QColor(128, 128, 128));
        m_apSwatches[i]->setObjectName(QLatin1String(kSwatches[i].pName));
        m_apSwatches[i]->setToolTip(tr(kSwatches[i].pTip));
        SizeField(m_apSwatches[i]);
    }
    for (int i = 0; i < 6; ++i)
    {
        const NumberRow& row = kNumbers[i];
        m_apFields[i] = MakePaneSpinBox(pContents, row.pName, 0.0, row.dMaximum, row.pTip);
        m_apFields[i]->setValue(row.dFormDefault);
        SizeField(m_apFields[i]);
    }
    auto labelOf = [&](int nNumber) { return FieldLabel(pContents, kNumbers[nNumber].pLabel, kNumbers[nNumber].pTip); };
    auto swatchLabel = [&](int nSwatch) {
        return FieldLabel(pContents, kSwatches[nSwatch].pLabel, kSwatches[nSwatch].pTip);
    };

    auto* pLighting = new QGroupBox(tr("Lighting"), pContents);
    pLighting->setObjectName(QStringLiteral("groupBox"));
    pLighting->setToolTip(
        tr("Direct lighting controls.  These values are applied to each material using this color set."));
    auto* pLightingGrid = new QGridLayout(pLighting);
    pLightingGrid->setSpacing(3);
    pLightingGrid->addWidget(swatchLabel(SwatchDiffuse), 0, 0);
    pLightingGrid->addWidget(m_apSwatches[SwatchDiffuse], 0, 1);
    pLightingGrid->addWidget(labelOf(0), 0, 2);
    pLightingGrid->addWidget(m_apFields[0], 0, 3);
    auto* pAmbientRow = new QHBoxLayout();
    pAmbientRow->setSpacing(0);
    pAmbientRow->addWidget(FieldLabel(pContents, "Ambient", kAmbientLabelTip), 1);
    m_pwAmbientLock = new QToolButton(pContents);
    m_pwAmbientLock->setObjectName(QStringLiteral("m_pwAmbientLock"));
    m_pwAmbientLock->setCheckable(true);
    m_pwAmbientLock->setFixedSize(18, 20);
    QIcon lockIcon;
    // One icon with two pictures: the button shows the open lock while unchecked and the closed
    // one while checked, with no code on toggling.
    lockIcon.addFile(QString::fromStdString(AppPicture("Asset Bars", "unlock.png")), QSize(), QIcon::Normal,
                     QIcon::Off);
    lockIcon.addFile(QString::fromStdString(AppPicture("Asset Bars", "lock.png")), QSize(), QIcon::Normal, QIcon::On);
    m_pwAmbientLock->setIcon(lockIcon);
    m_pwAmbientLock->setStyleSheet(QStringLiteral("border:0; background:transparent; border-image:none;"));
    pAmbientRow->addWidget(m_pwAmbientLock);
    pLightingGrid->addLayout(pAmbientRow, 1, 0);
    pLightingGrid->addWidget(m_apSwatches[SwatchAmbient], 1, 1);
    pLightingGrid->addWidget(labelOf(1), 1, 2);
    pLightingGrid->addWidget(m_apFields[1], 1, 3);
    pLightingGrid->setColumnStretch(1, 1);
    pLightingGrid->setColumnStretch(3, 1);
    pLayout->addWidget(pLighting);

    auto* pRow = new QHBoxLayout();
    pRow->setSpacing(4);
    auto* pLeft = new QVBoxLayout();
    pLeft->setSpacing(4);
    // Fills a group with label and field pairs from top to bottom and adds it to the left column.
    // Adding a widget to the group's layout also makes it a child of the group, so unchecking a
    // checkable group disables its fields.
    auto groupGrid = [&](QGroupBox* pGroup, std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
        auto* pGrid = new QGridLayout(pGroup);
        pGrid->setSpacing(3);
        int nRow = 0;
        for (const auto& [pLabel, pField] : rows)
        {
            pGrid->addWidget(pLabel, nRow, 0);
            pGrid->addWidget(pField, nRow++, 1);
        }
        pGrid->setColumnStretch(1, 1);
        pLeft->addWidget(pGroup);
    };
    m_pwUseSpecular = new QGroupBox(tr("Specular"), pContents);
    m_pwUseSpecular->setObjectName(QStringLiteral("m_pwUseSpecular"));
    m_pwUseSpecular->setCheckable(true);
    m_pwUseSpecular->setToolTip(tr("Specular reflections."));
    groupGrid(m_pwUseSpecular, {{swatchLabel(SwatchSpecular), m_apSwatches[SwatchSpecular]},
                                {labelOf(kShininessRow), m_apFields[kShininessRow]}});
    m_pwUseTransmission = new QGroupBox(tr("Transmission"), pContents);
    m_pwUseTransmission->setObjectName(QStringLiteral("m_pwUseTransmission"));
    m_pwUseTransmission->setCheckable(true);
    m_pwUseTransmission->setToolTip(tr("Light transmission throught semitransparent surfaces (light scattering)."));
    groupGrid(m_pwUseTransmission, {{swatchLabel(SwatchTransmission), m_apSwatches[SwatchTransmission]},
                                    {labelOf(3), m_apFields[3]},
                                    {labelOf(4), m_apFields[4]}});
    auto* pVisibility = new QGroupBox(tr("Visibility"), pContents);
    pVisibility->setObjectName(QStringLiteral("groupBox_2"));
    pVisibility->setToolTip(tr("Properties that affect the visibility of objects with this material."));
    m_pwCullingCombo = new CNoWheelComboBox(pContents);
    m_pwCullingCombo->setObjectName(QStringLiteral("m_pwCullingCombo"));
    // The order is the stored meaning: CullFacesChange writes the index into Culling and
    // LoadFields reads it back, so 0 is none, 1 back and 2 front.
    m_pwCullingCombo->addItems({tr("None"), tr("Back"), tr("Front")});
    m_pwCullingCombo->setFixedHeight(21);
    m_pwCullingCombo->setToolTip(tr(kCullingTip));
    groupGrid(pVisibility, {{labelOf(5), m_apFields[5]},
                            {FieldLabel(pContents, "Culled faces", kCullingTip), m_pwCullingCombo}});
    pLeft->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pRow->addLayout(pLeft);

    auto* pRight = new QVBoxLayout();
    pRight->setSpacing(0);
    auto* pPreviewBox = new QVBoxLayout();
    pRight->addLayout(pPreviewBox);
    pRight->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pRow->addLayout(pRight, 1);
    pLayout->addLayout(pRow);
    pLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The spacer just added is the last item; it takes the spare height below the form.
    pLayout->setStretch(pLayout->count() - 1, 1);
    SetPreviewBox(pPreviewBox);
}

// Brings a new preview up to the pane's present model and colour set. The preview is used without
// a test, so it must already exist.
void CAssetColorSetPane::PreviewMade()
{
    COpenGLPreview* pPreview = GetPreview();
    pPreview->setMinimumSize(100, 100);
    pPreview->setCursor(Qt::ArrowCursor);
    pPreview->SetTreeModel(GetModel());
    pPreview->ShowColorSet(Current());
}

// Null without assets, without a selection or when the lookup finds nothing; the edit handlers
// test for that before they write.
SColorSetAsset* CAssetColorSetPane::Current() const
{
    CAssets* pAssets = GetAssets();
    const int nIndex = GetCurrentIndex();
    return pAssets != nullptr && nIndex >= 0 ? pAssets->GetColorSetAt(static_cast<size_t>(nIndex)) : nullptr;
}

void CAssetColorSetPane::SetModel(CTreeModel* pModel)
{
    // Done before the model changes, so a colour dialog opened for the old model cannot write into
    // a record of the new one.
    DetachColorDialog();
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->SetTreeModel(pModel);
    CAssetPane::SetModel(pModel);
}

// Releases the dialog from all four colour slots of this pane; without an editor host there is
// nothing to release.
void CAssetColorSetPane::DetachColorDialog()
{
    if (CEditorHost* pHost = CEditorHost::Instance())
        for (const SwatchRow& row : kSwatches)
            pHost->DetachColorDialog(this, row.pSlot);
}

void CAssetColorSetPane::CurrentChanging()
{
    // SwatchChanged writes to whatever is current, so a dialog left connected would go on to
    // recolour the newly selected set.
    DetachColorDialog();
}

// Copies the record into the widgets. The pane must be bound to assets and be busy during this:
// the setChecked and setCurrentIndex calls fire the handlers below, which would otherwise push
// undo steps and write half-loaded states back.
void CAssetColorSetPane::LoadFields(int nIndex)
{
    SColorSetAsset* pRecord = GetAssets()->GetColorSetAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
    {
        ClearFields();
        return;
    }
    for (int i = 0; i < SwatchCount; ++i)
        m_apSwatches[i]->SetPackedColor(pRecord->*kSwatches[i].pField);
    // While linked, the ambient swatch shows the diffuse colour and cannot be clicked;
    // ActualAmbient stays in the record for when the link is released.
    if (pRecord->LinkedAmbient)
        m_apSwatches[SwatchAmbient]->SetPackedColor(pRecord->Diffuse);
    m_apSwatches[SwatchAmbient]->setEnabled(!pRecord->LinkedAmbient);
    // Shininess goes through its conversion, the other five are shown as stored.
    for (int i = 0; i < 6; ++i)
        m_apFields[i]->setValue(i == kShininessRow ? ShininessToField(pRecord->Shininess)
                                                   : static_cast<double>(pRecord->*kNumbers[i].pField));
    m_pwAmbientLock->setChecked(pRecord->LinkedAmbient);
    m_pwCullingCombo->setCurrentIndex(pRecord->Culling);
    // Toggled twice, so each group applies its state to its controls even
    // when the state stays.
    m_pwUseSpecular->setChecked(!pRecord->UseSpecular);
    m_pwUseSpecular->setChecked(pRecord->UseSpecular);
    m_pwUseTransmission->setChecked(!pRecord->UseTransmission);
    m_pwUseTransmission->setChecked(pRecord->UseTransmission);
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->ShowColorSet(pRecord);
}

// Drops the dialog and empties the preview; the form's widgets keep their last values.
void CAssetColorSetPane::ClearFields()
{
    DetachColorDialog();
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->ShowColorSet(nullptr);
}

void CAssetColorSetPane::CopyToClipboard(int nIndex)
{
    // A copy by value, so later edits or the removal of the source do not alter the clipboard.
    if (const SColorSetAsset* pRecord = GetAssets()->GetColorSetAt(static_cast<size_t>(nIndex)))
        m_clipboard = *pRecord;
}

void CAssetColorSetPane::PasteOnto(int nIndex)
{
    SColorSetAsset* pTarget = GetAssets()->GetColorSetAt(static_cast<size_t>(nIndex));
    if (pTarget == nullptr)
        return;
    // The assignment below overwrites the whole record, so the target's own ID is kept aside and
    // put back afterwards.
    const int nId = pTarget->ID;
    *pTarget = m_clipboard;
    pTarget->ID = nId;
}

void CAssetColorSetPane::SetUpFromFile(int nIndex, const std::string& strPath)
{
    // Colour sets come from names, never from files.
    (void)nIndex;
    (void)strPath;
}

void CAssetColorSetPane::AddSpecial()
{
    // The modal dialog below takes over the input, so the button is raised first rather than left
    // looking pressed.
    if (auto* pButton = findChild<QPushButton*>(QStringLiteral("m_pwAddSpecial")))
        pButton->setDown(false);
    if (GetAssets() == nullptr)
        return;
    bool bOk = false;
    const QString strName = QInputDialog::getText(this, tr("New Color Set"), tr("Enter name of the new color set"),
                                                  QLineEdit::Normal, QString(), &bOk);
    // The dialog's loop may have rebound the pane.
    if (!bOk || strName.isEmpty() || GetAssets() == nullptr)
        return;
    // Pushed before the set is added, so the undo step belongs to the state without it; a
    // cancelled or empty name has returned earlier and leaves no step.
    PushUndo(GetKind().pUndoAdd);
    // The index of the new set goes on to FinishAdding; the set is requested with id -1.
    FinishAdding(static_cast<int>(GetAssets()->AddColorSet(strName.toStdString(), -1)));
}

// The common end of the edits: the model's batches are marked dirty before a redraw is requested,
// and the preview is repainted at once rather than queued. Each part is skipped when its object is
// absent.
void CAssetColorSetPane::EditDone()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetDrawState().MarkBatchesDirty();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestRedraw();
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->repaint();
}

// Opens the colour dialog at the swatch's lower left corner, titled like "Name:Diffuse", and has
// it report to this swatch's slot. Nothing is changed yet.
void CAssetColorSetPane::SwatchPressed(int nSwatch)
{
    const SColorSetAsset* pRecord = Current();
    CEditorHost* pHost = CEditorHost::Instance();
    if (pRecord == nullptr || pHost == nullptr)
        return;
    // Arms a single undo step for the colours to come; SwatchChanged uses it up on the first one.
    m_bColorUndo = true;
    CColorButton* pSwatch = m_apSwatches[nSwatch];
    pHost->OpenColorDialog(QString::fromStdString(pRecord->Name) + QLatin1Char(':') + tr(kSwatches[nSwatch].pLabel),
                           pSwatch->GetColor(), this, kSwatches[nSwatch].pSlot,
                           pSwatch->mapToGlobal(pSwatch->rect().bottomLeft()));
}

// Takes one colour from the dialog, the swatch or a paste. A dialog may send many while the user
// drags: after one press, twenty colours give one undo step and twenty redraws.
void CAssetColorSetPane::SwatchChanged(int nSwatch, const QColor& cColor)
{
    m_apSwatches[nSwatch]->SetColor(cColor);
    SColorSetAsset* pRecord = Current();
    if (pRecord == nullptr)
        return;
    if (m_bColorUndo)
    {
        // Must precede the write below, so that the step holds the old colour.
        PushUndo(kSwatches[nSwatch].pUndo);
        m_bColorUndo = false;
    }
    // The packed value is read back from the swatch, which has just been given the new colour, so
    // the swatch does the conversion.
    pRecord->*kSwatches[nSwatch].pField = m_apSwatches[nSwatch]->GetPackedColor();
    // Only the ambient swatch follows diffuse here; the record's ActualAmbient is left alone.
    if (pRecord->LinkedAmbient)
        m_apSwatches[SwatchAmbient]->SetColor(m_apSwatches[SwatchDiffuse]->GetColor());
    EditDone();
}

// A paste comes without a press, so it arms the undo step itself. Disarming afterwards matters
// when there is no record: SwatchChanged then returns early and would leave the step armed for a
// later change.
void CAssetColorSetPane::SwatchPasted(int nSwatch, const QColor& cColor)
{
    m_bColorUndo = true;
    SwatchChanged(nSwatch, cColor);
    m_bColorUndo = false;
}

// The dialog and the buttons pass no swatch index, so each swatch has its own three slots that add
// it.
void CAssetColorSetPane::DiffusePressed() { SwatchPressed(SwatchDiffuse); }
void CAssetColorSetPane::AmbientPressed() { SwatchPressed(SwatchAmbient); }
void CAssetColorSetPane::SpecularPressed() { SwatchPressed(SwatchSpecular); }
void CAssetColorSetPane::TransmissionPressed() { SwatchPressed(SwatchTransmission); }
void CAssetColorSetPane::DiffuseChanged(QColor cColor) { SwatchChanged(SwatchDiffuse, cColor); }
void CAssetColorSetPane::AmbientChanged(QColor cColor) { SwatchChanged(SwatchAmbient, cColor); }
void CAssetColorSetPane::SpecularChanged(QColor cColor) { SwatchChanged(SwatchSpecular, cColor); }
void CAssetColorSetPane::TransmissionChanged(QColor cColor) { SwatchChanged(SwatchTransmission, cColor); }
void CAssetColorSetPane::DiffusePasted(QColor cColor) { SwatchPasted(SwatchDiffuse, cColor); }
void CAssetColorSetPane::AmbientPasted(QColor cColor) { SwatchPasted(SwatchAmbient, cColor); }
void CAssetColorSetPane::SpecularPasted(QColor cColor) { SwatchPasted(SwatchSpecular, cColor); }
void CAssetColorSetPane::TransmissionPasted(QColor cColor) { SwatchPasted(SwatchTransmission, cColor); }

// Links ambient to diffuse or releases it. With diffuse red and ActualAmbient blue, locking shows
// red in the disabled swatch and unlocking brings the blue back, since ActualAmbient is not
// overwritten. LoadFields also toggles the button, which the busy test filters out.
void CAssetColorSetPane::AmbientLockChanged(bool bOn)
{
    SColorSetAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    PushUndo("linked ambient change");
    pRecord->LinkedAmbient = bOn;
    m_apSwatches[SwatchAmbient]->setEnabled(!bOn);
    m_apSwatches[SwatchAmbient]->SetPackedColor(bOn ? pRecord->Diffuse : pRecord->ActualAmbient);
    // A dialog editing another swatch goes on.
    if (CEditorHost* pHost = CEditorHost::Instance())
        pHost->DetachColorDialog(this, kSwatches[SwatchAmbient].pSlot);
    EditDone();
}

// Serves both checkable groups. The sender only chooses the undo title; both flags are then read
// from the boxes, and the one not toggled keeps its value.
void CAssetColorSetPane::slotGroupBoxToggled(bool bOn)
{
    (void)bOn;
    SColorSetAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    PushUndo(sender() == m_pwUseSpecular ? "use specular change" : "use transmission change");
    pRecord->UseSpecular = m_pwUseSpecular->isChecked();
    pRecord->UseTransmission = m_pwUseTransmission->isChecked();
    EditDone();
}

void CAssetColorSetPane::CullFacesChange(int nIndex)
{
    SColorSetAsset* pRecord = Current();
    // Ignores the index set by LoadFields, so showing a record does not count as an edit.
    if (IsBusy() || pRecord == nullptr)
        return;
    PushUndo("culled faces change");
    pRecord->Culling = nIndex;
    EditDone();
}
