// The colour-set pane through real widgets under the test display: the
// colour dialog is the recording host's, which delivers colours to the slot
// the pane named; undo steps and requests come from the recording host.

#include "AssetPaneTestSupport.h"
#include "CColorButton.h"
#include "CDoubleSpinBox.h"
#include "RecordingEditorHost.h"
#include "ScreenshotBaseline.h"
#include "assetpanes/ui/CAssetColorSetPane.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assets/CAssets.h"
#include "gl/GlewLoader.h"
#include "model/TreeModel.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Gives each test an empty list of colour sets, so the first set it adds is Record(0). The usual
// order is AddColorSet, Bind, ShowPane and then ClearRecords, so that later checks see only what
// the edits under test recorded. Changes made directly through Record or Assets reach the controls
// at the next Bind or Refresh.
class AssetColorSetPaneTest : public AssetPaneFixture<CAssetColorSetPane>
{
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called by hand before the
        // loop empties the list.
        AssetPaneFixture::SetUp();
        // A new model starts with colour sets of its own.
        while (!Assets().GetColorSets().empty())
            Assets().RemoveColorSet(0);
    }

    // Looks the record up by its place in the list, not by its ID, and dereferences the result
    // unchecked, so n must be below the number of sets.
    SColorSetAsset& Record(size_t n) { return *Assets().GetColorSetAt(n); }
    // A colour set with every field apart from the defaults.
    int AddColorSet(const char* pName)
    {
        // The value that CAssets::AddColorSet returns is used as a list position, while this
        // helper returns the record's ID. The two must not be mixed up.
        SColorSetAsset& record = Record(Assets().AddColorSet(pName, -1));
        // Packed colours hold alpha in the top byte, then blue, green and red: 0xFF3060A0 is red
        // 160, green 96, blue 48. Diffuse and ambient differ on purpose, so a test can tell which
        // of them the ambient swatch shows.
        record.Diffuse = 0xFF3060A0u;
        record.ActualAmbient = 0xFF102030u;
        record.LinkedAmbient = false;
        record.Specular = 0xFF808080u;
        record.Transmission = 0xFF00A000u;
        record.UseSpecular = true;
        record.UseTransmission = false;
        record.Shininess = 64.0f;
        record.LightScalar = 1.0f;
        record.Contrast = 0.25f;
        record.TransmissionViewDependence = 0.5f;
        record.TransmissionShadowLightness = 0.5f;
        record.DiffuseAlphaScalar = 1.0f;
        record.Culling = 0;
        return record.ID;
    }
    void ShowPane() { AssetPaneFixture::ShowPane(330, 460); }
    // Every edit: batches rebuilt at the next frame, one redraw asked, no
    // recompute, no list or property-bar refresh.
    void ExpectEditEpilogue(const char* pWhat)
    {
        // The redraw check is a lower bound, so several edits may come before it. The other counts
        // must be exactly zero, and one stray refresh or recompute fails them.
        EXPECT_TRUE(m_model.GetDrawState().AreBatchesDirty()) << pWhat;
        EXPECT_GE(m_app.RedrawRequests(), 1) << pWhat;
        EXPECT_EQ(m_app.RecomputeRequests(), 0) << pWhat;
        EXPECT_TRUE(m_app.PropertyBarRefreshes().empty()) << pWhat;
        EXPECT_EQ(m_app.ViewUpdateRequests(), 0) << pWhat;
    }
    // Answers the "New Color Set" dialog with the text, or cancels it.
    void AnswerNameDialog(const QString& strText, bool bAccept, QString& strTitle)
    {
        // The click below opens a modal dialog and returns only once that has closed, so the
        // answer must be queued first and runs inside the dialog's own event loop. strTitle can be
        // captured by reference because this function is still waiting in the click when the
        // lambda writes to it.
        QTimer::singleShot(0, [&, strText, bAccept]() {
            auto* pDialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            // Title and label are joined with a bar so that one comparison covers both.
            strTitle = pDialog->windowTitle() + "|" + pDialog->labelText();
            pDialog->setTextValue(strText);
            bAccept ? pDialog->accept() : pDialog->reject();
        });
        QTest::mouseClick(Child<QPushButton>("m_pwAddSpecial"), Qt::LeftButton);
    }

    // A member of the fixture, so the lists of opened dialogs and detached slots start afresh for
    // each test.
    RecordingEditorHost m_host;
};

// Every control of the form: names, tooltips, ranges and form defaults, then
// the undo step each one's edit records, made with the mouse or the keys.
TEST_F(AssetColorSetPaneTest, EveryControlShowsItsSetUpAndRecordsItsStep)
{
    // The checks up to AddColorSet run before this test binds a model, so they read the form's own
    // texts and defaults, not the values of a record.
    EXPECT_EQ(m_pPane->objectName(), "AssetColorSetPane");
    EXPECT_EQ(m_pPane->windowTitle(), "Color Sets");
    EXPECT_FALSE(m_pPane->acceptDrops());
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo")->currentText(), "No color sets");
    const struct
    {
        const char* pName;
        const char* pTip;
    } header[] = {
        {"m_pwDrag", "Drag this color set and drop it on the model to change the color set of the associated "
                     "material."},
        {"m_pwNameCombo", "Select a color set to edit.\nColor sets are applied to materials.  Multiple materials can "
                          "use the same color set."},
        {"m_pwAddRemove", "Manage the color sets."},
        {"m_pwAddSpecial", "Add a named color set."},
        {"m_pwCopyPaste", "Copy/Paste menu."},
        {"m_pwDiffuse", "Diffuse color."},
        {"m_pwAmbient", "Ambient color."},
        {"m_pwSpecular", "Specular color (this color is multiplied by the specular map of the material using the "
                         "color set)."},
        {"m_pwTransmission", "Back side color (this is the color of scattered light as seen through the "
                             "geometry\nlooking towards the light source)."},
        {"m_pwUseSpecular", "Specular reflections."},
        {"m_pwUseTransmission", "Light transmission throught semitransparent surfaces (light scattering)."},
        {"m_pwCullingCombo", "Face culling."},
        {"label_Ambient", "Ambient color (with an option to lock it to diffuse)."},
        {"label_Culled_faces", "Face culling."},
    };
    for (const auto& c : header)
        EXPECT_EQ(Child<QWidget>(c.pName)->toolTip().toStdString(), c.pTip) << c.pName;
    EXPECT_EQ(Child<QToolButton>("m_pwAmbientLock")->size(), QSize(18, 20));
    EXPECT_TRUE(Child<QToolButton>("m_pwAmbientLock")->isCheckable());
    QComboBox* pCulling = Child<QComboBox>("m_pwCullingCombo");
    ASSERT_EQ(pCulling->count(), 3);
    // The three texts are joined to check their order in one go. The order matters because the
    // item's position is what the record stores: moving one down from None stores 1 in Culling.
    EXPECT_EQ(pCulling->itemText(0) + pCulling->itemText(1) + pCulling->itemText(2), "NoneBackFront");

    // The table is used twice: first against the unbound form, then for a drag on each box. pField
    // names the record member that the box edits, so one loop can check all of them.
    const struct
    {
        const char* pName;
        const char* pLabel;
        double dMaximum;
        double dFormDefault;
        const char* pUndo;
        const char* pTip;
        float SColorSetAsset::*pField;
    } numbers[] = {
        {"m_pwLightScalar", "label_Light_scalar", 100, 0.1, "light scalar change",
         "Multiplier applied to diffuse lighting.", &SColorSetAsset::LightScalar},
        {"m_pwContrast", "label_Contrast", 1, 0.1, "contrast change",
         "Back lighting effect used to improve contrast in ambiently lit areas.", &SColorSetAsset::Contrast},
        {"m_pwShininess", "label_Shininess", 1, 0.1, "shininess change",
         "Tunes the sharpness of the specular highlight.", &SColorSetAsset::Shininess},
        {"m_pwViewInfluence", "label_View_influence", 1, 0.75, "view influence change",
         "Influence of the direction of the observer on the scattering effect.",
         &SColorSetAsset::TransmissionViewDependence},
        {"m_pwShadowOffset", "label_Shadow_offset", 1, 0.5, "shadow offset change",
         "Lightens shadows on surfaces that transmit light.", &SColorSetAsset::TransmissionShadowLightness},
        {"m_pwAlphaScalar", "label_Alpha_scalar", 100, 0.1, "alpha scalar change",
         "Multiplies the value of the opacity map (diffuse alpha).", &SColorSetAsset::DiffuseAlphaScalar},
    };
    for (const auto& c : numbers)
    {
        auto* pBox = Child<CDoubleSpinBox>(c.pName);
        EXPECT_EQ(pBox->minimum(), 0.0) << c.pName;
        EXPECT_EQ(pBox->maximum(), c.dMaximum) << c.pName;
        EXPECT_EQ(pBox->singleStep(), 0.001) << c.pName;
        EXPECT_EQ(pBox->decimals(), 3) << c.pName;
        EXPECT_EQ(pBox->value(), c.dFormDefault) << c.pName;
        EXPECT_EQ(pBox->toolTip().toStdString(), c.pTip) << c.pName;
        EXPECT_EQ(Child<QLabel>(c.pLabel)->toolTip().toStdString(), c.pTip) << c.pLabel;
    }

    AddColorSet("Bark");
    // The helper leaves transmission off, which disables the controls in that group. It has to be
    // on before Bind, or the drags on View influence and Shadow offset and the click on the back
    // side swatch would not reach enabled controls.
    Record(0).UseTransmission = true;
    Bind(&m_model);
    ShowPane();
    // Drops whatever binding and showing recorded, so that each TakeUndo below returns only the
    // step of the edit just made.
    m_app.ClearRecords();
    // A drag of 0.1 up on each number field: one step at the press.
    for (const auto& c : numbers)
    {
        auto* pBox = Child<CDoubleSpinBox>(c.pName);
        const double dBefore = pBox->value();
        // The expected rise of 0.1 is 100 single steps of 0.001. The helper's values all lie at
        // least 0.1 below their maximum, so no drag is cut short by the range.
        DragNumberField(*pBox, 1, 100);
        EXPECT_NEAR(pBox->value(), dBefore + 0.1, 1e-6) << c.pName;
        const float fStored = Record(0).*c.pField;
        // Shininess is the one number stored on another scale than it is shown. The box goes from
        // 0.5 to 0.6, and the record must then hold 1 + 0.6 * 126 = 76.6.
        if (c.pField == &SColorSetAsset::Shininess)
            EXPECT_NEAR(fStored, CAssetColorSetPane::ShininessFromField(dBefore + 0.1), 1e-4) << c.pName;
        else
            EXPECT_NEAR(fStored, dBefore + 0.1, 1e-6) << c.pName;
        EXPECT_EQ(TakeUndo(), std::vector<std::string>{c.pUndo}) << c.pName;
    }

    // The swatches: a click opens the dialog, its first colour records.
    const char* const swatches[][3] = {{"m_pwDiffuse", "Bark:Diffuse", "diffuse change"},
                                       {"m_pwAmbient", "Bark:Ambient", "ambient change"},
                                       {"m_pwSpecular", "Bark:Specular", "specular change"},
                                       {"m_pwTransmission", "Bark:Transmission", "transmission change"}};
    for (const auto& c : swatches)
    {
        QTest::mouseClick(Child<QPushButton>(c[0]), Qt::LeftButton);
        ASSERT_FALSE(m_host.m_vColorDialogs.empty());
        EXPECT_EQ(m_host.m_vColorDialogs.back().m_strTitle.toStdString(), c[1]);
        // The dialog has to open with the colour the swatch shows at that moment.
        EXPECT_EQ(m_host.m_vColorDialogs.back().m_cColor, Child<CColorButton>(c[0])->GetColor()) << c[0];
        m_host.SendColor(QColor(10, 20, 30));
        EXPECT_EQ(Child<CColorButton>(c[0])->GetPackedColor(), 0xFF1E140Au) << c[0];
        EXPECT_EQ(TakeUndo(), std::vector<std::string>{c[2]}) << c[0];
    }
    EXPECT_EQ(Record(0).Diffuse, 0xFF1E140Au);
    // The ambient colour is written because the helper's record has the lock off. The swatch also
    // has to be tried before the lock is clicked below, since locking disables it.
    EXPECT_EQ(Record(0).ActualAmbient, 0xFF1E140Au);
    EXPECT_EQ(Record(0).Specular, 0xFF1E140Au);
    EXPECT_EQ(Record(0).Transmission, 0xFF1E140Au);

    QTest::mouseClick(Child<QToolButton>("m_pwAmbientLock"), Qt::LeftButton);
    EXPECT_TRUE(Record(0).LinkedAmbient);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"linked ambient change"});
    // Both groups are on at this point, so unchecking them is a real change. QGroupBox signals a
    // toggle made by code just as it does one made by the user.
    Child<QGroupBox>("m_pwUseSpecular")->setChecked(false);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"use specular change"});
    Child<QGroupBox>("m_pwUseTransmission")->setChecked(false);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"use transmission change"});
    pCulling->setFocus();
    QTest::keyClick(pCulling, Qt::Key_Down);
    EXPECT_EQ(Record(0).Culling, 1);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"culled faces change"});
    // An index set by code must reach the record as the key press did.
    pCulling->setCurrentIndex(0);
    EXPECT_EQ(Record(0).Culling, 0);
    ExpectEditEpilogue("culling");
}

TEST_F(AssetColorSetPaneTest, ShininessConvertsBothWays)
{
    // The field's range 0 to 1 maps linearly onto 1 to 127, so 0.1 gives 1 + 0.1 * 126 = 13.6. The
    // last two rows lie outside the range and are clamped to its ends.
    const struct
    {
        double dField;
        float fStored;
    } toRecord[] = {{0.0, 1.0f}, {0.1, 13.6f}, {1.0, 127.0f}, {0.5, 64.0f}, {-1.0, 1.0f}, {2.0, 127.0f}};
    for (const auto& c : toRecord)
        EXPECT_NEAR(CAssetColorSetPane::ShininessFromField(c.dField), c.fStored, 1e-5f) << c.dField;

    AddColorSet("Bark");
    Bind(&m_model);
    auto* pBox = Child<CDoubleSpinBox>("m_pwShininess");
    // The way back is (stored - 1) / 126, so 64 shows as 63 / 126 = 0.5.
    const struct
    {
        float fStored;
        double dShown;
    } shown[] = {{64.0f, 0.5}, {1.0f, 0.0}, {127.0f, 1.0}};
    for (const auto& c : shown)
    {
        Record(0).Shininess = c.fStored;
        // The record was changed behind the pane's back, and Refresh makes the box read it again.
        // The pane has not been shown yet, so this must work without a visible window.
        m_pPane->Refresh();
        EXPECT_NEAR(pBox->value(), c.dShown, 1e-9) << c.fStored;
    }
    // A typed 0.1 stores 13.6.
    ShowPane();
    pBox->setFocus();
    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    pBox->selectAll();
    QTest::keyClicks(pBox, "0.1");
    QTest::keyClick(pBox, Qt::Key_Return);
    EXPECT_NEAR(Record(0).Shininess, 13.6f, 1e-5f);
    // This is the test's first look at the undo steps, so it also shows that the refreshes above
    // recorded none and that three typed characters count as one edit.
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"shininess change"});
}

TEST_F(AssetColorSetPaneTest, OneDialogOpeningOneStepAPasteOneADropNone)
{
    AddColorSet("Bark");
    Bind(&m_model);
    ShowPane();
    m_app.ClearRecords();
    auto* pDiffuse = Child<CColorButton>("m_pwDiffuse");
    QTest::mouseClick(pDiffuse, Qt::LeftButton);
    ASSERT_EQ(m_host.m_vColorDialogs.size(), 1u);
    EXPECT_EQ(m_host.m_vColorDialogs[0].m_strTitle, "Bark:Diffuse");
    // The leading 1 is what Qt's SLOT macro puts in front of a signature. The host needs this text
    // to deliver colours to the right slot.
    EXPECT_EQ(m_host.m_vColorDialogs[0].m_strSlot, "1DiffuseChanged(QColor)");
    for (int i = 0; i < 10; ++i)
        m_host.SendColor(QColor(20 * i, 0, 0));
    // Each colour overwrites the one before, so the last remains: red 20 * 9 = 180, which is 0xB4
    // in the lowest byte. The ten colours came from one opening of the dialog and so share one
    // undo step.
    EXPECT_EQ(Record(0).Diffuse, 0xFF0000B4u);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"diffuse change"});

    // A colour dropped on a swatch after the dialog changed one: no step.
    QMimeData data;
    data.setColorData(QColor(0, 255, 0));
    // Enter and drop are sent straight to the swatch in the order of a real drag, without moving
    // the pointer.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pDiffuse, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pDiffuse, &drop);
    EXPECT_EQ(Record(0).Diffuse, 0xFF00FF00u);
    ExpectEditEpilogue("drop");
    EXPECT_TRUE(TakeUndo().empty());

    // A paste through the swatch's menu: one step.
    QMenu* pMenu = pDiffuse->CreateContextMenu();
    // Action 0 copies the swatch's colour and action 1 pastes it, so the green dropped on Diffuse
    // ends up in Specular. The caller owns each menu and deletes it after use.
    pMenu->actions().at(0)->trigger();
    delete pMenu;
    auto* pSpecular = Child<CColorButton>("m_pwSpecular");
    pMenu = pSpecular->CreateContextMenu();
    pMenu->actions().at(1)->trigger();
    delete pMenu;
    EXPECT_EQ(Record(0).Specular, 0xFF00FF00u);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"specular change"});
}

TEST_F(AssetColorSetPaneTest, AddByNameAndDetachOnEveryChangeOfTheShownSet)
{
    Bind(&m_model);
    QString strAsked;
    // An accepted empty name must add nothing, and neither must a proper name that is cancelled.
    // The checks after the second call cover both, for the list and for the undo steps.
    AnswerNameDialog("", true, strAsked);
    EXPECT_EQ(strAsked, "New Color Set|Enter name of the new color set");
    AnswerNameDialog("Leaves", false, strAsked);
    EXPECT_TRUE(Assets().GetColorSets().empty());
    EXPECT_TRUE(TakeUndo().empty());
    AnswerNameDialog("Bark", true, strAsked);
    AnswerNameDialog("Leaves", true, strAsked);
    ASSERT_EQ(Assets().GetColorSets().size(), 2u);
    EXPECT_EQ(Record(1).Name, "Leaves");
    // Adding a set also selects it, so the second one is shown at index 1.
    EXPECT_EQ(m_pPane->GetCurrentIndex(), 1);
    EXPECT_EQ(TakeUndo(), (std::vector<std::string>{"add color set", "add color set"}));

    // Every change of the shown set must detach all four colour slots, so that a colour dialog
    // opened for one set cannot go on writing into another. The comparisons below also depend on
    // this order.
    const std::vector<std::string> all = {"1DiffuseChanged(QColor)", "1AmbientChanged(QColor)",
                                          "1SpecularChanged(QColor)", "1TransmissionChanged(QColor)"};
    // Returns the slots detached since the last call and empties the list, so each check sees only
    // its own action. The receiver must be this pane each time.
    auto detached = [&]() {
        std::vector<std::string> names;
        for (const auto& [pReceiver, strSlot] : m_host.m_vDetached)
        {
            EXPECT_EQ(pReceiver, m_pPane.get());
            names.push_back(strSlot);
        }
        m_host.m_vDetached.clear();
        return names;
    };
    // Throws away what the two additions above detached.
    detached();
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(0);
    EXPECT_EQ(detached(), all) << "another colour set";
    // The combo box already stands at index 0 and signals no change, so nothing may be detached.
    Child<QComboBox>("m_pwNameCombo")->setCurrentIndex(0);
    EXPECT_TRUE(detached().empty()) << "the same one again";
    Bind(&m_model);
    EXPECT_EQ(detached(), all) << "rebinding";
    // The higher index goes first, so that index 0 still names the remaining set. Both removals
    // bypass the pane, which learns of them only in Refresh.
    Assets().RemoveColorSet(1);
    Assets().RemoveColorSet(0);
    m_pPane->Refresh();
    EXPECT_EQ(detached(), all) << "a refresh that finds none";
    EXPECT_EQ(Child<QComboBox>("m_pwNameCombo")->currentText(), "No color sets");
}

TEST_F(AssetColorSetPaneTest, LockFollowsDiffuseAndKeepsTheAmbient)
{
    AddColorSet("Bark");
    Bind(&m_model);
    ShowPane();
    auto* pAmbient = Child<CColorButton>("m_pwAmbient");
    auto* pLock = Child<QToolButton>("m_pwAmbientLock");
    // The dialog on the specular swatch goes on through the lock.
    QTest::mouseClick(Child<QPushButton>("m_pwSpecular"), Qt::LeftButton);
    m_app.ClearRecords();
    // Emptied after the specular dialog has opened, so the list will hold only what the lock
    // itself detaches.
    m_host.m_vDetached.clear();
    QTest::mouseClick(pLock, Qt::LeftButton);
    EXPECT_FALSE(pAmbient->isEnabled());
    // The locked swatch shows the diffuse colour, although the record still holds its own ambient.
    EXPECT_EQ(pAmbient->GetPackedColor(), 0xFF3060A0u);
    // Only the ambient slot may be detached, because only that swatch stops taking colours. The
    // specular dialog must still reach its record, as the colour sent next proves.
    ASSERT_EQ(m_host.m_vDetached.size(), 1u);
    EXPECT_EQ(m_host.m_vDetached[0].second, "1AmbientChanged(QColor)");
    m_host.SendColor(QColor(1, 2, 3));
    EXPECT_EQ(Record(0).Specular, 0xFF030201u);

    // Diffuse edits show in the locked swatch at once.
    QTest::mouseClick(Child<QPushButton>("m_pwDiffuse"), Qt::LeftButton);
    m_host.SendColor(QColor(200, 100, 50));
    EXPECT_EQ(pAmbient->GetColor(), QColor(200, 100, 50));
    // The new diffuse colour is only shown in the ambient swatch, never written to ActualAmbient.
    // That is why unlocking below can bring 0xFF102030 back.
    EXPECT_EQ(Record(0).ActualAmbient, 0xFF102030u);
    // Discards the steps of the lock, specular and diffuse edits, so that only the unlocking is
    // left to check.
    m_app.ClearRecords();
    QTest::mouseClick(pLock, Qt::LeftButton);
    EXPECT_FALSE(Record(0).LinkedAmbient);
    EXPECT_TRUE(pAmbient->isEnabled());
    EXPECT_EQ(pAmbient->GetPackedColor(), 0xFF102030u);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"linked ambient change"});

    // A refresh of a locked set shows the same.
    Record(0).LinkedAmbient = true;
    // This time the lock comes from the record and not from a click, so Refresh alone has to
    // disable the swatch, check the button and show the diffuse colour.
    m_pPane->Refresh();
    EXPECT_FALSE(pAmbient->isEnabled());
    EXPECT_TRUE(pLock->isChecked());
    EXPECT_EQ(pAmbient->GetColor(), QColor(200, 100, 50));
}

TEST_F(AssetColorSetPaneTest, GroupsDisableTheirControlsAndKeepTheirValues)
{
    AddColorSet("Bark");
    Bind(&m_model);
    ShowPane();
    auto* pSpecularGroup = Child<QGroupBox>("m_pwUseSpecular");
    EXPECT_TRUE(Child<QWidget>("m_pwSpecular")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("m_pwViewInfluence")->isEnabled()) << "transmission is off";
    // Cleared before the key press, so the one step expected at the end belongs to the check box.
    m_app.ClearRecords();
    // The group's check box, from the keyboard.
    QTest::keyClick(pSpecularGroup, Qt::Key_Space);
    EXPECT_FALSE(pSpecularGroup->isChecked());
    EXPECT_FALSE(Child<QWidget>("m_pwSpecular")->isEnabled());
    EXPECT_FALSE(Child<QWidget>("m_pwShininess")->isEnabled());
    EXPECT_FALSE(Record(0).UseSpecular);
    // Transmission was off from the start. It is checked so that a toggle written to the wrong
    // flag would be noticed.
    EXPECT_FALSE(Record(0).UseTransmission);
    // Switching the group off disables its controls but leaves their values in the record, so they
    // are still there when it is switched on again.
    EXPECT_EQ(Record(0).Specular, 0xFF808080u);
    EXPECT_EQ(Record(0).Shininess, 64.0f);
    EXPECT_EQ(TakeUndo(), std::vector<std::string>{"use specular change"});
}

TEST_F(AssetColorSetPaneTest, NonFiniteNumbersAreRefused)
{
    AddColorSet("Bark");
    Bind(&m_model);
    ShowPane();
    m_app.ClearRecords();
    auto* pBox = Child<CDoubleSpinBox>("m_pwLightScalar");
    // The keys go to the line edit inside the spin box, which is the widget that holds the text.
    auto* pEdit = pBox->findChild<QLineEdit*>();
    ASSERT_NE(pEdit, nullptr);
    for (const char* pText : {"inf", "nan", "-inf"})
    {
        pBox->setFocus();
        pBox->selectAll();
        // As a paste arrives: the whole text at once.
        QTest::keyClicks(pEdit, QString::fromLatin1(pText));
        QTest::keyClick(pBox, Qt::Key_Return);
        // The record must still hold the helper's 1.0 after each text, and the box must fall back
        // to a finite number as well.
        EXPECT_EQ(Record(0).LightScalar, 1.0f) << pText;
        EXPECT_TRUE(std::isfinite(pBox->value())) << pText;
    }
}

// The pane's preview of a fixture colour set at 128 x 128, against
// tests/data/assetpanes; rewrite it after a deliberate change of its look with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*ColorSetPreviewBaseline*'
TEST_F(AssetColorSetPaneTest, ColorSetPreviewBaseline)
{
    // Filled in by hand and not by the helper, so that changes to the helper's values leave the
    // baseline picture alone.
    SColorSetAsset& record = Record(Assets().AddColorSet("Fixture", -1));
    record.Diffuse = 0xFF2090E0u;
    record.LinkedAmbient = true;
    record.LightScalar = 1.0f;
    record.DiffuseAlphaScalar = 1.0f;
    record.Contrast = 0.5f;
    record.UseSpecular = true;
    record.Specular = 0xFFFFFFFFu;
    record.Shininess = 30.0f;
    Bind(&m_model);
    // Puts the pointer at a fixed place before the pane appears, so hover effects do not depend on
    // where it was left.
    QCursor::setPos(QPoint(5, 1015));
    ShowPane();
    // Lets the event loop run, so that the pane and its preview are really shown. The second wait
    // below does the same for the new size.
    QTest::qWait(50);
    auto* pPreview = Child<COpenGLPreview>("m_pwPreview");
    ASSERT_NE(pPreview, nullptr);
    pPreview->setFixedSize(128, 128);
    QTest::qWait(50);
    // GLEW looks up its functions for the current context, and the shaders are loaded into it as
    // well, so the context must be current until doneCurrent. GLEW has to come before the
    // renderers and resources, which call GL.
    pPreview->makeCurrent();
    std::string strError;
    ASSERT_TRUE(LoadGlewOnCurrentContext(strError)) << strError;
    InstallModelerGlRenderers();
    // The shaders lie in app_data here, one folder above any folder of it.
    const std::string strAppDirectory = m_app.m_strAppDirectory;
    // The directory is changed only while the resources load and then put back, so nothing later
    // in the test sees the altered path.
    m_app.m_strAppDirectory = strAppDirectory + "/../app_data/Asset Bars";
    m_model.LoadDisplayResources();
    m_app.m_strAppDirectory = strAppDirectory;
    pPreview->doneCurrent();
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError();
    // An edit repaints the preview with the new colour at once.
    QTest::mouseClick(Child<QPushButton>("m_pwDiffuse"), Qt::LeftButton);
    m_host.SendColor(QColor(224, 128, 48));
    const QImage image = pPreview->grabFramebuffer();
    // The framebuffer is measured in device pixels: at a ratio of 2 the grabbed picture is 256 x
    // 256.
    ASSERT_EQ(image.size(), QSize(128, 128) * pPreview->devicePixelRatio());
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // The colour sent has red 224 and blue 48, a difference of 176. Asking for more than 60 leaves
    // room for the lighting to change the shade at the centre.
    EXPECT_GT(centre.red(), centre.blue() + 60) << "the sphere takes the new orange, not the old blue";
    ExpectMatchesBaseline(image, "assetpanes", "color_set_pane_preview");
    // The preview lets go of the model here, before the fixture takes either of them down.
    pPreview->SetTreeModel(nullptr);
}

} // namespace
