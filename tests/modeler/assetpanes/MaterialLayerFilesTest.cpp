// The material pane's rules on layer files and records: companions following
// a new Diffuse or Detail file, the size text, and what copy and paste keep.

#include "assetpanes/MaterialLayerFiles.h"
#include "assets/CAssets.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace
{

class MaterialLayerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* pName : {"bark.png", "bark_Normal.png", "oak.png", "oak_Normal.png", "oak_Spec.png",
                                  "oak_Specular.png", "elm.png", "elm_Specular.png", "bark_Detail.png",
                                  "oak_Detail.png", "oak_Detail_Normal.png"})
        {
            QFile file(QString::fromStdString(Path(pName)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    std::string Path(const char* pName) const
    {
        return pName[0] == '\0' ? std::string() : QDir(m_dir.path()).filePath(pName).toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(MaterialLayerFilesTest, CompanionsFollowOnlyTheFilesThatFollowedTheOldOne)
{
    EXPECT_EQ(CompanionFileName("C:/tex/bark.png", "_Normal."), "C:/tex/bark_Normal.png");

    // Layers: Diffuse, Normal, Specular, Detail, DetailNormal; "" is empty.
    const struct
    {
        int nLayer;
        const char* pOld;
        const char* pNew;
        const char* apBefore[5];
        const char* apAfter[5];
    } cases[] = {
        // Normal follows its companion; an empty Specular takes "_Spec." over "_Specular.".
        {0, "bark.png", "oak.png", {"bark.png", "bark_Normal.png", "", "", ""},
         {"bark.png", "oak_Normal.png", "oak_Spec.png", "", ""}},
        // A Normal named otherwise stays.
        {0, "bark.png", "oak.png", {"bark.png", "custom.png", "", "", ""},
         {"bark.png", "custom.png", "oak_Spec.png", "", ""}},
        // Only "_Specular." beside the new file; no Normal companion there, so Normal stays.
        {0, "bark.png", "elm.png", {"bark.png", "bark_Normal.png", "", "", ""},
         {"bark.png", "bark_Normal.png", "elm_Specular.png", "", ""}},
        // Detail moves only DetailNormal, to its name with "_Normal.".
        {3, "bark_Detail.png", "oak_Detail.png", {"bark.png", "", "", "bark_Detail.png", ""},
         {"bark.png", "", "", "bark_Detail.png", "oak_Detail_Normal.png"}},
        // Other layers move nothing.
        {1, "bark_Normal.png", "oak.png", {"bark.png", "bark_Normal.png", "", "", ""},
         {"bark.png", "bark_Normal.png", "", "", ""}},
        {2, "", "oak.png", {"bark.png", "", "", "", ""}, {"bark.png", "", "", "", ""}},
    };
    for (const auto& c : cases)
    {
        SMaterialAsset material;
        for (int i = 0; i < 5; ++i)
        {
            material.LayerFile[i] = Path(c.apBefore[i]);
            material.LayerReload[i] = false;
        }
        MoveCompanionLayers(material, c.nLayer, Path(c.pOld), Path(c.pNew));
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(material.LayerFile[i], Path(c.apAfter[i])) << c.pNew << " layer " << i;
            // A moved layer waits for loading; the others keep their state.
            EXPECT_EQ(material.LayerReload[i], std::string(c.apBefore[i]) != c.apAfter[i]) << c.pNew << " " << i;
        }
    }
}

TEST_F(MaterialLayerFilesTest, SizeText)
{
    EXPECT_EQ(LayerSizeText(512, 256, true), "512x256  RGBA");
    EXPECT_EQ(LayerSizeText(0, 0, false), "0x0  RGB");
}

// The clipboard never shares loaded data with a record, and a paste brings
// settings only: layers wait for loading, the own displacement is rebuilt,
// a colour set unknown to the target library becomes "None".
TEST_F(MaterialLayerFilesTest, CopyAndPasteCarrySettingsOnly)
{
    CTreeModel model;
    CAssets& assets = model.GetAssets();
    const int nKnownSet = assets.GetColorSets().front().ID;

    SMaterialAsset source;
    source.Name = "Bark";
    source.ID = 7;
    source.UserData = "data";
    source.ColorID = 999;
    source.LayerFile[0] = "bark.png";
    source.LayerPlaceholder[0] = 5;
    source.LayerReload[0] = false;
    source.LayerHasAlpha[0] = true;
    source.EmbeddedRoughness.Smooth = 2.5f;
    source.EmbeddedRoughness.Pixels.assign(4, 1.0f);
    source.EmbeddedRoughness.Width = 2;
    source.EmbeddedRoughness.Height = 2;
    source.RoughnessRebuild = false;

    const SMaterialAsset clipboard = MakeClipboardMaterial(source);
    EXPECT_TRUE(clipboard.EmbeddedRoughness.Pixels.empty());
    EXPECT_EQ(clipboard.EmbeddedRoughness.Width, 0);
    EXPECT_FLOAT_EQ(clipboard.EmbeddedRoughness.Smooth, 2.5f);
    EXPECT_EQ(clipboard.LayerPlaceholder[0], 0u);
    EXPECT_EQ(source.EmbeddedRoughness.Pixels.size(), 4u) << "the source keeps its own pixels";

    for (const int nColorId : {999, nKnownSet, 0})
    {
        SMaterialAsset copied = clipboard;
        copied.ColorID = nColorId;
        SMaterialAsset target;
        target.ID = 3;
        target.EmbeddedRoughness.Pixels.assign(9, 0.5f);
        target.RoughnessRebuild = false;
        PasteMaterial(target, copied, assets);
        EXPECT_EQ(target.ID, 3);
        EXPECT_EQ(target.Name, "Bark");
        EXPECT_EQ(target.UserData, "data");
        EXPECT_EQ(target.LayerFile[0], "bark.png");
        EXPECT_TRUE(target.LayerReload[0]);
        EXPECT_EQ(target.LayerPlaceholder[0], 0u);
        EXPECT_FALSE(target.LayerTexture[0].IsLoaded());
        EXPECT_TRUE(target.EmbeddedRoughness.Pixels.empty());
        EXPECT_TRUE(target.RoughnessRebuild);
        EXPECT_EQ(target.ColorID, nColorId == 999 ? 0 : nColorId) << nColorId;
    }
}

} // namespace
