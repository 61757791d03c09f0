#pragma once

#include <cstdint>

struct SRawMaterial;
struct SRawTree;

// One merge of a de-duplicated, usage-marked material list: folds materials
// that the run-time can draw as one into the first of them. Not aggressive,
// only materials equal in render states and values merge; aggressive, render
// states that are off on one side and differing values merge too, merging up
// (the result has what either had) or down (what both had).
class CMaterialMerger
{
public:
    // Rebuilds the tree's material list and rewrites the material index of
    // every geometry item (of the first LOD only when LodEnabled is false),
    // marking the new materials with the items' usage bits. Material IDs stay.
    // A material that no geometry names is dropped and absorbs nothing.
    void Merge(SRawTree& sTree, bool bAggressive, bool bMergeUp);
    // True when the candidate may be folded into the kept material under this
    // merger's aggressiveness; branch materials merge only with branch ones.
    bool CanMerge(const SRawMaterial& sKept, const SRawMaterial& sCandidate) const;
    // True when a geometry item of any LOD names the material index.
    static bool IsMaterialUsed(const SRawTree& sTree, uint32_t uiIndex);

private:
    bool m_bAggressive = false;
    bool m_bMergeUp = false;
};
