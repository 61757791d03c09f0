// The viewport grid's XML state: element order, round trip, defaults and the
// rectangle elements' quirks.

#include "XmlTestHelpers.h"
#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes the grid below a fresh "Grid_Upper_Left" element, then reloads the
// document from its buffer as a saved model would be, with the cursor on that
// element.
void WriteAndReload(ZelGrid& grid, ZelMasterXMLInterface& xml)
{
    // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void.
    xml.New("Model");
    ASSERT_TRUE(xml.AddChild("Grid_Upper_Left"));
    ASSERT_TRUE(grid.Write(xml));
    ReloadXml(xml);
    // Read works on the element under the cursor, so the cursor must be put back there once the
    // document has been reloaded.
    ASSERT_TRUE(xml.ToChild("Grid_Upper_Left"));
}
}

// The four rectangle elements hold the same six numbers. The field names do not match their
// content: min_z and max_x both carry the right edge, and max_z carries the left edge of the zoom
// target.
TEST(ZelGridXml, WritesTheElementsInOrderWithTheViewInEveryRectangle)
{
    ZelGrid grid;
    grid.SetView(ZelRect(1, 2, 3, 4));
    grid.SetMapSize(100, 100);
    // The box gets a margin of 10 / 100 * 10 = 1 and becomes 9 to 21 both ways. The view before
    // the zoom is still (1, 2, 3, 4), so the loop below would notice if m_cOriginal stored that
    // one.
    grid.ZoomToBox(ZelRect(10, 10, 20, 20));  // sets the zoom target
    const ZelRect view = grid.GetView();
    const float fTargetLeft = grid.GetZoomTarget().left;

    ZelMasterXMLInterface xml;
    xml.New("Model");
    ASSERT_TRUE(xml.AddChild("Grid"));
    ASSERT_TRUE(grid.Write(xml));
    // Names are compared letter for letter and in order, so spelling and sequence are both part of
    // the file format. Renaming an entry here means that stored documents no longer match.
    const std::vector<std::string> expected = {
        "m_cView", "m_cTarget", "m_cOriginal", "m_cZoom", "m_fDensity", "m_fUnits", "m_fGridDensity",
        "m_vecMouse", "m_vecAnchor", "m_nSpacing", "m_nMapWidth", "m_nMapHeight", "m_eGridType",
        "m_vecGridColor", "m_bTransSnap", "m_bRotSnap", "m_bScaleSnap", "m_fRotUnits", "m_fScaleUnits",
        "m_fNearClip", "m_fFarClip", "m_fUnitsScale", "m_fZoomThreshhold", "m_bEnableRendering"};
    EXPECT_EQ(ChildNames(xml), expected);
    // Write must leave the cursor where it found it, or whatever the caller adds next would end up
    // inside one of the grid's own elements.
    EXPECT_EQ(xml.GetCurrentName(), "Grid");

    for (const char* pName : {"m_cView", "m_cTarget", "m_cOriginal", "m_cZoom"})
    {
        SCOPED_TRACE(pName);
        ASSERT_TRUE(xml.ToChild(pName));
        const std::vector<std::string> fields = {"min_x", "min_y", "min_z", "max_x", "max_y", "max_z"};
        EXPECT_EQ(ChildNames(xml), fields);
        // The fallback of -1 differs from the stored values, which are 9 and 21, so an absent
        // field cannot pass as a match.
        EXPECT_FLOAT_EQ(xml.ReadFloat("min_x", -1), view.left);
        EXPECT_FLOAT_EQ(xml.ReadFloat("min_y", -1), view.bottom);
        EXPECT_FLOAT_EQ(xml.ReadFloat("min_z", -1), view.right);
        EXPECT_FLOAT_EQ(xml.ReadFloat("max_x", -1), view.right);
        EXPECT_FLOAT_EQ(xml.ReadFloat("max_y", -1), view.top);
        EXPECT_FLOAT_EQ(xml.ReadFloat("max_z", -1), fTargetLeft);
        // Steps back to the grid element, from which the next rectangle is looked up.
        xml.ToParent();
    }
    // Three children and no fourth: this is why the alpha value cannot survive a round trip.
    ASSERT_TRUE(xml.ToChild("m_vecGridColor"));
    EXPECT_EQ(ChildNames(xml), (std::vector<std::string>{"x", "y", "z"}));
}

// The source gets values that differ from the defaults, so a field that Read skipped would stand
// out in the copy.
TEST(ZelGridXml, RoundTripRestoresTheStateButNotTheColourAlpha)
{
    ZelGrid source;
    source.SetMapSize(320, 240);
    // These edges are sums of powers of two and have short exact decimal forms, which is what
    // allows the exact comparison of the views after the trip through text.
    source.SetView(ZelRect(-12.5f, -3.25f, 40.75f, 17.125f));
    source.SetDensity(0.25f);
    source.SetSpacing(4);
    source.SetGridType(ZelGrid::GRID_CROSSES);
    source.SetGridColor(ZelRgba(0.2f, 0.6f, 0.8f, 0.9f));
    // Replaces the density of 0.25 set above with 0.125, because step and density are one value.
    source.SetTransSnap(true, 0.125f);
    source.SetRotSnap(true, 22.5f);
    source.SetScaleSnap(true, 0.05f);
    source.SetClipPlanes(-250, 300);
    // Has to follow SetTransSnap for the numbers below to hold: it doubles the 0.125 to 0.25, and
    // with a spacing of 4 the line distance becomes 1.
    source.SetUnitsScale(2.0f);
    source.SetZoomThreshold(0.01f);
    source.SetRenderingEnabled(false);
    // The middle of the map gives the middle of the view, (14.125, 6.9375). Map size and view must
    // already be set, otherwise the stored position would be another one.
    source.PixelToWorld(160, 120);

    ZelMasterXMLInterface xml;
    WriteAndReload(source, xml);

    ZelGrid copy;
    // An alpha unlike the source's 0.9 tells the two outcomes apart: 0.25 afterwards means that
    // Read left it alone.
    copy.SetGridColor(ZelRgba(0, 0, 0, 0.25f));
    ASSERT_TRUE(copy.Read(xml));

    EXPECT_EQ(copy.GetView(), source.GetView());
    EXPECT_FLOAT_EQ(copy.GetDensity(), source.GetDensity());
    EXPECT_FLOAT_EQ(copy.GetGridDensity(), source.GetGridDensity());
    EXPECT_EQ(copy.GetSpacing(), 4);
    EXPECT_EQ(copy.GetGridType(), ZelGrid::GRID_CROSSES);
    int nW = 0;
    int nH = 0;
    copy.GetMapSize(nW, nH);
    EXPECT_EQ(nW, 320);
    EXPECT_EQ(nH, 240);
    EXPECT_FLOAT_EQ(copy.GetGridColor().r, 0.2f);
    EXPECT_FLOAT_EQ(copy.GetGridColor().g, 0.6f);
    EXPECT_FLOAT_EQ(copy.GetGridColor().b, 0.8f);
    EXPECT_EQ(copy.GetGridColor().a, 0.25f);  // alpha is not stored
    bool bOn = false;
    float fUnits = 0;
    copy.GetTransSnap(bOn, fUnits);
    EXPECT_TRUE(bOn);
    EXPECT_FLOAT_EQ(fUnits, 0.25f);  // 0.125 times the units scale 2
    copy.GetRotSnap(bOn, fUnits);
    EXPECT_TRUE(bOn);
    EXPECT_FLOAT_EQ(fUnits, 22.5f);
    copy.GetScaleSnap(bOn, fUnits);
    EXPECT_TRUE(bOn);
    EXPECT_FLOAT_EQ(fUnits, 0.05f);
    float fNear = 0;
    float fFar = 0;
    copy.GetClipPlanes(fNear, fFar);
    EXPECT_EQ(fNear, -250.0f);
    EXPECT_EQ(fFar, 300.0f);
    EXPECT_FLOAT_EQ(copy.GetUnitsScale(), 2.0f);
    EXPECT_FLOAT_EQ(copy.GetZoomThreshold(), 0.01f);
    EXPECT_FALSE(copy.IsRenderingEnabled());
    float fX = 0;
    float fY = 0;
    float fSourceX = 0;
    float fSourceY = 0;
    copy.GetMousePosition(fX, fY);
    source.GetMousePosition(fSourceX, fSourceY);
    EXPECT_FLOAT_EQ(fX, fSourceX);
    EXPECT_FLOAT_EQ(fY, fSourceY);
}

// Read does not merge scalars into the present state: one that is absent is reset. Everything is
// first set away from its default, so the values checked below can only come from Read.
TEST(ZelGridXml, MissingScalarsTakeDefaultsAndMissingCompoundsKeepTheirFields)
{
    ZelGrid grid;
    grid.SetView(ZelRect(1, 2, 3, 4));
    grid.SetDensity(3);
    grid.SetSpacing(5);
    grid.SetMapSize(40, 30);
    grid.SetGridType(ZelGrid::GRID_POINTS);
    grid.SetTransSnap(true, 2);
    grid.SetRotSnap(true, 1);
    grid.SetScaleSnap(true, 1);
    grid.SetClipPlanes(-1, 1);
    grid.SetUnitsScale(3);
    grid.SetZoomThreshold(4);
    grid.SetRenderingEnabled(false);
    grid.SetGridColor(ZelRgba(0.1f, 0.2f, 0.3f, 0.4f));
    // Leaves the mouse at (1, 2), the bottom-left corner of the view, for the check at the end.
    grid.PixelToWorld(0, 0);

    ZelMasterXMLInterface xml;
    xml.New("Model");
    ASSERT_TRUE(xml.AddChild("Grid"));
    // An element without children still counts as a successful read.
    ASSERT_TRUE(grid.Read(xml));

    EXPECT_EQ(grid.GetView(), ZelRect(1, 2, 3, 4));
    EXPECT_EQ(grid.GetDensity(), 1.0f);
    EXPECT_EQ(grid.GetUnits(), 1.0f);
    EXPECT_EQ(grid.GetGridDensity(), 1.0f);
    EXPECT_EQ(grid.GetSpacing(), 1);
    // Starting from -1 shows that both sizes were really written as 0.
    int nW = -1;
    int nH = -1;
    grid.GetMapSize(nW, nH);
    EXPECT_EQ(nW, 0);
    EXPECT_EQ(nH, 0);
    EXPECT_EQ(grid.GetGridType(), ZelGrid::GRID_LINES);
    bool bOn = true;
    float fUnits = 0;
    grid.GetRotSnap(bOn, fUnits);
    EXPECT_FALSE(bOn);
    EXPECT_EQ(fUnits, 15.0f);
    grid.GetScaleSnap(bOn, fUnits);
    EXPECT_FALSE(bOn);
    EXPECT_EQ(fUnits, 0.5f);
    // The step is not looked at here, because it is the density already checked above.
    grid.GetTransSnap(bOn, fUnits);
    EXPECT_FALSE(bOn);
    float fNear = 0;
    float fFar = 0;
    grid.GetClipPlanes(fNear, fFar);
    EXPECT_EQ(fNear, -100.0f);
    EXPECT_EQ(fFar, 100.0f);
    EXPECT_EQ(grid.GetUnitsScale(), 1.0f);
    EXPECT_EQ(grid.GetZoomThreshold(), 1.0f);
    EXPECT_TRUE(grid.IsRenderingEnabled());
    // Compound elements that are missing leave their fields alone.
    EXPECT_EQ(grid.GetGridColor().g, 0.2f);
    float fX = 0;
    float fY = 0;
    grid.GetMousePosition(fX, fY);
    EXPECT_EQ(fX, 1.0f);
    EXPECT_EQ(fY, 2.0f);
}

// Rectangle elements overwrite one another in reading order, and one that is present replaces the
// whole view, unlike an absent one.
TEST(ZelGridXml, RectanglesApplyInTurnAndTheGridDensityIsTakenAsStored)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    ASSERT_TRUE(xml.AddChild("Grid"));
    // Adds one element with the given children and steps back up, so consecutive calls create
    // siblings.
    auto rect = [&](const char* pName, const std::vector<std::pair<const char*, float>>& fields) {
        ASSERT_TRUE(xml.AddChild(pName));
        for (const auto& field : fields)
            xml.WriteFloat(field.first, field.second);
        xml.ToParent();
    };
    rect("m_cView", {{"min_x", 1}, {"min_y", 2}, {"min_z", 3}, {"max_x", 4}, {"max_y", 5}, {"max_z", 6}});
    // The last present rectangle decides; its missing children read as 0, and
    // "max_x" overrides "min_z".
    rect("m_cZoom", {{"min_x", -8}, {"min_z", 9}, {"max_y", 7}});
    // Density times spacing would be 6. The stored 11 has to win, so Read must not recompute the
    // line distance after loading the factors.
    xml.WriteFloat("m_fDensity", 2);
    xml.WriteInt("m_nSpacing", 3);
    xml.WriteFloat("m_fGridDensity", 11);
    ASSERT_TRUE(xml.AddChild("m_vecGridColor"));
    // The element exists but lacks y and z, so green and blue become 0 instead of keeping the
    // grid's colour.
    xml.WriteFloat("x", 0.5f);
    xml.ToParent();

    ZelGrid grid;
    ASSERT_TRUE(grid.Read(xml));
    // Left -8 and top 7 are given, bottom is absent, and the absent max_x puts 0 over the 9 from
    // min_z. The target's left edge follows the same rule: the absent max_z replaces the earlier
    // 6.
    EXPECT_EQ(grid.GetView(), ZelRect(-8, 0, 0, 7));
    EXPECT_EQ(grid.GetZoomTarget().left, 0.0f);
    EXPECT_EQ(grid.GetGridDensity(), 11.0f);
    EXPECT_EQ(grid.GetGridColor().r, 0.5f);
    EXPECT_EQ(grid.GetGridColor().g, 0.0f);
    EXPECT_EQ(grid.GetGridColor().b, 0.0f);
    EXPECT_EQ(grid.GetGridColor().a, 1.0f);
}

// New was never called, so there is no document to work on. The spacing of 7 shows that Read gives
// up before it starts resetting scalars; otherwise it would be 1.
TEST(ZelGridXml, AClosedDocumentIsRefused)
{
    ZelMasterXMLInterface xml;
    ZelGrid grid;
    grid.SetSpacing(7);
    EXPECT_FALSE(grid.Write(xml));
    EXPECT_FALSE(grid.Read(xml));
    EXPECT_EQ(grid.GetSpacing(), 7);
}
