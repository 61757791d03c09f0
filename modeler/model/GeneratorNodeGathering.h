#pragma once

#include <vector>

class CGenerator;
class CNode;
struct NodeKindTraits;

// The nodes of every generator whose template node's kind has the trait
// (m_bLeaf, m_bProxy, ...), generator by generator in model order and node
// by node; null generators, templates and nodes are passed over.
std::vector<CNode*> GatherNodesOfKind(const std::vector<CGenerator*>& generators, bool NodeKindTraits::*pIsKind);
