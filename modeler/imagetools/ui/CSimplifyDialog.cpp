// The simplify dialog: its form, shots, source-node browsing, opening and Cancel.

#include "imagetools/ui/CSimplifyDialog.h"

#include "CDoubleSpinBox.h"
#include "ZelBox.h"
#include "ZelMatrix3.h"
#include "ZelMatrix4.h"
#include "ZelSysApp.h"
#include "ZelVector3.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "imagetools/SimplifyRules.h"
#include "imagetools/SimplifyShotRenderer.h"
#include "imagetools/SimplifySummary.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <ctime>
#include <filesystem>

namespace
{
// The slash makes QSettings treat what follows as a key inside a group, so the keys of this dialog
// stay apart from other settings.
const char* const kSettingsGroup = "Simplify/";
// Draw-flag bits: leaves (two), branches and caps, fronds.
const uint32_t kLeafBits = 0x3;
const uint32_t kBranchBit = 0x4;
const uint32_t kFrondBit = 0x8;

// The text goes into HTML as it stands, so callers must escape special characters themselves, as
// the alignment tip does with &amp;.
QString Tip(const QString& strText)
{
    return "<html><body style=\"font-size:8pt\">" + strText + "</body></html>";
}

// Returns the box without a parent; it gets its owner once the layout it is added to is installed
// in a window. The object name matches the member's name, and the same string serves as the
// settings key for the options that are stored.
QCheckBox* MakeCheck(const char* pName, const QString& strText, const QString& strTip)
{
    auto* pBox = new QCheckBox(strText);
    pBox->setObjectName(pName);
    pBox->setToolTip(Tip(strTip));
    return pBox;
}

QPushButton* MakeButton(const char* pName, const char* pText, const char* pTip)
{
    auto* pButton = new QPushButton(pText);
    pButton->setObjectName(pName);
    pButton->setToolTip(Tip(pTip));
    return pButton;
}

// A whole-number spin box of the cutout settings.
CDoubleSpinBox* MakeSpin(const char* pName, double dMin, double dMax, double dValue, const char* pTip)
{
    auto* pSpin = new CDoubleSpinBox;
    pSpin->setObjectName(pName);
    pSpin->setDecimals(0);
    pSpin->setRange(dMin, dMax);
    pSpin->setValue(dValue);
    pSpin->setToolTip(Tip(pTip));
    return pSpin;
}

// Example: "m_pwResolution" becomes "Simplify/m_pwResolution". Renaming a control's key string
// here or in its callers makes the values users have already stored unreachable.
QString Key(const char* pName)
{
    return QString(kSettingsGroup) + pName;
}

// The model folder: where the model file lies; empty for an unsaved model.
std::string ModelFolder(const CTreeDocument& document)
{
    const std::string& strFile = document.GetFileName();
    if (strFile.empty())
        return std::string();
    // A bare file name without a directory has an empty parent path, so it gives the same empty
    // result as an unsaved model, and ChooseOutputFolder then asks the user.
    return std::filesystem::u8path(strFile).parent_path().u8string();
}
} // namespace

// Opening changes the model as well as building the form: the hidden states are cached, the
// source's ancestors are hidden, and the first shot isolates a single node. The statistics, bounds
// and generator list are therefore taken before any of that, so that Cancel and the summary have
// the untouched model to go back to or compare with.
CSimplifyDialog::CSimplifyDialog(CGenerator& source, CTreeDocument& document, SimplifyShotRenderer* pRenderer,
                                 QWidget* pRendererWidget, Hooks hooks, QWidget* pParent)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_source(source), m_document(document),
      m_model(document.GetTreeModel()), m_pRenderer(pRenderer), m_hooks(std::move(hooks))
{
    // Sets m_bReady, which decides at the end of the constructor whether a first shot is made. The
    // form is built either way, so the members are valid even when the user gave no folder.
    ChooseOutputFolder();
    BuildForm();
    // Must follow BuildForm, since the given widget replaces the placeholder that BuildEditorGroup
    // puts into the editor layout.
    if (pRendererWidget != nullptr)
        SetShotMakerWidget(pRendererWidget);
    // Lets the renderer push a changed view or cutout mesh into the current shot's record.
    // StoreCurrentShot ignores the call while a shot is being added or restored.
    if (m_pRenderer != nullptr)
        m_pRenderer->SetShotStoredCallback([this]() { StoreCurrentShot(); });

    // Taken before the ancestors are hidden and before the first shot isolates a node; later the
    // numbers would describe only part of the model.
    m_drawStatisticsAtOpening = m_model.GetSceneDrawing().GetDrawStatistics();
    m_statisticsAtOpening = m_drawStatisticsAtOpening.m_tree;
    m_boundsAtOpening = m_model.GetBounds();
    if (CGenerator* pTree = m_model.GetTreeGenerator())
        m_model.GetDescendantGenerators(pTree, m_vGeneratorsAtOpening);
    if (m_pRenderer != nullptr)
        m_pRenderer->SetModel(&m_model);

    // The parents' own geometry stays out of the shots.
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->CacheHiddenState();
    // Runs after the caching loop above, because a state cached after SetHidden would bring the
    // ancestors back hidden when the dialog closes.
    std::vector<CGenerator*> ancestors;
    m_model.GetGraph().GetAncestorGenerators(&m_source, ancestors);
    for (CGenerator* pAncestor : ancestors)
        pAncestor->SetHidden(true);

    // Starts the random sequence from the clock, so that opening the dialog at another second
    // usually begins with another node. The index lies between 0 and 9998; a time of 1700000000,
    // for example, gives 17.
    m_random.SetIndex(static_cast<uint32_t>(std::time(nullptr) % 9999));

    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    // Ticking a box runs its slot, which would rebuild the flags from all three boxes while some
    // are not set yet. The guard keeps the model's flags as they are until the three boxes agree
    // with them.
    m_bApplyingDrawFlags = true;
    m_pwBranches->setChecked((uiFlags & kBranchBit) != 0);
    m_pwFronds->setChecked((uiFlags & kFrondBit) != 0);
    // Either leaf bit is enough to tick the box, but ApplyDrawFlags writes both. Flags of 0x5 tick
    // branches and leaves; if branches are then unticked, the result is 0x3.
    m_pwLeaves->setChecked((uiFlags & kLeafBits) != 0);
    m_bApplyingDrawFlags = false;

    // Entry 3 is "1024". These values are the defaults for a first run; LoadSettings below
    // replaces those that have a stored key, so it has to come after them.
    m_pwResolution->setCurrentIndex(3);
    m_pwExtraMaps->setChecked(true);
    m_pwFoldMeshes->setChecked(true);
    m_pwCrossPieces->setChecked(false);
    LoadSettings();
    m_bFillingControls = true;
    m_pwAddCenter->setCurrentIndex(2);
    m_bFillingControls = false;

    // Gives the renderer the cutout settings before the first shot, because SlotAdd copies the
    // renderer's cutout mesh into the new record.
    if (m_pRenderer != nullptr)
        m_pRenderer->SetCutoutSettings(m_pwGenerateMeshes->isChecked(), GetSettings());
    UpdateControls();
    // Without an output folder the shot list stays empty.
    if (m_bReady)
        SlotAdd();
}

CSimplifyDialog::~CSimplifyDialog()
{
    // Covers the ways of closing that do not go through SlotCancel. After a Cancel that already
    // removed the folder, m_bCreatedOutputFolder is false and this does nothing.
    RemoveEmptyOutputFolder();
}

// --- form ----------------------------------------------------------------------------------------

void CSimplifyDialog::BuildForm()
{
    setObjectName("SimplifyDialog");
    setWindowTitle("Simplification Tool");
    resize(662, 568);

    // The three group builders create the controls that the later steps use through the member
    // pointers, so they must run first. Connecting comes last, so the initial values set by the
    // builders run no slots.
    QGroupBox* pShots = BuildShotsGroup();
    QGroupBox* pOptions = BuildOptionsGroup();
    BuildEditorGroup();
    LayOutForm(*pShots, *pOptions);
    SetFormTabOrder();
    ConnectForm();
}

QGroupBox* CSimplifyDialog::BuildShotsGroup()
{
    auto* pShots = new QGroupBox("Shots");
    pShots->setObjectName("groupBox_3");
    pShots->setToolTip(Tip(
        "Entries in this list represent images/meshes that will be generated during the 'Simplify' operation.  Press "
        "'Add' to add a random shot to this list.  Then use the controls in the 'Editor' group to change the source, "
        "line up the image in the window, and create cutout meshes.<br /><br /><b>Note:</b> There must be at least "
        "one saved image for the operation to work."));
    m_pwList = new QListWidget;
    m_pwList->setObjectName("m_pwList");
    m_pwList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pwList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_pwAdd = new QPushButton("Add");
    m_pwAdd->setObjectName("m_pwAdd");
    m_pwAdd->setToolTip(Tip("Add a new shot"));
    m_pwRemove = new QPushButton("Remove");
    m_pwRemove->setObjectName("m_pwRemove");
    m_pwRemove->setToolTip(Tip("Remove the selected shot."));
    auto* pShotsLayout = new QGridLayout(pShots);
    pShotsLayout->addWidget(m_pwList, 0, 0, 1, 2);
    pShotsLayout->addWidget(m_pwAdd, 1, 0);
    pShotsLayout->addWidget(m_pwRemove, 1, 1);
    return pShots;
}

QGroupBox* CSimplifyDialog::BuildOptionsGroup()
{
    auto* pOptions = new QGroupBox("Options");
    pOptions->setObjectName("m_pwOptions");
    pOptions->setToolTip(Tip("Properties shared by all shots."));
    m_pwResolution = new QComboBox;
    m_pwResolution->setObjectName("m_pwResolution");
    // The index of an entry is what gets stored in the settings, and the constructor picks its
    // default by index too. Inserting or reordering entries would change what a stored value
    // means; new ones can only go at the end without that effect.
    m_pwResolution->addItems({"8192", "4096", "2048", "1024", "512", "256", "128", "64"});
    m_pwResolution->setToolTip(
        Tip("Choose the largest dimension for the output images.  You can always scale the results manually later so "
            "it is often a good idea to choose a resolution higher than which you will actually use."));
    m_pwNormalIntensity = new CDoubleSpinBox;
    m_pwNormalIntensity->setObjectName("m_pwNormalIntensity");
    m_pwNormalIntensity->setRange(0.0, 1.0);
    m_pwNormalIntensity->setSingleStep(0.01);
    m_pwNormalIntensity->setValue(0.75);
    m_pwBranches = MakeCheck("m_pwBranches", QString(), "Render branches/caps in this view.");
    m_pwFronds = MakeCheck("m_pwFronds", QString(), "Render fronds in this view.");
    m_pwLeaves = MakeCheck("m_pwLeaves", QString(), "Render leaves in this view.");
    m_pwExtraMaps = MakeCheck("m_pwExtraMaps", "Enable extra maps",
                              "Normal and specular maps are always generated. This option will enable them on the new "
                              "materials.  You can enable/disable them manually on the 'Materials' bar.");
    m_pwCrossPieces = MakeCheck("m_pwCrossPieces", "Add cross pieces",
                                "A second generator will be used to add meshes at a 90 degree angle to each piece of "
                                "new geometry (forming a cross-hatch style final mesh).");
    m_pwFoldMeshes = MakeCheck("m_pwFoldMeshes", "Fold output meshes",
                               "Output meshes will be folded along their center line.  This option prevents the output "
                               "meshes from being perfectly flat by default.  There must be vertices near the center "
                               "line of each cutout mesh for this technique to be effective.");
    auto* pNote = new QLabel("<b>Note: </b>Folded meshes work best when the mesh geometry has vertices on or near the "
                             "center line.  Use the 'Add center' option on your cutouts for best results.");
    pNote->setObjectName("label_6");
    pNote->setWordWrap(true);
    QFont noteFont = pNote->font();
    noteFont.setPointSize(8);
    pNote->setFont(noteFont);
    auto* pOptionsLayout = new QGridLayout(pOptions);
    // Each label uses nRow as it is and its field then advances it, so both land in one row. The
    // calls must stay in label, field order.
    int nRow = 0;
    pOptionsLayout->addWidget(new QLabel("Resolution"), nRow, 0);
    pOptionsLayout->addWidget(m_pwResolution, nRow++, 1);
    pOptionsLayout->addWidget(new QLabel("Normal intensity"), nRow, 0);
    pOptionsLayout->addWidget(m_pwNormalIntensity, nRow++, 1);
    pOptionsLayout->addWidget(new QLabel("Include branches"), nRow, 0);
    pOptionsLayout->addWidget(m_pwBranches, nRow++, 1);
    pOptionsLayout->addWidget(new QLabel("Include fronds"), nRow, 0);
    pOptionsLayout->addWidget(m_pwFronds, nRow++, 1);
    pOptionsLayout->addWidget(new QLabel("Include leaves"), nRow, 0);
    pOptionsLayout->addWidget(m_pwLeaves, nRow++, 1);
    pOptionsLayout->addWidget(m_pwExtraMaps, nRow++, 0, 1, 2);
    pOptionsLayout->addWidget(m_pwCrossPieces, nRow++, 0, 1, 2);
    pOptionsLayout->addWidget(m_pwFoldMeshes, nRow++, 0, 1, 2);
    pOptionsLayout->addWidget(pNote, nRow++, 0, 1, 2);
    return pOptions;
}

void CSimplifyDialog::BuildEditorGroup()
{
    m_pwTextureMaps = new QGroupBox("Editor");
    m_pwTextureMaps->setObjectName("m_pwTextureMaps");
    // The shot view goes here; a plain widget holds its place until one is installed.
    m_pShotMaker = new QWidget;
    // SetShotMakerWidget gives the replacing widget the same object name, so a lookup by name
    // finds whichever of the two is installed.
    m_pShotMaker->setObjectName("m_pwShotMaker");
    QSizePolicy squarePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    squarePolicy.setHeightForWidth(true);
    m_pShotMaker->setSizePolicy(squarePolicy);
    m_pShotMaker->setMinimumSize(200, 200);
    auto* pAlign = new QLabel("Use the mouse to align the model (<u>hover here for alignment controls</u>)");
    pAlign->setObjectName("label_8");
    pAlign->setToolTip(Tip("<p><b>Rotate</b><br />Left click &amp; drag</p><p><b>Pan</b><br />Middle click &amp; "
                           "drag</p><p><b>Tilt</b><br />Right click &amp; drag</p><p><b>Zoom</b><br />Left+Middle "
                           "click &amp; drag<br />Mouse wheel</p><p><b>Left Double-Click</b><br />Fit current view to "
                           "window</p><p><b>Note: </b>The dot in the bottom center indicates where this image will "
                           "attach to its parent object</p>"));
    QGroupBox* pSource = BuildSourceGroup();
    BuildCutoutGroup();

    auto* pEditorLayout = new QVBoxLayout(m_pwTextureMaps);
    pEditorLayout->addWidget(m_pShotMaker, 1);
    pEditorLayout->addWidget(pAlign);
    pEditorLayout->addWidget(pSource);
    pEditorLayout->addWidget(m_pwGenerateMeshes);
}

QGroupBox* CSimplifyDialog::BuildSourceGroup()
{
    auto* pSource = new QGroupBox("Source Node");
    pSource->setObjectName("groupBox");
    m_pwRandomize = MakeButton("m_pwRandomize", "Random", "Switch to a random child and its descendants.");
    m_pwPrevious = MakeButton("m_pwPrevious", "Previous", "Switch to the previous child and its descendants.");
    m_pwNext = MakeButton("m_pwNext", "Next", "Switch to the next child and its descendants.");
    auto* pSourceLayout = new QHBoxLayout(pSource);
    pSourceLayout->addWidget(m_pwRandomize);
    pSourceLayout->addWidget(m_pwPrevious);
    pSourceLayout->addWidget(m_pwNext);
    return pSource;
}

void CSimplifyDialog::BuildCutoutGroup()
{
    // The group box is itself a control: its tick is the "generate mesh" flag that goes to the
    // renderer and into each shot record.
    m_pwGenerateMeshes = new QGroupBox("Cutout Mesh");
    m_pwGenerateMeshes->setObjectName("m_pwGenerateMeshes");
    m_pwGenerateMeshes->setCheckable(true);
    m_pwGenerateMeshes->setChecked(true);
    m_pwGenerateMeshes->setToolTip(Tip(
        "Enable this group to automatically generate meshes for the images created.  The settings in this group "
        "control the algorithm and resolution of the resulting geometry.<br /><br />These meshes can be edited "
        "further after the simplification process is complete.  Look for the'Generate mesh' button on the "
        "'Materials' docking bar.  You can use this feature replace any mesh created during the simplification "
        "process.  You can also import your own meshes for use with the generated materials."));
    m_pwType = new QComboBox;
    m_pwType->setObjectName("m_pwType");
    // The index is cast directly to m_eAlgorithm in GetSettings, and UpdateControls takes 0 as
    // adaptive, so the order of the entries is part of the data.
    m_pwType->addItems({"Adaptive", "Grid"});
    m_pwType->setToolTip(Tip("<p>'<b>Adaptive</b>' surrounds the mesh with the number of 'Corners' entered the best "
                             "it can.  Use this option for the lowest triangle count in most situations.</p><p>'<b>Grid"
                             "</b>' is best used for meshes you wish to fold to add depth to the output.  Using this "
                             "option you can ensure there is a center line down the middle.</p>"));
    m_pwAddCenter = new QComboBox;
    m_pwAddCenter->setObjectName("m_pwAddCenter");
    // As with the type, the index is the value stored in m_eCenter; the constructor relies on
    // entry 2 being "Mesh center".
    m_pwAddCenter->addItems({"None", "Pivot", "Mesh center"});
    m_pwAddCenter->setCurrentIndex(2);
    m_pwAddCenter->setToolTip(
        Tip("Use this option to add a center point to the mesh.  Doing so adds triangles but may help when "
            "manipulating the mesh (e.g., folding or addiing displacement) after the 'Simplify' operation is "
            "complete."));
    // The lower limits of the three spin boxes, 4, 2 and 2, are repeated in GetSettings. Change
    // both places together.
    m_pwCorners = MakeSpin("m_pwCorners", 4, 100, 6, "Specifies the number of vertices along the perimeter of "
                                                    "'adpative' meshes.");
    m_pwWidthSteps = MakeSpin("m_pwWidthSteps", 2, 20, 5, "Specifies the number of columns used on 'grid' meshes.");
    m_pwHeightSteps = MakeSpin("m_pwHeightSteps", 2, 20, 5, "Specifies the number of rows used on 'grid' meshes.");
    auto* pCutoutLayout = new QGridLayout(m_pwGenerateMeshes);
    const std::pair<const char*, const char*> kLabels[] = {{"m_pwTypeLabel", "Type"},
                                                           {"m_pwAddCenterLabel", "Add center"},
                                                           {"m_pwCornersLabel", "Corners"},
                                                           {"m_pwWidthStepsLabel", "Width steps"},
                                                           {"m_pwHeightStepsLabel", "Height steps"}};
    // Runs parallel to kLabels: both arrays need the same order and five entries, the count the
    // loop below uses.
    QWidget* const apFields[] = {m_pwType, m_pwAddCenter, m_pwCorners, m_pwWidthSteps, m_pwHeightSteps};
    for (int i = 0; i < 5; ++i)
    {
        auto* pLabel = new QLabel(kLabels[i].second);
        pLabel->setObjectName(kLabels[i].first);
        // Three label and field pairs fill a row. Entry 2 goes to row 0, columns 4 and 5; entry 3
        // wraps to row 1, columns 0 and 1.
        pCutoutLayout->addWidget(pLabel, i / 3, (i % 3) * 2);
        pCutoutLayout->addWidget(apFields[i], i / 3, (i % 3) * 2 + 1);
    }
}

void CSimplifyDialog::LayOutForm(QGroupBox& shots, QGroupBox& options)
{
    m_pwButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pwButtonBox->setObjectName("m_pwButtonBox");

    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(&shots);
    pLeft->addWidget(&options);
    auto* pRow = new QHBoxLayout;
    // With stretch factors of 1 and 100, nearly all the extra width of a larger window goes to the
    // editor and its shot view.
    pRow->addLayout(pLeft, 1);
    pRow->addWidget(m_pwTextureMaps, 100);
    // Installing the layout on the dialog makes the widgets in it children of the dialog, which
    // deletes them. Until this step the groups made by the builders have no parent.
    auto* pMain = new QVBoxLayout(this);
    pMain->setSpacing(3);
    pMain->setContentsMargins(3, 3, 3, 3);
    pMain->addLayout(pRow);
    pMain->addWidget(m_pwButtonBox, 0, Qt::AlignRight);
}

void CSimplifyDialog::SetFormTabOrder()
{
    QWidget::setTabOrder(m_pwList, m_pwAdd);
    // Qt links tab stops in pairs, so the chain is built by walking this array in order. Both
    // widgets of a pair must be in the same window, which is why this runs after LayOutForm. A new
    // control needs an entry here to get its place in the chain.
    QWidget* const apOrder[] = {m_pwList,      m_pwAdd,        m_pwRemove,    m_pwResolution, m_pwNormalIntensity,
                                m_pwBranches,  m_pwFronds,     m_pwLeaves,    m_pwExtraMaps,  m_pwCrossPieces,
                                m_pwFoldMeshes, m_pwRandomize, m_pwPrevious,  m_pwNext,       m_pwGenerateMeshes,
                                m_pwType,      m_pwAddCenter,  m_pwCorners,   m_pwWidthSteps, m_pwHeightSteps};
    for (size_t i = 1; i < sizeof(apOrder) / sizeof(apOrder[0]); ++i)
        QWidget::setTabOrder(apOrder[i - 1], apOrder[i]);
}

void CSimplifyDialog::ConnectForm()
{
    connect(m_pwButtonBox, &QDialogButtonBox::accepted, this, &CSimplifyDialog::SlotOK);
    connect(m_pwButtonBox, &QDialogButtonBox::rejected, this, &CSimplifyDialog::SlotCancel);
    connect(m_pwRandomize, &QPushButton::clicked, this, &CSimplifyDialog::SlotRandomize);
    connect(m_pwNext, &QPushButton::clicked, this, &CSimplifyDialog::SlotNext);
    connect(m_pwPrevious, &QPushButton::clicked, this, &CSimplifyDialog::SlotPrevious);
    connect(m_pwList, &QListWidget::itemChanged, this, &CSimplifyDialog::ItemChanged);
    connect(m_pwList, &QListWidget::itemSelectionChanged, this, &CSimplifyDialog::SlotSelectionChanged);
    connect(m_pwGenerateMeshes, &QGroupBox::toggled, this, &CSimplifyDialog::SlotGenerateMeshes);
    // The start and end signals of a spin frame the value changes in between. While spinning, each
    // step is applied at once; a typed value waits for editingFinished, so that typing 45 does not
    // first apply 4.
    for (CDoubleSpinBox* pSpin : {m_pwCorners, m_pwWidthSteps, m_pwHeightSteps})
    {
        connect(pSpin, &CDoubleSpinBox::StartSpin, this, &CSimplifyDialog::SlotStartScroll);
        connect(pSpin, &CDoubleSpinBox::EndSpin, this, &CSimplifyDialog::SlotEndScroll);
        connect(pSpin, &QDoubleSpinBox::valueChanged, this, &CSimplifyDialog::SlotMeshValueChanged);
        connect(pSpin, &QDoubleSpinBox::editingFinished, this, &CSimplifyDialog::SlotMeshValueDone);
    }
    connect(m_pwType, &QComboBox::currentIndexChanged, this, &CSimplifyDialog::SlotMeshTypeChanged);
    connect(m_pwAddCenter, &QComboBox::currentIndexChanged, this, &CSimplifyDialog::SlotMeshCenterChanged);
    connect(m_pwBranches, &QCheckBox::toggled, this, &CSimplifyDialog::SlotBranches);
    connect(m_pwFronds, &QCheckBox::toggled, this, &CSimplifyDialog::SlotFronds);
    connect(m_pwLeaves, &QCheckBox::toggled, this, &CSimplifyDialog::SlotLeaves);
    connect(m_pwAdd, &QPushButton::clicked, this, &CSimplifyDialog::SlotAdd);
    connect(m_pwRemove, &QPushButton::clicked, this, &CSimplifyDialog::SlotRemove);
}

void CSimplifyDialog::SetShotMakerWidget(QWidget* pWidget)
{
    // The second test matters because the current widget is deleted further down: passing it again
    // would destroy the widget just installed.
    if (pWidget == nullptr || pWidget == m_pShotMaker)
        return;
    pWidget->setObjectName("m_pwShotMaker");
    QLayout* pLayout = m_pwTextureMaps->layout();
    // replaceWidget hands back the layout item of the old widget and leaves both to the caller,
    // hence the two separate deletes. The new widget takes over the old place in the layout.
    QLayoutItem* pOld = pLayout->replaceWidget(m_pShotMaker, pWidget);
    delete pOld;
    delete m_pShotMaker;
    m_pShotMaker = pWidget;
}

int CSimplifyDialog::RunMessage(QMessageBox& box) const
{
    box.setWindowModality(Qt::WindowModal);
    // A hook, when set, answers in place of the user, so every message box of this class should go
    // through here rather than call exec itself.
    return m_hooks.m_fnRunMessage ? m_hooks.m_fnRunMessage(box) : box.exec();
}

void CSimplifyDialog::Warn(const char* pTitle, const QString& strText) const
{
    // Qt wants a non-const parent; the cast is needed because this method is const, and it serves
    // only to place the box over the dialog.
    QMessageBox box(QMessageBox::Warning, pTitle, strText, QMessageBox::Ok, const_cast<CSimplifyDialog*>(this));
    RunMessage(box);
}

// --- output folder and settings ---------------------------------------------------------------------

void CSimplifyDialog::ChooseOutputFolder()
{
    // Tries a new folder beside the model first and asks the user only when the model has no
    // folder or the new one cannot be made. m_bReady stays false when the user gives up, and
    // m_strOutputFolder is set only together with m_bReady.
    m_bReady = false;
    const std::string strModelFolder = ModelFolder(m_document);
    if (!strModelFolder.empty())
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::string strFolder = strModelFolder + "/" + MakeSimplifiedFolderName(local);
        std::error_code error;
        // Returns false without an error when the folder already exists. That result is kept in
        // m_bCreatedOutputFolder, so that a folder which was there before is not removed on
        // closing.
        const bool bCreated = std::filesystem::create_directories(std::filesystem::u8path(strFolder), error);
        if (!error && std::filesystem::is_directory(std::filesystem::u8path(strFolder), error))
        {
            m_strOutputFolder = strFolder;
            m_bCreatedOutputFolder = bCreated;
            m_bReady = true;
            return;
        }
    }
    while (!m_bReady)
    {
        const QString strChosen =
            m_hooks.m_fnChooseFolder
                ? m_hooks.m_fnChooseFolder()
                : QFileDialog::getExistingDirectory(nullptr, "Please choose an output folder", QDir::currentPath(),
                                                    QFileDialog::ShowDirsOnly);
        // An empty path means the folder choice was cancelled; m_bReady is still false, so the
        // constructor adds no shot.
        if (strChosen.isEmpty())
            return;
        // A fresh file of our own: a file the user keeps there is never touched.
        QTemporaryFile probe(strChosen + "/simplify_write_test_XXXXXX.txt");
        // Opening really creates a file, which tests the right to write more reliably than reading
        // permission bits. The X's in the name are replaced to make it unique.
        if (probe.open())
        {
            probe.close();
            probe.remove();
            // m_bCreatedOutputFolder is left alone on this path: the folder belongs to the user
            // and must survive even when it stays empty.
            m_strOutputFolder = strChosen.toStdString();
            m_bReady = true;
            return;
        }
        QMessageBox box(QMessageBox::Warning, QString(), "You do not have permission to write to this folder.",
                        QMessageBox::Yes | QMessageBox::No);
        box.setInformativeText("Choose another folder?");
        box.setDefaultButton(QMessageBox::Yes);
        if (RunMessage(box) != QMessageBox::Yes)
            return;
    }
}

void CSimplifyDialog::LoadSettings()
{
    QSettings settings;
    // Each key is tested first, so a missing one keeps the default set in the constructor instead
    // of turning into 0 or false.
    if (settings.contains(Key("m_pwResolution")))
    {
        const int nIndex = settings.value(Key("m_pwResolution")).toInt();
        m_pwResolution->setCurrentIndex(nIndex);
        // A combo box given an index outside its list drops to -1. A stored 9 with eight entries
        // is such a case; the number is kept in m_nUnusableResolution because the combo box can no
        // longer tell it.
        if (m_pwResolution->currentIndex() != nIndex)
            m_nUnusableResolution = nIndex;
    }
    if (settings.contains(Key("m_pwExtraMaps")))
        m_pwExtraMaps->setChecked(settings.value(Key("m_pwExtraMaps")).toBool());
    if (settings.contains(Key("m_pwFoldMeshes")))
        m_pwFoldMeshes->setChecked(settings.value(Key("m_pwFoldMeshes")).toBool());
    if (settings.contains(Key("m_pwCrossPieces")))
        m_pwCrossPieces->setChecked(settings.value(Key("m_pwCrossPieces")).toBool());
    if (settings.contains(Key("m_pwNormalIntensity")))
        m_pwNormalIntensity->setValue(settings.value(Key("m_pwNormalIntensity")).toFloat());
}

void CSimplifyDialog::SaveSettings() const
{
    // Writes the same five keys that LoadSettings reads; an option added to one must be added to
    // the other. The cutout controls belong to the single shots, and the branch, frond and leaf
    // boxes follow the model's draw flags, so neither are stored.
    QSettings settings;
    settings.setValue(Key("m_pwResolution"), m_pwResolution->currentIndex());
    settings.setValue(Key("m_pwExtraMaps"), m_pwExtraMaps->isChecked());
    settings.setValue(Key("m_pwFoldMeshes"), m_pwFoldMeshes->isChecked());
    settings.setValue(Key("m_pwCrossPieces"), m_pwCrossPieces->isChecked());
    settings.setValue(Key("m_pwNormalIntensity"), m_pwNormalIntensity->value());
}

// --- cutout controls --------------------------------------------------------------------------------

CutoutSettings CSimplifyDialog::GetSettings() const
{
    CutoutSettings settings;
    // A combo box without a selection reports -1, which would become 4294967295 in the unsigned
    // field; the lower bound turns it into the first entry.
    settings.m_eAlgorithm = static_cast<uint32_t>(std::max(0, m_pwType->currentIndex()));
    settings.m_eCenter = static_cast<uint32_t>(std::max(0, m_pwAddCenter->currentIndex()));
    settings.m_nPoints = std::max(4, static_cast<int>(m_pwCorners->value()));
    settings.m_nWidthSteps = std::max(2, static_cast<int>(m_pwWidthSteps->value()));
    settings.m_nHeightSteps = std::max(2, static_cast<int>(m_pwHeightSteps->value()));
    // From here on the values are fixed, as the form has no controls for them.
    // SetControlsFromSettings does not read them back either, so a shot that is stored again gets
    // these same numbers.
    settings.m_eFalloffFrom = 0;
    settings.m_eOrientation = 0;
    settings.m_eFlip = 0;
    settings.m_fPivotX = 0.0f;
    settings.m_fPivotY = -1.0f;
    settings.m_fMinArea = 0.01f;
    settings.m_fFalloff = 0.0f;
    settings.m_bDoubleSided = false;
    return settings;
}

void CSimplifyDialog::SetControlsFromSettings(const CutoutSettings& settings)
{
    // The earlier value is put back at the end rather than false, so a caller that has already
    // raised the guard keeps it.
    const bool bWasFilling = m_bFillingControls;
    // Without the guard the first changed combo box would run CutoutControlsChanged while the
    // other controls still show the previous shot, and the renderer would get a mixture of the
    // two.
    m_bFillingControls = true;
    m_pwType->setCurrentIndex(static_cast<int>(settings.m_eAlgorithm));
    m_pwAddCenter->setCurrentIndex(static_cast<int>(settings.m_eCenter));
    m_pwCorners->setValue(settings.m_nPoints);
    m_pwWidthSteps->setValue(settings.m_nWidthSteps);
    m_pwHeightSteps->setValue(settings.m_nHeightSteps);
    UpdateControls();
    m_bFillingControls = bWasFilling;
}

void CSimplifyDialog::UpdateControls()
{
    // The corner count applies to adaptive meshes, the step counts to grids; the controls that do
    // not apply are disabled but keep their values, which GetSettings still reads.
    const bool bAdaptive = m_pwType->currentIndex() == 0;
    m_pwCorners->setEnabled(bAdaptive);
    m_pwWidthSteps->setEnabled(!bAdaptive);
    m_pwHeightSteps->setEnabled(!bAdaptive);
}

void CSimplifyDialog::CutoutControlsChanged()
{
    // True while code, not the user, sets the controls, and also while a change is being handled,
    // so a control altered on the way does not start a second round.
    if (m_bFillingControls)
        return;
    m_bFillingControls = true;
    const CutoutSettings settings = GetSettings();
    // The renderer gets the settings before StoreCurrentShot, which reads the cutout mesh back
    // from it; the other order would store the mesh of the old settings.
    if (m_pRenderer != nullptr)
        m_pRenderer->SetCutoutSettings(m_pwGenerateMeshes->isChecked(), settings);
    UpdateControls();
    StoreCurrentShot();
    m_bFillingControls = false;
}

void CSimplifyDialog::SlotGenerateMeshes(bool)
{
    CutoutControlsChanged();
}

void CSimplifyDialog::SlotStartScroll()
{
    m_bSpinning = true;
}

void CSimplifyDialog::SlotEndScroll()
{
    m_bSpinning = false;
}

void CSimplifyDialog::SlotMeshValueChanged(double)
{
    // Outside a spin the change comes from typing or from code and is left to SlotMeshValueDone.
    if (m_bSpinning)
        CutoutControlsChanged();
}

void CSimplifyDialog::SlotMeshValueDone()
{
    CutoutControlsChanged();
}

void CSimplifyDialog::SlotMeshTypeChanged(int)
{
    CutoutControlsChanged();
}

void CSimplifyDialog::SlotMeshCenterChanged(int)
{
    CutoutControlsChanged();
}

// --- draw flags -------------------------------------------------------------------------------------

void CSimplifyDialog::ApplyDrawFlags(bool bRedraw)
{
    m_bApplyingDrawFlags = true;
    // Clears the four bits of the three boxes, 0xF together, and keeps the rest. Flags of 0x1F
    // with only branches ticked become 0x10 and then 0x14.
    uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags() & ~(kLeafBits | kBranchBit | kFrondBit);
    if (m_pwBranches->isChecked())
        uiFlags |= kBranchBit;
    if (m_pwFronds->isChecked())
        uiFlags |= kFrondBit;
    if (m_pwLeaves->isChecked())
        uiFlags |= kLeafBits;
    // Sets the flags only when they differ, so an unchanged choice does not touch the draw state.
    if (uiFlags != m_model.GetDrawState().GetDrawFlags())
        m_model.GetDrawState().SetDrawFlags(uiFlags);
    if (bRedraw && m_pRenderer != nullptr)
        m_pRenderer->Redraw();
    m_bApplyingDrawFlags = false;
}

void CSimplifyDialog::SlotBranches(bool)
{
    // The toggled value is not needed, because ApplyDrawFlags reads all three boxes. The test
    // keeps the ticks set by the constructor from coming back here.
    if (!m_bApplyingDrawFlags)
        ApplyDrawFlags(true);
}

void CSimplifyDialog::SlotFronds(bool)
{
    if (!m_bApplyingDrawFlags)
        ApplyDrawFlags(true);
}

void CSimplifyDialog::SlotLeaves(bool)
{
    if (!m_bApplyingDrawFlags)
        ApplyDrawFlags(true);
}

// --- source nodes -----------------------------------------------------------------------------------

void CSimplifyDialog::ShowSourceNode(int nIndex, bool bRedraw)
{
    const std::vector<CNode*>& nodes = m_source.GetNodes();
    // Covers an index from an old record that no longer fits the node list, as well as empty slots
    // in it. m_nCurrentNode and the visible nodes then stay as they were.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= nodes.size() || nodes[static_cast<size_t>(nIndex)] == nullptr)
        return;
    CNode* pNode = nodes[static_cast<size_t>(nIndex)];
    m_nCurrentNode = nIndex;
    // Ends the isolation of the previous node before the new one begins, so that hidden nodes do
    // not add up from one call to the next.
    m_model.GetVisibility().ShowAllNodes();
    m_model.GetVisibility().ShowOnlyObjects({pNode});

    ZelBox bounds;
    ZelMatrix4 identity;
    pNode->GetTransformedBounds(bounds, identity, false);
    ZelVector3 vBase(0.0f, 0.0f, 0.0f);
    ZelMatrix3 frame;
    pNode->GetBaseFrame(vBase, frame);
    // The visible set has just changed, so the batches built for the previous node must be marked
    // before the renderer draws again.
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    if (m_pRenderer != nullptr)
    {
        // The renderer gets the node's base point and frame along with its bounds. A redraw is
        // optional because SlotSelectionChanged still has a stored view to apply and would
        // otherwise draw twice.
        m_pRenderer->SetSubject(vBase, frame, bounds);
        if (bRedraw)
            m_pRenderer->Redraw();
    }
}

void CSimplifyDialog::Browse(int nStep)
{
    const int nCount = static_cast<int>(m_source.GetNodes().size());
    if (nCount == 0)
        return;
    // A step of 0 stands for a random jump; 1 and -1 move to the neighbours.
    if (nStep == 0)
        m_nBrowsePosition = RandomBrowsePosition(m_random.Next(), nCount);
    else
        m_nBrowsePosition += nStep;
    // Keeps the position small, so that endless stepping never overflows.
    m_nBrowsePosition = WrapBrowsePosition(m_nBrowsePosition, nCount);
    // The position was wrapped first because ShowSourceNode ignores an index outside the list. If
    // the slot there is empty, the display stays but the position has moved, so the next step goes
    // past the gap.
    ShowSourceNode(m_nBrowsePosition, true);
    // Makes the new node part of the current shot. During SlotAdd m_bRestoring turns this into
    // nothing, so the shot that was selected before keeps its own node.
    StoreCurrentShot();
}

void CSimplifyDialog::SlotRandomize()
{
    Browse(0);
}

void CSimplifyDialog::SlotNext()
{
    Browse(1);
}

void CSimplifyDialog::SlotPrevious()
{
    Browse(-1);
}

// --- shots ------------------------------------------------------------------------------------------

void CSimplifyDialog::ItemChanged(QListWidgetItem*)
{
    // An edited name is read at OK.
}

void CSimplifyDialog::SlotAdd()
{
    // m_bAdding silences SlotSelectionChanged while the new item is being selected, and
    // m_bRestoring silences StoreCurrentShot. Both are needed, as the current shot is still the
    // previous one when the random node is shown.
    m_bAdding = true;
    m_bRestoring = true;
    SlotRandomize();
    // Only counts up, so a default name does not come back after a removal: with shot_1 to shot_3
    // made and shot_2 removed, the next is shot_4.
    ++m_nShotCounter;
    auto* pItem = new QListWidgetItem(QString("shot_%1").arg(m_nShotCounter));
    pItem->setFlags(pItem->flags() | Qt::ItemIsEditable);
    SimplifyShotRecord record;
    if (m_pRenderer != nullptr)
    {
        // Read after SlotRandomize, so that the view and mesh belong to the node just chosen.
        // Without a renderer the record keeps its default view and mesh.
        record.m_view = m_pRenderer->GetViewState();
        record.m_cutoutMesh = m_pRenderer->GetCutoutMesh();
    }
    record.m_nSourceNode = m_nCurrentNode;
    record.m_bGenerateMesh = m_pwGenerateMeshes->isChecked();
    record.m_settings = GetSettings();
    m_vShots.push_back(std::move(record));
    m_nCurrentShot = static_cast<int>(m_vShots.size()) - 1;
    // Ties the list row to its record in m_vShots. The row number cannot serve for this, because
    // it shifts when an earlier shot is removed.
    pItem->setData(Qt::UserRole, m_nCurrentShot);
    m_pwList->addItem(pItem);
    m_pwList->setCurrentItem(pItem);
    pItem->setSelected(true);
    m_bAdding = false;
    m_bRestoring = false;
}

void CSimplifyDialog::SlotRemove()
{
    if (m_pwList->count() == 1)
    {
        QMessageBox box(QMessageBox::Information, "Unsupported Action",
                        "There must be at least one shot. Use the controls in the 'Editor' group to randomize or align "
                        "the shot.",
                        QMessageBox::Ok, this);
        RunMessage(box);
        return;
    }
    // Deleting the item takes it out of the list, but its record stays in m_vShots so that the
    // indices held by other items remain right. After removing the second of three shots, the last
    // row still points to record 2. Code that wants the remaining shots must go through the list
    // items.
    delete m_pwList->currentItem();
}

void CSimplifyDialog::SlotSelectionChanged()
{
    // SlotAdd has already shown the node and set m_nCurrentShot; restoring here would only repeat
    // it.
    if (m_bAdding)
        return;
    // Keeps StoreCurrentShot from writing into the previous shot, which is still the current one,
    // while the controls and the renderer move over to the new one.
    m_bRestoring = true;
    QListWidgetItem* pItem = m_pwList->currentItem();
    // An index of -1 means no shot is selected; StoreCurrentShot then has nowhere to write and
    // returns.
    const int nIndex = pItem != nullptr ? pItem->data(Qt::UserRole).toInt() : -1;
    if (pItem == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= m_vShots.size())
        m_nCurrentShot = -1;
    else
    {
        const SimplifyShotRecord& record = m_vShots[static_cast<size_t>(nIndex)];
        // The node comes first because it sets the renderer's subject; the stored view is applied
        // on top of it.
        ShowSourceNode(record.m_nSourceNode, false);
        if (m_pRenderer != nullptr)
            m_pRenderer->ApplyViewState(record.m_view);
        SetControlsFromSettings(record.m_settings);
        // Called directly because the guard in SetControlsFromSettings stops the control slots
        // from telling the renderer.
        if (m_pRenderer != nullptr)
            m_pRenderer->SetCutoutSettings(record.m_bGenerateMesh, record.m_settings);
        // Raised again for the group box, as SetControlsFromSettings has already put the guard
        // back to its earlier value.
        m_bFillingControls = true;
        m_pwGenerateMeshes->setChecked(record.m_bGenerateMesh);
        m_bFillingControls = false;
        // Set last, when node, view and controls all match the record.
        m_nCurrentShot = nIndex;
    }
    m_bRestoring = false;
}

void CSimplifyDialog::StoreCurrentShot()
{
    // Besides the restoring case, this covers an empty list or a cleared selection, where no
    // record is current.
    if (m_bRestoring || m_nCurrentShot < 0 || static_cast<size_t>(m_nCurrentShot) >= m_vShots.size())
        return;
    SimplifyShotRecord& record = m_vShots[static_cast<size_t>(m_nCurrentShot)];
    record.m_nSourceNode = m_nCurrentNode;
    if (m_pRenderer != nullptr)
    {
        record.m_view = m_pRenderer->GetViewState();
        record.m_cutoutMesh = m_pRenderer->GetCutoutMesh();
    }
    record.m_bGenerateMesh = m_pwGenerateMeshes->isChecked();
    record.m_settings = GetSettings();
}

// --- closing ----------------------------------------------------------------------------------------

void CSimplifyDialog::SlotCancel()
{
    // The hidden states and node visibility go back before the statistics, so the saved numbers
    // are put over a model that is shown as it was at opening.
    RestoreHiddenStates();
    // The shots drew, and OK's rendering computed, the isolated node: the
    // statistics, bounds and wind height they left would be saved as the model's.
    m_model.GetSceneDrawing().RestoreDrawStatistics(m_drawStatisticsAtOpening, m_boundsAtOpening);
    RemoveEmptyOutputFolder();
    // Ends the dialog with result 0, which equals QDialog::Rejected.
    done(0);
}

void CSimplifyDialog::RemoveEmptyOutputFolder()
{
    if (!m_bCreatedOutputFolder)
        return;
    // Passing an error code keeps remove from throwing. On failure, such as a folder with shots in
    // it, the flag stays set and the destructor tries once more.
    std::error_code error;
    // Removes the folder only when it is empty: shots written into it stay.
    if (std::filesystem::remove(std::filesystem::u8path(m_strOutputFolder), error))
        m_bCreatedOutputFolder = false;
}

void CSimplifyDialog::RestoreHiddenStates()
{
    // Counterpart of the CacheHiddenState loop in the constructor; it also undoes the hiding of
    // the source's ancestors.
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->RestoreHiddenState();
    // The node isolation of the last shot ends too, after OK as after Cancel.
    m_model.GetVisibility().ShowAllNodes();
}

std::string CSimplifyDialog::MakeSummaryText() const
{
    SimplifySummaryInput input;
    // Both sides use the tree's part of the draw statistics, so the summary compares like with
    // like.
    input.m_before = m_statisticsAtOpening;
    input.m_now = m_model.GetSceneDrawing().GetDrawStatistics().m_tree;
    input.m_nGeneratorsBefore = static_cast<int>(m_vGeneratorsAtOpening.size());
    std::vector<CGenerator*> now;
    // Without a tree generator the list stays empty, and the summary gets a count of 0 and no
    // unaffected names.
    if (CGenerator* pTree = m_model.GetTreeGenerator())
        m_model.GetDescendantGenerators(pTree, now);
    input.m_nGeneratorsNow = static_cast<int>(now.size());
    input.m_bCrossPieces = m_pwCrossPieces->isChecked();
    for (CGenerator* pGenerator : now)
    {
        // A generator is unaffected when it was there at opening and still is. With A, B and C
        // before and A, B and D now, the counts are 3 and 3 and the names are A and B. The old
        // pointers are only compared, not followed, since their generators may be gone by now.
        if (std::find(m_vGeneratorsAtOpening.begin(), m_vGeneratorsAtOpening.end(), pGenerator) !=
            m_vGeneratorsAtOpening.end())
            input.m_vUnaffected.emplace_back(pGenerator->GetName());
    }
    return MakeSimplifySummary(input);
}

void CSimplifyDialog::ShowSummary()
{
    // The parent is the dialog's own parent, so the box does not depend on the dialog being
    // visible.
    QMessageBox box(QMessageBox::Information, QString(), QString::fromStdString(MakeSummaryText()), QMessageBox::Ok,
                    parentWidget());
    box.setTextFormat(Qt::RichText);
    RunMessage(box);
}
