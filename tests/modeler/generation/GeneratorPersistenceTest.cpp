/*
 * Checks what a generator writes to XML and takes back from it. The fixture lets the generator
 * write below an "Extra" element and flattens the result to text, and it builds the same kind of
 * document from name and value pairs for reading. The tests compare that text with fixed strings
 * and ask the generator, its link roles and its editor state for the values. Two flags on the
 * host, one for loading a model file and one for applying undo, decide whether the link roles are
 * taken from the elements.
 */
#include "GenerationTestDoubles.h"

#include "ZelMasterXMLInterface.h"
#include "generation/CGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Elements = std::vector<std::pair<std::string, std::string>>;

// Every member away from its construction value.
const Elements kChangedMembers = {
    {"m_bHasDescendants", "true"}, {"m_bHandDrawn", "true"},     {"m_bHandDrawnTarget", "true"},
    {"m_bHandDrawnSource", "false"}, {"m_bEverBeenLinked", "true"}, {"m_bCollapsed", "true"},
    {"m_bHiddenByCollapse", "true"}, {"m_eFadePolicy", "2"},       {"m_nOrderValue", "7"},
};

// The text of a newly built generator. It is compared as one string, so a missing, extra or
// reordered element fails. The hand-drawn source flag is the one flag that starts out true.
const char* const kFreshText = "m_bHasDescendants=false\n"
                               "m_bHandDrawn=false\n"
                               "m_bHandDrawnTarget=false\n"
                               "m_bHandDrawnSource=true\n"
                               "m_bEverBeenLinked=false\n"
                               "m_bCollapsed=false\n"
                               "m_bHiddenByCollapse=false\n"
                               "m_eFadePolicy=0\n"
                               "m_nOrderValue=0\n";

const char* const kChangedText = "m_bHasDescendants=true\n"
                                 "m_bHandDrawn=true\n"
                                 "m_bHandDrawnTarget=true\n"
                                 "m_bHandDrawnSource=false\n"
                                 "m_bEverBeenLinked=true\n"
                                 "m_bCollapsed=true\n"
                                 "m_bHiddenByCollapse=true\n"
                                 "m_eFadePolicy=2\n"
                                 "m_nOrderValue=7\n";

class GeneratorPersistenceTest : public ::testing::Test
{
protected:
    GeneratorPersistenceTest()
        : m_pKind(std::make_shared<StandInKind>()), m_template(m_pKind),
          m_pGenerator(std::make_unique<CGenerator>(&m_model, &m_template))
    {
    }

    // What the generator writes below an object's "Extra" element, one
    // "name=text" line per element in document order.
    std::string Written()
    {
        ZelMasterXMLInterface xml;
        xml.New("Object");
        xml.AddChild("Extra");
        m_pGenerator->WriteXml(xml);
        std::string strText;
        if (xml.ToFirstChild())
        {
            // ToFirstChild already stands on the first element, so the body must run before the
            // first step to a sibling, or that element would be lost. Without children the text
            // stays empty.
            do
                strText += xml.GetCurrentName() + "=" + xml.GetCurrentText() + "\n";
            while (xml.ToNextSibling());
        }
        return strText;
    }

    // Builds the document from the pairs and reads it into the existing generator. An empty list
    // gives an "Extra" element without children, which is how the tests present missing elements.
    void Read(const Elements& elements)
    {
        ZelMasterXMLInterface xml;
        xml.New("Object");
        xml.AddChild("Extra");
        for (const auto& element : elements)
            xml.WriteString(element.first.c_str(), element.second);
        m_pGenerator->ReadXml(xml);
    }

    // The generator holds plain pointers to the model and the template, so both are declared
    // before it and outlive it.
    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    std::unique_ptr<CGenerator> m_pGenerator;
};
} // namespace

TEST_F(GeneratorPersistenceTest, NineMembersAreWrittenInTheirOrder)
{
    EXPECT_EQ(Written(), kFreshText);

    // Without this flag or the undo flag the three link role values would be skipped and the text
    // would differ.
    m_host.m_bLoadingModelFile = true;
    Read(kChangedMembers);
    EXPECT_EQ(Written(), kChangedText);
    EXPECT_TRUE(m_pGenerator->HasDescendants());
    EXPECT_TRUE(m_pGenerator->IsHandDrawn());
    EXPECT_TRUE(m_pGenerator->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_FALSE(m_pGenerator->GetLinkRoles().IsHandDrawnSource());
    EXPECT_TRUE(m_pGenerator->GetLinkRoles().HasEverBeenLinked());
    EXPECT_TRUE(m_pGenerator->GetEditorState().IsCollapsed());
    EXPECT_TRUE(m_pGenerator->GetEditorState().IsHiddenByCollapse());
    EXPECT_EQ(m_pGenerator->GetEditorState().GetFadePolicy(), 2);
    EXPECT_EQ(m_pGenerator->GetEditorState().GetOrderValue(), 7);
}

TEST_F(GeneratorPersistenceTest, HandDrawnRolesAndLinkHistoryComeOnlyFromFilesAndUndo)
{
    struct Case
    {
        const char* pLabel;
        bool bLoading;
        bool bUndo;
        bool bRolesRead;
    };
    const Case cases[] = {
        {"model file", true, false, true},
        {"undo record", false, true, true},
        {"clipboard or template", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        // Each case needs a new generator, because values that are not read stay as they were: the
        // clipboard case would otherwise still hold the roles read by the undo case.
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_template);
        m_host.m_bLoadingModelFile = c.bLoading;
        m_host.m_bApplyingUndo = c.bUndo;
        Read(kChangedMembers);
        EXPECT_EQ(m_pGenerator->GetLinkRoles().IsHandDrawnTarget(), c.bRolesRead);
        // Inverted, since this role starts true and the elements carry false: reading it gives
        // false, skipping it leaves true.
        EXPECT_EQ(m_pGenerator->GetLinkRoles().IsHandDrawnSource(), !c.bRolesRead);
        EXPECT_EQ(m_pGenerator->GetLinkRoles().HasEverBeenLinked(), c.bRolesRead);
        // The rest is read in every case.
        EXPECT_TRUE(m_pGenerator->IsHandDrawn());
        EXPECT_TRUE(m_pGenerator->GetEditorState().IsCollapsed());
        EXPECT_EQ(m_pGenerator->GetEditorState().GetFadePolicy(), 2);
        EXPECT_EQ(m_pGenerator->GetEditorState().GetOrderValue(), 7);
    }
}

TEST_F(GeneratorPersistenceTest, MissingElementsKeepTheCurrentValuesAndTheLevelNeedsANonNegativeValue)
{
    m_host.m_bLoadingModelFile = true;
    Read(kChangedMembers);
    Read({});
    EXPECT_EQ(Written(), kChangedText);

    struct Case
    {
        const char* pLevel; // null: no element
        int nExpected;
    };
    m_pGenerator->SetLevel(3);
    // The level carries over from case to case, so the order counts. The three cases that keep 3
    // come first; after "0" a kept level would be 0.
    const Case cases[] = {{nullptr, 3}, {"-1", 3}, {"-4", 3}, {"0", 0}, {"5", 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLevel != nullptr ? c.pLevel : "none");
        if (c.pLevel != nullptr)
            Read({{"Level", c.pLevel}});
        else
            Read({});
        EXPECT_EQ(m_pGenerator->GetLevel(), c.nExpected);
    }
}

TEST_F(GeneratorPersistenceTest, AnUnknownFadePolicyIsKeptAndDrawsOpaqueWithAMessageEachTime)
{
    m_pGenerator->SetName("Branches");
    Read({{"m_eFadePolicy", "9"}});
    const char* pMessage = "<error>INTERNAL ERROR:  Invalid fade policy for Branches.\n";
    // The factor passed in is ignored for policy 9: 0.5 gives 1.0 just as 1.0 does. Both calls
    // print, hence two messages below.
    EXPECT_FLOAT_EQ(m_pGenerator->GetEditorState().GetFadeFactor(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(m_pGenerator->GetEditorState().GetFadeFactor(1.0f), 1.0f);
    EXPECT_EQ(m_host.CountConsole(pMessage), 2u);
    EXPECT_EQ(m_pGenerator->GetEditorState().GetFadePolicy(), 9);
    EXPECT_NE(Written().find("m_eFadePolicy=9\n"), std::string::npos);
}
