#pragma once

class ZelProperty;

// One "Mesh:Collections:<mesh name>" checkbox of a force: the Boolean
// property with the id of the mesh asset it stands for, so that its state
// follows the id when the list is rebuilt.
struct SCollectionCheckbox
{
    int m_nMeshId = 0;
    ZelProperty* m_pCheckbox = nullptr; // owned by the force's container
    int m_nSavedState = -1;            // while the list is rebuilt; -1 for none
};
