// The mesh pane through real widgets under the test display: its controls,
// rows and marks, adding with the mesh wizard, drops and the alignment
// setting. File dialogs answer from a script, undo steps come from the
// recording host.

#include "EditorUiFixture.h"
#include "ZelProperty.h"
#include "CDoubleSpinBox.h"
#include "PopupMenuChoice.h"
#include "ScreenshotBaseline.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "node/CNode.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"
#include "assetpanes/ui/CMeshWizardDialog.h"
#include "assetpanes/ui/CMyLineEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A unit cube of six quads.
void WriteCube(const std::string& strPath)
{
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be read straight after. Face indices in this format count from 1, so the eight vertices
    // are 1 to 8.
    std::ofstream(strPath) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                              "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
}

// One quad.
void WriteQuad(const std::string& strPath)
{
    // Its four vertices let a test tell by the count alone that this file was read and not a cube.
    std::ofstream(strPath) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
}

// Stands in for the native dialogs, which would block a test. A test sets the answers in the
// public fields before it triggers a dialog and reads the recorded titles and filter afterwards.
class ScriptedFileDialogs : public FileDialogs
{
public:
    // An empty name is the answer of a cancelled dialog, so nothing is ever saved through this
    // script.
    std::string GetSaveFileName(const char*, const char*) override { return std::string(); }
    std::string GetOpenFileName(const char* pTitle, const char* pFilter) override
    {
        m_vTitles.emplace_back(pTitle);
        m_strFilter = pFilter;
        return m_strOne;
    }
    // The start folder is ignored. The answer and the records are those of the plain open dialog,
    // so a test need not know which of the two the pane calls.
    std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string&) override
    {
        return GetOpenFileName(pTitle, pFilter);
    }
    // Several files have their own answer, apart from m_strOne, so a test can script the browse
    // buttons and the add button separately.
    std::vector<std::string> GetOpenFileNames(const char* pTitle, const char* pFilter) override
    {
        m_vTitles.emplace_back(pTitle);
        m_strFilter = pFilter;
        return m_vMany;
    }

    // Left empty, it plays a user who cancels. The tests rely on this to check that a cancelled
    // browse records no step.
    std::string m_strOne;
    std::vector<std::string> m_vMany;
    // Titles pile up over the whole test, so the latest dialog is the last entry, while the filter
    // below keeps just the latest value.
    std::vector<std::string> m_vTitles;
    std::string m_strFilter;
};

// The tree window of the bound model as far as the wizard reaches it: each
// mesh force it is asked for becomes a new force of the model.
class WizardWindow : public CTreeDocument
{
public:
    // The kind is recorded even when m_bAdds is off, so a test can tell a request that produced
    // nothing from a request that was never made.
    void AddForceOfKind(int nKind) override
    {
        m_vKinds.push_back(nKind);
        if (m_bAdds)
            CreateForceObject(&GetTreeModel());
    }

    // Set to false, the window takes the request but leaves the model's forces as they are, which
    // tests that the wizard does not then change an older force.
    bool m_bAdds = true;
    std::vector<int> m_vKinds;
};

// Each test gets a fresh folder, window, model and pane. Tests usually add meshes, call Bind, and
// call Show when they need the preview or real window sizes. Meshes added later through the
// library need a Refresh before the pane lists them.
class AssetMeshPaneTest : public EditorUiTest
{
protected:
    // The host, the active window and the scripted dialogs are in place before the pane is built,
    // so whatever the pane asks of them goes to the test's own. If the folder check fails, the
    // test body is skipped but TearDown still runs, with m_pPane null, which reset accepts.
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_app.Install();
        m_app.m_pActiveDisplaySystem = &m_window;
        ASSERT_TRUE(m_dir.isValid());
        FileDialogs::Install(&m_dialogs);
        m_pPane = std::make_unique<CAssetMeshPane>(nullptr);
        // Plays the part of the owner that binds the model again when the library changes. The
        // connection lives as long as this pane, so a pane that a test builds in its place does
        // not have it. Before Bind the pointer passed on is null.
        QObject::connect(m_pPane.get(), &CAssetPane::LibraryChanged, [this]() { m_pPane->SetModel(m_pBound); });
    }
    void TearDown() override
    {
        // The pane goes first, while the dialogs, the window and the host it may use are still
        // there. Taking those away earlier would leave a live pane with pointers to things already
        // gone.
        m_pPane.reset();
        FileDialogs::Install(nullptr);
        m_app.m_pActiveDisplaySystem = nullptr;
        m_app.Uninstall();
        // The flag is static and outlives the pane. One test turns it off, so it is set back here
        // to keep the tests independent of their order.
        COpenGLPreview::s_bShowAlignmentHelp = true;
    }

    std::string Path(const char* pName) const { return QDir(m_dir.path()).filePath(pName).toStdString(); }
    CTreeModel& Model() { return m_window.GetTreeModel(); }
    CAssets& Assets() { return Model().GetAssets(); }
    // The reference is good only until another mesh is added, since growth of the library may move
    // its records. Look the mesh up again after each addition.
    SMeshAsset& Mesh(size_t n) { return *Assets().GetMeshAt(n); }
    void Bind()
    {
        // The pointer is kept as well as passed on, because the LibraryChanged handler hands the
        // same model to the pane again.
        m_pBound = &Model();
        m_pPane->SetModel(m_pBound);
    }
    // A mesh reading a cube file of its own name.
    size_t AddMesh(const char* pName)
    {
        // The mesh goes straight into the library and not through the pane, so the caller must
        // follow with Bind or Refresh. The cube is written before the load, which needs the file
        // on disk. The index returned is the one Mesh takes.
        const unsigned n = Assets().AddMesh(pName, -1);
        const std::string strFile = Path((std::string(pName) + ".obj").c_str());
        WriteCube(strFile);
        Mesh(n).Lods[0].FileName = strFile;
        Assets().LoadMeshLod(Mesh(n), -1);
        return n;
    }
    void Show()
    {
        // The wait for GetPreview matters because the preview need not exist as soon as the window
        // is exposed, so tests that grab it or drop on it call Show first. A failed ASSERT here
        // leaves only this helper; the calling test goes on.
        m_pPane->move(40, 40);
        m_pPane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_pPane->GetPreview() != nullptr; }));
        QApplication::processEvents();
    }
    template <class T>
    T* Child(const char* pName) const
    {
        // A name that is not found is reported, but null is still returned. Callers use the result
        // without a check, so the name and the widget type T must both match.
        T* pChild = m_pPane->findChild<T*>(QLatin1String(pName));
        EXPECT_NE(pChild, nullptr) << pName;
        return pChild;
    }
    std::vector<std::string> TakeUndo()
    {
        // Clearing after the read means each call returns just the steps since the last call or
        // clear. Tests can therefore compare the whole list, which also catches extra steps.
        std::vector<std::string> names;
        for (const auto& push : m_app.UndoPushes())
            names.push_back(push.m_strDescription);
        m_app.ClearRecords();
        return names;
    }
    QString Combo(const char* pName) const { return Child<QComboBox>(pName)->currentText(); }
    // Drops the files at the centre of the target, a child of the pane.
    void DropOn(QWidget* pTarget, const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& strFile : files)
            urls.push_back(QUrl::fromLocalFile(strFile));
        data.setUrls(urls);
        // Events go to the pane itself in its own coordinates, so the target is named only by its
        // position. For the pane as target the point is 3,3 near the corner, because its centre
        // would fall on some child.
        const QPoint point = pTarget == m_pPane.get() ? QPoint(3, 3)
                                                      : pTarget->mapTo(m_pPane.get(), pTarget->rect().center());
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A new event starts out accepted. Ignoring it first means the check below passes only if
        // the pane accepts the drag itself.
        enter.ignore();
        QApplication::sendEvent(m_pPane.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_pPane.get(), &drop);
    }
    // Clicks the add button; a wizard that shows is answered by fnAnswer.
    bool AddThroughButton(const std::function<void(CMeshWizardDialog&)>& fnAnswer)
    {
        // A wizard that opens keeps the click below from returning until it closes. The timer runs
        // inside the wizard's own event loop, so it can answer from there, and it must be started
        // before the click. The result tells whether a wizard was seen at all.
        bool bWizard = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&]() {
            if (auto* pDialog = qobject_cast<CMeshWizardDialog*>(QApplication::activeModalWidget()))
            {
                bWizard = true;
                // The answer has to close the dialog. If it stays open, the next tick 10
                // milliseconds later calls the answer again and the click still does not return.
                fnAnswer(*pDialog);
            }
        });
        timer.start();
        QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
        return bWizard;
    }
    static void Pick(CMeshWizardDialog& dialog, const char* pChoice)
    {
        // The click goes near the left edge, where the indicator is. A radio button or check box
        // stretched wider than its text does not react to a click in the empty space at its
        // middle.
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(QLatin1String(pChoice)), Qt::LeftButton,
                          Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("m_pwButtonBox")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    ScriptedFileDialogs m_dialogs;
    WizardWindow m_window;
    // Null until Bind is called. It points into m_window, which lives as long as the test.
    CTreeModel* m_pBound = nullptr;
    std::unique_ptr<CAssetMeshPane> m_pPane;
};

// --- every control -----------------------------------------------------------------------------------

enum class Act
{
    None,  // looked at only
    Key,   // space on a box, the next row of a combo
    Enter, // a typed value or file name committed with Return
    Click
};

// One line of the expectation table: how to find a control, what it must show, how to operate it
// and which undo step must follow.
struct ControlRow
{
    // A lookup key and not always the object name: the file fields and reload buttons are fetched
    // from the pane by level instead.
    const char* pName;
    const char* pText;  // label, button, box or title text; items of a combo joined by '|'
    const char* pTip;
    Act eAct;
    const char* pUndo; // the step the edit records; null for none
};

TEST_F(AssetMeshPaneTest, EveryControlShowsItsTextsAndRecordsItsStep)
{
    AddMesh("Rock");
    Bind();
    Show();
    m_app.ClearRecords();
    const std::string strCube = Mesh(0).Lods[0].FileName;
    // Browsing answers with the mesh's own cube for all three levels, so each browse button loads
    // a readable file and its step can be checked.
    m_dialogs.m_strOne = strCube;
    const char* const kOrientTip = "Reorient the mesh, if necessary.  Often used to convert coordinate systems and "
                                   "align the mesh for use as a frond or leaf.";
    const char* const kFlipTip = "Flip the model around the specified axis.  Often used to convert coordinate "
                                 "systems and align the mesh for use as a frond or leaf.";
    const char* const kScaleTip = "Multiplies the collision distance for each instance of this mesh.";
    const char* const kWeightTip =
        "Multiplies the weight (likelihood) that this mesh will be chosen when it collides with another mesh.";
    // The order matters, because the rows act one after another on the same mesh. Embedding turns
    // off the browse, reload and file controls, and a collection turns off the geometry groups and
    // the embed box, so these two come after the rows that need those controls enabled.
    const ControlRow rows[] = {
        {"m_pwDrag", "", "Drag this mesh and drop it on the model or a generator to use it.", Act::None, nullptr},
        {"m_pwAddRemove", "+/-", "Manage the meshes.", Act::None, nullptr},
        {"m_pwAddSpecial", "", "Browse for a mesh and add it to the list automatically...", Act::None, nullptr},
        {"m_pwCopyPaste", "", "Copy/Paste menu...", Act::None, nullptr},
        {"m_pwGeometryGroupBox", "Geometry", "Specify the mesh file and what processing should be applied to it.",
         Act::None, nullptr},
        {"m_pwMainLabel", "Main", "Highest LOD mesh file.", Act::None, nullptr},
        {"m_pwFilename", "", "Highest LOD mesh file.", Act::Enter, "load mesh"},
        {"m_pwBrowse", "...", "Browse...", Act::Click, "load mesh"},
        {"m_pwReload", "", "Reload this mesh.", Act::Click, nullptr},
        {"m_pwExport", "", "Export this mesh...", Act::None, nullptr},
        {"label_9", "Flip normals", "Make the models normals point in the opposite direction.", Act::None, nullptr},
        {"m_pwFlipNormals", "", "Make the models normals point in the opposite direction.", Act::Key,
         "flip normals change"},
        {"label_8", "Match winding",
         "Ensure that the winding of each face matches the surface normals (ensures proper face culling in "
         "real-time rendering).",
         Act::None, nullptr},
        {"m_pwFixWinding", "",
         "Ensure that the winding of each face matches the surface normals (ensures proper face culling in "
         "real-time rendering).",
         Act::Key, "winding fix change"},
        {"label_6", "Orientation", kOrientTip, Act::None, nullptr},
        {"m_pwOrient", "Z-Up Right-handed|Y-Up Right-handed|Z-Up Left-handed|Y-Up Left-handed|XYZ|XZY|YXZ|YZX|ZXY|ZYX",
         kOrientTip, Act::Key, "orient change"},
        {"label_10", "Flip", kFlipTip, Act::None, nullptr},
        {"m_pwFlip", "None|X|Y|Z|XY|XZ|YZ|XYZ", kFlipTip, Act::Key, "flip change"},
        {"m_pwSpineLabel", "Spines", "", Act::None, nullptr},
        {"m_pwPivotLabel", "Pivot", "", Act::None, nullptr},
        {"m_pwWindGroupBox", "Wind direction", "These options provide data about this mesh to the wind system.",
         Act::None, nullptr},
        {"label_11", "Growth", "Specifies the axis that will align with the wind direction.", Act::None, nullptr},
        {"m_pwWind", "+X|+Y|+Z|-X|-Y|-Z", "Specifies the axis that will align with the wind direction.", Act::Key,
         "wind direction change"},
        {"label_12", "Ripple", "Specifies the vector along which rippling will occur.", Act::None, nullptr},
        {"m_pwRipple", "Normal|X|Y|Z", "Specifies the vector along which rippling will occur.", Act::Key,
         "ripple direction change"},
        {"groupBox", "Proxy collision",
         "These properties are relevant only when this mesh is used as a proxy for world-building.", Act::None,
         nullptr},
        {"label_5", "Scale", kScaleTip, Act::None, nullptr},
        {"m_pwCollisionScale", "", kScaleTip, Act::Enter, "collision scale change"},
        {"label_2", "Weight", kWeightTip, Act::None, nullptr},
        {"m_pwWeight", "", kWeightTip, Act::Enter, "weight change"},
        {"m_pwLodCombo", "Main|LOD 1|LOD 2", "Choose which LOD mesh is displayed.", Act::Key, nullptr},
        {"m_pwShowAlignmentHelp", "Show Alignment Help",
         "For best results, use the \"Orientation\" and \"Flip\" options to orient\nthe mesh based on its intended "
         "use as indicated by the figure.",
         Act::Key, nullptr},
        {"m_pwVertLabel", "Verts", "Reports the number of vertices in the mesh.", Act::None, nullptr},
        {"m_pwTrisLabel", "Tris", "Reports the number of triangles in the mesh.", Act::None, nullptr},
        {"m_pwLodGeometry", "LOD Geometry",
         "Use this group to specify lower detail version of this mesh.  The lower detail meshes\nare used by "
         "generators according to settings in their \"Level of Detail\" group.",
         Act::None, nullptr},
        {"m_pwLOD1Label", "LOD 1", "Middle LOD mesh file.", Act::None, nullptr},
        {"m_pwFilenameLevel1", "", "Middle LOD mesh file.", Act::Enter, "load mesh"},
        {"m_pwBrowseLevel1", "...", "Browse...", Act::Click, "load mesh"},
        {"m_pwReloadLevel1", "", "Reload this mesh.", Act::Click, nullptr},
        {"m_pwExportLevel1", "", "Export this mesh...", Act::None, nullptr},
        {"m_pwLOD2Label", "LOD 2", "Lowest LOD mesh file.", Act::None, nullptr},
        {"m_pwFilenameLevel2", "", "Lowest LOD mesh file.", Act::Enter, "load mesh"},
        {"m_pwBrowseLevel2", "...", "Browse...", Act::Click, "load mesh"},
        {"m_pwReloadLevel2", "", "Reload this mesh.", Act::Click, nullptr},
        {"m_pwExportLevel2", "", "Export this mesh...", Act::None, nullptr},
        {"m_pwUnitize", "Unitize",
         "Fit each LOD into a unit box.  Use this when changing from one generic shape to another.\nDo not use it "
         "for LOD meshes where pieces are removed that may affect the extents.",
         Act::Key, nullptr},
        {"m_pwEmbed", "Embed in tree",
         "Store this geometry in the model rather than retrieve it from disk each time.", Act::Key, "Embed mesh"},
        {"m_pwCollectionGroupBox", "Collection",
         "Collections are meshes built dynamically when a tree is computed.\nUse them for things like making vines "
         "cling to a mesh generated from the trunk.\nMake generators contribute to collections by checking them in "
         "the \"Generation\" group.",
         Act::Key, "toggle collection"},
        {"m_pwSpineCollectionStyle", "Branches|Fronds|Both", "Specifies which type of spine geometry is collected.",
         Act::Key, "spine collection change"},
        {"m_pwPivotStyle", "Origin|First",
         "Use \"Origin\" if you want the collected mesh to lie on top of the originating geometry.\nUse \"First\" "
         "to make the pivot relative to the first object in the collection.",
         Act::Key, "pivot style change"},
    };
    // The file fields and the lower reload buttons carry other object names.
    auto find = [&](const std::string& strName) -> QWidget* {
        // The pane uses the object name of a file field for its mark, such as errorFilename, or
        // leaves it empty. A search by name would not find the field, so its place in this array
        // gives the level.
        const char* const aFields[3] = {"m_pwFilename", "m_pwFilenameLevel1", "m_pwFilenameLevel2"};
        for (int i = 0; i < 3; ++i)
            if (strName == aFields[i])
                return m_pPane->GetFilenameField(i);
        if (strName == "m_pwReload")
            return m_pPane->GetReloadButton(0);
        // The last character gives the level: for m_pwReloadLevel2 it is '2', and '2' minus '0' is
        // 2.
        if (strName == "m_pwReloadLevel1" || strName == "m_pwReloadLevel2")
            return m_pPane->GetReloadButton(strName.back() - '0');
        return Child<QWidget>(strName.c_str());
    };
    for (const ControlRow& row : rows)
    {
        SCOPED_TRACE(row.pName);
        QWidget* pWidget = find(row.pName);
        ASSERT_NE(pWidget, nullptr);
        EXPECT_EQ(pWidget->toolTip(), QString::fromUtf8(row.pTip));
        const QString strText = QString::fromUtf8(row.pText);
        // Widgets outside this chain, such as the file fields and number boxes, have no text
        // compared, and the empty text in their rows is only a filler.
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            EXPECT_EQ(pLabel->text(), strText);
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            EXPECT_EQ(pButton->text(), strText);
        else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
            EXPECT_EQ(pGroup->title(), strText);
        else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        {
            QStringList items;
            for (int i = 0; i < pCombo->count(); ++i)
                items << pCombo->itemText(i);
            EXPECT_EQ(items.join('|'), strText);
        }
        if (auto* pBox = qobject_cast<QDoubleSpinBox*>(pWidget))
        {
            // The cast picks out the two number boxes of the table, collision scale and weight.
            // They share these limits, and the 2.5 typed further down lies within them.
            EXPECT_EQ(pBox->minimum(), 0.0);
            EXPECT_EQ(pBox->maximum(), 100.0);
            EXPECT_EQ(pBox->singleStep(), 0.001);
            EXPECT_EQ(pBox->decimals(), 3);
        }
        if (row.eAct == Act::None)
            continue;
        EXPECT_TRUE(pWidget->isEnabled());
        // A number field left behind commits on losing the focus.
        Child<QWidget>("m_pwNameCombo")->setFocus();
        QApplication::processEvents();
        // Cleared only after the focus has moved and the events are handled. Otherwise a step
        // committed by the field just left would be counted for this row.
        m_app.ClearRecords();
        switch (row.eAct)
        {
        case Act::Key:
            // Down changes a combo only if there is a row below the current one, so each combo
            // operated here must not stand on its last row when its turn comes.
            if (qobject_cast<QComboBox*>(pWidget) != nullptr)
                QTest::keyClick(pWidget, Qt::Key_Down);
            else
                QTest::keyClick(pWidget, Qt::Key_Space);
            break;
        case Act::Enter:
            pWidget->setFocus();
            if (auto* pBox = qobject_cast<QDoubleSpinBox*>(pWidget))
            {
                // Selecting all makes the typed text replace the old value; without it the digits
                // would be inserted into the existing number.
                pBox->selectAll();
                QTest::keyClicks(pBox, "2.5");
            }
            // File fields get no new text. Return alone commits what they hold, and the table
            // expects a load step for that too.
            QTest::keyClick(pWidget, Qt::Key_Return);
            break;
        default:
            QTest::mouseClick(pWidget, Qt::LeftButton);
            break;
        }
        // The whole list is compared, so a missing step, a second step or a step from a control
        // that should record none all fail.
        EXPECT_EQ(TakeUndo(), row.pUndo != nullptr ? std::vector<std::string>{row.pUndo} : std::vector<std::string>{});
    }
    // The edits must have reached the record as well as the undo list. Both boxes were given 2.5,
    // and the embed and collection boxes were toggled once each from off.
    EXPECT_NEAR(Mesh(0).CollisionScale, 2.5f, 1e-6f);
    EXPECT_NEAR(Mesh(0).Weight, 2.5f, 1e-6f);
    EXPECT_TRUE(Mesh(0).Embedded);
    EXPECT_TRUE(Mesh(0).Collection);
    EXPECT_EQ(m_pPane->objectName(), "AssetMeshPane");
    EXPECT_EQ(m_pPane->windowTitle(), "Meshes");
    // The floating boxes end 11 pixels from the right edge; they keep their
    // designed size (90 and 58 by 20) or grow to what the font needs.
    struct Box
    {
        const char* pName;
        int nWidth;
    };
    for (const Box box : {Box{"m_pwEmbed", 90}, Box{"m_pwUnitize", 58}})
    {
        SCOPED_TRACE(box.pName);
        auto* pBox = Child<QCheckBox>(box.pName);
        EXPECT_EQ(pBox->width(), std::max(box.nWidth, pBox->sizeHint().width()));
        EXPECT_EQ(pBox->height(), 20);
        EXPECT_EQ(pBox->x() + pBox->width(), m_pPane->width() - 11);
    }
    // Rows marked None skip the enabled check above, so the export buttons, which are expected to
    // be off, are checked here.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(find(i == 0 ? "m_pwExport" : (i == 1 ? "m_pwExportLevel1" : "m_pwExportLevel2"))->isEnabled());
}

TEST_F(AssetMeshPaneTest, RowsShowAndStoreTheRecordsValues)
{
    AddMesh("Rock");
    Bind();
    // A new mesh shows the library's values.
    EXPECT_EQ(Combo("m_pwWind"), "+Y");
    EXPECT_EQ(Combo("m_pwRipple"), "Normal");
    EXPECT_EQ(Combo("m_pwOrient"), "Z-Up Right-handed");
    EXPECT_EQ(Combo("m_pwFlip"), "None");
    EXPECT_EQ(Child<QDoubleSpinBox>("m_pwCollisionScale")->value(), 1.0);
    EXPECT_EQ(Child<QDoubleSpinBox>("m_pwWeight")->value(), 1.0);
    EXPECT_EQ(Combo("m_pwLodCombo"), "Main");

    struct Case
    {
        // The value stored in the record, which is not the row number of the combo.
        int nOrient;
        float afWind[3];
        bool bNormal;
        float afRipple[3];
        const char* pOrient;
        const char* pWind;
        const char* pRipple;
    };
    // Stored orientations 0 and 5 show as rows 4 and 9, while 7 and 9 show as rows 1 and 3. For
    // the wind a Z part wins over X, so 1,0,-1 shows "-Z", and a zero vector shows "+Y". For the
    // ripple 1,1,0 shows "Y", zero shows "Z", and a set normal flag wins over the vector.
    const Case cases[] = {
        {0, {0, 0, 0}, false, {0, 0, 0}, "XYZ", "+Y", "Z"},
        {9, {1, 0, -1}, false, {1, 1, 0}, "Y-Up Left-handed", "-Z", "Y"},
        {5, {-1, 0, 1}, false, {1, 0, 0}, "ZYX", "+Z", "X"},
        {7, {-1, 0, 0}, true, {1, 0, 0}, "Y-Up Right-handed", "-X", "Normal"},
    };
    for (const Case& c : cases)
    {
        SMeshAsset& mesh = Mesh(0);
        mesh.Orient = c.nOrient;
        mesh.WindX = c.afWind[0];
        mesh.WindY = c.afWind[1];
        mesh.WindZ = c.afWind[2];
        mesh.RippleDirectionIsNormal = c.bNormal;
        mesh.RippleDirX = c.afRipple[0];
        mesh.RippleDirY = c.afRipple[1];
        mesh.RippleDirZ = c.afRipple[2];
        // The record was changed behind the pane's back, so the combos show the old values until
        // this call.
        m_pPane->Refresh();
        EXPECT_EQ(Combo("m_pwOrient"), c.pOrient) << c.nOrient;
        EXPECT_EQ(Combo("m_pwWind"), c.pWind) << c.nOrient;
        EXPECT_EQ(Combo("m_pwRipple"), c.pRipple) << c.nOrient;
    }
    // Choosing rows stores their values.
    Child<QComboBox>("m_pwOrient")->setCurrentIndex(0);
    // The first row stores 6, not 0, in line with 7 showing as the second row above.
    EXPECT_EQ(Mesh(0).Orient, 6);
    // Row 4 counted from zero is "-Y", hence the vector 0,-1,0.
    Child<QComboBox>("m_pwWind")->setCurrentIndex(4);
    EXPECT_EQ((std::vector<float>{Mesh(0).WindX, Mesh(0).WindY, Mesh(0).WindZ}), (std::vector<float>{0, -1, 0}));
    Child<QComboBox>("m_pwRipple")->setCurrentIndex(1);
    EXPECT_FALSE(Mesh(0).RippleDirectionIsNormal);
    EXPECT_EQ((std::vector<float>{Mesh(0).RippleDirX, Mesh(0).RippleDirY, Mesh(0).RippleDirZ}),
              (std::vector<float>{1, 0, 0}));
    // Choosing "Normal" sets the flag and also replaces the vector: the 1,0,0 stored by the row
    // "X" becomes 0,0,1.
    Child<QComboBox>("m_pwRipple")->setCurrentIndex(0);
    EXPECT_TRUE(Mesh(0).RippleDirectionIsNormal);
    EXPECT_EQ((std::vector<float>{Mesh(0).RippleDirX, Mesh(0).RippleDirY, Mesh(0).RippleDirZ}),
              (std::vector<float>{0, 0, 1}));
}

TEST_F(AssetMeshPaneTest, UnitizeEmbedMarksAndCollection)
{
    AddMesh("Rock");
    Bind();
    SMeshAsset& mesh = Mesh(0);
    auto* pUnitize = Child<QCheckBox>("m_pwUnitize");
    auto* pEmbed = Child<QCheckBox>("m_pwEmbed");
    m_app.ClearRecords();

    QTest::keyClick(pUnitize, Qt::Key_Space);
    EXPECT_TRUE(mesh.Unitized);
    QTest::keyClick(pUnitize, Qt::Key_Space);
    EXPECT_FALSE(mesh.Unitized);
    // Unitize changes the record in both directions without an undo step, unlike the embed box.
    EXPECT_TRUE(TakeUndo().empty());

    // LOD 1 with geometry of its own but no file.
    mesh.Lods[1] = mesh.Lods[0];
    mesh.Lods[1].FileName.clear();
    m_pPane->Refresh();
    QTest::keyClick(pEmbed, Qt::Key_Space);
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"Embed mesh"});
    // No field is marked once the mesh is embedded, not even LOD 1, whose geometry has no file.
    // The marks concern files, and embedded geometry does not need one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_pPane->GetFilenameField(i)->objectName(), "") << i;
    for (const char* pName : {"m_pwBrowse", "m_pwBrowseLevel1", "m_pwBrowseLevel2", "m_pwFlipNormals",
                              "m_pwFixWinding", "m_pwFlip", "m_pwOrient", "label_6", "label_8", "label_9", "label_10"})
        EXPECT_FALSE(Child<QWidget>(pName)->isEnabled()) << pName;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(m_pPane->GetFilenameField(i)->isEnabled()) << i;
        EXPECT_FALSE(m_pPane->GetReloadButton(i)->isEnabled()) << i;
    }
    EXPECT_TRUE(pUnitize->isEnabled());

    QTest::keyClick(pEmbed, Qt::Key_Space);
    EXPECT_FALSE(mesh.Embedded);
    // Turning embedding off reads the files again, which records a load step after the embed step.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"Embed mesh", "load mesh"}));
    EXPECT_FALSE(mesh.Lods[1].Vertices.empty()) << "an empty field keeps its level";
    // Geometry without a file name was fine while embedded, but once the mesh depends on its files
    // again the empty field is marked as an error.
    EXPECT_EQ(m_pPane->GetFilenameField(1)->objectName(), "errorFilename");
    EXPECT_EQ(m_pPane->GetFilenameField(0)->objectName(), "") << "read again from its file";
    // The field's own style sheet is a single space. Assigning a style sheet makes Qt match its
    // style rules again, which a changed object name alone does not do.
    EXPECT_EQ(m_pPane->GetFilenameField(0)->styleSheet(), " ");

    // Geometry not from its file, the file there: a warning.
    mesh.Lods[1].FileName = mesh.Lods[0].FileName;
    // Three states are told apart: a level read from its file has no mark, geometry whose file
    // exists but was not the source gets a warning, and a missing file is an error.
    mesh.Lods[1].Loaded = false;
    m_pPane->Refresh();
    EXPECT_EQ(m_pPane->GetFilenameField(1)->objectName(), "warningFilename");

    QTest::keyClick(Child<QGroupBox>("m_pwCollectionGroupBox"), Qt::Key_Space);
    ASSERT_TRUE(mesh.Collection);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"toggle collection"});
    for (const char* pName : {"m_pwGeometryGroupBox", "m_pwLodGeometry", "m_pwEmbed"})
        EXPECT_FALSE(Child<QWidget>(pName)->isEnabled()) << pName;
    for (const char* pName : {"m_pwSpineCollectionStyle", "m_pwPivotStyle", "m_pwUnitize"})
        EXPECT_TRUE(Child<QWidget>(pName)->isEnabled()) << pName;
    EXPECT_EQ(m_pPane->GetFilenameField(0)->objectName(), "") << "a collection holds no file geometry";
}

TEST_F(AssetMeshPaneTest, FocusAndBrowseMoveTheShownLevel)
{
    AddMesh("Rock");
    Bind();
    Show();
    auto focusIn = [](QWidget* pField) {
        // The event is sent by hand and handled at once. The real focus does not move, so the same
        // field can receive it twice in a row, which a second setFocus would not achieve.
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pField, &event);
    };
    // LOD 2 without geometry or name: the shown level stays.
    focusIn(m_pPane->GetFilenameField(2));
    EXPECT_EQ(Combo("m_pwLodCombo"), "Main");
    // setText does not emit editingFinished, so the record still has no file for this level. The
    // text in the field alone is enough to let the shown level move, and the vertex count stays 0.
    m_pPane->GetFilenameField(2)->setText("typed.obj");
    focusIn(m_pPane->GetFilenameField(2));
    EXPECT_EQ(Combo("m_pwLodCombo"), "LOD 2");
    EXPECT_EQ(m_pPane->GetShownLod(), 2);
    EXPECT_EQ(Child<QLabel>("m_pwVertices")->text(), "0");

    // "..." moves to its level before the dialog, also when it is cancelled.
    m_app.ClearRecords();
    m_dialogs.m_strOne.clear();
    QTest::mouseClick(Child<QPushButton>("m_pwBrowseLevel1"), Qt::LeftButton);
    EXPECT_EQ(Combo("m_pwLodCombo"), "LOD 1");
    EXPECT_TRUE(TakeUndo().empty());

    // The idle pass's refresh keeps the level and its counts.
    m_pPane->IdleRefresh(true);
    EXPECT_EQ(m_pPane->GetShownLod(), 1);
    // Another mesh is shown at "Main".
    AddMesh("Stone");
    // The new mesh must be listed in the name combo before row 1 can be chosen.
    m_pPane->Refresh();
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    EXPECT_EQ(Combo("m_pwLodCombo"), "Main");
    EXPECT_EQ(Child<QLabel>("m_pwVertices")->text(), QString::number(Mesh(1).Lods[0].Vertices.size()));
}

// --- adding -------------------------------------------------------------------------------------------

TEST_F(AssetMeshPaneTest, AddButtonAddsFilesAndTheWizardPutsOneToUse)
{
    Bind();
    for (const char* pName : {"a.obj", "b.obj", "c.obj"})
        WriteCube(Path(pName));
    m_dialogs.m_vMany = {Path("a.obj"), Path("b.obj"), Path("c.obj")};
    // Several files at once bring up no wizard. The answer is passed all the same, so that a
    // wizard appearing by mistake is closed and the test fails instead of hanging.
    EXPECT_FALSE(AddThroughButton([](CMeshWizardDialog& dialog) { dialog.reject(); }));
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Mesh");
    EXPECT_EQ(m_dialogs.m_strFilter,
              "Supported meshes (*.vqm *.obj *.vrt *.fbx *.dae *.3ds);;Verdaxion mesh (*.vqm);;Wavefront object "
              "(*.obj);;Verdaxion runtime model (*.vrt);;Autodesk FBX (*.fbx);;Collada (*.dae);;Autodesk 3DS "
              "(*.3ds);;All files (*.*)");
    ASSERT_EQ(Assets().GetMeshes().size(), 3u);
    EXPECT_EQ(Mesh(2).Name, "c");
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 2);
    EXPECT_TRUE(m_pPane->isVisible());
    EXPECT_FALSE(Mesh(2).Lods[0].Vertices.empty());
    // The button records one step for each file, so three files give three. A drop of several
    // files on the pane records a single step.
    EXPECT_EQ(TakeUndo(), std::vector<std::string>(3, "add mesh"));

    // One file: the wizard; each choice and what follows it.
    m_dialogs.m_vMany = {Path("a.obj")};
    EXPECT_TRUE(AddThroughButton([](CMeshWizardDialog& dialog) { Pick(dialog, "m_pwAddAsForceMesh"); }));
    ASSERT_EQ(Model().GetForces().size(), 1u);
    // The window is asked for the force first, and the wizard's properties are then found on the
    // newest force of the model.
    EXPECT_EQ(m_window.m_vKinds, std::vector<int>{9 + 3});
    CForceObject* pForce = Model().GetForces().back();
    EXPECT_EQ(pForce->FindProperty("Mesh:Force action")->GetInt(), 1);
    EXPECT_EQ(pForce->FindProperty("Mesh:Collide action")->GetInt(), 1);

    EXPECT_TRUE(AddThroughButton([](CMeshWizardDialog& dialog) { Pick(dialog, "m_pwAddAsModelMesh"); }));
    ASSERT_EQ(Model().GetForces().size(), 2u);
    pForce = Model().GetForces().back();
    EXPECT_TRUE(pForce->FindProperty("Mesh:Include in model")->GetBool());
    EXPECT_TRUE(pForce->FindProperty("Mesh:Ambient occluder")->GetBool());
    // A window that adds no force: the older forces stay as they are.
    m_window.m_bAdds = false;
    // The value is turned off beforehand so that a wrong write would show. With no new force
    // added, the wizard must not take the last existing one for its own and switch this back on.
    pForce->FindProperty("Mesh:Include in model")->SetBool(false);
    EXPECT_TRUE(AddThroughButton([](CMeshWizardDialog& dialog) { Pick(dialog, "m_pwAddAsModelMesh"); }));
    EXPECT_FALSE(pForce->FindProperty("Mesh:Include in model")->GetBool());

    const size_t nGenerators = Model().GetGenerators().size();
    // Drops any request left by the steps before, so the check at the end shows that adding the
    // zone asked for the compute.
    Model().GetCompute().ClearComputeRequest();
    EXPECT_TRUE(AddThroughButton([](CMeshWizardDialog& dialog) { Pick(dialog, "m_pwAddAsZone"); }));
    ASSERT_EQ(Model().GetGenerators().size(), nGenerators + 1);
    CGenerator* pZone = Model().GetGenerators().back();
    EXPECT_TRUE(pZone->GetTemplate()->GetKindTraits().m_bZone);
    // Level 1 is directly below the tree generator, which the single incoming link confirms
    // further down.
    EXPECT_EQ(pZone->GetLevel(), 1);
    std::vector<CLink*> links;
    Model().GetGraph().GetLinksTo(pZone, links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->GetSource(), Model().GetTreeGenerator());
    EXPECT_TRUE(Model().GetCompute().IsComputeRequested());

    // Cleared by the import without wizard: no wizard until it is set again.
    const size_t nMeshes = Assets().GetMeshes().size();
    m_pPane->SetOfferMeshWizard(false);
    // Done twice to show that the setting stays off and is not used up by the first addition. Both
    // files are still added.
    EXPECT_FALSE(AddThroughButton([](CMeshWizardDialog& dialog) { dialog.reject(); }));
    EXPECT_FALSE(AddThroughButton([](CMeshWizardDialog& dialog) { dialog.reject(); }));
    EXPECT_EQ(Assets().GetMeshes().size(), nMeshes + 2);
    m_pPane->SetOfferMeshWizard(true);
    // Rejecting the wizard closes it but does not change the setting, so it would be offered again
    // next time.
    EXPECT_TRUE(AddThroughButton([](CMeshWizardDialog& dialog) { dialog.reject(); }));
    EXPECT_TRUE(m_pPane->GetOfferMeshWizard());
}

TEST_F(AssetMeshPaneTest, DropsSetALevelOrAddMeshes)
{
    AddMesh("Rock");
    Bind();
    Show();
    WriteQuad(Path("quad.obj"));
    WriteCube(Path("other.obj"));
    const QString strQuad = QString::fromStdString(Path("quad.obj"));
    const QString strOther = QString::fromStdString(Path("other.obj"));
    m_app.ClearRecords();

    DropOn(m_pPane->GetFilenameField(1), {strQuad, strOther});
    // The position of the drop picks the level, here LOD 1, and not the level shown at the time,
    // which is "Main". The shown level then follows the drop.
    EXPECT_EQ(Mesh(0).Lods[1].FileName, Path("quad.obj"));
    EXPECT_EQ(Mesh(0).Lods[1].Vertices.size(), 4u);
    EXPECT_EQ(Assets().GetMeshes().size(), 1u) << "only the first file is used";
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"load mesh"});
    EXPECT_EQ(m_pPane->GetShownLod(), 1);
    EXPECT_EQ(Combo("m_pwLodCombo"), "LOD 1");
    EXPECT_EQ(Child<QLabel>("m_pwVertices")->text(), "4");

    // The preview has no level of its own and takes a drop for the level it shows, so LOD 2 is
    // chosen first.
    Child<QComboBox>("m_pwLodCombo")->setCurrentIndex(2);
    DropOn(m_pPane->GetPreview(), {strOther});
    EXPECT_EQ(Mesh(0).Lods[2].FileName, Path("other.obj"));
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"load mesh"});

    // Embedded: nothing.
    QTest::keyClick(Child<QCheckBox>("m_pwEmbed"), Qt::Key_Space);
    // The embed box has just recorded its own step, which must not be taken for a step of the
    // drop.
    m_app.ClearRecords();
    DropOn(m_pPane->GetFilenameField(0), {strQuad});
    EXPECT_NE(Mesh(0).Lods[0].FileName, Path("quad.obj"));
    EXPECT_TRUE(TakeUndo().empty());

    // Elsewhere on the pane: new meshes, one step.
    DropOn(Child<QWidget>("m_pwWindGroupBox"), {strQuad, strOther});
    // The embedded state of the current mesh blocks only its own levels. A drop elsewhere still
    // adds one mesh per file, and the last one, named after its file, becomes current.
    ASSERT_EQ(Assets().GetMeshes().size(), 3u);
    EXPECT_EQ(Mesh(2).Name, "other");
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 2);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"add mesh"});
}

// --- setting, paste and bad input ---------------------------------------------------------------------

TEST_F(AssetMeshPaneTest, AlignmentSettingAndPasteWithoutReading)
{
    QSettings().setValue("preferences/meshpane/showalignmenthelp", false);
    // The setting is read when a pane is built, so the pane from SetUp is too old to show it and
    // is replaced. Setting the value after this line would come too late.
    m_pPane = std::make_unique<CAssetMeshPane>(nullptr);
    EXPECT_FALSE(Child<QCheckBox>("m_pwShowAlignmentHelp")->isChecked());
    EXPECT_FALSE(COpenGLPreview::s_bShowAlignmentHelp);
    AddMesh("Rock");
    Bind();
    Show();
    // Taken with the figure off. Only the check box is changed before the second grab, so a
    // difference between the pictures comes from the figure.
    const QImage without = m_pPane->GetPreview()->grabFramebuffer();
    QTest::keyClick(Child<QCheckBox>("m_pwShowAlignmentHelp"), Qt::Key_Space);
    EXPECT_TRUE(COpenGLPreview::s_bShowAlignmentHelp);
    EXPECT_TRUE(QSettings().value("preferences/meshpane/showalignmenthelp").toBool());
    EXPECT_NE(m_pPane->GetPreview()->grabFramebuffer(), without) << "the figure is drawn";

    // A copy carries its geometry: its file may be gone. The pane is refreshed
    // after the library grows, as the program's tools do: the preview holds a
    // record of the library, which a growing library may move.
    Assets().AddMesh("Empty", -1);
    m_pPane->Refresh();
    // Set up before the click that opens the menu and asked afterwards whether its entry was
    // chosen. The paste below follows the same order.
    PopupMenuChoice copy("Copy mesh");
    QTest::mouseClick(Child<QToolButton>("m_pwCopyPaste"), Qt::LeftButton);
    ASSERT_TRUE(copy.WasChosen());
    // With the file gone, the geometry pasted below can only come from the copy, and an attempt to
    // read the file would show up in the console count at the end.
    QFile::remove(QString::fromStdString(Mesh(0).Lods[0].FileName));
    m_pPane->Refresh();
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    m_app.ClearRecords();
    PopupMenuChoice paste("Paste into this mesh");
    QTest::mouseClick(Child<QToolButton>("m_pwCopyPaste"), Qt::LeftButton);
    ASSERT_TRUE(paste.WasChosen());
    // Pasting replaces the contents but keeps the name of the mesh that receives them.
    EXPECT_EQ(Mesh(1).Name, "Empty");
    EXPECT_EQ(Mesh(1).Lods[0].Vertices.size(), Mesh(0).Lods[0].Vertices.size());
    EXPECT_EQ(Child<QLabel>("m_pwVertices")->text(), QString::number(Mesh(0).Lods[0].Vertices.size()));
    // Three indices make one triangle.
    EXPECT_EQ(Child<QLabel>("m_pwTriangles")->text(), QString::number(Mesh(0).Lods[0].Indices.size() / 3));
    EXPECT_EQ(m_app.CountConsole("failed to load"), 0u);
}

TEST_F(AssetMeshPaneTest, BadFilesKeepTheMeshMarkedAndReportOnce)
{
    AddMesh("Rock");
    Bind();
    // The face refers to vertices 7, 8 and 9, but the file defines none, so the name and extension
    // are fine and only the content is bad. The next file fails by its unsupported extension.
    std::ofstream(Path("damaged.obj")) << "f 7 8 9\n";
    std::ofstream(Path("unknown.xyz")) << "nothing";
    CMyLineEdit* pField = m_pPane->GetFilenameField(0);
    for (const char* pName : {"missing.obj", "damaged.obj", "unknown.xyz"})
    {
        SCOPED_TRACE(pName);
        m_app.ClearRecords();
        pField->setText(QString::fromStdString(Path(pName)));
        // setText alone commits nothing, so the signal is emitted by hand to play a user who
        // finishes editing.
        emit pField->editingFinished();
        ASSERT_EQ(Assets().GetMeshes().size(), 1u);
        EXPECT_EQ(Mesh(0).Name, "Rock");
        // The failed name is kept in the record, so the field goes on showing what was asked for.
        // The old geometry is not kept: the vertex count drops to 0.
        EXPECT_EQ(Mesh(0).Lods[0].FileName, Path(pName));
        EXPECT_EQ(pField->objectName(), "errorFilename");
        // Exactly one message per bad file; a second attempt to load during the same commit would
        // raise the count.
        EXPECT_EQ(m_app.CountConsole("<warning>Mesh [" + Path(pName) + "] failed to load"), 1u);
        EXPECT_EQ(Child<QLabel>("m_pwVertices")->text(), "0");
    }
    // A name with a control byte is refused: the stored one comes back.
    m_app.ClearRecords();
    pField->setText(QString::fromLatin1("bad\x01.obj"));
    emit pField->editingFinished();
    // The stored name is the one from the last pass of the loop, since a bad file is still
    // accepted as a name, while a refused name never reaches the record. That is also why no undo
    // step follows.
    EXPECT_EQ(Mesh(0).Lods[0].FileName, Path("unknown.xyz"));
    EXPECT_EQ(pField->text().toStdString(), Path("unknown.xyz"));
    EXPECT_EQ(m_app.CountConsole("<error>Filename [bad\x01.obj] contains invalid characters"), 1u);
    EXPECT_TRUE(TakeUndo().empty());
}

} // namespace

namespace
{

// The pane showing a cube, against tests/data/assetpanes; after a deliberate
// change of its look rewrite it with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*MeshPaneBaseline*'
TEST_F(AssetMeshPaneTest, MeshPaneBaseline)
{
    AddMesh("Rock");
    Bind();
    // The folder of the temporary file differs per run: a fixed text.
    m_pPane->GetFilenameField(0)->setText("meshes/rock.obj");
    // The alignment figure has a picture test of its own.
    Child<QCheckBox>("m_pwShowAlignmentHelp")->setChecked(false);
    // Keeps hover effects out of the picture. Show places the pane at 40,40, so with its size of
    // 652 by 565 it reaches to about 692 across and 605 down, and the pointer at 5,1015 stays
    // outside.
    QCursor::setPos(QPoint(5, 1015));
    m_pPane->move(600, 420);
    // The picture has the size of the pane, so a different size here needs a new baseline.
    m_pPane->resize(652, 565);
    Show();
    // Gives late paints, such as that of the preview, time to finish before the pane is grabbed.
    QTest::qWait(100);
    ExpectMatchesBaseline(m_pPane->grab().toImage(), "assetpanes", "mesh_pane");
}

} // namespace
