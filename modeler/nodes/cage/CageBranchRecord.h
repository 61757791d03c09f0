#pragma once

#include "meshing/cage/CageBranchSkins.h"

class CSubDivNode;

// One subdivision branch queued with its cage, with its skins as the cage
// assembles them before they are handed over.
struct CageBranchRecord : CageBranchSkin
{
    CSubDivNode* pNode = nullptr; // the queued branch (not owned)
};
