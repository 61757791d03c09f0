/*
 * Checks that box selection picks objects whose box lies strictly inside the query box, and that
 * it descends into children and places them with their parent's transform.
 */
#include "view/BoxSelection.h"

#include "RecordingSysApp.h"

#include "ZelBox.h"
#include "ZelDisplayObject.h"
#include "ZelGuid.h"

#include <gtest/gtest.h>

namespace
{
// An object with a name and a settable box, in its own coordinates, and nothing else to select it
// by.
class Block : public ZelDisplayObject
{
public:
    Block(const char* pName, const ZelBox& box)
    {
        SetName(pName);
        CreateTransformProperties(true, true, true);
        SetBounds(box);
    }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Block"; }
};

TEST(BoxSelectionTest, OnlyBoxesStrictlyInsideAreSelected)
{
    RecordingSysApp app;
    const ZelBox query(0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f);
    Block inside("inside", ZelBox(1.0f, 1.0f, 1.0f, 9.0f, 9.0f, 9.0f));
    Block touching("touching", ZelBox(0.0f, 1.0f, 1.0f, 9.0f, 9.0f, 9.0f));
    // Shares only the top face z = 10 with the query, as the previous block shares only x = 0, so
    // both ends of the range are shown to be exclusive.
    Block touchingTop("touching top", ZelBox(1.0f, 1.0f, 1.0f, 9.0f, 9.0f, 10.0f));
    Block across("across", ZelBox(5.0f, 5.0f, 5.0f, 15.0f, 9.0f, 9.0f));
    // Inside only where its parent puts it: the child's own box is at the
    // origin, the parent moves it by (5, 5, 5).
    Block parent("parent", ZelBox(-20.0f, -20.0f, -20.0f, -19.0f, -19.0f, -19.0f));
    parent.SetTranslation(ZelVector3(5.0f, 5.0f, 5.0f));
    Block child("child", ZelBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    parent.AddChild(&child, true);

    // Only the parent is passed in. Its child is found through it, at (4, 4, 4) to (6, 6, 6),
    // although the parent itself lies outside.
    BoxSelection::SelectInBox({&inside, &touching, &touchingTop, &across, &parent}, query);
    EXPECT_TRUE(inside.IsSelected());
    EXPECT_FALSE(touching.IsSelected());
    EXPECT_FALSE(touchingTop.IsSelected());
    EXPECT_FALSE(across.IsSelected());
    EXPECT_FALSE(parent.IsSelected());
    EXPECT_TRUE(child.IsSelected());
    parent.RemoveChild(&child, true);
}
} // namespace
