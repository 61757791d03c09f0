/*
 * Builds the question dialog in its constructor and lets the caller read the answer afterwards.
 * Each choice is a bold radio button followed by an indented explanation, and both helpers append
 * to the same vertical layout, so the order of the calls is the order on screen. The dialog
 * changes no mesh or scene itself: the caller runs it, asks the three getters and acts on the one
 * that returns true.
 */
#include "assetpanes/ui/CMeshWizardDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
QString Text(const char* pText)
{
    // Looks the text up in the context MeshWizardDialog; with no translation installed the English
    // source text comes back.
    return QCoreApplication::translate("MeshWizardDialog", pText);
}

// The buttons exclude one another because they share one parent, Qt's default for sibling radio
// buttons; a choice given another parent would fall out of the group.
QRadioButton* AddChoice(QWidget* pParent, QVBoxLayout* pLayout, const char* pName, const char* pText)
{
    auto* pButton = new QRadioButton(Text(pText), pParent);
    pButton->setObjectName(QLatin1String(pName));
    QFont font = pButton->font();
    font.setBold(true);
    pButton->setFont(font);
    pLayout->addWidget(pButton);
    return pButton;
}

// The explanation under a choice, indented by a fixed spacer.
void AddExplanation(QWidget* pParent, QVBoxLayout* pLayout, const char* pName, const char* pText)
{
    // The row has no parent until addLayout below hands it to the dialog's layout, which then owns
    // it and its spacer.
    auto* pRow = new QHBoxLayout();
    pRow->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* pLabel = new QLabel(Text(pText), pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setWordWrap(true);
    pRow->addWidget(pLabel);
    pLayout->addLayout(pRow);
    // An expanding spacer after each explanation spreads spare height over the choices when the
    // dialog is made taller.
    pLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
} // namespace

CMeshWizardDialog::CMeshWizardDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("MeshWizardDialog"));
    setWindowTitle(Text("Mesh Wizard"));
    resize(437, 489);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(10, 6, 10, 6);

    auto* pQuestion = new QLabel(Text("How do you intend to use this mesh?"), this);
    pQuestion->setObjectName(QStringLiteral("label"));
    QFont bold = pQuestion->font();
    bold.setBold(true);
    pQuestion->setFont(bold);
    pLayout->addWidget(pQuestion);

    m_pwJustAddIt =
        AddChoice(this, pLayout, "m_pwJustAddIt", "As either a leaf or a frond mesh (or I'll decide later):");
    // A radio group starts with nothing checked, so this gives the dialog an answer even when the
    // user presses OK at once.
    m_pwJustAddIt->setChecked(true);
    AddExplanation(this, pLayout, "label_2",
                   "The new mesh will be added to the list on the 'Meshes' asset bar.  Drag and drop it onto the "
                   "geometry where it should be used.  Alternatively, acces it by name from the 'Geometry' dropdown "
                   "in any of the material properties that can accept meshes.");
    m_pwAddAsForceMesh = AddChoice(this, pLayout, "m_pwAddAsForceMesh",
                                   "As an object for branch geometry to grow around and cling to:");
    AddExplanation(this, pLayout, "label_3",
                   "The new mesh will be added to the list on the 'Meshes' asset bar.  A new force mesh will be "
                   "added to the scene at the origin.  It will be assigned this mesh and property values appropriate "
                   "for growing geometry around it.  You need to position the mesh and then turn it on in the "
                   "'Forces' group of each spine generator that it should affect.");
    m_pwAddAsZone = AddChoice(this, pLayout, "m_pwAddAsZone", "As a surface to grow geometry or proxies from:");
    AddExplanation(this, pLayout, "label_4",
                   "The new mesh will be added to the list on the 'Meshes' asset bar.  A new 'Zone' generator will be "
                   "added in the 'Generation Editor'.  Add 'Spine', 'Leaf', or 'Proxy' generators as a child of the "
                   "'Zone' to grow objects from it.");
    m_pwAddAsModelMesh = AddChoice(this, pLayout, "m_pwAddAsModelMesh", "As an object that is part of the model");
    // Copied after AddChoice made it bold, so only the family changes and the weight stays.
    QFont modelFont = m_pwAddAsModelMesh->font();
    modelFont.setFamily(QStringLiteral("MS Shell Dlg 2"));
    m_pwAddAsModelMesh->setFont(modelFont);
    AddExplanation(this, pLayout, "label_5",
                   "The new mesh will be added to the list on the 'Meshes' asset bar. A new force mesh will be added "
                   "to the scene at the origin with 'Include in model' checked.  You can assign a material to the "
                   "mesh either by dropping one on the geometry or via the 'Material' property of the force mesh in "
                   "the scene.");

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    pButtons->setObjectName(QStringLiteral("m_pwButtonBox"));
    pButtons->setCenterButtons(false);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CMeshWizardDialog::SlotAccepted);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CMeshWizardDialog::SlotRejected);
}

// The getters read the live buttons, so they still answer after the dialog closes, as long as the
// object exists.
bool CMeshWizardDialog::AddAsForceMesh() const
{
    return m_pwAddAsForceMesh->isChecked();
}

bool CMeshWizardDialog::AddAsModelMesh() const
{
    return m_pwAddAsModelMesh->isChecked();
}

bool CMeshWizardDialog::AddAsZone() const
{
    return m_pwAddAsZone->isChecked();
}

void CMeshWizardDialog::SlotAccepted()
{
    // accept stores the same result again, hides the dialog and ends exec.
    setResult(QDialog::Accepted);
    accept();
}

void CMeshWizardDialog::SlotRejected()
{
    // close goes through QDialog's close event, which rejects a visible dialog.
    setResult(QDialog::Rejected);
    close();
}
