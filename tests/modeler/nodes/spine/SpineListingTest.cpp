/*
 * Checks which spine properties are listed and which can be edited, both on the generator and in a
 * single node's edits. Apply puts one set of switches on both sides, and the rules are then asked
 * through GeneratorListed and the node's IsPropertyEnabled. Such a query returns whether the
 * property is listed and may also set or clear its enabled flag, so flags are prepared before it
 * and read after it. Further tests cover seed visibility, with its console errors, and the
 * category filters, which are regular expressions matched against property names.
 */
#include "SpineRulesFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelMultiProperty.h"
#include "node/HandDrawnRecord.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The values the rules read, by role; the defaults are the template's.
struct Inputs
{
    // Apply ties each field to a property: B, F and C switch branches, fronds and caps, LSF
    // leaf-style fronds, TS two-sided, PT perturbance, W welding and LL the length limit. WS and
    // LS are zero-based style options. L picks the texture layer groups: 0 lists base, 1 detail, 2
    // both. HD makes the node hand drawn.
    bool B = true;
    bool F = false;
    bool C = true;
    bool LSF = false;
    bool TS = false;
    bool PT = true;
    bool W = false;
    int WS = 0;
    int LS = 0;
    bool LL = false;
    int L = 0;
    bool HD = false;
};

// Starts from the defaults and lets the callback change a few fields, so a table row names only
// what differs. It takes a plain function pointer, so the lambdas passed in cannot capture
// anything.
Inputs With(void (*change)(Inputs&))
{
    Inputs inputs;
    change(inputs);
    return inputs;
}

// Expected editable flag after the query: -1 not checked, 0 cleared, 1 set,
// kLeftAlone untouched by the rule.
const int kLeftAlone = 2;
struct Case
{
    // Generator and node have separate expectations because their rules differ: under default
    // inputs "Bifurcation:Chance" is listed on the generator only and "Spine:Broken" on the node
    // only. A row that omits the last two values checks the listing alone.
    const char* pName;
    Inputs inputs;
    bool bGeneratorListed;
    bool bNodeListed;
    int nGeneratorEditable = -1;
    int nNodeEditable = -1;
};

class SpineListing : public SpineRulesTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so that the spine is added to a prepared fixture.
        SpineRulesTest::SetUp();
        m_pNode = AddSpine();
    }

    // The generator's properties and the node's edits take the inputs (the
    // node's Booleans as "True"/"False" edits, options as option edits).
    void Apply(const Inputs& in)
    {
        // The first member is an index that serves both sides: it selects the generator's property
        // in Properties() and the matching edit on the node.
        const std::pair<int, bool> switches[] = {
            {CSpineNode::kGeometryTypesBranch, in.B}, {CSpineNode::kGeometryTypesFrond, in.F},
            {CSpineNode::kGeometryTypesCap, in.C},    {CSpineNode::kLeafStyleFronds, in.LSF},
            {kTwoSided, in.TS},                       {CSpineNode::kSpinePerturbance, in.PT},
            {CSpineNode::kWeldingEnabled, in.W},      {CSpineNode::kSpineLimitLength, in.LL}};
        for (const auto& entry : switches)
        {
            Properties()[static_cast<size_t>(entry.first)]->SetBool(entry.second);
            // A node edit stores a Boolean as 1 for true and 2 for false, unlike the generator's
            // plain Boolean. Switching off therefore writes 2, not 0.
            Edit(m_pNode, entry.first)->SetInt(entry.second ? 1 : 2);
        }
        for (const auto& entry : {std::pair<int, int>{CSpineNode::kWeldingStyle, in.WS},
                                  std::pair<int, int>{CSpineNode::kSpineLengthStyle, in.LS}})
        {
            Properties()[static_cast<size_t>(entry.first)]->SetInt(entry.second);
            // Option edits sit one above the generator's value: LS 1 is stored as 1 on the
            // generator and as 2 on the node.
            Edit(m_pNode, entry.first)->SetInt(entry.second + 1);
        }
        Properties()[kLayer]->SetInt(in.L);
        // The layer has no such shift; both sides hold the same number.
        Edit(m_pNode, kLayer)->SetInt(in.L);
        m_bHandDrawn = in.HD;
        // The record is what makes the node hand drawn. It is created once and kept while HD stays
        // on, and dropped when HD is off, so that no row inherits it from the row before. The
        // generator side has no record and gets m_bHandDrawn instead.
        if (in.HD && !m_pNode->m_pHandDrawn)
            m_pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        if (!in.HD)
            m_pNode->m_pHandDrawn.reset();
    }

    bool GeneratorListed(ZelProperty* pProperty) const
    {
        // The rule receives the whole property list because one property's listing depends on the
        // values of others, which Apply must have set before. The call may also change the enabled
        // flag of the property passed in.
        return m_pGenerator->GetTemplateNode()->GetGeneratorRules().IsPropertyShown(pProperty, Properties(),
                                                                                    m_bHandDrawn);
    }

    // These two are positions in the same property list that the CSpineNode constants index.
    static constexpr int kTwoSided = 183;
    static constexpr int kLayer = 17;
    CSpineNode* m_pNode = nullptr;
    bool m_bHandDrawn = false;
};

// A rule shows in rows that differ by one switch. At LS 1 "Spine:Length" gives way to
// "Spine:Length %", and adding LL brings the length back beside it.
TEST_F(SpineListing, TheRulesFollowTheSwitches)
{
    // A row reads: property, inputs, listed on the generator, listed on the node, then the two
    // editable flags. For example, "Branch:Welding:Ratio" with WS 1 and welding off ends in true,
    // true, 0, kLeftAlone: both sides list it, the generator's flag must be cleared and the node's
    // must not be touched.
    const Case cases[] = {
        // Branch geometry off: branch, cap and branch displacement settings go,
        // the cap switch stays but cannot be edited.
        {"Branch:Radius", With([](Inputs& i) { i.B = false; }), false, false},
        {"Branch:Radius", Inputs(), true, true},
        {"Displacement:Branch:Amount", With([](Inputs& i) { i.B = false; }), false, false},
        {"Branch:Cap:Angle", With([](Inputs& i) { i.B = false; }), false, false},
        {"Materials:Branch", With([](Inputs& i) { i.B = false; }), false, false},
        {"Materials:Branch", Inputs(), true, true},
        {"Geometry Types:Cap", With([](Inputs& i) { i.B = false; }), true, true, 0, 0},
        {"Geometry Types:Cap", Inputs(), true, true, 1, 1},
        // Cap off under branches: the cap settings and cap materials go.
        {"Materials:Cap", With([](Inputs& i) { i.C = false; }), false, false},
        {"Segments:Cap", With([](Inputs& i) { i.C = false; }), false, false},
        {"Bifurcation:Break:Cap variance", With([](Inputs& i) { i.C = false; }), false, true},
        // Length segments need branches or fronds.
        {"Level of Detail:Length segments", With([](Inputs& i) { i.B = false; }), false, false},
        {"Level of Detail:Length segments", With([](Inputs& i) { i.B = false; i.F = true; }), true, true},
        {"Level of Detail:Length segments", Inputs(), true, true},
        // The texture layer switch picks the groups; branches off hides all.
        {"Texture Coordinates:Base:U tile", With([](Inputs& i) { i.L = 2; }), true, true},
        {"Texture Coordinates:Detail:Clamp:Top", With([](Inputs& i) { i.L = 2; }), true, true},
        {"Texture Coordinates:Base:U tile", With([](Inputs& i) { i.L = 0; }), true, true},
        {"Texture Coordinates:Detail:Clamp:Top", With([](Inputs& i) { i.L = 0; }), false, false},
        {"Texture Coordinates:Base:U correction", With([](Inputs& i) { i.L = 1; }), false, false},
        {"Texture Coordinates:Detail:U lock", With([](Inputs& i) { i.L = 1; }), true, true},
        {"Texture Coordinates:Base:U tile", With([](Inputs& i) { i.L = 2; i.B = false; }), false, false},
        {"Texture Coordinates:Detail:Twist", With([](Inputs& i) { i.L = 2; i.B = false; }), false, false},
        {"Texture Coordinates:Layer", With([](Inputs& i) { i.B = false; }), false, false},
        // Length: the style decides, also for a hand-drawn spine.
        {"Spine:Length", With([](Inputs& i) { i.HD = true; }), true, true},
        {"Spine:Length style", With([](Inputs& i) { i.HD = true; }), false, false},
        {"Spine:Length style", Inputs(), true, true},
        {"Spine:Length", With([](Inputs& i) { i.LS = 1; }), false, false},
        {"Spine:Length", With([](Inputs& i) { i.LS = 1; i.LL = true; }), true, true},
        {"Spine:Length %", With([](Inputs& i) { i.LS = 1; }), true, true},
        {"Spine:Limit length", With([](Inputs& i) { i.LS = 1; }), true, true},
        {"Spine:Length %", Inputs(), false, false},
        {"Spine:Limit length", With([](Inputs& i) { i.HD = true; }), false, false},
        // Hand drawn: no growth decisions; the resample settings only on a
        // hand-drawn node.
        {"Bifurcation:Spot", With([](Inputs& i) { i.HD = true; }), false, false},
        {"Spine:Break spot", With([](Inputs& i) { i.HD = true; }), false, false},
        {"Bifurcation:Spot", Inputs(), true, true},
        {"Hand Drawn:Resample:Curve fit scalar", Inputs(), true, false},
        {"Hand Drawn:Resample:Control point style", With([](Inputs& i) { i.HD = true; }), true, true},
        // Welding: the style picks distance or ratio; welding off greys its
        // settings out and hides the weld segments.
        {"Branch:Welding:Ratio", With([](Inputs& i) { i.W = true; }), false, false},
        {"Branch:Welding:Distance", With([](Inputs& i) { i.W = true; }), true, true, 1, 1},
        {"Branch:Welding:Distance", With([](Inputs& i) { i.W = true; i.WS = 1; }), false, false},
        {"Branch:Welding:Ratio", With([](Inputs& i) { i.W = true; i.WS = 1; }), true, true, 1},
        {"Branch:Welding:Upper spread", Inputs(), true, true, 0, 0},
        {"Branch:Welding:Upper spread", With([](Inputs& i) { i.W = true; }), true, true, 1, 1},
        {"Branch:Welding:Ratio", With([](Inputs& i) { i.WS = 1; }), true, true, 0, kLeftAlone},
        {"Segments:Weld", Inputs(), false, false, 0, 0},
        {"Segments:Weld", With([](Inputs& i) { i.W = true; }), true, true, 1, 1},
        {"Branch:Welding:Distance", With([](Inputs& i) { i.B = false; }), true, false},
        {"Branch:Welding:Ratio", With([](Inputs& i) { i.B = false; i.WS = 1; }), false, true},
        // Fronds: off hides them; leaf-style fronds swap the wind settings.
        {"Frond:Shape:Width", Inputs(), false, false},
        {"Materials:Frond", Inputs(), false, false},
        {"Frond:Shape:Width", With([](Inputs& i) { i.F = true; }), true, true},
        {"Geometry Types:Leaf style fronds", Inputs(), true, true, 0, 0},
        {"Geometry Types:Leaf style fronds", With([](Inputs& i) { i.F = true; }), true, true, 1, 1},
        {"Frond:Normals:Invert", With([](Inputs& i) { i.F = true; i.TS = true; }), true, true, 0, 0},
        {"Frond:Normals:Invert", With([](Inputs& i) { i.F = true; }), true, true, 1, 1},
        {"Wind:Group", With([](Inputs& i) { i.F = true; i.LSF = true; }), true, true},
        {"Wind:Apply", With([](Inputs& i) { i.F = true; i.LSF = true; }), false, false},
        {"Wind:Rotation", With([](Inputs& i) { i.F = true; i.LSF = true; }), false, false},
        {"Wind:Fronds:Ripple scale", With([](Inputs& i) { i.F = true; i.LSF = true; }), false, false},
        {"Wind:Group", With([](Inputs& i) { i.F = true; }), false, false},
        {"Wind:Apply", With([](Inputs& i) { i.F = true; }), true, true},
        {"Wind:Fronds:Ripple scale", With([](Inputs& i) { i.F = true; }), true, true},
        {"Wind:Fronds:Ripple scale", Inputs(), false, false},
        {"Wind:Fronds:Ripple U", With([](Inputs& i) { i.F = true; }), false, false},
        {"Wind:Offset", Inputs(), false, false},
        // Perturbance greys out its settings.
        {"Spine:Disturbance", With([](Inputs& i) { i.PT = false; }), true, true, 0, 0},
        {"Spine:Jink amount", Inputs(), true, true, 1, 1},
        // Set elsewhere, or generator-only and node-only settings.
        {"Growth:Speed scale", Inputs(), false, false},
        {"Physics:Bones", Inputs(), false, false},
        {"Materials:Sync index", Inputs(), false, false},
        {"Spine:Broken", Inputs(), false, true},
        {"Bifurcation:Left angle", Inputs(), false, true},
        {"Level of Detail:Keep override", Inputs(), false, true},
        {"Branch:Flares:Seed", Inputs(), false, true},
        {"Bifurcation:Chance", Inputs(), true, false},
        {"Hand Drawn:New:Curve fit", Inputs(), true, false},
        {"Spine:Break seed", Inputs(), false, false},
        {"Lightmap:Scale", Inputs(), true, true},
    };
    for (const Case& c : cases)
    {
        const Inputs& in = c.inputs;
        // Many rows share a property name, so the trace adds the switch values to tell which row
        // failed.
        SCOPED_TRACE(std::string(c.pName) + " B" + std::to_string(in.B) + " F" + std::to_string(in.F) + " C" +
                     std::to_string(in.C) + " LSF" + std::to_string(in.LSF) + " TS" + std::to_string(in.TS) +
                     " W" + std::to_string(in.W) + " WS" + std::to_string(in.WS) + " LS" + std::to_string(in.LS) +
                     " LL" + std::to_string(in.LL) + " L" + std::to_string(in.L) + " HD" + std::to_string(in.HD));
        // Switches come first, since both queries below read them. Every row sets all of them, so
        // the order of the rows does not matter.
        Apply(in);
        ZelProperty* pProperty = Property(c.pName);
        ZelProperty* pEdit = m_pNode->FindProperty(c.pName);
        ASSERT_NE(nullptr, pProperty);
        ASSERT_NE(nullptr, pEdit);
        // Each flag starts opposite to what the rule should leave, so that a
        // rule that forgets it fails.
        pProperty->SetEnabled(c.nGeneratorEditable != 1);
        // A flag to be left alone starts cleared, so a rule that sets it by mistake is noticed.
        pEdit->SetEnabled(c.nNodeEditable != 1 && c.nNodeEditable != kLeftAlone);
        // These two queries are also what updates the flags; the editable checks below mean
        // something only after them.
        EXPECT_EQ(c.bGeneratorListed, GeneratorListed(pProperty)) << "generator";
        EXPECT_EQ(c.bNodeListed, m_pNode->IsPropertyEnabled(pEdit)) << "node";
        if (c.nGeneratorEditable >= 0)
        {
            EXPECT_EQ(c.nGeneratorEditable == 1, pProperty->IsEnabled()) << "generator editable";
        }
        if (c.nNodeEditable == kLeftAlone)
        {
            EXPECT_FALSE(pEdit->IsEnabled()) << "node editable left alone";
        }
        else if (c.nNodeEditable >= 0)
        {
            EXPECT_EQ(c.nNodeEditable == 1, pEdit->IsEnabled()) << "node editable";
        }
    }
}

// Both sides list the toggle in either state. The generator's flag is set both times, while the
// node's is set only for a grown spine.
TEST_F(SpineListing, TheHandDrawnToggleIsEditableExceptOnAHandDrawnNode)
{
    ZelProperty* pProperty = Property("Hand Drawn:Toggle hand drawn");
    ZelProperty* pEdit = m_pNode->FindProperty("Hand Drawn:Toggle hand drawn");
    for (bool bHandDrawn : {false, true})
    {
        SCOPED_TRACE(bHandDrawn ? "hand drawn" : "grown");
        // The unary plus turns each lambda into a function pointer. The two closures have
        // different types, and this gives both arms of the conditional the one type that With
        // accepts.
        Apply(With(bHandDrawn ? +[](Inputs& i) { i.HD = true; } : +[](Inputs&) {}));
        // Both flags start cleared, so a set flag afterwards can only come from the query. On a
        // hand-drawn node the edit's flag must still be cleared.
        pProperty->SetEnabled(false);
        pEdit->SetEnabled(false);
        EXPECT_TRUE(GeneratorListed(pProperty));
        EXPECT_TRUE(m_pNode->IsPropertyEnabled(pEdit));
        EXPECT_TRUE(pProperty->IsEnabled());
        EXPECT_EQ(!bHandDrawn, pEdit->IsEnabled()) << "a hand-drawn node leaves the flag alone";
    }
}

// The sync index depends on the row counts of the material tables rather than on a switch. With
// two frond rows throughout, one branch row hides it and a second one makes it appear.
TEST_F(SpineListing, TheSyncIndexNeedsSeveralBranchRowsAndSeveralFrondOrCapRows)
{
    // The material properties are tables; the cast yields null for another property type, which
    // the assertions below catch before a row is added.
    auto* pBranch = dynamic_cast<ZelMultiProperty*>(Property("Materials:Branch"));
    auto* pFrond = dynamic_cast<ZelMultiProperty*>(Property("Materials:Frond"));
    auto* pCap = dynamic_cast<ZelMultiProperty*>(Property("Materials:Cap"));
    ZelProperty* pSync = Property("Materials:Sync index");
    ASSERT_NE(nullptr, pBranch);
    ASSERT_NE(nullptr, pFrond);
    ASSERT_NE(nullptr, pCap);
    // Tops a table up to the wanted number of rows and never removes any, so the smaller count has
    // to be tested before the larger one.
    auto rows = [](ZelMultiProperty* pTable, int nRows) {
        while (pTable->GetRowCount() < nRows)
            pTable->AddRow();
    };
    rows(pBranch, 1);
    rows(pFrond, 2);
    EXPECT_FALSE(GeneratorListed(pSync)) << "one branch row";
    rows(pBranch, 2);
    EXPECT_TRUE(GeneratorListed(pSync)) << "two branch and two frond rows";
    // The node does not list it even with the row counts that satisfy the generator.
    EXPECT_FALSE(m_pNode->IsPropertyEnabled(m_pNode->FindProperty("Materials:Sync index")));
}

// Branch and frond are switched in opposition, so each round shows one of their seeds and hides
// the other, and a rule that reads the wrong switch fails. The spine and level-of-detail seeds are
// shown in both rounds.
TEST_F(SpineListing, SeedsFollowTheirGeometry)
{
    CNode* pTemplate = m_pGenerator->GetTemplateNode();
    for (bool bOn : {false, true})
    {
        Properties()[CSpineNode::kGeometryTypesBranch]->SetBool(bOn);
        Properties()[CSpineNode::kGeometryTypesFrond]->SetBool(!bOn);
        EXPECT_TRUE(pTemplate->GetGeneratorRules().IsSeedShown(CSpineNode::kSeedSpine, Properties(),
                                                               pTemplate->GetHostServices()));
        EXPECT_EQ(bOn, pTemplate->GetGeneratorRules().IsSeedShown(CSpineNode::kSeedBranch, Properties(),
                                                                  pTemplate->GetHostServices()));
        EXPECT_EQ(!bOn, pTemplate->GetGeneratorRules().IsSeedShown(CSpineNode::kSeedFrond, Properties(),
                                                                   pTemplate->GetHostServices()));
        EXPECT_TRUE(pTemplate->GetGeneratorRules().IsSeedShown(CSpineNode::kSeedLod, Properties(),
                                                               pTemplate->GetHostServices()));
    }
    // Has to come before the invalid queries below, which do write errors; valid seeds must leave
    // the console without any.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));

    // A seed number the rules do not know is still reported as shown, but each such query logs one
    // error naming the template and the number. The line count is asserted before the first line
    // is read.
    EXPECT_TRUE(pTemplate->GetGeneratorRules().IsSeedShown(4, Properties(), pTemplate->GetHostServices()));
    ASSERT_EQ(1u, m_app.ConsoleLines().size());
    EXPECT_EQ("<error>[INTERNAL ERROR - 'CSpineNode Template'] Generator queried visibility status of an invalid "
              "seed (4)\n",
              m_app.ConsoleLines()[0]);
    EXPECT_TRUE(pTemplate->GetGeneratorRules().IsSeedShown(7, Properties(), pTemplate->GetHostServices()));
    EXPECT_EQ(1u, m_app.CountConsole("invalid seed (7)"));
}

// The groups are tested as a user of the filters would apply them: each must compile as a regular
// expression, and the branch and frond filters are run against real property names.
TEST_F(SpineListing, CategoriesFilterTheSpineProperties)
{
    // The entry placed here must be gone afterwards: the call replaces the vector's content
    // instead of appending, as the eight expected labels show.
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups = {{"old", "x", "y"}};
    m_pNode->GetPropertyGroups(groups);
    std::vector<std::string> labels;
    for (const auto& group : groups)
    {
        labels.push_back(group.strLabel);
        EXPECT_TRUE(group.strIcon.empty()) << group.strLabel;
        EXPECT_TRUE(QRegularExpression(QString::fromStdString(group.strFilter)).isValid()) << group.strLabel;
    }
    EXPECT_EQ((std::vector<std::string>{"Gen", "Spine", "Branch", "Frond", "Cap", "Material", "Animation", "LOD"}),
              labels);
    // Guards the fixed positions used from here on: 1 is Spine, 2 Branch and 3 Frond.
    ASSERT_EQ(8u, groups.size());
    EXPECT_EQ("Spine:|Bifurcation:|Segments:Accuracy|Forces:", groups[1].strFilter);

    // A match may lie anywhere in the name unless the pattern says otherwise, so
    // "Branch:Cap:Angle" has to be shut out by the filter itself although it begins with
    // "Branch:".
    const QRegularExpression branch(QString::fromStdString(groups[2].strFilter));
    EXPECT_TRUE(branch.match("Branch:Radius").hasMatch());
    EXPECT_TRUE(branch.match("Segments:Length").hasMatch()) << "the tail asked without properties";
    EXPECT_FALSE(branch.match("Branch:Cap:Angle").hasMatch());
    EXPECT_FALSE(branch.match("branch:radius").hasMatch()) << "case-sensitive";
    size_t nTexCoords = 0;
    for (const PropertyTemplateRecord& record : m_pNode->GetPropertyTemplate())
    {
        // Searching backwards from position 0 can succeed only at the very start, so this keeps
        // just the names that begin with the prefix.
        if (record.m_strName.rfind("Texture Coordinates:", 0) != 0)
            continue;
        ++nTexCoords;
        EXPECT_TRUE(branch.match(QString::fromStdString(record.m_strName)).hasMatch()) << record.m_strName;
    }
    // The exact count also keeps the loop from passing without having tested a single name.
    EXPECT_EQ(23u, nTexCoords);
    const QRegularExpression frond(QString::fromStdString(groups[3].strFilter));
    EXPECT_TRUE(frond.match("Geometry Types:Leaf style fronds").hasMatch());
    EXPECT_TRUE(frond.match("Segments:Frond shape").hasMatch());
}

} // namespace
