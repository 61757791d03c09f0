/*
 * Loads one document with four collision objects and checks how the type text and the optional
 * second position decide each object's kind and end point. Just the exact text "Capsule" makes a
 * capsule; other text or no type gives a sphere.
 */
#include "RawTreeLoadTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using RawCollisionObjectTest = RawTreeLoadTest;

TEST_F(RawCollisionObjectTest, KindsAndEnds)
{
    ASSERT_TRUE(LoadBody("<CollisionObjects Count=\"4\">"
                         "<CollisionObject Type=\"Capsule\" Radius=\"0.5\" UserData=\"trunk\">"
                         "<Position X=\"1\" Y=\"2\" Z=\"3\"/><Position2 X=\"1\" Y=\"2\" Z=\"9\"/></CollisionObject>"
                         "<CollisionObject Type=\"Capsule\"><Position X=\"4\" Y=\"5\" Z=\"6\"/></CollisionObject>"
                         "<CollisionObject Type=\"capsule\"><Position X=\"7\"/><Position2 X=\"8\"/></CollisionObject>"
                         "<CollisionObject Radius=\"2\"/>"
                         "</CollisionObjects>"));
    const std::vector<SRawCollisionObject>& v = m_tree.m_vCollisionObjects;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].m_nKind, RAW_COLLISION_CAPSULE);
    EXPECT_EQ(v[0].m_fRadius, 0.5f);
    EXPECT_EQ(v[0].m_strUserData, "trunk");
    // Copying the array into a vector lets one comparison cover all three coordinates.
    EXPECT_EQ(std::vector<float>(v[0].m_afPosition, v[0].m_afPosition + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(v[0].m_afPosition2, v[0].m_afPosition2 + 3), (std::vector<float>{1, 2, 9}));
    EXPECT_EQ(v[1].m_nKind, RAW_COLLISION_CAPSULE);
    EXPECT_EQ(std::vector<float>(v[1].m_afPosition2, v[1].m_afPosition2 + 3), (std::vector<float>{4, 5, 6}))
        << "a capsule without Position2 ends where it starts";
    EXPECT_EQ(v[2].m_nKind, RAW_COLLISION_SPHERE) << "\"capsule\" is a sphere";
    // The sphere's own Position2, with X 8, is ignored: its end is a copy of its start, 7.
    EXPECT_EQ(v[2].m_afPosition2[0], 7.0f);
    EXPECT_EQ(v[3].m_nKind, RAW_COLLISION_SPHERE);
    EXPECT_EQ(v[3].m_fRadius, 2.0f);
}
} // namespace
