/*
 * Builds a modal dialog that fits a card of triangles to an image and hands the result to a mesh
 * level or a file. SetTextureFile() loads the pixels, and from then on a change to a fitting
 * control or a drag of the pivot ends in Other(), which reads all settings anew, generates the
 * card and refreshes both previews and the figures. The outcome is kept in m_workingMesh and
 * m_bGenerated, which StoreMeshLod() and SaveTo() use without generating again. The choice between
 * a new and a replaced mesh takes no part in the fit; it is only read back by the caller.
 */
#include "assetpanes/ui/COptimalMeshDialog.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "ZelSysApp.h"
#include "assetpanes/CutoutMeshStore.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/COptimalMeshWidget.h"
#include "assets/CAssets.h"
#include "node/ModelerTexts.h"
#include "wind/FileDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{

// Decimals are set first because the spin box rounds its range and value to them: with Qt's
// default of 2, a minimum of 0.001 would become 0. The range precedes the value, which would
// otherwise be clamped to the default limits.
CDoubleSpinBox* Spin(int nDecimals, double dMin, double dMax, double dStep, double dValue)
{
    auto* p = new CDoubleSpinBox;
    p->setDecimals(nDecimals);
    p->setRange(dMin, dMax);
    p->setSingleStep(dStep);
    p->setValue(dValue);
    return p;
}

// The order of the items matters to callers: ReadSettings() passes the index of most combos on as
// a number, so inserting or moving an entry changes what is generated.
QComboBox* Combo(const QStringList& vItems, bool bNoWheel = false)
{
    QComboBox* p = bNoWheel ? new CNoWheelComboBox : new QComboBox;
    p->addItems(vItems);
    return p;
}

QLabel* RowLabel(const char* pText)
{
    auto* p = new QLabel(pText);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(70);
    return p;
}

QFormLayout* Form(QWidget* pParent)
{
    auto* p = new QFormLayout(pParent);
    p->setContentsMargins(3, 3, 3, 3);
    p->setSpacing(3);
    return p;
}

// Shared by the adaptive and the grid form, so that an index means the same centre in both; "Mesh
// center", for example, is 2 in either.
const QStringList c_vCenters = {"None", "Pivot", "Mesh center"};

} // namespace

// The builders create the controls that ConnectControls() and NameControls() dereference, so they
// run first. Connecting after them also keeps the starting values from setting off a fit. The 3D
// preview is given the address of m_workingMesh once; Other() later assigns to that same object,
// so the address stays good.
COptimalMeshDialog::COptimalMeshDialog(CAssets* pAssets, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_pAssets(pAssets)
{
    setObjectName("OptimalMeshDialog");
    setWindowTitle("Generate Mesh");
    setWindowModality(Qt::ApplicationModal);
    resize(465, 476);
    setMinimumHeight(300);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(3);
    pLayout->setContentsMargins(3, 3, 3, 3);
    BuildPreviews(pLayout);
    QStackedWidget* pStack = BuildAlgorithmAnd3D(pLayout);
    BuildCreationAndInformation(pLayout);
    BuildButtons(pLayout);
    ConnectControls(pStack);
    NameControls();
    m_pwMeshPreview->SetMesh(&m_workingMesh);
}

void COptimalMeshDialog::BuildPreviews(QVBoxLayout* pLayout)
{
    auto* pSplitter = new QSplitter(Qt::Horizontal);
    // Neither preview can be dragged down to nothing.
    pSplitter->setChildrenCollapsible(false);
    m_pwPreview = new COptimalMeshWidget;
    m_pwPreview->setObjectName("m_pwPreview");
    m_pwPreview->setToolTip("Click and drag to move pivot point");
    m_pwMeshPreview = new COpenGLPreview;
    m_pwMeshPreview->setObjectName("m_pwMeshPreview");
    m_pwMeshPreview->setMinimumSize(50, 50);
    pSplitter->addWidget(m_pwPreview);
    pSplitter->addWidget(m_pwMeshPreview);
    // The stretch of 1 gives the previews the height gained when the dialog grows; the rows below
    // have none.
    pLayout->addWidget(pSplitter, 1);
    pLayout->addSpacing(4);
}

// Returns the stack so that ConnectControls() can tie its pages to the type combo.
QStackedWidget* COptimalMeshDialog::BuildAlgorithmAnd3D(QVBoxLayout* pLayout)
{
    auto* pAlgorithm = new QGroupBox("Algorithm");
    pAlgorithm->setObjectName("m_pwTypeBox");
    auto* pAlgorithmForm = Form(pAlgorithm);
    m_pwStyle = Combo({"Adaptive", "Grid"}, true);
    m_pwStyle->setToolTip("Corners - Good for angular shapes\nSides - Good for round shapes\nGrid - Good for fronds");
    pAlgorithmForm->addRow(RowLabel("Type"), m_pwStyle);
    auto* pStack = new QStackedWidget;
    pStack->setObjectName("m_pwTypeStack");
    auto* pAdaptive = new QWidget;
    auto* pAdaptiveForm = Form(pAdaptive);
    pAdaptiveForm->setContentsMargins(0, 0, 0, 0);
    // No decimals, so the later cast to an integer loses nothing; the grid steps below work the
    // same way.
    m_pwAdaptivePoints = Spin(0, 4, 20, 1, 6);
    m_pwAdaptiveCenter = Combo(c_vCenters);
    pAdaptiveForm->addRow(RowLabel("Corners"), m_pwAdaptivePoints);
    pAdaptiveForm->addRow(RowLabel("Add center"), m_pwAdaptiveCenter);
    auto* pGrid = new QWidget;
    auto* pGridForm = Form(pGrid);
    pGridForm->setContentsMargins(0, 0, 0, 0);
    m_pwGridWidthSteps = Spin(0, 2, 20, 1, 2);
    m_pwGridHeightSteps = Spin(0, 2, 20, 1, 5);
    m_pwGridCenter = Combo(c_vCenters);
    pGridForm->addRow(RowLabel("Width steps"), m_pwGridWidthSteps);
    pGridForm->addRow(RowLabel("Height steps"), m_pwGridHeightSteps);
    pGridForm->addRow(RowLabel("Add center"), m_pwGridCenter);
    // Page order must follow the type combo, whose index selects the page: 0 is Adaptive, 1 is
    // Grid.
    pStack->addWidget(pAdaptive);
    pStack->addWidget(pGrid);
    pAlgorithmForm->addRow(pStack);

    auto* p3D = new QGroupBox("3D");
    auto* p3DForm = Form(p3D);
    m_pwFalloffFrom = Combo({"Pivot", "Mesh center", "Texture center"});
    m_pwFalloffAmount = Spin(3, -10, 10, 0.001, 0);
    m_pwZOffset = Spin(3, -10000, 10000, 0.001, 0);
    m_pwOrientation = Combo({"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"});
    m_pwFlip = Combo({"None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"});
    m_pwMinArea = Spin(3, 0.001, 1, 0.001, 0.001);
    m_pwDoubleSided = new QCheckBox;
    p3DForm->addRow(RowLabel("Apex"), m_pwFalloffFrom);
    p3DForm->addRow(RowLabel("Z falloff"), m_pwFalloffAmount);
    p3DForm->addRow(RowLabel("Z offset"), m_pwZOffset);
    p3DForm->addRow(RowLabel("Orientation"), m_pwOrientation);
    p3DForm->addRow(RowLabel("Flip"), m_pwFlip);
    p3DForm->addRow(RowLabel("Min area"), m_pwMinArea);
    p3DForm->addRow(RowLabel("Double-sided"), m_pwDoubleSided);
    auto* pRow1 = new QHBoxLayout;
    pRow1->addWidget(pAlgorithm, 1);
    pRow1->addWidget(p3D, 1);
    pLayout->addLayout(pRow1);
    return pStack;
}

// Starts in the "new mesh" state. The radio is checked before its signal is connected, so the
// replace controls are disabled by hand here rather than by the toggle handler.
void COptimalMeshDialog::BuildCreationAndInformation(QVBoxLayout* pLayout)
{
    auto* pCreation = new QGroupBox("Creation");
    auto* pCreationLayout = new QVBoxLayout(pCreation);
    m_pwNewMeshRadio = new QRadioButton("New mesh");
    m_pwNewMeshRadio->setChecked(true);
    m_pwName = new QLineEdit;
    m_pwReplaceMeshRadio = new QRadioButton("Replace mesh");
    // Left empty until SetMeshList() fills it.
    m_pwReplace = Combo({}, true);
    m_pwReplace->setEnabled(false);
    m_pwLODChoice = Combo({"Main", "LOD 1", "LOD 2"});
    m_pwLODChoice->setEnabled(false);
    m_pwLODChoice->setFixedWidth(50);
    auto* pNewRow = new QHBoxLayout;
    pNewRow->addWidget(m_pwNewMeshRadio);
    pNewRow->addWidget(m_pwName);
    auto* pReplaceRow = new QHBoxLayout;
    pReplaceRow->addWidget(m_pwReplaceMeshRadio);
    pReplaceRow->addWidget(m_pwReplace, 1);
    pReplaceRow->addWidget(m_pwLODChoice);
    pCreationLayout->addLayout(pNewRow);
    pCreationLayout->addLayout(pReplaceRow);
    auto* pInformation = new QGroupBox("Information");
    auto* pInformationForm = Form(pInformation);
    m_pwVertices = new QLabel;
    m_pwTriangles = new QLabel;
    m_pwCoverage = new QLabel("75%");
    pInformationForm->addRow(RowLabel("Vertices"), m_pwVertices);
    pInformationForm->addRow(RowLabel("Triangles"), m_pwTriangles);
    pInformationForm->addRow(RowLabel("Coverage"), m_pwCoverage);
    auto* pRow2 = new QHBoxLayout;
    pRow2->addWidget(pCreation, 1);
    pRow2->addWidget(pInformation, 1);
    pLayout->addLayout(pRow2);
}

void COptimalMeshDialog::BuildButtons(QVBoxLayout* pLayout)
{
    auto* pButtons = new QHBoxLayout;
    m_pwSave = new QPushButton("Save mesh...");
    // Buttons in a QDialog are auto-default, which would let Save take over the Enter key when
    // focused; this leaves Enter to OK.
    m_pwSave->setAutoDefault(false);
    m_pwOK = new QPushButton("OK");
    m_pwOK->setDefault(true);
    m_pwCancel = new QPushButton("Cancel");
    for (QPushButton* p : {m_pwOK, m_pwCancel})
    {
        p->setMinimumSize(72, 23);
        p->setMaximumSize(80, 23);
        p->setStyleSheet("min-width:70px;");
    }
    pButtons->addWidget(m_pwSave);
    pButtons->addStretch();
    pButtons->addWidget(m_pwOK);
    pButtons->addWidget(m_pwCancel);
    pLayout->addLayout(pButtons);
}

// Slots run in the order they are connected. Values set by code raise the same signals as the
// user's edits, so they regenerate the card too.
void COptimalMeshDialog::ConnectControls(QStackedWidget* pStack)
{
    // Connected ahead of IntChanged, so the matching form is already showing when the card is
    // generated.
    connect(m_pwStyle, &QComboBox::currentIndexChanged, pStack, &QStackedWidget::setCurrentIndex);
    connect(m_pwStyle, &QComboBox::currentIndexChanged, this, &COptimalMeshDialog::IntChanged);
    for (CDoubleSpinBox* p : {m_pwAdaptivePoints, m_pwGridWidthSteps, m_pwGridHeightSteps, m_pwFalloffAmount,
                              m_pwZOffset, m_pwMinArea})
        connect(p, &QDoubleSpinBox::valueChanged, this, &COptimalMeshDialog::SpinnerChange);
    for (QComboBox* p : {m_pwAdaptiveCenter, m_pwGridCenter, m_pwFalloffFrom, m_pwOrientation, m_pwFlip})
        connect(p, &QComboBox::currentIndexChanged, this, &COptimalMeshDialog::IntChanged);
    connect(m_pwDoubleSided, &QCheckBox::stateChanged, this, &COptimalMeshDialog::IntChanged);
    // The pivot lives in the image widget; the signal carries no position, and ReadSettings()
    // fetches it from there.
    connect(m_pwPreview, &COptimalMeshWidget::PivotMoved, this, &COptimalMeshDialog::Other);
    connect(m_pwSave, &QPushButton::pressed, this, &COptimalMeshDialog::Save);
    // OK and Cancel act on the press, not the release, so the dialog closes with the button still
    // down; StoreMeshLod() lifts them again.
    connect(m_pwOK, &QPushButton::pressed, this, &QDialog::accept);
    connect(m_pwCancel, &QPushButton::pressed, this, &QDialog::reject);
    // One connection covers both radios: they share a parent and exclude each other, so choosing
    // "Replace mesh" toggles this one off. The enabled state set here is also what
    // GetReplaceMeshIndex() reads.
    connect(m_pwNewMeshRadio, &QRadioButton::toggled, this, [this](bool bNew) {
        m_pwName->setEnabled(bNew);
        m_pwReplace->setEnabled(!bNew);
        m_pwLODChoice->setEnabled(!bNew);
    });
}

// Names to find the controls by (findChild).
void COptimalMeshDialog::NameControls()
{
    const std::pair<QWidget*, const char*> aNames[] = {
        {m_pwStyle, "m_pwStyle"},
        {m_pwAdaptivePoints, "m_pwAdaptivePoints"},
        {m_pwAdaptiveCenter, "m_pwAdaptiveCenter"},
        {m_pwGridWidthSteps, "m_pwGridWidthSteps"},
        {m_pwGridHeightSteps, "m_pwGridHeightSteps"},
        {m_pwGridCenter, "m_pwGridCenter"},
        {m_pwFalloffFrom, "m_pwFalloffFrom"},
        {m_pwFalloffAmount, "m_pwFalloffAmount"},
        {m_pwZOffset, "m_pwZOffset"},
        {m_pwOrientation, "m_pwOrientation"},
        {m_pwFlip, "m_pwFlip"},
        {m_pwMinArea, "m_pwMinArea"},
        {m_pwDoubleSided, "m_pwDoubleSided"},
        {m_pwNewMeshRadio, "m_pwNewMeshRadio"},
        {m_pwReplaceMeshRadio, "m_pwReplaceMeshRadio"},
        {m_pwName, "m_pwName"},
        {m_pwReplace, "m_pwReplace"},
        {m_pwLODChoice, "m_pwLODChoice"},
        {m_pwVertices, "m_pwVertices"},
        {m_pwTriangles, "m_pwTriangles"},
        {m_pwCoverage, "m_pwCoverage"},
        {m_pwSave, "m_pwSave"},
        {m_pwOK, "m_pwOK"},
        {m_pwCancel, "m_pwCancel"},
    };
    for (const auto& name : aNames)
        name.first->setObjectName(name.second);
}

void COptimalMeshDialog::SetMeshName(const QString& strName) { m_pwName->setText(strName); }

QString COptimalMeshDialog::GetMeshName() const { return m_pwName->text(); }

// The file is read twice, into m_image for the fit and into the widget's texture for display. The
// size from m_image is set first and gives way to the texture's own if that loads. Other() comes
// last, as it needs the new pixels.
void COptimalMeshDialog::SetTextureFile(const QString& strPath)
{
    // An unreadable file leaves no image: nothing is fitted.
    if (!m_image.Load(strPath.toUtf8().constData(), true))
        m_image.Free();
    m_pwPreview->SetImageSize(m_image.GetWidth(), m_image.GetHeight());
    m_pwPreview->LoadTexture(strPath);
    Other();
}

void COptimalMeshDialog::SetMeshList(const QStringList& vNames)
{
    // Read before clear(), which resets the index to -1. The position is kept, not the name: index
    // 2 survives a new list of five names, but falls back to 0 in a list of two.
    const int nRemembered = m_pwReplace->currentIndex();
    m_pwReplace->clear();
    int nIndex = 0;
    if (vNames.isEmpty())
    {
        // Going back to "new mesh" disables the combo through the toggle handler, so
        // GetReplaceMeshIndex() yields -1 although the "<No Meshes>" entry sits at index 0.
        m_pwNewMeshRadio->setChecked(true);
        m_pwReplace->addItem("<No Meshes>");
        m_pwReplaceMeshRadio->setEnabled(false);
    }
    else
    {
        m_pwReplace->addItems(vNames);
        m_pwReplaceMeshRadio->setEnabled(true);
        if (nRemembered >= 0 && nRemembered < vNames.size())
            nIndex = nRemembered;
    }
    m_pwReplace->setCurrentIndex(nIndex);
}

// The combo is enabled only while "Replace mesh" is chosen, so its state decides whether the index
// counts.
int COptimalMeshDialog::GetReplaceMeshIndex() const
{
    return m_pwReplace->isEnabled() ? m_pwReplace->currentIndex() : -1;
}

// The argument is dropped here and in SpinnerChange(), because Other() reads every setting from
// the controls.
void COptimalMeshDialog::IntChanged(int) { Other(); }

void COptimalMeshDialog::SpinnerChange(double) { Other(); }

// Gathers the controls into one settings value without changing anything. Combo indices are cast
// straight to the numbers the generator takes, which ties the items' order to it.
CutoutSettings COptimalMeshDialog::ReadSettings() const
{
    CutoutSettings s;
    s.m_eAlgorithm = static_cast<uint32_t>(m_pwStyle->currentIndex());
    // Each algorithm has its own centre combo: with Grid chosen the algorithm is 1, so the
    // adaptive form's choice is ignored.
    s.m_eCenter = static_cast<uint32_t>((s.m_eAlgorithm == 0 ? m_pwAdaptiveCenter : m_pwGridCenter)->currentIndex());
    s.m_eFalloffFrom = static_cast<uint32_t>(m_pwFalloffFrom->currentIndex());
    s.m_eOrientation = static_cast<uint32_t>(m_pwOrientation->currentIndex());
    s.m_eFlip = static_cast<uint32_t>(m_pwFlip->currentIndex());
    s.m_nPoints = static_cast<int32_t>(m_pwAdaptivePoints->value());
    s.m_nWidthSteps = static_cast<int32_t>(m_pwGridWidthSteps->value());
    s.m_nHeightSteps = static_cast<int32_t>(m_pwGridHeightSteps->value());
    s.m_fPivotX = m_pwPreview->GetPivotX();
    s.m_fPivotY = m_pwPreview->GetPivotY();
    s.m_fMinArea = static_cast<float>(m_pwMinArea->value());
    s.m_fFalloff = static_cast<float>(m_pwFalloffAmount->value());
    s.m_bDoubleSided = m_pwDoubleSided->isChecked();
    s.m_fZOffset = static_cast<float>(m_pwZOffset->value());
    // The back copies sample the texture's right neighbour.
    s.m_fBackUOffset = 1.0f;
    return s;
}

// Regenerates everything from the current image and controls; it keeps nothing of the former card,
// so it may be called at any time after construction.
void COptimalMeshDialog::Other()
{
    // The view borrows the pixels of m_image, so it is filled again on each run in case another
    // image was loaded. Its size is width times height times channels, 256 x 128 x 4 giving
    // 131072; negative values are raised to 0 first, since as size_t they would become huge.
    m_imageView = {m_image.GetWidth(), m_image.GetHeight(), m_image.GetChannels(), m_image.GetPixels(),
                   static_cast<size_t>(std::max(m_image.GetWidth(), 0)) * static_cast<size_t>(std::max(m_image.GetHeight(), 0)) *
                       static_cast<size_t>(std::max(m_image.GetChannels(), 0))};
    m_geometry.SetImage(&m_imageView);
    const CutoutSettings s = ReadSettings();
    m_geometry.Generate(&s);
    m_geometry.GetResult(m_vPoints, m_vIndices);
    // Emptied before the test below, so a fit without a result leaves no earlier card to be
    // previewed or saved.
    m_workingMesh = SMeshAsset();
    m_bGenerated = !m_geometry.GetMesh().empty();
    if (m_bGenerated)
    {
        // The card always goes to level 0 here; the level picked in the LOD combo matters only in
        // StoreMeshLod().
        m_workingMesh.Lods[0] = m_geometry.GetMesh().front();
        m_pwVertices->setText(QString::number(m_workingMesh.Lods[0].Vertices.size()));
        // Three indices make one triangle, so 12 indices show as 4.
        m_pwTriangles->setText(QString::number(m_workingMesh.Lods[0].Indices.size() / 3));
        m_pwCoverage->setText(QString::fromStdString(CoverageText(m_geometry.GetArea())));
    }
    m_pwPreview->SetGeometry(m_vPoints, m_vIndices);
    // The preview still holds the same record, so it has to be told that the contents changed.
    m_pwMeshPreview->Invalidate();
    m_pwPreview->update();
}

// Call after the dialog was accepted, with the mesh to be changed.
void COptimalMeshDialog::StoreMeshLod(SMeshAsset& mesh)
{
    // The clamp turns an index of -1 into level 0 and keeps the combo's last entries within the
    // levels a mesh has.
    const int nLevel = std::clamp(m_pwLODChoice->currentIndex(), 0, SMeshAsset::kLodCount - 1);
    StoreCutoutLod(m_workingMesh, m_bGenerated, mesh.Lods[nLevel]);
    // The press that closed the dialog may have left a button drawn as held down; this resets both
    // for the next showing.
    m_pwOK->setDown(false);
    m_pwCancel->setDown(false);
}

bool COptimalMeshDialog::SaveTo(const std::string& strPath)
{
    // Nothing generated: no file rather than an empty one.
    if (strPath.empty() || !m_bGenerated || m_pAssets == nullptr)
        return false;
    // A failed write is reported through the application object, so the true returned below means
    // only that a write was tried.
    m_pAssets->WriteObjFile(m_workingMesh, 0, strPath).Report(ZelSysApp::Instance());
    return true;
}

// An empty path from the file dialog needs no test here, as SaveTo() writes nothing for it.
void COptimalMeshDialog::Save()
{
    FileDialogs* pDialogs = FileDialogs::Get();
    if (pDialogs == nullptr)
        return;
    SaveTo(pDialogs->GetSaveFileName("Save Mesh", ModelerTexts::kMeshSaveFilter));
}
