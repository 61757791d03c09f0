/*
 * Builds the mesh editing pane and carries its edits into the current SMeshAsset. BuildRows
 * creates the widgets, Connect wires them only afterwards, and LoadFields fills them from the mesh
 * at an index. An edit goes the other way: a slot leaves early while IsBusy() or without a mesh,
 * writes its setting, has CAssets load geometry again where a file or processing option changed,
 * then updates the model lists. The level on show is kept in m_nLod, the level combo and the
 * preview together. The preview arrives later than the other widgets, so a null preview is an
 * ordinary state here.
 */
#include "assetpanes/ui/CAssetMeshPane.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/MeshWizardUse.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assets/CAssets.h"
#include "assets/CheckFilenameCharacters.h"
#include "assets/MeshLodUnits.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "wind/FileDialogs.h"
#include "assetpanes/ui/CMeshWizardDialog.h"
#include "assetpanes/ui/CMyLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace
{
// Settings key shared by the constructor, which restores the choice, and SlotAlignmentHelp, which
// stores it. Changing the text loses the choice already stored on a user's machine.
const char* const kAlignmentHelpKey = "preferences/meshpane/showalignmenthelp";

// Indexed by level: 0 is the main mesh, 1 and 2 the lower ones. The same numbering runs through
// the widget arrays, the rows of m_pwLodCombo and SMeshAsset::Lods.
const char* const kFilenameTips[3] = {"Highest LOD mesh file.", "Middle LOD mesh file.", "Lowest LOD mesh file."};
const char* const kFlipNormalsTip = "Make the models normals point in the opposite direction.";
const char* const kWindingTip = "Ensure that the winding of each face matches the surface normals (ensures proper face "
                                "culling in real-time rendering).";
const char* const kOrientTip = "Reorient the mesh, if necessary.  Often used to convert coordinate systems and align "
                               "the mesh for use as a frond or leaf.";
const char* const kFlipTip = "Flip the model around the specified axis.  Often used to convert coordinate systems and "
                             "align the mesh for use as a frond or leaf.";
const char* const kGrowthTip = "Specifies the axis that will align with the wind direction.";
const char* const kRippleTip = "Specifies the vector along which rippling will occur.";
const char* const kScaleTip = "Multiplies the collision distance for each instance of this mesh.";
const char* const kWeightTip =
    "Multiplies the weight (likelihood) that this mesh will be chosen when it collides with another mesh.";

// The orientation rows and the Orient value each stores.
const char* const kOrientTexts[10] = {"Z-Up Right-handed", "Y-Up Right-handed", "Z-Up Left-handed",
                                      "Y-Up Left-handed",  "XYZ",               "XZY",
                                      "YXZ",               "YZX",               "ZXY",
                                      "ZYX"};
// Runs parallel to kOrientTexts, so both must change together. The stored value is the item's
// data, not its row: row 1, "Y-Up Right-handed", stores 7, and row 4, "XYZ", stores 0. LoadFields
// computes the inverse by arithmetic instead of a lookup, so a new order here needs a new formula
// there.
const int kOrientValues[10] = {6, 7, 8, 9, 0, 1, 2, 3, 4, 5};

QLabel* MakeLabel(QWidget* pParent, const char* pName, const char* pText, const char* pTip, bool bRight)
{
    auto* pLabel = new QLabel(QObject::tr(pText), pParent);
    pLabel->setObjectName(QLatin1String(pName));
    if (bRight)
        pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (pTip != nullptr)
        pLabel->setToolTip(QObject::tr(pTip));
    return pLabel;
}

// Makes the fixed-size icon buttons for reload and export. They carry no text, so the tooltip is
// what tells the user their purpose, and the caller sets the icon.
QPushButton* MakeButton(QWidget* pParent, const char* pName, const char* pTip)
{
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(25, 23);
    pButton->setToolTip(QObject::tr(pTip));
    return pButton;
}

// The combo class is a template argument because the pane mixes plain QComboBox with
// CNoWheelComboBox. An empty item list is allowed: m_pwOrient starts that way and gets its rows
// with attached data afterwards.
template <class Combo>
Combo* MakeCombo(QWidget* pParent, const char* pName, const QStringList& items, const char* pTip)
{
    auto* pCombo = new Combo(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->addItems(items);
    if (pTip != nullptr)
        pCombo->setToolTip(QObject::tr(pTip));
    return pCombo;
}

// Used for both proxy collision factors, where 1.0 is the neutral multiplier. Qt clamps whatever
// LoadFields sets to the range 0 to 100 and rounds it to three decimals, so the box can show less
// than the float in the mesh holds.
CDoubleSpinBox* MakeSpinBox(QWidget* pParent, const char* pName, const char* pTip)
{
    auto* pBox = new CDoubleSpinBox(pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setMinimumWidth(66);
    pBox->setMaximumWidth(70);
    pBox->setStyleSheet(QStringLiteral("min-width:64px"));
    pBox->setRange(0.0, 100.0);
    pBox->setSingleStep(0.001);
    pBox->setDecimals(3);
    pBox->setValue(1.0);
    pBox->setToolTip(QObject::tr(pTip));
    return pBox;
}

// Makes a check box that belongs to no layout: it is shown and raised by hand here and positioned
// by PlaceFloatingBoxes. The right-to-left direction puts the caption to the left of the tick
// mark, so the mark stays at the right edge.
QCheckBox* MakeFloatingBox(QWidget* pParent, const char* pName, const char* pText, int nWidth, const char* pTip)
{
    auto* pBox = new QCheckBox(QObject::tr(pText), pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setLayoutDirection(Qt::RightToLeft);
    // The designed width, or more where the font needs it.
    pBox->setFixedSize(std::max(nWidth, pBox->sizeHint().width()), 20);
    pBox->setToolTip(QObject::tr(pTip));
    pBox->show();
    pBox->raise();
    return pBox;
}

// The level of a file field, browse or reload button; -1 for another object.
template <class Widget>
int LevelOf(const QObject* pObject, Widget* const (&apByLevel)[3])
{
    // Compares addresses only, so it keeps working when a widget's object name changes, as happens
    // to the file fields in MarkField and the reload buttons in the constructor. A null object,
    // for example sender() outside a signal, yields -1.
    for (int nLod = 0; nLod < 3; ++nLod)
        if (pObject != nullptr && pObject == apByLevel[nLod])
            return nLod;
    return -1;
}

// The designed width, or more where the longest entry needs it at the
// box's font.
void FixComboWidth(QComboBox* pBox, int nWidth)
{
    // Reads the size hint, so the entries have to be in the box before this is called.
    pBox->setFixedWidth(std::max(nWidth, pBox->sizeHint().width()));
}

// Right-aligned caption of a grid or form row.
QLabel* Caption(QWidget* pParent, const char* pName, const char* pText, int nWidth, const char* pTip)
{
    // Only widens: a caption designed for 40 pixels whose text needs 52 gets 52, so a longer
    // translation or larger font is not cut off.
    QLabel* pLabel = MakeLabel(pParent, pName, pText, pTip, true);
    pLabel->setFixedWidth(std::max(nWidth, pLabel->sizeHint().width()));
    return pLabel;
}
} // namespace

// The order of the steps matters. The widgets must exist before Connect, the stored alignment
// choice is applied before its own signal is connected, and Refresh comes last, when the controls
// and their slots are ready.
CAssetMeshPane::CAssetMeshPane(QWidget* pParent) : CAssetPane(*AssetKind::Find(AssetDropRecord::kMesh), pParent)
{
    resize(652, 565);
    BuildRows();
    // Connecting only now means that the defaults set while building, such as the unchecked
    // collection group, reach none of the slots.
    Connect();
    // The reload buttons of the lower levels share the style of the first.
    m_apReload[1]->setObjectName(QStringLiteral("m_pwReload"));
    m_apReload[2]->setObjectName(QStringLiteral("m_pwReload"));
    const QString strExport = QString::fromStdString(AppPicture("Asset Bars", "export.png"));
    for (QPushButton* pExport : m_apExport)
        pExport->setIcon(QIcon(strExport));
    // Puts the group at the bottom of the stacking order among its siblings, beneath the floating
    // "Unitize" box that overlaps its upper edge.
    m_pwLodGeometry->lower();

    // The stored choice, restored before the box reports changes so that
    // the restore writes nothing back.
    const QSettings store;
    // Without a stored value the box keeps the checked state given in BuildMiddleRow.
    if (store.contains(QLatin1String(kAlignmentHelpKey)))
        m_pwShowAlignmentHelp->setChecked(store.value(QLatin1String(kAlignmentHelpKey)).toBool());
    // Copied by hand because the toggled signal is not connected yet. The flag is static, so it is
    // one setting for all previews and not one for each pane.
    COpenGLPreview::s_bShowAlignmentHelp = m_pwShowAlignmentHelp->isChecked();
    connect(m_pwShowAlignmentHelp, &QCheckBox::toggled, this, &CAssetMeshPane::SlotAlignmentHelp);
    Refresh();
}

CAssetMeshPane::~CAssetMeshPane() = default;

// Adds tooltips to the widgets the base class made, then stacks this pane's own groups. Each Build
// call appends to the contents layout, so the order of the calls is the order from top to bottom:
// geometry, middle row, LOD files, and an expanding spacer that takes the spare height.
void CAssetMeshPane::BuildRows()
{
    QWidget* pContents = GetContents();
    // These widgets are looked up by object name and used at once. The base constructor has
    // already run and must have created them under exactly these names, so a rename there has to
    // be repeated here.
    findChild<QWidget*>(QStringLiteral("m_pwDrag"))
        ->setToolTip(tr("Drag this mesh and drop it on the model or a generator to use it."));
    findChild<QWidget*>(QStringLiteral("m_pwNameCombo"))
        ->setToolTip(tr("Select a mesh to edit.\nMeshes are used as leaf, frond, and terrain geometry.  They can also "
                        "be used\nwith force meshes to shape tree geometry or become part of the model."));
    findChild<QWidget*>(QStringLiteral("m_pwAddRemove"))->setToolTip(tr("Manage the meshes."));
    findChild<QWidget*>(QStringLiteral("m_pwAddSpecial"))
        ->setToolTip(tr("Browse for a mesh and add it to the list automatically..."));
    BuildGeometryBox(pContents);
    BuildMiddleRow(pContents);
    BuildLodBox(pContents);
    QVBoxLayout* pLayout = GetContentsLayout();
    pLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Both boxes are made after the groups they overlap and are children of the same contents
    // widget. That lets them stay above the groups and be placed from the groups' coordinates.
    m_pwEmbed = MakeFloatingBox(pContents, "m_pwEmbed", "Embed in tree", 90,
                                "Store this geometry in the model rather than retrieve it from disk each time.");
    m_pwUnitize = MakeFloatingBox(pContents, "m_pwUnitize", "Unitize", 58,
                                  "Fit each LOD into a unit box.  Use this when changing from one generic shape to "
                                  "another.\nDo not use it for LOD meshes where pieces are removed that may affect "
                                  "the extents.");
}

// Lays out the main file row and, below it, a grid of four processing options. Their captions are
// kept in m_apProcessingLabel so that LoadFields can grey them together with the controls when the
// mesh is embedded.
void CAssetMeshPane::BuildGeometryBox(QWidget* pContents)
{
    m_pwGeometryGroupBox = new QGroupBox(tr("Geometry"), pContents);
    m_pwGeometryGroupBox->setObjectName(QStringLiteral("m_pwGeometryGroupBox"));
    m_pwGeometryGroupBox->setToolTip(tr("Specify the mesh file and what processing should be applied to it."));
    auto* pBox = new QVBoxLayout(m_pwGeometryGroupBox);

    auto* pFileRow = new QHBoxLayout();
    AddFileRow(0, m_pwGeometryGroupBox, pFileRow);
    pBox->addLayout(pFileRow);

    auto* pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(6);
    pGrid->setVerticalSpacing(3);
    m_apProcessingLabel[0] = Caption(m_pwGeometryGroupBox, "label_9", "Flip normals", 90, kFlipNormalsTip);
    m_pwFlipNormals = new QCheckBox(m_pwGeometryGroupBox);
    m_pwFlipNormals->setObjectName(QStringLiteral("m_pwFlipNormals"));
    m_pwFlipNormals->setToolTip(tr(kFlipNormalsTip));
    m_apProcessingLabel[1] = Caption(m_pwGeometryGroupBox, "label_6", "Orientation", 60, kOrientTip);
    m_pwOrient = MakeCombo<CNoWheelComboBox>(m_pwGeometryGroupBox, "m_pwOrient", {}, kOrientTip);
    m_pwOrient->setMinimumWidth(60);
    // Attaches the Orient value to each row as item data, which OrientChange reads back. The row
    // number itself is not what gets stored.
    for (int i = 0; i < 10; ++i)
        m_pwOrient->addItem(tr(kOrientTexts[i]), kOrientValues[i]);
    m_apProcessingLabel[2] = Caption(m_pwGeometryGroupBox, "label_8", "Match winding", 90, kWindingTip);
    m_pwFixWinding = new QCheckBox(m_pwGeometryGroupBox);
    m_pwFixWinding->setObjectName(QStringLiteral("m_pwFixWinding"));
    m_pwFixWinding->setToolTip(tr(kWindingTip));
    m_apProcessingLabel[3] = Caption(m_pwGeometryGroupBox, "label_10", "Flip", 60, kFlipTip);
    // Here the row number is the stored Flip value, so inserting or reordering entries would
    // change the meaning of existing meshes.
    m_pwFlip = MakeCombo<CNoWheelComboBox>(m_pwGeometryGroupBox, "m_pwFlip",
                                           {"None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"}, kFlipTip);
    m_pwFlip->setMinimumWidth(60);
    pGrid->addWidget(m_apProcessingLabel[0], 0, 0);
    pGrid->addWidget(m_pwFlipNormals, 0, 1);
    pGrid->addWidget(m_apProcessingLabel[1], 0, 2);
    pGrid->addWidget(m_pwOrient, 0, 3);
    pGrid->addWidget(m_apProcessingLabel[2], 1, 0);
    pGrid->addWidget(m_pwFixWinding, 1, 1);
    pGrid->addWidget(m_apProcessingLabel[3], 1, 2);
    pGrid->addWidget(m_pwFlip, 1, 3);
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(3, 3);
    pBox->addLayout(pGrid);
    GetContentsLayout()->addWidget(m_pwGeometryGroupBox);
}

// Makes the rows for levels 1 and 2 with the same helper as the main row, so the three levels
// share one set of slots that tell them apart by sender.
void CAssetMeshPane::BuildLodBox(QWidget* pContents)
{
    m_pwLodGeometry = new QGroupBox(tr("LOD Geometry"), pContents);
    m_pwLodGeometry->setObjectName(QStringLiteral("m_pwLodGeometry"));
    m_pwLodGeometry->setToolTip(tr("Use this group to specify lower detail version of this mesh.  The lower detail "
                                   "meshes\nare used by generators according to settings in their \"Level of "
                                   "Detail\" group."));
    auto* pBox = new QVBoxLayout(m_pwLodGeometry);
    GetContentsLayout()->addWidget(m_pwLodGeometry);

    for (int nLod = 1; nLod < 3; ++nLod)
    {
        auto* pRow = new QHBoxLayout();
        AddFileRow(nLod, m_pwLodGeometry, pRow);
        pBox->addLayout(pRow);
    }
}

// Creates the label, field and buttons of one level and files them in the member arrays under
// nLod, which must be 0, 1 or 2. LevelOf searches those arrays, so a widget left out of them would
// be ignored by the slots.
void CAssetMeshPane::AddFileRow(int nLod, QWidget* pOwner, QHBoxLayout* pRow)
{
    const char* const aLabelNames[3] = {"m_pwMainLabel", "m_pwLOD1Label", "m_pwLOD2Label"};
    const char* const aLabelTexts[3] = {"Main", "LOD 1", "LOD 2"};
    const char* const aFieldNames[3] = {"m_pwFilename", "m_pwFilenameLevel1", "m_pwFilenameLevel2"};
    const char* const aBrowseNames[3] = {"m_pwBrowse", "m_pwBrowseLevel1", "m_pwBrowseLevel2"};
    const char* const aReloadNames[3] = {"m_pwReload", "m_pwReloadLevel1", "m_pwReloadLevel2"};
    const char* const aExportNames[3] = {"m_pwExport", "m_pwExportLevel1", "m_pwExportLevel2"};
    m_apLodLabel[nLod] = MakeLabel(pOwner, aLabelNames[nLod], aLabelTexts[nLod], kFilenameTips[nLod], false);
    m_apLodLabel[nLod]->setFixedWidth(std::max(nLod == 0 ? 25 : 31, m_apLodLabel[nLod]->sizeHint().width()));
    m_apLodLabel[nLod]->setLayoutDirection(Qt::RightToLeft);
    pRow->addWidget(m_apLodLabel[nLod]);
    m_apFilename[nLod] = new CMyLineEdit(pOwner);
    m_apFilename[nLod]->setObjectName(QLatin1String(aFieldNames[nLod]));
    m_apFilename[nLod]->setMaximumHeight(21);
    m_apFilename[nLod]->setToolTip(tr(kFilenameTips[nLod]));
    // Registers the pane with the field as its buddy; OnLineEditFocusIn is the pane's side of that
    // link.
    m_apFilename[nLod]->SetBuddy(this);
    pRow->addWidget(m_apFilename[nLod]);
    m_apBrowse[nLod] = new QPushButton(tr("..."), pOwner);
    m_apBrowse[nLod]->setObjectName(QLatin1String(aBrowseNames[nLod]));
    m_apBrowse[nLod]->setMinimumSize(21, 23);
    m_apBrowse[nLod]->setMaximumSize(25, 23);
    m_apBrowse[nLod]->setStyleSheet(QStringLiteral("min-width:19px;"));
    m_apBrowse[nLod]->setToolTip(tr("Browse..."));
    pRow->addWidget(m_apBrowse[nLod]);
    m_apReload[nLod] = MakeButton(pOwner, aReloadNames[nLod], "Reload this mesh.");
    m_apReload[nLod]->setIcon(QIcon(QStringLiteral(":/ASSET_RELOAD")));
    pRow->addWidget(m_apReload[nLod]);
    m_apExport[nLod] = MakeButton(pOwner, aExportNames[nLod], "Export this mesh...");
    pRow->addWidget(m_apExport[nLod]);
}

// Builds the collection, wind and proxy groups on the left, and the preview area with its level
// choice and counts on the right. The left column has stretch 0 and the right one 1, so extra
// width goes to the preview.
void CAssetMeshPane::BuildMiddleRow(QWidget* pContents)
{
    auto* pRow = new QHBoxLayout();
    auto* pLeft = new QVBoxLayout();

    m_pwCollectionGroupBox = new QGroupBox(tr("Collection"), pContents);
    m_pwCollectionGroupBox->setObjectName(QStringLiteral("m_pwCollectionGroupBox"));
    m_pwCollectionGroupBox->setCheckable(true);
    m_pwCollectionGroupBox->setChecked(false);
    m_pwCollectionGroupBox->setAlignment(Qt::AlignLeft);
    m_pwCollectionGroupBox->setToolTip(
        tr("Collections are meshes built dynamically when a tree is computed.\nUse them for things like making vines "
           "cling to a mesh generated from the trunk.\nMake generators contribute to collections by checking them "
           "in the \"Generation\" group."));
    auto* pCollection = new QFormLayout(m_pwCollectionGroupBox);
    m_pwSpineLabel = Caption(m_pwCollectionGroupBox, "m_pwSpineLabel", "Spines", 40, nullptr);
    // Rows are stored directly as SpineStyle, and those of the pivot box below as PivotStyle, so
    // the order of the entries is part of the saved data.
    m_pwSpineCollectionStyle = MakeCombo<QComboBox>(m_pwCollectionGroupBox, "m_pwSpineCollectionStyle",
                                                    {"Branches", "Fronds", "Both"},
                                                    "Specifies which type of spine geometry is collected.");
    FixComboWidth(m_pwSpineCollectionStyle, 70);
    pCollection->addRow(m_pwSpineLabel, m_pwSpineCollectionStyle);
    m_pwPivotLabel = Caption(m_pwCollectionGroupBox, "m_pwPivotLabel", "Pivot", 40, nullptr);
    m_pwPivotStyle = MakeCombo<QComboBox>(
        m_pwCollectionGroupBox, "m_pwPivotStyle", {"Origin", "First"},
        "Use \"Origin\" if you want the collected mesh to lie on top of the originating geometry.\nUse \"First\" to "
        "make the pivot relative to the first object in the collection.");
    FixComboWidth(m_pwPivotStyle, 70);
    pCollection->addRow(m_pwPivotLabel, m_pwPivotStyle);
    pLeft->addWidget(m_pwCollectionGroupBox);

    auto* pWindBox = new QGroupBox(tr("Wind direction"), pContents);
    pWindBox->setObjectName(QStringLiteral("m_pwWindGroupBox"));
    pWindBox->setToolTip(tr("These options provide data about this mesh to the wind system."));
    auto* pWind = new QFormLayout(pWindBox);
    // Positive axes come first and negative ones second. WindChange and LoadFields rely on that:
    // row % 3 gives the axis, and rows 3 to 5 mean the negative direction.
    m_pwWind = MakeCombo<CNoWheelComboBox>(pWindBox, "m_pwWind", {"+X", "+Y", "+Z", "-X", "-Y", "-Z"}, kGrowthTip);
    FixComboWidth(m_pwWind, 70);
    pWind->addRow(Caption(pWindBox, "label_11", "Growth", 40, kGrowthTip), m_pwWind);
    m_pwRipple = MakeCombo<CNoWheelComboBox>(pWindBox, "m_pwRipple", {"Normal", "X", "Y", "Z"}, kRippleTip);
    FixComboWidth(m_pwRipple, 70);
    pWind->addRow(Caption(pWindBox, "label_12", "Ripple", 40, kRippleTip), m_pwRipple);
    pLeft->addWidget(pWindBox);

    auto* pProxyBox = new QGroupBox(tr("Proxy collision"), pContents);
    pProxyBox->setObjectName(QStringLiteral("groupBox"));
    pProxyBox->setToolTip(
        tr("These properties are relevant only when this mesh is used as a proxy for world-building."));
    auto* pProxy = new QFormLayout(pProxyBox);
    m_pwCollisionScale = MakeSpinBox(pProxyBox, "m_pwCollisionScale", kScaleTip);
    pProxy->addRow(Caption(pProxyBox, "label_5", "Scale", 40, kScaleTip), m_pwCollisionScale);
    m_pwWeight = MakeSpinBox(pProxyBox, "m_pwWeight", kWeightTip);
    pProxy->addRow(Caption(pProxyBox, "label_2", "Weight", 40, kWeightTip), m_pwWeight);
    pLeft->addWidget(pProxyBox);
    pLeft->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pRow->addLayout(pLeft, 0);

    auto* pRight = new QVBoxLayout();
    // Stays empty for now. The box is handed to the base through SetPreviewBox, and PreviewMade
    // finishes the setup once the preview widget exists.
    m_pPreviewBox = new QVBoxLayout();
    m_pPreviewBox->setContentsMargins(0, 0, 0, 0);
    pRight->addLayout(m_pPreviewBox, 1);
    SetPreviewBox(m_pPreviewBox);
    auto* pCounts = new QHBoxLayout();
    // The row number doubles as the level number, so these three entries must stay in the order of
    // SMeshAsset::Lods.
    m_pwLodCombo = MakeCombo<QComboBox>(pContents, "m_pwLodCombo", {"Main", "LOD 1", "LOD 2"},
                                        "Choose which LOD mesh is displayed.");
    FixComboWidth(m_pwLodCombo, 50);
    pCounts->addWidget(m_pwLodCombo);
    m_pwShowAlignmentHelp = new QCheckBox(tr("Show Alignment Help"), pContents);
    m_pwShowAlignmentHelp->setObjectName(QStringLiteral("m_pwShowAlignmentHelp"));
    m_pwShowAlignmentHelp->setChecked(true);
    m_pwShowAlignmentHelp->setToolTip(tr("For best results, use the \"Orientation\" and \"Flip\" options to "
                                         "orient\nthe mesh based on its intended use as indicated by the figure."));
    pCounts->addWidget(m_pwShowAlignmentHelp);
    pCounts->addStretch(1);
    pCounts->addWidget(MakeLabel(pContents, "m_pwVertLabel", "Verts", "Reports the number of vertices in the mesh.",
                                 true));
    m_pwVertices = MakeLabel(pContents, "m_pwVertices", "0", nullptr, false);
    pCounts->addWidget(m_pwVertices);
    pCounts->addStretch(1);
    pCounts->addWidget(MakeLabel(pContents, "m_pwTrisLabel", "Tris", "Reports the number of triangles in the mesh.",
                                 true));
    m_pwTriangles = MakeLabel(pContents, "m_pwTriangles", "0", nullptr, false);
    pCounts->addWidget(m_pwTriangles);
    // The counts row has to be nested before its spacing is read at the end of this method: a box
    // layout without a spacing of its own derives it from its parent or the style.
    pRight->addLayout(pCounts);
    pRow->addLayout(pRight, 1);
    GetContentsLayout()->addLayout(pRow);
    // The choice lists above grew to their texts; tighter gaps in the row
    // under the preview give those pixels back, so the pane keeps the width
    // its dock area had.
    pCounts->setSpacing(std::max(0, pCounts->spacing() - 3));
}

// Wires controls to slots. Programmatic changes fire the same signals as the user does, which is
// why the slots test IsBusy() before they write to the mesh.
void CAssetMeshPane::Connect()
{
    connect(m_pwCollectionGroupBox, &QGroupBox::toggled, this, &CAssetMeshPane::SlotCollection);
    connect(m_pwSpineCollectionStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAssetMeshPane::SlotSpineStyle);
    connect(m_pwPivotStyle, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::SlotPivotStyle);
    // One slot serves all three levels and finds its level by comparing sender() with the member
    // arrays. Such a slot must therefore be reached through a signal; a direct call would not
    // identify the level.
    for (int nLod = 0; nLod < 3; ++nLod)
    {
        connect(m_apBrowse[nLod], &QPushButton::clicked, this, &CAssetMeshPane::Browse);
        connect(m_apReload[nLod], &QPushButton::clicked, this, &CAssetMeshPane::Reload);
        connect(m_apFilename[nLod], &QLineEdit::editingFinished, this, &CAssetMeshPane::Filename);
        connect(m_apExport[nLod], &QPushButton::clicked, this, &CAssetMeshPane::Export);
    }
    connect(m_pwFixWinding, &QCheckBox::toggled, this, &CAssetMeshPane::FixWinding);
    connect(m_pwFlipNormals, &QCheckBox::toggled, this, &CAssetMeshPane::FlipNormals);
    connect(m_pwEmbed, &QCheckBox::toggled, this, &CAssetMeshPane::Embed);
    connect(m_pwUnitize, &QCheckBox::toggled, this, &CAssetMeshPane::Unitize);
    connect(m_pwFlip, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::FlipChange);
    connect(m_pwOrient, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::OrientChange);
    connect(m_pwWind, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::WindChange);
    connect(m_pwRipple, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::RippleChange);
    connect(m_pwLodCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMeshPane::LodIndexChanged);
    // After the base's slot: a newly chosen mesh is shown at "Main".
    connect(findChild<QComboBox*>(QStringLiteral("m_pwNameCombo")), qOverload<int>(&QComboBox::currentIndexChanged),
            this, [this]() {
                // Qt runs slots in the order they were connected, so the base has already switched
                // meshes by the time this runs. While the pane is busy the level is left alone, so
                // a mere refresh of the name list does not throw the user back to "Main".
                if (!IsBusy())
                    m_pwLodCombo->setCurrentIndex(0);
            });
    // Pairs each spin box with its handler for the start of a spin and the one for a finished
    // edit. EndScroll is common to both boxes.
    const std::pair<CDoubleSpinBox*, std::array<void (CAssetMeshPane::*)(), 2>> boxes[] = {
        {m_pwCollisionScale, {&CAssetMeshPane::CollisionScaleStartScroll, &CAssetMeshPane::CollisionScaleDone}},
        {m_pwWeight, {&CAssetMeshPane::WeightStartScroll, &CAssetMeshPane::WeightDone}}};
    for (const auto& [pBox, handlers] : boxes)
    {
        connect(pBox, &CDoubleSpinBox::StartSpin, this, handlers[0]);
        connect(pBox, &QDoubleSpinBox::editingFinished, this, handlers[1]);
        connect(pBox, &CDoubleSpinBox::EndSpin, this, &CAssetMeshPane::EndScroll);
    }
    // Connected apart from the loop because these slots take the new value as a parameter. They
    // act only during a spin; a typed number waits for editingFinished.
    connect(m_pwCollisionScale, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &CAssetMeshPane::CollisionScaleChanged);
    connect(m_pwWeight, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &CAssetMeshPane::WeightChanged);
}

const char* CAssetMeshPane::GetFileFilter() const
{
    return AssetKind::MeshFileFilter();
}

// Null when there are no assets or no row is chosen, so callers test the result. The pointer
// refers to an entry of CAssets and is fetched anew for each action instead of being kept in a
// member.
SMeshAsset* CAssetMeshPane::Current() const
{
    CAssets* pAssets = GetAssets();
    const int nIndex = GetCurrentIndex();
    return pAssets != nullptr && nIndex >= 0 ? pAssets->GetMeshAt(static_cast<size_t>(nIndex)) : nullptr;
}

// Records the level even without a preview, so that PreviewMade can hand it over later. It leaves
// the level combo alone, and callers that change the level set the combo themselves.
void CAssetMeshPane::ShowLod(int nLod)
{
    m_nLod = nLod;
    if (GetPreview() != nullptr)
        GetPreview()->SetLod(nLod);
}

// Three indices make one triangle, so 36 indices are reported as 12. The level is used as an array
// index without a test, so it must be 0 to 2.
void CAssetMeshPane::ShowCounts(const SMeshAsset& mesh, int nLod)
{
    const SMeshLod& lod = mesh.Lods[nLod];
    m_pwVertices->setText(QString::number(lod.Vertices.size()));
    m_pwTriangles->setText(QString::number(lod.Indices.size() / 3));
}

// Picks a style for the field from the state of its level. Geometry counted as loaded gets no
// mark. Geometry not counted as loaded gives a warning if the named file exists and an error if it
// does not. A null mesh clears the mark.
void CAssetMeshPane::MarkField(int nLod, const SMeshAsset* pMesh)
{
    QString strMark;
    if (pMesh != nullptr)
    {
        const SMeshLod& lod = pMesh->Lods[nLod];
        if (lod.Vertices.empty())
        {
            // A named file that gave no geometry is missing, damaged or of
            // an unknown kind; collections and run-time models hold none.
            if (!lod.FileName.empty() && !pMesh->Collection && pMesh->RunTimeModel == nullptr)
                strMark = QStringLiteral("errorFilename");
        }
        else if (!lod.Loaded)
            strMark = QFileInfo::exists(QString::fromStdString(lod.FileName)) ? QStringLiteral("warningFilename")
                                                                              : QStringLiteral("errorFilename");
    }
    // The mark is carried by the object name, which replaces the name given in AddFileRow. From
    // then on the field can be reached through m_apFilename but not by findChild with its first
    // name.
    m_apFilename[nLod]->setObjectName(strMark);
    // The application's style sheet applies again under the new name.
    m_apFilename[nLod]->setStyleSheet(QStringLiteral(" "));
}

// Copies the mesh at nIndex into the controls and enables those that apply. Setting check boxes
// and combos emits the signals wired in Connect, and the slots' IsBusy() test is what stops them
// from recording undo steps or loading files, so this must run while the pane is busy.
void CAssetMeshPane::LoadFields(int nIndex)
{
    SMeshAsset* pMesh = GetAssets()->GetMeshAt(static_cast<size_t>(nIndex));
    if (pMesh == nullptr)
    {
        ClearFields();
        return;
    }
    const bool bEmbedded = pMesh->Embedded;
    const bool bCollection = pMesh->Collection;
    // setText does not emit editingFinished, so filling the field starts no load.
    m_apFilename[0]->setText(QString::fromStdString(pMesh->Lods[0].FileName));
    m_pwEmbed->setChecked(bEmbedded);
    m_pwFixWinding->setChecked(pMesh->FixWinding);
    m_pwFlipNormals->setChecked(pMesh->FlipNormals);
    ShowCounts(*pMesh, m_nLod);
    m_pwFlip->setCurrentIndex(pMesh->Flip);
    // Inverse of kOrientValues: values 6 to 9 sit in rows 0 to 3, and values 0 to 5 in rows 4 to
    // 9. So 7 becomes row 1 and 2 becomes row 6, "YXZ".
    m_pwOrient->setCurrentIndex(pMesh->Orient > 5 ? pMesh->Orient - 6 : pMesh->Orient + 4);
    m_pwSpineCollectionStyle->setCurrentIndex(pMesh->SpineStyle);
    m_pwPivotStyle->setCurrentIndex(pMesh->PivotStyle);
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwSpineCollectionStyle, m_pwPivotStyle, m_pwSpineLabel,
                                                            m_pwPivotLabel})
        pWidget->setEnabled(bCollection);

    // Z wins over X, X over Y; a zero vector shows +Y.
    const int nAxis = pMesh->WindZ != 0.0f ? 2 : (pMesh->WindX != 0.0f ? 0 : 1);
    // Only the sign of the chosen component counts. A wind vector of (0, -1, 0) picks axis 1 and,
    // being negative, row 1 + 3 = 4, "-Y".
    const float afWind[3] = {pMesh->WindX, pMesh->WindY, pMesh->WindZ};
    m_pwWind->setCurrentIndex(nAxis + (afWind[nAxis] < 0.0f ? 3 : 0));
    // Row 0 means the ripple follows the normal, whatever the vector holds. Otherwise Y is tested
    // first, then X, and the rest shows as Z: (1, 0, 0) gives row 1, and a zero vector gives row
    // 3.
    int nRipple = 0;
    if (!pMesh->RippleDirectionIsNormal)
        nRipple = pMesh->RippleDirY != 0.0f ? 2 : (pMesh->RippleDirX != 0.0f ? 1 : 3);
    m_pwRipple->setCurrentIndex(nRipple);
    m_pwCollisionScale->setValue(static_cast<double>(pMesh->CollisionScale));
    m_pwWeight->setValue(static_cast<double>(pMesh->Weight));

    // An embedded mesh keeps its geometry in the model, so the controls that would read a file
    // again are switched off. The wind, collision and weight settings stay open because they need
    // no file.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_apFilename[0], m_apBrowse[0], m_apReload[0],
                                                            m_pwFlipNormals, m_pwFixWinding, m_pwFlip, m_pwOrient})
        pWidget->setEnabled(!bEmbedded);
    for (QLabel* pLabel : m_apProcessingLabel)
        pLabel->setEnabled(!bEmbedded);
    if (GetPreview() != nullptr)
        GetPreview()->SetMesh(pMesh);
    // The lower levels are optional, so their reload buttons also need a file name to be enabled.
    for (int nLod = 1; nLod < 3; ++nLod)
    {
        m_apFilename[nLod]->setText(QString::fromStdString(pMesh->Lods[nLod].FileName));
        m_apFilename[nLod]->setEnabled(!bEmbedded);
        m_apBrowse[nLod]->setEnabled(!bEmbedded);
        m_apReload[nLod]->setEnabled(!bEmbedded && !pMesh->Lods[nLod].FileName.empty());
    }
    m_pwUnitize->setChecked(pMesh->Unitized);
    // A collection is computed from the tree and not read from disk, so its file, LOD and
    // embedding controls are disabled as whole groups. This comes on top of the embedded state set
    // above.
    m_pwCollectionGroupBox->setChecked(bCollection);
    m_pwGeometryGroupBox->setEnabled(!bCollection);
    m_pwLodGeometry->setEnabled(!bCollection);
    m_pwEmbed->setEnabled(!bCollection);
    for (QLabel* pLabel : m_apLodLabel)
        pLabel->setEnabled(!bEmbedded);
    // Marks come after the file names, and the test uses the names stored in the mesh rather than
    // the text in the fields.
    for (int nLod = 0; nLod < 3; ++nLod)
        MarkField(nLod, pMesh);
    m_pwUnitize->setEnabled(true);
    for (QPushButton* pExport : m_apExport)
        pExport->setEnabled(false);
}

// Empties the file fields, counts and preview when there is no mesh to show. The other controls
// keep their last state; their slots change nothing because Current() is null when no mesh is
// chosen.
void CAssetMeshPane::ClearFields()
{
    if (GetPreview() != nullptr)
        GetPreview()->SetMesh(nullptr);
    // Nothing of the last mesh shown stays behind (an undone import, a model
    // without meshes).
    for (int nLod = 0; nLod < 3; ++nLod)
    {
        m_apFilename[nLod]->clear();
        MarkField(nLod, nullptr);
    }
    m_pwVertices->setText(QStringLiteral("0"));
    m_pwTriangles->setText(QStringLiteral("0"));
    for (QPushButton* pExport : m_apExport)
        pExport->setEnabled(false);
}

// Takes a copy by value into m_clipboard, so later edits to the source mesh do not alter what will
// be pasted. A null mesh leaves the earlier copy in place.
void CAssetMeshPane::CopyToClipboard(int nIndex)
{
    if (const SMeshAsset* pMesh = GetAssets()->GetMeshAt(static_cast<size_t>(nIndex)))
        m_clipboard = *pMesh;
}

// Overwrites the whole target with the copied mesh, including file names, wind and processing
// options, and then puts the target's own ID back.
void CAssetMeshPane::PasteOnto(int nIndex)
{
    SMeshAsset* pTarget = GetAssets()->GetMeshAt(static_cast<size_t>(nIndex));
    if (pTarget == nullptr)
        return;
    // The geometry comes along: no file is read.
    const int nId = pTarget->ID;
    *pTarget = m_clipboard;
    // The assignment above also copied the ID of the source; without this line two meshes would
    // share one.
    pTarget->ID = nId;
}

// Prepares a mesh from a chosen file: the path becomes the main level's file name and must be
// stored first, because the load works from the mesh. The call passes -1 in place of a single
// level, as ReloadAll does.
void CAssetMeshPane::SetUpFromFile(int nIndex, const std::string& strPath)
{
    SMeshAsset* pMesh = GetAssets()->GetMeshAt(static_cast<size_t>(nIndex));
    if (pMesh == nullptr)
        return;
    pMesh->Lods[0].FileName = strPath;
    GetAssets()->LoadMeshLod(*pMesh, -1);
}

// --- the preview and the levels ------------------------------------------------------------------

void CAssetMeshPane::showEvent(QShowEvent* pEvent)
{
    CAssetPane::showEvent(pEvent);
    // The floating boxes depend on positions the layout has to work out, so they are placed after
    // the base has handled the event.
    PlaceFloatingBoxes();
}

// Brings a new preview up to date with what was chosen before it existed: the current mesh, which
// may be null, and the level remembered in m_nLod. The preview must exist here, as it is used
// without a test.
void CAssetMeshPane::PreviewMade()
{
    COpenGLPreview* pPreview = GetPreview();
    pPreview->setMinimumSize(10, 10);
    m_pPreviewBox->setStretchFactor(pPreview, 1);
    pPreview->SetMesh(Current());
    pPreview->SetLod(m_nLod);
    pPreview->show();
}

void CAssetMeshPane::resizeEvent(QResizeEvent* pEvent)
{
    CAssetPane::resizeEvent(pEvent);
    PlaceFloatingBoxes();
}

// Right-aligns the two floating boxes over the upper edges of their groups. No layout moves them,
// so this has to run whenever the pane is shown or resized.
void CAssetMeshPane::PlaceFloatingBoxes()
{
    // Forces pending layout work through first; otherwise the group positions read below could be
    // out of date.
    GetContentsLayout()->activate();
    const int nWidth = width();
    // Leaves 11 pixels to the right edge: in a pane 652 wide, a box 90 wide lands at x = 652 - 11
    // - 90 = 551. The 4 pixels upwards lift it onto the group's title line.
    m_pwEmbed->move(nWidth - 11 - m_pwEmbed->width(), m_pwGeometryGroupBox->y() - 4);
    m_pwUnitize->move(nWidth - 11 - m_pwUnitize->width(), m_pwLodGeometry->y() - 4);
}

// The level combo's slot and the usual way to change levels. A cleared combo reports -1, which is
// refused because the level serves as an array index.
void CAssetMeshPane::LodIndexChanged(int nLod)
{
    if (IsBusy() || nLod < 0 || nLod > 2)
        return;
    if (const SMeshAsset* pMesh = Current())
        ShowCounts(*pMesh, nLod);
    ShowLod(nLod);
}

// Switches the display to the level whose file field gets the focus. The combo does the work: its
// change signal leads to LodIndexChanged, and nothing happens if that level is already on show.
void CAssetMeshPane::OnLineEditFocusIn(QLineEdit* pLineEdit)
{
    const int nLod = LevelOf(pLineEdit, m_apFilename);
    const SMeshAsset* pMesh = Current();
    if (nLod < 0 || pMesh == nullptr)
        return;
    // A level with neither geometry nor a name has nothing to show, so entering its empty field
    // keeps the present view.
    if (pMesh->Lods[nLod].Vertices.empty() && pLineEdit->text().isEmpty())
        return;
    m_pwLodCombo->setCurrentIndex(nLod);
}

// Invalidates the preview only when asked for a rebuild, and does so before the repaint is
// requested. Refresh follows in either case, preview or not.
void CAssetMeshPane::IdleRefresh(bool bRebuild)
{
    if (GetPreview() != nullptr)
    {
        if (bRebuild)
            GetPreview()->Invalidate();
        GetPreview()->update();
    }
    Refresh();
}

// Updates the shared flag, then repaints this pane's preview, then stores the choice. It is a user
// preference and not part of the mesh, so it records no undo step.
void CAssetMeshPane::SlotAlignmentHelp(bool bShow)
{
    if (IsBusy())
        return;
    COpenGLPreview::s_bShowAlignmentHelp = bShow;
    if (GetPreview() != nullptr)
        GetPreview()->update();
    QSettings().setValue(QLatin1String(kAlignmentHelpKey), bShow);
}

// --- files ----------------------------------------------------------------------------------------

void CAssetMeshPane::Browse()
{
    const int nLod = LevelOf(sender(), m_apBrowse);
    FileDialogs* pDialogs = FileDialogs::Get();
    if (IsBusy() || nLod < 0 || pDialogs == nullptr)
        return;
    // Shows the level before the dialog opens, so the user sees which mesh is about to be
    // replaced. Cancelling leaves that level on show.
    m_pwLodCombo->setCurrentIndex(nLod);
    const std::string strPath = pDialogs->GetOpenFileName(GetKind().pAddCaption, GetFileFilter());
    if (strPath.empty())
        return;
    // setText alone would not start a load. Emitting the field's own signal runs Filename with the
    // field as sender(), so a browsed path takes the same route as a typed one, with the character
    // check and the undo step. Calling Filename directly would leave the browse button as sender
    // and be ignored.
    m_apFilename[nLod]->setText(QString::fromStdString(strPath));
    emit m_apFilename[nLod]->editingFinished();
}

// Takes over a finished file name for the level that sent the signal. An empty text is passed to
// the same character check as the others and is not treated specially here.
void CAssetMeshPane::Filename()
{
    const int nLod = LevelOf(sender(), m_apFilename);
    SMeshAsset* pMesh = Current();
    if (nLod < 0 || IsBusy() || pMesh == nullptr)
        return;
    // Every finished edit reloads, changed or not.
    const std::string strText = m_apFilename[nLod]->text().toStdString();
    if (CheckFilenameCharacters(strText.c_str()))
    {
        // The undo step comes before the first change, so it holds the old name and geometry.
        PushUndo("load mesh");
        pMesh->Lods[nLod].FileName = strText;
        GetAssets()->LoadMeshLod(*pMesh, nLod);
        RefreshModelLists();
        // Called explicitly because setCurrentIndex emits nothing when the combo already stands at
        // this level, and the preview should still be given the level after a load.
        ShowLod(nLod);
        m_pwLodCombo->setCurrentIndex(nLod);
    }
    // A refused name gives way to the stored one.
    Refresh();
}

// Reads the file of one level again under the name stored in the mesh, ignoring unfinished text in
// the field. The mesh's settings do not change, and no undo step is recorded.
void CAssetMeshPane::Reload()
{
    const int nLod = LevelOf(sender(), m_apReload);
    SMeshAsset* pMesh = Current();
    if (nLod < 0 || IsBusy() || pMesh == nullptr)
        return;
    GetAssets()->LoadMeshLod(*pMesh, nLod);
    Refresh();
    RefreshModelLists();
    ShowLod(nLod);
    m_pwLodCombo->setCurrentIndex(nLod);
}

void CAssetMeshPane::Export()
{
}

// Sets the flag and treats all levels as loaded or not loaded to match. When embedding, the
// geometry in memory simply stays; when embedding ends, the files have to be read again.
void CAssetMeshPane::Embed(bool bEmbed)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    PushUndo("Embed mesh");
    pMesh->Embedded = bEmbed;
    for (SMeshLod& lod : pMesh->Lods)
        lod.Loaded = bEmbed;
    // Must come before the Refresh below: UnembedReload takes its names from the text fields,
    // which still show what the user last saw.
    if (!bEmbed)
        UnembedReload();
    if (GetPreview() != nullptr)
        GetPreview()->update();
    RefreshModelLists();
    Refresh();
}

// Loads each level whose field holds an acceptable name and skips the others, so one bad name does
// not hold up the remaining levels. It records an undo step of its own, besides the one from
// Embed, and finishes on the main level.
void CAssetMeshPane::UnembedReload()
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    PushUndo("load mesh");
    for (int nLod = 0; nLod < 3; ++nLod)
    {
        // An empty field keeps the level's geometry, marked as not from its file.
        const std::string strText = m_apFilename[nLod]->text().toStdString();
        if (strText.empty() || !CheckFilenameCharacters(strText.c_str()))
            continue;
        pMesh->Lods[nLod].FileName = strText;
        GetAssets()->LoadMeshLod(*pMesh, nLod);
    }
    ShowLod(0);
    m_pwLodCombo->setCurrentIndex(0);
    RefreshModelLists();
    Refresh();
}

// --- processing and settings ---------------------------------------------------------------------

void CAssetMeshPane::ReloadAll(SMeshAsset& mesh)
{
    // Common end of the processing slots. They store the new option before calling this, since the
    // option takes effect through the load. The -1 stands in place of a single level.
    GetAssets()->LoadMeshLod(mesh, -1);
    Refresh();
    RefreshModelLists();
}

// Follows the pattern of the processing slots: leave early if busy or without a mesh, record undo,
// store, load again. Undo has to come first or it would capture the new value.
void CAssetMeshPane::FixWinding(bool bFix)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    PushUndo("winding fix change");
    pMesh->FixWinding = bFix;
    ReloadAll(*pMesh);
}

void CAssetMeshPane::FlipNormals(bool bFlip)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    PushUndo("flip normals change");
    pMesh->FlipNormals = bFlip;
    ReloadAll(*pMesh);
}

// The row is stored as it is. A negative row means that the combo has no selection and must not
// reach the mesh.
void CAssetMeshPane::FlipChange(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0)
        return;
    PushUndo("flip change");
    pMesh->Flip = nRow;
    ReloadAll(*pMesh);
}

void CAssetMeshPane::OrientChange(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0)
        return;
    PushUndo("orient change");
    // Stores the data attached to the row and not the row: choosing row 5, "XZY", writes 1.
    pMesh->Orient = m_pwOrient->itemData(nRow).toInt();
    ReloadAll(*pMesh);
}

void CAssetMeshPane::Unitize(bool bUnitize)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    // Undone with the geometry it rescales, so it records no step of its own.
    MeshLodUnits::SetMeshUnitized(*pMesh, bUnitize);
    // The level does not change here; the call gives the preview its level again now that the
    // geometry has been rescaled.
    ShowLod(m_nLod);
    RefreshModelLists();
    Refresh();
}

// Replaces the wind vector with a unit vector along one axis, so a slanted vector is lost once the
// user picks a row. No file is read, since wind data does not alter the geometry.
void CAssetMeshPane::WindChange(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0 || nRow > 5)
        return;
    PushUndo("wind direction change");
    // Pointers let the row select the component. Row 4, "-Y", gives 4 % 3 = 1, so WindY becomes -1
    // while the other two stay 0, and LoadFields turns that back into row 4.
    float* apWind[3] = {&pMesh->WindX, &pMesh->WindY, &pMesh->WindZ};
    for (float* pComponent : apWind)
        *pComponent = 0.0f;
    *apWind[nRow % 3] = nRow < 3 ? 1.0f : -1.0f;
    RefreshModelLists();
}

// Stores the ripple direction as a flag plus a unit vector, in the form LoadFields reads back.
void CAssetMeshPane::RippleChange(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0 || nRow > 3)
        return;
    PushUndo("ripple direction change");
    // Row 0 sets the flag and still writes a valid vector, (0, 0, 1). The other rows are one above
    // their axis: row 2 gives index 1, so RippleDirY becomes 1.
    pMesh->RippleDirectionIsNormal = nRow == 0;
    float* apRipple[3] = {&pMesh->RippleDirX, &pMesh->RippleDirY, &pMesh->RippleDirZ};
    for (float* pComponent : apRipple)
        *pComponent = 0.0f;
    *apRipple[nRow == 0 ? 2 : nRow - 1] = 1.0f;
    RefreshModelLists();
}

// Like SlotPivotStyle, stores the combo row itself. The combo already shows the new value and no
// file is read, so updating the model lists is enough.
void CAssetMeshPane::SlotSpineStyle(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0)
        return;
    PushUndo("spine collection change");
    pMesh->SpineStyle = nRow;
    RefreshModelLists();
}

void CAssetMeshPane::SlotPivotStyle(int nRow)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr || nRow < 0)
        return;
    PushUndo("pivot style change");
    pMesh->PivotStyle = nRow;
    RefreshModelLists();
}

// Leaves the switch to CAssets instead of setting the flag here. Refresh is needed afterwards
// because the state decides which groups of the pane are enabled.
void CAssetMeshPane::SlotCollection(bool bCollection)
{
    SMeshAsset* pMesh = Current();
    if (IsBusy() || pMesh == nullptr)
        return;
    PushUndo("toggle collection");
    GetAssets()->SetMeshCollection(*pMesh, bCollection);
    Refresh();
    RefreshModelLists();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(true, false);
}

// Uses the same undo text as CollisionScaleDone, so spinning and typing appear as the same kind of
// edit. WeightStartScroll pairs with WeightDone in the same way.
void CAssetMeshPane::CollisionScaleStartScroll()
{
    StartScroll("collision scale change");
}

void CAssetMeshPane::WeightStartScroll()
{
    StartScroll("weight change");
}

// Applies the value continuously while the user spins, so the model follows. Outside a spin it
// does nothing, which also keeps LoadFields' setValue from writing back.
void CAssetMeshPane::CollisionScaleChanged(double dValue)
{
    (void)dValue;
    if (IsScrolling())
        CollisionScaleDone();
}

void CAssetMeshPane::WeightChanged(double dValue)
{
    (void)dValue;
    if (IsScrolling())
        WeightDone();
}

// Reached from valueChanged during a spin and from editingFinished after typing. BeginFieldDone
// decides whether the edit goes ahead; on false the mesh stays as it was. The box works in double,
// the mesh stores float.
void CAssetMeshPane::CollisionScaleDone()
{
    if (!BeginFieldDone("collision scale change"))
        return;
    if (SMeshAsset* pMesh = Current())
        pMesh->CollisionScale = static_cast<float>(m_pwCollisionScale->value());
    RefreshModelLists();
}

void CAssetMeshPane::WeightDone()
{
    if (!BeginFieldDone("weight change"))
        return;
    // The mesh is looked up only after BeginFieldDone has agreed, and a null result skips the
    // write but not the list update.
    if (SMeshAsset* pMesh = Current())
        pMesh->Weight = static_cast<float>(m_pwWeight->value());
    RefreshModelLists();
}

// --- adding ---------------------------------------------------------------------------------------

void CAssetMeshPane::AddSpecial()
{
    // Adds the chosen files and may follow with the wizard. The wizard needs one definite mesh, so
    // it is offered only when exactly one was added; with three files chosen, they are added and
    // no question is asked.
    int nLastAdded = -1;
    const int nAdded = AddChosenFiles(nLastAdded);
    if (nAdded > 0)
    {
        show();
        raise();
    }
    if (m_bOfferMeshWizard && nAdded == 1)
        RunMeshWizard(nLastAdded);
}

// Asks how the mesh at index nAdded should be used and passes the answer to ApplyMeshWizardUse. By
// now the mesh is already in the list, so cancelling the dialog does not remove it.
void CAssetMeshPane::RunMeshWizard(int nAdded)
{
    CMeshWizardDialog dialog(nullptr);
    const bool bAccepted = dialog.exec() == QDialog::Accepted;
    // Set whether the dialog was accepted or cancelled, before the early return below.
    m_bOfferMeshWizard = true;
    // The dialog's loop may have rebound the pane: the follow-up needs the
    // tree window of the pane's model.
    CTreeModel* pModel = GetModel();
    TreeViewState* pWindow = pModel != nullptr ? TreeViewState::Active(pModel->GetHostServices()) : nullptr;
    if (!bAccepted || pWindow == nullptr || pModel == nullptr || !pWindow->ShowsModel(*pModel))
        return;
    // Plain adding is the default. The tests run in a fixed order, so the first answer that holds
    // wins: force mesh, then model mesh, then zone.
    MeshWizardUse eUse = MeshWizardUse::JustAdd;
    if (dialog.AddAsForceMesh())
        eUse = MeshWizardUse::ForceMesh;
    else if (dialog.AddAsModelMesh())
        eUse = MeshWizardUse::ModelMesh;
    else if (dialog.AddAsZone())
        eUse = MeshWizardUse::Zone;
    // The generation editor is optional; without one a null layout is passed on.
    GenerationEditorLayout* pEditor = m_pGenerationEditor != nullptr ? &m_pGenerationEditor->GetLayout() : nullptr;
    ApplyMeshWizardUse(eUse, *pModel, *pWindow, nAdded, pEditor);
}

// Handles files dropped on a file field or on the preview and leaves other targets, or a pane
// without a mesh, to the base class.
void CAssetMeshPane::dropEvent(QDropEvent* pEvent)
{
    QWidget* pTarget = childAt(pEvent->position().toPoint());
    int nLod = LevelOf(pTarget, m_apFilename);
    // The preview has no level of its own, so a drop on it goes to the level it is showing.
    if (nLod < 0 && pTarget != nullptr && pTarget == GetPreview())
        nLod = m_nLod;
    SMeshAsset* pMesh = Current();
    const QMimeData* pData = pEvent->mimeData();
    if (nLod < 0 || pMesh == nullptr || pData == nullptr)
    {
        CAssetPane::dropEvent(pEvent);
        return;
    }
    // A level's file: the first file only, through the field.
    const QList<QUrl> urls = pData->urls();
    const std::string strPath = urls.isEmpty() ? std::string() : urls.front().toLocalFile().toStdString();
    // An embedded mesh takes no file, and toLocalFile gives an empty path for a URL that is not
    // local. In these cases the mesh stays unchanged, yet the drop is still accepted below and
    // does not fall through to the base class.
    if (!pMesh->Embedded && !strPath.empty() && CheckFilenameCharacters(strPath.c_str()))
    {
        // Same route as in Browse: the emitted signal makes the field the sender, and Filename
        // records the undo step, loads the file and refreshes.
        m_apFilename[nLod]->setText(QString::fromStdString(strPath));
        emit m_apFilename[nLod]->editingFinished();
    }
    pEvent->acceptProposedAction();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
