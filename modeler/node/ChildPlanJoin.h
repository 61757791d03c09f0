#pragma once

class CNode;
struct ChildGenerationPlan;

// True when joining the plan into the parent only writes to the parent's own
// children (and their subtrees): it creates no node, deletes none, reports
// nothing and re-applies no generator's properties. Such plans of different
// parents can be joined at the same time; the others touch the generators'
// node lists, the node ids and the host, and are joined one parent at a time
// in level order.
bool JoinTouchesOnlyOwnChildren(const CNode& parent, const ChildGenerationPlan& plan);
