// A texture file changed on disk reaches the atlas view: invalidating it
// purges the view's cached copy (so the next draw reads the file again)
// whatever GL context the caller had current, and leaves that context current.

#include "SampleWindowFixture.h"

#include "ZelTextureCache.h"
#include "atlas_view/gl/CAtlasView.h"
#include "tree/SCompilerMaterial.h"

#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

namespace
{
class TexturePurgeTest : public SampleWindowTest
{
protected:
    void SetUp() override
    {
        // Earlier windows of this process left their textures in the
        // process-wide cache; their contexts are gone, so the names are only
        // forgotten here (deleting them would hit this window's textures).
        std::vector<uint32_t> vStale;
        ZelTextureCache::Instance().TakeNamesToDelete(true, vStale);
        SampleWindowTest::SetUp();
    }

    // The path of the first tree's leaf texture as its materials name it.
    std::string LeafTexturePath()
    {
        for (const SCompilerMaterial& material : Trees().front()->GetRecord().m_vMaterials)
            for (const std::string& strFile : material.m_astrLayerFiles)
                if (QFileInfo(QString::fromStdString(strFile)).fileName() == QStringLiteral("broadleaf_leaf.tga"))
                    return strFile;
        return std::string();
    }
};

TEST_F(TexturePurgeTest, AnInvalidatedTextureIsPurgedAndReloadedWhateverContextWasCurrent)
{
    SelectRow(TreeRow(0));
    ASSERT_EQ(Form().m_pwView->GetAtlas(), Atlas());
    CAtlasView* pView = Form().m_pwView->GetView();
    const std::string strLeaf = LeafTexturePath();
    ASSERT_FALSE(strLeaf.empty());

    // A context of its own, sharing nothing with the window's.
    QOffscreenSurface foreignSurface;
    foreignSurface.create();
    QOpenGLContext foreign;
    ASSERT_TRUE(foreign.create());

    struct Case
    {
        const char* m_pWhat;
        bool m_bForeignCurrent;
    };
    const Case cases[] = {
        {"no context current", false},
        {"a foreign context current", true},
    };
    for (const Case& c : cases)
    {
        // The view draws the page with the leaf texture loaded.
        pView->grabFramebuffer();
        RunIdle();
        ASSERT_NE(ZelTextureCacheFind(strLeaf), nullptr) << c.m_pWhat;

        // Whatever the drawing above left current is replaced by the case's state.
        if (QOpenGLContext* pCurrent = QOpenGLContext::currentContext())
            pCurrent->doneCurrent();
        if (c.m_bForeignCurrent)
        {
            ASSERT_TRUE(foreign.makeCurrent(&foreignSurface));
        }
        QOpenGLContext* pExpected = c.m_bForeignCurrent ? &foreign : nullptr;

        m_pWindow->InvalidateTexture(strLeaf);
        EXPECT_EQ(QOpenGLContext::currentContext(), pExpected) << c.m_pWhat << ": the caller's context is not restored";
        EXPECT_EQ(ZelTextureCacheFind(strLeaf), nullptr) << c.m_pWhat << ": the cached texture was not purged";
        if (c.m_bForeignCurrent)
            foreign.doneCurrent();

        // Gone from the cache, the next draw reads the file again.
        pView->grabFramebuffer();
        RunIdle();
        EXPECT_NE(ZelTextureCacheFind(strLeaf), nullptr) << c.m_pWhat << ": the next draw did not load it again";
    }
}
} // namespace
