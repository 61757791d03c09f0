#pragma once

// The 62 numbers one wind simulation step hands to the preview shaders
// (from register 41 on). Curves are read at the combined strength; "level" and "group" are branch levels and leaf groups
// 1 and 2.
struct WindFrameValues
{
    enum Index
    {
        kDirection = 0,               // 0-2
        kCombinedStrength = 3,
        kAnchor = 4,                  // 4-6
        kGlobalPhase = 7,
        kGlobalDistance = 8,
        kInverseHeight = 9,
        kHeightExponent = 10,
        kGlobalDirectionAdherence = 11,
        kBranch1Phase = 12,
        kBranch1Distance = 13,
        kBranch2Phase = 14,
        kBranch2Distance = 15,
        kBranch1Turbulence = 16,
        kBranch1DirectionAdherence = 17,
        kBranch2Turbulence = 18,
        kBranch2DirectionAdherence = 19,
        kBranch1Twitch = 20,          // 20, 21 with the frequency scale
        kBranch2Twitch = 22,          // 22, 23
        kBranchWhip = 24,             // 24, 25
        kLeaf1 = 26,                  // 26-35, one leaf group's block
        kLeaf2 = 36,                  // 36-45
        kFrondPhase = 46,
        kFrondRippleDistance = 47,
        kFrondRippleTile = 48,
        kFrondLightingScalar = 49,
        kNoise = 50,                  // 50-53 size, twist, turbulence, period
        kRollingMinimums = 54,        // 54-57 leaf ripple, leaf tumble, branch field, branch ripple
        kRollingOffset = 58,          // 58, 59
        kBranchLightingAdjust = 60,
        kBranchVerticalOffset = 61,
        kCount = 62
    };

    // Offsets inside a leaf group's block.
    enum LeafOffset
    {
        kLeafRipplePhase = 0,
        kLeafRippleDistance = 1,
        kLeafTumblePhase = 2,
        kLeafTumbleFlip = 3,          // 3-5 flip, twist, direction adherence
        kLeafTwitchThrow = 6,
        kLeafTwitchSharpness = 7,
        kLeafTwitchPhase = 8,
        kLeafLeewardScalar = 9
    };

    float m_afValues[kCount] = {};
};

static_assert(sizeof(WindFrameValues) == 62 * sizeof(float), "the wind frame record is 62 floats");
