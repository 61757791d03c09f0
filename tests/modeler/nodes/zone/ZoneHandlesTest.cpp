/*
 * Checks the handles a zone offers in the editor: how many each mode adds, what property each one
 * drives, and its place, size and range. A zone offers handles only after its node edits have been
 * prepared, and the skeleton has to be computed next, because positions follow the zone's
 * attachment and centre. AddManipulators appends records to a list shared with other nodes and
 * remembers where the zone's own begin; FillManipulators later rewrites those same records in
 * place.
 */
#include "ZoneTestFixture.h"

#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class ZoneHandles : public ZoneTest
{
protected:
    // A placed disc zone of radius 1 with its node edits, unturned.
    CZoneNode* AddEditedZone()
    {
        CZoneNode* pZone = AddZone();
        for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kOutRotation, Zone::kRightRotation,
                      Zone::kMaxDistance, Zone::kMinDistance, Zone::kAngle})
            SetFloat(pZone, i, 0.0f);
        SetFloat(pZone, Zone::kRadius, 1.0f);
        // Creates the edit properties that the handles drive and that Edit below returns. Without
        // this call a zone adds no handles.
        pZone->Edits().PrepareNodeEditing();
        return pZone;
    }

    // Returns the node's own property for one setting, so the zone must come from AddEditedZone.
    static ZelProperty* Edit(CZoneNode* pZone, int nIndex)
    {
        return pZone->Records().GetPropertyRecord(nIndex)->GetEditProperty();
    }
};

TEST_F(ZoneHandles, SevenHandlesTurnAndMoveTheZone)
{
    CZoneNode* pZone = AddEditedZone();
    pZone->ComputeSkeleton();
    std::vector<NodeManipulatorRecord> records(2);
    // A mark on a record that belongs to somebody else: it must still be 9 after the zone has
    // added its handles.
    records[1].m_uiActive = 9;
    pZone->GetManipulators().AddManipulators(records, 0, 2.0f, 100.0f);
    EXPECT_EQ(2u, records.size()) << "mode 0 shows no handles";

    // The check above does not stop the test, so this puts the list back to two records even if
    // mode 0 added some.
    records.resize(2);
    pZone->GetManipulators().AddManipulators(records, 4, 2.0f, 100.0f);
    ASSERT_EQ(9u, records.size());
    // The value is the place of the zone's first record, 2 here, and not the number of handles.
    // FillManipulators relies on it to find them again.
    EXPECT_EQ(2, pZone->m_nManipulatorCount);
    const NodeEditRecord& edits = *pZone->Edits().GetNodeEdits();
    struct Expected
    {
        int nKind;
        ZelProperty* pProperty;
        ZelVector3 vPosition;
        float fRange;
        uint8_t uiActive;
    };
    // The attachment is the parent's start (1, 2, 3) with its frame; the
    // handle size is 2 x clamp(radius 1, 1, 10).
    const ZelVector3 p = m_pParent->m_vStart;
    // The order is that of the list. The three turning handles sit on the attachment itself, while
    // the other four stand one handle size, 2, away from it along z.
    const Expected expected[] = {
        {1, Edit(pZone, Zone::kOutRotation), p, 500.0f, 1},
        {0, Edit(pZone, Zone::kRightRotation), p, 500.0f, 1},
        {0, Edit(pZone, Zone::kUpRotation), p, 500.0f, 1},
        {2, edits.m_pX, p + ZelVector3(0.0f, 0.0f, -2.0f), 1.0f, 0},
        {2, edits.m_pY, p + ZelVector3(0.0f, 0.0f, -2.0f), 1.0f, 0},
        {2, edits.m_pZ, p + ZelVector3(0.0f, 0.0f, 2.0f), 1.0f, 0},
        {2, Edit(pZone, Zone::kMeshesSize), p + ZelVector3(0.0f, 0.0f, -2.0f), 10.0f, 0},
    };
    for (size_t i = 0; i < 7; ++i)
    {
        const NodeManipulatorRecord& record = records[2 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].nKind, record.m_nKind);
        EXPECT_EQ(pZone, record.m_pNode);
        EXPECT_EQ(expected[i].pProperty, record.m_pProperty);
        ExpectNear(expected[i].vPosition, record.m_vPosition);
        EXPECT_EQ(2.0f, record.m_fScale);
        EXPECT_EQ(expected[i].fRange, record.m_fRange);
        EXPECT_EQ(expected[i].uiActive, record.m_uiActive);
    }
    EXPECT_EQ(9, records[1].m_uiActive) << "records before the zone's stay";

    // The size handle keeps the active byte the list gave it.
    records[8].m_uiActive = 1;
    // Writes over the seven records already there and adds none. Index 8 = 2 + 6 is the last of
    // them, the size handle.
    ZoneManipulators(*pZone).FillManipulators(records, 1, 2.0f, 100.0f);
    EXPECT_EQ(1, records[8].m_uiActive);
}

TEST_F(ZoneHandles, SixHandlesPlaceTheZoneOnItsParent)
{
    CZoneNode* pZone = AddEditedZone();
    // Tilted by 45 degrees, then hung back: the distance runs along the
    // tilted axis while the zone's own z points up.
    SetFloat(pZone, Zone::kAngle, 0.25f);
    // Angles count in half turns: 0.25 x 180 = 45 degrees. Without the hang the zone's z would
    // follow the tilt, and the turned handle frame checked below could not be told from the zone's
    // own.
    SetFloat(pZone, Zone::kHang, 1.0f);
    // With node edits the distance curves must be there (flat here).
    MakeSteps(m_curve, 1.0f, 1.0f, 1.0f);
    SetFloat(pZone, Zone::kMaxDistance, 4.0f, &m_curve);
    SetFloat(pZone, Zone::kMinDistance, 0.0f, &m_curve);
    // At distance 1 the zone goes the whole way to the maximum of 4, which is the length expected
    // of the last handle.
    SetFloat(pZone, Zone::kDistance, 1.0f);
    pZone->ComputeSkeleton();
    std::vector<NodeManipulatorRecord> records;
    pZone->GetManipulators().AddManipulators(records, 2, 1.0f, 50.0f);
    ASSERT_EQ(6u, records.size());
    const NodeEditRecord& edits = *pZone->Edits().GetNodeEdits();
    const ZelVector3 p = m_pParent->m_vStart;
    const int kinds[] = {1, 0, 2, 2, 2, 3};
    // The last entry is null because the line to the centre is there to be seen and edits no
    // property.
    ZelProperty* const properties[] = {edits.m_pRotation, Edit(pZone, Zone::kAngle), edits.m_pPosition,
                                       Edit(pZone, Zone::kDistance), Edit(pZone, Zone::kMeshesSize), nullptr};
    const float ranges[] = {500.0f, -500.0f, 1.0f, 1.0f, 10.0f, 1.0f};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(kinds[i], records[i].m_nKind) << i;
        EXPECT_EQ(properties[i], records[i].m_pProperty) << i;
        EXPECT_EQ(ranges[i], records[i].m_fRange) << i;
    }
    // The distance handle's frame turns the zone's z onto the line to the centre.
    const ZelVector3 vLine = Normalised(pZone->m_vecCenter - p);
    ExpectNear(ZelVector3(0.0f, -std::sqrt(0.5f), std::sqrt(0.5f)), vLine);
    // Row 2 of a frame is its z axis. The handle stands one handle size along it from the
    // attachment.
    ExpectNear(vLine, Row(records[3].m_matFrame, 2));
    ExpectNear(p + records[3].m_fScale * vLine, records[3].m_vPosition);
    // The last handle is a line from the attachment to the centre.
    ExpectNear(p, records[5].m_vPosition);
    ExpectNear(pZone->m_vecCenter, records[5].m_vTarget);
    EXPECT_FLOAT_EQ(4.0f, records[5].m_fScale);
}

TEST_F(ZoneHandles, TheHandleSizeFollowsTheMesh)
{
    struct Case
    {
        bool bMeshes;
        bool bKnownMesh;
        bool bActualSize;
        float fExpected; // before the tree-size clamp (1 .. 10 here)
    };
    const Case cases[] = {
        {false, false, false, 1.0f},
        {true, true, false, 1.5f},  // size 3 x 0.5
        {true, true, true, 1.0f},   // level 0's scale 2 x 0.5
        {true, false, false, 5.0f}, // a missing mesh
    };
    const int nMesh = AddSquareMesh();
    for (const Case& c : cases)
    {
        // Each case gets a new zone of radius 1, so the first case, with meshes off, falls back to
        // exactly that radius.
        CZoneNode* pZone = AddEditedZone();
        SetBool(pZone, Zone::kMeshesEnable, c.bMeshes);
        SetBool(pZone, Zone::kUseActualSize, c.bActualSize);
        SetFloat(pZone, Zone::kMeshesSize, 3.0f);
        // 999 is the ID of no mesh here, which makes the zone take the fallback size.
        SetMesh(pZone, c.bKnownMesh ? nMesh : 999);
        pZone->ComputeSkeleton();
        std::vector<NodeManipulatorRecord> records;
        pZone->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
        ASSERT_EQ(7u, records.size());
        EXPECT_FLOAT_EQ(c.fExpected, records[0].m_fScale) << c.bMeshes << c.bKnownMesh << c.bActualSize;
    }
}

TEST_F(ZoneHandles, NoHandlesWithoutEditsAndAWarningPastTheList)
{
    CZoneNode* pPlain = AddZone();
    pPlain->ComputeSkeleton();
    std::vector<NodeManipulatorRecord> records;
    pPlain->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_TRUE(records.empty());
    // -1 marks a zone that has no records in the list; 0 would be a valid first place.
    EXPECT_EQ(-1, pPlain->m_nManipulatorCount);

    CZoneNode* pZone = AddEditedZone();
    pZone->ComputeSkeleton();
    pZone->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(7u, records.size());
    // Cuts the list below the zone's seven records. Filling writes records 0 to 2, finds no record
    // 3 and warns once, not once for each missing record.
    records.resize(3);
    // A value that no handle expected in these tests has, so finding 2 afterwards shows that the
    // last remaining record was written.
    records[2].m_nKind = 7;
    ZoneManipulators(*pZone).FillManipulators(records, 2, 1.0f, 100.0f);
    EXPECT_EQ(1u, m_app.CountConsole("<warning>[INTERNAL WARNING]Node manipulator out of bounds ["));
    EXPECT_EQ(1u, m_app.CountConsole(", 3].\n"));
    EXPECT_EQ(2, records[2].m_nKind) << "records up to the end are written";
}
} // namespace
