#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <vector>

class HostConsole;
class ZelMasterXMLInterface;

// One segment of the tree's skeleton: start and end point, radius and mass,
// linked to its parent bone by id. Before saving, the tree model hangs the
// bones of a level of detail under a temporary root and derives each bone's
// mass with everything below it, its depth and its number of descendants.
//
// The child list refers to bones owned by the nodes that made them.
class Bone
{
public:
    std::int32_t m_nID = 0;
    std::int32_t m_nParentID = 0;
    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
    float m_fRadius = 0.0f;
    float m_fMass = 0.0f;
    float m_fMassWithChildren = 0.0f; // derived
    std::int32_t m_nDepth = 0;        // derived: 0 for the temporary root
    std::int32_t m_nNumChildren = 0;  // derived: all bones below, at any depth
    bool m_bBreakable = false;
    std::vector<Bone*> m_vChildren;   // not owned, in the order attached

    void AddChild(Bone* pChild);

    // Mass plus the mass with children of every child (depth first); returns
    // the new value.
    float ComputeMassWithChildren();
    // Depth = nDepth, children nDepth + 1, recursively.
    void ComputeDepth(int nDepth);
    // NumChildren = the sum over the children; returns it plus one (this bone).
    int CountDescendants();

    // Writes a "Bone" element under the cursor and returns to it.
    void WriteXml(ZelMasterXMLInterface& xml) const;
    // Reads the "Bone" element the cursor stands on (the cursor stays there);
    // missing values read as 0 and false. False when the cursor is not on a
    // "Bone" element. The child list is left alone.
    bool ReadXml(ZelMasterXMLInterface& xml);

    // A "Bones" element under the cursor with the attribute "Count" and one
    // "Bone" per entry, in order.
    static void WriteBonesXml(ZelMasterXMLInterface& xml, const std::vector<Bone>& vBones);
    // Appends every "Bone" of the "Bones" element under the cursor to vBones.
    // False, with the fault reported to the console, when there is no such
    // element or its "Count" is missing, negative or not the number of "Bone"
    // elements; the bones that were read are kept.
    static bool ReadBonesXml(HostConsole& console, ZelMasterXMLInterface& xml, std::vector<Bone>& vBones);
};
