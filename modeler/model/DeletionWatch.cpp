/*
 * Drops the remaining holds on destruction, and a deleted object's hold before the callback runs.
 */
#include "model/DeletionWatch.h"

DeletionWatch::~DeletionWatch()
{
    for (ZelBase* pObject : GetHeldObjects())
        Release(pObject);
}

void DeletionWatch::OnHeldObjectDeleted(ZelBase* pObject)
{
    Release(pObject);
    if (m_fnDeleted)
        m_fnDeleted(pObject);
}
