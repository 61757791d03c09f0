/*
 * Frees each level before clearing the list; the other figures stay.
 */
#include "nodes/spine/SpineMeshState.h"

void SpineMeshState::FreeLevels()
{
    for (SpineLod& lod : m_vLods)
        lod.Free();
    m_vLods.clear();
}
