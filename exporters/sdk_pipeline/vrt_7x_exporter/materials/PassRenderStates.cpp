/*
 * Derives the depth-prepass and shadow-cast render states by copying the tree's finished 3D and
 * billboard states. The copies do not follow later edits, so both functions must run after those
 * states are final. Entry i of each derived list belongs to entry i of m_v3dRenderStates.
 */
#include "materials/PassRenderStates.h"

namespace Verdaxion
{

namespace
{

// A copy of the state for a pass that only needs the diffuse map's alpha.
SRenderState PassCopy(STreeData70& sTree, const SRenderState& sSource, int nRenderPass)
{
    SRenderState sCopy = sSource;
    const char* pEmpty = sTree.KeepText("");
    // Starts at 1 to spare texture 0, the diffuse map.
    for (int i = 1; i < RENDER_STATE_TEXTURE_COUNT; ++i)
        sCopy.SetTexture(i, pEmpty);
    sCopy.m_nRenderPass = nRenderPass;
    return sCopy;
}

} // namespace

void MakeDepthRenderStates(STreeData70& sTree)
{
    // Clearing first lets a repeated call rebuild the list instead of appending to it.
    sTree.m_vDepthRenderStates.clear( );
    sTree.m_vDepthRenderStates.reserve(sTree.m_v3dRenderStates.size( ));
    for (const SRenderState& sState : sTree.m_v3dRenderStates)
        sTree.m_vDepthRenderStates.push_back(PassCopy(sTree, sState, RENDER_PASS_DEPTH_PREPASS));
    sTree.m_sBillboardDepthRenderState = PassCopy(sTree, sTree.m_sBillboardRenderState, RENDER_PASS_DEPTH_PREPASS);
}

void MakeShadowRenderStates(STreeData70& sTree)
{
    sTree.m_vShadowRenderStates.clear( );
    sTree.m_vShadowRenderStates.reserve(sTree.m_v3dRenderStates.size( ));
    for (const SRenderState& sState : sTree.m_v3dRenderStates)
    {
        sTree.m_vShadowRenderStates.push_back(PassCopy(sTree, sState, RENDER_PASS_SHADOW_CAST));
        // Unlike the depth copies, which keep the source's setting, shadow copies never fade to
        // billboards.
        sTree.m_vShadowRenderStates.back( ).m_bFadeToBillboard = 0;
    }
    sTree.m_sBillboardShadowRenderState = PassCopy(sTree, sTree.m_sBillboardRenderState, RENDER_PASS_SHADOW_CAST);
    sTree.m_sBillboardShadowRenderState.m_bFadeToBillboard = 0;
}

} // namespace Verdaxion
