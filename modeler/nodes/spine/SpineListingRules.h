#pragma once

class ZelProperty;

// The values the listing rules of spine properties read, by their role.
// The generator side reads them from the generator's properties, the node
// side from the node's values with its edits.
struct SpineListingInputs
{
    bool bBranch = true;        // "Geometry Types:Branch"
    bool bFrond = false;        // "Geometry Types:Frond"
    bool bCap = true;           // "Geometry Types:Cap"
    bool bLeafStyle = false;    // "Geometry Types:Leaf style fronds"
    bool bTwoSided = false;     // "Frond:Normals:Two sided"
    bool bPerturbance = true;   // "Spine:Perturbance"
    bool bWelding = false;      // "Branch:Welding:Enabled"
    int nWeldStyle = 0;         // "Branch:Welding:Style"
    int nLengthStyle = 0;       // "Spine:Length style"
    bool bLimitLength = false;  // "Spine:Limit length"
    int nLayer = 0;             // "Texture Coordinates:Layer": 0 base, 1 detail, 2 both
    bool bHandDrawn = false;
    // Generator side: the branch material group and the frond or cap group
    // each have more than one row ("Materials:Sync index" then matters).
    bool bSeveralMaterialRows = false;
};

// Which spine properties the property bar lists, for a generator (its own
// properties) and for a node (its edit properties), decided by name. As a
// side effect the rules set or clear the editable flag of the properties
// whose editing depends on a switch (the property bar greys those out).
class SpineListingRules
{
public:
    enum Side
    {
        kGenerator,
        kNode
    };

    static bool IsListed(ZelProperty& property, Side eSide, const SpineListingInputs& inputs);
};
