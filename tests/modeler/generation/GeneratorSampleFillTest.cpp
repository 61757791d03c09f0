// Filling nodes from their generators: every node of the shipped samples,
// refilled whole in tree order after its dirty marks were cleared, gives the
// records, stream places and marks pinned here as a digest. Any changed
// value bit, draw, curve or mark (the node's or a child's) shows.

#include "../document/ModelFileFixture.h"

#include "TestDataFiles.h"
#include "ZelVariant.h"
#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"

#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The four state marks that are cleared before the refill and printed after it. Starting from none
// of them, a mark that shows in the description was set by the refill.
const uint8_t kMarks = NodeFlags::kStateSkeletonDirty | NodeFlags::kStateGeometryDirty |
                       NodeFlags::kStateChildrenDirty | NodeFlags::kStatePropertiesTouched;

// Walks the tree breadth first, so a parent stands before its children and siblings keep the order
// of GetChildNodes. The root is queued unchecked and must not be null.
std::vector<CNode*> TreeOrder(CNode* pRoot)
{
    std::vector<CNode*> nodes;
    std::deque<CNode*> queue{pRoot};
    while (!queue.empty())
    {
        CNode* pNode = queue.front();
        queue.pop_front();
        nodes.push_back(pNode);
        for (CNode* pChild : pNode->GetChildNodes())
            queue.push_back(pChild);
    }
    return nodes;
}

// Numbers are written as raw bits in hex, so a change in the last bit of a float shows, which
// rounded decimal output could hide. The stream goes back to decimal because indices and flags
// follow on it.
void DescribeValue(std::ostream& out, const ZelVariant& value)
{
    out << value.GetType() << ':';
    if (ZelIsTextType(value.GetType()))
        out << '"' << value.GetText() << '"';
    else
        out << std::hex << value.GetRawBits() << std::dec;
}

// The whole fill of every node, described: records (value bits, second
// value, whether a curve came), stream places and state flags.
std::string RefillAndDescribe(CNode* pRoot)
{
    const std::vector<CNode*> nodes = TreeOrder(pRoot);
    // Clearing is a pass of its own before the first fill. Were each node cleared just before its
    // own fill, a mark that the parent's fill had put on it would be lost.
    for (CNode* pNode : nodes)
        pNode->Flags().SetStateFlag(kMarks, false);
    for (CNode* pNode : nodes)
    {
        // A node without a generator is not refilled, but its records, streams and flags are still
        // described below.
        if (pNode->m_pGenerator != nullptr)
            pNode->m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
    }
    std::ostringstream out;
    for (CNode* pNode : nodes)
    {
        out << pNode->GetKindName() << " flags " << int(pNode->Flags().GetStateFlags()) << " streams";
        for (size_t i = 0; i < pNode->GetSeedNames().size(); ++i)
        {
            const RandomStream* pStream = pNode->GetSeed(static_cast<int>(i));
            out << ' ' << (pStream != nullptr ? int64_t(pStream->GetIndex()) : -1);
        }
        out << " forces " << pNode->m_rsProperties.GetIndex() << '\n';
        for (size_t i = 0; i < pNode->Records().size(); ++i)
        {
            const NodePropertyRecord* pRecord = pNode->Records().GetPropertyRecord(static_cast<int>(i));
            out << ' ' << i << '=';
            DescribeValue(out, pRecord->GetValue());
            if (const ZelVariant* pSecondary = pRecord->GetSecondaryValue())
            {
                out << '/';
                DescribeValue(out, *pSecondary);
            }
            out << (pRecord->GetCurve() != nullptr ? "c" : "");
        }
        out << '\n';
    }
    return out.str();
}

// A 64-bit FNV-1a hash: xor the byte in, then multiply, with wraparound on overflow. The cast
// matters where char is signed: a byte above 127 would otherwise extend its sign into the upper
// bits and change the digest.
uint64_t Digest(const std::string& strText)
{
    uint64_t uiHash = 14695981039346656037ull;
    for (const char c : strText)
    {
        uiHash ^= static_cast<unsigned char>(c);
        uiHash *= 1099511628211ull;
    }
    return uiHash;
}

class GeneratorSampleFill : public ModelFileTest
{
};

TEST_F(GeneratorSampleFill, EveryNodeOfTheSamplesFillsAsPinned)
{
    struct Case
    {
        const char* pSample;
        size_t nTextSize;
        uint64_t uiDigest;
    };
    const Case cases[] = {{"../../samples/broadleaf.vpm", 1051022u, 10827757010072954178ull},
                           {"../../samples/conifer.vpm", 110776u, 17342683674030105456ull}};
    for (const Case& sample : cases)
    {
        SCOPED_TRACE(sample.pSample);
        ASSERT_TRUE(static_cast<bool>(m_document.Load(TestDataPath(sample.pSample))));
        const std::string strText = RefillAndDescribe(m_document.GetTreeModel().GetRootNode());
        // The length is compared apart from the digest, so a failure tells whether text was gained
        // or lost or only characters changed.
        EXPECT_EQ(strText.size(), sample.nTextSize);
        EXPECT_EQ(Digest(strText), sample.uiDigest);
    }
}

} // namespace
