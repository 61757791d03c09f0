/*
 * Loads small XML bodies through the shared fixture and checks the wind record they produce, both
 * as raw memory and by field. Floats and Options turn the record into vectors, so that one
 * comparison covers all its values. For the main test CWindElementWriter numbers each float it
 * writes, and BranchLevel and LeafGroup draw from the same writer, so the order of the calls, not
 * the order of the text, decides the position a value must land at. The other tests cover the
 * defaults, the option names and curves with too few or too many values.
 */
#include "RawTreeLoadTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using RawWindTest = RawTreeLoadTest;

// The 346 floats of the record behind its 32 option bytes.
std::vector<float> Floats(const SRawWind& wind)
{
    std::vector<float> v(RAW_WIND_FLOAT_COUNT);
    // Starts right behind the option bytes and copies 346 * 4 = 1384 bytes. This relies on
    // one-byte options at the front of the record and on no padding between the float members.
    std::memcpy(v.data(), reinterpret_cast<const unsigned char*>(&wind) + RAW_WIND_OPTION_COUNT,
                v.size() * sizeof(float));
    return v;
}

std::vector<bool> Options(const SRawWind& wind)
{
    return std::vector<bool>(wind.m_abOptions, wind.m_abOptions + RAW_WIND_OPTION_COUNT);
}

// Builds a "Wind" element in which every float of the record has its own
// value, the position it must land at plus 1, in record order.
class CWindElementWriter
{
public:
    // Float attributes of the element being written.
    std::string Attributes(std::initializer_list<const char*> names)
    {
        std::string strText;
        // Each name draws one number in list order, so the names must be listed in the order of
        // the record's fields.
        for (const char* strName : names)
            strText += std::string(" ") + strName + "=\"" + std::to_string(Next()) + "\"";
        return strText;
    }
    // A child element holding a 10-value curve.
    std::string Curve(const char* strName)
    {
        std::string strText = std::string("<") + strName + ">";
        for (int nPoint = 0; nPoint < RAW_WIND_CURVE_POINTS; ++nPoint)
            strText += std::to_string(Next()) + " ";
        return strText + "</" + strName + ">";
    }
    // The count of numbers handed out so far, which is also the last value written.
    int Written() const { return m_nNext; }

private:
    // Counts from 1, so a float that was left at 0 cannot pass for one that was read.
    int Next() { return ++m_nNext; }
    int m_nNext = 0;
};

// The record holds a level's three curves before its three attributes, but in XML the attributes
// come first. The curves are therefore drawn from the writer first and only joined to the text
// afterwards. One level takes 3 * 10 + 3 = 33 numbers.
std::string BranchLevel(CWindElementWriter& w, const char* strName)
{
    std::string strCurves = w.Curve("Distance");
    strCurves += w.Curve("DirectionAdherence");
    strCurves += w.Curve("Whip");
    return std::string("<") + strName + w.Attributes({"Turbulence", "Twitch", "TwitchFrequencyScale"}) + ">" +
           strCurves + "</" + strName + ">";
}

// Draws the curves before the attributes for the same reason as BranchLevel. One group takes 5 *
// 10 + 6 = 56 numbers.
std::string LeafGroup(CWindElementWriter& w, const char* strName)
{
    std::string strCurves;
    for (const char* strCurve :
         {"RippleDistance", "TumbleFlip", "TumbleTwist", "TumbleDirectionAdherence", "TwitchThrow"})
        strCurves += w.Curve(strCurve);
    return std::string("<") + strName +
           w.Attributes({"TwitchSharpness", "RollMaxScale", "RollMinScale", "RollSpeed", "RollSeparation",
                         "LeewardScalar"}) +
           ">" + strCurves + "</" + strName + ">";
}

TEST_F(RawWindTest, DefaultsWithoutWind)
{
    ASSERT_TRUE(LoadBody(""));
    EXPECT_EQ(Options(m_tree.m_sWind), std::vector<bool>(RAW_WIND_OPTION_COUNT, false));
    std::vector<float> vExpected(RAW_WIND_FLOAT_COUNT, 0.0f);
    // The modeler values are the last four floats. The groups before them take 4 + 100 + 22 + 66 +
    // 8 + 112 + 12 + 11 + 7 = 342 floats, so Strength has index 342.
    vExpected[342] = 0.3f; // Strength
    vExpected[343] = 1.0f; // DirX
    EXPECT_EQ(Floats(m_tree.m_sWind), vExpected);
    // The same two values read by member name, which ties the positions above to the fields.
    EXPECT_EQ(m_tree.m_sWind.m_fModelerStrength, 0.3f);
    EXPECT_EQ(m_tree.m_sWind.m_afModelerDirection[0], 1.0f);

    // An empty "Wind" element changes nothing either.
    ASSERT_TRUE(LoadBody("<Wind/>"));
    EXPECT_EQ(Floats(m_tree.m_sWind), vExpected);
}

TEST_F(RawWindTest, EveryFloatLandsInItsPlace)
{
    CWindElementWriter w;
    std::string strWind = "<Wind>";
    // The settings take the numbers 1 to 4.
    strWind += "<Settings" + w.Attributes({"StrengthResponse", "DirectionResponse", "AnchorOffset",
                                           "AnchorDistanceScale"}) + "/>";
    strWind += "<Oscillation>";
    // Ten curves of ten points take 5 to 104. The names must stand in the order of the record's
    // curves.
    for (const char* strCurve : {"Global", "Branch1", "Branch2", "LeafRipple1", "LeafTumble1", "LeafTwitch1",
                                 "LeafRipple2", "LeafTumble2", "LeafTwitch2", "FrondRipple"})
        strWind += w.Curve(strCurve);
    strWind += "</Oscillation>";
    {
        // Here the attributes lead in the record: 105 and 106, then the two curves with 107 to
        // 126.
        const std::string strAttributes = w.Attributes({"Height", "HeightExponent"});
        std::string strCurves = w.Curve("Distance");
        strCurves += w.Curve("DirectionAdherence");
        strWind += "<Global" + strAttributes + ">" + strCurves + "</Global>";
    }
    {
        // One statement each: the operands of + have no fixed order.
        std::string strLevels = BranchLevel(w, "Level0");
        strLevels += BranchLevel(w, "Level1");
        // The levels have already drawn 127 to 192, so these attributes get 193 to 200. The -5 of
        // "Level2" does not come from the writer: it shifts no number, and it would show up in the
        // comparison if it were stored among the floats.
        strWind += "<Branch" +
                   w.Attributes({"RollingMaxScale", "RollingMinScale", "RollingSpeed", "RollingRipple",
                                 "MaxLevel1Length", "WindAnchorX", "WindAnchorY", "WindAnchorZ"}) +
                   ">" + strLevels + "<Level2 Turbulence=\"-5\"/></Branch>";
    }
    {
        std::string strGroups = LeafGroup(w, "Group0");
        strGroups += LeafGroup(w, "Group1");
        strWind += "<Leaf>" + strGroups + "</Leaf>";
    }
    {
        // Drawn ahead of the attributes: the curve gets 313 to 322, the attributes 323 and 324.
        const std::string strCurve = w.Curve("RippleDistance");
        strWind += "<Frond" + w.Attributes({"RippleTile", "RippleLightingScalar"}) + ">" + strCurve + "</Frond>";
    }
    strWind += "<Rolling" + w.Attributes({"NoiseSize", "NoiseTwist", "NoiseTurbulence", "NoisePeriod", "NoiseSpeed",
                                          "BranchRipple", "BranchFieldMin", "BranchLightingAdjust",
                                          "BranchVerticalOffset", "LeafRippleMin", "LeafTumbleMin"}) + "/>";
    strWind += "<Gusting" + w.Attributes({"Frequency", "StrengthMin", "StrengthMax", "DurationMin", "DurationMax",
                                          "RiseScalar", "FallScalar"}) + "/>";
    strWind += "<Modeler" + w.Attributes({"Strength", "DirX", "DirY", "DirZ"}) + "/>";
    strWind += "</Wind>";
    // Checks the test's own input: a name missing or listed twice above would shift all later
    // numbers and make the comparison below misleading.
    ASSERT_EQ(w.Written(), RAW_WIND_FLOAT_COUNT);

    ASSERT_TRUE(LoadBody(strWind));
    std::vector<float> vExpected;
    // Whole numbers up to 346 are exact in a float, so the vectors can be compared without a
    // tolerance.
    for (int nValue = 1; nValue <= RAW_WIND_FLOAT_COUNT; ++nValue)
        vExpected.push_back(static_cast<float>(nValue));
    EXPECT_EQ(Floats(m_tree.m_sWind), vExpected) << "\"Level2\" is not read";
    // The last attribute of the second level: 126 + 2 * 33 = 192.
    EXPECT_EQ(m_tree.m_sWind.m_asBranchLevels[1].m_fTwitchFrequencyScale, 192.0f);
    EXPECT_EQ(m_tree.m_sWind.m_afModelerDirection[2], 346.0f);
}

TEST_F(RawWindTest, EffectOptionsByName)
{
    // The value "true" is accepted in three spellings of its case, while "yes" leaves its option
    // off. XML names are case-sensitive, so "globalwind" is a different attribute from
    // "GlobalWind" and not a duplicate.
    ASSERT_TRUE(LoadBody("<Wind><EffectOptions GlobalWind=\"True\" BranchWhip1=\"false\" LeafOcclusion2=\"TRUE\""
                         " FrondRippleOneSided=\"true\" Rolling=\"true\" LeafTumble1=\"yes\" globalwind=\"true\"/>"
                         "</Wind>"));
    std::vector<bool> vExpected(RAW_WIND_OPTION_COUNT, false);
    vExpected[WindBlock::OPTION_GLOBAL_WIND] = true;
    vExpected[27] = true; // LeafOcclusion2
    vExpected[28] = true; // FrondRippleOneSided
    vExpected[31] = true; // Rolling
    EXPECT_EQ(Options(m_tree.m_sWind), vExpected);
    EXPECT_STREQ(RawWindOptionName(WindBlock::OPTION_BRANCH_WHIP1), "BranchWhip1");
    // Valid indices end at RAW_WIND_OPTION_COUNT - 1; the first index past them has no name and
    // gives null.
    EXPECT_EQ(RawWindOptionName(RAW_WIND_OPTION_COUNT), nullptr);
}

TEST_F(RawWindTest, ShortAndLongCurves)
{
    // Three values leave the other seven points at 0; of twelve values the first ten are kept and
    // the rest dropped.
    ASSERT_TRUE(LoadBody("<Wind><Oscillation><Global>1 2 3 </Global>"
                         "<Branch1>1 2 3 4 5 6 7 8 9 10 11 12 </Branch1></Oscillation></Wind>"));
    const SRawWind& wind = m_tree.m_sWind;
    EXPECT_EQ(std::vector<float>(wind.m_aafOscillation[WindBlock::OSCILLATION_GLOBAL],
                                 wind.m_aafOscillation[WindBlock::OSCILLATION_GLOBAL] + RAW_WIND_CURVE_POINTS),
              (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(wind.m_aafOscillation[WindBlock::OSCILLATION_BRANCH1],
                                 wind.m_aafOscillation[WindBlock::OSCILLATION_BRANCH1] + RAW_WIND_CURVE_POINTS),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The Branch2 curve lies directly behind Branch1 in the record, so an unchecked write of the
    // 11th value would land in its first point.
    EXPECT_EQ(wind.m_aafOscillation[WindBlock::OSCILLATION_BRANCH2][0], 0.0f) << "the 11th value stays in its curve";
}
} // namespace
