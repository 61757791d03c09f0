// The "Wind" element of the model file: the default state against a golden
// file, curve text and order, and what a model save writes.
// Run with VERDAXION_REWRITE_BASELINES=1 to store the golden file anew after
// an intended change.

#include "../document/ModelFileFixture.h"
#include "BaselineRewrite.h"

#include "TestDataFiles.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "wind/CFan.h"
#include "wind/WindXml.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The text of a document holding only the state's "Wind" element.
std::string WindText(const WindSimulationState& state)
{
    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    WriteWindXml(state, xml);
    // An EXPECT, since the fatal ASSERT forms of GoogleTest need a function returning void. The
    // check matters to callers that write further elements: a cursor left inside "Wind" would nest
    // them there.
    EXPECT_EQ("Verdaxion", xml.GetCurrentName()) << "the cursor stays where it was";
    return XmlText(xml);
}

// The "Wind" element's text within a whole document's text.
std::string WindElementOf(const std::string& strText)
{
    // The result begins with the opening tag and stops before the closing one. If either tag is
    // missing it is empty, so a caller comparing two results must first check that one holds
    // something; two missing elements would compare equal.
    const size_t nBegin = strText.find("<Wind>");
    const size_t nEnd = strText.find("</Wind>");
    if (nBegin == std::string::npos || nEnd == std::string::npos)
        return std::string();
    return strText.substr(nBegin, nEnd - nBegin);
}
} // namespace

TEST(WindXml, TheDefaultStateMatchesTheGoldenFile)
{
    const std::string strText = WindText(WindSimulationState());
    const std::string strPath = TestDataPath("wind/default_wind_element.xml");
    // When rewriting, the file is stored first and then read back, so the comparison below holds
    // by construction and the spelled-out checks further down do the judging. The temporary stream
    // closes at the end of its statement, before the file is opened for reading. Both streams are
    // binary, which keeps line ends from being translated.
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << strText;
    std::ifstream in(strPath, std::ios::binary);
    ASSERT_TRUE(in) << strPath;
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string strStored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strStored, strText);

    // What the golden file holds, spelled out.
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strText));
    // ToChild moves the cursor into an element and ToParent moves it back out. Each section below
    // must be left again before the next is entered, or the next name would be looked up inside
    // the previous section.
    ASSERT_TRUE(xml.ToChild("Wind"));
    EXPECT_EQ((std::vector<std::string>{"EffectOptions", "Settings", "Oscillation", "Global", "Branch", "Leaf", "Frond",
                                        "Gusting", "Rolling", "Modeler"}),
              ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("EffectOptions"));
    // The fallback "?" differs from both option texts, so a missing attribute fails instead of
    // passing for "false".
    for (int i = 0; i < kWindOptionCount; ++i)
        EXPECT_EQ("false", xml.ReadAttributeString(GetWindOptionXmlName(i), "?")) << i;
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Global"));
    EXPECT_EQ("50", xml.ReadAttributeString("Height", ""));
    EXPECT_EQ("2", xml.ReadAttributeString("HeightExponent", ""));
    // Curve text puts a space after each sample, the last one too, and writes zero as "0." with a
    // point, whereas an attribute writes it as "0".
    EXPECT_EQ("0. 0. 0. 0. 0. 0. 0. 0. 0. 0. ", xml.ReadString("Distance", ""));
    ASSERT_TRUE(xml.ToChild("Distance"));
    EXPECT_EQ("10", xml.ReadAttributeString("Count", ""));
    // Two steps up: from "Distance" to "Global", then to "Wind".
    xml.ToParent();
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Settings"));
    EXPECT_EQ("5", xml.ReadAttributeString("StrengthResponse", ""));
    EXPECT_EQ("2.5", xml.ReadAttributeString("DirectionResponse", ""));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Branch"));
    EXPECT_EQ("0", xml.ReadAttributeString("MaxLevel1Length", ""));
    for (const char* pName : {"WindAnchorX", "WindAnchorY", "WindAnchorZ"})
        EXPECT_EQ("0", xml.ReadAttributeString(pName, ""));
    EXPECT_EQ((std::vector<std::string>{"Level0", "Level1"}), ChildNames(xml));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Leaf"));
    EXPECT_EQ((std::vector<std::string>{"Group0", "Group1"}), ChildNames(xml));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Modeler"));
    EXPECT_EQ("0", xml.ReadAttributeString("Strength", ""));
    // The default direction is the unit vector along X; the save test below turns it.
    EXPECT_EQ("1", xml.ReadAttributeString("DirX", ""));
    EXPECT_EQ("0", xml.ReadAttributeString("DirY", ""));
    EXPECT_EQ("0", xml.ReadAttributeString("DirZ", ""));
}

TEST(WindXml, CurvesAndAttributesComeFromTheirFields)
{
    WindSimulationState state;
    WindParameters& p = state.m_sParameters;
    // Marks curve k with k + 1 in its first sample, so the written text tells which array entry it
    // came from: entry 0 starts with 1, entry 9 with 10.
    for (int k = 0; k < kOscillationCount; ++k)
        p.m_asOscillation[k].m_afSamples[0] = static_cast<float>(k + 1);
    // Has more digits than the text keeps: it is written as 0.123457, six significant digits. The
    // last sample of the second group is used so that a wrong group or a cut-off curve shows.
    p.m_asLeaf[1].m_sTwitchThrow.m_afSamples[9] = 0.123456789f;
    p.m_asBranch[1].m_fTwitch = 0.005f;
    state.m_abOptions[kRolling] = 1;
    state.SetStrength(0.5f); // the target, not the eased strength, is written
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, WindText(state)));
    ASSERT_TRUE(xml.ToChild("Wind"));

    ASSERT_TRUE(xml.ToChild("Oscillation"));
    // The frond curve comes fourth, before the leaf curves.
    const XmlElements curves = ChildElements(xml);
    EXPECT_EQ((std::vector<std::string>{"Global", "Branch1", "Branch2", "FrondRipple", "LeafRipple1", "LeafTumble1",
                                        "LeafTwitch1", "LeafRipple2", "LeafTumble2", "LeafTwitch2"}),
              NamesOf(curves));
    // The mark 10 is array entry 9, so the frond curve stands last in the array but fourth in the
    // file. The curve after it carries 4, array entry 3: the leaf curves keep their order and move
    // back by one place.
    EXPECT_EQ("10. 0. 0. 0. 0. 0. 0. 0. 0. 0. ", curves[3].second);
    EXPECT_EQ("4. 0. 0. 0. 0. 0. 0. 0. 0. 0. ", curves[4].second);
    xml.ToParent();

    // Enters two levels in one condition, so two ToParent calls are needed to get back to "Wind".
    ASSERT_TRUE(xml.ToChild("Leaf") && xml.ToChild("Group1"));
    EXPECT_EQ("0. 0. 0. 0. 0. 0. 0. 0. 0. 0.123457 ", xml.ReadString("TwitchThrow", ""));
    xml.ToParent();
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Branch") && xml.ToChild("Level1"));
    EXPECT_EQ("0.005", xml.ReadAttributeString("Twitch", ""));
    xml.ToParent();
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("EffectOptions"));
    EXPECT_EQ("true", xml.ReadAttributeString("Rolling", ""));
    // Only the rolling option was set, so another one must still read "false".
    EXPECT_EQ("false", xml.ReadAttributeString("GlobalWind", ""));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Modeler"));
    EXPECT_EQ("0.5", xml.ReadAttributeString("Strength", ""));
}

TEST(WindXml, EveryParameterLandsOnceInTheRecordAndTheLeafRollingValuesStayZero)
{
    WindSimulationState state;
    // Treats the parameters as one flat run of floats, which holds only while WindParameters has
    // nothing but float members. Each gets its own whole number from 1000 up, small enough for a
    // float to hold exactly.
    float* pParameters = reinterpret_cast<float*>(&state.m_sParameters);
    const int nParameters = static_cast<int>(sizeof(WindParameters) / sizeof(float));
    for (int i = 0; i < nParameters; ++i)
        pParameters[i] = 1000.0f + static_cast<float>(i);

    const WindBlock::SRecord record = WindRecordOf(state);
    // The walk starts at the strength response and covers kRecordFloatCount floats, so from that
    // member on the record must be floats without gaps.
    const float* pRecord = reinterpret_cast<const float*>(&record.m_fStrengthResponse);
    std::vector<int> anFound(nParameters, 0);
    for (int i = 0; i < WindBlock::kRecordFloatCount; ++i)
    {
        // Turns a value back into its parameter's position: 1007 gives 7. A record float that got
        // no parameter holds 0, gives -1000 and is passed over by the range check.
        const int nParameter = static_cast<int>(pRecord[i]) - 1000;
        if (nParameter >= 0 && nParameter < nParameters)
            ++anFound[nParameter];
    }
    // A count of 0 means a parameter was dropped, 2 that it was copied twice. The count does not
    // tell whether the value reached the right member, which is why single members are compared
    // below.
    for (int i = 0; i < nParameters; ++i)
        EXPECT_EQ(anFound[i], 1) << "parameter float " << i;

    // The values whose places differ between the two layouts.
    const WindParameters& p = state.m_sParameters;
    EXPECT_EQ(record.m_fRollingBranchRipple, p.m_fBranchRipple);
    EXPECT_EQ(record.m_fRollingBranchFieldMin, p.m_fBranchFieldMin);
    EXPECT_EQ(record.m_fRollingBranchVerticalOffset, p.m_fBranchVerticalOffset);
    EXPECT_EQ(record.m_fRollingLeafRippleMin, p.m_fLeafRippleMin);
    for (int g = 0; g < WindBlock::kLeafGroupCount; ++g)
    {
        EXPECT_EQ(record.m_asLeafGroups[g].m_fTwitchSharpness, p.m_asLeaf[g].m_fTwitchSharpness) << g;
        EXPECT_EQ(record.m_asLeafGroups[g].m_fLeewardScalar, p.m_asLeaf[g].m_fLeewardScalar) << g;
        // The marks start at 1000, so a zero shows that no parameter was copied into the two
        // rolling members.
        EXPECT_EQ(record.m_asLeafGroups[g].m_fRollMaxScale, 0.0f) << g;
        EXPECT_EQ(record.m_asLeafGroups[g].m_fRollSeparation, 0.0f) << g;
    }
    EXPECT_EQ(record.m_afGlobalDirectionAdherence[9], p.m_sGlobalDirectionAdherence.m_afSamples[9]);
    EXPECT_EQ(record.m_asBranchLevels[1].m_fTwitchFrequencyScale, p.m_asBranch[1].m_fTwitchFrequencyScale);
    EXPECT_EQ(record.m_fGustFallScalar, p.m_fGustFallScalar);
}

TEST_F(ModelFileTest, TheSaveWritesTheWindOfTheModelsStateBeforeTheObjects)
{
    CTreeModel& model = m_document.GetTreeModel();
    CFan& fan = *model.GetFan();
    fan.FindProperty("Settings:Enabled")->SetBool(true);
    fan.FindProperty("Settings:Strength")->SetFloat(0.75f);
    // A quarter turn about Z takes the default direction from X to Y, hence the DirY near 1 that
    // is read back below. The turn is computed in floats, so that check allows 1e-5.
    fan.SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 90.0f));
    fan.BuildWindParameters(model.GetCompute().GetWindState());
    // A fixed seed makes the random draws repeatable. Seed and gust frequency are set after
    // BuildWindParameters, so that call cannot overwrite them.
    model.GetCompute().GetWindState().m_cRandom.Seed(3);
    model.GetCompute().GetWindState().m_sParameters.m_fGustFrequency = 5.0f;

    m_app.m_dTimeSeconds = 1.0;
    model.GetCompute().UpdateWindConstants();
    const std::string strFirst = PathOf("first.vpm");
    ASSERT_TRUE(m_document.Save(strFirst, false).Report(ZelSysApp::Instance()));
    // The simulation runs on between the saves; the element holds targets.
    for (int i = 2; i < 40; ++i)
    {
        m_app.m_dTimeSeconds = 0.25 * i;
        model.GetCompute().UpdateWindConstants();
    }
    // Shows that the simulation did move. Without this, equal elements in both files could just
    // mean that nothing had happened in between.
    ASSERT_GT(model.GetCompute().GetWindState().m_fCurrentStrength, 0.0f);
    const std::string strSecond = PathOf("second.vpm");
    ASSERT_TRUE(m_document.Save(strSecond, false).Report(ZelSysApp::Instance()));

    const std::string strWind = WindElementOf(PlainText(strFirst));
    ASSERT_FALSE(strWind.empty());
    EXPECT_EQ(strWind, WindElementOf(PlainText(strSecond)));

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(ParseFile(strSecond, xml));
    ASSERT_TRUE(xml.ToChild("Wind") && xml.ToChild("Modeler"));
    EXPECT_FLOAT_EQ(0.75f, xml.ReadAttributeFloat("Strength", 0.0f));
    EXPECT_NEAR(1.0f, xml.ReadAttributeFloat("DirY", 0.0f), 1e-5f);
    // The cursor stands two levels deep in "Modeler"; the root's children are listed from the top.
    xml.ToTop();
    const std::vector<std::string> names = RootChildren(xml);
    // Gives a name's position among the root's children. A name that is not there gives
    // names.size(), which is no element's position.
    const auto at = [&names](const char* pName) { return std::find(names.begin(), names.end(), pName) - names.begin(); };
    EXPECT_EQ(at("UnwrapDialog") + 1, at("Wind"));
    // Only the asset library comes between the wind block and the objects.
    EXPECT_EQ(at("Wind") + 1, at("Assets"));
    EXPECT_EQ(at("Wind") + 2, at("Window"));
}
