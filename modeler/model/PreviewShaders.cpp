/*
 * Loads the preview's shader programs from a fixed table and maps drawing categories onto them.
 * Load fills the owned programs in table order, then AssignCategories copies plain pointers into
 * the slots of each category, which GetCategory reads. AssignCategories therefore has to run after
 * Load, and again after any reload. Clear empties both arrays together.
 */
#include "model/PreviewShaders.h"

#include "shaders/CShader.h"
#include "shaders/CShaderManager.h"

// The position in this table is the program's number, so the order must match the program
// constants. Within a family the order is main, pick, solid, which AssignCategories relies on. The
// mesh pair at the end has no pick entry, so it cannot serve as a category's family.
const PreviewShaders::Files PreviewShaders::s_aFiles[kProgramCount] = {
    {"vs_ground_plane.fx", "fs_ground_plane.fx", false},
    {"vs_wind_plane.fx", "fs_wind_plane.fx", false},
    {"vs_branch_standard.fx", "fs_textured_blended.fx", true},
    {"vs_branch_standard.fx", "fs_pick.fx", false},
    {"vs_branch_standard.fx", "fs_solid.fx", false},
    {"vs_frond_standard.fx", "fs_textured.fx", true},
    {"vs_frond_standard.fx", "fs_pick.fx", false},
    {"vs_frond_standard.fx", "fs_solid.fx", false},
    {"vs_leaf_mesh_1_standard.fx", "fs_textured.fx", true},
    {"vs_leaf_mesh_1_standard.fx", "fs_pick.fx", false},
    {"vs_leaf_mesh_1_standard.fx", "fs_solid.fx", false},
    {"vs_leaf_mesh_2_standard.fx", "fs_textured.fx", true},
    {"vs_leaf_mesh_2_standard.fx", "fs_pick.fx", false},
    {"vs_leaf_mesh_2_standard.fx", "fs_solid.fx", false},
    {"vs_leaf_facing_1_standard.fx", "fs_textured.fx", true},
    {"vs_leaf_facing_1_standard.fx", "fs_pick.fx", false},
    {"vs_leaf_facing_1_standard.fx", "fs_solid.fx", false},
    {"vs_leaf_facing_2_standard.fx", "fs_textured.fx", true},
    {"vs_leaf_facing_2_standard.fx", "fs_pick.fx", false},
    {"vs_leaf_facing_2_standard.fx", "fs_solid.fx", false},
    {"vs_zone_standard.fx", "fs_textured.fx", true},
    {"vs_zone_standard.fx", "fs_pick.fx", false},
    {"vs_zone_standard.fx", "fs_solid.fx", false},
    {"vs_mesh_standard.fx", "fs_textured.fx", true},
    {"vs_mesh_standard.fx", "fs_solid.fx", false},
};

namespace
{
// The first program (main) of each category's family; the family's pick and
// solid programs follow it. -1: the category has no programs.
const int s_anCategoryFamily[PreviewShaders::kCategoryCount] = {
    PreviewShaders::kBranchMain,      PreviewShaders::kBranchMain,      PreviewShaders::kBranchMain,
    PreviewShaders::kBranchMain,      PreviewShaders::kFrondMain,       PreviewShaders::kLeafFacing1Main,
    PreviewShaders::kLeafMesh1Main,   PreviewShaders::kLeafFacing2Main, PreviewShaders::kLeafMesh2Main,
    -1,                               -1,                               -1,
    -1,                               PreviewShaders::kZoneMain,        PreviewShaders::kZoneMain,
    PreviewShaders::kZoneMain,        -1,
};
// Translucent volumes draw with the zone's solid program as their main one.
const int kTranslucentCategory = 14;
} // namespace

PreviewShaders::PreviewShaders()
{
    Clear();
}

PreviewShaders::~PreviewShaders() = default;

bool PreviewShaders::Load(CShaderManager& manager, const std::string& strFolder)
{
    for (int i = 0; i < kProgramCount; ++i)
    {
        const Files& files = s_aFiles[i];
        m_apPrograms[i].reset(
            manager.GetShader(strFolder + files.m_pVertex, strFolder + files.m_pFragment, files.m_bDensity));
        // Stopping at the first failure leaves the earlier programs loaded: starting empty, a
        // failure at entry 5 leaves entries 0 to 4, and CountLoaded gives 5.
        if (!m_apPrograms[i])
            break;
    }
    // The mesh solid program is the last table entry, so it is reached only when the ones before
    // it loaded. This reads correctly when the slots were empty at the start, so call Clear before
    // loading again.
    return m_apPrograms[kMeshSolid] != nullptr;
}

void PreviewShaders::Clear()
{
    for (std::unique_ptr<CShader>& pProgram : m_apPrograms)
        pProgram.reset();
    // The category slots borrow the programs destroyed just above, so they are nulled too and
    // cannot be left dangling.
    for (auto& slots : m_aapCategory)
        for (CShader*& pSlot : slots)
            pSlot = nullptr;
}

void PreviewShaders::AssignCategories()
{
    for (int c = 0; c < kCategoryCount; ++c)
    {
        const int nFamily = s_anCategoryFamily[c];
        CShader** apSlots = m_aapCategory[c];
        if (nFamily < 0)
        {
            for (int s = 0; s < kSlotCount; ++s)
                apSlots[s] = nullptr;
            continue;
        }
        // The branch family sits at table entries 2, 3 and 4, so its pick program is family + 1
        // and its solid one family + 2. After a partial load Get returns null for the rest, and
        // the slots become null as well.
        CShader* pSolid = Get(nFamily + 2);
        // Category 14 belongs to the zone family at entries 20 to 22, so its main slot gets entry
        // 22 instead of 20.
        apSlots[kSlotMain] = c == kTranslucentCategory ? pSolid : Get(nFamily);
        apSlots[kSlotPick] = Get(nFamily + 1);
        apSlots[kSlotSolid] = pSolid;
        apSlots[kSlotSolidAgain] = pSolid;
    }
}

CShader* PreviewShaders::Get(int nProgram) const
{
    return nProgram >= 0 && nProgram < kProgramCount ? m_apPrograms[nProgram].get() : nullptr;
}

CShader* PreviewShaders::GetCategory(int nCategory, int nSlot) const
{
    // Null can mean a bad index, a category without programs or a program that did not load, so
    // callers have to check for it.
    if (nCategory < 0 || nCategory >= kCategoryCount || nSlot < 0 || nSlot >= kSlotCount)
        return nullptr;
    return m_aapCategory[nCategory][nSlot];
}

int PreviewShaders::CountLoaded() const
{
    int n = 0;
    for (const std::unique_ptr<CShader>& pProgram : m_apPrograms)
        n += pProgram ? 1 : 0;
    return n;
}
