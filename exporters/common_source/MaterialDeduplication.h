#pragma once

struct SRawTree;

namespace VerdaxionExporter
{
class CMaterialComparator;

// Rebuilds the tree's material list with one material per class of materials
// that the comparator finds equal, in the comparator's ascending order, and
// rewrites the material index and ID of every geometry item and spine. With
// bUsedOnly, materials that no geometry item names are dropped. The first
// member of a class (in list order) stands for it and gains
// "UseBranchSeamBlending" when any member has it. Makes the comparator the
// one in force (CMaterialOrder).
void DeduplicateMaterials(SRawTree& sTree, const CMaterialComparator& cCompare, bool bUsedOnly);
} // namespace VerdaxionExporter
