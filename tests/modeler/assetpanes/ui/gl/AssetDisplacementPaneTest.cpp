// The displacement pane and the add/remove dialog through real widgets under
// the test display; file dialogs answered by a scripted chooser, undo steps
// read from the recording host.

#include "AssetPaneTestSupport.h"
#include "CDoubleSpinBox.h"
#include "ScreenshotBaseline.h"
#include "ZelFileNames.h"
#include "ZelImage.h"
#include "assetpanes/ui/CAssetAddRemoveDialog.h"
#include "assetpanes/ui/CAssetDisplacementPane.h"
#include "assets/CAssets.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Drives the displacement pane by clicking, typing, dropping and choosing menu entries, then
// checks the records in the bound model's library, the pane's current index and the undo labels.
// Most tests fill the library first and then call Bind, so the pane starts on the first record.
// The labels are consumed by TakeUndo, so each check sees only what happened since the previous
// one. Images and invented paths live in a temporary folder per test, and m_dialogs supplies the
// answers that a user would give in a file dialog.
class AssetDisplacementPaneTest : public AssetPaneFixture<CAssetDisplacementPane>
{
protected:
    // The base fixture is set up first. An unusable temporary folder ends the set-up through
    // ASSERT_TRUE, and the test body is then skipped instead of failing on every file it writes.
    void SetUp() override
    {
        AssetPaneFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        FileDialogs::Install(&m_dialogs);
    }
    // m_dialogs is a member and dies with the fixture, so it is uninstalled first, in the reverse
    // order of SetUp. Otherwise the next file dialog could reach a destroyed object.
    void TearDown() override
    {
        FileDialogs::Install(nullptr);
        AssetPaneFixture::TearDown();
    }

    // Only builds the path and creates nothing, so a name no test has written, such as
    // "missing.tga", stands for a file that does not exist.
    std::string Path(const char* pName) const { return QDir(m_dir.path()).filePath(pName).toStdString(); }
    // Adds a displacement reading an existing ramp image.
    int AddDisplacement(const char* pName)
    {
        // The returned number is a position in the list, good for GetDisplacementAt. The helper
        // hands back record.ID instead, because the ID still finds the record after rows are moved
        // or removed.
        const unsigned n = Assets().AddDisplacement(pName, -1);
        SRoughnessAsset& record = *Assets().GetDisplacementAt(n);
        record.FileName = Path("ramp.tga");
        // The file has to exist before the load below, which reads it through record.FileName.
        WriteRampTga(record.FileName);
        CAssets::LoadDisplacementImage(record);
        return record.ID;
    }
    // Actions are addressed by their place in the menu, so reordering the menu changes what the
    // index checks mean. at() needs an index inside the list; the tests use 0 to 3.
    QAction* Action(int nData) const { return Child<QToolButton>("m_pwCopyPaste")->actions().at(nData); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SRoughnessAsset& record : Assets().GetDisplacements())
            names.push_back(record.Name);
        return names;
    }
    static void Drop(QWidget& target, const QStringList& files, bool& bAccepted)
    {
        bAccepted = DropFiles(target, files);
    }

    QTemporaryDir m_dir;
    ScriptedPaneFileDialogs m_dialogs;
};

// Separates two empty states that show the same combo text: with no model the whole content is
// disabled, while a model without displacements keeps it enabled and switches off single controls.
TEST_F(AssetDisplacementPaneTest, UnboundEmptyAndClipboardStates)
{
    QComboBox* pCombo = Child<QComboBox>("m_pwNameCombo");
    EXPECT_FALSE(Child<QWidget>("dockWidgetContents")->isEnabled());
    EXPECT_EQ(pCombo->currentText(), "No displacements");
    EXPECT_EQ(m_pPane->objectName(), "AssetDisplacementPane");
    EXPECT_EQ(m_pPane->windowTitle(), "Displacements");

    Bind(&m_model);
    ASSERT_TRUE(Assets().GetDisplacements().empty());
    EXPECT_TRUE(Child<QWidget>("dockWidgetContents")->isEnabled());
    EXPECT_EQ(pCombo->currentText(), "No displacements");
    // These three can lead to a first displacement, so they stay usable while the list is empty.
    for (const char* pName : {"m_pwAddRemove", "m_pwAddSpecial", "m_pwCopyPaste"})
        EXPECT_TRUE(Child<QWidget>(pName)->isEnabled()) << pName;
    // These act on a current record, and there is none yet.
    for (const char* pName : {"m_pwDrag", "m_pwNameCombo", "m_pwFilename", "m_pwBrowse", "m_pwReload", "m_pwChannel",
                              "m_pwSmoothing"})
        EXPECT_FALSE(Child<QWidget>(pName)->isEnabled()) << pName;
    // Nothing to copy and nothing copied yet, so all four menu entries are off.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Action(i)->isEnabled()) << i;

    // A copy made in another model: only "Paste to new" here.
    CTreeModel other;
    // The copy is held by the pane and not by the model, so it survives the switch back to
    // m_model. That switch also takes the pane off the local model before it is destroyed at the
    // end of the test.
    other.GetAssets().AddDisplacement("Bark", -1);
    Bind(&other);
    Choose("Copy displacement");
    Bind(&m_model);
    EXPECT_FALSE(Action(0)->isEnabled());
    EXPECT_FALSE(Action(1)->isEnabled());
    EXPECT_FALSE(Action(2)->isEnabled());
    EXPECT_TRUE(Action(3)->isEnabled());
    // Neither copying nor binding another model counts as an edit.
    EXPECT_TRUE(TakeUndo().empty());
}

// Uses the dialog alone, without pane or library: its entries and flags are plain lists that are
// filled before it is shown and read back after each click.
TEST_F(AssetDisplacementPaneTest, DialogCountsNamesMovesAndKeepsInUseRows)
{
    CAssetAddRemoveDialog dialog(nullptr);
    dialog.Setup(true, "Mask", "Masks");
    dialog.Entries() = {{"A", 1}, {"B", 2}, {"C", 3}};
    // Matched to Entries by position. A 0 marks the row that Remove must keep, here B, and a 1
    // marks a row that may go.
    dialog.InUseFlags() = {1, 0, 1};
    dialog.show();
    auto* pList = dialog.findChild<QListWidget*>("m_pwList");
    auto click = [&](const char* pName) { QTest::mouseClick(dialog.findChild<QAbstractButton*>(pName), Qt::LeftButton); };
    // Clears first, so the selection is exactly the given rows. Every row must exist, because
    // item() returns null outside the list.
    auto select = [&](std::initializer_list<int> rows) {
        pList->clearSelection();
        for (int nRow : rows)
            pList->item(nRow)->setSelected(true);
    };
    // A set, so the comparison does not depend on the order in which the list reports its selected
    // items.
    auto selectedRows = [&]() {
        std::set<int> rows;
        for (QListWidgetItem* pItem : pList->selectedItems())
            rows.insert(pList->row(pItem));
        return rows;
    };
    auto entryNames = [&]() {
        std::vector<std::string> names;
        for (const auto& entry : dialog.Entries())
            names.push_back(entry.first);
        return names;
    };
    // Nothing is selected yet, so there is nothing to remove.
    EXPECT_FALSE(dialog.findChild<QWidget*>("m_pwRemove")->isEnabled());

    click("m_pwAdd");
    // Three rows exist, so the new one is number 4. Its id of -1 tells it apart from the rows that
    // already carry an id, here 1 to 3.
    EXPECT_EQ(dialog.Entries().back(), (std::pair<std::string, int>("Mask 4", -1)));
    // Remove skips the in-use row B.
    select({1, 3});
    click("m_pwRemove");
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"A", "B", "C"}));
    click("m_pwAdd");
    // Three rows are left again, yet the name is not "Mask 4": the number of a removed row is not
    // handed out a second time.
    EXPECT_EQ(entryNames().back(), "Mask 5");

    // A is already at the top and cannot move, while B at row 1 goes up past it. Only the row that
    // moved stays selected, hence {0}.
    select({0, 1});
    click("m_pwMoveUp");
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"B", "A", "C", "Mask 5"}));
    EXPECT_EQ(selectedRows(), (std::set<int>{0}));
    // From B, A, C both rows can move: A goes to 0, then C to 1, and B ends below them. Both stay
    // selected at their new places.
    select({1, 2});
    click("m_pwMoveUp");
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"A", "C", "B", "Mask 5"}));
    EXPECT_EQ(selectedRows(), (std::set<int>{0, 1}));
    // The mirror case at the bottom: "Mask 5" in the last row cannot go down, B at row 2 passes
    // it, and only B remains selected at row 3.
    select({2, 3});
    click("m_pwMoveDown");
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"A", "C", "Mask 5", "B"}));
    EXPECT_EQ(selectedRows(), (std::set<int>{3}));
    // The in-use flag moved with its entry.
    EXPECT_EQ(dialog.InUseFlags(), (std::vector<int>{1, 1, 1, 0}));
    dialog.reject();

    // A list already holding "Mask 4".
    CAssetAddRemoveDialog second(nullptr);
    second.Setup(false, "Mask", "Masks");
    second.Entries() = {{"A", 1}, {"Mask 4", 2}, {"C", 3}};
    second.show();
    QTest::mouseClick(second.findChild<QAbstractButton*>("m_pwAdd"), Qt::LeftButton);
    // With three rows the next number would be 4, but that name is taken, so the dialog goes on to
    // 5.
    EXPECT_EQ(second.Entries().back().first, "Mask 5");
    // Setup was given false here, which hides the in-use text. The dialog has been shown, so the
    // text is hidden in its own right and not just because its parent is.
    EXPECT_FALSE(second.findChild<QWidget*>("m_pwInUseText")->isVisible());
    second.reject();
}

// Follows the dialog's result back into the library, where records are matched by ID and not by
// name, which lets two of them end up being called "C".
TEST_F(AssetDisplacementPaneTest, AcceptedDialogShapesTheLibraryInOneStep)
{
    const int nA = AddDisplacement("A");
    const int nB = AddDisplacement("B");
    const int nC = AddDisplacement("C");
    Bind(&m_model);
    // B is made current because its row shifts during the edit below, which shows whether the pane
    // follows the record.
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(1);
    ASSERT_EQ(m_pPane->GetCurrentIndex(), 1);

    // Cancel after edits changes nothing.
    RunDialog([](CAssetAddRemoveDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_pwAdd"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("cancelButton"), Qt::LeftButton);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(TakeUndo().empty());

    AssetLibrary::AssetList shown;
    // The list goes from A, B, C to B, C after the removal, then to B, C, new row, and after the
    // rename and the move to C, B, "C". The callback has to end with a button that closes the
    // dialog, here OK.
    RunDialog([&](CAssetAddRemoveDialog& dialog) {
        auto* pList = dialog.findChild<QListWidget*>("m_pwList");
        pList->item(0)->setSelected(true);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_pwRemove"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_pwAdd"), Qt::LeftButton);
        // The new row takes C's name; C moves above B.
        pList->item(2)->setText("C");
        pList->item(1)->setSelected(true);
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("m_pwMoveUp"), Qt::LeftButton);
        // Taken before OK, while the dialog is still at hand.
        shown = dialog.Entries();
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("okButton"), Qt::LeftButton);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "C"}));
    EXPECT_EQ(Assets().GetDisplacements()[0].ID, nC);
    EXPECT_EQ(Assets().GetDisplacements()[1].ID, nB);
    // The added row gets an ID of its own and does not inherit the one freed by A, so anything
    // still holding nA does not silently point at the new record.
    EXPECT_NE(Assets().GetDisplacements()[2].ID, nA);
    // B stays current at its new place.
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 1);
    // B dropped from row 1 to 0 when A was removed and returned to 1 when C moved above it.
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo")->currentText(), "B");
    // Removal, addition, rename and move are undone together, as one step on OK.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"displacements change"}));
}

// Covers the three paste commands: "new" adds a record, "into" keeps the target's name, and "over"
// pastes onto the target while its ID stays.
TEST_F(AssetDisplacementPaneTest, PasteNamesKeepIdsAndShareNoPixels)
{
    const int nBark = AddDisplacement("Bark");
    AddDisplacement("Bark Copy");
    const int nOther = AddDisplacement("Other");
    // Values set by hand serve as markers: finding them in another record proves that the settings
    // were pasted.
    Assets().GetDisplacementAt(0)->Channel = 2;
    Assets().GetDisplacementAt(0)->Smooth = 1.5f;
    Bind(&m_model);

    Choose("Copy displacement");
    // The clipboard carries the settings without the image. A pasted record gets its pixels from
    // the file its settings name, which is why ramp.tga must still exist at that time.
    EXPECT_TRUE(m_pPane->GetClipboard().Pixels.empty());
    EXPECT_TRUE(TakeUndo().empty());
    Choose("Paste to new displacement");
    ASSERT_EQ(Assets().GetDisplacements().size(), 4u);
    const SRoughnessAsset& pasted = Assets().GetDisplacements()[3];
    // "Bark" and "Bark Copy" are both taken, the second on purpose, so the name moves on to "Bark
    // Copy 2".
    EXPECT_EQ(pasted.Name, "Bark Copy 2");
    EXPECT_EQ(pasted.Channel, 2);
    EXPECT_FALSE(pasted.Pixels.empty());
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 3);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"paste displacement"}));

    // Pasting into "Other" brings the smoothing of 1.5 but leaves name and ID alone, so whatever
    // refers to the record by ID still finds it.
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(2);
    Choose("Paste into this displacement");
    EXPECT_EQ(Assets().GetDisplacements()[2].Name, "Other");
    EXPECT_EQ(Assets().GetDisplacements()[2].ID, nOther);
    EXPECT_EQ(Assets().GetDisplacements()[2].Smooth, 1.5f);

    // Here the target is the record that was copied. It keeps its own name and does not become
    // another "Bark Copy".
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(0);
    Choose("Paste over this displacement");
    EXPECT_EQ(Assets().GetDisplacements()[0].Name, "Bark");
    EXPECT_EQ(Assets().GetDisplacements()[0].ID, nBark);

    // Copied in one model, that model gone, pasted in another.
    {
        // Lives only in this block. The pane is unbound before the block ends, so the later paste
        // can draw on nothing but the clipboard and the file on disk.
        CTreeModel source;
        const unsigned n = source.GetAssets().AddDisplacement("Moss", -1);
        source.GetAssets().GetDisplacementAt(n)->FileName = Path("ramp.tga");
        CAssets::LoadDisplacementImage(*source.GetAssets().GetDisplacementAt(n));
        Bind(&source);
        Choose("Copy displacement");
        Bind(nullptr);
    }
    Bind(&m_model);
    Choose("Paste to new displacement");
    // No record in this model is called "Moss", so the name is taken over without a suffix.
    EXPECT_EQ(Assets().GetDisplacements().back().Name, "Moss");
    EXPECT_FALSE(Assets().GetDisplacements().back().Pixels.empty());
}

// Pins the byte layout, because whoever receives the drop decodes the same bytes with
// AssetDropRecord.
TEST_F(AssetDisplacementPaneTest, DragPayloadIsTwelveBytesUnderTheKindsType)
{
    // The caller owns the returned object; the unique_ptr frees it, as no drag takes it over here.
    std::unique_ptr<QMimeData> pData(CAssetPane::MakeDragData(AssetDropRecord::kMaterial, 3, 17));
    ASSERT_EQ(pData->formats(), QStringList{"KZ_Material"});
    const QByteArray bytes = pData->data("KZ_Material");
    // Three 32-bit integers, low byte first: 2 for the kind, 3 for the second argument, and 17,
    // which is 11 in hex, for the asset ID.
    EXPECT_EQ(bytes, QByteArray::fromHex("020000000300000011000000"));
    AssetDropRecord record;
    // One byte short must be refused, otherwise the last integer would be read past the end of the
    // data.
    EXPECT_FALSE(record.FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), 11));
    ASSERT_TRUE(record.FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), 12));
    EXPECT_EQ(record.m_nAssetId, 17);
}

// Compares the two ways of adding several files, dropping them and picking them in the dialog,
// including names already in use and a file without a readable image.
TEST_F(AssetDisplacementPaneTest, DropsAndAddSpecialAddOneStepOfFiles)
{
    Bind(&m_model);
    for (const char* pName : {"one.tga", "two.TGA"})
        WriteRampTga(Path(pName));
    const QStringList files = {QString::fromStdString(Path("one.tga")), QString::fromStdString(Path("two.TGA")),
                               QString::fromStdString(Path("broken.png"))};
    // The unnamed stream is closed at the end of this statement, so the content is on disk before
    // the drop reads it.
    std::ofstream(Path("broken.png")) << "not an image";
    bool bAccepted = false;
    // One unsuitable file refuses the whole drop, although the other one is a valid image.
    Drop(*m_pPane, {QString::fromStdString(Path("m.obj")), files[0]}, bAccepted);
    EXPECT_FALSE(bAccepted);
    // A name without an extension is accepted and adds a record, even though no such file was
    // written.
    Drop(*m_pPane, {QString::fromStdString(Path("b"))}, bAccepted);
    EXPECT_TRUE(bAccepted);
    ASSERT_EQ(Assets().GetDisplacements().size(), 1u);
    // The library is changed behind the pane's back here, so the pane is unbound first and bound
    // again afterwards. Clearing the records then drops the undo step of the trial drop.
    Bind(nullptr);
    Assets().RemoveDisplacement(0);
    Bind(&m_model);
    m_app.ClearRecords();

    Drop(*m_pPane, files, bAccepted);
    ASSERT_TRUE(bAccepted);
    // Names are the file names without folder and extension. The upper-case ".TGA" is accepted
    // like the lower-case one.
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two", "broken"}));
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 2);
    EXPECT_EQ(Assets().GetDisplacements()[2].FileName, Path("broken.png"));
    // An unreadable image does not cancel the addition: the record keeps its file name and has no
    // pixels.
    EXPECT_TRUE(Assets().GetDisplacements()[2].Pixels.empty());
    EXPECT_FALSE(Assets().GetDisplacements()[1].Pixels.empty());
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"add displacement"}));

    // The same three through the add button, and a refused name.
    m_dialogs.m_vMany = {files[0].toStdString(), std::string("/x/bad\x01name.png"), files[1].toStdString(),
                         files[2].toStdString()};
    QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Displacement");
    // Plain images only: a displacement map is never read from DDS.
    EXPECT_EQ(m_dialogs.m_strFilter, ZelImageFileFilter());
    // The refused name is skipped and the other three are still added. Their names are in use from
    // the drop, so each gets a number: "one" becomes "one 1".
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two", "broken", "one 1", "two 1", "broken 1"}));
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 5);
    EXPECT_EQ(m_app.CountConsole("<error>Filename [/x/bad\x01name.png] contains invalid characters"), 1u);
    // One push per added file, all in the one open step.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>(3, "add displacement")));
    // Cancelled: nothing.
    m_dialogs.m_vMany.clear();
    // An empty answer from the scripted chooser stands for a cancelled dialog, so the list stays
    // at the six records from before.
    QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
    EXPECT_EQ(Assets().GetDisplacements().size(), 6u);
    EXPECT_TRUE(TakeUndo().empty());
}

// Changes one value by dragging, by the arrow and by typing. Each way must apply the value to the
// record and leave exactly one undo step.
TEST_F(AssetDisplacementPaneTest, SmoothingFollowsTheNumberFieldProtocol)
{
    AddDisplacement("Bark");
    Bind(&m_model);
    auto* pBox = Child<CDoubleSpinBox>("m_pwSmoothing");
    // The drag puts the shared pointer on the box: there it rests over the
    // empty document area of any main window another test shows meanwhile.
    m_pPane->move(500, 300);
    m_pPane->resize(300, 400);
    m_pPane->show();
    // Focus and mouse handling need a window that is really on screen, so the test stops here if
    // it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
    const SRoughnessAsset& record = Assets().GetDisplacements()[0];

    // A drag from 0 to 2: twenty moves of 100 pixels up, 0.1 each.
    const QPoint centre = pBox->rect().center();
    // Builds the events by hand to control the held buttons. As Qt expects, a move names no button
    // of its own and reports the held one only in the button state.
    auto send = [&](QEvent::Type eType, QPoint point, Qt::MouseButtons buttons) {
        QMouseEvent event(eType, QPointF(point), QPointF(pBox->mapToGlobal(point)),
                          eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(pBox, &event);
    };
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    std::vector<float> applied;
    for (int i = 0; i < 20; ++i)
    {
        // Each move is sent to the same point, 100 pixels above the centre, and still counts in
        // full, because the box measures from its centre every time. At 0.001 per pixel that is
        // 0.1 per move, giving 1.0 after ten and 2.0 after twenty.
        send(QEvent::MouseMove, centre - QPoint(0, 100), Qt::LeftButton);
        // Read after each move to show that the record follows during the drag and not only on
        // release.
        applied.push_back(record.Smooth);
    }
    send(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    EXPECT_NEAR(applied.front(), 0.1f, 1e-4f);
    EXPECT_NEAR(applied[9], 1.0f, 1e-4f);
    EXPECT_NEAR(record.Smooth, 2.0f, 1e-4f);
    EXPECT_FALSE(record.Pixels.empty());
    // Twenty value changes, one undo step for the whole drag.
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"smoothing change"}));
    // Leaving the box after the drag adds nothing.
    Child<QLineEdit>("m_pwFilename")->setFocus();
    // Delivers the focus change. A spin box also finishes its edit on losing focus, and that must
    // not record the drag a second time.
    QApplication::processEvents();
    EXPECT_TRUE(TakeUndo().empty());

    // A click on the up arrow: one step of 0.001, applied.
    const QPoint arrow(pBox->width() - 5, 4);
    send(QEvent::MouseButtonPress, arrow, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, arrow, Qt::NoButton);
    // The tolerance is a tenth of the step, so an ignored click, leaving 2.0, would fail.
    EXPECT_NEAR(record.Smooth, 2.001f, 1e-4f);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"smoothing change"}));

    // A typed value with Enter: one step.
    pBox->setFocus();
    // Selecting everything makes the typed text replace the old number; otherwise the digits would
    // be inserted into it.
    pBox->selectAll();
    QTest::keyClicks(pBox, "0.5");
    QTest::keyClick(pBox, Qt::Key_Return);
    EXPECT_NEAR(record.Smooth, 0.5f, 1e-6f);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"smoothing change"}));
}

TEST_F(AssetDisplacementPaneTest, FilenameReloadsStoresOrPutsBack)
{
    AddDisplacement("Bark");
    Bind(&m_model);
    SRoughnessAsset& record = *Assets().GetDisplacementAt(0);
    // A copy, because record.FileName changes below and the old path is needed for comparing and
    // for browsing back.
    const std::string strStored = record.FileName;
    QLineEdit* pField = Child<QLineEdit>("m_pwFilename");
    m_pPane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));

    // Unchanged: a reload, no step.
    record.ReleasePixels();
    pField->setFocus();
    QTest::keyClick(pField, Qt::Key_Return);
    // The pixels were released just before, so finding some proves that Enter read the file again
    // although the text was unchanged.
    EXPECT_FALSE(record.Pixels.empty());
    EXPECT_TRUE(TakeUndo().empty());

    // A refused name: the stored one comes back.
    pField->setText(QString::fromLatin1("bad\x01.tga"));
    QTest::keyClick(pField, Qt::Key_Return);
    // Field and record are both checked: the bad text must neither stay visible nor reach the
    // record.
    EXPECT_EQ(pField->text().toStdString(), strStored);
    EXPECT_EQ(record.FileName, strStored);
    EXPECT_TRUE(TakeUndo().empty());

    // A new name that cannot be read: kept, without pixels.
    pField->setText(QString::fromStdString(Path("missing.tga")));
    QTest::keyClick(pField, Qt::Key_Return);
    // An unreadable file is still a real change of name, so it is stored and can be undone; only
    // the pixels are missing.
    EXPECT_EQ(record.FileName, Path("missing.tga"));
    EXPECT_TRUE(record.Pixels.empty());
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load displacement"}));

    // Browse: the chosen file through the field.
    m_dialogs.m_strOne = strStored;
    QTest::mouseClick(Child<QPushButton>("m_pwBrowse"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Displacement");
    // In the folder of the file shown until then.
    EXPECT_EQ(m_dialogs.m_strStart, GetPath(Path("missing.tga"), "/\\"));
    EXPECT_EQ(m_dialogs.m_strFilter, ZelImageFileFilter());
    EXPECT_EQ(record.FileName, strStored);
    EXPECT_FALSE(record.Pixels.empty());
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"load displacement"}));

    // Channel: one step, the image read again.
    Child<QComboBox>("m_pwChannel")->setCurrentIndex(4);
    // The combo index is stored as the channel number without conversion.
    EXPECT_EQ(record.Channel, 4);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"channel change"}));
}

} // namespace

namespace
{

// The pane showing a ramp displacement, against tests/data/assetpanes; after
// a deliberate change of its look rewrite it with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*PaneBaseline*'
TEST_F(AssetDisplacementPaneTest, PaneBaseline)
{
    // Name, ramp image and settings are the same on every run, so the picture depends only on how
    // the pane draws them.
    AddDisplacement("Bark");
    Bind(&m_model);
    // The folder of the temporary file differs per run: a fixed text.
    Child<QLineEdit>("m_pwFilename")->setText("maps/ramp.tga");
    // No hover look: the pane in a corner where no other test's window puts
    // the pointer, the pointer in another (number field drags move it).
    QCursor::setPos(QPoint(5, 1015));
    m_pPane->move(900, 540);
    // The size is fixed because the image is compared with a stored one, and another size would
    // give another layout.
    m_pPane->resize(320, 420);
    m_pPane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
    // Being exposed does not mean that everything is painted; the short wait lets pending layout
    // and paint events finish before the grab.
    QTest::qWait(100);
    const QImage image = m_pPane->grab().toImage();
    ExpectMatchesBaseline(image, "assetpanes", "displacement_pane");
}

} // namespace
