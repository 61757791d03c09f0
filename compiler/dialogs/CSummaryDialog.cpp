/*
 * Builds a window of three scrolling tabs that show an atlas summary as titled boxes of text
 * labels. The constructor does all the work: it creates the frame and the Ok button, has
 * SAtlasSummary::Build compute the data once, and then fills the tabs in order. The helpers split
 * the job, with AddTab making a page and returning the layout to fill, and FormGroup turning one
 * summary group into a box of rows.
 */
#include "dialogs/CSummaryDialog.h"

#include "dialogs/LodDialogParts.h"
#include "dialogs/SAtlasSummary.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// A tab page holding a scroll area; returns the layout of its contents.
QVBoxLayout* AddTab(QTabWidget* pTabs, const char* pTitle, const char* pPage, const char* pScroll,
                    const char* pContents)
{
    // The page and the contents widget start without a parent; addTab and setWidget take ownership
    // of them, so the dialog's destructor needs no code for them.
    QWidget* pPageWidget = new QWidget();
    pPageWidget->setObjectName(QString::fromLatin1(pPage));
    QVBoxLayout* pPageLayout = new QVBoxLayout(pPageWidget);
    pPageLayout->setContentsMargins(0, 0, 0, 0);
    pPageLayout->setSpacing(0);
    QScrollArea* pScrollArea = new QScrollArea(pPageWidget);
    pScrollArea->setObjectName(QString::fromLatin1(pScroll));
    // Lets the contents widget follow the width of the scroll area instead of staying at its own
    // size hint.
    pScrollArea->setWidgetResizable(true);
    QWidget* pContentsWidget = new QWidget();
    pContentsWidget->setObjectName(QString::fromLatin1(pContents));
    pScrollArea->setWidget(pContentsWidget);
    pPageLayout->addWidget(pScrollArea);
    pTabs->addTab(pPageWidget, QString::fromLatin1(pTitle));
    QVBoxLayout* pLayout = new QVBoxLayout(pContentsWidget);
    pLayout->setSpacing(4);
    return pLayout;
}

QGroupBox* NewGroup(const std::string& strTitle)
{
    // Created without a parent; the group gets one when the caller adds it to a layout that is
    // installed on a widget.
    return new QGroupBox(QString::fromStdString(strTitle));
}

// The group's own margins leave room for its title; its layout adds these.
QVBoxLayout* NewList(QGroupBox* pGroup)
{
    QVBoxLayout* pList = new QVBoxLayout(pGroup);
    pList->setContentsMargins(4, 0, 4, 4);
    return pList;
}

QFormLayout* NewForm(QGroupBox* pGroup)
{
    QFormLayout* pForm = new QFormLayout(pGroup);
    pForm->setLabelAlignment(Qt::AlignRight);
    pForm->setContentsMargins(4, 0, 4, 4);
    pForm->setSpacing(6);
    return pForm;
}

QGroupBox* FormGroup(const SSummaryGroup& group)
{
    QGroupBox* pGroup = NewGroup(group.m_strTitle);
    QFormLayout* pForm = NewForm(pGroup);
    for (const SSummaryGroup::SRow& row : group.m_vRows)
    {
        // A separator row shows only its value, in a label that spans both columns; its m_strLabel
        // is not used.
        if (row.m_bSeparator)
            pForm->addRow(new QLabel(QString::fromStdString(row.m_strValue)));
        else
            pForm->addRow(QString::fromStdString(row.m_strLabel), new QLabel(QString::fromStdString(row.m_strValue)));
    }
    return pGroup;
}
} // namespace

CSummaryDialog::CSummaryDialog(const CSettingsAtlas& atlas, CSettingsDocument& document, QWidget* pParent)
    : QDialog(pParent, FixedDialogFlags())
{
    setObjectName(QStringLiteral("SummaryDialog"));
    setWindowTitle(QStringLiteral("Atlas Summary"));
    resize(638, 413);
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(6, 6, 6, 6);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabWidget"));
    pLayout->addWidget(m_pTabs);
    QDialogButtonBox* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    pLayout->addWidget(pButtons);

    // The summary is local to the constructor. The labels hold their own copies of its text, and
    // neither the atlas nor the document is stored, so the open dialog depends on none of them.
    const SAtlasSummary summary = SAtlasSummary::Build(atlas, document);

    QVBoxLayout* pTrees = AddTab(m_pTabs, "Trees", "TreeTab", "TreeScroll", "TreeScrollContents");
    for (const SSummaryGroup& group : summary.m_vTrees)
        pTrees->addWidget(FormGroup(group));
    // The stretch takes the spare height, which keeps a few short groups packed at the top instead
    // of spread over the page.
    pTrees->addStretch();

    QVBoxLayout* pAtlas = AddTab(m_pTabs, "Atlas textures", "AtlasTab", "AtlasScroll", "AtlasScrollContents");
    QGroupBox* pInput = NewGroup("Input");
    QVBoxLayout* pInputLayout = NewList(pInput);
    const char* const apInputTitles[SAtlasSummary::INPUT_COUNT] = {"Diffuse", "Normal", "Specular/Transmission"};
    // The index pairs a title with its list of names, so the titles must stay in the order of
    // m_avInputs. An input without names still gets its titled, empty box.
    for (int nInput = 0; nInput < SAtlasSummary::INPUT_COUNT; ++nInput)
    {
        QGroupBox* pLayer = NewGroup(apInputTitles[nInput]);
        QVBoxLayout* pLayerLayout = NewList(pLayer);
        for (const std::string& strName : summary.m_avInputs[nInput])
            pLayerLayout->addWidget(new QLabel(QString::fromStdString(strName)));
        pLayerLayout->addStretch();
        pInputLayout->addWidget(pLayer);
    }
    pAtlas->addWidget(pInput);
    pAtlas->addWidget(FormGroup(summary.m_outputs));
    pAtlas->addStretch();

    QVBoxLayout* pCopied = AddTab(m_pTabs, "Copied textures", "CopyTab", "CopyScroll", "CopyScrollContents");
    for (const SSummaryGroup& group : summary.m_vCopied)
        pCopied->addWidget(FormGroup(group));
    pCopied->addStretch();
    m_pTabs->setCurrentIndex(0);
}

CSummaryDialog::~CSummaryDialog() = default;
