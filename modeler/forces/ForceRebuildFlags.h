#pragma once

// What a force's change handling marks for drawing and the mesh rebuild to
// redo: the indicator models, the level-of-detail pieces (and a compute
// after them), the attenuation drawing, the collision skin, the collections.
struct ForceRebuildFlags
{
    bool m_bReloadIndicators = false;
    bool m_bRebuildLodMeshes = true;
    bool m_bComputeAfterRebuild = true;
    bool m_bRebuildAttenuationList = true;
    bool m_bRebuildCollisionSkin = true;
    bool m_bCollectionsDirty = false;
};
