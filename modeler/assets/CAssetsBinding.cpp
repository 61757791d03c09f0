// Binding a material before geometry is drawn: the decision from the
// library's records and the drawing state, then its application through the
// shader manager and the installed MaterialStateRenderer.

#include "assets/CAssets.h"

#include "ZelSysApp.h"
#include "assets/MaterialBinding.h"
#include "assets/MaterialStateRenderer.h"
#include "assets/MaterialTextureBinding.h"
#include "node/AssetModel.h"
#include "shaders/CShaderManager.h"

namespace
{
// Turns a material id and the current drawing state into a binding and then carries it out, in two
// variants: a full one with texture units, register writes and a resulting colour, and a lighter
// one with a single texture. Both entry points record the bound ids, have a const step gather the
// inputs and leave the choice to the binding class, apply the outcome and print its message unless
// it is empty. A null shader manager runs through both paths as "no shaders", in the decision as
// well as in the application.
void PrintMessage(const std::string& strMessage)
{
    if (!strMessage.empty())
        ZelPrintf(ZelSysApp::Instance(), "%s", strMessage.c_str());
}
} // namespace

// Only collects inputs; the choice itself is made in MaterialBinding::Decide. A new influence on
// the binding therefore has to be added to Inputs here before Decide can take it into account.
MaterialBinding CAssets::DecideMaterialBinding(int nMaterialId, bool bUntextured, uint32_t uiHighlightFlags,
                                               uint32_t uiDrawFlags, bool bShaders) const
{
    MaterialBinding::Inputs inputs;
    inputs.m_nMaterialId = nMaterialId;
    inputs.m_pMaterial = Find(m_vMaterials, m_mapMaterials, nMaterialId);
    inputs.m_pColorSet = &GetNoneColorSet();
    const AssetFallbackTextures& fallbacks = m_fallbackTextures;
    inputs.m_fallbacks.m_uiColor = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackColor);
    inputs.m_fallbacks.m_uiNormal = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackNormal);
    inputs.m_fallbacks.m_uiDetail = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackDetail);
    inputs.m_fallbacks.m_uiSpecularMask = fallbacks.GetFallbackTexture(AssetFallbackTextures::kFallbackSpecularMask);
    inputs.m_fallbacks.m_uiLightmapGrid = fallbacks.GetLightmapGridTexture();
    inputs.m_bShaders = bShaders;
    inputs.m_bUntextured = bUntextured;
    inputs.m_bHighlightA = (uiHighlightFlags & kHighlightA) != 0;
    inputs.m_bHighlightB = (uiHighlightFlags & kHighlightB) != 0;
    inputs.m_bHighlightVariant = (uiHighlightFlags & kHighlightVariant) != 0;
    // A library without an owner leaves the three model inputs at the values Inputs starts with.
    if (m_pOwner != nullptr)
    {
        inputs.m_bModelHighlighting = m_pOwner->IsHighlighting();
        inputs.m_bModelIsolating = m_pOwner->IsIsolationActive();
        inputs.m_nRenderMode = m_pOwner->GetRenderMode();
    }
    inputs.m_uiDrawFlags = uiDrawFlags;
    inputs.m_bCaptureA = m_drawState.IsCapturingSpecular();
    inputs.m_bCaptureB = m_drawState.IsCapturingBackLight();
    return MaterialBinding::Decide(inputs);
}

MaterialTextureBinding CAssets::DecideTextureBinding(int nMaterialId, uint32_t uiDrawFlags, bool bShaders) const
{
    MaterialTextureBinding::Inputs inputs;
    inputs.m_nMaterialId = nMaterialId;
    inputs.m_pMaterial = Find(m_vMaterials, m_mapMaterials, nMaterialId);
    inputs.m_uiColorFallback = m_fallbackTextures.GetFallbackTexture(AssetFallbackTextures::kFallbackColor);
    inputs.m_bShaders = bShaders;
    inputs.m_uiDrawFlags = uiDrawFlags;
    return MaterialTextureBinding::Decide(inputs);
}

void CAssets::ApplyMaterialBinding(const MaterialBinding& binding, CShaderManager* pShaders)
{
    // Both conditions are needed: the binding may have been decided for shaders while the caller
    // has no manager to apply it to.
    if (binding.m_bShaders && pShaders != nullptr)
    {
        for (int i = 0; i < MaterialBinding::kUnitCount; ++i)
            pShaders->BindTexture(binding.m_auiUnits[i], i);
        for (int i = 0; i < binding.m_nRegisterCount; ++i)
        {
            const MaterialBinding::RegisterWrite& write = binding.m_aRegisters[i];
            // k is both the component number and the index into m_afValues, so a value sits at its
            // component's own place. With m_nFirst 1 and m_nCount 2, components 1 and 2 take
            // m_afValues[1] and m_afValues[2], and component 0 is not written.
            for (int k = write.m_nFirst; k < write.m_nFirst + write.m_nCount; ++k)
                pShaders->SetConstantComponent(write.m_nRegister, k, write.m_afValues[k]);
        }
    }
    // Runs with or without shaders; when no renderer is installed, this part of the binding is
    // skipped.
    if (MaterialStateRenderer* pRenderer = MaterialStateRenderer::Get())
        pRenderer->ApplyBinding(binding);
}

void CAssets::ApplyTextureBinding(const MaterialTextureBinding& binding, CShaderManager* pShaders)
{
    // The state renderer goes first here and the shader manager second, the reverse of
    // ApplyMaterialBinding.
    if (MaterialStateRenderer* pRenderer = MaterialStateRenderer::Get())
        pRenderer->ApplyTextureBinding(binding);
    if (binding.m_bShaderUnit && pShaders != nullptr)
    {
        pShaders->BindTexture(binding.m_uiTexture, 0);
        // Register 35 is touched only when the decision asks for it; otherwise it keeps what an
        // earlier binding left there.
        if (binding.m_bClearHighlight)
            pShaders->SetConstant4(35, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

AssetLibrary::BoundMaterial CAssets::BindMaterialAndColorSet(int nColorSetId, int nMaterialId, bool bUntextured,
                                                             uint32_t uiHighlightFlags, uint32_t uiDrawFlags,
                                                             CShaderManager* pShaders)
{
    // Recorded unconditionally, before it is known whether the ids name existing records.
    m_drawState.RecordBound(nColorSetId, nMaterialId);
    const MaterialBinding binding =
        DecideMaterialBinding(nMaterialId, bUntextured, uiHighlightFlags, uiDrawFlags, pShaders != nullptr);
    ApplyMaterialBinding(binding, pShaders);
    PrintMessage(binding.m_strMessage);
    BoundMaterial bound;
    // The caller gets the resulting colour as a copy, so it does not depend on the local binding.
    for (int i = 0; i < 4; ++i)
        bound.m_afColor[i] = binding.m_afResult[i];
    return bound;
}

void CAssets::BindMaterial(int nColorSetId, int nMaterialId, uint32_t uiDrawFlags, CShaderManager* pShaders)
{
    m_drawState.RecordBound(nColorSetId, nMaterialId);
    const MaterialTextureBinding binding = DecideTextureBinding(nMaterialId, uiDrawFlags, pShaders != nullptr);
    ApplyTextureBinding(binding, pShaders);
    PrintMessage(binding.m_strMessage);
}
