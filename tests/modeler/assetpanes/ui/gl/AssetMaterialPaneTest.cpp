// The material pane through real widgets under the test display: its form,
// the undo step of every edit, the texture layers with their file line and
// companions, adding from files, drops, copy and paste and "Generate Mesh".
// File dialogs are answered by a scripted chooser, undo steps read from the
// recording host.

#include "AssetPaneTestSupport.h"
#include "CColorButton.h"
#include "CDoubleSpinBox.h"
#include "RecordingEditorHost.h"
#include "ScreenshotBaseline.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/COptimalMeshDialog.h"
#include "assets/CAssets.h"
#include "assets/MaterialTextureLayers.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"
#include "assetpanes/ui/COpenGLPushButton.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Keeps what every test here shares: a temporary folder, the scripted file answers and the list of
// reloads asked for. The tests go through the real widgets by object name and then compare three
// things: the library's fields, the recorded undo steps and the text shown.
class AssetMaterialPaneTest : public AssetPaneFixture<CAssetMaterialPane>
{
protected:
    // The base set-up comes first because the connection below needs the pane to exist. A folder
    // that could not be created ends the set-up at the assertion; the test body is then skipped,
    // but TearDown still runs.
    void SetUp() override
    {
        AssetPaneFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The dialogs are answered by a member of this fixture, so TearDown has to withdraw it
        // before the fixture is destroyed.
        FileDialogs::Install(&m_dialogs);
        InstallModelerGlRenderers();
        // As the main window does, for this one library.
        QObject::connect(m_pPane.get(), &CAssetMaterialPane::ReloadTextureRequested, [this](const QString& strFile) {
            // Noted before the reload itself, in order of arrival. The connection has no context
            // object, so it lasts as long as the pane does.
            m_vReloaded.push_back(strFile.toStdString());
            Assets().ReloadTexture(strFile.toStdString());
        });
    }
    void TearDown() override
    {
        // Withdrawn before the base tears down, so the scripted chooser is no longer installed
        // when the fixture's members go.
        FileDialogs::Install(nullptr);
        AssetPaneFixture::TearDown();
    }

    // Only builds the name inside the temporary folder; the file need not exist, which the tests
    // use for missing files and for names that are merely dragged.
    std::string Path(const char* pName) const { return QDir(m_dir.path()).filePath(pName).toStdString(); }
    // Makes an empty file, enough where only the name and its presence count. Tests that need
    // pixels, a size or an alpha channel write a TGA instead.
    void Touch(const char* pName) const
    {
        QFile file(QString::fromStdString(Path(pName)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << pName;
    }
    // Goes straight to the library and past the pane, so the tests call RebuildIdMaps() and then
    // Bind() themselves once their materials are filled in. They fill each material before adding
    // the next one.
    SMaterialAsset& AddMaterial(const char* pName)
    {
        return *Assets().GetMaterialAt(Assets().AddMaterial(pName, -1));
    }
    // Looked up anew on each call, so it follows the combo box and materials that became current
    // after an add or a drop. It needs a current material: a negative index would turn into a huge
    // one in the cast.
    SMaterialAsset& Shown() { return *Assets().GetMaterialAt(static_cast<size_t>(m_pPane->GetCurrentIndex())); }
    // Puts the text into the line and finishes it with Return.
    static void Type(QLineEdit* pLine, const std::string& strText)
    {
        pLine->setText(QString::fromStdString(strText));
        // Return finishes the edit even if the text is the same as before; the "user data
        // unchanged" row and the reload of an unchanged file line depend on that.
        QTest::keyClick(pLine, Qt::Key_Return);
    }
    // Types like a user instead of setting the value, so the field's own range handling takes
    // part: "1.5" in a field that ends at 0.999 leaves 0.999.
    static void TypeNumber(QWidget* pBox, const char* pText)
    {
        // Selects the old number so that the typed one replaces it; without this the digits would
        // be inserted into the existing text.
        QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pBox, pText);
        QTest::keyClick(pBox, Qt::Key_Return);
    }
    // Drags the colour set's payload over the pane; drops it when accepted.
    bool DropColorSet(int nId)
    {
        // The payload stays ours, since the events only point to it; it has to live until the drop
        // has been handled and is deleted below.
        QMimeData* pData = CAssetPane::MakeDragData(AssetDropRecord::kColorSet, 0, nId);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, pData, Qt::LeftButton, Qt::NoModifier);
        // Starts out as refused, so an accepted event afterwards can only come from a handler that
        // took it.
        enter.ignore();
        QApplication::sendEvent(m_pPane.get(), &enter);
        const bool bAccepted = enter.isAccepted();
        if (bAccepted)
        {
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, pData, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_pPane.get(), &drop);
        }
        delete pData;
        // Tells whether the drag was taken, not whether anything changed: an unknown colour set
        // gives true and still leaves the material as it was.
        return bAccepted;
    }
    // Drags the files over the pane and drops them at the point.
    void DropFilesAt(const QPoint& point, const QStringList& files)
    {
        // Lives on the stack and is only pointed to by both events, which are handled
        // synchronously before the function returns.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& strFile : files)
            urls.push_back(QUrl::fromLocalFile(strFile));
        data.setUrls(urls);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(m_pPane.get(), &enter);
        // A refused drag leaves this helper only; the calling test is marked as failed but carries
        // on with its next line.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_pPane.get(), &drop);
    }
    // The drop events go to the pane itself, which finds the target from the position, so a
    // button's centre is given in pane coordinates. The pane must have been laid out before, or
    // the point means nothing.
    QPoint CentreOf(QWidget* pWidget) const
    {
        return pWidget->mapTo(m_pPane.get(), pWidget->rect().center());
    }

    // Removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
    ScriptedPaneFileDialogs m_dialogs;
    RecordingEditorHost m_host;
    // Not emptied between steps, so comparing the whole list also shows that earlier steps of a
    // test asked for no reload.
    std::vector<std::string> m_vReloaded;
};

// Every control of the form: text, tooltip and range, then the undo step
// each edit records (or none) and the field it writes.
TEST_F(AssetMaterialPaneTest, EveryControlShowsItsSetUpAndRecordsItsStep)
{
    EXPECT_EQ(m_pPane->objectName(), "AssetMaterialPane");
    EXPECT_EQ(m_pPane->windowTitle(), "Materials");
    EXPECT_TRUE(m_pPane->acceptDrops());
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo")->currentText(), "No materials");
    // Without a material the contents are disabled while the pane itself still takes drops, which
    // is how a first material can be dropped in.
    EXPECT_FALSE(Child<QWidget>("dockWidgetContents")->isEnabled());

    // Tooltips are compared for each row, character for character. The text counts only for
    // buttons and labels; for another kind of widget pText is not looked at.
    const struct
    {
        const char* pName;
        const char* pText;
        const char* pTip;
    } controls[] = {
        {"m_pwDrag", "", "Drag this material and drop it on the model or a generator to use it"},
        {"m_pwAddRemove", "+/-", "Manage the materials."},
        {"m_pwAddSpecial", "", "Broswe for a material and add it the list automatically."},
        {"m_pwGotoColorSet", "", "Edit this color set."},
        {"m_pwBrowse", "...", ""},
        {"m_pwEnabled", "Enabled", "Enable/Disable this map in both the Tree Window and in exported meshes."},
        {"m_pwDimensions", "0x0 RGBA", "Selects which channel(s) of the map are displayed in the preview."},
        {"m_pwGenerateMesh", " Generate Mesh...",
         "Generate a mesh based on the alpha channel of this material's diffuse map."},
        {"m_pwSubstancify", "", "Switch this material to substances if possible"},
        {"m_pwUsageLabel", "Usage", "Dictate how the Compiler will treat this material."},
        {"m_pwUserDataLabel", "User data", "String associated with this material that can be retrieved via the SDK."},
        {"m_pwSmoothingLabel", "Disp. smoothing", "Amount of smoothing applied to the map prior to displacement."},
        {"m_pwInvertGreenLabel", "Invert green",
         "Invert the green channel of the normal map (helps with coordinate system conversions)."},
        {"m_pwBranchIntersectionWeightLabel", "Weight",
         "Controls how strong the blend texture is applied to the child branch."},
        {"m_pwUnwrapScaleLabel", "Scale", "Scale the size of this material in unwrapped maps."},
        {"m_pwColorSetLabel", "Color set",
         "The color set used by this material.  Color sets allow you to share colors and\nlighting information "
         "between materials."},
    };
    for (const auto& c : controls)
    {
        auto* pWidget = Child<QWidget>(c.pName);
        ASSERT_NE(pWidget, nullptr);
        EXPECT_EQ(pWidget->toolTip().toStdString(), c.pTip) << c.pName;
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        {
            EXPECT_EQ(pButton->text().toStdString(), c.pText) << c.pName;
        }
        else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        {
            EXPECT_EQ(pLabel->text().toStdString(), c.pText) << c.pName;
        }
    }
    // In the two checkable groups the check box is itself a setting: the edits below write
    // BlendBranchIntersections and UseColorAdjustment through it, and it enables the number fields
    // inside.
    const struct
    {
        const char* pName;
        const char* pTitle;
        bool bCheckable;
    } groups[] = {{"m_pwTexturesGroup", "Textures", false},
                  {"m_pwPreviewGroupBox", "Layer: Diffuse", false},
                  {"m_pwBranchIntersectionBlending", "Branch Intersection Blending", true},
                  {"m_pwUnwrappedGroupBox", "Unwrapping", false},
                  {"m_pwColorAdjustment", "Color Adjustment", true},
                  {"m_pwTelvonGroup", "Telvon", false}};
    for (const auto& g : groups)
    {
        EXPECT_EQ(Child<QGroupBox>(g.pName)->title().toStdString(), g.pTitle);
        EXPECT_EQ(Child<QGroupBox>(g.pName)->isCheckable(), g.bCheckable) << g.pName;
    }
    // The last two maxima are what the "1.5" typed into the amount fields further down runs into.
    const struct
    {
        const char* pName;
        double dMaximum;
    } ranges[] = {{"m_pwSmoothing", 10.0},
                  {"m_pwBranchIntersectionWeight", 99.99},
                  {"m_pwUnwrapScale", 99.99},
                  {"m_pwColorAdjustmentAmountDiffuse", 0.999},
                  {"m_pwColorAdjustmentAmountDetail", 0.999}};
    for (const auto& r : ranges)
    {
        auto* pBox = Child<CDoubleSpinBox>(r.pName);
        EXPECT_EQ(pBox->minimum(), 0.0) << r.pName;
        EXPECT_DOUBLE_EQ(pBox->maximum(), r.dMaximum) << r.pName;
        EXPECT_EQ(pBox->decimals(), 3) << r.pName;
        EXPECT_DOUBLE_EQ(pBox->singleStep(), 0.001) << r.pName;
    }
    // The index decides the flags: 1 sets ForceAtlas alone and 0 clears both, as the usage rows
    // below check.
    auto* pUsage = Child<QComboBox>("m_pwUsage");
    ASSERT_EQ(pUsage->count(), 3);
    EXPECT_EQ(pUsage->itemText(1), "Force atlas");
    EXPECT_EQ(pUsage->itemText(2), "Force copy");
    const QStringList actionTexts = {"Copy material", "Paste over this material", "Paste into this material",
                                     "Paste to new material"};
    // The order matters beyond the menu's look: the clipboard test takes the fourth action, at(3),
    // as "Paste to new material".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Child<QToolButton>("m_pwCopyPaste")->actions().at(i)->text(), actionTexts[i]);
    for (int i = 0; i < CAssetMaterialPane::kLayerCount; ++i)
    {
        // All layer buttons share one object name, so Child() cannot tell them apart; the tests
        // reach them through GetLayerButton().
        EXPECT_EQ(m_pPane->GetLayerButton(i)->objectName(), "OpenGLPushButton");
        EXPECT_EQ(m_pPane->GetLayerButton(i)->text().toStdString(), CAssetMaterialPane::LayerButtonText(i));
        EXPECT_FALSE(m_pPane->GetLayerButton(i)->toolTip().isEmpty());
    }

    AddMaterial("Bark");
    Assets().RebuildIdMaps();
    Bind(&m_model);
    // Needed before the visibility checks: in a pane that is not shown isVisible() is false for
    // every child, and they would prove nothing.
    ShowPane(420, 640);
    // Hidden for good: the colour-set row, the substance controls, the customer group.
    for (const char* pName : {"m_pwColorSetLabel", "m_pwColorSet", "m_pwGotoColorSet", "m_pwSubstanceCombo",
                              "m_pwSubstancify", "dockPropertyBar", "m_pwTelvonGroup"})
        EXPECT_FALSE(Child<QWidget>(pName)->isVisible()) << pName;
    EXPECT_TRUE(Child<QWidget>("m_pwUnwrappedGroupBox")->isEnabled());
    // Drops whatever was recorded so far, so the first row below sees its own step only.
    TakeUndo();

    SMaterialAsset& bark = Shown();
    // The rows run in order on one material and build on each other: "usage default" undoes
    // "usage", and the amounts are typed after "adjustment on" has enabled them. An empty undo
    // list means that the edit must write its field without a step.
    const struct
    {
        const char* pWhat;
        std::function<void()> fnEdit;
        std::vector<std::string> undo;
        std::function<bool()> fnWritten;
    } edits[] = {
        {"user data", [&] { Type(Child<QLineEdit>("m_pwUserData"), "tag"); }, {"user data change"},
         [&] { return bark.UserData == "tag"; }},
        {"user data unchanged", [&] { Type(Child<QLineEdit>("m_pwUserData"), "tag"); }, {"user data change"},
         [&] { return bark.UserData == "tag"; }},
        {"usage", [&] { pUsage->setCurrentIndex(1); }, {"compiler usage change"},
         [&] { return bark.ForceAtlas && !bark.ForceCopy; }},
        {"usage default", [&] { pUsage->setCurrentIndex(0); }, {"compiler usage change"},
         [&] { return !bark.ForceAtlas && !bark.ForceCopy; }},
        {"invert green", [&] { Child<QCheckBox>("m_pwInvertGreenChannel")->click(); },
         {"texture invert green channel"}, [&] { return bark.InvertGreenChannel; }},
        {"smoothing", [&] { TypeNumber(Child<QWidget>("m_pwSmoothing"), "2.5"); }, {"smoothing change"},
         [&] { return bark.EmbeddedRoughness.Smooth == 2.5f && bark.RoughnessRebuild; }},
        {"weight", [&] { TypeNumber(Child<QWidget>("m_pwBranchIntersectionWeight"), "3"); }, {"weight change"},
         [&] { return bark.BlendWeight == 3.0f; }},
        {"blending off", [&] { Child<QGroupBox>("m_pwBranchIntersectionBlending")->setChecked(false); }, {},
         [&] { return !bark.BlendBranchIntersections && !Child<QWidget>("m_pwBranchIntersectionWeight")->isEnabled(); }},
        {"unwrap scale", [&] { TypeNumber(Child<QWidget>("m_pwUnwrapScale"), "2"); }, {"unwrap scale change"},
         [&] { return bark.UnwrapScale == 2.0f; }},
        {"adjustment on", [&] { Child<QGroupBox>("m_pwColorAdjustment")->setChecked(true); }, {},
         [&] { return bark.UseColorAdjustment && Child<QWidget>("m_pwColorAdjustmentAmountDetail")->isEnabled(); }},
        {"diffuse amount", [&] { TypeNumber(Child<QWidget>("m_pwColorAdjustmentAmountDiffuse"), "1.5"); },
         {"color adjustment amount change"}, [&] { return bark.ColorAdjustmentAmount == 0.999f; }},
        {"detail amount", [&] { TypeNumber(Child<QWidget>("m_pwColorAdjustmentAmountDetail"), "1.5"); },
         {"color adjustment amount change"}, [&] { return bark.ColorAdjustmentAmountDetail == 0.999f; }},
        {"colour dialog, three picks",
         [&] {
             // One click opens the dialog and the host then sends (10,20,30), (20,20,30) and
             // (30,20,30). The three picks make one step, and the last colour is the one that
             // stays.
             QTest::mouseClick(Child<QPushButton>("m_pwColorAdjustmentDiffuse"), Qt::LeftButton);
             for (int i = 1; i <= 3; ++i)
                 m_host.SendColor(QColor(10 * i, 20, 30));
         },
         {"color adjustment change"}, [&] { return bark.ColorAdjustment == CColorButton::PackColor(QColor(30, 20, 30)); }},
        {"colour dropped", [&] { emit Child<CColorButton>("m_pwColorAdjustmentDetail")->colorChanged(QColor(1, 2, 3)); },
         {}, [&] { return bark.ColorAdjustmentDetail == CColorButton::PackColor(QColor(1, 2, 3)); }},
        {"colour pasted", [&] { emit Child<CColorButton>("m_pwColorAdjustmentDetail")->pasteColor(QColor(4, 5, 6)); },
         {"color adjustment change"},
         [&] { return bark.ColorAdjustmentDetail == CColorButton::PackColor(QColor(4, 5, 6)); }},
        {"colour set", [&] { Child<QComboBox>("m_pwColorSet")->setCurrentIndex(2); }, {"color set change"},
         [&] { return bark.ColorID == Assets().GetColorSets()[1].ID; }},
        {"colour set none", [&] { Child<QComboBox>("m_pwColorSet")->setCurrentIndex(0); }, {"color set change"},
         [&] { return bark.ColorID == 0; }},
        {"layer disabled", [&] { Child<QCheckBox>("m_pwEnabled")->click(); },
         {"texture enable"}, [&] { return !bark.LayerEnabled[0]; }},
    };
    // Taking the steps after each edit pins a surplus or missing one to its row. In the colour set
    // rows entry 0 of the combo means none and writes ID 0, so entry 2 stands for
    // GetColorSets()[1].
    for (const auto& e : edits)
    {
        e.fnEdit();
        EXPECT_EQ(TakeUndo(), e.undo) << e.pWhat;
        EXPECT_TRUE(e.fnWritten()) << e.pWhat;
    }
    // One dialog for all three picks; the later colours must not open another.
    ASSERT_EQ(m_host.m_vColorDialogs.size(), 1u);
    EXPECT_EQ(m_host.m_vColorDialogs[0].m_strTitle, "Bark:ColorAdjustmentDiffuse");
    // The leading 1 is what Qt's SLOT() macro puts before a signature. The slot is handed over as
    // text, so renaming it or changing its parameter breaks the link without a compile error.
    EXPECT_EQ(m_host.m_vColorDialogs[0].m_strSlot, "1ColorAdjustmentDiffuseChanged(QColor)");

    // A drag of a number field is one step.
    Child<QGroupBox>("m_pwBranchIntersectionBlending")->setChecked(true);
    // The "blending off" row had left the weight field disabled. It is switched on again above,
    // and anything recorded by that is dropped so that only the drag is counted.
    TakeUndo();
    DragNumberField(*Child<QWidget>("m_pwBranchIntersectionWeight"), 4, 3);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"weight change"}));
}

// The file line: companions follow a new Diffuse file, the unchanged line
// reloads without a step, a refused or missing file behaves as it should.
TEST_F(AssetMaterialPaneTest, FileLineMovesCompanionsReloadsAndRefuses)
{
    // The _Normal files follow the naming of their Diffuse file: bark.png goes with
    // bark_Normal.png, oak.png with oak_Normal.png.
    for (const char* pName : {"bark.png", "bark_Normal.png", "oak.png", "oak_Normal.png"})
        Touch(pName);
    SMaterialAsset& bark = AddMaterial("Bark");
    bark.LayerFile[0] = Path("bark.png");
    bark.LayerFile[1] = Path("bark_Normal.png");
    SMaterialAsset& custom = AddMaterial("Custom");
    custom.LayerFile[0] = Path("bark.png");
    // This name does not derive from bark.png, so it counts as chosen by hand: a new Diffuse file
    // must leave it alone, although oak_Normal.png is there to be taken.
    custom.LayerFile[1] = Path("custom.png");
    Assets().RebuildIdMaps();
    Bind(&m_model);
    auto* pLine = Child<QLineEdit>("m_pwFilename");
    EXPECT_EQ(pLine->text().toStdString(), Path("bark.png"));

    // Changing one line replaces two layers, yet records a single step. The companion layer is
    // marked for reloading as well, and the roughness for rebuilding.
    Type(pLine, Path("oak.png"));
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load texture"}));
    EXPECT_EQ(Shown().LayerFile[0], Path("oak.png"));
    EXPECT_EQ(Shown().LayerFile[1], Path("oak_Normal.png"));
    EXPECT_TRUE(Shown().LayerReload[1]);
    EXPECT_TRUE(Shown().RoughnessRebuild);

    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    Type(Child<QLineEdit>("m_pwFilename"), Path("oak.png"));
    // Here the Diffuse file went from bark.png to oak.png just as before, but the Normal layer did
    // not match the old name and stays.
    EXPECT_EQ(Shown().LayerFile[1], Path("custom.png"));
    TakeUndo();

    // The unchanged line reads the file again everywhere, without a step.
    Shown().LayerReload[0] = false;
    Type(Child<QLineEdit>("m_pwFilename"), Path("oak.png"));
    EXPECT_TRUE(TakeUndo().empty());
    // One request for the file, sent by this Return alone; the two file changes before it asked
    // for none. The mark was cleared above, so finding it set again shows that the reload reached
    // the layer.
    EXPECT_EQ(m_vReloaded, (std::vector<std::string>{Path("oak.png")}));
    EXPECT_TRUE(Shown().LayerReload[0]);

    // A byte outside 32..126 is refused with the library's message and put back.
    Type(Child<QLineEdit>("m_pwFilename"), "bad\u00e9.png");
    // In UTF-8 the é is the two bytes 195 and 169, both above 126. The message must appear once,
    // not once per bad byte.
    EXPECT_EQ(m_app.CountConsole("<error>Filename [bad\u00e9.png] contains invalid characters"), 1u);
    EXPECT_TRUE(TakeUndo().empty());
    // Refusal touches neither the library nor the undo list, and the line shows the stored name
    // again instead of the typed one.
    EXPECT_EQ(Shown().LayerFile[0], Path("oak.png"));
    EXPECT_EQ(Child<QLineEdit>("m_pwFilename")->text().toStdString(), Path("oak.png"));

    // A missing file keeps its name, one step, and no size.
    Type(Child<QLineEdit>("m_pwFilename"), Path("gone.png"));
    // Unlike the refused name this one is valid, so it is stored and recorded even though nothing
    // can be loaded from it.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load texture"}));
    EXPECT_EQ(Child<QLineEdit>("m_pwFilename")->text().toStdString(), Path("gone.png"));
    EXPECT_EQ(Child<QPushButton>("m_pwDimensions")->text(), "0x0  RGB");
}

// Layers: titles and current layer, an empty layer's button asks for a file
// at once, the size text of a loaded image, the channel menu, and "Generate
// Mesh" enabled by a loaded Diffuse alpha.
TEST_F(AssetMaterialPaneTest, LayerButtonsSizeTextChannelMenuAndGenerateMesh)
{
    // The left half (x below 256) is fully transparent and the right half opaque, so the image has
    // an alpha channel with both extremes in it.
    WriteTga(Path("leaf.tga"), 512, 256, [](int x, int) {
        return std::array<uint8_t, 4>{40, 160, 40, static_cast<uint8_t>(x < 256 ? 0 : 255)};
    });
    SMaterialAsset& leaf = AddMaterial("Leaf");
    leaf.LayerFile[0] = Path("leaf.tga");
    Assets().RebuildIdMaps();
    Bind(&m_model);
    ShowPane(420, 640);
    auto* pSize = Child<QPushButton>("m_pwDimensions");
    // The preview loads the marked layer when it draws.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MaterialTextureLayers::IsTextureLayerLoaded(Shown(), 0); }, 3000));
    // Loading happens while the preview draws, after the form was filled, so the form is refreshed
    // before its size text and button are read.
    m_pPane->Refresh();
    EXPECT_EQ(pSize->text(), "512x256  RGBA");
    EXPECT_TRUE(Child<QPushButton>("m_pwGenerateMesh")->isEnabled());

    QMenu* pMenu = m_pPane->CreateChannelMenu();
    // Stops the test on a shorter menu, as at(2) below would read past its end.
    ASSERT_EQ(pMenu->actions().size(), 3);
    EXPECT_EQ(pMenu->actions().at(2)->text(), "Show Alpha");
    // CreateChannelMenu() hands the menu to its caller, who has to delete it.
    delete pMenu;

    // No answer has been put into the chooser yet, which plays the part of a cancelled dialog.
    QTest::mouseClick(m_pPane->GetLayerButton(1), Qt::LeftButton);
    EXPECT_EQ(m_pPane->CurrentLayer(), 1);
    EXPECT_EQ(Child<QGroupBox>("m_pwPreviewGroupBox")->title(), "Layer: Normal/Height");
    EXPECT_EQ(pSize->text(), "0x0  RGB");
    // The button follows the current layer: the Diffuse alpha is still loaded, but the empty
    // Normal layer is the one shown.
    EXPECT_FALSE(Child<QPushButton>("m_pwGenerateMesh")->isEnabled());
    // The empty layer asked for a file at once; cancelled, it stays empty and current.
    EXPECT_EQ(m_dialogs.m_vTitles, (std::vector<std::string>{"Open Texture"}));
    EXPECT_TRUE(Shown().LayerFile[1].empty());

    m_dialogs.m_strOne = Path("leaf.tga");
    QTest::mouseClick(m_pPane->GetLayerButton(3), Qt::LeftButton);
    EXPECT_EQ(Shown().LayerFile[3], Path("leaf.tga"));
    EXPECT_EQ(m_pPane->CurrentLayer(), 3);
    // These are the first steps taken in this test, so the single entry also proves that the
    // cancelled request for layer 1 recorded nothing.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load texture"}));
}

// Walks through the ways a material or its layers come from outside: the file button, a drop on
// empty space, a drop on a layer button and a dragged colour set. The steps build on one another,
// each working on the material the one before left current.
TEST_F(AssetMaterialPaneTest, AddFromFilesDropsAndColorSets)
{
    Touch("leaf.TGA");
    Touch("leaf_Normal.TGA");
    Touch("a.png");
    Touch("b.png");
    Bind(&m_model);
    // A colour set is refused while no material exists.
    EXPECT_FALSE(DropColorSet(Assets().GetColorSets()[0].ID));

    // Of two picked files one has an invalid name: it is left out without stopping the other. The
    // material takes its name from the file without the extension, and the companion beside it
    // fills the Normal layer.
    m_dialogs.m_vMany = {Path("leaf.TGA"), "bad\u00e9.png"};
    QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_strFilter, CAssets::GetImageFileFilter());
    ASSERT_EQ(Assets().GetMaterials().size(), 1u);
    EXPECT_EQ(Shown().Name, "leaf");
    EXPECT_EQ(Shown().LayerFile[1], Path("leaf_Normal.TGA"));
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"add material"}));

    // Dropped on empty space: a new material, Diffuse only.
    ShowPane(420, 640);
    // The point lies on no layer button. Other than with the file button, leaf_Normal.TGA is not
    // picked up although it sits in the same folder.
    DropFilesAt(QPoint(2, 2), {QString::fromStdString(Path("leaf.TGA"))});
    ASSERT_EQ(Assets().GetMaterials().size(), 2u);
    EXPECT_EQ(Shown().LayerFile[0], Path("leaf.TGA"));
    EXPECT_TRUE(Shown().LayerFile[1].empty());
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"add material"}));

    // Two files on the Normal button: the first is taken.
    DropFilesAt(CentreOf(m_pPane->GetLayerButton(1)),
                {QString::fromStdString(Path("a.png")), QString::fromStdString(Path("b.png"))});
    // b.png is dropped silently: it fills no other layer and, as the count below shows, makes no
    // material either.
    EXPECT_EQ(Shown().LayerFile[1], Path("a.png"));
    EXPECT_EQ(Assets().GetMaterials().size(), 2u);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load texture"}));

    // The drag test: image extensions in any case and none at all pass.
    for (const auto& [pName, bAccepted] :
         std::vector<std::pair<const char*, bool>>{{"photo.PNG", true}, {"noext", true}, {"model.obj", false}})
    {
        // Only the entering is sent and no drop, so the library stays as it is. None of these
        // files exists; the decision rests on the name.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path(pName)))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(m_pPane.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), bAccepted) << pName;
    }

    const int nSetId = Assets().GetColorSets()[1].ID;
    EXPECT_TRUE(DropColorSet(nSetId));
    EXPECT_EQ(Shown().ColorID, nSetId);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"color set change"}));
    // A colour set the library no longer holds changes nothing.
    EXPECT_TRUE(DropColorSet(4242));
    // The unknown ID does not keep the drag from being accepted; the drop then leaves the earlier
    // colour set in place and records no step.
    EXPECT_EQ(Shown().ColorID, nSetId);
    EXPECT_TRUE(TakeUndo().empty());
}

// Copies within one pane first, then hands a material to a second pane with a library of its own,
// where a colour set ID from elsewhere has no meaning.
TEST_F(AssetMaterialPaneTest, CopyPasteAndTheExportedClipboard)
{
    SMaterialAsset& bark = AddMaterial("Bark");
    bark.UserData = "rough";
    bark.ColorID = Assets().GetColorSets()[0].ID;
    Assets().RebuildIdMaps();
    Bind(&m_model);
    Choose("Copy material");
    Choose("Paste to new material");
    Choose("Paste to new material");
    ASSERT_EQ(Assets().GetMaterials().size(), 3u);
    // The first paste takes "Bark Copy"; the second finds that name in use and appends 2.
    EXPECT_EQ(Assets().GetMaterials()[1].Name, "Bark Copy");
    EXPECT_EQ(Assets().GetMaterials()[2].Name, "Bark Copy 2");
    EXPECT_EQ(Assets().GetMaterials()[2].UserData, "rough");
    // One step per paste; the copy before them changes nothing in the library and records none.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"paste material", "paste material"}));

    // An exported record enables pasting to a new material in a library
    // that lacks its colour set.
    CTreeModel other;
    SMaterialAsset exported;
    exported.Name = "Export";
    exported.ColorID = 4242;
    // Declared after the model, so the pane is destroyed first and does not outlive what it shows.
    auto pPane = std::make_unique<CAssetMaterialPane>(nullptr);
    pPane->SetModel(&other);
    auto* pPasteNew = pPane->findChild<QToolButton*>("m_pwCopyPaste")->actions().at(3);
    // Still disabled although the fixture's pane has copied a material: each pane keeps its own
    // clipboard.
    EXPECT_FALSE(pPasteNew->isEnabled());
    pPane->SetClipboardMaterial(exported);
    EXPECT_TRUE(pPasteNew->isEnabled());
    pPasteNew->trigger();
    ASSERT_EQ(other.GetAssets().GetMaterials().size(), 1u);
    EXPECT_EQ(other.GetAssets().GetMaterials()[0].Name, "Export");
    // 4242 is no set of this library, so the pasted material ends with 0, meaning none, instead of
    // a dangling ID.
    EXPECT_EQ(other.GetAssets().GetMaterials()[0].ColorID, 0);
}

// Opens the mesh dialog twice on the same material, first cancelled and then accepted, so the
// second run also shows that cancelling left the button usable.
TEST_F(AssetMaterialPaneTest, GenerateMeshAcceptedMakesAnEmbeddedMeshCancelledNothing)
{
    // An opaque disc of radius 20 around (32,32): (51,32) gives 361 and is inside, (52,32) gives
    // 400 and is already transparent. The clear border gives the mesh an outline to follow.
    WriteTga(Path("disc.tga"), 64, 64, [](int x, int y) {
        const int dx = x - 32, dy = y - 32;
        return std::array<uint8_t, 4>{200, 200, 200, static_cast<uint8_t>(dx * dx + dy * dy < 400 ? 255 : 0)};
    });
    SMaterialAsset& leaf = AddMaterial("Leaf");
    leaf.LayerFile[0] = Path("disc.tga");
    Assets().RebuildIdMaps();
    Bind(&m_model);
    ShowPane(420, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MaterialTextureLayers::IsTextureLayerLoaded(Shown(), 0); }, 3000));
    m_pPane->Refresh();
    auto* pGenerate = Child<QPushButton>("m_pwGenerateMesh");
    ASSERT_TRUE(pGenerate->isEnabled());
    TakeUndo();

    for (const bool bAccept : {false, true})
    {
        // The dialog is modal and the click below returns only after it closes, so the answer is
        // queued beforehand and runs in the dialog's event loop. Capturing bAccept by reference
        // works because the click ends within the same pass.
        QTimer::singleShot(0, [&]() {
            auto* pDialog = qobject_cast<COptimalMeshDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            bAccept ? pDialog->accept() : pDialog->reject();
        });
        QTest::mouseClick(pGenerate, Qt::LeftButton);
        if (!bAccept)
        {
            // Checked inside the loop, before the accepted run adds its own step and mesh.
            EXPECT_TRUE(TakeUndo().empty());
            EXPECT_TRUE(Assets().GetMeshes().empty());
        }
    }
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"add mesh"}));
    ASSERT_EQ(Assets().GetMeshes().size(), 1u);
    const SMeshAsset& mesh = Assets().GetMeshes()[0];
    EXPECT_EQ(mesh.Name, "Leaf");
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_EQ(mesh.Weight, 1.0f);
    EXPECT_EQ(mesh.CollisionScale, 1.0f);
    EXPECT_FALSE(mesh.Lods[0].Vertices.empty());
    // One entry over both runs: the cancelled dialog must not ask the host to show anything.
    ASSERT_EQ(m_host.m_vShownAssets.size(), 1u);
    EXPECT_EQ(m_host.m_vShownAssets[0], (std::pair<int, int>(3, 0)));
}

} // namespace

namespace
{

// The pane showing a fixture material's layer thumbnails, against
// tests/data/assetpanes; after a deliberate change of its look rewrite it with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*MaterialPaneBaseline*'
TEST_F(AssetMaterialPaneTest, MaterialPaneBaseline)
{
    // A row's position is also its layer index, so reordering the rows changes the picture and
    // needs a new baseline.
    const struct
    {
        const char* pName;
        std::array<uint8_t, 4> colour;
    } layers[] = {{"bark.tga", {150, 90, 40, 255}},
                  {"bark_Normal.tga", {128, 128, 255, 255}},
                  {"bark_Spec.tga", {60, 60, 60, 255}},
                  {"bark_Detail.tga", {200, 180, 120, 255}}};
    SMaterialAsset& bark = AddMaterial("Bark");
    for (int i = 0; i < 4; ++i)
    {
        const std::array<uint8_t, 4> colour = layers[i].colour;
        // Cells of 4 pixels, so 4 by 4 of them: (0,0) is light, (4,0) dark, (4,4) light again.
        // Dark cells halve the colours, for bark.tga 150, 90, 40 to 75, 45, 20, and leave alpha
        // alone. The colour is captured by value from the loop's own copy.
        WriteTga(Path(layers[i].pName), 16, 16, [colour](int x, int y) {
            // A checker makes the thumbnail's filling visible.
            const bool bDark = ((x / 4) + (y / 4)) % 2 == 1;
            return std::array<uint8_t, 4>{static_cast<uint8_t>(bDark ? colour[0] / 2 : colour[0]),
                                          static_cast<uint8_t>(bDark ? colour[1] / 2 : colour[1]),
                                          static_cast<uint8_t>(bDark ? colour[2] / 2 : colour[2]), colour[3]};
        });
        bark.LayerFile[i] = Path(layers[i].pName);
    }
    Assets().RebuildIdMaps();
    Bind(&m_model);
    // Parked outside the pane, which covers x 800 to 1202 and y 300 to 886, so that no widget is
    // drawn in its hovered state.
    QCursor::setPos(QPoint(5, 1015));
    m_pPane->move(800, 300);
    // The layout depends on the size, so it is fixed here; another size no longer fits the stored
    // picture.
    m_pPane->resize(403, 587);
    m_pPane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return MaterialTextureLayers::IsTextureLayerLoaded(Shown(), 3); }, 3000));
    // Has to come before the fixed text below, as a refresh fills the file line from the material
    // again. That text is set without Return, so it loads nothing.
    m_pPane->Refresh();
    // The folder of the temporary files differs per run: a fixed text.
    Child<QLineEdit>("m_pwFilename")->setText("maps/bark.tga");
    // Lets the event loop run so that pending repaints are done before the picture is taken.
    QTest::qWait(100);
    // Only the textures group is compared, so changes in the look of the other groups do not touch
    // this baseline.
    const QImage image = Child<QWidget>("m_pwTexturesGroup")->grab().toImage();
    // An aid for looking at the whole pane: with the variable set it is saved to that path, and
    // the comparison below is the same either way.
    if (const char* pShot = std::getenv("MATERIAL_PANE_SHOT"))
        m_pPane->grab().toImage().save(QString::fromLocal8Bit(pShot));
    ExpectMatchesBaseline(image, "assetpanes", "material_pane_layers");
}

} // namespace
