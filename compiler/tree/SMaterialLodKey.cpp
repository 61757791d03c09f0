/*
 * Orders keys member by member; the first difference decides, so material 1 at LOD 5 sorts before
 * material 2 at LOD 0.
 */
#include "tree/SMaterialLodKey.h"

bool MaterialLodKeyLess(const SMaterialLodKey& a, const SMaterialLodKey& b)
{
    if (a.m_uiMaterialIndex != b.m_uiMaterialIndex)
        return a.m_uiMaterialIndex < b.m_uiMaterialIndex;
    if (a.m_uiLodIndex != b.m_uiLodIndex)
        return a.m_uiLodIndex < b.m_uiLodIndex;
    // true sorts first
    if (a.m_bGroup2 != b.m_bGroup2)
        return a.m_bGroup2;
    if (a.m_bSeam != b.m_bSeam)
        return a.m_bSeam;
    // Equal keys must give false, as a strict weak order demands.
    return false;
}
