// The shader slider as a real widget: its drawing, its drag and its snapping.

#include "DialogTestHelpers.h"
#include "EditorUiFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace
{

// Each test builds a shown slider with Make, drives it with mouse events, and checks it in two
// ways: by its marker positions and by the pixels it paints. The pixel check compares a grab of
// the widget with the slider's own segment pictures, so it needs no stored baseline.
class ShaderSliderTest : public EditorUiTest
{
protected:
    // 220 pixels wide: the track is 201 pixels, so a drag to x covers
    // (x - 8) / 200 of it.
    void Make(int nLodCount, const QStringList& labels, const std::vector<int>& vMarkers)
    {
        // A new slider replaces the old one on each call, so no state passes between the cases of
        // a loop. Anything attached to the slider, such as a signal spy, has to be made after
        // this.
        m_pSlider = std::make_unique<CShaderSlider>();
        m_pSlider->resize(220, 32);
        // The number of labels fixes the number of markers at one less: two labels take one
        // marker, four take three.
        m_pSlider->SetLodCountAndLabels(nLodCount, labels);
        m_pSlider->SetMarkers(vMarkers);
        m_pSlider->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pSlider.get()));
    }

    // The picture a LOD cell's band shows, sampled off its labels and
    // markers, or -1 when it matches none of the segment pictures.
    int CellImage(const QImage& image, int nCell) const
    {
        const QRect track = m_pSlider->TrackRect();
        const QRect band = m_pSlider->BandRect();
        // The middle of the cell in whole pixels. With a track 201 wide and 4 LODs, cell 0 is
        // sampled at offset 201 * 1 / 8 = 25 and cell 3 at 201 * 7 / 8 = 175, clear of the
        // boundaries where markers stand.
        const int nX = track.left() + track.width() * (2 * nCell + 1) / (2 * m_pSlider->GetLodCount());
        const int nRow = 1;
        // The first picture that matches wins, so the pictures have to differ by more than Near's
        // tolerance at the sampled pixel.
        for (int nImage = CShaderSlider::IMAGE_HIGH; nImage <= CShaderSlider::IMAGE_LOW; ++nImage)
        {
            const QImage picture = m_pSlider->GetImage(nImage).toImage();
            if (Near(image.pixel(nX, band.top() + nRow), picture.pixel(picture.width() / 2, nRow)))
                return nImage;
        }
        return -1;
    }
    std::vector<int> CellImages() const
    {
        // One grab serves all cells, so they describe the same moment.
        const QImage image = m_pSlider->grab().toImage();
        std::vector<int> vImages;
        for (int nCell = 0; nCell < m_pSlider->GetLodCount(); ++nCell)
            vImages.push_back(CellImage(image, nCell));
        return vImages;
    }
    // Allows 4 levels per channel and ignores alpha.
    static bool Near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 4;
    }

    std::unique_ptr<CShaderSlider> m_pSlider;
};

const int kHigh = CShaderSlider::IMAGE_HIGH;
const int kMedium = CShaderSlider::IMAGE_MEDIUM;
const int kLow = CShaderSlider::IMAGE_LOW;

TEST_F(ShaderSliderTest, PicturesAreReadFromTheSettingsBarFolder)
{
    Make(1, {"On", "Off"}, {1});
    for (int nImage = 0; nImage < CShaderSlider::IMAGE_COUNT; ++nImage)
        EXPECT_FALSE(m_pSlider->GetImage(nImage).isNull()) << CShaderSlider::ImageFileName(nImage);
}

TEST_F(ShaderSliderTest, SegmentsShowTheirLevelsPicture)
{
    Make(4, {"On", "Off"}, {2});
    // A marker at 2 splits the four cells after the second: LODs 0 and 1 are on, 2 and 3 off.
    EXPECT_EQ(CellImages(), (std::vector<int>{kHigh, kHigh, kLow, kLow}));

    // Dragged to the right edge, the marker snaps to 4: on everywhere.
    Drag(*m_pSlider, m_pSlider->MarkerX(0), m_pSlider->width() - 1);
    EXPECT_EQ(Markers(*m_pSlider), std::vector<int>{4});
    EXPECT_EQ(CellImages(), (std::vector<int>{kHigh, kHigh, kHigh, kHigh}));

    // Three markers at 1: the middle segments are empty.
    m_pSlider->SetLodCountAndLabels(4, {"Full", "Branch", "Global", "None"});
    m_pSlider->SetMarkers({1, 1, 1});
    EXPECT_EQ(CellImages(), (std::vector<int>{kHigh, kLow, kLow, kLow}));
    m_pSlider->SetMarkers({1, 2, 4});
    // The segments cover cell 0, cell 1, cells 2 to 3, and none. Both middle segments use the
    // medium picture, and the empty last one leaves no low cell.
    EXPECT_EQ(CellImages(), (std::vector<int>{kHigh, kMedium, kMedium, kMedium}));

    // With a uniform image the markers no longer choose the picture: {1, 2, 4} is still set.
    m_pSlider->SetUniformImage(true);
    EXPECT_EQ(CellImages(), (std::vector<int>{kLow, kLow, kLow, kLow}));
}

TEST_F(ShaderSliderTest, ReleaseSnapsToTheNearestBoundaryHalvesUp)
{
    struct SCase
    {
        int m_nToX;
        int m_nMarker;
    };
    // Positions in cells are (x - 8) / 200 * 4: x 82 gives 1.48 and snaps to 1, x 32 gives 0.48
    // and snaps to 0. The last two lie outside the widget and are held to the ends, 0 and 4.
    const SCase cases[] = {
        {83, 2}, // (83 - 8) / 200 = 0.375: exactly half way between 1 and 2
        {82, 1},
        {33, 1}, // 0.125: half a cell
        {32, 0},
        {-50, 0},
        {400, 4},
    };
    for (const SCase& test : cases)
    {
        Make(4, {"On", "Off"}, {0});
        QSignalSpy changed(m_pSlider.get(), &CShaderSlider::Changed);
        Drag(*m_pSlider, m_pSlider->MarkerX(0), test.m_nToX);
        EXPECT_EQ(Markers(*m_pSlider), std::vector<int>{test.m_nMarker}) << "to x " << test.m_nToX;
        // One report per drag, even in the cases where the marker ends at 0 where it began.
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(ShaderSliderTest, ADraggedMarkerPushesItsNeighbours)
{
    Make(4, {"Full", "Branch", "Global", "None"}, {1, 2, 3});
    Drag(*m_pSlider, m_pSlider->MarkerX(1), m_pSlider->width() - 1);
    // The middle marker goes from 2 to 4 and takes the third with it, because markers may meet but
    // not cross. The first is not in the way and stays at 1.
    EXPECT_EQ(Markers(*m_pSlider), (std::vector<int>{1, 4, 4}));
    // Of two markers at one place the first is grabbed.
    Drag(*m_pSlider, m_pSlider->MarkerX(2), 0);
    // Markers 1 and 2 both stand at 4, so the drag moves marker 1 to 0. That pushes marker 0 down
    // and leaves marker 2 behind.
    EXPECT_EQ(Markers(*m_pSlider), (std::vector<int>{0, 0, 4}));
}

TEST_F(ShaderSliderTest, AClickAwayFromMarkersStillReportsAChange)
{
    Make(4, {"On", "Off"}, {2});
    QSignalSpy changed(m_pSlider.get(), &CShaderSlider::Changed);
    ClickAwayFromMarkers(*m_pSlider);
    // The report comes from the release, not from a new value. The effect-LOD dialog relies on
    // this to settle a mixed effect with a single click.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Markers(*m_pSlider), std::vector<int>{2});
    // Other buttons change nothing.
    SendMouse(*m_pSlider, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ShaderSliderTest, TheMixedVeilShowsOnlyWhileEnabled)
{
    Make(4, {"On", "Off"}, {2});
    m_pSlider->SetMixed(true);
    // The veil changes the sampled pixels beyond the tolerance, so no cell matches a picture.
    EXPECT_EQ(CellImages(), (std::vector<int>{-1, -1, -1, -1})) << "veiled";
    m_pSlider->setEnabled(false);
    // Disabling hides the veil but keeps the mixed state.
    EXPECT_TRUE(m_pSlider->IsMixed());
    EXPECT_EQ(CellImages(), (std::vector<int>{kHigh, kHigh, kLow, kLow}));
}

} // namespace
