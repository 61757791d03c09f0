// The tree window in a real view widget: its frame is cleared to its
// background colour, and with the gradient preference the shipped gradient
// fills the viewport.
#include "TreeWindowFixture.h"

#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"

#include "view/gl/ModelerGlRenderers.h"

#include "gl/ZelGlRenderers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const int kWidth = 320;
const int kHeight = 240;

class TreeWindowViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        // app_data lies beside tests/, one folder above the application's.
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }

    // The window's frame as the widget shows it; kept under
    // $TREE_WINDOW_PICTURES when set, to look at.
    QImage Show(CTreeWindow* pWindow, const char* pName)
    {
        ViewTestWindow host(pWindow, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth, kHeight);
        host.Grab();
        const QImage image = host.Grab();
        if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
            image.save(QString(pFolder) + "/" + pName + ".png");
        return image;
    }

    TreeWindowHostApp m_app;
    TempSettingsStore m_store;
};

int Brightness(const QColor& color)
{
    return color.red() + color.green() + color.blue();
}
} // namespace

TEST_F(TreeWindowViewTest, TheFrameIsClearedToTheWindowsBackground)
{
    auto* pWindow = new CTreeWindow(); // owned by the view widget
    pWindow->GetWindowProperty(kTwShowGrid)->SetBool(false);
    pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF402010u);
    const QImage image = Show(pWindow, "tree_window_colour");
    const QColor corner = image.pixelColor(4, kHeight / 2);
    EXPECT_NEAR(corner.red(), 0x10, 2);
    EXPECT_NEAR(corner.green(), 0x20, 2);
    EXPECT_NEAR(corner.blue(), 0x40, 2);
}

TEST_F(TreeWindowViewTest, TheGradientPreferenceFillsTheViewWithTheShippedGradient)
{
    m_app.m_bGradientBackground = true;
    auto* pWindow = new CTreeWindow(); // owned by the view widget
    pWindow->GetWindowProperty(kTwShowGrid)->SetBool(false);
    const QImage image = Show(pWindow, "tree_window_gradient");
    // The gradient runs from a pale sky down to a dark grey-blue.
    const QColor top = image.pixelColor(kWidth / 2, 6);
    const QColor bottom = image.pixelColor(kWidth / 2, kHeight - 6);
    EXPECT_GT(Brightness(top), Brightness(bottom) + 150);
    EXPECT_GT(top.blue(), top.red());
}
