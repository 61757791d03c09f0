/*
 * Edits a list of wind levels, one per LOD, through a slider and a box of presets. SetWindLods
 * copies the list and converts it to markers; each Changed signal from the slider converts the
 * markers back into m_vLevels, and a preset goes through SetWindLods again. The length of
 * m_vLevels serves as the LOD count throughout, so the list must be set before the slider or the
 * presets can produce levels.
 */
#include "dialogs/CWindLodDialog.h"

#include "dialogs/CShaderSlider.h"
#include "dialogs/LodDialogParts.h"
#include "dialogs/LodMarkers.h"
#include "dialogs/WindLodRules.h"
#include "tree/SEffectLod.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CWindLodDialog::CWindLodDialog(QWidget* pParent) : QDialog(pParent, FixedDialogFlags())
{
    setObjectName(QStringLiteral("WindLodDialog"));
    setWindowTitle(QStringLiteral("Wind LOD"));
    setWindowModality(Qt::WindowModal);
    resize(403, 121);
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->setSpacing(4);

    QGridLayout* pGrid = new QGridLayout();
    m_pPreset = new QComboBox(this);
    m_pPreset->setObjectName(QStringLiteral("m_pwPreset"));
    // The position in this list is the index handed to WindPreset, so the order of the texts
    // matters.
    for (const char* pText : {"Presets", "Standard", "Full", "Global", "None"})
        m_pPreset->addItem(QString::fromLatin1(pText));
    pGrid->addWidget(m_pPreset, 0, 0);
    pGrid->addWidget(NewLodHeading(this), 0, 1);
    QFrame* pLine = new QFrame(this);
    pLine->setObjectName(QStringLiteral("line"));
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pGrid->addWidget(pLine, 1, 0, 1, 2);
    QLabel* pLabel = new QLabel(QStringLiteral("Wind"), this);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pGrid->addWidget(pLabel, 2, 0);
    m_pWind = new CShaderSlider(this);
    m_pWind->setObjectName(QStringLiteral("m_pwWind"));
    m_pWind->setMinimumWidth(300);
    m_pWind->setFixedHeight(32);
    pGrid->addWidget(m_pWind, 2, 1);
    pGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    pLayout->addLayout(pGrid, 1);

    QDialogButtonBox* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);

    // Connected after the box is filled, because adding the first item already changes the current
    // index and would call PresetChanged during construction.
    connect(m_pWind, &CShaderSlider::Changed, this, &CWindLodDialog::SliderChanged);
    connect(m_pPreset, &QComboBox::currentIndexChanged, this, &CWindLodDialog::PresetChanged);
}

CWindLodDialog::~CWindLodDialog() = default;

void CWindLodDialog::SetWindLods(const std::vector<int32_t>& vLevels)
{
    m_vLevels = vLevels;
    // The count goes first, since SetMarkers divides by it. Three markers make four segments,
    // hence four labels; for 4 LODs, levels 3, 2, 1, 0 correspond to markers 1, 2, 3. SetMarkers
    // emits no Changed, so this does not loop back into SliderChanged.
    m_pWind->SetLodCountAndLabels(static_cast<int>(vLevels.size()),
                                  {QStringLiteral("Full"), QStringLiteral("Branch"), QStringLiteral("Global"),
                                   QStringLiteral("None")});
    m_pWind->SetMarkers(LevelsToMarkers(vLevels, SEffectLod::kWindFull));
    update();
}

void CWindLodDialog::SliderChanged()
{
    std::vector<int> vMarkers;
    m_pWind->GetMarkers(vMarkers);
    m_vLevels = MarkersToLevels(vMarkers, SEffectLod::kWindFull, static_cast<int>(m_vLevels.size()));
}

void CWindLodDialog::PresetChanged(int nIndex)
{
    const std::vector<int32_t> vLevels = WindPreset(nIndex, static_cast<int>(m_vLevels.size()));
    if (!vLevels.empty())
        SetWindLods(vLevels);
    // Choosing the heading again builds nothing, so this ends here.
    m_pPreset->setCurrentIndex(0);
}
