// The asset library's material binding without GL: the diffuse-only binding
// of a node's own drawing, how a decision is applied (shader units and
// registers through the shader manager, the rest through the installed
// renderer), the messages, and the recorded and committed ids.

#include "../shaders/FakeShaderBackend.h"
#include "AssetLibraryTestSupport.h"

#include "ZelTextureDef.h"
#include "assets/MaterialBinding.h"
#include "assets/MaterialStateRenderer.h"
#include "assets/MaterialTextureBinding.h"
#include "shaders/CShaderManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using shader_test::FakeShaderBackend;

const uint32_t kTextured = 0x2000u;
const uint32_t kLit = 0x8000u;
// Differs from the diffuse name, so a result shows which of the two was chosen.
const uint32_t kColorFallback = 21;
const uint32_t kDiffuseName = 301;

// Puts a texture into layer 0, the diffuse one. Only a name and a size are set, which is enough
// for the binding to count the layer as loaded.
void LoadDiffuse(SMaterialAsset& material)
{
    ZelTextureDef def;
    def.uiName = kDiffuseName;
    def.uiWidth = 8;
    def.uiHeight = 8;
    material.LayerTexture[0].HoldNew("material_binding_library_test_diffuse", def);
}

// --- the diffuse-only binding ----------------------------------------------------------------------

struct TextureCase
{
    const char* m_pName;
    int m_nMaterialId;
    // False passes a null material to the decision, as for an id that the library does not find.
    bool m_bKnown;
    bool m_bLoaded;
    uint32_t m_uiFlags;
    bool m_bShaders;
    uint32_t m_uiTexture;
    // Expected only when the diffuse texture is bound with shaders on.
    bool m_bClearHighlight;
    bool m_bShininess;
    const char* m_pMessage;
};

// The diffuse texture needs a known material, a loaded layer and the texturing flag; if one is
// missing the colour fallback is bound. Only an unknown material sets a shininess, and only one
// with an id other than 0 gives a message.
const TextureCase kTextureCases[] = {
    {"loaded and textured", 7, true, true, kTextured, true, kDiffuseName, true, false, ""},
    {"loaded and textured, no shaders", 7, true, true, kTextured, false, kDiffuseName, false, false, ""},
    {"loaded, texturing off", 7, true, true, kLit, true, kColorFallback, false, false, ""},
    {"not loaded", 7, true, false, kTextured, true, kColorFallback, false, false, ""},
    {"unknown", 12, false, false, kTextured, true, kColorFallback, false, true, "<error>Unknown material id [12].\n"},
    {"unknown id 0", 0, false, false, kTextured, false, kColorFallback, false, true, ""},
};

TEST(MaterialTextureBinding, TheDiffuseTextureOrTheColourFallback)
{
    for (const TextureCase& c : kTextureCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A new material for each row, since a texture loaded for one row would still be there in
        // the next.
        SMaterialAsset material;
        material.ID = c.m_nMaterialId;
        if (c.m_bLoaded)
            LoadDiffuse(material);
        MaterialTextureBinding::Inputs inputs;
        inputs.m_nMaterialId = c.m_nMaterialId;
        inputs.m_pMaterial = c.m_bKnown ? &material : nullptr;
        inputs.m_uiColorFallback = kColorFallback;
        inputs.m_bShaders = c.m_bShaders;
        inputs.m_uiDrawFlags = c.m_uiFlags;
        const MaterialTextureBinding b = MaterialTextureBinding::Decide(inputs);
        EXPECT_EQ(c.m_uiTexture, b.m_uiTexture);
        EXPECT_EQ(c.m_bShaders, b.m_bShaderUnit);
        EXPECT_EQ(c.m_bClearHighlight, b.m_bClearHighlight);
        EXPECT_EQ(c.m_bShininess, b.m_bShininess);
        // The value is looked at only where the binding says that it sets one.
        if (c.m_bShininess)
        {
            EXPECT_FLOAT_EQ(13.7f, b.m_fShininess);
        }
        EXPECT_EQ(c.m_pMessage, b.m_strMessage);
    }
}

// --- applying through the library ------------------------------------------------------------------

// Records what reaches the GL side.
class RecordingMaterialRenderer : public MaterialStateRenderer
{
public:
    // Takes the place of the GL renderer for the lifetime of the object. The destructor uninstalls
    // it, otherwise the library would be left with a pointer to a dead object.
    RecordingMaterialRenderer() { Install(this); }
    ~RecordingMaterialRenderer() override { Install(nullptr); }
    // Keeps a copy, because the reference is only known to be valid during the call.
    void ApplyBinding(const MaterialBinding& binding) override { m_vBindings.push_back(binding); }
    void ApplyTextureBinding(const MaterialTextureBinding& binding) override { m_vTextures.push_back(binding); }

    std::vector<MaterialBinding> m_vBindings;
    std::vector<MaterialTextureBinding> m_vTextures;
};

// Joins the library to a real shader manager over a fake backend and to the recording renderer, so
// a test can see separately what went to shader units, to registers and to the GL side. One
// material with a loaded diffuse layer is ready for use.
class MaterialBindingLibraryTest : public AssetLibraryTest
{
protected:
    MaterialBindingLibraryTest()
    {
        // AddMaterial returns a position, while binding goes by id, so the id is read back from
        // the new material.
        m_nMaterial = m_assets.GetMaterialAt(m_assets.AddMaterial("Bark", -1))->ID;
        LoadDiffuse(*m_assets.GetMaterial(m_nMaterial));
        // Every register starts at a value no binding writes.
        for (int r = 0; r < CShaderManager::kRegisterCount; ++r)
            m_shaders.SetConstant4(r, -5.0f, -5.0f, -5.0f, -5.0f);
    }

    // Copies the four components so that a whole register can be compared in one expectation.
    std::vector<float> RegisterOf(int nRegister) const
    {
        const float* p = m_shaders.GetConstant(nRegister);
        return {p[0], p[1], p[2], p[3]};
    }

    FakeShaderBackend m_backend;
    // Declared after the backend it points to, so it is built later and destroyed earlier.
    CShaderManager m_shaders{&m_backend};
    RecordingMaterialRenderer m_renderer;
    int m_nMaterial = 0;
};

// A component that still reads -5 was not written. This matters because other code may own the
// remaining components of a shared register.
TEST_F(MaterialBindingLibraryTest, ShaderBindingGoesToUnitsZeroToFourAndWritesOnlyItsRegisters)
{
    const AssetLibrary::BoundMaterial bound =
        m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kTextured | kLit, &m_shaders);
    // No GL side has made fallbacks here: their names are 0.
    const std::vector<std::pair<uint32_t, int>> expected = {{kDiffuseName, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    EXPECT_EQ(expected, m_backend.m_vTextures);
    // Only x of register 40 and z of register 41 are written; 2 is the weight of blending at
    // branch intersections, which is on by default.
    EXPECT_EQ((std::vector<float>{1.0f, -5.0f, -5.0f, -5.0f}), RegisterOf(40));
    EXPECT_EQ((std::vector<float>{-5.0f, -5.0f, 2.0f, -5.0f}), RegisterOf(41));
    EXPECT_EQ((std::vector<float>{0.0f, -5.0f, -5.0f, -5.0f}), RegisterOf(28));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}), RegisterOf(35));
    const SColorSetAsset& none = CAssets::GetNoneColorSet();
    // The built-in colour set supplies the values. Contrast is stored inverted, as 1 - Contrast.
    EXPECT_EQ((std::vector<float>{none.LightScalar, none.Shininess, 1.0f - none.Contrast,
                                  none.TransmissionViewDependence}),
              RegisterOf(26));
    for (int r : {0, 21, 29, 34, 36, 39, 42, 60, 63})
        EXPECT_EQ((std::vector<float>{-5.0f, -5.0f, -5.0f, -5.0f}), RegisterOf(r)) << "register " << r;
    ASSERT_EQ(1u, m_renderer.m_vBindings.size());
    EXPECT_TRUE(m_renderer.m_vBindings[0].m_bShaders);
    // With shaders the colour handed back is white; the fixed-function path hands back opaque
    // black instead.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1.0f, bound.m_afColor[i]);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

// The diffuse layer is loaded, but without the texturing flag it is not used. All five units are
// still set, so none keeps a texture from an earlier draw.
TEST_F(MaterialBindingLibraryTest, TexturingOffLeavesRegister40Alone)
{
    m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kLit, &m_shaders);
    EXPECT_EQ((std::vector<float>{-5.0f, -5.0f, -5.0f, -5.0f}), RegisterOf(40));
    ASSERT_EQ(5u, m_backend.m_vTextures.size());
    EXPECT_EQ(0u, m_backend.m_vTextures[0].first) << "the colour fallback, not the diffuse texture";
}

// A null shader manager selects fixed-function drawing. The decision then reaches the renderer
// alone, with the diffuse texture in its first unit.
TEST_F(MaterialBindingLibraryTest, FixedFunctionBindingLeavesTheShaderManagerAlone)
{
    const AssetLibrary::BoundMaterial bound =
        m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kTextured | kLit, nullptr);
    EXPECT_TRUE(m_backend.m_vTextures.empty());
    ASSERT_EQ(1u, m_renderer.m_vBindings.size());
    EXPECT_FALSE(m_renderer.m_vBindings[0].m_bShaders);
    EXPECT_EQ(kDiffuseName, m_renderer.m_vBindings[0].m_auiUnits[0]);
    EXPECT_EQ(0.0f, bound.m_afColor[0]);
    EXPECT_EQ(1.0f, bound.m_afColor[3]);
}

TEST_F(MaterialBindingLibraryTest, AnUnknownIdIsReportedAtEveryBindingAndIdZeroNever)
{
    // The cast gives both list elements the same type, which the deduction of the loop's list
    // needs.
    for (CShaderManager* pShaders : {&m_shaders, static_cast<CShaderManager*>(nullptr)})
    {
        m_assets.BindMaterialAndColorSet(-1, 4242, false, 0u, kTextured | kLit, pShaders);
        m_assets.BindMaterialAndColorSet(-1, 0, false, 0u, kTextured | kLit, pShaders);
    }
    // Binding for a node words its message differently. The three lines expected below are one
    // from each pass of the loop and one from here, so repeats are not suppressed and id 0 adds
    // none.
    m_assets.BindMaterial(64, 4242, kTextured, &m_shaders);
    m_assets.BindMaterial(64, 0, kTextured, &m_shaders);
    EXPECT_EQ((std::vector<std::string>{"<error>Unknown material/color id [4242].\n",
                                        "<error>Unknown material/color id [4242].\n",
                                        "<error>Unknown material id [4242].\n"}),
              m_app.ConsoleLines());
}

// Unlike the batch binding, which fills five units, this one touches shader unit 0 only and resets
// the highlight tint in register 35 to (0, 0, 0, 1).
TEST_F(MaterialBindingLibraryTest, NodeBindingPutsTheDiffuseOnTheCurrentUnitAndShaderUnitZero)
{
    m_assets.BindMaterial(64, m_nMaterial, kTextured, &m_shaders);
    ASSERT_EQ(1u, m_renderer.m_vTextures.size());
    EXPECT_EQ(kDiffuseName, m_renderer.m_vTextures[0].m_uiTexture);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{kDiffuseName, 0}}), m_backend.m_vTextures);
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}), RegisterOf(35));

    // Without shaders only the current unit.
    m_assets.BindMaterial(64, m_nMaterial, kTextured, nullptr);
    // The renderer has been called a second time, while the backend still holds the one texture
    // from the first call.
    EXPECT_EQ(2u, m_renderer.m_vTextures.size());
    EXPECT_EQ(1u, m_backend.m_vTextures.size());
}

TEST_F(MaterialBindingLibraryTest, WithoutARendererOnlyTheShaderManagerIsUsed)
{
    // Removes the recorder that the fixture installed, so both calls below run with no renderer at
    // all.
    MaterialStateRenderer::Install(nullptr);
    m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kTextured | kLit, &m_shaders);
    m_assets.BindMaterial(1, m_nMaterial, kTextured, nullptr);
    // The five units of the batch binding. The second call has neither shader manager nor renderer
    // and leaves no trace.
    EXPECT_EQ(5u, m_backend.m_vTextures.size());
    EXPECT_TRUE(m_renderer.m_vBindings.empty());
}

// Two pairs of material and colour set ids are kept: the bound pair changes with each binding, the
// picked pair only when it is committed. Before the first binding both read 0 and -1.
TEST_F(MaterialBindingLibraryTest, CommittingMakesTheLastBoundPairThePickedOne)
{
    EXPECT_EQ(0, m_assets.GetDrawState().GetBoundMaterialId());
    EXPECT_EQ(-1, m_assets.GetDrawState().GetBoundColorSetId());
    EXPECT_EQ(0, m_assets.GetPickedMaterialId());
    EXPECT_EQ(-1, m_assets.GetPickedMaterialSlot());

    m_assets.BindMaterial(64, m_nMaterial, kTextured, nullptr);
    EXPECT_EQ(m_nMaterial, m_assets.GetDrawState().GetBoundMaterialId());
    // The first argument of the binding, recorded as given.
    EXPECT_EQ(64, m_assets.GetDrawState().GetBoundColorSetId());
    EXPECT_EQ(0, m_assets.GetPickedMaterialId()) << "binding alone commits nothing";

    m_assets.GetDrawState().CommitBoundMaterial();
    // A later binding, an unknown one included, leaves the committed pair.
    m_assets.BindMaterialAndColorSet(-1, 555, false, 0u, kTextured, nullptr);
    // The id is recorded even though no such material exists, and the colour set id of the call,
    // -1, replaces the 64.
    EXPECT_EQ(555, m_assets.GetDrawState().GetBoundMaterialId());
    EXPECT_EQ(-1, m_assets.GetDrawState().GetBoundColorSetId());
    EXPECT_EQ(m_nMaterial, m_assets.GetPickedMaterialId());
    EXPECT_EQ(64, m_assets.GetPickedMaterialSlot());

    // A commit copies whatever is bound at that moment, here the unknown pair.
    m_assets.GetDrawState().CommitBoundMaterial();
    EXPECT_EQ(555, m_assets.GetPickedMaterialId());
    EXPECT_EQ(-1, m_assets.GetPickedMaterialSlot());
}

TEST_F(MaterialBindingLibraryTest, CaptureFlagsReachTheDecision)
{
    EXPECT_FALSE(m_assets.GetDrawState().IsCapturingSpecular());
    EXPECT_FALSE(m_assets.GetDrawState().IsRecordingPick());
    // The second flag is the one that turns on the depth range and raises the light scalar in x of
    // register 26 to 5.
    m_assets.GetDrawState().SetCaptureFlags(false, true);
    const MaterialBinding b = m_assets.DecideMaterialBinding(m_nMaterial, false, 0u, kTextured | kLit, true);
    EXPECT_TRUE(b.m_bDepthRange);
    EXPECT_EQ(5.0f, b.FindRegister(26)->m_afValues[0]);
    // The flags stay in the draw state until they are set again, so they have to be cleared for
    // the next decision to be an ordinary one.
    m_assets.GetDrawState().SetCaptureFlags(false, false);
    EXPECT_FALSE(m_assets.DecideMaterialBinding(m_nMaterial, false, 0u, kTextured | kLit, true).m_bDepthRange);
}

TEST_F(MaterialBindingLibraryTest, TheLibraryBindsWithTheBuiltInColourSetWhateverTheMaterialNames)
{
    // A colour set of the library that culls back faces: the binding ignores it.
    SColorSetAsset* pSet = m_assets.GetColorSetAt(m_assets.AddColorSet("Culled", -1));
    // Both values would show in the decision: back culling instead of none, and 9 as the light
    // scalar.
    pSet->Culling = 1;
    pSet->LightScalar = 9.0f;
    m_assets.GetMaterial(m_nMaterial)->ColorID = pSet->ID;
    const MaterialBinding b = m_assets.DecideMaterialBinding(m_nMaterial, false, 0u, kTextured | kLit, true);
    EXPECT_EQ(MaterialBinding::kCullingOff, b.m_nCulling);
    EXPECT_EQ(CAssets::GetNoneColorSet().LightScalar, b.FindRegister(26)->m_afValues[0]);
}
} // namespace
