#pragma once

#include "tree/CompilerWindCurve.h"

class ZelMasterXMLInterface;
struct SCompilerWind;
struct SCompilerWindBranchLevel;
struct SCompilerWindLeafGroup;

// The "Wind" element of a raw tree file. Every writer appends below the
// cursor and leaves the cursor where it found it. fSizeScale is the tree's
// size scale S: lengths are multiplied by it; the few rolling values that
// are per length are divided by it (unchanged when S is 0).

// A curve element: the ten samples times fScale, "Count" 10.
void WriteWindCurve(ZelMasterXMLInterface& xml, const char* pName, const float (&afSamples)[kCompilerWindCurvePoints],
                    float fScale);
// "Level<n>": Distance (x S), DirectionAdherence, Whip; Turbulence, Twitch,
// TwitchFrequencyScale.
void WriteWindBranchLevel(ZelMasterXMLInterface& xml, const SCompilerWindBranchLevel& level, int nLevel,
                          float fSizeScale);
// "Group<n>": RippleDistance (x S), TumbleFlip, TumbleTwist,
// TumbleDirectionAdherence, TwitchThrow (x S); TwitchSharpness,
// RollMaxScale, RollMinScale, RollSpeed, RollSeparation (/ S), LeewardScalar.
void WriteWindLeafGroup(ZelMasterXMLInterface& xml, const SCompilerWindLeafGroup& group, int nGroup,
                        float fSizeScale);
// The whole "Wind" element.
void WriteRawWind(ZelMasterXMLInterface& xml, const SCompilerWind& wind, float fSizeScale);
