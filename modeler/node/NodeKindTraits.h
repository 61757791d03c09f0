#pragma once

#include <cstdint>

// What a node kind answers the same for every node of the kind: which kind
// it is and which model, generator and editor rules apply to it. Each kind
// defines its traits once as a constant; CNode::GetKindTraits hands them out.
// The defaults are those of a kind that claims none of them.
struct NodeKindTraits
{
    // --- which kind ------------------------------------------------------------------------------
    bool m_bZone = false;
    bool m_bLeaf = false;
    bool m_bProxy = false;
    bool m_bCage = false;
    bool m_bCageDependent = false; // the node's skin follows a cage (subdivision branches)
    bool m_bSubdivisionBranch = false;

    // --- model, generators and editors -----------------------------------------------------------
    bool m_bCanInheritMaterial = false;      // the node's material option lists offer "Inherit"
    bool m_bCanParentGenerators = false;     // links may start at generators of this template
    bool m_bMultiMaterialGroups = false;     // the template's material rows come in groups
    bool m_bSupportsHandDrawn = false;       // the node can be drawn by hand and has control points
    bool m_bHoverable = false;               // outlined under the mouse in the view
    bool m_bNeedsRootRefresh = false;        // control-point edits also refresh the root and hand-drawn generators
    bool m_bNeedsLeafPass = false;           // deleting the node changes the leaves: the leaf pass runs afterwards
    bool m_bShowsGeneratorProperties = true; // asked by the generator's enable rule
    bool m_bBranchGenerator = false;         // the template makes branches (the wind settings of branches apply)
    bool m_bPlacesChildrenItself = false;    // the kind places its children without a generation algorithm
    bool m_bRecordsReact = false;            // the kind's record setters act on the values (see SetRecordFloat)
    int32_t m_nSeedInsertPosition = 0;       // display position before which the generator inserts the seeds
    int32_t m_nDependentPropertyIndex = -1;  // template index whose change re-applies every material group
    int32_t m_nMeshEditPropertyIndex = -1;   // template index of the edit a dropped mesh sets
    int32_t m_nWindGroup = -1;               // template index of the wind-weight curve
};
