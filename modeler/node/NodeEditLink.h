#pragma once

class CSplineProperty;
class ZelProperty;

// A record's per-node edit: the edit property in the node's own container and,
// for a curve-valued property, the same property seen as a curve property.
struct NodeEditLink
{
    ZelProperty* m_pProperty = nullptr;
    CSplineProperty* m_pCurve = nullptr;
};
