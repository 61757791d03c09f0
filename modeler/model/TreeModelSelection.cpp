/*
 * Sets or clears the selected flag across the whole scene: SetSelectedRecursive starts at the
 * model itself, then the generators, links, forces and collision objects are set from their own
 * lists.
 */
#include "model/TreeModel.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"

void CTreeModel::SelectAll(bool bSelect)
{
    SetSelectedRecursive(bSelect);
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->SetSelected(bSelect);
    for (CLink* pLink : m_vLinks)
        pLink->SetSelected(bSelect);
    for (CForceObject* pForce : m_vForces)
        pForce->SetSelected(bSelect);
    for (CCollisionObject* pObject : m_vCollisionObjects)
        pObject->SetSelected(bSelect);
}
