#pragma once

class ZelProperty;

// One Boolean "Generation:Collections:<mesh name>" property of a generator,
// with the id of the mesh asset it switches: the state follows the id, so a
// renamed mesh keeps it.
struct CollectionSwitch
{
    ZelProperty* m_pProperty = nullptr; // owned by the generator's container
    int m_nMeshId = 0;
};
