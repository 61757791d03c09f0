#include "ModelFileFixture.h"

#include "../generation/FixedSeedClock.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string GuidString(const ZelGuid& guid)
{
    char acText[40];
    std::snprintf(acText, sizeof(acText), "%08x-%08x-%08x-%08x", guid.m_auiData[0], guid.m_auiData[1],
                  guid.m_auiData[2], guid.m_auiData[3]);
    return acText;
}

// The elements below the cursor, depth first, as "name=text" lines.
void DumpElements(ZelMasterXMLInterface& xml, std::ostream& out)
{
    if (!xml.ToFirstChild())
        return;
    do
    {
        if (xml.GetCurrentName().empty())
            continue;
        out << "\n    " << xml.GetCurrentName() << "=" << xml.GetCurrentText();
        DumpElements(xml, out);
    } while (xml.ToNextSibling());
    xml.ToParent();
}

// Every property by name and value; reals to six significant digits (what
// the file keeps), curves by their own saved form.
std::string DumpProperties(const ZelPropertyContainer& object)
{
    std::vector<ZelProperty*> properties;
    object.GetProperties(properties, false);
    std::ostringstream out;
    for (ZelProperty* pProperty : properties)
    {
        out << "  " << pProperty->GetFullName() << " = ";
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
        {
            ZelMasterXMLInterface xml;
            xml.New("Curve");
            pCurve->WriteXml(xml);
            DumpElements(xml, out);
        }
        else if (pProperty->GetType() == 4)
        {
            char acValue[32];
            std::snprintf(acValue, sizeof(acValue), "%g", pProperty->GetFloat());
            out << acValue;
        }
        else
        {
            out << pProperty->GetString();
        }
        out << "\n";
    }
    return out.str();
}

std::string DumpGenerators(const CTreeModel& model)
{
    std::ostringstream out;
    for (const CGenerator* pGenerator : model.GetGenerators())
    {
        out << pGenerator->GetName() << " " << GuidString(pGenerator->m_guid) << " level " << pGenerator->GetLevel()
            << " kind " << pGenerator->GetTemplate()->GetTypeName() << " hidden " << pGenerator->IsHiddenSelf() << "\n"
            << DumpProperties(*pGenerator);
    }
    return out.str();
}

std::string DumpLinks(const CTreeModel& model)
{
    std::ostringstream out;
    for (const CLink* pLink : model.GetLinks())
        out << pLink->GetSource()->GetName() << " -> " << pLink->GetTarget()->GetName() << "\n";
    return out.str();
}

// The node tree depth first: kind, identity, generator, hidden state and
// child count, and for computed nodes their seed id and start percents (a
// drawn generator's nodes take theirs from their drawing, not the file).
std::string DumpNodes(const CTreeModel& model)
{
    std::ostringstream out;
    std::vector<std::pair<const CNode*, int>> stack;
    if (model.GetRootNode() != nullptr)
        stack.emplace_back(model.GetRootNode(), 0);
    while (!stack.empty())
    {
        auto [pNode, nDepth] = stack.back();
        stack.pop_back();
        out << nDepth << " " << pNode->GetTypeName() << " " << pNode->GetName() << " " << GuidString(pNode->m_guid)
            << " of " << pNode->GetGenerator()->AsDisplayObject()->GetName();
        if (!pNode->GetGenerator()->IsHandDrawn())
            out << " seed " << pNode->m_uiSeedId << " start " << pNode->GetAbsoluteStartPercent() << " "
                << pNode->GetRelativeStartPercent() << " " << pNode->GetAngleStartPercent();
        out << " hidden " << pNode->IsHiddenSelf() << " children " << pNode->GetChildren().size() << "\n";
        for (auto it = pNode->GetChildren().rbegin(); it != pNode->GetChildren().rend(); ++it)
        {
            if (auto* pChild = dynamic_cast<const CNode*>(*it))
                stack.emplace_back(pChild, nDepth + 1);
        }
    }
    return out.str();
}

// The GUID texts of the elements of one container, in document order.
std::vector<std::string> ElementGuids(ZelMasterXMLInterface& xml, const char* pContainer)
{
    std::vector<std::string> guids;
    xml.ToTop();
    if (xml.ToChild(pContainer))
    {
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
            guids.push_back(xml.ReadString("GUID", ""));
    }
    xml.ToTop();
    return guids;
}

std::string ElementGuid(ZelMasterXMLInterface& xml, const char* pElement)
{
    xml.ToTop();
    const std::string strGuid = xml.ToChild(pElement) ? xml.ReadString("GUID", "") : std::string();
    xml.ToTop();
    return strGuid;
}

class ModelFileRoundTrip : public ModelFileTest
{
protected:
    // Tree -> Trunk -> Leaves with the model's own node kinds. The root
    // places three trunks (Absolute); the trunk kind places no children yet,
    // so the leaves are placed by hand, each with its own seed id and start
    // percents, by a drawn generator, which the compute leaves alone. A
    // force, a collision object and a hidden generator come along.
    void BuildModel()
    {
        // Fixed seeds: the file keeps curves to six digits, so a spine whose
        // random draws fall within that rounding of a curve would grow a
        // little differently after the reload, and the tree's height in the
        // wind block with it.
        FixedSeedClock clock(1765675000u);
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pTree = model.GetTreeGenerator();
        CGenerator* pTrunk = AddSpineGenerator(m_document, "Trunk");
        CTreeModel::NodeTemplate eLeaf = CTreeModel::kTemplateLeaf;
        CGenerator* pLeaves = CreateGenerator(&model, model.GetNodeTemplates().Get(eLeaf));
        pLeaves->SetName("Leaves");
        pTrunk->SetLevel(1);
        pLeaves->SetLevel(2);
        pTrunk->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
        pTrunk->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        auto* pNumber = dynamic_cast<CSplineProperty*>(pTrunk->FindProperty("Generation:Absolute:Number"));
        ASSERT_NE(nullptr, pNumber);
        pNumber->SetCurveValue(3.0f);
        pNumber->SetVariance(0.0f);
        pNumber->Changed();
        pLeaves->GetOwnProperties().m_pGenerationSeedProperty->SetInt(11);
        pLeaves->SetHidden(true);
        pLeaves->SetHandDrawnFlag(true);
        pTrunk->UpdateProperties();
        pLeaves->UpdateProperties();
        ASSERT_NE(nullptr, CreateLink(&model, pTree, pTrunk));
        ASSERT_NE(nullptr, CreateLink(&model, pTrunk, pLeaves));
        CForceObject* pForce = CreateForceObject(&model);
        ASSERT_NE(nullptr, pForce);
        CCollisionObject* pCollision = CreateCollisionObject(&model);
        ASSERT_NE(nullptr, pCollision);
        pCollision->SetName("Trunk Sphere 1");

        for (int i = 0; i < 3; ++i)
        {
            CNode* pSpine = AddNode(pTrunk, model.GetRootNode(), static_cast<uint32_t>(10 + i), 0.25f * i);
            for (int j = 0; j < 2; ++j)
                AddNode(pLeaves, pSpine, static_cast<uint32_t>(100 + 10 * i + j), 0.5f + 0.125f * j);
        }
        model.GetCompute().InvalidateTree();
    }

    CNode* AddNode(CGenerator* pGenerator, CNode* pParent, uint32_t uiSeedId, float fPercent)
    {
        CNode* pNode = pGenerator->CreateNode();
        pNode->m_pGenerator = pGenerator;
        pNode->m_uiSeedId = uiSeedId;
        pNode->SetAbsoluteStartPercent(fPercent);
        pNode->SetRelativeStartPercent(fPercent * 0.5f);
        pNode->SetAngleStartPercent(1.0f - fPercent);
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        pGenerator->ApplyPropertiesToNode(pNode, true, true);
        return pNode;
    }
};

TEST_F(ModelFileRoundTrip, SavedAndReloadedModelIsTheSameModel)
{
    ASSERT_NO_FATAL_FAILURE(BuildModel());
    // The trunks save their geometry, which grows from curves the file keeps
    // to six digits: the model compared is the one a file gives.
    const std::string strSettled = PathOf("settled.vpm");
    ASSERT_TRUE(m_document.Save(strSettled, false).Report(ZelSysApp::Instance()));
    ASSERT_TRUE(m_document.Load(strSettled).Report(ZelSysApp::Instance()));
    CTreeModel& model = m_document.GetTreeModel();
    ASSERT_TRUE(model.GetCompute().Compute());
    ASSERT_EQ(1u + 3u + 6u, [&] {
        std::vector<ZelDisplayObject*> nodes;
        model.GetRootNode()->CollectDescendants(nodes, false);
        return nodes.size();
    }());
    const std::string strFirst = PathOf("first.vpm");
    ASSERT_TRUE(m_document.Save(strFirst, false).Report(ZelSysApp::Instance()));

    CTreeDocument loaded;
    m_app.m_pActive = &loaded;
    m_app.ClearRecords();
    ASSERT_TRUE(loaded.Load(strFirst).Report(ZelSysApp::Instance()));
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
    CTreeModel& reloaded = loaded.GetTreeModel();
    ASSERT_TRUE(reloaded.GetCompute().Compute());

    const std::string strGenerators = DumpGenerators(model);
    EXPECT_NE(std::string::npos, strGenerators.find("ControlPoint=")) << "curves are compared point by point";
    EXPECT_EQ(strGenerators, DumpGenerators(reloaded));
    EXPECT_EQ(DumpLinks(model), DumpLinks(reloaded));
    EXPECT_EQ(DumpNodes(model), DumpNodes(reloaded));
    ASSERT_EQ(1u, reloaded.GetForces().size());
    EXPECT_STREQ(model.GetForces()[0]->GetName(), reloaded.GetForces()[0]->GetName());
    ASSERT_EQ(1u, reloaded.GetCollisionObjects().size());
    EXPECT_STREQ("Trunk Sphere 1", reloaded.GetCollisionObjects()[0]->GetName());
    EXPECT_FALSE(reloaded.GetVisibility().IsIsolationActive());

    // A second save differs from the first only in identities the load gives
    // anew: forces, links and collision objects, and the new document's own
    // window, light, asset library and model (the root node's parent).
    const std::string strSecond = PathOf("second.vpm");
    ASSERT_TRUE(loaded.Save(strSecond, false).Report(ZelSysApp::Instance()));
    ZelMasterXMLInterface first;
    ZelMasterXMLInterface second;
    ASSERT_TRUE(ParseFile(strFirst, first));
    ASSERT_TRUE(ParseFile(strSecond, second));
    std::map<std::string, std::string> renamed;
    for (const char* pContainer : {"Forces", "Links", "CollisionObjects"})
    {
        const std::vector<std::string> before = ElementGuids(first, pContainer);
        const std::vector<std::string> after = ElementGuids(second, pContainer);
        ASSERT_EQ(before.size(), after.size()) << pContainer;
        ASSERT_FALSE(before.empty()) << pContainer;
        for (size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_NE(before[i], after[i]) << pContainer << " get new identifiers";
            renamed[before[i]] = after[i];
        }
    }
    for (const char* pElement : {"Window", "Light", "Fan", "Assets"})
        renamed[ElementGuid(first, pElement)] = ElementGuid(second, pElement);
    first.ToTop();
    second.ToTop();
    ASSERT_TRUE(first.ToChild("Nodes") && first.ToFirstChild());
    ASSERT_TRUE(second.ToChild("Nodes") && second.ToFirstChild());
    renamed[first.ReadString("ParentGUID", "")] = second.ReadString("ParentGUID", "");

    std::string strExpected = PlainText(strFirst);
    for (const auto& entry : renamed)
    {
        ASSERT_FALSE(entry.first.empty());
        for (size_t n = strExpected.find(entry.first); n != std::string::npos;
             n = strExpected.find(entry.first, n + entry.second.size()))
            strExpected.replace(n, entry.first.size(), entry.second);
    }
    // The window's name is its document's: the title of each document.
    const std::string strText = PlainText(strSecond);
    auto windowName = [](const std::string& strFile) {
        const size_t nStart = strFile.find("<Name>", strFile.find("<Window>"));
        return strFile.substr(nStart, strFile.find("</Name>", nStart) - nStart);
    };
    const std::string strOldName = windowName(strExpected);
    strExpected.replace(strExpected.find(strOldName), strOldName.size(), windowName(strText));
    EXPECT_EQ(strExpected, strText);
}

} // namespace
