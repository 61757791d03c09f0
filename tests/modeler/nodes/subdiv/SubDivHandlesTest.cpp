/*
 * Checks the handles that a subdivision branch puts into a shared list of manipulator records.
 * AddManipulators appends four records of the branch's own and then one per attached force, and
 * the node remembers the index of its first record. RefreshManipulators rewrites the same slots
 * later, but only while the node's stale flag is set. The fixture supplies node edits and a short
 * skin spine, and each test varies one group of inputs: forces, drawn or grown state, sizes,
 * visibility or the length of the list.
 */
#include "SubDivBranchFixture.h"

#include "ZelProperty.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tolerance is absolute and applies to each component by itself, so it suits coordinates of a
// few units like those used here.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

// A force drawn at a fixed place with a fixed icon size.
class PlacedForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "Placed"; }
    ZelGuid GetForceId() const override { return ZelGuid{{9, 8, 7, 6}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    ZelVector3 GetForcePosition() const override { return m_vAt; }
    float GetDrawnSize() const override { return m_fDrawn; }

    ZelVector3 m_vAt;
    float m_fDrawn = 1.0f;
};

// Fixture S with node edits on the branch and a skin spine of two points
// (radius 0.4) from (1, 2, 3) up Z.
class SubDivHandles : public SubDivBranchFixture
{
protected:
    SubDivHandles()
    {
        // Without a node-edit record a node adds no handles. m_child is left without one, and a
        // later test relies on that.
        m_branch.Edits().CreateNodeEditProperties(m_branch.GetPropertyTemplate());
        m_branch.m_vecSpine.resize(2);
        m_branch.m_vecSpine[0].m_vPosition = ZelVector3(1.0f, 2.0f, 3.0f);
        // Point 0 supplies both the place and the size of the handles: 3 x 0.4 = 1.2 before the
        // bounds are applied.
        m_branch.m_vecSpine[0].m_fRadius = 0.4f;
        m_branch.m_vecSpine[1].m_vPosition = ZelVector3(1.0f, 2.0f, 5.0f);
        m_branch.m_vecSpine[1].m_mFrame.SetIdentity();
        // The length only affects the size when the radius at point 0 is zero or the spine is
        // empty.
        m_branch.m_fLength = 10.0f;
    }
    // Returns the edit property of a record by its template index. The tests compare the pointers
    // themselves, so a handle must refer to this very object and not to one of equal value.
    ZelProperty* EditOf(int nIndex) { return m_branch.Records().GetPropertyRecord(nIndex)->GetEditProperty(); }
};

TEST_F(SubDivHandles, FourRecordsAndOnePerForceInOrder)
{
    PlacedForce forces[3];
    for (int j = 0; j < 3; ++j)
    {
        // The forces stand at x = 0, 10 and 20 with drawn sizes 0.5, 1.5 and 2.5. Distinct values
        // for each one show up any swap in the order of the records.
        forces[j].m_vAt = ZelVector3(10.0f * static_cast<float>(j), 1.0f, 0.0f);
        forces[j].m_fDrawn = 0.5f + static_cast<float>(j);
        NodeForceProperty entry;
        entry.m_pForce = &forces[j];
        m_branch.Forces().GetForceProperties().push_back(entry);
    }
    // Two records are already present, so the branch's own must start at index 2; an empty list
    // could not tell appending from overwriting.
    std::vector<NodeManipulatorRecord> records(2);
    m_branch.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(9u, records.size()) << "seven records after the two present";
    // m_nManipulatorCount holds the index of the branch's first record, not a number of records.
    EXPECT_EQ(2, m_branch.m_nManipulatorCount);
    EXPECT_FALSE(m_branch.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));

    // 3 x 0.4 lies within 2 .. 5 units: held at 2.
    const float d = 2.0f;
    const ZelVector3 o(1.0f, 2.0f, 3.0f);
    struct Case
    {
        int nKind;
        ZelProperty* pProperty;
        ZelVector3 vAt;
        float fSize;
        float fRange;
        int nActive;
    };
    // The rotation and start angle handles sit on the first spine point, while the position and
    // length handles stand one handle size d above it along Z. A force handle is shifted by its
    // drawn size along negative X and is twice that size: the second force gives x = 10 - 1.5 =
    // 8.5 and size 2 x 1.5 = 3.
    const Case cases[] = {
        {1, m_branch.Edits().GetNodeEdits()->m_pRotation, o, d, 500.0f, 1},
        {0, EditOf(CSubDivNode::kSpineStartAngle), o, d, 500.0f, 1},
        {2, m_branch.Edits().GetNodeEdits()->m_pPosition, o + ZelVector3(0.0f, 0.0f, d), d, m_cage.GetLength(), 0},
        {2, EditOf(CSubDivNode::kSpineLength), o + ZelVector3(0.0f, 0.0f, d), d, 1.0f, 0},
        {2, nullptr, ZelVector3(-0.5f, 1.0f, 0.0f), 1.0f, 10.0f, 0},
        {2, nullptr, ZelVector3(8.5f, 1.0f, 0.0f), 3.0f, 10.0f, 0},
        {2, nullptr, ZelVector3(17.5f, 1.0f, 0.0f), 5.0f, 10.0f, 0},
    };
    for (size_t i = 0; i < 7; ++i)
    {
        const std::string what = "record " + std::to_string(i);
        const NodeManipulatorRecord& record = records[2 + i];
        const Case& c = cases[i];
        EXPECT_EQ(c.nKind, record.m_nKind) << what;
        EXPECT_EQ(&m_branch, record.m_pNode) << what;
        // Only the branch's own four records have their property compared; the nullptr in the
        // force rows is a filler.
        if (i < 4)
        {
            EXPECT_EQ(c.pProperty, record.m_pProperty) << what;
        }
        ExpectNear(c.vAt, record.m_vPosition, what);
        EXPECT_FLOAT_EQ(c.fSize, record.m_fScale) << what;
        EXPECT_FLOAT_EQ(c.fRange, record.m_fRange) << what;
        EXPECT_EQ(c.nActive, record.m_uiActive) << what;
    }
    // Two null pointers would have compared equal in the loop, so these records are also required
    // to hold a property.
    EXPECT_NE(nullptr, records[2].m_pProperty);
    EXPECT_NE(nullptr, records[3].m_pProperty);
}

// The fourth record is chosen in two steps: the presence of a hand-drawn record picks radius over
// length, then the matching style picks the absolute property with range 1 or the relative one
// with range 4. The length style is still 1 from the second case when the drawn cases run, so
// these also show that a drawn branch does not follow it.
TEST_F(SubDivHandles, TheFourthHandleEditsTheRadiusOfADrawnBranchAndTheLengthOfAGrownOne)
{
    struct Case
    {
        bool bDrawn;
        int nStyleIndex;
        int nStyle;
        int nProperty;
        float fRange;
    };
    const Case cases[] = {
        {false, CSubDivNode::kSpineLengthStyle, 0, CSubDivNode::kSpineLength, 1.0f},
        {false, CSubDivNode::kSpineLengthStyle, 1, CSubDivNode::kSpineLengthPercent, 4.0f},
        {true, CSubDivNode::kRadiusStyle, 0, CSubDivNode::kAbsoluteRadius, 1.0f},
        {true, CSubDivNode::kRadiusStyle, 1, CSubDivNode::kRelativeRadius, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nProperty);
        SetInt(m_branch, c.nStyleIndex, c.nStyle);
        // An empty record is enough, as its presence alone makes the branch count as drawn.
        if (c.bDrawn)
            m_branch.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        else
            m_branch.m_pHandDrawn.reset();
        std::vector<NodeManipulatorRecord> records;
        m_branch.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
        ASSERT_EQ(4u, records.size());
        EXPECT_EQ(EditOf(c.nProperty), records[3].m_pProperty);
        EXPECT_NE(nullptr, records[3].m_pProperty);
        EXPECT_FLOAT_EQ(c.fRange, records[3].m_fRange);
    }
    m_branch.m_pHandDrawn.reset();
}

// The size is three times the radius at point 0, or 0.05 x the length when that radius is zero. It
// is then held between 2 % and 5 % of the tree size, and the scale is applied last: in the second
// case 3 lies within 2 .. 5 and becomes 6, which a bound applied after scaling would have cut to
// 5.
TEST_F(SubDivHandles, SizeFromRadiusOrLengthHeldWithinTheTreeSize)
{
    struct Case
    {
        float fRadius;
        float fLength;
        float fTreeSize;
        float fScale;
        float fSize;
    };
    const Case cases[] = {
        {0.4f, 10.0f, 100.0f, 1.0f, 2.0f},  // 1.2 below 2 % of 100
        {1.0f, 10.0f, 100.0f, 2.0f, 6.0f},  // 3, scaled by 2
        {0.0f, 60.0f, 100.0f, 1.0f, 3.0f},  // empty radius: 0.05 x 60
        {0.0f, 200.0f, 100.0f, 1.0f, 5.0f}, // held at 5 %
        {0.0f, 10.0f, 100.0f, 1.0f, 2.0f},  // 0.5 raised to 2 %
        {0.0f, 10.0f, 0.0f, 1.0f, 0.0f},    // an empty tree: the upper bound wins
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fLength);
        SCOPED_TRACE(c.fRadius);
        m_branch.m_vecSpine[0].m_fRadius = c.fRadius;
        m_branch.m_fLength = c.fLength;
        std::vector<NodeManipulatorRecord> records;
        m_branch.GetManipulators().AddManipulators(records, 3, c.fScale, c.fTreeSize);
        ASSERT_EQ(4u, records.size());
        EXPECT_FLOAT_EQ(c.fSize, records[0].m_fScale);
    }
    // An empty skin spine: sized by the length, drawn at the start.
    m_branch.m_vecSpine.clear();
    m_branch.m_fLength = 60.0f;
    std::vector<NodeManipulatorRecord> records;
    m_branch.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(4u, records.size());
    EXPECT_FLOAT_EQ(3.0f, records[0].m_fScale);
    ExpectNear(m_branch.m_vecPosition, records[0].m_vPosition, "the start");
}

TEST_F(SubDivHandles, HiddenOrWithoutEditsAddNone)
{
    std::vector<NodeManipulatorRecord> records(3);
    // The flag is set beforehand so that it can be seen to survive a call that adds nothing.
    m_branch.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_branch.GetManipulators().AddManipulators(records, 2, 1.0f, 100.0f);
    EXPECT_EQ(3u, records.size());
    // The index is stored even though no record follows, so a valid index does not prove that the
    // branch owns any slots.
    EXPECT_EQ(3, m_branch.m_nManipulatorCount) << "the first index is still set";
    EXPECT_TRUE(m_branch.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale)) << "nothing filled";

    // Here the visibility argument is the one that adds handles elsewhere, so the lack of node
    // edits alone stops the call, and the index stays at -1.
    m_child.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(3u, records.size());
    EXPECT_EQ(-1, m_child.m_nManipulatorCount) << "no node-edit record";
}

TEST_F(SubDivHandles, RefillsOnlyWhenStaleAndWarnsPastTheList)
{
    std::vector<NodeManipulatorRecord> records;
    m_branch.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(4u, records.size());
    // Spoiling a filled record makes a refill visible: the null stays while the node is not stale
    // and is replaced once it is.
    records[0].m_pProperty = nullptr;
    m_branch.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(nullptr, records[0].m_pProperty) << "not stale: untouched";
    m_branch.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_branch.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(m_branch.Edits().GetNodeEdits()->m_pRotation, records[0].m_pProperty);

    struct Case
    {
        size_t nKept;
        const char* pSuffix;
    };
    // The list is cut below the four slots the branch owns. Each message begins with the length
    // that was kept, which is the first slot out of reach, and since that number differs per case,
    // each line can be counted once in the growing console text.
    for (const Case& c : {Case{1, "1 - 2"}, Case{2, "2 - 3"}, Case{3, "3 - 4"}})
    {
        records.resize(c.nKept);
        m_branch.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
        m_branch.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
        const std::string strLine = std::string("<warning>[INTERNAL WARNING]Node manipulator out of bounds [") +
                                    m_branch.GetName() + ", " + c.pSuffix + "].\n";
        EXPECT_EQ(1u, m_app.CountConsole(strLine)) << m_app.ConsoleText();
        // A refill that ran out of slots leaves the node stale, so a later refresh tries again.
        EXPECT_TRUE(m_branch.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));
    }
    PlacedForce force;
    NodeForceProperty entry;
    entry.m_pForce = &force;
    m_branch.Forces().GetForceProperties().push_back(entry);
    // Four slots hold the branch's own records but leave none for the force added after the list
    // was first filled.
    records.resize(4);
    m_branch.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_branch.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    const std::string strForce = std::string("<warning>[INTERNAL WARNING]Node manipulator out of bounds [") +
                                 m_branch.GetName() + ", 4 - 7].\n";
    EXPECT_EQ(1u, m_app.CountConsole(strForce)) << m_app.ConsoleText();
}
} // namespace
