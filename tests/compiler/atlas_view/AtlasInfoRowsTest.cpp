#include "../app/RecordingCompilerHost.h"
#include "../settings/SettingsTestHelpers.h"

#include "ZelProperty.h"
#include "ZelTextureDef.h"
#include "atlas_view/AtlasInfoRows.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Texture = CSettingsAtlasTexture;

// A tree a test can hand billboard images, as the billboard code does.
class BillboardTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
};

// Label and value of each row, "label|value".
std::vector<std::string> Texts(const std::vector<SAtlasInfoRow>& rows)
{
    std::vector<std::string> texts;
    for (const SAtlasInfoRow& row : rows)
        texts.push_back((row.m_strLabel + QLatin1Char('|') + row.m_strValue).toStdString());
    return texts;
}

class AtlasInfoRowsTest : public ::testing::Test
{
protected:
    // A loaded layer as far as sizes go: a made-up GL name in the cache.
    static void GiveLayer(Texture& texture, Texture::ELayer eLayer, uint16_t uiWidth, uint16_t uiHeight)
    {
        static uint32_t s_uiName = 0x7b000000u;
        ZelTextureDef def;
        def.uiName = ++s_uiName;
        def.uiWidth = uiWidth;
        def.uiHeight = uiHeight;
        texture.GetLayerTexture(eLayer).HoldNew(("info/" + std::to_string(def.uiName)).c_str(), def);
    }
    static void Scale(Texture& texture, double dUniform, double dX, double dY, double dInner, int nMargin)
    {
        texture.GetPropertyByNumber(Texture::SCALE_UNIFORM)->SetFloat(dUniform);
        texture.GetPropertyByNumber(Texture::SCALE_X)->SetFloat(dX);
        texture.GetPropertyByNumber(Texture::SCALE_Y)->SetFloat(dY);
        texture.GetPropertyByNumber(Texture::INNER_SCALE)->SetFloat(dInner);
        texture.GetPropertyByNumber(Texture::OUTER_MARGIN)->SetInt(nMargin);
    }

    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    CSettingsAtlas m_atlas;
};

// One texture of 256 x 128 at half width with a margin of 2 on a 1024 x
// 1024 page, used by two trees.
TEST_F(AtlasInfoRowsTest, OneTextureShowsItsSizesShareAndTrees)
{
    CSettingsTree oak;
    oak.SetName("Oak");
    CSettingsTree birch;
    birch.SetName("Birch");
    Texture texture;
    texture.SetAtlas(&m_atlas);
    // The first loaded layer gives the size: here the normal map.
    GiveLayer(texture, Texture::LAYER_NORMAL, 256, 128);
    GiveLayer(texture, Texture::LAYER_SPECULAR, 16, 16);
    Scale(texture, 1.0, 0.5, 1.0, 1.0, 2);
    texture.GetUsers().insert(&oak);
    texture.GetUsers().insert(&birch);

    EXPECT_EQ(Texts(AtlasInfoRowsOf({&texture}, {}, ZelVector2(1024.0f, 1024.0f))),
              (std::vector<std::string>{"Size:|128x128", "Orig size:|256x128", "Atlas used:|132x132 (1.7%)",
                                        "Used with:|Birch", "|Oak"}));
    // The inner scale shrinks the drawn size only; a page never laid out
    // counts as nothing used.
    Scale(texture, 1.0, 0.5, 1.0, 0.5, 2);
    EXPECT_EQ(Texts(AtlasInfoRowsOf({&texture}, {}, ZelVector2())),
              (std::vector<std::string>{"Size:|64x64", "Orig size:|256x128", "Atlas used:|132x132 (0.0%)",
                                        "Used with:|Birch", "|Oak"}));
}

// A click on a billboard image selects all of its tree's images: the sizes
// read "Multiple", the share adds their placed sizes on the layer's page.
TEST_F(AtlasInfoRowsTest, SelectedBillboardImagesOfTheAtlasShowMultipleSizes)
{
    m_atlas.SetTexturePageSize(ZelVector2(64.0f, 64.0f));
    m_atlas.SetBillboardPageSize(ZelVector2(500.0f, 100.0f));
    EXPECT_TRUE(AtlasInfoRows(m_atlas, 3).empty());

    auto* pTree = new BillboardTree;
    pTree->SetName("Ash");
    m_atlas.AppendTree(pTree);
    for (int i = 0; i < 3; ++i)
    {
        auto* pImage = new Texture;
        pImage->SetBillboard(true);
        pImage->SetAtlas(&m_atlas);
        pImage->SetPlacedSize(ZelVector2(100.0f, 50.0f));
        if (i < 2)
            pTree->AdoptBillboardImage(pImage);
        else
            pTree->AdoptHorizontalBillboardImage(pImage);
    }
    EXPECT_TRUE(AtlasInfoRows(m_atlas, 3).empty());
    pTree->GetBillboardImages()[0]->SetSelected(true);
    EXPECT_EQ(Texts(AtlasInfoRows(m_atlas, 3)),
              (std::vector<std::string>{"Size:|Multiple", "Orig size:|Multiple", "Atlas used:|(30.0%)",
                                        "Used with:|Ash"}));
}
} // namespace
