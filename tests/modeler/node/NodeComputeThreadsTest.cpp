/*
 * Checks that computing the same tree on one thread and on eight gives identical nodes.
 * ComputeTree builds a fresh model, computes it and writes one line of text per node, and the test
 * compares the two texts. The walk follows the child lists, so a different order of children fails
 * the comparison just as a different value does.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace
{

// Trunk -> 6 branches -> 5 twigs each -> 4 leaves each, computed by the
// stand-in model on a number of threads; answers a dump of every node.
std::string ComputeTree(int nThreads)
{
    StandInTreeModel model;
    StandInGenerator* pTrunk = model.AddGenerator("Trunk", 0);
    StandInGenerator* pBranch = model.AddGenerator("Branch", 1);
    StandInGenerator* pTwig = model.AddGenerator("Twig", 2);
    StandInGenerator* pLeaf = model.AddGenerator("Leaf", 3);
    model.Link(pTrunk, pBranch);
    model.Link(pBranch, pTwig);
    model.Link(pTwig, pLeaf);
    pBranch->m_nChildren = 6;
    pBranch->m_fChildSize = 0.8f;
    pBranch->m_fLengthValue = 6.0f;
    pTwig->m_nChildren = 5;
    pTwig->m_fChildSize = 0.7f;
    pTwig->m_fLengthValue = 2.0f;
    pLeaf->m_nChildren = 4;
    pLeaf->m_fLengthValue = 0.5f;
    CNode* pRoot = model.MakeRoot(pTrunk);
    // The root's length is written into its record by hand, and this has to happen before Compute
    // uses it.
    pRoot->SetRecordFloat(StandInNode::kLengthProperty, 20.0f, nullptr);

    const int nPasses = model.Compute(pRoot, nThreads);
    std::ostringstream dump;
    dump << "passes " << nPasses << "\n";
    // Exact bit patterns: identical means identical, not merely close.
    auto bits = [](float f) {
        // Copying the bytes is well defined, where reading a float through an integer pointer is
        // not. Printed as integers, the values lose no digits to stream rounding, and 0.0 and -0.0
        // count as different.
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    std::vector<std::pair<CNode*, int>> stack = {{pRoot, 0}};
    while (!stack.empty())
    {
        auto [pNode, nDepth] = stack.back();
        stack.pop_back();
        const StandInNode* p = static_cast<const StandInNode*>(pNode);
        // The casts to int make the flags print as numbers even if their type is as small as a
        // character.
        dump << nDepth << " " << p->GetGenerator()->AsDisplayObject()->GetName() << " id " << p->m_uiSeedId
             << " path " << p->GetPathSeed() << " state " << int(p->Flags().GetStateFlags()) << " node "
             << int(p->Flags().GetNodeFlags()) << " shape " << bits(p->m_fShape) << " props "
             << p->m_rsProperties.GetIndex() << " start " << bits(p->GetAbsoluteStartPercent()) << " "
             << bits(p->GetRelativeStartPercent()) << " " << bits(p->GetAngleStartPercent()) << " size "
             << bits(p->GetSizeScalar()) << " length " << bits(p->GetLength()) << " pos " << bits(p->GetPosition().x)
             << " " << bits(p->GetPosition().y) << " " << bits(p->GetPosition().z) << " frame";
        for (float f : p->m_matFrame.m_af)
            dump << " " << bits(f);
        dump << " children " << p->GetChildren().size() << "\n";
        // The stack returns the last entry first, so pushing the children in reverse makes the
        // first child the next one written, followed by its whole subtree.
        for (auto it = p->GetChildren().rbegin(); it != p->GetChildren().rend(); ++it)
            stack.emplace_back(dynamic_cast<CNode*>(*it), nDepth + 1);
    }
    return dump.str();
}

TEST(NodeComputeThreads, OneAndEightThreadsGiveIdenticalNodes)
{
    // Created before both trees and shared by them, so the error count at the end covers both
    // runs.
    RecordingSysApp app;
    const std::string strOne = ComputeTree(1);
    const std::string strEight = ComputeTree(8);
    // Reads the first line of the dump alone. That line also accounts for the extra 1 in the line
    // count below.
    EXPECT_EQ(strOne.substr(0, strOne.find('\n')), "passes 1") << "one pass computes the whole tree";
    // 1 + 6 + 30 + 120 nodes.
    EXPECT_EQ(std::count(strOne.begin(), strOne.end(), '\n'), 1 + 157);
    EXPECT_EQ(strOne, strEight);
    EXPECT_EQ(app.CountConsole("<error>"), 0u);
}

} // namespace
