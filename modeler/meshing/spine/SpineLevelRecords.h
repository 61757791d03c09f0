#pragma once

#include <vector>

struct SpineLod;

// The level records of a spine node across computes: made when the level
// count changes or a part is missing, and emptied of one kind of skin.
// nParts: the parts each level visits (3 on a forked spine, else 1).
class SpineLevelRecords
{
public:
    // nLevels records with nParts parts each; records that already have
    // them stay as they are, with their storage.
    static void Prepare(std::vector<SpineLod>& lods, int nLevels, int nParts);
    // Every level's branch skins and caps go (the forks' too when bForked);
    // the main part's samples lose their ring ranges.
    static void ClearBranches(std::vector<SpineLod>& lods, bool bForked);
    // Every level's frond and frond-mesh skins go; ranges and counts 0.
    static void ClearFronds(std::vector<SpineLod>& lods, int nParts);
    // The visited parts of one level lose their branch skins, or their
    // frond skins.
    static void DropBranchSkins(SpineLod& lod, int nParts);
    static void DropFrondSkins(SpineLod& lod, int nParts);
};
