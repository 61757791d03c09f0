/*
 * Pins the values that a new asset library and the records added to it start with. Ids come from
 * counters shared by the whole process, so the exact first ids are checked in a child process,
 * while the fixture's tests read the first id and check the others relative to it. The record test
 * depends on its order: an emitter is added while there is no mesh or material, then one of each,
 * then a second emitter that must pick them up.
 */
#include "AssetLibraryTestSupport.h"

#include <cstdlib>

namespace
{

// True when the library holds just its three colour sets, with consecutive ids, and its one mask.
// For a first id of 4 the sets must be 4, 5 and 6. The sizes are compared before any element is
// read, so a short list gives false instead of an access past its end.
bool HoldsDefaultsWithIds(const CAssets& assets, int nFirstColorSet, int nMask)
{
    const auto& sets = assets.GetColorSets();
    const auto& masks = assets.GetMasks();
    return sets.size() == 3 && sets[0].Name == "Bark" && sets[0].ID == nFirstColorSet && sets[1].Name == "Leaves" &&
           sets[1].ID == nFirstColorSet + 1 && sets[2].Name == "Fronds" && sets[2].ID == nFirstColorSet + 2 &&
           masks.size() == 1 && masks[0].Name == "Terrain" && masks[0].ID == nMask && assets.GetMaterials().empty() &&
           assets.GetMeshes().empty() && assets.GetDisplacements().empty() && assets.GetEmitters().empty();
}

// The counters are process-wide, so the first library is made in a process of
// its own that runs this test alone.
TEST(AssetLibraryConstruction, FirstLibrariesOfAProcessNumberTheirDefaultsFromOne)
{
    // The "threadsafe" style starts the test program anew for the child, so its counters are
    // untouched; a plain fork would inherit the ids used by earlier tests. The first library must
    // get sets 1 to 3 and mask 1, the second sets 4 to 6 and mask 2. The result leaves the child
    // as its exit code. The inner block destroys both libraries first, because std::exit does not
    // run the destructors of locals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool bNumbered = false;
            {
                CAssets first(nullptr);
                CAssets second(nullptr);
                bNumbered = HoldsDefaultsWithIds(first, 1, 1) && HoldsDefaultsWithIds(second, 4, 2);
            }
            std::exit(bNumbered ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AssetLibraryTest, DefaultColorSetsAndMaskCarryTheirValues)
{
    // Other tests in this process may have used up ids, so the first one is read rather than
    // assumed.
    const int nFirst = m_assets.GetColorSets()[0].ID;
    ASSERT_TRUE(HoldsDefaultsWithIds(m_assets, nFirst, m_assets.GetMasks()[0].ID));

    const SColorSetAsset& bark = m_assets.GetColorSets()[0];
    EXPECT_EQ(1, bark.Culling);
    EXPECT_FALSE(bark.UseTransmission);
    // Leaves and Fronds share one set of values; Bark differs from them in culling and
    // transmission.
    for (size_t i = 1; i < 3; ++i)
    {
        const SColorSetAsset& set = m_assets.GetColorSets()[i];
        EXPECT_EQ(0, set.Culling) << set.Name;
        EXPECT_TRUE(set.UseTransmission) << set.Name;
        EXPECT_EQ(0xffffffffu, set.Diffuse) << set.Name;
        EXPECT_EQ(1.0f, set.LightScalar) << set.Name;
        EXPECT_EQ(1.5f, set.DiffuseAlphaScalar) << set.Name;
        EXPECT_EQ(0xff808080u, set.ActualAmbient) << set.Name;
        EXPECT_FALSE(set.LinkedAmbient) << set.Name;
        EXPECT_EQ(0.5f, set.Contrast) << set.Name;
        EXPECT_TRUE(set.UseSpecular) << set.Name;
        EXPECT_EQ(0xff191919u, set.Specular) << set.Name;
        // Exact comparison works for 13.6, which has no exact float form, because both sides are
        // the same rounded constant and nothing is computed.
        EXPECT_EQ(13.6f, set.Shininess) << set.Name;
        EXPECT_EQ(0xff545454u, set.Transmission) << set.Name;
        EXPECT_EQ(0.75f, set.TransmissionViewDependence) << set.Name;
        EXPECT_EQ(0.5f, set.TransmissionShadowLightness) << set.Name;
    }

    const SMaskAsset& terrain = m_assets.GetMasks()[0];
    EXPECT_FALSE(terrain.Exclusive);
    EXPECT_EQ(0.0f, terrain.Fuzziness);
    EXPECT_EQ(0, terrain.Type);
    EXPECT_EQ(1.0f, terrain.MaxElevation);
    EXPECT_EQ(1.0f, terrain.MaxSlope);
    EXPECT_EQ(1.0f, terrain.MaxU);
    EXPECT_EQ(1.0f, terrain.MaxV);
    EXPECT_EQ(0.0f, terrain.MinV);
    EXPECT_EQ(0.0f, terrain.AbsMinElevation);
    EXPECT_EQ(50.0f, terrain.AbsMaxElevation);
    EXPECT_TRUE(terrain.UseRelative);
    EXPECT_TRUE(terrain.Pixels.empty());

    // The "None" set is static and has id 0, which the counters, starting at 1, do not hand out.
    // Its light scalar, ambient and specular differ from those of the default sets.
    const SColorSetAsset& none = CAssets::GetNoneColorSet();
    EXPECT_EQ("None", none.Name);
    EXPECT_EQ(0, none.ID);
    EXPECT_EQ(0xffffffffu, none.Diffuse);
    EXPECT_EQ(1.3f, none.LightScalar);
    EXPECT_EQ(1.5f, none.DiffuseAlphaScalar);
    EXPECT_EQ(0xffffffffu, none.ActualAmbient);
    EXPECT_FALSE(none.LinkedAmbient);
    EXPECT_EQ(0.5f, none.Contrast);
    EXPECT_TRUE(none.UseSpecular);
    EXPECT_EQ(0xff000000u, none.Specular);
    EXPECT_EQ(13.6f, none.Shininess);
    EXPECT_TRUE(none.UseTransmission);
    EXPECT_EQ(0xff545454u, none.Transmission);
    EXPECT_EQ(0.75f, none.TransmissionViewDependence);
    EXPECT_EQ(0.5f, none.TransmissionShadowLightness);
    EXPECT_EQ(0, none.Culling);
    EXPECT_EQ(nullptr, m_assets.GetColorSet(0)) << "\"None\" is in no library's list";
}

TEST_F(AssetLibraryTest, NewRecordsGetTheirKindsValues)
{
    // An emitter without meshes or materials names neither.
    const SApexEmitterAsset lonely = m_assets.GetEmitters()[m_assets.AddEmitter("Sparks", -1)];
    EXPECT_EQ(-1, lonely.MeshID);
    EXPECT_EQ(-1, lonely.MaterialID);
    EXPECT_EQ(1.0f, lonely.SpawnRate);
    EXPECT_EQ(1.0f, lonely.MaxSpeed);
    EXPECT_EQ(0.5f, lonely.SpawnProbability);
    EXPECT_FALSE(lonely.ReplaceMesh);

    const SMeshAsset& mesh = m_assets.GetMeshes()[m_assets.AddMesh("Twig", -1)];
    EXPECT_EQ("Twig", mesh.Name);
    EXPECT_EQ(0.0f, mesh.WindX);
    EXPECT_EQ(1.0f, mesh.WindY);
    EXPECT_EQ(0.0f, mesh.WindZ);
    EXPECT_TRUE(mesh.RippleDirectionIsNormal);
    EXPECT_EQ(1.0f, mesh.RippleDirZ);
    EXPECT_EQ(6, mesh.Orient);
    EXPECT_FALSE(mesh.Unitized || mesh.Embedded || mesh.Collection || mesh.FixWinding || mesh.FlipNormals);
    for (const SMeshLod& lod : mesh.Lods)
    {
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(0.0f, lod.Extents[i]);
            EXPECT_EQ(0.0f, lod.OrigExtents[i]);
        }
    }
    // Kept for the second emitter, which must name this mesh.
    const int nMeshId = mesh.ID;

    const unsigned nMaterial = m_assets.AddMaterial("Bark", -1);
    const SMaterialAsset& material = m_assets.GetMaterials()[nMaterial];
    // 0 is the id of the "None" set.
    EXPECT_EQ(0, material.ColorID);
    EXPECT_EQ(0xff808080u, material.ColorAdjustment);
    EXPECT_EQ(0xff808080u, material.ColorAdjustmentDetail);
    EXPECT_FALSE(material.UseColorAdjustment);
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
    {
        EXPECT_EQ(-1, material.SubstanceOutput[i]) << i;
        // No GL context has given the library its fallbacks yet.
        EXPECT_EQ(0u, material.LayerPlaceholder[i]) << i;
    }
    const int nMaterialId = material.ID;

    const SApexEmitterAsset& named = m_assets.GetEmitters()[m_assets.AddEmitter("Sparks", -1)];
    // The first emitter holds the plain name, so this one is numbered.
    EXPECT_EQ("Sparks 1", named.Name);
    EXPECT_EQ(nMeshId, named.MeshID);
    EXPECT_EQ(nMaterialId, named.MaterialID);

    const SRoughnessAsset& displacement = m_assets.GetDisplacements()[m_assets.AddDisplacement("Bumps", -1)];
    EXPECT_TRUE(displacement.FileName.empty());
    EXPECT_EQ(0, displacement.Channel);
    EXPECT_EQ(0.0f, displacement.Smooth);
    EXPECT_EQ(0, displacement.Width);

    // Returns an id, unlike the adds above, which return an index. The specular colour is set
    // although specular is off.
    const int nPlain = m_assets.AddDefaultColorSet("Plain");
    const SColorSetAsset* pPlain = m_assets.GetColorSet(nPlain);
    ASSERT_NE(nullptr, pPlain);
    EXPECT_EQ("Plain", pPlain->Name);
    EXPECT_EQ(0.0f, pPlain->Contrast);
    EXPECT_FALSE(pPlain->UseSpecular);
    EXPECT_FALSE(pPlain->UseTransmission);
    EXPECT_EQ(0xff191919u, pPlain->Specular);
    EXPECT_EQ(0, pPlain->Culling);
}

} // namespace
