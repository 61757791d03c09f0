#pragma once

#include <set>

class CNode;
class CNodeGenerator;

// Reads of the mesh ids a node takes in, shared by the kinds' mesh
// collections.

// One of the ids is the node's own mesh or a mesh force's acting on it.
bool IsOwnMeshAmong(const CNode& node, const std::set<int>& ids);

// The generator enables a collection among the ids, or (with the flag) any
// collection at all. False without a generator.
bool GeneratorReadsCollection(const CNodeGenerator* pGenerator, bool bAnyCollection, const std::set<int>& ids);
