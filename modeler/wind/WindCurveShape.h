#pragma once

class ZelBezierSpline;

// The fixed curve shapes of the wind presets: the seven named shapes A-G,
// the palm and grass shapes, the leaf shape T, and the few curves that one
// preset alone uses.
enum class WindCurveShape
{
    kA,
    kB,
    kC,
    kD,
    kE,
    kF,
    kG,
    kP1,
    kP2,
    kP3,
    kP4,
    kG1,
    kR1,
    kT,
    kGrassRippleFrequency,
    kGrassTumble,
    kGroup2TumbleFrequency,
    kGroup2DirectionAdherence,
    kGroup2TwitchFrequency,
    kBroadleafWindWeight,
};

// Clears the curve and appends the shape's points.
void ApplyWindCurveShape(ZelBezierSpline& curve, WindCurveShape eShape);

// A curve setting of a preset: a shape of the list, a numbered preset of
// the curve (ZelBezierSpline::SetPreset) or no change to the curve.
struct WindCurveChoice
{
    enum Kind
    {
        kKeep,
        kShape,
        kPreset
    };
    Kind m_eKind = kKeep;
    WindCurveShape m_eShape = WindCurveShape::kA;
    int m_nPreset = 0;

    static WindCurveChoice Keep() { return {}; }
    static WindCurveChoice Shape(WindCurveShape eShape) { return {kShape, eShape, 0}; }
    static WindCurveChoice Preset(int nPreset) { return {kPreset, WindCurveShape::kA, nPreset}; }

    // Applies the choice to the curve; kKeep leaves it alone.
    void ApplyTo(ZelBezierSpline& curve) const;
};
