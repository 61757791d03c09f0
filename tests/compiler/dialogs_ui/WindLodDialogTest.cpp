// The wind-LOD dialog through its real widgets.

#include "DialogTestHelpers.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"

#include "dialogs/CWindLodDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

namespace
{

// Open builds a new dialog from a list with one wind level per LOD, and Levels reads the list back
// after the test has used the preset box or the slider.
class WindLodDialogTest : public EditorUiTest
{
protected:
    void Open(const std::vector<int32_t>& vLevels)
    {
        m_pDialog = std::make_unique<CWindLodDialog>();
        m_pDialog->SetWindLods(vLevels);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    // Starts from an empty vector, so the length of the result is the dialog's doing too.
    std::vector<int32_t> Levels() const
    {
        std::vector<int32_t> vLevels;
        m_pDialog->GetWindLods(vLevels);
        return vLevels;
    }

    std::unique_ptr<CWindLodDialog> m_pDialog;
};

TEST_F(WindLodDialogTest, PresetsGiveOneLevelPerLodAndTheBoxReturnsToItsHeading)
{
    struct SCase
    {
        std::vector<int32_t> m_vStored;
        int m_nPreset;
        std::vector<int32_t> m_vLevels;
    };
    // Preset 1 depends on the LOD count: the first LOD gets 3, the last 1 and those between 2,
    // while a single LOD gets 1. Presets 2, 3 and 4 give every LOD 3, 1 and 0. Each stored list
    // differs from the expected one, so an ignored preset fails.
    const SCase cases[] = {
        {{0}, 1, {1}},
        {{0, 0}, 1, {3, 1}},
        {{0, 0, 0, 0}, 1, {3, 2, 2, 1}},
        {{0, 0}, 2, {3, 3}},
        {{3, 3}, 3, {1, 1}},
        {{3, 3}, 4, {0, 0}},
    };
    for (const SCase& test : cases)
    {
        Open(test.m_vStored);
        m_pDialog->GetPresetBox()->setCurrentIndex(test.m_nPreset);
        EXPECT_EQ(Levels(), test.m_vLevels) << "preset " << test.m_nPreset;
        EXPECT_EQ(m_pDialog->GetPresetBox()->currentIndex(), 0);
        std::vector<int32_t> vAliased;
        // GetLevels has to give the same list as GetWindLods.
        m_pDialog->GetLevels(vAliased);
        EXPECT_EQ(vAliased, test.m_vLevels);
    }
}

TEST_F(WindLodDialogTest, ARisingListShowsNoneEverywhereAndComesBackUnchangedWhenUntouched)
{
    Open({0, 3});
    // Level 0 at LOD 0 holds back the 3 after it, because the slider can only show levels that
    // stay or fall along the LODs.
    EXPECT_EQ(Markers(*m_pDialog->GetSlider()), (std::vector<int>{0, 0, 0}));
    QDialogButtonBox* pButtons = m_pDialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(pButtons, nullptr);
    QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    // Accepting without touching the slider returns the stored list, not the 0, 0 that the slider
    // shows.
    EXPECT_EQ(Levels(), (std::vector<int32_t>{0, 3}));
}

TEST_F(WindLodDialogTest, TheSliderWritesTheLevelsOfEveryLod)
{
    Open({3, 3, 3, 3});
    CShaderSlider& slider = *m_pDialog->GetSlider();
    // Each marker counts the LODs at or above its level: 3 for the first, then 2, then 1. All four
    // LODs are at 3, so all markers stand at 4.
    EXPECT_EQ(Markers(slider), (std::vector<int>{4, 4, 4}));
    // The first marker at 4 is the one grabbed; it pushes the others along.
    Drag(slider, slider.MarkerX(0), slider.TrackRect().left() + slider.TrackRect().width() / 4 + 8);
    EXPECT_EQ(Markers(slider), (std::vector<int>{1, 4, 4}));
    // Only LOD 0 lies before the first marker and keeps 3. The other three lie between markers 1
    // and 4 and become 2.
    EXPECT_EQ(Levels(), (std::vector<int32_t>{3, 2, 2, 2}));
    // "Presets" itself changes nothing.
    m_pDialog->GetPresetBox()->setCurrentIndex(2);
    // Preset 2 has just replaced the dragged levels with 3 everywhere, and index 0 must leave
    // those in place.
    m_pDialog->GetPresetBox()->setCurrentIndex(0);
    EXPECT_EQ(Levels(), (std::vector<int32_t>{3, 3, 3, 3}));
}

TEST_F(WindLodDialogTest, DialogWithFourLodsMatchesItsBaseline)
{
    // These levels put the markers at 1, 3 and 4, so the picture shows them apart rather than
    // stacked.
    Open({3, 2, 2, 1});
    QTest::qWait(50);
    // Per channel, 8 levels (the baseline helper's tolerance).
    ExpectMatchesBaseline(m_pDialog->grab().toImage(), "compiler_dialogs", "wind_lod_dialog");
}

} // namespace
