/*
 * Builds small trees in memory, runs the preparation steps on them and checks which materials
 * remain, in which order, and whether geometry and spines still point at the right one. MakeTree
 * turns a list of materials and a list of uses into a tree; PrepareRawMaterials or one of the
 * single steps then changes that tree in place, and ItemOf and Names read the result back. The
 * comparator of CMaterialOrder is state shared by the whole process, so a test that installs its
 * own puts g_cVrtMaterialComparator back before it ends.
 */
#include "MaterialDeduplication.h"
#include "materials/MaterialMerger.h"
#include "MaterialOrder.h"
#include "materials/MaterialPreparation.h"
#include "materials/MaterialUsage.h"
#include "raw/RawTree.h"
#include "materials/VrtMaterialComparator.h"

#include "Core/CoreAssert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
using VerdaxionExporter::SGeometry;

// Everything but name and ID keeps its default, so two of these count as equal until a test
// changes a value that is compared.
SRawMaterial Material(const char* strName, int32_t nID)
{
    SRawMaterial s;
    s.m_strName = strName;
    s.m_nID = nID;
    return s;
}

// Its name is what marks it as the blank material. Tests add it unused to see whether a step drops
// it.
SRawMaterial Blank()
{
    return Material(RAW_BLANK_MATERIAL_NAME, 0);
}

// One geometry item of a kind naming a material, in a LOD.
struct SUse
{
    ERawGeometryKind m_eKind;
    uint32_t         m_uiMaterial;
    // Defaults to the first LOD, so a use written as {kind, material} needs no third value.
    size_t           m_nLod = 0;
};

// Items are appended in the order of vUses, separately for each kind and LOD. That order fixes the
// item number to pass to ItemOf: the second leaf use of a LOD is its leaf item 1.
SRawTree MakeTree(const std::vector<SRawMaterial>& vMaterials, const std::vector<SUse>& vUses, size_t nLods = 1)
{
    SRawTree sTree;
    sTree.m_vMaterials = vMaterials;
    // The LODs must exist before the loop indexes them, so nLods has to be larger than the highest
    // m_nLod in vUses.
    sTree.m_aLods.resize(nLods);
    sTree.m_bLodEnabled = true;
    for (const SUse& sUse : vUses)
    {
        SGeometry sItem;
        sItem.m_nKind = sUse.m_eKind;
        sItem.m_uiMaterialIndex = sUse.m_uiMaterial;
        // A use may name a material beyond the list on purpose. It then gets ID -1 instead of a
        // read past the end.
        sItem.m_nMaterialID = sUse.m_uiMaterial < vMaterials.size() ? vMaterials[sUse.m_uiMaterial].m_nID : -1;
        sTree.m_aLods[sUse.m_nLod].GeometryList(sUse.m_eKind)->push_back(sItem);
    }
    return sTree;
}

// Looks up with at(), so a wrong item or LOD number fails the test instead of reading stray
// memory. The reference points into sTree and lasts only as long as the tree and its list stay as
// they are.
const SGeometry& ItemOf(const SRawTree& sTree, ERawGeometryKind eKind, size_t nItem = 0, size_t nLod = 0)
{
    return sTree.m_aLods.at(nLod).GeometryList(eKind)->at(nItem);
}

// Keeps the list order, so one comparison checks which materials survived, how many, and how they
// are sorted.
std::vector<std::string> Names(const SRawTree& sTree)
{
    std::vector<std::string> v;
    for (const SRawMaterial& s : sTree.m_vMaterials)
        v.push_back(s.m_strName);
    return v;
}

// Covers bits 8 to 13. Masking with it lets a test compare usage marks without knowing the other
// default flags.
const uint32_t USAGE_MARKS = 0x3F00u;

TEST(MaterialPreparationTest, FlagMaterialUsageMarksEveryKindOfEveryLod)
{
    std::vector<SRawMaterial> vMaterials(4);
    // Set by hand before the call and expected afterwards, so marking has to add to the flags and
    // not reset them. Material 0 is used in the first LOD too but is not expected to gain this
    // mark.
    vMaterials[2].m_uiFlags |= RAW_MATERIAL_USED_BY_FIRST_LOD;
    // Material 0 gets its leaf mark from the second LOD only, which shows that later LODs are
    // scanned. Index 9 lies outside the four materials and must be passed over. Material 3 has no
    // use and must keep its flags unchanged.
    SRawTree sTree = MakeTree(vMaterials,
                              {{RAW_GEOMETRY_BRANCH, 0},
                               {RAW_GEOMETRY_CAP, 0},
                               {RAW_GEOMETRY_FROND, 1},
                               {RAW_GEOMETRY_LEAF, 1},
                               {RAW_GEOMETRY_FACING_LEAF, 2},
                               {RAW_GEOMETRY_MESH, 2},
                               {RAW_GEOMETRY_LEAF, 0, 1},
                               {RAW_GEOMETRY_MESH, 9, 1}},
                              2);
    FlagMaterialUsage(sTree);
    const uint32_t uiOwn = SRawMaterial().m_uiFlags;
    EXPECT_EQ(sTree.m_vMaterials[0].m_uiFlags,
              uiOwn | RAW_MATERIAL_USED_BY_BRANCH | RAW_MATERIAL_USED_BY_CAP | RAW_MATERIAL_USED_BY_LEAF);
    EXPECT_EQ(sTree.m_vMaterials[1].m_uiFlags, uiOwn | RAW_MATERIAL_USED_BY_FROND | RAW_MATERIAL_USED_BY_LEAF);
    EXPECT_EQ(sTree.m_vMaterials[2].m_uiFlags, uiOwn | RAW_MATERIAL_USED_BY_FIRST_LOD |
                                                   RAW_MATERIAL_USED_BY_FACING_LEAF | RAW_MATERIAL_USED_BY_MESH);
    EXPECT_EQ(sTree.m_vMaterials[3].m_uiFlags, uiOwn);

    // A tree read without "Materials" names material 0 of an empty list.
    SRawTree sNoMaterials = MakeTree({}, {{RAW_GEOMETRY_LEAF, 0}});
    FlagMaterialUsage(sNoMaterials);
    EXPECT_TRUE(sNoMaterials.m_vMaterials.empty());
}

TEST(MaterialPreparationTest, ModeZeroSortsDropsUnusedAndRewritesReferences)
{
    SRawMaterial sA = Material("A", 10), sB = Material("B", 20), sC = Material("C", 30);
    // Distinct diffuse colours keep the three apart. Name and ID alone would not, and they would
    // collapse into one.
    sA.m_uiDiffuse = 1;
    sB.m_uiDiffuse = 2;
    sC.m_uiDiffuse = 3;
    // Sorting turns C, A, B into A, B, C, so old index 0 becomes 2, 1 becomes 0 and 2 becomes 1.
    // The frond sits in the second LOD to show that its references are rewritten as well.
    SRawTree sTree = MakeTree({sC, sA, sB, Blank()},
                              {{RAW_GEOMETRY_BRANCH, 0}, {RAW_GEOMETRY_LEAF, 1}, {RAW_GEOMETRY_MESH, 2},
                               {RAW_GEOMETRY_FROND, 0, 1}},
                              2);
    // Spines hold their own material index and ID, apart from the geometry lists, and need the
    // same rewriting.
    SRawSpine sSpine;
    sSpine.m_uiMaterialIndex = 1;
    SRawSpine sBlankSpine;
    sBlankSpine.m_uiMaterialIndex = 3;
    sTree.m_aLods[0].m_vSpines = {sSpine, sBlankSpine};

    PrepareRawMaterials(sTree, 0);

    EXPECT_EQ(Names(sTree), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_BRANCH).m_uiMaterialIndex, 2u);
    // The ID is checked beside the index because both must name the same material after the move:
    // C is now at 2 and has ID 30.
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_BRANCH).m_nMaterialID, 30);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF).m_uiMaterialIndex, 0u);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF).m_nMaterialID, 10);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_MESH).m_uiMaterialIndex, 1u);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_MESH).m_nMaterialID, 20);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_FROND, 0, 1).m_uiMaterialIndex, 2u);
    EXPECT_EQ(sTree.m_aLods[0].m_vSpines[0].m_uiMaterialIndex, 0u);
    EXPECT_EQ(sTree.m_aLods[0].m_vSpines[0].m_nMaterialID, 10);
    // The blank material is gone; its spine takes the first material.
    EXPECT_EQ(sTree.m_aLods[0].m_vSpines[1].m_uiMaterialIndex, 0u);
    EXPECT_EQ(sTree.m_aLods[0].m_vSpines[1].m_nMaterialID, 10);

    // The marks travel with their material: C was used by the branch and the frond and is now last
    // in the list.
    EXPECT_EQ(sTree.m_vMaterials[0].m_uiFlags & USAGE_MARKS, uint32_t(RAW_MATERIAL_USED_BY_LEAF));
    EXPECT_EQ(sTree.m_vMaterials[1].m_uiFlags & USAGE_MARKS, uint32_t(RAW_MATERIAL_USED_BY_MESH));
    EXPECT_EQ(sTree.m_vMaterials[2].m_uiFlags & USAGE_MARKS,
              uint32_t(RAW_MATERIAL_USED_BY_BRANCH | RAW_MATERIAL_USED_BY_FROND));
    // Mode 0 leaves this comparator installed after it returns.
    EXPECT_EQ(VerdaxionExporter::CMaterialOrder::GetComparator(), &g_cVrtMaterialComparator);
}

TEST(MaterialPreparationTest, EqualMaterialsCollapseIntoTheFirst)
{
    SRawMaterial sOne = Material("one", 5), sTwo = Material("two", 6), sOther = Material("other", 7);
    // A different image ambient state must not keep the two apart in mode 0.
    sTwo.m_anRenderStates[RAW_RENDER_IMAGE_AMBIENT] = 1;
    sOther.m_uiDiffuse = 0;
    SRawTree sTree = MakeTree({sOther, sTwo, sOne, Blank()},
                              {{RAW_GEOMETRY_LEAF, 1}, {RAW_GEOMETRY_FACING_LEAF, 2}, {RAW_GEOMETRY_BRANCH, 0}});
    PrepareRawMaterials(sTree, 0);

    // "two" stands before "one" in the input, so it is the survivor. "other" has diffuse 0 and
    // sorts ahead of it.
    EXPECT_EQ(Names(sTree), (std::vector<std::string>{"other", "two"}));
    for (const ERawGeometryKind eKind : {RAW_GEOMETRY_LEAF, RAW_GEOMETRY_FACING_LEAF})
    {
        // Old indices 1 and 2 both become 1, and the item that used "one" also takes over the ID
        // of "two".
        EXPECT_EQ(ItemOf(sTree, eKind).m_uiMaterialIndex, 1u);
        EXPECT_EQ(ItemOf(sTree, eKind).m_nMaterialID, 6);
    }
    // The survivor carries the marks of both materials, though only the leaf used it directly.
    EXPECT_EQ(sTree.m_vMaterials[1].m_uiFlags & USAGE_MARKS,
              uint32_t(RAW_MATERIAL_USED_BY_LEAF | RAW_MATERIAL_USED_BY_FACING_LEAF));
}

// Orders by diffuse colour alone, so materials differing in their flags are equal.
class CDiffuseOnly : public VerdaxionExporter::CMaterialComparator
{
public:
    // Two materials are equal when neither is less than the other, so the comparison must stay
    // strict. With <= even a material and its own copy would each order before the other.
    bool Less(const SRawMaterial& a, const SRawMaterial& b) const override { return a.m_uiDiffuse < b.m_uiDiffuse; }
};

TEST(MaterialPreparationTest, DeduplicationKeepsBranchSeamBlendingAndHonoursItsArguments)
{
    const CDiffuseOnly cDiffuseOnly;
    SRawMaterial sPlain = Material("plain", 1), sBlended = Material("blended", 2), sUnused = Material("unused", 3);
    sPlain.m_uiFlags = 0;
    sBlended.m_uiFlags = RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING;
    sUnused.m_uiDiffuse = 7;
    const SRawTree sSource = MakeTree({sPlain, sBlended, sUnused}, {{RAW_GEOMETRY_BRANCH, 1}, {RAW_GEOMETRY_BRANCH, 0}});

    // Deduplication changes the tree in place, so each variant works on its own copy of the
    // source.
    SRawTree sUsedOnly = sSource;
    VerdaxionExporter::DeduplicateMaterials(sUsedOnly, cDiffuseOnly, true);
    EXPECT_EQ(VerdaxionExporter::CMaterialOrder::GetComparator(), &cDiffuseOnly);
    EXPECT_EQ(Names(sUsedOnly), (std::vector<std::string>{"plain"}));
    // "plain" started with flags 0 and gains the bit from the "blended" material folded into it.
    // The exact comparison also shows that this step alone adds no usage marks.
    EXPECT_EQ(sUsedOnly.m_vMaterials[0].m_uiFlags, uint32_t(RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING));
    // The first branch item named "blended" with ID 2 and now points at "plain".
    EXPECT_EQ(ItemOf(sUsedOnly, RAW_GEOMETRY_BRANCH, 0).m_nMaterialID, 1);

    SRawTree sEvery = sSource;
    VerdaxionExporter::DeduplicateMaterials(sEvery, cDiffuseOnly, false);
    EXPECT_EQ(Names(sEvery), (std::vector<std::string>{"unused", "plain"})) << "7 orders before 0xFFFFFFFF";
    EXPECT_EQ(ItemOf(sEvery, RAW_GEOMETRY_BRANCH, 0).m_uiMaterialIndex, 1u);

    // cDiffuseOnly is a local, and the shared pointer would dangle once the test returns.
    VerdaxionExporter::CMaterialOrder::SetComparator(&g_cVrtMaterialComparator);
}

// Global because the handler is a plain function with no argument through which a test could pass
// its own storage.
std::string g_strAssert;
// Returns normally, so the asserting code carries on and its fallback result can be checked.
void RecordAssert(const char* pMessage, const char*, int)
{
    g_strAssert = pMessage;
}

TEST(MaterialPreparationTest, OrderWithoutComparatorIsAsserted)
{
    const SRawMaterial a, b;
    // Removes any message left from before, so the check at the end sees only what this test
    // caused.
    g_strAssert.clear();
    // The recording handler has to be in place before the comparator is removed and used. Both
    // globals are restored before the checks.
    const Verdaxion::CoreAssertHandler pPrevious = Verdaxion::SetCoreAssertHandler(&RecordAssert);
    VerdaxionExporter::CMaterialOrder::SetComparator(nullptr);
    const bool bLess = VerdaxionExporter::CMaterialOrder()(&a, &b);
    VerdaxionExporter::CMaterialOrder::SetComparator(&g_cVrtMaterialComparator);
    Verdaxion::SetCoreAssertHandler(pPrevious);
    EXPECT_FALSE(bLess);
    EXPECT_EQ(g_strAssert, "m_pCompare != NULL");
}

TEST(MaterialPreparationTest, ModesFourToSixOnlyMarkUsage)
{
    for (const int32_t nMode : {4, 5, 6})
    {
        // "b" before "a" is unsorted, and "a" and the blank material are unused. All three must
        // stay where they are, because these modes neither sort nor remove.
        SRawTree sTree = MakeTree({Material("b", 2), Material("a", 1), Blank()}, {{RAW_GEOMETRY_LEAF, 0}});
        PrepareRawMaterials(sTree, nMode);
        EXPECT_EQ(Names(sTree), (std::vector<std::string>{"b", "a", RAW_BLANK_MATERIAL_NAME})) << nMode;
        EXPECT_EQ(sTree.m_vMaterials[0].m_uiFlags & USAGE_MARKS, uint32_t(RAW_MATERIAL_USED_BY_LEAF)) << nMode;
    }
}

typedef std::function<void(SRawMaterial&)> Edit;

// Two materials and the kinds that use them, and how many materials remain
// under modes 0, 1 (also 7 and -1), 2 and 3.
struct SMergeCase
{
    const char*      m_strName;
    Edit             m_editSecond;
    ERawGeometryKind m_eFirstKind;
    ERawGeometryKind m_eSecondKind;
    // Indexed by the column number from MODES, not by the mode itself.
    size_t           m_anRemaining[4];
};

TEST(MaterialPreparationTest, MergeModesFoldWhatTheyMay)
{
    // Mode 0 folds none of these pairs. Modes 1 to 3 ignore a specular colour while specular is
    // off, but not across a branch and a leaf. Differing diffuse colours or specular on one side
    // need mode 2 or 3. Wind effect and diffuse texture keep the two apart in every mode.
    const SMergeCase CASES[] = {
        {"specular colour, specular off", [](SRawMaterial& s) { s.m_uiSpecular = 1; },
         RAW_GEOMETRY_LEAF, RAW_GEOMETRY_FACING_LEAF, {2, 1, 1, 1}},
        {"specular colour, branch and leaf", [](SRawMaterial& s) { s.m_uiSpecular = 1; },
         RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_LEAF, {2, 2, 2, 2}},
        {"specular colour, two branches", [](SRawMaterial& s) { s.m_uiSpecular = 1; },
         RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_BRANCH, {2, 1, 1, 1}},
        {"diffuse colour", [](SRawMaterial& s) { s.m_uiDiffuse = 1; },
         RAW_GEOMETRY_LEAF, RAW_GEOMETRY_MESH, {2, 2, 1, 1}},
        {"specular on", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_SPECULAR] = 1; },
         RAW_GEOMETRY_LEAF, RAW_GEOMETRY_LEAF, {2, 2, 1, 1}},
        {"wind effect", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 1; },
         RAW_GEOMETRY_LEAF, RAW_GEOMETRY_LEAF, {2, 2, 2, 2}},
        {"diffuse texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "x.png"; },
         RAW_GEOMETRY_LEAF, RAW_GEOMETRY_LEAF, {2, 2, 2, 2}},
    };
    // Pairs a mode with its column in m_anRemaining. 7 and -1 share the column of mode 1, so a
    // mode outside the known range has to act like 1.
    const int32_t MODES[][2] = {{0, 0}, {1, 1}, {7, 1}, {-1, 1}, {2, 2}, {3, 3}};
    for (const SMergeCase& sCase : CASES)
    {
        for (const auto& anMode : MODES)
        {
            SRawMaterial sFirst = Material("first", 1), sSecond = Material("second", 2);
            // Specular is turned off explicitly so that only a row's own edit decides whether the
            // specular colour counts.
            sFirst.m_anRenderStates[RAW_RENDER_SPECULAR] = 0;
            sSecond.m_anRenderStates[RAW_RENDER_SPECULAR] = 0;
            sCase.m_editSecond(sSecond);
            // The blank material is never used, so an expected count of 2 also says that it was
            // dropped.
            SRawTree sTree = MakeTree({sFirst, sSecond, Blank()},
                                      {{sCase.m_eFirstKind, 0}, {sCase.m_eSecondKind, 1}});
            PrepareRawMaterials(sTree, anMode[0]);

            const size_t nRemaining = sCase.m_anRemaining[anMode[1]];
            EXPECT_EQ(sTree.m_vMaterials.size(), nRemaining) << sCase.m_strName << ", mode " << anMode[0];
            if (nRemaining == 1)
            {
                // Two uses of the same kind share one list, which makes the second use item 1.
                // With different kinds it is item 0 of its own list.
                EXPECT_EQ(ItemOf(sTree, sCase.m_eSecondKind, sCase.m_eFirstKind == sCase.m_eSecondKind ? 1 : 0)
                              .m_uiMaterialIndex,
                          0u);
                EXPECT_EQ(sTree.m_vMaterials[0].m_uiFlags & USAGE_MARKS,
                          MaterialUsageBit(sCase.m_eFirstKind) | MaterialUsageBit(sCase.m_eSecondKind));
            }
        }
    }
}

TEST(MaterialPreparationTest, UpwardTakesSpecularDownwardDropsIt)
{
    SRawMaterial sBare = Material("bare", 1), sShiny = Material("shiny", 2);
    sBare.m_anRenderStates[RAW_RENDER_SPECULAR] = 0;
    sBare.m_uiDiffuse = 0xFF000000u;
    sShiny.m_anRenderStates[RAW_RENDER_SPECULAR] = 1;
    sShiny.m_uiSpecular = 0xFF00FF00u;
    sShiny.m_fShininess = 40.0f;
    sShiny.m_uiDiffuse = 0xFFFFFFFFu;
    // With the same non-empty texture on both sides, the specular texture cannot block the merge,
    // and the outcome rests on the specular state and the values.
    for (SRawMaterial* p : {&sBare, &sShiny})
        p->m_astrTextures[RAW_TEXTURE_SPECULAR] = "s.png";

    for (const int32_t nMode : {2, 3})
    {
        SRawTree sTree = MakeTree({sBare, sShiny}, {{RAW_GEOMETRY_LEAF, 0}, {RAW_GEOMETRY_LEAF, 1}});
        PrepareRawMaterials(sTree, nMode);
        // ASSERT and not EXPECT, because the next line takes a reference to element 0 and the rest
        // is pointless without a merge.
        ASSERT_EQ(sTree.m_vMaterials.size(), 1u) << nMode;
        const SRawMaterial& sMerged = sTree.m_vMaterials[0];
        EXPECT_EQ(sMerged.m_uiDiffuse, 0xFF7F7F7Fu) << nMode;
        if (nMode == 2)
        {
            EXPECT_EQ(sMerged.m_anRenderStates[RAW_RENDER_SPECULAR], 1);
            EXPECT_EQ(sMerged.m_uiSpecular, 0xFF00FF00u);
            // Stays at 40 instead of becoming a mean, since only one of the two has specular on.
            EXPECT_EQ(sMerged.m_fShininess, 40.0f);
        }
        else
        {
            EXPECT_EQ(sMerged.m_anRenderStates[RAW_RENDER_SPECULAR], 0);
        }
    }
}

// Three leaf materials: the first unused, the second and third not mergeable.
SRawTree LodTree(bool bLodEnabled)
{
    SRawMaterial sFirst = Material("first", 1), sSecond = Material("second", 2), sThird = Material("third", 3);
    sThird.m_uiDiffuse = 1;
    SRawTree sTree = MakeTree({sFirst, sSecond, sThird},
                              {{RAW_GEOMETRY_LEAF, 2, 0}, {RAW_GEOMETRY_LEAF, 1, 0}, {RAW_GEOMETRY_LEAF, 2, 1},
                               {RAW_GEOMETRY_LEAF, 1, 1}},
                              2);
    sTree.m_bLodEnabled = bLodEnabled;
    return sTree;
}

TEST(MaterialPreparationTest, MergeRewritesOnlyTheFirstLodWithoutLods)
{
    for (const bool bLodEnabled : {true, false})
    {
        SCOPED_TRACE(bLodEnabled);
        SRawTree sTree = LodTree(bLodEnabled);
        // With both flags false, the differing diffuse colour is enough to keep the second and
        // third apart.
        CMaterialMerger().Merge(sTree, false, false);
        EXPECT_EQ(Names(sTree), (std::vector<std::string>{"second", "third"}));
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF, 0, 0).m_uiMaterialIndex, 1u);
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF, 1, 0).m_uiMaterialIndex, 0u);
        // Dropping "first" moves the third material from 2 to 1 and the second from 1 to 0. With
        // LODs disabled only the first LOD follows; the second keeps its old 2 and 1, which no
        // longer fit the shortened list.
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF, 0, 1).m_uiMaterialIndex, bLodEnabled ? 1u : 2u);
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF, 1, 1).m_uiMaterialIndex, bLodEnabled ? 0u : 1u);
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF, 1, 0).m_nMaterialID, 2) << "IDs stay";
        EXPECT_EQ(sTree.m_vMaterials[0].m_uiFlags & USAGE_MARKS, uint32_t(RAW_MATERIAL_USED_BY_LEAF));
    }
}

TEST(MaterialPreparationTest, UnusedMaterialAbsorbsNothing)
{
    SRawMaterial sUnused = Material("unused", 1), sUsed = Material("used", 2), sLater = Material("later", 3);
    for (SRawMaterial* p : {&sUnused, &sUsed, &sLater})
        p->m_anRenderStates[RAW_RENDER_SPECULAR] = 0;
    // Specular is off, so this colour does not stop "later" from being folded into "used".
    sLater.m_uiSpecular = 1;
    SRawTree sTree = MakeTree({sUnused, sUsed, sLater}, {{RAW_GEOMETRY_LEAF, 1}, {RAW_GEOMETRY_MESH, 2}});

    CMaterialMerger cMerger;
    EXPECT_FALSE(CMaterialMerger::IsMaterialUsed(sTree, 0));
    EXPECT_TRUE(CMaterialMerger::IsMaterialUsed(sTree, 2));
    // The unused material would be compatible, so its failure to absorb "used" has to come from
    // the usage check in Merge and not from a mismatch.
    EXPECT_TRUE(cMerger.CanMerge(sTree.m_vMaterials[0], sTree.m_vMaterials[1]));
    cMerger.Merge(sTree, false, false);

    EXPECT_EQ(Names(sTree), (std::vector<std::string>{"used"}));
    // Both items end at 0: the leaf because "unused" before it was removed, the mesh because
    // "later" was folded into "used".
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF).m_uiMaterialIndex, 0u);
    EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_MESH).m_uiMaterialIndex, 0u);
}

// A material that merged nothing itself takes the merged values of an equal
// material (same values, same name) that was folded in elsewhere.
TEST(MaterialPreparationTest, EqualMaterialTakesMergedValues)
{
    for (const bool bSameName : {true, false})
    {
        SRawMaterial sKept = Material("kept", 1), sSource = Material("twin", 2), sTwin = Material("twin", 3);
        sKept.m_uiDiffuse = 0xFF000000u;
        sSource.m_uiDiffuse = 0xFFFFFFFFu;
        // Copies everything, including name and ID, so the twin starts out identical to the source
        // and has ID 2, not the 3 given above.
        sTwin = sSource;
        sTwin.m_nCulling = 1; // never merges with the kept one
        if (!bSameName)
            sTwin.m_strName = "other";
        SRawTree sTree = MakeTree({sKept, sSource, sTwin},
                                  {{RAW_GEOMETRY_LEAF, 0}, {RAW_GEOMETRY_LEAF, 1}, {RAW_GEOMETRY_LEAF, 2}});
        CMaterialMerger().Merge(sTree, true, false);
        ASSERT_EQ(sTree.m_vMaterials.size(), 2u);
        // The source was folded into "kept", and 0x00 and 0xFF average to 0x7F in the three lower
        // bytes.
        EXPECT_EQ(sTree.m_vMaterials[0].m_uiDiffuse, 0xFF7F7F7Fu);
        // The twin takes the averaged colour only when it still shares the source's name. Renamed
        // to "other", it keeps its own 0xFFFFFFFF.
        EXPECT_EQ(sTree.m_vMaterials[1].m_uiDiffuse, bSameName ? 0xFF7F7F7Fu : 0xFFFFFFFFu) << bSameName;
    }
}

// The reader gives geometry without a "Materials" element material index 0
// of an empty list; no mode may touch memory beyond the list.
TEST(MaterialPreparationTest, TreeWithoutMaterialsPassesEveryMode)
{
    for (const int32_t nMode : {0, 1, 2, 3, 4, 5, 6})
    {
        SRawTree sTree = MakeTree({}, {{RAW_GEOMETRY_LEAF, 0}, {RAW_GEOMETRY_BRANCH, 0}});
        // Adds a spine with default values, so that the handling of spines also runs against an
        // empty list.
        sTree.m_aLods[0].m_vSpines.resize(1);
        PrepareRawMaterials(sTree, nMode);
        EXPECT_TRUE(sTree.m_vMaterials.empty()) << nMode;
        // With no material to point at, index 0 and the ID of -1 given by MakeTree must both come
        // through unchanged.
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF).m_uiMaterialIndex, 0u) << nMode;
        EXPECT_EQ(ItemOf(sTree, RAW_GEOMETRY_LEAF).m_nMaterialID, -1) << nMode;
    }
}
} // namespace
