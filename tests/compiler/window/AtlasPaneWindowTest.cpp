// The atlas pane in the main window: the host's zoom-text call reaches it,
// and deleting the shown atlas detaches it and frees the atlas's GL
// textures once.

#include "WindowFixture.h"

#include "atlas_view/CAtlasPane.h"
#include "atlas_view/gl/CAtlasView.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace
{
// A tree a test can hand billboard images, as the billboard rendering does.
class ImageTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
};

QString ZoomText(const CAtlasPane& pane)
{
    return pane.findChild<QComboBox*>(QStringLiteral("Zoom"))->lineEdit()->text();
}

// A compile that changed the page size tells the host, which shows the new
// percentage in the pane.
TEST_F(CompilerWindowTest, TheHostsZoomTextCallShowsThePanesPercentage)
{
    ShowWindow();
    RunIdle();
    CAtlasPane& pane = *Form().m_pwView;
    CSettingsAtlas* pAtlas = m_pWindow->GetDocument().GetAtlases().front();
    pane.SetAtlas(pAtlas);
    pAtlas->SetTexturePageSize(ZelVector2(256.0f, 256.0f));
    pane.UpdateZoomText();
    const QString strBefore = ZoomText(pane);

    pAtlas->SetTexturePageSize(ZelVector2(1024.0f, 1024.0f));
    ASSERT_EQ(ZoomText(pane), strBefore);
    CCompilerHost::Current().UpdateZoomText();
    EXPECT_NE(ZoomText(pane), strBefore);
    EXPECT_EQ(ZoomText(pane), QString::number(pane.GetView()->GetZoomPercent(), 'f', 0));
}

TEST_F(CompilerWindowTest, DeletingTheShownAtlasDetachesThePaneAndFreesEachTextureOnce)
{
    ShowWindow();
    CSettingsDocument& document = m_pWindow->GetDocument();
    ASSERT_TRUE(document.InsertNewAtlas().isValid());
    RunIdle();
    CSettingsAtlas* pAtlas = document.GetAtlases().back();
    auto* pTree = new ImageTree;
    pAtlas->AppendTree(pTree);
    // Made-up GL names: deleting names GL never made does nothing.
    std::vector<uint32_t> names;
    for (int i = 0; i < 3; ++i)
    {
        auto* pImage = new CSettingsAtlasTexture;
        pImage->SetBillboard(true);
        pImage->SetAtlas(pAtlas);
        for (size_t nLayer = 0; nLayer < 2; ++nLayer)
        {
            names.push_back(0x7c000000u + static_cast<uint32_t>(names.size()));
            pImage->SetBillboardLayerTexture(nLayer, names.back());
        }
        if (i < 2)
            pTree->AdoptBillboardImage(pImage);
        else
            pTree->AdoptHorizontalBillboardImage(pImage);
    }
    CAtlasPane& pane = *Form().m_pwView;
    pane.SetAtlas(pAtlas);
    ASSERT_TRUE(m_pWindow->GetTexturesToDelete().empty());

    document.DeleteAtlas(static_cast<int>(document.GetAtlases().size()) - 1);
    EXPECT_EQ(pane.GetAtlas(), nullptr);
    EXPECT_EQ(pane.GetView()->GetAtlas(), nullptr);
    std::vector<uint32_t> queued = m_pWindow->GetTexturesToDelete();
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, names);
    // The cleared background, read before the idle pass shows another atlas.
    const QImage image = pane.GetView()->grabFramebuffer();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(),
              pane.GetView()->palette().color(QPalette::Window).rgb());

    EXPECT_TRUE(WaitFor([this]() { return m_pWindow->GetTexturesToDelete().empty(); }));
    RunIdle();
    EXPECT_TRUE(m_pWindow->GetTexturesToDelete().empty());
}
} // namespace
