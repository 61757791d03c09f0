// The marker rule and the presets of the LOD dialogs, without widgets.

#include "dialogs/EffectLodRules.h"
#include "dialogs/LodMarkers.h"
#include "dialogs/WindLodRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Copies the fixed array into a vector so that it can be compared with a list and printed on
// failure. The wind level is not part of it.
std::vector<int32_t> Effects(const SEffectLod& lod)
{
    return std::vector<int32_t>(std::begin(lod.m_anEffects), std::end(lod.m_anEffects));
}

TEST(LodMarkersTest, LevelsBecomeMarkersAndBack)
{
    struct SCase
    {
        std::vector<int32_t> m_vLevels;
        int m_nTop;
        std::vector<int> m_vMarkers;
        std::vector<int32_t> m_vBack; // the levels the markers stand for
    };
    // There is one marker per level from the top down to 1, each counting the leading LODs that
    // reach at least that level. For {3, 2, 2, 1} with top 3, one LOD reaches 3, three reach 2 and
    // four reach 1, hence {1, 3, 4}. Going back, a LOD's level is the number of markers greater
    // than its index.
    const SCase cases[] = {
        {{1, 1, 0, 0}, 1, {2}, {1, 1, 0, 0}},
        {{1, 1, 1}, 1, {3}, {1, 1, 1}},          // on at every LOD: marker at the end
        {{0, 0}, 1, {0}, {0, 0}},
        {{1, 0, 1}, 1, {1}, {1, 0, 0}},          // rises again: the running minimum
        {{0, 3}, 3, {0, 0, 0}, {0, 0}},          // wind None, Full
        {{3, 2, 2, 1}, 3, {1, 3, 4}, {3, 2, 2, 1}},
        {{3, 1, 2, 0}, 3, {1, 1, 3}, {3, 1, 1, 0}},
        {{5, 5}, 3, {2, 2, 2}, {3, 3}},          // capped at the top level
        {{}, 1, {0}, {}},
    };
    for (const SCase& test : cases)
    {
        const std::vector<int> vMarkers = LevelsToMarkers(test.m_vLevels, test.m_nTop);
        EXPECT_EQ(vMarkers, test.m_vMarkers) << "levels " << ::testing::PrintToString(test.m_vLevels);
        // The LOD count has to be passed in because markers do not carry it: {0} alone could stand
        // for any number of LODs that are off.
        EXPECT_EQ(MarkersToLevels(vMarkers, test.m_nTop, static_cast<int>(test.m_vLevels.size())), test.m_vBack)
            << "levels " << ::testing::PrintToString(test.m_vLevels);
    }
}

TEST(EffectPresetTest, StandardMaximumAndMinimumPerLod)
{
    const std::vector<int32_t> kLod0 = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0};
    const std::vector<int32_t> kLast = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0};
    // With two LODs there are no middle columns, just the first and the last.
    const std::vector<SEffectLod> vTwo = EffectPreset(EFFECT_PRESET_STANDARD, 2);
    ASSERT_EQ(vTwo.size(), 2u);
    EXPECT_EQ(Effects(vTwo[0]), kLod0);
    EXPECT_EQ(Effects(vTwo[1]), kLast);

    // One LOD: the last column, with per-pixel lighting from LOD 0's.
    const std::vector<SEffectLod> vOne = EffectPreset(EFFECT_PRESET_STANDARD, 1);
    ASSERT_EQ(vOne.size(), 1u);
    EXPECT_EQ(Effects(vOne[0]), (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0}));

    const std::vector<SEffectLod> vFour = EffectPreset(EFFECT_PRESET_STANDARD, 4);
    ASSERT_EQ(vFour.size(), 4u);
    // LOD 1 has a column of its own, and from LOD 2 on the last column repeats.
    EXPECT_EQ(Effects(vFour[1]), (std::vector<int32_t>{0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(Effects(vFour[2]), kLast);
    EXPECT_EQ(Effects(vFour[3]), kLast);

    for (const SEffectLod& lod : EffectPreset(EFFECT_PRESET_MAXIMUM, 3))
        EXPECT_EQ(Effects(lod), std::vector<int32_t>(SEffectLod::EFFECT_COUNT, 1));
    for (const SEffectLod& lod : EffectPreset(EFFECT_PRESET_MINIMUM, 2))
        EXPECT_EQ(Effects(lod), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));

    // The heading entry, an unknown preset number and a LOD count of 0 all give an empty list,
    // which a caller must handle before using its first element.
    EXPECT_TRUE(EffectPreset(EFFECT_PRESET_HEADING, 2).empty());
    EXPECT_TRUE(EffectPreset(7, 2).empty());
    EXPECT_TRUE(EffectPreset(EFFECT_PRESET_STANDARD, 0).empty());
}

TEST(EffectAvailabilityTest, UnavailableEffectsAreForcedOffAtEveryLod)
{
    // Set 0 keeps its defaults and set 1 turns specular and transmission off, so the result
    // depends on which set the material's index picks.
    std::vector<SCompilerColorSet> vSets(2);
    vSets[1].m_bUseSpecular = false;
    vSets[1].m_bUseTransmission = false;
    // This material also has no detail layer and no branch blending flag. The entries at indexes
    // 2, 3, 4 and 10 must therefore be 0 at all three LODs, while the rest stay on.
    SCompilerMaterial plain;
    plain.m_nColorSetIndex = 1;
    plain.m_vEffectLods.assign(3, SEffectLod::Default());
    ForceUnavailableEffects(plain, vSets);
    for (const SEffectLod& lod : plain.m_vEffectLods)
        EXPECT_EQ(Effects(lod), (std::vector<int32_t>{1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1}));

    SCompilerMaterial rich;
    rich.m_nColorSetIndex = 7; // out of range: counts as using both
    // With a detail file and the blending flag present as well, nothing is unavailable, so the
    // records must come through unchanged.
    rich.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL] = "detail.png";
    rich.SetFlag(SCompilerMaterial::kFlagBlendBranchIntersections, true);
    rich.m_vEffectLods.assign(2, SEffectLod::Default());
    ForceUnavailableEffects(rich, vSets);
    for (const SEffectLod& lod : rich.m_vEffectLods)
        EXPECT_EQ(lod, SEffectLod::Default());
}

TEST(EffectAvailabilityTest, RecordsAreFittedToTheLodCount)
{
    std::vector<SEffectLod> vLods(1, SEffectLod::Default());
    // A wind level of 1 marks the existing record, so the test can tell that growing the list
    // keeps it instead of replacing it with a fresh default.
    vLods[0].m_nWindLod = 1;
    FitEffectLods(vLods, 3);
    ASSERT_EQ(vLods.size(), 3u);
    EXPECT_EQ(vLods[0].m_nWindLod, 1);
    // Added records use the lower LOD default, not the one for LOD 0. Shrinking drops records from
    // the end.
    EXPECT_EQ(vLods[1], SEffectLod::LowerLodDefault());
    EXPECT_EQ(vLods[2], SEffectLod::LowerLodDefault());
    FitEffectLods(vLods, 2);
    EXPECT_EQ(vLods.size(), 2u);
}

TEST(EffectAvailabilityTest, FaceCullingLabelsFollowTheCullingMode)
{
    EXPECT_EQ(FaceCullingLabels(0), std::make_pair(std::string("None"), std::string("Back")));
    EXPECT_EQ(FaceCullingLabels(1), std::make_pair(std::string("Back"), std::string("None")));
    EXPECT_EQ(FaceCullingLabels(2), std::make_pair(std::string("Front"), std::string("None")));
    // A mode outside 0 to 2 gives the same labels as mode 1.
    EXPECT_EQ(FaceCullingLabels(9), std::make_pair(std::string("Back"), std::string("None")));
}

TEST(WindPresetTest, PresetsPerLodCount)
{
    // A single LOD gets the last level, 1, rather than the first, 3. With more LODs the first has
    // 3, the last 1 and those between 2.
    EXPECT_EQ(WindPreset(WIND_PRESET_STANDARD, 1), (std::vector<int32_t>{1}));
    EXPECT_EQ(WindPreset(WIND_PRESET_STANDARD, 2), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(WindPreset(WIND_PRESET_STANDARD, 4), (std::vector<int32_t>{3, 2, 2, 1}));
    EXPECT_EQ(WindPreset(WIND_PRESET_FULL, 2), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(WindPreset(WIND_PRESET_GLOBAL, 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(WindPreset(WIND_PRESET_NONE, 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(WindPreset(WIND_PRESET_HEADING, 3).empty());
    EXPECT_TRUE(WindPreset(WIND_PRESET_STANDARD, 0).empty());
}

TEST(WindPresetTest, WindListOfAMaterialHasOneLevelPerLod)
{
    SCompilerMaterial material;
    material.m_vEffectLods.assign(3, SEffectLod::Default());
    material.m_vEffectLods[0].m_nWindLod = 2;
    material.m_vEffectLods[1].m_nWindLod = 0;
    EXPECT_EQ(WindLodsOf(&material, 2), (std::vector<int32_t>{2, 0}));
    // The third record still has its default wind and the fourth LOD has no record; both read as
    // 3. Asking for fewer LODs than there are records cuts the list, and a null material gives 3
    // throughout.
    EXPECT_EQ(WindLodsOf(&material, 4), (std::vector<int32_t>{2, 0, 3, 3}));
    EXPECT_EQ(WindLodsOf(nullptr, 2), (std::vector<int32_t>{3, 3}));
}

} // namespace
