/*
 * Evaluates a property record's profile at 0.3 along the node and compares it with the value that
 * the record's own curve and the node's edit should give together. A test assigns a curve to the
 * record if it needs one, calls MakeEdits if the node should have edits, then evaluates. The
 * recording app tells quiet evaluations from those that report an error. A curve edit without an
 * own curve and a plain edit both still return a value alongside the error.
 */
#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const int kSpineRoll = 11;    // a curve record with a profile curve
const int kOcclusionOffset = 97; // a plain Real record

// The value of a property's curve along the node, with and without the
// node's edit, on a spine node's records.
class RecordProfile : public ::testing::Test
{
protected:
    RecordProfile()
    {
        m_ownCurve.SetPreset(3); // rising line: t at t
    }

    // Clears the recorder last, so later console counts cover the evaluation alone.
    void MakeEdits()
    {
        m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
        m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
        m_app.ClearRecords();
    }

    NodePropertyRecord& Record(int nIndex) { return *m_node.Records().GetPropertyRecord(nIndex); }

    // Reads the name from the edit property, so it needs MakeEdits first.
    std::string ImproperCurveLine(int nIndex)
    {
        return std::string("<error>[INTERNAL ERROR]Property '") + Record(nIndex).GetEditProperty()->GetName() +
               "' improperly treated as curve.\n";
    }

    RecordingSysApp m_app;
    CSpineNode m_node;
    ZelBezierSpline m_ownCurve;
};

TEST_F(RecordProfile, WithoutAnEditTheOwnCurveOrOne)
{
    // With neither curve nor edit the profile is a neutral factor of 1, not 0.
    EXPECT_EQ(1.0f, Record(kSpineRoll).EvaluateProfile(UnownedHostServices(), 0.3f));
    Record(kSpineRoll).Assign(ZelVariant::FromFloat(0.0f), &m_ownCurve);
    EXPECT_NEAR(0.3f, Record(kSpineRoll).EvaluateProfile(UnownedHostServices(), 0.3f), 1e-3f);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

TEST_F(RecordProfile, ACurveEditAddsItsProfileToTheOwnCurve)
{
    Record(kSpineRoll).Assign(ZelVariant::FromFloat(0.0f), &m_ownCurve);
    MakeEdits();
    CSplineProperty* pEdit = Record(kSpineRoll).GetEditCurve();
    ASSERT_NE(nullptr, pEdit);
    // At rest the edit's profile is flat at 0 and adds nothing.
    EXPECT_NEAR(0.3f, Record(kSpineRoll).EvaluateProfile(UnownedHostServices(), 0.3f), 1e-3f);
    // Preset 1 adds 1 at 0.3: own 0.3 + edit 1 = 1.3.
    pEdit->EnableProfileSpline()->SetPreset(1);
    EXPECT_NEAR(1.3f, Record(kSpineRoll).EvaluateProfile(UnownedHostServices(), 0.3f), 1e-3f);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

TEST_F(RecordProfile, ACurveEditWithoutAnOwnCurveIsReadAloneWithAnError)
{
    MakeEdits();
    CSplineProperty* pEdit = Record(kSpineRoll).GetEditCurve();
    ASSERT_NE(nullptr, pEdit);
    pEdit->EnableProfileSpline()->SetPreset(4); // falling line: 1 - t
    EXPECT_NEAR(0.7f, Record(kSpineRoll).EvaluateProfile(UnownedHostServices(), 0.3f), 1e-3f);
    EXPECT_EQ(1u, m_app.CountConsole(ImproperCurveLine(kSpineRoll))) << m_app.ConsoleText();
}

TEST_F(RecordProfile, APlainEditGivesZeroWithAnError)
{
    MakeEdits();
    ASSERT_EQ(nullptr, Record(kOcclusionOffset).GetEditCurve());
    ASSERT_NE(nullptr, Record(kOcclusionOffset).GetEditProperty());
    EXPECT_EQ(0.0f, Record(kOcclusionOffset).EvaluateProfile(UnownedHostServices(), 0.3f));
    EXPECT_EQ(1u, m_app.CountConsole(ImproperCurveLine(kOcclusionOffset))) << m_app.ConsoleText();
}

} // namespace
