// The tree model's side of material binding: the state the library reads
// from its owner, the nodes' binding and the committed pair a drop reads.

#include "ModelTestFixture.h"

#include "ZelTextureDef.h"
#include "assets/CAssets.h"
#include "assets/MaterialBinding.h"
#include "assets/MaterialStateRenderer.h"
#include "assets/MaterialTextureBinding.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const uint32_t kTextured = 0x2000u;
const uint32_t kLit = 0x8000u;
// Must not be 0, which is the name the colour fallback gives without GL; otherwise the two
// outcomes on the detail unit would look the same.
const uint32_t kDetailName = 404;

// Installs itself as the renderer for as long as it lives and keeps a copy of each binding it is
// handed. Tests declare it as a local, so it is uninstalled before the fixture's model is torn
// down.
class RecordingMaterialRenderer : public MaterialStateRenderer
{
public:
    RecordingMaterialRenderer() { Install(this); }
    ~RecordingMaterialRenderer() override { Install(nullptr); }
    void ApplyBinding(const MaterialBinding& binding) override { m_vBindings.push_back(binding); }
    void ApplyTextureBinding(const MaterialTextureBinding& binding) override { m_vTextures.push_back(binding); }

    std::vector<MaterialBinding> m_vBindings;
    std::vector<MaterialTextureBinding> m_vTextures;
};

class MaterialBindingModel : public ModelTest
{
protected:
    MaterialBindingModel()
    {
        // AddMaterial returns an index, whereas the binding calls take an id, so the index is
        // turned into the material's id here.
        CAssets& assets = m_model.GetAssets();
        m_nMaterial = assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID;
    }

    // Decides a binding without applying it and returns the first value of register 35, which
    // reads 0 when no highlight tint applies. The register has to be present in the untinted
    // bindings too, as the result is used directly.
    float TintRed(uint32_t uiHighlights)
    {
        const MaterialBinding b =
            m_model.GetAssets().DecideMaterialBinding(m_nMaterial, false, uiHighlights, kTextured | kLit, true);
        return b.FindRegister(35)->m_afValues[0];
    }

    int m_nMaterial = 0;
};

TEST_F(MaterialBindingModel, HighlightAShowsOnlyWhileTheModelHighlightsAndIsolates)
{
    const float fTintA = 0.3375f;
    m_model.GetDrawState().SetHighlighting(true);
    EXPECT_EQ(0.0f, TintRed(AssetLibrary::kHighlightA)) << "no isolation";

    MakeGenerator("Hidden")->SetHiddenByParent(true);
    // Hiding a generator does not by itself serve as the switch here: the isolation state is
    // worked out by this call, and the next line makes sure it took effect.
    m_model.GetVisibility().UpdateIsolationState();
    ASSERT_TRUE(m_model.GetVisibility().IsIsolationActive());
    EXPECT_FLOAT_EQ(fTintA, TintRed(AssetLibrary::kHighlightA));

    // Isolation is still active at this point, so the tint falling back to 0 is due to the
    // highlighting switch alone.
    m_model.GetDrawState().SetHighlighting(false);
    EXPECT_EQ(0.0f, TintRed(AssetLibrary::kHighlightA));
}

TEST_F(MaterialBindingModel, TheLightmapPreviewModeOfTheOwnerReplacesTheDetailUnit)
{
    ZelTextureDef def;
    def.uiName = kDetailName;
    def.uiWidth = 2;
    def.uiHeight = 2;
    m_model.GetAssets().GetMaterial(m_nMaterial)->LayerTexture[3].HoldNew("material_binding_model_detail", def);
    // Decides the binding anew on each call, so the second call sees the changed render mode. The
    // texture held in layer 3 is expected on unit 2.
    const auto unit2 = [&] {
        return m_model.GetAssets().DecideMaterialBinding(m_nMaterial, false, 0u, kTextured | kLit, true).m_auiUnits[2];
    };
    EXPECT_EQ(kDetailName, unit2());
    m_model.GetDrawState().SetRenderMode(12);
    // No grid was loaded: the colour fallback (no GL here: name 0).
    EXPECT_EQ(0u, unit2());
}

TEST_F(MaterialBindingModel, NodesBindOnShaderUnitZeroOnlyWhileShadersAreInUse)
{
    RecordingMaterialRenderer renderer;
    // The first bind stands for the shader case, so shaders must be in use before anything is
    // switched.
    ASSERT_TRUE(m_model.GetBatches().AreShadersInUse());
    m_model.BindMaterial(16, m_nMaterial);
    m_model.GetDrawState().SetUseShaders(false);
    m_model.BindMaterial(16, m_nMaterial);
    ASSERT_EQ(2u, renderer.m_vTextures.size());
    EXPECT_TRUE(renderer.m_vTextures[0].m_bShaderUnit);
    EXPECT_FALSE(renderer.m_vTextures[1].m_bShaderUnit);
    // The colour set and material are remembered even though the latest bind ran with shaders off.
    EXPECT_EQ(16, m_model.GetAssets().GetDrawState().GetBoundColorSetId());
    EXPECT_EQ(m_nMaterial, m_model.GetAssets().GetDrawState().GetBoundMaterialId());
}

TEST_F(MaterialBindingModel, BatchBindingRecordsNoMaterialPropertyAndFollowsTheShaderSwitch)
{
    RecordingMaterialRenderer renderer;
    m_model.GetBatches().BindBatchMaterial(static_cast<uint32_t>(m_nMaterial), false);
    m_model.GetDrawState().SetUseShaders(false);
    m_model.GetBatches().BindBatchMaterial(static_cast<uint32_t>(m_nMaterial), false);
    ASSERT_EQ(2u, renderer.m_vBindings.size());
    EXPECT_TRUE(renderer.m_vBindings[0].m_bShaders);
    EXPECT_FALSE(renderer.m_vBindings[1].m_bShaders);
    // Batch binding leaves the colour set at -1, unlike BindMaterial, and the batches keep the
    // material id on their own side.
    EXPECT_EQ(-1, m_model.GetAssets().GetDrawState().GetBoundColorSetId());
    EXPECT_EQ(static_cast<uint32_t>(m_nMaterial), m_model.GetBatches().GetLastBoundMaterial());
}

TEST_F(MaterialBindingModel, TheModelsCommitMakesTheBoundPairThePickedOne)
{
    m_model.BindMaterial(65, m_nMaterial);
    // Binding alone picks nothing. The picked id stays 0 until the commit copies the bound
    // material and its slot, 65, across.
    EXPECT_EQ(0, m_model.GetAssets().GetPickedMaterialId());
    m_model.GetDrawModel()->CommitBoundMaterial();
    EXPECT_EQ(m_nMaterial, m_model.GetAssets().GetPickedMaterialId());
    EXPECT_EQ(65, m_model.GetAssets().GetPickedMaterialSlot());
}
} // namespace
