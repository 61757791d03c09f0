#pragma once

class AssetLibrary;
class CNode;

// True when an active force of the node reads a mesh that is a collection:
// such a node waits for the collections before it builds (the first pass of
// a model with collections).
bool ActiveForceReadsCollection(const CNode& node, const AssetLibrary& assets);
