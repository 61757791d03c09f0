#pragma once

class CNode;

// Deletes and destroys the node and every object below it; each node leaves
// its generator's lists (the node itself only with bRemoveFromGenerator).
// bDetachChildren unlinks the children from the node first. bCallerDetaches
// keeps the node's destruction from touching its parent's child list: the
// caller erases that entry itself.
void DeleteSubtree(CNode* pNode, bool bRemoveFromGenerator, bool bDetachChildren, bool bCallerDetaches);
