// CForceObject: the lightmap pass's hooks. An included mesh force with a
// material lays out each level's piece like any other geometry: one entry
// per force and material, grouped by the grouping mode of meshes.
#include "forces/CForceObject.h"

#include "HostServices.h"
#include "ZelProperty.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"

// Picks the skin that both gather passes work on, so they accept and refuse the same levels. A
// non-zero flag narrows the pass to selected forces, and fewer than three indices cannot form a
// triangle.
NodeSkin* CForceObject::LightmapPiece(int nLod, int nFlag)
{
    if (!IsShownInModel() || MaterialId() <= 0 || nLod < 0 || static_cast<size_t>(nLod) >= m_vLods.size())
        return nullptr;
    if (nFlag != 0 && !IsSelected())
        return nullptr;
    NodeSkin& skin = m_vLods[static_cast<size_t>(nLod)].m_cSkin;
    return skin.GetIndexCount() >= 3 ? &skin : nullptr;
}

void CForceObject::GatherLightmapParts(int nLod, int nFlag, LightmapLayout& layout)
{
    NodeSkin* pSkin = LightmapPiece(nLod, nFlag);
    if (pSkin == nullptr)
        return;
    // Saved before the part joins the layout, so that RestoreTexCoords has coordinates to go back
    // to.
    pSkin->BackupTexCoords();
    const float afAo[4] = {
        static_cast<float>(m_props.m_pAoOffset->GetFloat()), static_cast<float>(m_props.m_pAoContrast->GetFloat()),
        static_cast<float>(m_props.m_pAoMin->GetFloat()), static_cast<float>(m_props.m_pAoMax->GetFloat())};
    GatherLightmapPart(GetUnwrapSettings().m_nMeshMode, layout, this, pSkin, 0, static_cast<unsigned>(MaterialId()),
                       afAo, 0, static_cast<float>(m_props.m_pLightmapScale->GetFloat()));
}

void CForceObject::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                      std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    (void)indexTable;
    (void)nReserved;
    NodeSkin* pSkin = LightmapPiece(nLod, nFlag);
    if (pSkin == nullptr)
        return;
    // The grouping mode, owner, skin, index 0 and material repeat what GatherLightmapParts passed
    // in; changing one call alone would separate a part from its place in the layout.
    ApplyLightmapLayout(GetHostServices(), GetUnwrapSettings().m_nMeshMode, layout, this, pSkin, 0,
                        static_cast<unsigned>(MaterialId()), nullptr);
    // The layout is applied at whichever level is asked for, but a final pass collects coordinates
    // from level 0 only.
    if (nLod == 0 || !bFinal)
        pSkin->GatherUnwrappedUvs(coordinates, nullptr);
}

void CForceObject::ResetLightmapScalar()
{
    ResetLightmapScale();
}
