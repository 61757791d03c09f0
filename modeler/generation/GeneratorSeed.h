#pragma once

class ZelProperty;

// One random seed a generator's template names: the Integer seed property
// and whether its nodes still need the new value.
struct GeneratorSeed
{
    ZelProperty* m_pProperty = nullptr; // owned by the generator's container
    bool m_bChanged = false;            // set on a change, cleared once the nodes have it
};
