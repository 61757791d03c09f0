// The mask pane through real widgets under the test display; file dialogs
// answered by a scripted chooser, undo steps and list refreshes read from the
// recording host.

#include "AssetPaneTestSupport.h"
#include "ZelFileNames.h"
#include "ZelImage.h"
#include "CDoubleSpinBox.h"
#include "assetpanes/ui/CAssetAddRemoveDialog.h"
#include "assetpanes/ui/CAssetMaskPane.h"
#include "assets/CAssets.h"
#include "model/TreeModel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Checks the mask pane by operating its controls and comparing three things: the mask records, the
// undo labels and, for some edits, the refresh requests that reach the host. A mask's Type selects
// the page of the form, and of the three types only an image mask loads pixels. Tests address
// masks by position through Record, in the order in which AddMask created them, and choose the one
// to edit with the name combo. Reading the host's records often empties them, so the order of the
// checks matters.
class AssetMaskPaneTest : public AssetPaneFixture<CAssetMaskPane>
{
protected:
    // Leaves the library empty, so the first mask a test adds is at index 0 and the name and count
    // checks see only masks the test made.
    void SetUp() override
    {
        AssetPaneFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        FileDialogs::Install(&m_dialogs);
        // A new model starts with masks of its own.
        while (!Assets().GetMasks().empty())
            Assets().RemoveMask(0);
    }
    // The chooser is a member of this fixture, so it is taken out of use before the fixture is
    // destroyed.
    void TearDown() override
    {
        FileDialogs::Install(nullptr);
        AssetPaneFixture::TearDown();
    }

    std::string Path(const char* pName) const { return QDir(m_dir.path()).filePath(pName).toStdString(); }
    // Takes a position and not an ID, and the position must exist because the pointer is
    // dereferenced unchecked. After a removal the same number can mean another mask.
    SMaskAsset& Record(size_t n) { return *Assets().GetMaskAt(n); }
    // A mask of the type; Image masks read a ramp image.
    int AddMask(const char* pName, int nType)
    {
        SMaskAsset& record = Record(Assets().AddMask(pName, -1));
        // Follows the order of the type combo: 0 is Terrain, 1 is Texcoord, 2 is Image.
        record.Type = nType;
        // Set for every type, although only type 2 loads it. A Terrain or Texcoord mask therefore
        // has a valid file name and no pixels, which lets a test notice an unwanted load.
        record.FileName = Path("ramp.tga");
        WriteRampTga(record.FileName);
        if (nType == 2)
            CAssets::LoadMaskImage(record);
        return record.ID;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SMaskAsset& record : Assets().GetMasks())
            names.push_back(record.Name);
        return names;
    }
    // Hides the base version to give all tests here the same window size.
    void ShowPane() { AssetPaneFixture::ShowPane(420, 460); }
    // The mask lists reached the generators: the property bar and the view
    // were asked to follow.
    bool TakeListRefresh()
    {
        // Both requests must have been made; one alone does not count. The answer is read before
        // the next line clears it.
        const bool bRefreshed = !m_app.PropertyBarRefreshes().empty() && m_app.ViewUpdateRequests() > 0;
        // This also discards the undo records, so a test has to look at its undo steps before it
        // calls this method.
        m_app.ClearRecords();
        return bRefreshed;
    }

    QTemporaryDir m_dir;
    ScriptedPaneFileDialogs m_dialogs;
};

// Every control of the form: names, items, tooltips, ranges, then the undo
// step and field each one's edit records, made with the mouse or the keys.
TEST_F(AssetMaskPaneTest, EveryControlShowsItsSetUpAndRecordsItsStep)
{
    // The body works through tables, one row per control. The control's name is added to each
    // message, since the line number alone would not tell which row failed.
    EXPECT_EQ(m_pPane->objectName(), "AssetMaskPane");
    EXPECT_EQ(m_pPane->windowTitle(), "Masks");
    EXPECT_TRUE(m_pPane->acceptDrops());
    const struct
    {
        const char* pName;
        const char* pTip;
    } tips[] = {
        {"m_pwDrag", "Drag this mask and drop it on the model or a generator to use it."},
        {"m_pwNameCombo", "Select a mask to edit.\nMasks are applied in the 'Generation' group to control where "
                          "children can grow."},
        {"m_pwAddRemove", "Manage the masks."},
        {"m_pwAddSpecial", "Browse to an image and add it as a mask."},
        {"m_pwCopyPaste", "Copy/Paste menu."},
        {"m_pwFilename", "Select the filename for the image."},
        {"m_pwBrowse", "Browse to a file."},
        {"m_pwReload", "Reload this file."},
        {"m_pwRelative", "Restrict growth based on relative elevation (0.0 = bottom, 1.0 = top)."},
        {"m_pwAbsolute", "Restrict growth based on the height of the parent mesh in the mesh's units."},
        {"m_pwLabel1", "Restrict growth based on the slope."},
        {"m_pwLabel1_2", "Restrict growth based on the U tex coord."},
        {"m_pwLabel2_2", "Restrict growth based on the V tex coord."},
    };
    for (const auto& c : tips)
        EXPECT_EQ(Child<QWidget>(c.pName)->toolTip().toStdString(), c.pTip) << c.pName;
    EXPECT_EQ(Child<QPushButton>("m_pwBrowse")->text(), "...");
    EXPECT_EQ(Child<QRadioButton>("m_pwRelative")->text(), " Relative elevation");
    EXPECT_EQ(Child<QLabel>("m_pwLabel2_2")->text(), "V ");

    // The order fixes the nMask column of the tables below: 0 is the Image mask, 1 Terrain, 2
    // Texcoord.
    AddMask("Image", 2);
    AddMask("Terrain", 0);
    AddMask("Texcoord", 1);
    // The relative elevation boxes come first in the table and must be enabled when their turn
    // comes, so the Terrain mask starts in relative mode.
    Record(1).UseRelative = true;
    Bind(&m_model);
    ShowPane();
    QComboBox* pName = Child<QComboBox>("m_pwNameCombo");

    const struct
    {
        const char* pName;
        int nMask;
        double dMinimum;
        double dMaximum;
        const char* pUndo;
        // A pointer to member lets one loop check a different field of the record for each row.
        float SMaskAsset::*pField;
    } numbers[] = {
        {"m_pwFuzziness", 1, 0, 1, "fuzziness change", &SMaskAsset::Fuzziness},
        {"m_pwMin1", 1, -1, 1, "min slope change", &SMaskAsset::MinSlope},
        {"m_pwMin2", 1, 0, 1, "min elevation change", &SMaskAsset::MinElevation},
        {"m_pwMax1", 1, -1, 1, "max slope change", &SMaskAsset::MaxSlope},
        {"m_pwMax2", 1, 0, 1, "max elevation change", &SMaskAsset::MaxElevation},
        {"m_pwMinU", 2, -FLT_MAX, FLT_MAX, "min U change", &SMaskAsset::MinU},
        {"m_pwMinV", 2, -FLT_MAX, FLT_MAX, "min V change", &SMaskAsset::MinV},
        {"m_pwMaxU", 2, -FLT_MAX, FLT_MAX, "max U change", &SMaskAsset::MaxU},
        {"m_pwMaxV", 2, -FLT_MAX, FLT_MAX, "max V change", &SMaskAsset::MaxV},
        // The absolute band is live once the relative one is off.
        {"m_pwAbsMin", 1, -1000000, 1000000, "abs min elevation change", &SMaskAsset::AbsMinElevation},
        {"m_pwAbsMax", 1, -1000000, 1000000, "abs max elevation change", &SMaskAsset::AbsMaxElevation},
    };
    for (const auto& c : numbers)
    {
        // Making the mask current also brings up the page that holds the row's control.
        pName->setCurrentIndex(c.nMask);
        // True only at the first absolute row. The click turns the relative mode off, so the row
        // for the maximum finds the absolute boxes already enabled.
        if (c.pField == &SMaskAsset::AbsMinElevation && Record(1).UseRelative)
        {
            QTest::mouseClick(Child<QRadioButton>("m_pwAbsolute"), Qt::LeftButton);
            EXPECT_FALSE(Record(1).UseRelative);
            EXPECT_TRUE(TakeUndo().empty()) << "the elevation mode records nothing";
        }
        auto* pBox = Child<CDoubleSpinBox>(c.pName);
        EXPECT_EQ(pBox->minimum(), c.dMinimum) << c.pName;
        EXPECT_EQ(pBox->maximum(), c.dMaximum) << c.pName;
        EXPECT_EQ(pBox->singleStep(), 0.001) << c.pName;
        EXPECT_EQ(pBox->decimals(), 3) << c.pName;
        // A disabled box would ignore the drag, and the checks after it would fail for a
        // misleading reason, so the test stops here.
        ASSERT_TRUE(pBox->isEnabled()) << c.pName;
        // 0.1 up, or down from the top of the range.
        const double dBefore = pBox->value();
        // A box at 0 goes to 0.1. One already at its maximum of 1 would pass it with 1.1, so it is
        // dragged down to 0.9 instead; a clamped drag would change nothing and record no step.
        const double dChange = dBefore + 0.1 <= c.dMaximum ? 0.1 : -0.1;
        // One move of 100 pixels at 0.001 per pixel gives the 0.1 expected below; a negative
        // distance lowers the value.
        DragNumberField(*pBox, 1, dChange > 0 ? 100 : -100);
        // Compares the record and not the box, so a box connected to the wrong field is caught.
        EXPECT_NEAR(Record(static_cast<size_t>(c.nMask)).*c.pField, dBefore + dChange, 1e-5) << c.pName;
        EXPECT_EQ(TakeUndo(), std::vector<std::string>{c.pUndo}) << c.pName;
    }
    // The type last: it changes the page of the Texcoord mask.
    const struct
    {
        const char* pName;
        int nMask;
        const char* pItems;
        const char* pTip;
        const char* pUndo;
        // Turns each field into a number that can be compared with the combo index; Exclusive is a
        // bool and becomes 1 or 0.
        std::function<int(const SMaskAsset&)> fnField;
    } combos[] = {
        {"m_pwBehavior", 0, "Inclusive|Exclusive", "Control whether this mask controls what passes or what fails.",
         "behavior change", [](const SMaskAsset& r) { return r.Exclusive ? 1 : 0; }},
        {"m_pwChannel", 0, "Greyscale|Red|Green|Blue|Alpha", "Select which channel of the image to use.",
         "channel change", [](const SMaskAsset& r) { return r.Channel; }},
        {"m_pwImageLayerCombo", 0, "Base|Detail",
         "Selects the texture layer from which to pull the UV coordinates for this mask.", "layer change",
         [](const SMaskAsset& r) { return r.Layer; }},
        {"m_pwUVLayerCombo", 2, "Base|Detail", "Selects the texture layer for this mask.", "layer change",
         [](const SMaskAsset& r) { return r.Layer; }},
        {"m_pwType", 2, "Terrain|Texcoord|Image", "Select the mask type (objects must pass all applied masks).",
         "type change", [](const SMaskAsset& r) { return r.Type; }},
    };
    for (const auto& c : combos)
    {
        pName->setCurrentIndex(c.nMask);
        auto* pCombo = Child<QComboBox>(c.pName);
        QStringList items;
        for (int i = 0; i < pCombo->count(); ++i)
            items.push_back(pCombo->itemText(i));
        EXPECT_EQ(items.join('|').toStdString(), c.pItems) << c.pName;
        EXPECT_EQ(pCombo->toolTip().toStdString(), c.pTip) << c.pName;
        // Drops whatever the switch to another mask recorded, so that only the key press below is
        // counted.
        m_app.ClearRecords();
        pCombo->setFocus();
        // Down moves on by one item and counts as user input.
        QTest::keyClick(pCombo, Qt::Key_Down);
        EXPECT_EQ(c.fnField(Record(static_cast<size_t>(c.nMask))), pCombo->currentIndex()) << c.pName;
        // The check above only says that record and combo agree, which would also hold if the key
        // did nothing. This one fixes the result: the Texcoord mask goes from type 1 to 2, the
        // other combos from 0 to 1.
        EXPECT_EQ(c.fnField(Record(static_cast<size_t>(c.nMask))), c.pName == std::string("m_pwType") ? 2 : 1)
            << c.pName;
        EXPECT_EQ(TakeUndo(), std::vector<std::string>{c.pUndo}) << c.pName;
    }

    EXPECT_EQ(Child<QWidget>("m_pwFuzziness")->toolTip(), "Adds noise to the result to make mask edges more organic.");
    EXPECT_EQ(Child<QWidget>("m_pwMin1")->toolTip(), "Restrict growth based on the slope.");
}

// A box can show only values within its range, but showing a record must not change it. The
// records here hold values outside the ranges on purpose.
TEST_F(AssetMaskPaneTest, RefreshShowsClampedValuesAndNeverWritesThem)
{
    AddMask("Terrain", 0);
    AddMask("Texcoord", 1);
    // The slope boxes run from -1 to 1 and the elevation boxes from 0 to 1, so -2 is shown as -1
    // and 3 as 1.
    Record(0).MinSlope = -2.0f;
    Record(0).MaxElevation = 3.0f;
    Record(1).MaxU = 1e30f;
    Bind(&m_model);
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMin1")->value(), -1.0);
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMax2")->value(), 1.0);
    // The pages are not numbered like the types: Terrain, type 0, is page 1, Texcoord, type 1, is
    // page 2, and Image, type 2, is page 0.
    EXPECT_EQ(Child<QStackedWidget>("m_pwStack")->currentIndex(), 1);
    // Each refresh fills the boxes again. If the clamped value came back as an edit, MinSlope
    // would turn from -2 into -1 here.
    for (int i = 0; i < 3; ++i)
        m_pPane->Refresh();
    EXPECT_EQ(Record(0).MinSlope, -2.0f);
    EXPECT_EQ(Record(0).MaxElevation, 3.0f);
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    EXPECT_EQ(Child<QStackedWidget>("m_pwStack")->currentIndex(), 2);
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMaxU")->maximum(), static_cast<double>(FLT_MAX));
    EXPECT_EQ(Child<CDoubleSpinBox>("m_pwMinV")->minimum(), -static_cast<double>(FLT_MAX));
    // Lies inside the wide range of the coordinate boxes and must come through unchanged.
    EXPECT_EQ(Record(1).MaxU, 1e30f);
    EXPECT_TRUE(TakeUndo().empty());

    // No masks: the Terrain page under "No masks".
    Bind(nullptr);
    // Removed from the back, so index 0 still means the first mask when its turn comes. The pane
    // is unbound meanwhile, because these calls go past it.
    Assets().RemoveMask(1);
    Assets().RemoveMask(0);
    Bind(&m_model);
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo")->currentText(), "No masks");
    EXPECT_EQ(Child<QStackedWidget>("m_pwStack")->currentIndex(), 1);
    // -1 stands for no current mask; code that uses the index has to check for it before reading a
    // record.
    EXPECT_EQ(m_pPane->GetCurrentIndex(), -1);
}

// Tells apart edits that only store a value from those that also read the image again, and checks
// that the change is passed on.
TEST_F(AssetMaskPaneTest, TypeAndLayerChangesRecordAndReachTheTree)
{
    AddMask("Uv", 1);
    AddMask("Picture", 2);
    Bind(&m_model);
    m_app.ClearRecords();
    // A type change is one undo step and hands the lists on.
    Child<QComboBox>("m_pwType")->setCurrentIndex(2);
    EXPECT_EQ(Record(0).Type, 2);
    // Type 2 shows the image page, which is page 0 of the stack.
    EXPECT_EQ(Child<QStackedWidget>("m_pwStack")->currentIndex(), 0);
    EXPECT_TRUE(Record(0).Pixels.empty()) << "a type change loads nothing";
    // Has to come before TakeListRefresh, which clears the undo records too.
    EXPECT_EQ(m_app.UndoPushesOf("type change").size(), 1u);
    EXPECT_TRUE(TakeListRefresh());
    // Back to Texcoord, because the layer combo tried next belongs to that type. Clearing the
    // records then hides this change from the next check.
    Child<QComboBox>("m_pwType")->setCurrentIndex(1);
    m_app.ClearRecords();

    // Layer reloads the image of an Image mask only.
    Child<QComboBox>("m_pwUVLayerCombo")->setCurrentIndex(1);
    EXPECT_EQ(Record(0).Layer, 1);
    // The mask does name a readable file, so the missing pixels show that no load took place.
    EXPECT_TRUE(Record(0).Pixels.empty());
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"layer change"});
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    // Without pixels to start with, finding some after the layer change can only come from a new
    // load.
    Record(1).ReleasePixels();
    Child<QComboBox>("m_pwImageLayerCombo")->setCurrentIndex(1);
    EXPECT_EQ(Record(1).Layer, 1);
    EXPECT_FALSE(Record(1).Pixels.empty());
    EXPECT_EQ(m_app.UndoPushesOf("layer change").size(), 1u);
    EXPECT_TRUE(TakeListRefresh());
}

// Covers files arriving by drop and by the add button; each becomes a mask of type 2 named after
// its file.
TEST_F(AssetMaskPaneTest, DroppedImagesBecomeImageMasksInOneStep)
{
    Bind(&m_model);
    for (const char* pName : {"oak.tga", "elm.TGA"})
        WriteRampTga(Path(pName));
    // Creates a file of zero bytes: the extension is accepted, but there is no image to read.
    std::ofstream(Path("empty.png")) << "";
    const QStringList files = {QString::fromStdString(Path("oak.tga")), QString::fromStdString(Path("elm.TGA")),
                               QString::fromStdString(Path("empty.png"))};
    // One file of another kind refuses the whole drop, so the names checked after the next drop
    // contain no "oak" from this one.
    EXPECT_FALSE(DropFiles(*m_pPane, {files[0], QString::fromStdString(Path("tree.obj"))}));
    ASSERT_TRUE(DropFiles(*m_pPane, files));
    EXPECT_EQ(Names(), (std::vector<std::string>{"oak", "elm", "empty"}));
    for (const SMaskAsset& record : Assets().GetMasks())
        EXPECT_EQ(record.Type, 2) << record.Name;
    // The last file added becomes the current mask, so the fields checked below belong to "empty".
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 2);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"add mask"});
    // The file without pixels: kept by name, the empty image state, samples 0.
    EXPECT_TRUE(Record(2).Pixels.empty());
    EXPECT_EQ(Child<QLineEdit>("m_pwFilename")->text().toStdString(), Path("empty.png"));
    // Sampling has to cope with a mask without pixels, and the result is 0 instead of a read from
    // an empty buffer.
    EXPECT_EQ(Assets().SampleMask(Record(2), 0.5f, 0.5f), 0.0f);
    EXPECT_FALSE(Record(0).Pixels.empty());

    // Through the add button: the same caption, a refused name skipped.
    m_dialogs.m_vMany = {std::string("/x/bad\x01name.png"), files[0].toStdString()};
    QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Mask");
    // "oak" exists from the drop, so the second one becomes "oak 1". The refused name before it in
    // the list did not stop it from being added.
    EXPECT_EQ(Names().back(), "oak 1");
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"add mask"});
}

// Shows that the name of a pasted mask depends on which names are taken at that moment, with the
// original first present and later removed.
TEST_F(AssetMaskPaneTest, PasteNamesAndARemovedOriginal)
{
    const int nOak = AddMask("Oak", 2);
    AddMask("Oak Copy", 0);
    AddMask("Elm", 1);
    // A marker value that shows whether the settings arrived in the target.
    Record(0).Fuzziness = 0.25f;
    Bind(&m_model);
    Choose("Copy mask");
    // Only settings are copied. The pixels found after the paste come from the file, so the copy
    // stays small.
    EXPECT_TRUE(m_pPane->GetClipboard().Pixels.empty());
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(2);
    // Elm's ID is noted before the paste, since it is the one thing that must stay when everything
    // else is replaced.
    const int nElm = Record(2).ID;
    m_app.ClearRecords();
    Choose("Paste over this mask");
    // The target gives up "Elm" for the copied name. "Oak" and "Oak Copy" belong to other masks,
    // so the result is "Oak Copy 2".
    EXPECT_EQ(Record(2).Name, "Oak Copy 2");
    EXPECT_EQ(Record(2).ID, nElm);
    EXPECT_EQ(Record(2).Fuzziness, 0.25f);
    EXPECT_FALSE(Record(2).Pixels.empty()) << "the image read from the pasted file";
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"paste mask"});

    // Oak removed in the dialog, then pasted to new: Oak again, a new id.
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(0);
    // Removes the original while its copy is still on the pane's clipboard; OK closes the dialog
    // and applies the removal.
    RunDialog([](CAssetAddRemoveDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Masks");
        dialog.findChild<QListWidget*>("m_pwList")->item(0)->setSelected(true);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_pwRemove"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("okButton"), Qt::LeftButton);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"Oak Copy", "Oak Copy 2"}));
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"masks change"});
    Choose("Paste to new mask");
    ASSERT_EQ(Assets().GetMasks().size(), 3u);
    // With the original gone the name is free again, so no "Copy" is added.
    EXPECT_EQ(Record(2).Name, "Oak");
    // The name returns but the ID does not, so the pasted mask is a new one and not the removed
    // one restored.
    EXPECT_NE(Record(2).ID, nOak);
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 2);
}

// Takes one mask through a refused name, a missing file, browsing and a reload. Each stage starts
// from the state the one before it left behind.
TEST_F(AssetMaskPaneTest, FileNamesRefusedMissingOrUnreadable)
{
    AddMask("Oak", 2);
    Bind(&m_model);
    ShowPane();
    SMaskAsset& record = Record(0);
    // Copied, because the record's own name is replaced further down and this path is needed to
    // browse back.
    const std::string strStored = record.FileName;
    QLineEdit* pField = Child<QLineEdit>("m_pwFilename");
    // Discards what binding and showing the pane recorded, so the counts below belong to the
    // edits.
    m_app.ClearRecords();

    // A byte outside 32 to 126: refused with the check's error, put back.
    pField->setFocus();
    pField->setText(QString::fromLatin1("bad\x01.tga"));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(record.FileName, strStored);
    EXPECT_EQ(pField->text().toStdString(), strStored);
    // The message quotes the name with the offending byte and must appear once, not again when the
    // field is put back.
    EXPECT_EQ(m_app.CountConsole("<error>Filename [bad\x01.tga] contains invalid characters"), 1u);
    EXPECT_TRUE(TakeUndo().empty());

    // A missing file: the mask stays, by name, and samples 0.
    pField->setText(QString::fromStdString(Path("missing.tga")));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(record.FileName, Path("missing.tga"));
    // Loading another file changes the file name only; the mask does not become "missing".
    EXPECT_EQ(record.Name, "Oak");
    EXPECT_TRUE(record.Pixels.empty());
    // Without an image the mask gives 0 instead of failing.
    EXPECT_EQ(Assets().SampleMask(record, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"load mask"});

    // Browse back to the ramp, then reload: pixels again, no step.
    m_dialogs.m_strOne = strStored;
    // The chosen path goes the same way as a typed one, which is why it records the same "load
    // mask" step.
    QTest::mouseClick(Child<QPushButton>("m_pwBrowse"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Mask");
    // In the folder of the file shown until then, plain images only.
    EXPECT_EQ(m_dialogs.m_strStart, GetPath(Path("missing.tga"), "/\\"));
    EXPECT_EQ(m_dialogs.m_strFilter, ZelImageFileFilter());
    EXPECT_FALSE(record.Pixels.empty());
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"load mask"});
    // The image is loaded at this point, so it is dropped first; otherwise a reload that did
    // nothing would pass as well.
    record.ReleasePixels();
    QTest::mouseClick(Child<QPushButton>("m_pwReload"), Qt::LeftButton);
    EXPECT_FALSE(record.Pixels.empty());
    // A reload changes no setting of the mask, so there is nothing to undo.
    EXPECT_TRUE(TakeUndo().empty());
}

} // namespace
