/*
 * Reads the Wind section of a raw tree into one SRawWind. ReadRawWind looks up each subsection in
 * turn and skips those that are absent, so their values stay as the constructor set them. Single
 * numbers come from attributes through tables of name and target pointer, while curves come from
 * the text of child elements. Subsections fill separate members, so their order is free. The
 * option names here serve both the reader and RawWindOptionName.
 */
#include "RawWind.h"

#include "ExporterUtilities.h"
#include "RawXmlValues.h"

#include <QDomElement>
#include <QString>

#include <cstring>

namespace
{
// The position is the option's number: entry n fills m_abOptions[n] and is what
// RawWindOptionName(n) returns. A name added in the middle would shift every option after it.
const char* const g_astrOptionNames[RAW_WIND_OPTION_COUNT] = {
    "GlobalWind",         "GlobalPreserveShape",     "BranchSimple1",           "BranchDirectional1",
    "BranchDirectionalFrond1", "BranchTurbulence1",  "BranchWhip1",             "BranchRolling1",
    "BranchOscillationComplex1", "BranchSimple2",    "BranchDirectional2",      "BranchDirectionalFrond2",
    "BranchTurbulence2",  "BranchWhip2",             "BranchRolling2",          "BranchOscillationComplex2",
    "LeafRippleVertexNormal1", "LeafRippleComputed1", "LeafTumble1",            "LeafTwitch1",
    "LeafRoll1",          "LeafOcclusion1",          "LeafRippleVertexNormal2", "LeafRippleComputed2",
    "LeafTumble2",        "LeafTwitch2",             "LeafRoll2",               "LeafOcclusion2",
    "FrondRippleOneSided", "FrondRippleTwoSided",    "FrondRippleAdjustLighting", "Rolling"};

// Entry n names the child element holding curve n of m_aafOscillation, so the order fixes which
// row each curve lands in.
const char* const g_astrOscillationNames[RAW_WIND_OSCILLATION_CURVES] = {
    "Global",      "Branch1",     "Branch2",     "LeafRipple1", "LeafTumble1",
    "LeafTwitch1", "LeafRipple2", "LeafTumble2", "LeafTwitch2", "FrondRipple"};

// An attribute name and the float it fills.
struct SFloatAttribute
{
    const char* m_strName;
    // Points straight into the structure being filled, so the entry must not outlive it.
    float*      m_pTarget;
};

// N is deduced from the braced list at the call, so a caller can add or drop a row without keeping
// a count. The temporary array lives until the call ends, which is long enough because no entry is
// kept.
template <size_t N>
void ReadFloats(const QDomElement& element, const SFloatAttribute (&aAttributes)[N])
{
    for (const SFloatAttribute& attribute : aAttributes)
        ReadFloatAttribute(element, QString::fromLatin1(attribute.m_strName), *attribute.m_pTarget);
}

// The pointer carries no length, so afCurve must have room for RAW_WIND_CURVE_POINTS floats. A
// missing child leaves the curve as it was.
void ReadCurve(const QDomElement& element, const char* strChild, float* afCurve)
{
    ReadFloatList(element, QString::fromLatin1(strChild), afCurve, RAW_WIND_CURVE_POINTS);
}

QDomElement Child(const QDomElement& element, const char* strName)
{
    return element.firstChildElement(QString::fromLatin1(strName));
}

// Serves both branch levels. Curves are child elements of the level, while the three single values
// are attributes on the level itself.
void ReadBranchLevel(const QDomElement& level, SRawWindBranchLevel& branch)
{
    ReadCurve(level, "Distance", branch.m_afDistance);
    ReadCurve(level, "DirectionAdherence", branch.m_afDirectionAdherence);
    ReadCurve(level, "Whip", branch.m_afWhip);
    ReadFloats(level, {{"Turbulence", &branch.m_fTurbulence},
                       {"Twitch", &branch.m_fTwitch},
                       {"TwitchFrequencyScale", &branch.m_fTwitchFrequencyScale}});
}

// The leaf counterpart of ReadBranchLevel, run once for each of the two groups, with five curves
// and six single values.
void ReadLeafGroup(const QDomElement& group, SRawWindLeafGroup& leaf)
{
    ReadCurve(group, "RippleDistance", leaf.m_afRippleDistance);
    ReadCurve(group, "TumbleFlip", leaf.m_afTumbleFlip);
    ReadCurve(group, "TumbleTwist", leaf.m_afTumbleTwist);
    ReadCurve(group, "TumbleDirectionAdherence", leaf.m_afTumbleDirectionAdherence);
    ReadCurve(group, "TwitchThrow", leaf.m_afTwitchThrow);
    ReadFloats(group, {{"TwitchSharpness", &leaf.m_fTwitchSharpness},
                       {"RollMaxScale", &leaf.m_fRollMaxScale},
                       {"RollMinScale", &leaf.m_fRollMinScale},
                       {"RollSpeed", &leaf.m_fRollSpeed},
                       {"RollSeparation", &leaf.m_fRollSeparation},
                       {"LeewardScalar", &leaf.m_fLeewardScalar}});
}
} // namespace

SRawWind::SRawWind()
{
    // Clears every byte, including padding, so the struct and its nested types may hold only plain
    // data. A std::string or a virtual function added to them would be destroyed by this.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // The non-zero defaults must follow the memset, which would wipe them. The direction starts as
    // (1, 0, 0), because only its first component is set.
    m_fModelerStrength = 0.3f;
    m_afModelerDirection[0] = 1.0f;
}

const char* RawWindOptionName(int nOption)
{
    // The bounds test comes before the table access, so a negative number or one at or past
    // RAW_WIND_OPTION_COUNT gives nullptr, which callers must be ready for.
    return nOption >= 0 && nOption < RAW_WIND_OPTION_COUNT ? g_astrOptionNames[nOption] : nullptr;
}

void ReadRawWind(const QDomElement& root, SRawWind& wind)
{
    const QDomElement windElement = Child(root, "Wind");
    if (windElement.isNull())
        return;

    const QDomElement options = Child(windElement, "EffectOptions");
    // An option the file does not mention keeps its value, which is false in a freshly constructed
    // SRawWind.
    if (!options.isNull())
        for (int nOption = 0; nOption < RAW_WIND_OPTION_COUNT; ++nOption)
            ReadBoolAttribute(options, QString::fromLatin1(g_astrOptionNames[nOption]), wind.m_abOptions[nOption]);

    const QDomElement settings = Child(windElement, "Settings");
    if (!settings.isNull())
        ReadFloats(settings, {{"StrengthResponse", &wind.m_fStrengthResponse},
                              {"DirectionResponse", &wind.m_fDirectionResponse},
                              {"AnchorOffset", &wind.m_fAnchorOffset},
                              {"AnchorDistanceScale", &wind.m_fAnchorDistanceScale}});

    const QDomElement oscillation = Child(windElement, "Oscillation");
    if (!oscillation.isNull())
        for (int nCurve = 0; nCurve < RAW_WIND_OSCILLATION_CURVES; ++nCurve)
            ReadCurve(oscillation, g_astrOscillationNames[nCurve], wind.m_aafOscillation[nCurve]);

    const QDomElement global = Child(windElement, "Global");
    if (!global.isNull())
    {
        // The two heights are attributes of Global itself, while the two curves below are its
        // children.
        ReadFloats(global, {{"Height", &wind.m_fGlobalHeight}, {"HeightExponent", &wind.m_fGlobalHeightExponent}});
        ReadCurve(global, "Distance", wind.m_afGlobalDistance);
        ReadCurve(global, "DirectionAdherence", wind.m_afGlobalDirectionAdherence);
    }

    const QDomElement branch = Child(windElement, "Branch");
    if (!branch.isNull())
    {
        // Builds the names Level0 and Level1. Each is optional, so a file may give only one and
        // leave the other at its defaults.
        for (int nLevel = 0; nLevel < 2; ++nLevel)
        {
            const QDomElement level = branch.firstChildElement(QStringLiteral("Level%1").arg(nLevel));
            if (!level.isNull())
                ReadBranchLevel(level, wind.m_asBranchLevels[nLevel]);
        }
        // These belong to the Branch element as a whole and are read even when both levels are
        // missing. The anchor arrives as one attribute per axis, so a file can set a single axis
        // alone.
        ReadFloats(branch, {{"RollingMaxScale", &wind.m_fBranchRollingMaxScale},
                            {"RollingMinScale", &wind.m_fBranchRollingMinScale},
                            {"RollingSpeed", &wind.m_fBranchRollingSpeed},
                            {"RollingRipple", &wind.m_fBranchRollingRipple},
                            {"MaxLevel1Length", &wind.m_fBranchMaxLevel1Length},
                            {"WindAnchorX", &wind.m_afBranchWindAnchor[0]},
                            {"WindAnchorY", &wind.m_afBranchWindAnchor[1]},
                            {"WindAnchorZ", &wind.m_afBranchWindAnchor[2]}});
    }

    const QDomElement leaf = Child(windElement, "Leaf");
    if (!leaf.isNull())
        for (int nGroup = 0; nGroup < 2; ++nGroup)
        {
            const QDomElement group = leaf.firstChildElement(QStringLiteral("Group%1").arg(nGroup));
            if (!group.isNull())
                ReadLeafGroup(group, wind.m_asLeafGroups[nGroup]);
        }

    const QDomElement frond = Child(windElement, "Frond");
    if (!frond.isNull())
    {
        ReadCurve(frond, "RippleDistance", wind.m_afFrondRippleDistance);
        ReadFloats(frond, {{"RippleTile", &wind.m_fFrondRippleTile},
                           {"RippleLightingScalar", &wind.m_fFrondRippleLightingScalar}});
    }

    const QDomElement rolling = Child(windElement, "Rolling");
    if (!rolling.isNull())
        ReadFloats(rolling, {{"NoiseSize", &wind.m_fRollingNoiseSize},
                             {"NoiseTwist", &wind.m_fRollingNoiseTwist},
                             {"NoiseTurbulence", &wind.m_fRollingNoiseTurbulence},
                             {"NoisePeriod", &wind.m_fRollingNoisePeriod},
                             {"NoiseSpeed", &wind.m_fRollingNoiseSpeed},
                             {"BranchRipple", &wind.m_fRollingBranchRipple},
                             {"BranchFieldMin", &wind.m_fRollingBranchFieldMin},
                             {"BranchLightingAdjust", &wind.m_fRollingBranchLightingAdjust},
                             {"BranchVerticalOffset", &wind.m_fRollingBranchVerticalOffset},
                             {"LeafRippleMin", &wind.m_fRollingLeafRippleMin},
                             {"LeafTumbleMin", &wind.m_fRollingLeafTumbleMin}});

    const QDomElement gusting = Child(windElement, "Gusting");
    // Minimum and maximum are stored independently. Nothing here compares them, so code using the
    // pair cannot rely on this reader for their order.
    if (!gusting.isNull())
        ReadFloats(gusting, {{"Frequency", &wind.m_fGustFrequency},
                             {"StrengthMin", &wind.m_fGustStrengthMin},
                             {"StrengthMax", &wind.m_fGustStrengthMax},
                             {"DurationMin", &wind.m_fGustDurationMin},
                             {"DurationMax", &wind.m_fGustDurationMax},
                             {"RiseScalar", &wind.m_fGustRiseScalar},
                             {"FallScalar", &wind.m_fGustFallScalar}});

    const QDomElement modeler = Child(windElement, "Modeler");
    // Only the attributes present replace the constructor's defaults. A file giving just DirY as 1
    // turns (1, 0, 0) into (1, 1, 0), since the direction is not normalised here.
    if (!modeler.isNull())
        ReadFloats(modeler, {{"Strength", &wind.m_fModelerStrength},
                             {"DirX", &wind.m_afModelerDirection[0]},
                             {"DirY", &wind.m_afModelerDirection[1]},
                             {"DirZ", &wind.m_afModelerDirection[2]}});
}
