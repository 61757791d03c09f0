#pragma once

#include <vector>

// What the wind wizard asks, as plain values: the wind presets read this
// record, never the dialog, so they run (and are tested) without widgets.
struct WindWizardAnswers
{
    // "This model most closely resembles a".
    enum PlantKind
    {
        kShadeTree = 0,
        kTallPine,
        kOrnamental,
        kPalm,
        kBush,
        kGrass,
        kFern,
        kPlantKindCount
    };
    // What one leaf generator represents.
    enum LeafRole
    {
        kLeafRoleNone = -1, // a row without a choice: skipped
        kLeaves = 0,
        kFruit,
        kFlowers,
        kStationary,
        kLeafRoleCount
    };
    // "Generator wind weights and levels".
    static constexpr int kSetWeightsForMe = 0;
    // The favour slider's quality end.
    static constexpr int kFavorQuality = 3;
    // "Long, narrow leaves (e.g., coconut palm)".
    static constexpr int kLongNarrowLeaves = 4;

    int m_nPlantKind = kShadeTree;
    int m_nWeightsAndLevels = kSetWeightsForMe;
    // 0 "Breezy" .. 4 "Stormy", 5 "Do nothing (my conditions are fine)".
    int m_nConditions = 0;
    // 0 the speed end .. 3 the quality end.
    int m_nFavor = kFavorQuality;
    // 0 "Small, rustly leaves" .. 4 "Long, narrow leaves".
    int m_nLeafDescription = 0;
    bool m_bIndividualLeaves = false;
    // One role per leaf generator, in the model's generator order.
    std::vector<int> m_vLeafRoles;
};
