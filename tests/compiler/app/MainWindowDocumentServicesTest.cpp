/*
 * Checks the main window's services that act on a whole document: selecting everything, unloading
 * a changed texture file, postponing extra space and queueing textures of a deleted atlas. SetUp
 * writes the settings text to a file and loads it, so each test begins with two atlases whose
 * trees have no model. Helpers then add billboard images, materials and loaded textures, and
 * others flatten the document's state into lists that can be compared. Textures are held through
 * one shared cache under invented names, so no GL context is needed. TearDown drops the window
 * before it empties that cache.
 */
#include "MainWindowFixture.h"

#include "ZelProperty.h"
#include "ZelTexture.h"
#include "ZelTextureCache.h"
#include "ZelTextureDef.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"
#include "tree/SCompilerMaterial.h"

#include <gtest/gtest.h>

#include <QFile>

#include <omp.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// Two atlases as a settings file holds them: "Leaves" with two trees and two
// textures that share a file, "Grass" with one tree and one texture.
const char* const kSettingsFile = R"(<VerdaxionCompiler VersionMajor="6" VersionMinor="3">
	<Atlases Count="2">
		<Atlas Name="Leaves">
			<Trees Count="2">
				<Tree Name="Oak" />
				<Tree Name="Birch" />
			</Trees>
			<Atlas_Textures Count="2">
				<Atlas_Texture>
					<Property Name="Texture Maps:Diffuse" Value="*/maps/bark.png" />
					<Property Name="Texture Maps:Normal" Value="*/maps/bark_n.png" />
					<Property Name="Texture Maps:Specular/Transmission" Value="&lt;DISABLED&gt;" />
				</Atlas_Texture>
				<Atlas_Texture>
					<Property Name="Texture Maps:Diffuse" Value="*/maps/leaf.png" />
					<Property Name="Texture Maps:Normal" Value="*/maps/bark.png" />
				</Atlas_Texture>
			</Atlas_Textures>
		</Atlas>
		<Atlas Name="Grass">
			<Trees Count="1">
				<Tree Name="Fern" />
			</Trees>
			<Atlas_Textures Count="1">
				<Atlas_Texture>
					<Property Name="Texture Maps:Diffuse" Value="*/maps/fern.png" />
				</Atlas_Texture>
			</Atlas_Textures>
		</Atlas>
	</Atlases>
</VerdaxionCompiler>
)";

// A tree whose billboard images a test can hand over, as the billboard code does.
class BillboardTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
};

// Loads the settings text into the window's document and offers helpers that walk it in a fixed
// order: atlas by atlas, trees before textures. The expected lists in the tests depend on that
// order.
class MainWindowDocumentTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const std::string strPath = FilePath("job.vqs");
        {
            // The inner block closes the file, which flushes it, before LoadFile reads it.
            QFile file(QString::fromStdString(strPath));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kSettingsFile);
        }
        ASSERT_TRUE(Document().LoadFile(strPath));
        ASSERT_EQ(Document().GetAtlases().size(), 2u);
        // The first update of a tree loads its model; the trees have none.
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
        {
            // The property is read for its side effect, and the value is dropped.
            for (CSettingsTree* pTree : pAtlas->GetTrees())
                (void)pTree->GetPropertyByNumber(CSettingsTree::FILENAME)->GetString();
        }
    }

    void TearDown() override
    {
        // The window, with the document's textures, goes first, and then the names are taken out
        // of the cache. They are dropped without any GL call, because Hold made them up.
        m_pWindow.reset();
        std::vector<uint32_t> names;
        ZelTextureCache::Instance().TakeNamesToDelete(true, names);
    }

    // Index 0 is "Leaves" and 1 is "Grass", the order of the settings text. The index is not
    // checked.
    CSettingsAtlas* Atlas(size_t nAtlas) { return Document().GetAtlases()[nAtlas]; }

    // Appends a tree with two vertical billboard images and a horizontal one.
    BillboardTree* AppendBillboardTree(CSettingsAtlas* pAtlas)
    {
        BillboardTree* pTree = new BillboardTree;
        pTree->SetName("Willow");
        pAtlas->AppendTree(pTree);
        (void)pTree->GetPropertyByNumber(CSettingsTree::FILENAME)->GetString();
        // Two vertical images and the horizontal one make three selectable images for each tree
        // added here.
        for (int i = 0; i < 2; ++i)
            pTree->AdoptBillboardImage(new CSettingsAtlasTexture);
        pTree->AdoptHorizontalBillboardImage(new CSettingsAtlasTexture);
        return pTree;
    }

    // Every object SelectAll reaches, and which kind it is.
    std::vector<std::pair<std::string, CSettingsObject*>> SelectableObjects()
    {
        // The pointers are borrowed from the document, so the list is good only until atlases,
        // trees or images change. The labels serve the failure messages.
        std::vector<std::pair<std::string, CSettingsObject*>> objects;
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
        {
            objects.emplace_back(std::string("atlas ") + pAtlas->GetName(), pAtlas);
            for (CSettingsTree* pTree : pAtlas->GetTrees())
            {
                objects.emplace_back(std::string("tree ") + pTree->GetName(), pTree);
                // The trees from the settings text may have no horizontal image, so a null must
                // not enter the list.
                if (pTree->GetHorizontalBillboardImage() != nullptr)
                    objects.emplace_back(std::string("horizontal image of ") + pTree->GetName(),
                                         pTree->GetHorizontalBillboardImage());
                for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
                    objects.emplace_back(std::string("billboard image of ") + pTree->GetName(), pImage);
            }
            // The map's key is the list of layer files, and its element 0, the diffuse file,
            // labels the texture.
            for (const auto& entry : pAtlas->GetTextureMap())
                objects.emplace_back("texture " + entry.first[0], entry.second);
        }
        return objects;
    }

    // The texture holds the cached texture of the path, made on first use.
    void Hold(ZelTexture& texture, const std::string& strPath)
    {
        // When the path is cached already, this texture shares the entry and no new name is made.
        // That is how the bark file comes to be one texture held by several layers.
        if (texture.HoldCached(strPath.c_str()))
            return;
        ZelTextureDef def;
        // The name is worked out before the path is entered in m_names, so the first path gets 100
        // and the second 101.
        def.uiName = static_cast<uint32_t>(100 + m_names.size());
        def.uiWidth = 4;
        def.uiHeight = 4;
        m_names[strPath] = def.uiName;
        texture.HoldNew(strPath.c_str(), def);
    }

    // Gives the tree one material whose layers name the files, each loaded.
    void GiveMaterial(CSettingsTree* pTree, const std::vector<std::string>& files)
    {
        SCompilerMaterial material;
        for (size_t nLayer = 0; nLayer < files.size(); ++nLayer)
        {
            // There may be at most LAYER_COUNT files. With fewer, the remaining layers keep an
            // empty name and no texture.
            material.m_astrLayerFiles[nLayer] = files[nLayer];
            if (!files[nLayer].empty())
                Hold(material.m_aLayerTextures[nLayer], files[nLayer]);
        }
        // The record receives a copy, and the local material ends with this call, so the copy has
        // to hold the textures by itself.
        pTree->GetRecord().m_vMaterials.push_back(material);
    }

    void LoadAtlasTextures()
    {
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
        {
            for (const auto& entry : pAtlas->GetTextureMap())
            {
                for (size_t nLayer = 0; nLayer < entry.first.size(); ++nLayer)
                {
                    // A disabled layer carries a marker in place of a file name, so it is passed
                    // over just like an empty one.
                    if (!entry.first[nLayer].empty() && entry.first[nLayer] != kDisabledLayerName)
                        Hold(entry.second->GetLayerTexture(static_cast<CSettingsAtlasTexture::ELayer>(nLayer)),
                             entry.first[nLayer]);
                }
            }
        }
    }

    // Lowers the three flags that AtlasFlags reads, so that a case sees only the marks made by its
    // own call and not those of an earlier case.
    void ClearAtlasFlags()
    {
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
        {
            pAtlas->SetTexturesDirty(false);
            pAtlas->SetBillboardsDirty(false);
            pAtlas->SetBillboardsNeedRender(false);
        }
    }

    // "file" for a loaded layer, "-" for an unloaded one, of every tree
    // material and atlas texture.
    std::vector<std::string> LoadedLayers()
    {
        // A material adds five entries and an atlas texture three. With one material on each of
        // the three trees, "Leaves" gives 5 + 5 + 3 + 3 = 16 and "Grass" 5 + 3 = 8, which makes 24
        // in all.
        std::vector<std::string> layers;
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
        {
            for (CSettingsTree* pTree : pAtlas->GetTrees())
            {
                for (const SCompilerMaterial& material : pTree->GetRecord().m_vMaterials)
                {
                    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
                        layers.push_back(material.m_aLayerTextures[nLayer].IsLoaded()
                                             ? material.m_astrLayerFiles[nLayer]
                                             : "-");
                }
            }
            for (const auto& entry : pAtlas->GetTextureMap())
            {
                for (size_t nLayer = 0; nLayer < entry.first.size(); ++nLayer)
                    layers.push_back(
                        entry.second->GetLayerTexture(static_cast<CSettingsAtlasTexture::ELayer>(nLayer)).IsLoaded()
                            ? entry.first[nLayer]
                            : "-");
            }
        }
        return layers;
    }

    // Per atlas: textures dirty, billboards dirty, billboards to render.
    std::vector<std::vector<bool>> AtlasFlags()
    {
        std::vector<std::vector<bool>> flags;
        for (CSettingsAtlas* pAtlas : Document().GetAtlases())
            flags.push_back(
                {pAtlas->AreTexturesDirty(), pAtlas->AreBillboardsDirty(), pAtlas->DoBillboardsNeedRender()});
        return flags;
    }

    // Texture names by path; the map's size also supplies the next number in Hold.
    std::map<std::string, uint32_t> m_names;
};

// --- selection ------------------------------------------------------------------------------------

TEST_F(MainWindowDocumentTest, SelectAllReachesEveryAtlasTreeBillboardImageAndTexture)
{
    // Each atlas gets such a tree, so a SelectAll that stopped after the first atlas would be
    // noticed.
    AppendBillboardTree(Atlas(0));
    AppendBillboardTree(Atlas(1));
    const auto objects = SelectableObjects();
    // The sum is 2 atlases, 3 + 2 trees, 2 times 3 images and 3 textures, 16 objects. It guards
    // the loop below against passing on a list that is too short.
    ASSERT_EQ(objects.size(), 2u + 5u + 2u * 3u + 3u) << "atlases, trees, billboard images, textures";
    // (The recompute it asks for is a test of the request bits: loading the
    // document has asked for one already.)
    for (bool bSelect : {true, false})
    {
        // The pass with false comes second, when everything is selected, so it shows that the
        // selection is really cleared.
        m_pWindow->SelectAll(bSelect);
        for (const auto& object : objects)
            EXPECT_EQ(object.second->IsSelected(), bSelect) << object.first;
    }
}

// --- texture invalidation -------------------------------------------------------------------------

TEST_F(MainWindowDocumentTest, AnInvalidatedFileIsUnloadedEverywhereAndEveryAtlasIsMarked)
{
    // The bark file is layer 0 of Oak, layer 1 of Birch and layer 2 of Fern, so a search of one
    // fixed layer would miss some. "Bark.png" differs only in case and must stay loaded.
    GiveMaterial(Atlas(0)->GetTrees()[0], {"/maps/bark.png", "/maps/bark_n.png", "", "/maps/Bark.png", ""});
    GiveMaterial(Atlas(0)->GetTrees()[1], {"/maps/leaf.png", "/maps/bark.png"});
    GiveMaterial(Atlas(1)->GetTrees()[0], {"/maps/fern.png", "", "/maps/bark.png"});
    LoadAtlasTextures();
    // Taken once everything is loaded; it is the expected result of the cases that unload nothing.
    const std::vector<std::string> before = LoadedLayers();

    struct Case
    {
        const char* m_pWhat;
        std::string m_strFile;
        // True makes the call from a second OpenMP thread, where it must neither unload nor mark
        // anything.
        bool m_bFromWorker;
        std::vector<std::string> m_expected; // the layers still loaded
        // One value stands for all three flags of both atlases, since a call marks either
        // everything or nothing.
        bool m_bMarked;
    };
    const Case cases[] = {
        {"an empty name", "", false, before, false},
        {"from a worker", "/maps/bark.png", true, before, false},
        {"a file no layer uses", "/maps/pine.png", false, before, true},
        {"the bark",
         "/maps/bark.png",
         false,
         {
             // Oak: only the differently written detail layer stays.
             "-", "/maps/bark_n.png", "", "/maps/Bark.png", "",
             // Birch.
             "/maps/leaf.png", "-", "", "", "",
             // The two textures of "Leaves".
             "-", "/maps/bark_n.png", "", "/maps/leaf.png", "-", "",
             // Fern and the texture of "Grass".
             "/maps/fern.png", "", "-", "", "", "/maps/fern.png", "", "",
         },
         true},
    };
    // Unloaded layers without a file read "-" as well.
    const auto Normalise = [](std::vector<std::string> layers) {
        for (std::string& strLayer : layers)
        {
            // LoadedLayers reports a layer without a file as "-", while the table leaves it empty
            // to show that no file was ever there.
            if (strLayer.empty())
                strLayer = "-";
        }
        return layers;
    };
    for (const Case& c : cases)
    {
        ClearAtlasFlags();
        if (c.m_bFromWorker)
        {
#pragma omp parallel num_threads(2)
            {
                // Thread 0 is the one running the test, so thread 1 stands for a worker.
                if (omp_get_thread_num() == 1)
                    m_pWindow->InvalidateTexture(c.m_strFile);
            }
        }
        else
        {
            m_pWindow->InvalidateTexture(c.m_strFile);
        }
        EXPECT_EQ(LoadedLayers(), Normalise(c.m_expected)) << c.m_pWhat;
        const std::vector<bool> marked(3, c.m_bMarked);
        EXPECT_EQ(AtlasFlags(), (std::vector<std::vector<bool>>{marked, marked})) << c.m_pWhat;
    }
    // Unloading only makes the layers let go of the texture; the cache entry itself is still
    // found.
    EXPECT_NE(ZelTextureCacheFind("/maps/bark.png"), nullptr)
        << "no GL context is current: the texture waits in the cache for a later purge";
}

// --- extra space and texture deletion -----------------------------------------------------------------

TEST_F(MainWindowDocumentTest, ExtraSpaceWaitsWhileTheLeftButtonIsHeld)
{
    CSettingsAtlas* pAtlas = Atlas(0);
    ZelProperty* pExtraSpace = pAtlas->GetPropertyByNumber(CSettingsAtlas::BILLBOARD_USE_EXTRA_SPACE);
    struct Case
    {
        bool m_bUseExtraSpace;
        bool m_bLeftButton;
        bool m_bAnswer;
    };
    // The cases with the button held come last, because nothing here empties the pending set. In
    // this order the atlas is counted 0, 0, 1 and 1 times.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const Case& c : cases)
    {
        pExtraSpace->SetBool(c.m_bUseExtraSpace);
        m_pWindow->GetInputState().SetButton(CInputState::MOUSE_LEFT, c.m_bLeftButton);
        // With the button down the answer is false even when the property is true, and the atlas
        // is noted as pending whatever the property says.
        EXPECT_EQ(m_pWindow->UseExtraSpaceNow(pAtlas), c.m_bAnswer)
            << "extra space " << c.m_bUseExtraSpace << ", left button " << c.m_bLeftButton;
        EXPECT_EQ(m_pWindow->GetPendingAtlases().count(pAtlas), c.m_bLeftButton ? 1u : 0u)
            << "the atlas waits for the button's release";
    }
    // Two calls with the button held leave a single entry for the atlas.
    EXPECT_EQ(m_pWindow->GetPendingAtlases().size(), 1u);
    // A null atlas is accepted and gets false, although the button is still down from the last
    // case.
    EXPECT_FALSE(m_pWindow->UseExtraSpaceNow(nullptr));
}

TEST_F(MainWindowDocumentTest, RenderedBillboardTexturesOfADeletedAtlasAreQueuedForDeletion)
{
    BillboardTree* pTree = AppendBillboardTree(Atlas(1));
    // The names sit in different images and in layers 0 and 1, so all three are queued only if the
    // vertical images, the horizontal one and more than the first layer are visited.
    pTree->GetBillboardImages()[0]->SetBillboardLayerTexture(0, 41);
    pTree->GetBillboardImages()[1]->SetBillboardLayerTexture(1, 42);
    pTree->GetHorizontalBillboardImage()->SetBillboardLayerTexture(0, 43);
    Document().DeleteAtlas(1);

    std::vector<uint32_t> queued = m_pWindow->GetTexturesToDelete();
    // The names are sorted because the order in which they were queued does not matter here.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, (std::vector<uint32_t>{41, 42, 43}));
}

} // namespace
