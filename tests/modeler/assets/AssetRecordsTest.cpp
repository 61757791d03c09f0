/*
 * Checks what the asset records guarantee by themselves: their starting values, and which parts a
 * copy owns or shares. Pixel grids are copied by value, while the run-time model is held by shared
 * ownership. The last test covers two static queries of the library, the layer names and the image
 * file filter. No test here needs a library instance.
 */
#include "AssetLibraryTestSupport.h"

#include "Core/Core.h"

#include <cstring>
#include <memory>

namespace
{

TEST(AssetRecords, MaterialAndMeshStartWithTheirTypeDefaults)
{
    const SMaterialAsset material;
    EXPECT_EQ(-1, material.ID);
    EXPECT_EQ(0, material.ColorID);
    EXPECT_EQ(1.0f, material.NormalMapScale);
    EXPECT_TRUE(material.BlendBranchIntersections);
    EXPECT_EQ(2.0f, material.BlendWeight);
    EXPECT_EQ(1.0f, material.UnwrapScale);
    EXPECT_EQ(0, material.ApexEmitterID);
    EXPECT_EQ(-1, material.EmbeddedRoughness.ID);
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
    {
        EXPECT_TRUE(material.LayerEnabled[i]) << i;
        EXPECT_TRUE(material.LayerFile[i].empty()) << i;
        // Layers start marked for loading, so a new material needs no extra step once a layer
        // names a file.
        EXPECT_TRUE(material.LayerReload[i]) << i;
        EXPECT_FALSE(material.LayerTexture[i].IsLoaded()) << i;
        EXPECT_EQ(0, material.SubstanceOutput[i]) << i;
    }

    const SMeshAsset mesh;
    EXPECT_EQ(6, mesh.Orient);
    EXPECT_EQ(1.0f, mesh.Weight);
    EXPECT_EQ(1.0f, mesh.CollisionScale);
    EXPECT_TRUE(mesh.HasUnwrappedUVs);
    for (const SMeshLod& lod : mesh.Lods)
    {
        EXPECT_TRUE(lod.Vertices.empty());
        EXPECT_TRUE(lod.FileName.empty());
        EXPECT_TRUE(lod.Loaded);
        EXPECT_EQ(1.0f, lod.OrigScale);
        // The box starts inside out, its first entry at FLT_MAX and its last at -FLT_MAX, so that
        // the first point merged by minimum and maximum replaces both.
        EXPECT_EQ(FLT_MAX, lod.Extents[0]);
        EXPECT_EQ(-FLT_MAX, lod.OrigExtents[5]);
    }
}

TEST(AssetRecords, CopiesOwnTheirPixelsAndShareTheRunTimeModel)
{
    SMaterialAsset material;
    material.EmbeddedRoughness.Pixels = {0.25f, 0.5f};
    material.EmbeddedRoughness.Width = 2;
    material.EmbeddedRoughness.Height = 1;
    SMaterialAsset copy = material;
    copy.EmbeddedRoughness.ReleasePixels();
    ASSERT_EQ(2u, material.EmbeddedRoughness.Pixels.size());
    EXPECT_EQ(0.5f, material.EmbeddedRoughness.Pixels[1]);

    SMaskAsset mask;
    mask.Pixels.assign(16, 1.0f);
    {
        // The inner scope ends the copy's life before the check, so neither its write nor its
        // destruction may reach the original grid.
        SMaskAsset maskCopy = mask;
        maskCopy.Pixels[0] = 0.0f;
    }
    EXPECT_EQ(1.0f, mask.Pixels[0]);

    // The run-time model lives until its last holder goes.
    std::weak_ptr<Verdaxion::CCore> watch;
    {
        SMeshAsset mesh;
        mesh.RunTimeModel = std::make_shared<Verdaxion::CCore>();
        watch = mesh.RunTimeModel;
        SMeshAsset copy = mesh;
        // Overwriting the original gives up its share; the copy is now the only holder.
        mesh = SMeshAsset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(watch.lock(), copy.RunTimeModel);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(AssetRecords, LayerNamesAndTheImageFilter)
{
    RecordingSysApp app;
    const char* const names[] = {"Diffuse", "Normal", "Specular", "Detail", "DetailNormal"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(names[i], CAssets::GetLayerName(i));
    EXPECT_EQ(0u, app.ConsoleCallCount());
    // A sixth layer is an internal fault, never a sixth name.
    EXPECT_STREQ("", CAssets::GetLayerName(5));
    EXPECT_STREQ("", CAssets::GetLayerName(-1));
    // Both 5 and -1 fail the same range check, hence two equal messages.
    EXPECT_EQ(2u, app.CountConsole("<error>[INTERNAL ERROR - CAssets::GetLayerName]eLayer < NUM_TEXTURE_LAYERS"));

    const char* pFilter = CAssets::GetImageFileFilter();
    // The text is compared only at its ends, 66 characters in front and 13 at the back; the total
    // length also catches characters added or lost between them.
    EXPECT_EQ(216u, std::strlen(pFilter));
    EXPECT_EQ(0, std::strncmp(pFilter, "Images (*.bmp *.dds *.gif *.jpg *.jpeg *.png *.tga *.tif *.tiff);;", 66));
    EXPECT_STREQ(";;All (*.*);;", pFilter + 216 - 13);
}

} // namespace
