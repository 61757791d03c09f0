#pragma once

class ZelProperty;

// The edits every node offers besides its per-record edits. The properties
// belong to the node's container; the record only points at them.
struct NodeEditRecord
{
    ZelProperty* m_pPosition = nullptr;      // "Common:Position"
    ZelProperty* m_pRotation = nullptr;      // "Common:Rotation"
    ZelProperty* m_pSize = nullptr;          // "Common:Size scalar"
    ZelProperty* m_pChildrenCount = nullptr; // "Common:Number of children"
    ZelProperty* m_pClear = nullptr;         // "Common:Clear node edits" (action)
    ZelProperty* m_pX = nullptr;             // "Common:X"
    ZelProperty* m_pY = nullptr;             // "Common:Y"
    ZelProperty* m_pZ = nullptr;             // "Common:Z"
    ZelProperty* m_pSink = nullptr;          // "Common:Sink"
    ZelProperty* m_pAllowForces = nullptr;   // "Forces:Allow forces"
};
