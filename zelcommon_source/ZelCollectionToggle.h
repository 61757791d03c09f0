#pragma once

#include <cstdint>

class ZelProperty;

// One on/off property standing for a mesh collection, in a list its owner
// keeps (see RebuildCollectionToggles in ZelUtility.h).
struct ZelCollectionToggle
{
    int32_t m_nId = 0;                 // the collection's asset id
    ZelProperty* m_pToggle = nullptr;  // Boolean, owned by the owner's container
    int32_t m_nSavedValue = 0;         // the tick carried over while the list is rebuilt
};
