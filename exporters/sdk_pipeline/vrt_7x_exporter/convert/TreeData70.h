#pragma once

#include <string>
#include <vector>

#include "convert/BillboardSet.h"
#include "convert/CollisionObject.h"
#include "Core/Extents.h"
#include "Core/LodProfile.h"
#include "Core/RenderState.h"
#include "Core/Wind.h"
#include "convert/Lod.h"
#include "materials/TextStore.h"
#include "convert/WindOption.h"

namespace Verdaxion
{

// One tree in run-time form (format 7.0), as it is written to a .vrt file.
//
// Render states keep their texts (texture paths, material name and user data)
// as addresses. Those texts belong to the tree: KeepText puts them into the
// tree's store, where they never move, so copies of a render state (its depth
// and shadow variants, the states handed to shader jobs) stay valid as long as
// the tree lives. The tree can be moved but not copied for that reason.
struct STreeData70
{
    static constexpr int    c_nUserDataCount = 5;

    bool                        m_bDepthPrepass = false;
    bool                        m_bShadowCasting = false;
    std::vector<SRenderState>   m_v3dRenderStates;          // one per material, index = material index
    std::vector<SRenderState>   m_vDepthRenderStates;
    std::vector<SRenderState>   m_vShadowRenderStates;
    SRenderState                m_sBillboardRenderState = NewRenderState( );
    SRenderState                m_sBillboardDepthRenderState = NewRenderState( );
    SRenderState                m_sBillboardShadowRenderState = NewRenderState( );
    std::vector<SLod>           m_vLods;                    // highest detail first
    SLodProfile                 m_sLodProfile;
    bool                        m_bLodEnabled = true;
    SBillboardSet               m_sBillboards;
    SWind                       m_sWind;
    bool                        m_bBillboardGlobalWind = false;
    std::string                 m_strTreeName;
    std::string                 m_strShaderPath;
    int                         m_nCoordinateSystem = 0;
    bool                        m_bUsedAsGrass = false;
    bool                        m_bTextureVKept = false;    // -flip_texcoords: V stored unchanged
    SExtents                    m_sExtents;
    std::vector<SCollisionObject> m_vCollisionObjects;
    int                         m_nNumShadowMaps = 0;
    std::string                 m_astrUserData[c_nUserDataCount];

                                STreeData70(void) = default;
                                STreeData70(STreeData70&&) = default;
    STreeData70&                operator=(STreeData70&&) = default;

    // The tree's own copy of pText, for a render-state slot; null for null.
    const char*                 KeepText(const char* pText)     { return m_cTexts.Keep(pText); }

    // A render state as the exporter starts every state: the core defaults,
    // with both branch wind levels in use (draw calls then decide).
    static SRenderState         NewRenderState(void);

private:
                                STreeData70(const STreeData70&) = delete;
    STreeData70&                operator=(const STreeData70&) = delete;

    CTextStore                  m_cTexts;
};

} // namespace Verdaxion
