/*
 * Builds a form of three tabs and moves a preferences record between it and the caller. The
 * constructor creates the controls and connects the buttons; ShowPreferences then fills the
 * controls and ReadPreferences copies them back, so a read without a show before it returns the
 * controls' initial state. One table pairs each shader-compiler field with its record member, and
 * building, showing, reading and resetting walk it by the same index. The resets touch only the
 * controls, so the caller's record changes only when ReadPreferences is called.
 */
#include "dialogs/CAppPreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Looks the text up in the AppPreferences translation context; a text without a translation comes
// back unchanged.
QString Text(const char* pText)
{
    return QCoreApplication::translate("AppPreferences", pText);
}

struct SCompilerRow
{
    const char* m_pLabel;
    const char* m_pObjectName;
    // A pointer to member, applied to a record with .* to reach the path that this row edits.
    QString SCompilerPreferences::* m_pPath;
};

// The order fixes both the rows on the tab and the index into m_apwCompilers. The number of rows
// must equal kCompilerCount, which bounds the loops: with fewer rows they would read past the
// table, and extra rows would never be shown.
const SCompilerRow kCompilerRows[] = {
    {"DirectX 9", "m_pwCompilerDX9", &SCompilerPreferences::m_strShaderCompilerDX9},
    {"DirectX 11", "m_pwCompilerDX11", &SCompilerPreferences::m_strShaderCompilerDX11},
    {"Xbox 360", "m_pwCompilerXB360", &SCompilerPreferences::m_strShaderCompilerXB360},
    {"Xbox One", "m_pwCompilerXBOne", &SCompilerPreferences::m_strShaderCompilerXBOne},
    {"Playstation 3", "m_pwCompilerPS3", &SCompilerPreferences::m_strShaderCompilerPS3},
    {"Playstation 4", "m_pwCompilerPS4", &SCompilerPreferences::m_strShaderCompilerPS4},
    {"Playstation Vita", "m_pwCompilerPSVita", &SCompilerPreferences::m_strShaderCompilerPSVita},
};

// A tab: the rows' form, the free height, then the reset button at the left.
QFormLayout* AddTab(QTabWidget* pwTabs, const char* pObjectName, const char* pTitle, QPushButton* pwReset,
                    QVBoxLayout** ppLayout = nullptr)
{
    // The page and its contents are created without a parent; the layouts and the tab widget take
    // them over, so Qt deletes them together with the dialog.
    QWidget* pwPage = new QWidget;
    pwPage->setObjectName(QString::fromLatin1(pObjectName));
    QVBoxLayout* pLayout = new QVBoxLayout(pwPage);
    QFormLayout* pForm = new QFormLayout;
    pForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fields that can grow take the spare width of their row, so the path edits widen with the
    // dialog.
    pForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pLayout->addLayout(pForm);
    pLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    QHBoxLayout* pResetRow = new QHBoxLayout;
    pResetRow->addWidget(pwReset);
    pResetRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pLayout->addLayout(pResetRow);
    pwTabs->addTab(pwPage, Text(pTitle));
    // Only the Navigation tab asks for the page layout, because it changes the margins.
    if (ppLayout != nullptr)
        *ppLayout = pLayout;
    return pForm;
}

QCheckBox* AddCheckRow(QFormLayout* pForm, const char* pLabel, const char* pObjectName)
{
    QCheckBox* pwBox = new QCheckBox;
    pwBox->setObjectName(QString::fromLatin1(pObjectName));
    pForm->addRow(Text(pLabel), pwBox);
    return pwBox;
}

QPushButton* MakeButton(const char* pObjectName, const char* pText)
{
    QPushButton* pwButton = new QPushButton(Text(pText));
    pwButton->setObjectName(QString::fromLatin1(pObjectName));
    return pwButton;
}

bool IsOn(const QCheckBox* pwBox)
{
    return pwBox->checkState() == Qt::Checked;
}
} // namespace

CAppPreferencesDialog::CAppPreferencesDialog(QWidget* pParent)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("AppPreferences"));
    setWindowTitle(Text("Preferences"));
    resize(607, 300);
    setMinimumSize(320, 300);
    setMaximumSize(999999, 999999);
    setSizeGripEnabled(false);
    setModal(true);

    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(5);
    pLayout->setContentsMargins(5, 5, 5, 5);
    m_pwTabs = new QTabWidget;
    m_pwTabs->setObjectName(QStringLiteral("tabWidget"));
    QFont tabFont = m_pwTabs->font();
    tabFont.setStyle(QFont::StyleNormal);
    m_pwTabs->setFont(tabFont);
    pLayout->addWidget(m_pwTabs);
    QDialogButtonBox* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pwButtons->setObjectName(QStringLiteral("buttonBox"));
    pLayout->addWidget(pwButtons);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QPushButton* pwResetCompilers = MakeButton("m_pwResetShaderCompilers", "Reset shader compilers preferences");
    QFormLayout* pCompilers = AddTab(m_pwTabs, "ShaderCompilers", "Shader Compilers", pwResetCompilers);
    for (int i = 0; i < kCompilerCount; ++i)
    {
        m_apwCompilers[i] = new QLineEdit;
        m_apwCompilers[i]->setObjectName(QString::fromLatin1(kCompilerRows[i].m_pObjectName));
        m_apwCompilers[i]->setPlaceholderText(Text("Not set: no shaders are compiled for this platform"));
        pCompilers->addRow(Text(kCompilerRows[i].m_pLabel), m_apwCompilers[i]);
    }

    QPushButton* pwResetBar = MakeButton("m_pwResetPropertyBar", "Reset property bar preferences");
    QFormLayout* pBar = AddTab(m_pwTabs, "PropertyBar", "Property Bar", pwResetBar);
    m_pwGroupClick = new QComboBox;
    m_pwGroupClick->setObjectName(QStringLiteral("m_pwGroupClick"));
    m_pwGroupClick->addItems({Text("Reveals"), Text("Slams to top")});
    m_pwGroupClick->setCurrentIndex(0);
    pBar->addRow(Text("Group click"), m_pwGroupClick);
    m_pwSmoothScrolling = AddCheckRow(pBar, "Animate scrolling", "m_pwSmoothScrolling");
    m_pwUseGroupStacking = AddCheckRow(pBar, "Use group stacking", "m_pwUseGroupStacking");

    QPushButton* pwResetNavigation = MakeButton("m_pwResetNavigation", "Reset navigation preferences");
    QVBoxLayout* pNavigationLayout = nullptr;
    QFormLayout* pNavigation = AddTab(m_pwTabs, "Navigation", "Navigation", pwResetNavigation, &pNavigationLayout);
    const QMargins margins = pNavigationLayout->contentsMargins();
    // Only the right margin changes, to 9; the other three keep the values the layout already had.
    pNavigationLayout->setContentsMargins(margins.left(), margins.top(), 9, margins.bottom());
    m_pwReversePanning = AddCheckRow(pNavigation, "Reverse panning", "m_pwReversePanning");
    m_pwReverseRotating = AddCheckRow(pNavigation, "Reverse rotating", "m_pwReverseRotating");
    m_pwReverseZooming = AddCheckRow(pNavigation, "Reverse zooming", "m_pwReverseZooming");

    m_pwTabs->setCurrentIndex(0);
    // The reset buttons are reached only through these connections, as no member keeps a pointer
    // to them.
    connect(pwResetCompilers, &QPushButton::clicked, this, &CAppPreferencesDialog::ResetShaderCompilers);
    connect(pwResetNavigation, &QPushButton::clicked, this, &CAppPreferencesDialog::ResetNavigation);
    connect(pwResetBar, &QPushButton::clicked, this, &CAppPreferencesDialog::ResetPropertyBar);
}

void CAppPreferencesDialog::ShowPreferences(const SCompilerPreferences& preferences)
{
    // The row's member pointer picks the path out of the record: row 0 shows
    // m_strShaderCompilerDX9, row 6 m_strShaderCompilerPSVita.
    for (int i = 0; i < kCompilerCount; ++i)
        m_apwCompilers[i]->setText(preferences.*kCompilerRows[i].m_pPath);
    m_pwReversePanning->setChecked(preferences.m_bReversePanning);
    m_pwReverseRotating->setChecked(preferences.m_bReverseRotating);
    m_pwReverseZooming->setChecked(preferences.m_bReverseZooming);
    m_pwUseGroupStacking->setChecked(preferences.m_bUseGroupStacking);
    m_pwSmoothScrolling->setChecked(preferences.m_bSmoothScrolling);
    // A hand-edited store may hold an index the list does not have.
    const bool bKnownChoice = preferences.m_iGroupClick >= 0 && preferences.m_iGroupClick < m_pwGroupClick->count();
    // With the two entries of the list, index 1 is kept, while 2 or -1 falls back to 0, the first
    // entry.
    m_pwGroupClick->setCurrentIndex(bKnownChoice ? preferences.m_iGroupClick : 0);
}

// Writes just the members that have a control here; anything else the record holds keeps its
// value, so the caller can pass in its full record.
void CAppPreferencesDialog::ReadPreferences(SCompilerPreferences& preferences) const
{
    for (int i = 0; i < kCompilerCount; ++i)
        preferences.*kCompilerRows[i].m_pPath = m_apwCompilers[i]->text();
    preferences.m_bReversePanning = IsOn(m_pwReversePanning);
    preferences.m_bReverseRotating = IsOn(m_pwReverseRotating);
    preferences.m_bReverseZooming = IsOn(m_pwReverseZooming);
    preferences.m_bUseGroupStacking = IsOn(m_pwUseGroupStacking);
    preferences.m_bSmoothScrolling = IsOn(m_pwSmoothScrolling);
    // The choice is kept as an index, not as text, so reordering the entries in the constructor
    // would change what existing records mean.
    preferences.m_iGroupClick = m_pwGroupClick->currentIndex();
}

void CAppPreferencesDialog::ResetShaderCompilers()
{
    // A default-constructed record supplies the paths, so a default changed in
    // SCompilerPreferences reaches this button without an edit here.
    const SCompilerPreferences defaults;
    for (int i = 0; i < kCompilerCount; ++i)
        m_apwCompilers[i]->setText(defaults.*kCompilerRows[i].m_pPath);
}

void CAppPreferencesDialog::ResetNavigation()
{
    // These values are written out here, not read from a default record as in
    // ResetShaderCompilers, so a changed default has to be repeated here.
    m_pwReversePanning->setChecked(false);
    m_pwReverseRotating->setChecked(false);
    m_pwReverseZooming->setChecked(false);
}

void CAppPreferencesDialog::ResetPropertyBar()
{
    // Written out as in ResetNavigation: both check boxes on, and the group click at entry 0,
    // Reveals.
    m_pwUseGroupStacking->setChecked(true);
    m_pwGroupClick->setCurrentIndex(0);
    m_pwSmoothScrolling->setChecked(true);
}
