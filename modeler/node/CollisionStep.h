#pragma once

class HostConsole;

// What the force bindings answered at one growth step of a skeleton: every
// binding's TestCollision result folded in (CNodeForce::CollisionResult).
// Node kinds read the kinds of answer their growth honours.
struct CollisionStep
{
    bool m_bDeflected = false;
    bool m_bStopped = false;
    bool m_bCut = false;
    bool m_bRemoved = false;

    // Folds one answer in. An answer outside the result kinds is reported to
    // the console as an internal error of the named node and left out: false.
    bool Take(HostConsole& console, int nResult, const char* pNodeName);
};

class CNodeForce;

// A mesh force with collisions that keeps only the nodes it misses: a hit
// removes the node.
bool RemovesNodeOnHit(const CNodeForce& force);
