/*
 * Builds the wizard's dialog in code, remembers its general answers and turns its widgets into a
 * WindWizardAnswers. BuildWidgets fills the form record first, and the other methods reach the
 * widgets through it. The constructor then connects the signals, sets the slider's default and
 * restores the stored answers, in that order. Leaf generator rows are appended afterwards by the
 * caller, and GetAnswers finds them again by their row number. Answers are list indexes, so the
 * order of the text tables is shared with the code that reads the answers and with the stored
 * settings.
 */
#include "wind/ui/CWindWizardDialog.h"

#include "ZelSysApp.h"
#include "wind/ui/WindWizardForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include <string>

// These strings are the stored names and need not match the widgets: this one says m_pModelCombo,
// the widget is m_pwModelCombo. After a change to a key, the answer stored under the old one is no
// longer found.
const char* const CWindWizardDialog::kModelKey = "WindWizard/m_pModelCombo";
const char* const CWindWizardDialog::kWeightsAndLevelsKey = "WindWizard/m_pwWeightsAndLevels";
const char* const CWindWizardDialog::kConditionsKey = "WindWizard/m_pwConditions";
const char* const CWindWizardDialog::kLeafDescriptionKey = "WindWizard/m_pwLeafDescriptionCombo";
const char* const CWindWizardDialog::kIndividualLeavesKey = "WindWizard/m_pwIndividualLeaves";
const char* const CWindWizardDialog::kFavorKey = "WindWizard/m_pwFavorSlider";

namespace
{
const char* const kIconFolder = "/../app_data/Wind Wizard/";

// One choice of the plant list: its text and the file name of its icon inside the icon folder.
struct PlantKindItem
{
    const char* m_pText;
    const char* m_pIcon;
};
// The position in this table is the plant kind: SlotModelChanged compares the list's index with
// the WindWizardAnswers constants, so both must keep the same order.
const PlantKindItem kPlantKinds[] = {{"Stately shade tree", "shade_tree.png"},
                                     {"Tall pine tree", "tall_pine.png"},
                                     {"Ornamental, cultivated tree", "ornamental.png"},
                                     {"Palm tree", "palm.png"},
                                     {"Bush", "bush.png"},
                                     {"Grass", "grass.png"},
                                     {"Fern", "fern.png"}};
// Checks the count only; two swapped items would still compile.
static_assert(sizeof(kPlantKinds) / sizeof(kPlantKinds[0]) == WindWizardAnswers::kPlantKindCount,
              "one item per plant kind");

// The index chosen here and in the next two tables is what the settings keep. An item put in the
// middle would shift the meaning of the answers already stored.
const char* const kWeightsAndLevels[] = {"Set them for me", "Do nothing, mine are fine"};
const char* const kConditions[] = {"Breezy",
                                   "Calm, occasional gusts",
                                   "Calm, occasional breezes",
                                   "Calm",
                                   "Stormy",
                                   "Do nothing (my conditions are fine)"};
const char* const kLeafDescriptions[] = {
    "Small, rustly leaves (e.g., oak leaves)", "Large, floppy leaves (e.g., magnolia leaves)", "Pine needles",
    "Wide, flat fronds (e.g., banana tree)", "Long, narrow leaves (e.g., coconut palm)"};
// The index is handed out as the generator's role, so the order must follow
// WindWizardAnswers::LeafRole.
const char* const kLeafRoles[] = {"Leaves/Needles", "Fruit", "Flowers", "Stationary object"};
static_assert(sizeof(kLeafRoles) / sizeof(kLeafRoles[0]) == WindWizardAnswers::kLeafRoleCount,
              "one item per leaf role");

// Positions in kLeafDescriptions, "Pine needles" and "Wide, flat fronds"; they must move with that
// table.
const int kPineNeedles = 2;
const int kWideFronds = 3;
// The slider has four positions, from 0 at the speed end to 3 at the quality end.
const int kFavorMaximum = 3;

// The array's length is deduced, so a table can grow without a count to keep in step.
template <size_t N> void AddItems(QComboBox* pCombo, const char* const (&apTexts)[N])
{
    for (const char* pText : apTexts)
        pCombo->addItem(QString::fromUtf8(pText));
}

// Returns an empty list owned by its parent widget. The width is a lower bound that the
// constructor may raise once the items are known.
QComboBox* MakeCombo(QWidget* pParent, const char* pName, int nMinimumWidth)
{
    auto* pCombo = new QComboBox(pParent);
    pCombo->setObjectName(pName);
    pCombo->setMinimumWidth(nMinimumWidth);
    // Wide enough for its longest choice at any font.
    pCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return pCombo;
}

QLabel* MakeLabel(QWidget* pParent, const char* pName, const char* pText)
{
    auto* pLabel = new QLabel(QString::fromUtf8(pText), pParent);
    pLabel->setObjectName(pName);
    return pLabel;
}

// The folder constant begins with a slash, so the application directory is joined without one.
// With no application instance the constant stands alone.
std::string IconFolder()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + kIconFolder;
}

// A remembered index: kept when the settings hold the key and the value is
// one of the choices.
void RestoreIndex(const QSettings& settings, const char* pKey, QComboBox* pCombo)
{
    if (!settings.contains(pKey))
        return;
    // toInt answers 0 for text that is no number, which would pass as the first choice; the flag
    // tells the two apart.
    bool bOk = false;
    const int nIndex = settings.value(pKey).toInt(&bOk);
    // With the seven plant kinds, 0 to 6 are taken; -1 and 7 leave the list as it is.
    if (bOk && nIndex >= 0 && nIndex < pCombo->count())
        pCombo->setCurrentIndex(nIndex);
}
} // namespace

// CustomizeWindowHint turns off the default title bar hints, leaving the title and the system menu
// asked for here.
CWindWizardDialog::CWindWizardDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_pForm(std::make_unique<WindWizardForm>())
{
    BuildWidgets();
    WindWizardForm& f = *m_pForm;
    connect(f.m_pwButtonBox, &QDialogButtonBox::accepted, this, &CWindWizardDialog::SlotAccepted);
    connect(f.m_pwButtonBox, &QDialogButtonBox::rejected, this, &CWindWizardDialog::SlotRejected);
    // Connected after the lists are filled and before the answers are restored. The first addItem
    // makes index 0 current and emits this signal, at a time when the leaf description list is
    // still null; a restored plant kind, however, should propose its description.
    connect(f.m_pwModelCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CWindWizardDialog::SlotModelChanged);
    // The default goes in before the restore, so that a remembered value replaces it.
    f.m_pwFavorSlider->setValue(kFavorMaximum);
    RestoreAnswers();
    // A list's set minimum stands in for its contents': widen it to its longest choice.
    for (QComboBox* pCombo : findChildren<QComboBox*>())
        pCombo->setMinimumWidth(std::max(pCombo->minimumWidth(), pCombo->sizeHint().width()));
}

// Defined here, where WindWizardForm is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CWindWizardDialog::~CWindWizardDialog() = default;

// Creates the widgets from top to bottom and stores them in the form. The parents given here, or
// the layouts that take them in, make Qt delete them with the dialog.
void CWindWizardDialog::BuildWidgets()
{
    WindWizardForm& f = *m_pForm;
    setObjectName("WindWizardDialog");
    setWindowTitle("Wind Wizard");
    setModal(true);
    resize(489, 470);
    setMinimumHeight(439);
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName("verticalLayout");
    f.verticalLayout->setContentsMargins(6, 6, 6, 6);

    // General.
    f.groupBox = new QGroupBox("General", this);
    f.groupBox->setObjectName("groupBox");
    f.formLayout = new QFormLayout(f.groupBox);
    f.formLayout->setObjectName("formLayout");
    f.formLayout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.formLayout->setContentsMargins(6, 4, 6, 6);
    f.formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f.label = MakeLabel(f.groupBox, "label", "This model most closely resembles a");
    f.m_pwModelCombo = MakeCombo(f.groupBox, "m_pwModelCombo", 286);
    f.m_pwModelCombo->setIconSize(QSize(64, 64));
    const QString strIcons = QString::fromStdString(IconFolder());
    for (const PlantKindItem& item : kPlantKinds)
        f.m_pwModelCombo->addItem(QIcon(strIcons + item.m_pIcon), QString::fromUtf8(item.m_pText));
    f.formLayout->addRow(f.label, f.m_pwModelCombo);
    f.label_2 = MakeLabel(f.groupBox, "label_2", "Generator wind weights and levels");
    f.m_pwWeightsAndLevels = MakeCombo(f.groupBox, "m_pwWeightsAndLevels", 286);
    AddItems(f.m_pwWeightsAndLevels, kWeightsAndLevels);
    f.formLayout->addRow(f.label_2, f.m_pwWeightsAndLevels);
    f.label_4 = MakeLabel(f.groupBox, "label_4", "Conditions");
    f.m_pwConditions = MakeCombo(f.groupBox, "m_pwConditions", 286);
    AddItems(f.m_pwConditions, kConditions);
    f.formLayout->addRow(f.label_4, f.m_pwConditions);
    f.m_pwFavorLabel = MakeLabel(f.groupBox, "m_pwFavorLabel", "Favor");
    // Made without a parent; addRow below hands it to the form layout, which then owns it.
    f.horizontalLayout = new QHBoxLayout();
    f.horizontalLayout->setObjectName("horizontalLayout");
    f.m_pwSpeedLabel = MakeLabel(f.groupBox, "m_pwSpeedLabel", "speed");
    f.m_pwFavorSlider = new QSlider(Qt::Horizontal, f.groupBox);
    f.m_pwFavorSlider->setObjectName("m_pwFavorSlider");
    // The range must be set before a value is, since a slider clamps to its range and Qt's default
    // is 0 to 99.
    f.m_pwFavorSlider->setRange(0, kFavorMaximum);
    f.m_pwFavorSlider->setPageStep(1);
    f.m_pwFavorSlider->setTickPosition(QSlider::NoTicks);
    f.m_pwQuality = MakeLabel(f.groupBox, "m_pwQuality", "quality");
    f.horizontalLayout->addWidget(f.m_pwSpeedLabel);
    f.horizontalLayout->addWidget(f.m_pwFavorSlider);
    f.horizontalLayout->addWidget(f.m_pwQuality);
    f.formLayout->addRow(f.m_pwFavorLabel, f.horizontalLayout);
    f.verticalLayout->addWidget(f.groupBox);

    // Leaves/Needles.
    f.m_pwLeavesGroup = new QGroupBox("Leaves/Needles", this);
    f.m_pwLeavesGroup->setObjectName("m_pwLeavesGroup");
    f.formLayout_2 = new QFormLayout(f.m_pwLeavesGroup);
    f.formLayout_2->setObjectName("formLayout_2");
    f.formLayout_2->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.m_pwLeafLikeLabel =
        MakeLabel(f.m_pwLeavesGroup, "m_pwLeafLikeLabel", "The leaves/fronds of this model are most like");
    f.m_pwLeafDescriptionCombo = MakeCombo(f.m_pwLeavesGroup, "m_pwLeafDescriptionCombo", 237);
    AddItems(f.m_pwLeafDescriptionCombo, kLeafDescriptions);
    f.formLayout_2->addRow(f.m_pwLeafLikeLabel, f.m_pwLeafDescriptionCombo);
    f.label_5 = MakeLabel(f.m_pwLeavesGroup, "label_5", "Individually modeled leaves/needles");
    f.m_pwIndividualLeaves = new QCheckBox(QString(), f.m_pwLeavesGroup);
    f.m_pwIndividualLeaves->setObjectName("m_pwIndividualLeaves");
    f.formLayout_2->addRow(f.label_5, f.m_pwIndividualLeaves);
    // The two addRow calls above took rows 0 and 1. The spacer takes row 2 and the label row 3, so
    // the first generator row lands on 4, which is kFirstLeafGeneratorRow. A further row up here
    // means raising that constant.
    f.formLayout_2->setItem(2, QFormLayout::LabelRole,
                            new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed));
    f.label_3 = MakeLabel(f.m_pwLeavesGroup, "label_3",
                          "Please identify what each of the following leaf generators represent:");
    f.formLayout_2->setWidget(3, QFormLayout::SpanningRole, f.label_3);
    f.verticalLayout->addWidget(f.m_pwLeavesGroup);

    // Takes up the spare height, which keeps the note and the buttons at the bottom when the
    // dialog is made taller.
    f.verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    f.label_6 = MakeLabel(this, "label_6",
                          "NOTE:  The Wind Wizard makes assumptions about the structure of your model and may not "
                          "always produce the desired result.  Please see the Wind Wizard section of the "
                          "documentation for information about fine tuning wind behavior.");
    f.label_6->setFrameShape(QFrame::NoFrame);
    f.label_6->setWordWrap(true);
    f.verticalLayout->addWidget(f.label_6);
    f.m_pwButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    f.m_pwButtonBox->setObjectName("m_pwButtonBox");
    f.m_pwButtonBox->setCenterButtons(false);
    f.verticalLayout->addWidget(f.m_pwButtonBox);
}

void CWindWizardDialog::RestoreAnswers()
{
    // The plant kind first: a remembered leaf description then overrides
    // the one it proposes.
    WindWizardForm& f = *m_pForm;
    // A default QSettings uses the organization and application names set on the application
    // object, so SlotAccepted writes to the same store.
    const QSettings settings;
    RestoreIndex(settings, kModelKey, f.m_pwModelCombo);
    RestoreIndex(settings, kWeightsAndLevelsKey, f.m_pwWeightsAndLevels);
    RestoreIndex(settings, kConditionsKey, f.m_pwConditions);
    RestoreIndex(settings, kLeafDescriptionKey, f.m_pwLeafDescriptionCombo);
    // Stored as the number of the check state, 2 for checked. Other values, unreadable text
    // included, clear the box.
    if (settings.contains(kIndividualLeavesKey))
        f.m_pwIndividualLeaves->setCheckState(
            settings.value(kIndividualLeavesKey).toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    if (settings.contains(kFavorKey))
    {
        bool bOk = false;
        const int nValue = settings.value(kFavorKey).toInt(&bOk);
        // No range check is needed: the slider clamps, so a stored 9 becomes 3.
        if (bOk)
            f.m_pwFavorSlider->setValue(nValue);
    }
}

// Replaces the description on show even if the user picked it by hand: choosing the palm sets
// index 3 again. The user can still change it afterwards.
void CWindWizardDialog::SlotModelChanged(int nIndex)
{
    QComboBox* pDescription = m_pForm->m_pwLeafDescriptionCombo;
    switch (nIndex)
    {
    case WindWizardAnswers::kShadeTree:
    case WindWizardAnswers::kOrnamental:
    case WindWizardAnswers::kGrass:
        pDescription->setCurrentIndex(0);
        break;
    case WindWizardAnswers::kTallPine:
        pDescription->setCurrentIndex(kPineNeedles);
        break;
    case WindWizardAnswers::kPalm:
    case WindWizardAnswers::kBush:
        pDescription->setCurrentIndex(kWideFronds);
        break;
    default:
        break;
    }
}

// The roles of the leaf generators are not stored; they reach the caller through GetAnswers alone.
void CWindWizardDialog::SlotAccepted()
{
    const WindWizardForm& f = *m_pForm;
    QSettings settings;
    settings.setValue(kModelKey, f.m_pwModelCombo->currentIndex());
    settings.setValue(kWeightsAndLevelsKey, f.m_pwWeightsAndLevels->currentIndex());
    settings.setValue(kConditionsKey, f.m_pwConditions->currentIndex());
    settings.setValue(kLeafDescriptionKey, f.m_pwLeafDescriptionCombo->currentIndex());
    settings.setValue(kIndividualLeavesKey, static_cast<int>(f.m_pwIndividualLeaves->checkState()));
    settings.setValue(kFavorKey, f.m_pwFavorSlider->value());
    setResult(QDialog::Accepted);
    // Hides the dialog and ends exec. The widgets live on until the dialog is destroyed, so the
    // answers can still be read.
    accept();
}

void CWindWizardDialog::SlotRejected()
{
    setResult(QDialog::Rejected);
    reject();
}

// Appends at the end of the form, so the order of the calls becomes the order of m_vLeafRoles. The
// constructor's widening has already run and does not reach these lists.
QComboBox* CWindWizardDialog::AddLeafGeneratorRow(const QString& strName, int nRole)
{
    QWidget* pGroup = m_pForm->m_pwLeavesGroup;
    auto* pLabel = new QLabel(strName, pGroup);
    auto* pCombo = new QComboBox(pGroup);
    AddItems(pCombo, kLeafRoles);
    // Adding the items made index 0 current, and a role outside the list leaves it there.
    if (nRole >= 0 && nRole < pCombo->count())
        pCombo->setCurrentIndex(nRole);
    m_pForm->formLayout_2->addRow(pLabel, pCombo);
    return pCombo;
}

WindWizardAnswers CWindWizardDialog::GetAnswers() const
{
    const WindWizardForm& f = *m_pForm;
    WindWizardAnswers answers;
    answers.m_nPlantKind = f.m_pwModelCombo->currentIndex();
    answers.m_nWeightsAndLevels = f.m_pwWeightsAndLevels->currentIndex();
    answers.m_nConditions = f.m_pwConditions->currentIndex();
    answers.m_nFavor = f.m_pwFavorSlider->value();
    answers.m_nLeafDescription = f.m_pwLeafDescriptionCombo->currentIndex();
    answers.m_bIndividualLeaves = f.m_pwIndividualLeaves->isChecked();
    // Two generators fill rows 4 and 5 of a form with six rows, which gives two roles.
    for (int nRow = kFirstLeafGeneratorRow; nRow < f.formLayout_2->rowCount(); ++nRow)
    {
        QLayoutItem* pField = f.formLayout_2->itemAt(nRow, QFormLayout::FieldRole);
        const auto* pCombo = pField != nullptr ? qobject_cast<const QComboBox*>(pField->widget()) : nullptr;
        // Pushes an entry even for a row without a list, so that entry i stays with the generator
        // added as number i.
        answers.m_vLeafRoles.push_back(pCombo != nullptr ? pCombo->currentIndex() : WindWizardAnswers::kLeafRoleNone);
    }
    return answers;
}
