// Every render mode of the tree window, through the real main window with
// the broadleaf sample open and the preview programs in use: the view's
// frame after Ctrl+digit matches a stored picture of that mode. Run with
// VERDAXION_REWRITE_BASELINES=1 to store the pictures anew (and look at
// them before keeping them); TREE_WINDOW_PICTURES=<folder> saves them too.
#include "SampleMainWindowFixture.h"
#include "ScreenshotBaseline.h"

#include "model/TreeDrawState.h"
#include "model/TreeModel.h"
#include "model/TreeRenderBatches.h"
#include "treewindow/TreeWindowProperties.h"
#include "wind/CFan.h"

#include "ZelProperty.h"

#include <QDockWidget>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <string>

namespace
{
class RenderModeBaselineTest : public SampleMainWindowFixture
{
protected:
    // A still picture: no wind, no heads-up display, a small view.
    void PrepareStill()
    {
        CTreeWindow& window = *Window();
        for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
            pDock->hide();
        if (CFan* pFan = window.GetTreeModel().GetFan(); pFan != nullptr && pFan->IsWindEnabled())
            pFan->ToggleWind();
        window.GetWindowProperty(kTwShowOverlay)->SetBool(false);
        window.UpdateProperties();
        m_pWindow->resize(640, 560);
        window.ZoomExtents(0);
        Settle();
    }
    QImage Grab()
    {
        View()->update();
        Settle();
        return View()->grabFramebuffer();
    }
};
} // namespace

TEST_F(RenderModeBaselineTest, EveryRenderModeDrawsTheSampleAsItsBaselineShows)
{
    ASSERT_NE(Window(), nullptr);
    PrepareStill();
    CTreeModel& model = Window()->GetTreeModel();
    ASSERT_TRUE(model.GetBatches().AreShadersInUse());
    struct Case
    {
        int nDigit;
        int nMode;
    };
    const Case cases[] = {{1, 11}, {2, 10}, {3, 8}, {4, 4}, {5, 0}, {6, 3}, {7, 7}, {8, 1}, {9, 6}, {0, 12}};
    for (const Case& c : cases)
    {
        const std::string strName = "render_mode_" + std::to_string(c.nMode);
        SCOPED_TRACE(strName);
        QTest::keyClick(View(), static_cast<Qt::Key>(Qt::Key_0 + c.nDigit), Qt::ControlModifier);
        ASSERT_EQ(model.GetDrawState().GetRenderMode(), c.nMode);
        // The first frame after a switch may still rebuild batches.
        Grab();
        const QImage image = Grab();
        if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
            image.save(QString(pFolder) + "/" + strName.c_str() + ".png");
        ExpectMatchesBaseline(image, "treewindow", strName.c_str());
        // Ctrl+5 toggles the wireframe: leave it before the next key.
        if (c.nMode == 0)
            QTest::keyClick(View(), Qt::Key_5, Qt::ControlModifier);
    }
}
