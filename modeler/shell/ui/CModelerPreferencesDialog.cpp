/*
 * Builds the preferences dialog in code and sets its widgets to defaults or to given import
 * limits. The constructor makes six tab pages through the local CPage helper, which is gone
 * afterwards, while the widgets live on in Qt's parent tree and are reached through the m_pw
 * members. Each page has a reset button tied to a Reset method that sets that page's widgets alone
 * and leaves the dialog open. ShowImportLimits and GetImportLimits convert between the limits and
 * four rows of the first page, which are coarser: whole MiB and whole seconds.
 */
#include "shell/ui/CModelerPreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The context has to be the one the translations are filed under; a text without a translation
// comes back as it is.
QString Text(const char* pText)
{
    return QCoreApplication::translate("AppPreferences", pText);
}

// For object names and note marks, which stay the same in any language.
QString Name(const char* pName)
{
    return QString::fromLatin1(pName);
}

// One page: rows at the top (a grid or a form), the free height, then the
// reset button at the left.
class CPage
{
public:
    // One of the two casts succeeds and the other gives null, which tells AddRow how to add a row.
    // pRows therefore has to be a grid or a form.
    CPage(QTabWidget* pwTabs, const char* pObject, const char* pTitle, QLayout* pRows)
        : m_pwPage(new QWidget), m_pGrid(qobject_cast<QGridLayout*>(pRows)), m_pForm(qobject_cast<QFormLayout*>(pRows))
    {
        m_pwPage->setObjectName(Name(pObject));
        // Ownership moves to Qt: the layout belongs to the page, and the page to the tab widget
        // once addTab takes it. A CPage can therefore be a local that deletes nothing.
        m_pOuter = new QVBoxLayout(m_pwPage);
        m_pOuter->addLayout(pRows);
        m_pOuter->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        pwTabs->addTab(m_pwPage, Text(pTitle));
    }

    // The label (right-aligned, vertically centred) and the field in the next row.
    QLabel* AddRow(const char* pLabel, QWidget* pwField, const char* pLabelName = nullptr)
    {
        // The label is returned so that the caller can hide it together with its field.
        QLabel* pwLabel = new QLabel(Text(pLabel));
        pwLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (pLabelName != nullptr)
            pwLabel->setObjectName(Name(pLabelName));
        AddRow(static_cast<QWidget*>(pwLabel), pwField);
        return pwLabel;
    }
    void AddRow(QWidget* pwLabel, QWidget* pwField)
    {
        if (m_pGrid != nullptr)
        {
            // Read once for both cells: adding the label raises rowCount, and a second read would
            // put the field one row lower. An empty grid already counts one row, so the first pair
            // lands in row 1.
            const int nRow = m_pGrid->rowCount();
            m_pGrid->addWidget(pwLabel, nRow, 0, Qt::AlignRight | Qt::AlignVCenter);
            m_pGrid->addWidget(pwField, nRow, 1);
        }
        else
            m_pForm->addRow(pwLabel, pwField);
    }
    // Below the free height, above the reset button.
    void AddNote(const char* pText)
    {
        // m_pOuter is only appended to, so notes have to be added before AddReset to stand above
        // the button, and they appear in the order of the calls.
        QLabel* pwNote = new QLabel(Text(pText));
        pwNote->setWordWrap(true);
        m_pOuter->addWidget(pwNote);
    }
    QPushButton* AddReset(const char* pObject, const char* pText)
    {
        QPushButton* pwReset = new QPushButton(Text(pText));
        pwReset->setObjectName(Name(pObject));
        QHBoxLayout* pRow = new QHBoxLayout;
        pRow->addWidget(pwReset);
        pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_pOuter->addLayout(pRow);
        return pwReset;
    }

private:
    QWidget* m_pwPage;
    QVBoxLayout* m_pOuter = nullptr;
    // Null when the page's rows are a form; m_pForm is null when they are a grid.
    QGridLayout* m_pGrid;
    QFormLayout* m_pForm;
};

// Made without a parent; CPage takes it over when it adds the rows to the page.
QGridLayout* MakeGrid(const char* pName)
{
    QGridLayout* pGrid = new QGridLayout;
    pGrid->setObjectName(Name(pName));
    pGrid->setHorizontalSpacing(4);
    pGrid->setVerticalSpacing(3);
    return pGrid;
}

// The form aligns its labels itself, where a grid has it done cell by cell in AddRow.
QFormLayout* MakeForm(const char* pName)
{
    QFormLayout* pForm = new QFormLayout;
    pForm->setObjectName(Name(pName));
    pForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pForm;
}

QCheckBox* MakeCheck(const char* pName, const char* pText = nullptr)
{
    QCheckBox* pwBox = new QCheckBox(pText != nullptr ? Text(pText) : QString());
    pwBox->setObjectName(Name(pName));
    return pwBox;
}

// The position in choices is what counts: the Reset methods pick by index, so inserting or
// reordering a choice changes what they select.
QComboBox* MakeCombo(const char* pName, std::initializer_list<const char*> choices)
{
    QComboBox* pwCombo = new QComboBox;
    pwCombo->setObjectName(Name(pName));
    for (const char* pChoice : choices)
        pwCombo->addItem(Text(pChoice));
    return pwCombo;
}

// Shared by the height indicator's size and the autosave interval. setValue holds a number to the
// range and rounds it to two decimals.
QDoubleSpinBox* MakeSpin(const char* pName)
{
    QDoubleSpinBox* pwSpin = new QDoubleSpinBox;
    pwSpin->setObjectName(Name(pName));
    pwSpin->setRange(0.0, 1000.0);
    pwSpin->setSingleStep(0.1);
    pwSpin->setDecimals(2);
    return pwSpin;
}

// The range starts at 1, so a limit of zero can be neither typed nor set.
QSpinBox* MakeCountSpin(const char* pName, int nMaximum)
{
    QSpinBox* pwSpin = new QSpinBox;
    pwSpin->setObjectName(Name(pName));
    pwSpin->setRange(1, nMaximum);
    pwSpin->setGroupSeparatorShown(true);
    return pwSpin;
}

// A count held to a row's range; the row cannot show more than an int.
int ToRow(uint64_t nValue, const QSpinBox* pwRow)
{
    // The clamp comes before the narrowing: 5,000,000,000 in a row that ends at INT_MAX gives
    // 2,147,483,647, and 0 gives the row's minimum of 1. The minimum must not be negative, as the
    // cast to unsigned would make it huge.
    return static_cast<int>(
        std::clamp<uint64_t>(nValue, static_cast<uint64_t>(pwRow->minimum()), static_cast<uint64_t>(pwRow->maximum())));
}

// A shift by 20 is a factor of 1,048,576, the bytes in one MiB.
const int kBytesPerMegabyteShift = 20;

// A row label followed by its small note mark.
QWidget* MakeNotedLabel(const char* pLabel, const char* pMark)
{
    // The mark sits at the top in 7 point type, like a footnote number; the stretch before the
    // label pushes both to the right, next to the field.
    QWidget* pwLabel = new QWidget;
    QHBoxLayout* pLayout = new QHBoxLayout(pwLabel);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(1);
    pLayout->addStretch(1);
    pLayout->addWidget(new QLabel(Text(pLabel)), 0, Qt::AlignVCenter);
    QLabel* pwMark = new QLabel(Name(pMark));
    QFont font = pwMark->font();
    font.setPointSize(7);
    pwMark->setFont(font);
    pLayout->addWidget(pwMark, 0, Qt::AlignTop);
    return pwLabel;
}
} // namespace

// Pages become tabs in the order they are built here. A page's m_pw members are assigned before
// its reset button is connected, so a Reset method finds its widgets in place.
CModelerPreferencesDialog::CModelerPreferencesDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("AppPreferences"));
    setWindowTitle(Text("Preferences"));
    setFixedSize(460, 300);
    setSizeGripEnabled(false);
    setModal(true);

    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(5);
    pLayout->setContentsMargins(5, 5, 5, 5);
    m_pwTabs = new QTabWidget;
    m_pwTabs->setObjectName(QStringLiteral("tabWidget"));
    pLayout->addWidget(m_pwTabs);
    QDialogButtonBox* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pwButtons->setObjectName(QStringLiteral("buttonBox"));
    pLayout->addWidget(pwButtons);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    CPage general(m_pwTabs, "General", "General", MakeGrid("gridLayout"));
    general.AddRow("Curve editor updates with selection", m_pwCurveEditorUpdates = MakeCheck("m_pwCurveEditorUpdates"));
    general.AddRow("Warn about node edit losses", m_pwWarnAboutNodeLosses = MakeCheck("m_pwWarnAboutNodeLosses"));
    m_pwCheckFileAssociations = MakeCheck("m_pwCheckFileAssociations", "(requires administrator privileges)");
    m_pwFileAssociationsLabel =
        general.AddRow("Check file associations when launched", m_pwCheckFileAssociations, "m_pwFileAssociationsLabel");
    general.AddRow("Use multiple processors", m_pwMultithreading = MakeCheck("m_pwMultithreading"));
    general.AddRow("Compute AO on save", m_pwAoOnSave = MakeCheck("m_pwAoOnSave"));
    m_pwUpdates = MakeCombo("m_pwUpdates", {"Daily", "Weekly", "Monthly", "Manually"});
    m_pwUpdatesLabel = general.AddRow("Check for updates", m_pwUpdates, "m_pwUpdatesLabel");
    // Up to 1 TiB, and a day of reading.
    general.AddRow("Largest import file (MiB)", m_pwImportMegabytes = MakeCountSpin("m_pwImportMegabytes", 1 << 20));
    // A spin box holds an int, so INT_MAX is the largest count that can be entered.
    general.AddRow("Most vertices in an import", m_pwImportVertices = MakeCountSpin("m_pwImportVertices", INT_MAX));
    general.AddRow("Most faces in an import", m_pwImportFaces = MakeCountSpin("m_pwImportFaces", INT_MAX));
    general.AddRow("Import time limit (s)", m_pwImportSeconds = MakeCountSpin("m_pwImportSeconds", 24 * 60 * 60));
    connect(general.AddReset("pResetGeneral", "Reset general preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetGeneral);

    CPage treeWindow(m_pwTabs, "TreeWindow", "Tree Window", MakeGrid("gridLayout_2"));
    treeWindow.AddRow("Hide selection indicator on edit",
                      m_pwHighlightGeneratorsNodes = MakeCheck("m_pwHighlightGeneratorsNodes"));
    treeWindow.AddRow("Use gradient background", m_pwGradientBackground = MakeCheck("m_pwGradientBackground"));
    treeWindow.AddRow("Size of height indicator", m_pwHeightIndicatorSize = MakeSpin("m_pwHeightIndicatorSize"));
    treeWindow.AddRow("Show fan", m_pwFanOptions = MakeCombo("m_pwFanOptions", {"Always", "When wind is on", "Never"}));
    connect(treeWindow.AddReset("m_pResetTreeWindow", "Reset tree window preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetTreeWindow);

    CPage propertyBar(m_pwTabs, "PropertyBar", "Property Bar", MakeForm("formLayout_3"));
    propertyBar.AddRow("Group click", m_pwGroupClick = MakeCombo("m_pwGroupClick", {"Reveals", "Slams to top"}));
    propertyBar.AddRow("Animate scrolling", m_pwSmoothScrolling = MakeCheck("m_pwSmoothScrolling"));
    propertyBar.AddRow("Use group stacking", m_pwUseGroupStacking = MakeCheck("m_pwUseGroupStacking"));
    m_pwContextHelpLabel =
        propertyBar.AddRow("Show contextual help", m_pwShowHelp = MakeCheck("m_pwShowHelp"), "m_pwContextHelpLabel");
    propertyBar.AddRow("Send curve on any edit", m_pwSendCurveOnEdit = MakeCheck("m_pwSendCurveOnEdit"));
    m_pwSlidersLabel = propertyBar.AddRow("Use sliders where possible", m_pwUseSliders = MakeCheck("m_pwUseSliders"),
                                          "m_pwSlidersLabel");
    connect(propertyBar.AddReset("pResetPropertyBar", "Reset property bar preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetPropertyBar);

    QFormLayout* pRenderRows = MakeForm("formLayout_4");
    pRenderRows->setHorizontalSpacing(5);
    pRenderRows->setVerticalSpacing(3);
    CPage render(m_pwTabs, "Render", "Render", pRenderRows);
    render.AddRow(MakeNotedLabel("Multi-sampling", "1,2"),
                  m_pwNumSamples = MakeCombo("m_pwNumSamples", {"Disabled", "2x", "4x", "8x"}));
    render.AddRow(MakeNotedLabel("Shadow anti-aliasing samples", "1"),
                  m_pwNumShadowSamples = MakeCombo("m_pwNumShadowSamples", {"1", "5", "9", "17", "25"}));
    render.AddNote("1 - Applies to newly created windows.");
    render.AddNote("2 - Must be enabled for alpha-to-coverage (\"Best available\" transparency setting) to work.  "
                   "Works only when the graphics card driver allows applications to control their anti-aliasing "
                   "settings.");
    connect(render.AddReset("pResetRender", "Reset render preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetRender);

    CPage navigation(m_pwTabs, "Navigation", "Navigation", MakeForm("formLayout_2"));
    navigation.AddRow("Reverse panning", m_pwReversePanning = MakeCheck("m_pwReversePanning"));
    navigation.AddRow("Reverse rotating", m_pwReverseRotating = MakeCheck("m_pwReverseRotating"));
    navigation.AddRow("Reverse zooming", m_pwReverseZooming = MakeCheck("m_pwReverseZooming"));
    m_pwControlScheme = MakeCombo("m_pwControlScheme", {"Default", "Autodesk Maya", "Autodesk 3ds Max"});
    navigation.AddRow("Control scheme", m_pwControlScheme);
    connect(navigation.AddReset("pResetGeneral_2", "Reset navigation preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetNavigation);

    CPage autosave(m_pwTabs, "Autosave", "Autosave", MakeForm("formLayout"));
    autosave.AddRow("Enable", m_pwEnableAutosave = MakeCheck("m_pwEnableAutosave"));
    autosave.AddRow("Notify in console", m_pwNotifyInConsole = MakeCheck("m_pwNotifyInConsole"));
    autosave.AddRow("Interval (min)", m_pwAutosaveInterval = MakeSpin("m_pwAutosaveInterval"));
    connect(autosave.AddReset("pResetAutosave", "Reset autosave preferences"), &QPushButton::clicked, this,
            &CModelerPreferencesDialog::ResetAutosave);

    m_pwTabs->setCurrentIndex(General);
    // Rows nobody may change here; their values still pass through.
    for (QWidget* pwHidden : {static_cast<QWidget*>(m_pwContextHelpLabel), static_cast<QWidget*>(m_pwShowHelp),
                              static_cast<QWidget*>(m_pwSlidersLabel), static_cast<QWidget*>(m_pwUseSliders),
                              static_cast<QWidget*>(m_pwFileAssociationsLabel),
                              static_cast<QWidget*>(m_pwCheckFileAssociations),
                              static_cast<QWidget*>(m_pwUpdatesLabel), static_cast<QWidget*>(m_pwUpdates)})
        pwHidden->hide();
    // The designed size, or what the font and style sheet in use need: every
    // tab's title whole in one row and every page's rows at their height.
    ensurePolished();
    // Measured after the hiding, since hidden rows take no space in the layout. The width counts
    // the tab bar, both margins and 4 more pixels: a bar of 500 gives 500 + 5 + 5 + 4 = 514 and
    // widens the dialog, while one of 400 gives 414 and leaves it at 460, unless the layout itself
    // needs more. The height starts from 300 in the same way.
    const QMargins margins = pLayout->contentsMargins();
    const int nTabRow = m_pwTabs->tabBar()->sizeHint().width() + margins.left() + margins.right() + 4;
    setFixedSize(QSize(std::max(460, nTabRow), 300).expandedTo(pLayout->minimumSize()));
}

// Sets the hidden rows, file associations and updates, along with the visible ones, so a reset
// changes those values unseen.
void CModelerPreferencesDialog::ResetGeneral()
{
    m_pwCurveEditorUpdates->setChecked(true);
    m_pwWarnAboutNodeLosses->setChecked(true);
    m_pwCheckFileAssociations->setChecked(false);
    // "Daily", although a fresh record says "Weekly".
    m_pwUpdates->setCurrentIndex(0);
    m_pwMultithreading->setChecked(true);
    m_pwAoOnSave->setChecked(false);
    // The default limits come from SImportLimits itself, so there is no second set of numbers to
    // keep in step.
    ShowImportLimits(SImportLimits());
}

// Rounds up where a row is coarser than the limit, so that a limit within the row's range is not
// shown tighter than it is.
void CModelerPreferencesDialog::ShowImportLimits(const SImportLimits& limits)
{
    // Whole MiB plus one for any remainder: 1,500,000 bytes is 1 MiB and 451,424 bytes over, shown
    // as 2. Adding the mask before the shift instead could overflow for limits near the top of
    // uint64_t.
    const uint64_t nMegabytes = (limits.MaxFileBytes >> kBytesPerMegabyteShift) +
                                ((limits.MaxFileBytes & ((uint64_t{1} << kBytesPerMegabyteShift) - 1)) != 0 ? 1 : 0);
    m_pwImportMegabytes->setValue(ToRow(nMegabytes, m_pwImportMegabytes));
    m_pwImportVertices->setValue(ToRow(limits.MaxVertices, m_pwImportVertices));
    m_pwImportFaces->setValue(ToRow(limits.MaxFaces, m_pwImportFaces));
    // NaN would pass through the clamp and has no int value, so it is turned into 0 first. 2.5
    // becomes 3 and infinity 86,400; a zero or negative limit becomes 0, which the spin box raises
    // to its minimum of 1.
    const double fSeconds = std::isnan(limits.MaxSeconds)
                                ? 0.0
                                : std::ceil(std::clamp(limits.MaxSeconds, 0.0, double(m_pwImportSeconds->maximum())));
    m_pwImportSeconds->setValue(static_cast<int>(fSeconds));
}

// Not the exact inverse of ShowImportLimits: 1,500,000 bytes, shown as 2 MiB, comes back as
// 2,097,152. A value outside a row's range comes back as the nearer end of it.
SImportLimits CModelerPreferencesDialog::GetImportLimits() const
{
    SImportLimits limits;
    // Widened before the shift, because 2,048 MiB is already more bytes than an int can hold.
    limits.MaxFileBytes = static_cast<uint64_t>(m_pwImportMegabytes->value()) << kBytesPerMegabyteShift;
    limits.MaxVertices = static_cast<uint64_t>(m_pwImportVertices->value());
    limits.MaxFaces = static_cast<uint64_t>(m_pwImportFaces->value());
    limits.MaxSeconds = m_pwImportSeconds->value();
    return limits;
}

void CModelerPreferencesDialog::ResetTreeWindow()
{
    m_pwHighlightGeneratorsNodes->setChecked(true);
    m_pwHeightIndicatorSize->setValue(6.0);
    // Index 0 is "Always".
    m_pwFanOptions->setCurrentIndex(0);
    m_pwGradientBackground->setChecked(true);
}

void CModelerPreferencesDialog::ResetNavigation()
{
    m_pwReversePanning->setChecked(false);
    m_pwReverseRotating->setChecked(false);
    m_pwReverseZooming->setChecked(false);
    // Index 0 is "Default".
    m_pwControlScheme->setCurrentIndex(0);
}

void CModelerPreferencesDialog::ResetAutosave()
{
    m_pwEnableAutosave->setChecked(true);
    m_pwNotifyInConsole->setChecked(true);
    // In minutes, as the row's label says.
    m_pwAutosaveInterval->setValue(5.0);
}

void CModelerPreferencesDialog::ResetPropertyBar()
{
    m_pwUseGroupStacking->setChecked(true);
    m_pwSendCurveOnEdit->setChecked(true);
    // This row and the sliders row are hidden, yet the reset turns both on.
    m_pwShowHelp->setChecked(true);
    // Index 0 is "Reveals".
    m_pwGroupClick->setCurrentIndex(0);
    m_pwSmoothScrolling->setChecked(true);
    m_pwUseSliders->setChecked(true);
}

void CModelerPreferencesDialog::ResetRender()
{
    // Index 2 is "4x", index 0 being "Disabled".
    m_pwNumSamples->setCurrentIndex(2);
    // An index, not a count: 1 is the second choice, 5 samples.
    m_pwNumShadowSamples->setCurrentIndex(1);
}
