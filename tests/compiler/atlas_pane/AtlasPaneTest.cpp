// The atlas pane and its view as real widgets under the test display.

#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "ZelProperty.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/gl/CAtlasView.h"
#include "compile_state/CCompileState.h"
#include "settings/CSettingsAtlas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace
{

void Wheel(CAtlasView& view, int nDelta)
{
    const QPointF centre(150, 100);
    QWheelEvent event(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

void SetMerged(CSettingsAtlas& atlas, bool bMerged)
{
    atlas.GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->SetBool(bMerged);
}

// As after a compile: the paint's compile then keeps the page sizes a test
// sets. Pending edits would mark the atlas out of date again.
void MarkLaidOut(CSettingsAtlas& atlas)
{
    atlas.UpdateProperties();
    atlas.SetTexturesDirty(false);
    atlas.SetBillboardsDirty(false);
}

class AtlasPaneTest : public EditorUiTest
{
protected:
    // A pane made after the test has written its stored settings.
    void MakePane()
    {
        m_pPane = std::make_unique<CAtlasPane>(m_compileState);
        m_pPane->resize(600, 1000);
        m_pPane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPane.get()));
    }
    CAtlasView& View() const { return *m_pPane->GetView(); }
    QToolButton& CutoutButton() const
    {
        return *m_pPane->findChild<QToolButton*>(QStringLiteral("ToolbuttonWithMenu"));
    }
    QComboBox& ZoomBox() const { return *m_pPane->findChild<QComboBox*>(QStringLiteral("Zoom")); }
    QString ZoomText() const { return ZoomBox().lineEdit()->text(); }
    // Paints the view now, so the strip's label rows exist.
    void Paint() const
    {
        View().repaint();
        QTest::qWait(10);
    }

    CCompileState m_compileState;
    std::unique_ptr<CAtlasPane> m_pPane;
};

TEST_F(AtlasPaneTest, NewPaneTakesItsViewSettingsFromTheStore)
{
    struct SCase
    {
        int m_nStoredCutout; // -1: key absent
        int m_nStoredWarnings;
        int m_nCutout;
        bool m_bWarnings;
    };
    const SCase cases[] = {{-1, -1, 1, false}, {0, 1, 0, true}, {2, 0, 2, false}};
    for (const SCase& testCase : cases)
    {
        QSettings settings;
        settings.clear();
        if (testCase.m_nStoredCutout >= 0)
            settings.setValue("View/Cutout", testCase.m_nStoredCutout);
        if (testCase.m_nStoredWarnings >= 0)
            settings.setValue("View/ScaleWarnings", testCase.m_nStoredWarnings != 0);
        settings.sync();
        MakePane();
        EXPECT_EQ(View().GetCutoutMode(), testCase.m_nCutout);
        EXPECT_EQ(View().IsShowingScaleWarnings(), testCase.m_bWarnings);
        EXPECT_EQ(m_pPane->findChild<QAction*>(QStringLiteral("ScaleWarning"))->isChecked(), testCase.m_bWarnings);
        EXPECT_FALSE(m_pPane->findChild<QAction*>(QStringLiteral("ToggleAlpha"))->isChecked());
        EXPECT_FALSE(View().IsShowingAlpha());
        EXPECT_TRUE(CutoutButton().menu()->actions().isEmpty());
    }
}

TEST_F(AtlasPaneTest, CutoutButtonStepsTheModeAndTheMenuSetsIt)
{
    QSettings().setValue("View/Cutout", 0);
    MakePane();
    // The button's own part, left of the menu arrow.
    const QPoint buttonPart(4, CutoutButton().height() / 2);
    for (int nExpected : {1, 2, 0})
    {
        QTest::mouseClick(&CutoutButton(), Qt::LeftButton, Qt::NoModifier, buttonPart);
        EXPECT_EQ(View().GetCutoutMode(), nExpected);
        EXPECT_EQ(QSettings().value("View/Cutout").toInt(), nExpected);
    }

    QMenu* pMenu = CutoutButton().menu();
    emit pMenu->aboutToShow();
    ASSERT_EQ(pMenu->actions().size(), 3);
    EXPECT_EQ(pMenu->actions()[2]->text(), QStringLiteral("Triangles"));
    pMenu->actions()[2]->trigger();
    EXPECT_EQ(View().GetCutoutMode(), 2);
    EXPECT_EQ(QSettings().value("View/Cutout").toInt(), 2);
    // Built anew each time it opens: still three entries.
    emit pMenu->aboutToShow();
    EXPECT_EQ(pMenu->actions().size(), 3);
}

// The menu marks the current mode, and only that one, with the check icon.
TEST_F(AtlasPaneTest, CutoutMenuChecksTheCurrentModeOnly)
{
    QSettings().setValue("View/Cutout", 0);
    MakePane();
    const QString strIcons = QString::fromStdString(m_app.m_strAppDirectory) + "/../app_data/Tree Window ToolBar/";
    const QImage checked = QIcon(strIcons + "checked.png").pixmap(16, 16).toImage();
    const QImage unchecked = QIcon(strIcons + "unchecked.png").pixmap(16, 16).toImage();
    ASSERT_FALSE(checked.isNull());
    ASSERT_NE(checked, unchecked);
    QMenu* pMenu = CutoutButton().menu();
    for (int nChoice : {2, 0, 1})
    {
        emit pMenu->aboutToShow();
        pMenu->actions()[nChoice]->trigger();
        EXPECT_EQ(View().GetCutoutMode(), nChoice);
        EXPECT_EQ(QSettings().value("View/Cutout").toInt(), nChoice);
        emit pMenu->aboutToShow();
        ASSERT_EQ(pMenu->actions().size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pMenu->actions()[i]->icon().pixmap(16, 16).toImage(), i == nChoice ? checked : unchecked)
                << "choice " << nChoice << ", entry " << i;
    }
}

// A merged atlas has no billboard page: its billboard layers show as the
// texture layers of the same kind; an unmerged one keeps the layer.
TEST_F(AtlasPaneTest, AttachingKeepsTheLayerWhereTheAtlasHasIt)
{
    MakePane();
    CSettingsAtlas merged;
    SetMerged(merged, true);
    CSettingsAtlas separate;
    SetMerged(separate, false);

    View().SetLayer(4);
    m_pPane->SetAtlas(&separate);
    EXPECT_EQ(View().GetLayer(), 4);
    m_pPane->SetAtlas(&merged);
    EXPECT_EQ(View().GetLayer(), 1);
    EXPECT_TRUE(m_pPane->findChild<QCheckBox*>(QStringLiteral("Merge"))->isChecked());

    Paint();
    EXPECT_EQ(View().GetLayerLabelBottoms().size(), 3u);
    m_pPane->SetAtlas(nullptr);
}

TEST_F(AtlasPaneTest, StripClicksChooseTheLayerAndResetZoomAndPan)
{
    MakePane();
    CSettingsAtlas atlas;
    SetMerged(atlas, false);
    m_pPane->SetAtlas(&atlas);
    Paint();
    const std::vector<int> bottoms = View().GetLayerLabelBottoms();
    ASSERT_EQ(bottoms.size(), 5u);

    Wheel(View(), 120);
    const float fZoomed = View().GetZoom();
    ASSERT_LT(fZoomed, 0.9f);
    View().SetPan(ZelVector2(0.25f, 0.0f));
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(30, bottoms[4] + 5));
    EXPECT_EQ(View().GetLayer(), 0);
    EXPECT_FLOAT_EQ(View().GetZoom(), fZoomed);

    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(30, bottoms[2] - 2));
    EXPECT_EQ(View().GetLayer(), 2);
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(View().GetPan().x, 0.0f);
    m_pPane->SetAtlas(nullptr);
}

TEST_F(AtlasPaneTest, ZoomBoxFollowsTheViewAndRefusesNonsense)
{
    MakePane();
    CSettingsAtlas atlas;
    atlas.SetTexturePageSize(ZelVector2(512.0f, 512.0f));
    m_pPane->SetAtlas(&atlas);
    const float fFitPercent = View().GetZoomPercent();
    ASSERT_GT(fFitPercent, 0.0f);
    EXPECT_EQ(ZoomText(), QString::number(fFitPercent, 'f', 0));

    ZoomBox().lineEdit()->selectAll();
    QTest::keyClicks(ZoomBox().lineEdit(), QStringLiteral("150"));
    EXPECT_EQ(ZoomText(), QStringLiteral("150"));
    EXPECT_NEAR(View().GetZoomPercent(), 150.0f, 0.01f);

    for (const char* pText : {"abc", "-5"})
    {
        ZoomBox().lineEdit()->setText(QString::fromLatin1(pText));
        EXPECT_EQ(ZoomText(), QStringLiteral("150")) << pText;
        EXPECT_NEAR(View().GetZoomPercent(), 150.0f, 0.01f) << pText;
    }
    m_pPane->SetAtlas(nullptr);
}

// The view alone (no pane rounds the zoom to the whole percentage shown).
TEST_F(AtlasPaneTest, WheelNotchesZoomOutDownToTheFloor)
{
    CAtlasView view(nullptr, m_compileState, nullptr);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Wheel(view, 120);
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f); // nothing without an atlas
    CSettingsAtlas atlas;
    view.SetAtlas(&atlas);
    Wheel(view, 120);
    EXPECT_FLOAT_EQ(view.GetZoom(), 0.88f);
    for (int i = 0; i < 10; ++i)
        Wheel(view, 120);
    EXPECT_FLOAT_EQ(view.GetZoom(), 0.01f);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
    view.SetAtlas(nullptr);
}

// The page's background in the atlas's colour of the shown layer, in the
// main area and in each thumbnail, read back from the view.
TEST_F(AtlasPaneTest, PagesShowTheBackgroundColourOfTheirLayer)
{
    MakePane();
    CSettingsAtlas atlas;
    SetMerged(atlas, false);
    atlas.SetTexturePageSize(ZelVector2(512.0f, 256.0f));
    atlas.SetBillboardPageSize(ZelVector2(256.0f, 256.0f));
    // Red in the low byte.
    atlas.GetPropertyByNumber(CSettingsAtlas::BACKGROUND_DIFFUSE)->SetColor(0xff204080u);
    atlas.GetPropertyByNumber(CSettingsAtlas::BACKGROUND_NORMAL)->SetColor(0xff808000u);
    atlas.GetPropertyByNumber(CSettingsAtlas::BACKGROUND_SPECULAR)->SetColor(0xff000000u);
    MarkLaidOut(atlas);
    m_pPane->SetAtlas(&atlas);
    View().SetLayer(1);
    const QImage image = View().grabFramebuffer();
    const QColor diffuse(0x80, 0x40, 0x20);
    const QColor normal(0x00, 0x80, 0x80);
    const auto expectNear = [&](int nX, int nY, const QColor& expected) {
        const QColor actual = image.pixelColor(nX, nY);
        EXPECT_LE(std::abs(actual.red() - expected.red()), 2) << nX << "," << nY;
        EXPECT_LE(std::abs(actual.green() - expected.green()), 2) << nX << "," << nY;
        EXPECT_LE(std::abs(actual.blue() - expected.blue()), 2) << nX << "," << nY;
    };
    expectNear((75 + image.width()) / 2, image.height() / 2, normal);
    // The first two thumbnails, diffuse and normal, at their centres.
    const std::vector<int>& bottoms = View().GetLayerLabelBottoms();
    ASSERT_EQ(bottoms.size(), 5u);
    expectNear(37, 3 + 37, diffuse);
    expectNear(37, bottoms[0] + 37, normal);

    ExpectMatchesBaseline(m_pPane->grab().toImage(), "compiler", "atlas_pane");
    m_pPane->SetAtlas(nullptr);
}

TEST_F(AtlasPaneTest, DeletingTheShownAtlasDetachesPaneAndView)
{
    MakePane();
    auto pAtlas = std::make_unique<CSettingsAtlas>();
    m_pPane->SetAtlas(pAtlas.get());
    pAtlas->Delete();
    EXPECT_EQ(m_pPane->GetAtlas(), nullptr);
    EXPECT_EQ(View().GetAtlas(), nullptr);
    pAtlas.reset();
    Paint();
    EXPECT_TRUE(View().GetLayerLabelBottoms().empty());
    EXPECT_EQ(ZoomText(), QStringLiteral("0"));
}

// The strip's background darkens the window by a quarter, opaque, so its
// white labels stand out; the frame's alpha stays whole under the blending,
// and the labels are drawn at all.
TEST_F(AtlasPaneTest, StripBackgroundDarkensTheWindowOpaquely)
{
    MakePane();
    CSettingsAtlas atlas;
    m_pPane->SetAtlas(&atlas);
    Paint();
    const std::vector<int> bottoms = View().GetLayerLabelBottoms();
    ASSERT_EQ(bottoms.size(), 5u);
    const QImage image = View().grabFramebuffer();
    const QColor window = View().palette().color(QPalette::Window);
    // Left of the centred label text of the first entry, and outside the
    // strip beside it.
    const QColor strip = image.pixelColor(8, bottoms[0] - 3);
    EXPECT_EQ(strip.alpha(), 255);
    EXPECT_NEAR(strip.red(), window.red() * 0.75, 2);
    EXPECT_NEAR(strip.green(), window.green() * 0.75, 2);
    EXPECT_NEAR(strip.blue(), window.blue() * 0.75, 2);
    EXPECT_EQ(image.pixelColor(80, bottoms[0] - 3).alpha(), 255);
    // The second entry's two label lines ("Normal", its page size) are
    // drawn in white.
    int nWhite = 0;
    for (int nY = bottoms[1] - 20; nY < bottoms[1]; ++nY)
    {
        for (int nX = 0; nX < 75; ++nX)
        {
            const QColor colour = image.pixelColor(nX, nY);
            nWhite += colour.red() > 240 && colour.green() > 240 && colour.blue() > 240 ? 1 : 0;
        }
    }
    EXPECT_GT(nWhite, 20);
    m_pPane->SetAtlas(nullptr);
}

// Painting lays out an atlas that is out of date, which sets its page sizes
// (a new atlas's page starts square); one laid out already keeps them, and
// a 512 x 256 page is drawn twice as wide as high.
TEST_F(AtlasPaneTest, PaintingLaysOutOnlyAnAtlasThatIsOutOfDate)
{
    MakePane();
    for (bool bLaidOut : {false, true})
    {
        SCOPED_TRACE(bLaidOut ? "laid out" : "out of date");
        CSettingsAtlas atlas;
        SetMerged(atlas, false);
        atlas.SetTexturePageSize(ZelVector2(512.0f, 256.0f));
        if (bLaidOut)
            MarkLaidOut(atlas);
        m_pPane->SetAtlas(&atlas);
        Paint();
        const ZelVector2 page = atlas.GetTexturePageSize();
        EXPECT_EQ(page.x == 512.0f && page.y == 256.0f, bLaidOut) << page.x << "x" << page.y;
        if (bLaidOut)
        {
            // The page fills the 525-pixel width of its area, so it is
            // about 256 pixels high: 60 above the centre is on it, 200
            // above is the window.
            const QImage image = View().grabFramebuffer();
            const int nX = (75 + image.width()) / 2;
            const QRgb window = View().palette().color(QPalette::Window).rgb();
            EXPECT_EQ(image.pixel(nX, image.height() / 2 - 200), window);
            EXPECT_NE(image.pixel(nX, image.height() / 2 - 60), window);
        }
        m_pPane->SetAtlas(nullptr);
    }
}
} // namespace
