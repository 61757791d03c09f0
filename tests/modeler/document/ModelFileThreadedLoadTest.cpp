// A load reads the node bodies of a file side by side: the model it makes
// must not depend on the thread count.

#include "ModelFileFixture.h"

#include "TestDataFiles.h"
#include "document/GuidText.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "node/CNode.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/start/StartNode.h"

#include <omp.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <vector>

namespace
{

const int kThreads = 4;
const int kTrunks = 3;
const int kLeavesPerTrunk = 100;

// What a load gives every node, tree order: identity, name, flags, the
// path seed (which reads the ancestors' bodies) and each record.
std::string DescribeNodes(const CTreeDocument& document)
{
    std::ostringstream out;
    std::deque<const CNode*> queue;
    if (const CNode* pRoot = document.GetTreeModel().GetRootNode())
        queue.push_back(pRoot);
    while (!queue.empty())
    {
        const CNode* pNode = queue.front();
        queue.pop_front();
        out << GuidToText(pNode->m_guid) << ' ' << pNode->GetTypeName() << " '" << pNode->GetName() << "' hidden "
            << pNode->IsHiddenSelf() << pNode->IsHiddenByParent() << " flags " << int(pNode->Flags().GetStateFlags())
            << " seed " << pNode->GetPathSeed() << " edits " << (pNode->Edits().GetNodeEdits() != nullptr) << '\n';
        // Every node leaves the load with a record per template entry.
        EXPECT_EQ(pNode->Records().size(), pNode->GetPropertyTemplate().size()) << pNode->GetName();
        for (size_t i = 0; i < pNode->Records().size(); ++i)
        {
            const NodePropertyRecord* pRecord = pNode->Records().GetPropertyRecord(static_cast<int>(i));
            out << "  " << i << ' ' << pRecord->GetText() << " draw " << pRecord->GetSeed() << " edit "
                << pRecord->HasEdit() << " curve " << (pRecord->GetCurve() != nullptr) << '\n';
        }
        for (const CNode* pChild : pNode->GetChildNodes())
            queue.push_back(pChild);
    }
    return out.str();
}

// Empty when equal, else the lines where the texts first part (the texts
// are too long for a whole-text comparison message).
std::string FirstDifference(const std::string& strA, const std::string& strB)
{
    if (strA == strB)
        return std::string();
    const auto mismatch = std::mismatch(strA.begin(), strA.end(), strB.begin(), strB.end());
    const size_t nAt = static_cast<size_t>(mismatch.first - strA.begin());
    const size_t nFrom = nAt < 300 ? 0 : nAt - 300;
    return "at " + std::to_string(nAt) + ":\n" + strA.substr(nFrom, 600) + "\n---- against ----\n" +
           strB.substr(nFrom, 600);
}

class ModelFileThreadedLoad : public ModelFileTest
{
protected:
    ~ModelFileThreadedLoad() override { omp_set_num_threads(omp_get_num_procs()); }

    // The nodes as loaded on the thread count, and as the load saves them
    // again (skins, hand-drawn data, names).
    std::string LoadOn(const std::string& strPath, int nThreads)
    {
        omp_set_num_threads(nThreads);
        CTreeDocument document;
        m_app.m_pActive = &document;
        const bool bLoaded = static_cast<bool>(document.Load(strPath));
        const std::string strSaved = PathOf("saved.vpm");
        const bool bSaved = bLoaded && static_cast<bool>(document.Save(strSaved, false));
        m_app.m_pActive = &m_document;
        EXPECT_TRUE(bLoaded) << strPath;
        EXPECT_TRUE(bSaved) << strPath;
        // The node elements alone, from after the root's parent: objects a
        // document makes for itself take fresh identifiers.
        const std::string strText = PlainText(strSaved);
        const size_t nNodes = strText.find("</ParentGUID>", strText.find("<Nodes>"));
        return DescribeNodes(document) + strText.substr(nNodes, strText.find("</Nodes>") - nNodes);
    }

    CNode* AddDrawnNode(CGenerator* pGenerator, CNode* pParent, uint32_t uiSeedId)
    {
        CNode* pNode = pGenerator->CreateNode();
        pNode->m_pGenerator = pGenerator;
        pNode->m_uiSeedId = uiSeedId;
        pNode->m_fRelativeStartPercent = static_cast<float>(uiSeedId % 10) / 10.0f;
        pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        return pNode;
    }

    // Drawn trunks with drawn leaves, whose records draw from seeds and
    // start places the file gives every node; the second trunk hidden, some
    // of its leaves hidden by it, and a node whose parent is missing. With
    // bEdited one leaf has edit properties and a value of its own; with
    // bInterleaved the leaves come in turns of the trunks, each apart from
    // its siblings.
    std::string WriteDrawnTree(const char* pName, bool bEdited, bool bInterleaved = false)
    {
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pTrunks = AddSpineGenerator(m_document, "Trunks");
        pTrunks->SetHandDrawnFlag(true);
        CGenerator* pLeaves = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        pLeaves->SetHandDrawnFlag(true);
        CreateLink(&model, model.GetTreeGenerator(), pTrunks);
        CreateLink(&model, pTrunks, pLeaves);
        CNode* pLastLeaf = nullptr;
        for (int i = 0; i < kTrunks; ++i)
        {
            CNode* pTrunk = AddDrawnNode(pTrunks, model.GetRootNode(), static_cast<uint32_t>(3 * i + 1));
            if (i == 1)
                pTrunk->SetHidden(true);
            for (int j = 0; j < kLeavesPerTrunk; ++j)
                pLastLeaf = AddDrawnNode(pLeaves, pTrunk, static_cast<uint32_t>(7 * j + i));
        }
        if (bEdited)
        {
            pLastLeaf->Edits().CreateNodeEditProperties(pLastLeaf->GetPropertyTemplate());
            pLastLeaf->Edits().ResetEditProperties(pLastLeaf->GetPropertyTemplate());
            pLastLeaf->Edits().GetNodeEdits()->m_pSize->SetFloat(0.5);
            pLastLeaf->UpdateProperties();
        }
        const std::string strPath = PathOf(pName);
        EXPECT_TRUE(static_cast<bool>(m_document.Save(strPath, false)));
        std::string strText = PlainText(strPath);

        // The writer leaves out the hiding by a parent: given to every
        // fifth leaf. The orphan is a copy of the last node under a parent
        // no file node bears.
        const std::string strLeaf = "<Node Type=\"Leaf\">";
        int nLeaf = 0;
        for (size_t n = strText.find(strLeaf); n != std::string::npos; n = strText.find(strLeaf, n + 1))
        {
            if (nLeaf++ % 5 == 0)
                strText.insert(n + strLeaf.size(), "<IsolateHidden>true</IsolateHidden>");
        }
        const size_t nLast = strText.rfind(strLeaf);
        const size_t nEnd = strText.find("</Node>", nLast) + 7;
        std::string strOrphan = strText.substr(nLast, nEnd - nLast);
        const size_t nParent = strOrphan.find("<ParentGUID>") + 12;
        strOrphan.replace(nParent, strOrphan.find('<', nParent) - nParent, "AQIDBAUGBwgJCgsMDQ4PEA==");
        strText.insert(nEnd, strOrphan);
        if (bInterleaved)
        {
            std::vector<std::string> vLeaves;
            const size_t nFirst = strText.find(strLeaf);
            size_t nAfter = nFirst;
            for (int i = 0; i < kTrunks * kLeavesPerTrunk; ++i)
            {
                const size_t nLeafEnd = strText.find("</Node>", nAfter) + 7;
                vLeaves.push_back(strText.substr(nAfter, nLeafEnd - nAfter));
                nAfter = strText.find('<', nLeafEnd);
            }
            std::string strTurns;
            for (int j = 0; j < kLeavesPerTrunk; ++j)
            {
                for (int i = 0; i < kTrunks; ++i)
                    strTurns += vLeaves[static_cast<size_t>(i * kLeavesPerTrunk + j)];
            }
            strText.replace(nFirst, nAfter - nFirst, strTurns);
        }
        ZelTestScratchDir::Write(strPath, strText);
        return strPath;
    }
};

TEST_F(ModelFileThreadedLoad, OneThreadAndSeveralMakeTheSameModel)
{
    const std::string astrPaths[] = {TestDataPath("../../samples/broadleaf.vpm"),
                                     TestDataPath("../../samples/conifer.vpm"),
                                     WriteDrawnTree("drawn.vpm", false), WriteDrawnTree("edited.vpm", true),
                                     WriteDrawnTree("interleaved.vpm", false, true)};
    for (const std::string& strPath : astrPaths)
    {
        const std::string strSerial = LoadOn(strPath, 1);
        EXPECT_GT(strSerial.size(), 1000u) << strPath;
        EXPECT_EQ(FirstDifference(strSerial, LoadOn(strPath, kThreads)), "") << strPath;
    }
}

// The drawn tree as loaded: the orphan is dropped, the hiding kept, and each
// leaf's records drew from its trunk's seed, read from the trunk's body.
TEST_F(ModelFileThreadedLoad, DrawnTreeKeepsHidingSeedsAndDropsTheOrphan)
{
    const std::string strPath = WriteDrawnTree("drawn.vpm", false);
    omp_set_num_threads(kThreads);
    CTreeDocument document;
    m_app.m_pActive = &document;
    ASSERT_TRUE(static_cast<bool>(document.Load(strPath)));
    m_app.m_pActive = &m_document;

    const std::vector<CNode*> trunks = document.GetTreeModel().GetRootNode()->GetChildNodes();
    ASSERT_EQ(trunks.size(), static_cast<size_t>(kTrunks));
    int nLeaves = 0;
    int nHiddenByParent = 0;
    for (int i = 0; i < kTrunks; ++i)
    {
        EXPECT_EQ(trunks[static_cast<size_t>(i)]->IsHiddenSelf(), i == 1);
        EXPECT_EQ(trunks[static_cast<size_t>(i)]->m_uiSeedId, static_cast<uint32_t>(3 * i + 1));
        for (const CNode* pLeaf : trunks[static_cast<size_t>(i)]->GetChildNodes())
        {
            ++nLeaves;
            nHiddenByParent += pLeaf->IsHiddenByParent() ? 1 : 0;
            EXPECT_EQ(pLeaf->GetPathSeed(), 100000u * (pLeaf->m_uiSeedId + 1u) +
                                                33333u * (static_cast<uint32_t>(3 * i + 1) + 1u) + 11111u);
        }
    }
    EXPECT_EQ(nLeaves, kTrunks * kLeavesPerTrunk);
    EXPECT_EQ(nHiddenByParent, kTrunks * kLeavesPerTrunk / 5);

    // Each body filled its records with its ancestors in place and read, as
    // a filling of the whole tree does.
    const std::string strLoaded = DescribeNodes(document);
    for (CGenerator* pGenerator : document.GetTreeModel().GetGenerators())
    {
        for (CNode* pNode : pGenerator->GetNodes())
            pGenerator->ApplyPropertiesToNode(pNode, false, true);
    }
    EXPECT_EQ(FirstDifference(strLoaded, DescribeNodes(document)), "");
}

} // namespace
