#pragma once

#include <vector>

class CGenerator;
class CNode;

// The nodes of every generator whose template node answers the kind test
// (IsLeafKind, IsProxyKind, ...), generator by generator in model order and
// node by node; null generators, templates and nodes are passed over.
std::vector<CNode*> GatherNodesOfKind(const std::vector<CGenerator*>& generators, bool (CNode::*pIsKind)() const);
