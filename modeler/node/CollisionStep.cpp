/*
 * Turns the answers of force bindings into flags that are set here and never cleared, so several
 * can hold at once and the order of the answers does not matter. A "none" answer changes no flag
 * but still counts as valid.
 */
#include "node/CollisionStep.h"

#include "HostConsole.h"
#include "node/CNodeForce.h"

bool CollisionStep::Take(HostConsole& console, int nResult, const char* pNodeName)
{
    switch (nResult)
    {
    case CNodeForce::kCollisionNone:
        return true;
    case CNodeForce::kCollisionDeflected:
        m_bDeflected = true;
        return true;
    case CNodeForce::kCollisionStop:
        m_bStopped = true;
        return true;
    case CNodeForce::kCollisionCut:
        m_bCut = true;
        return true;
    case CNodeForce::kCollisionRemove:
        m_bRemoved = true;
        return true;
    default:
        ZelPrintf(&console, "<error>[INTERNAL ERROR - '%s']Invalid collision type.\n", pNodeName);
        return false;
    }
}

bool RemovesNodeOnHit(const CNodeForce& force)
{
    return force.AreCollisionsOn() && force.GetKeepAction() == CNodeForce::kKeepMisses;
}
