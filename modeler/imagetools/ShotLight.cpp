/*
 * Copies a model's light into the arrays of its shader manager in one pass, first the direction
 * from the light's matrix, then the colours from its properties. Each colour is written only when
 * its property exists, so a missing one leaves the manager's earlier value standing.
 */
#include "imagetools/ShotLight.h"

#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "model/TreeModel.h"
#include "shaders/CShaderManager.h"

#include <cstdint>

namespace
{
// Packed colours are 0xAABBGGRR.
void Unpack(uint32_t uiColor, float afOut[4])
{
    // Byte i becomes channel i, so red comes first: 0xFF000080 unpacks to about 0.502, 0, 0, 1.
    for (int i = 0; i < 4; ++i)
        afOut[i] = static_cast<float>((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
}
} // namespace

void ApplyShotLight(CTreeModel& model)
{
    ZelLight* pLight = model.GetLight();
    if (pLight == nullptr)
        return;
    CShaderManager& manager = model.GetBatches().GetShaderManager();
    ZelMatrix4 world;
    pLight->GetMatrix(world);
    // Offset 8 skips two groups of four floats to reach the third axis. A zero vector stays
    // undivided below.
    ZelVector3 vDirection = -ZelVector3::Load(world.m_af + 8);
    const float fLength = Length(vDirection);
    if (fLength != 0.0f)
        vDirection = vDirection / fLength;
    vDirection.Store(manager.m_afLightDirection);

    const ZelProperty* pScalar = pLight->FindProperty("Color:Scalar");
    const ZelProperty* pDiffuse = pLight->FindProperty("Color:Diffuse");
    const ZelProperty* pAmbient = pLight->FindProperty("Color:Ambient");
    const ZelProperty* pSpecular = pLight->FindProperty("Color:Specular");
    const float fScalar = pScalar != nullptr ? static_cast<float>(pScalar->GetFloat()) : 1.0f;
    if (pAmbient != nullptr)
        Unpack(pAmbient->GetColor(), manager.m_afAmbient);
    if (pDiffuse != nullptr)
    {
        Unpack(pDiffuse->GetColor(), manager.m_afUnscaledDiffuse);
        // The scalar brightens red, green and blue; alpha keeps its unpacked value.
        for (int i = 0; i < 4; ++i)
            manager.m_afDiffuse[i] = manager.m_afUnscaledDiffuse[i] * (i < 3 ? fScalar : 1.0f);
    }
    if (pSpecular != nullptr)
        Unpack(pSpecular->GetColor(), manager.m_afSpecular);
}
