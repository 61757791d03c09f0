#pragma once

class ZelDisplayObject;

// Who made one triangle of the lightmap layout: the node or force, and for a
// node its generator (null for a force). The preview colours and selects by it.
struct LightmapTriangleOwner
{
    ZelDisplayObject* m_pObject = nullptr;
    ZelDisplayObject* m_pGenerator = nullptr;
};
