/*
 * Pins the tree window's property table and the rules built around it: clipping, viewport reset,
 * background colour and image, and the text commands. The table is indexed by the slot constants,
 * and the reset values are compared with the defaults it holds, so the two have to change
 * together. The path and command rules work on strings alone; no image file is opened.
 */
#include "treewindow/TreeWindowCommands.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowRules.h"

#include "ZelPropertyType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace TreeWindowRules;

TEST(TreeWindowPropertyTable, RowsCountsAndFixedDefaults)
{
    const auto& table = GetTreeWindowPropertyTable();
    // The totals here and below catch a row that is added, dropped or given other flags by
    // accident; a deliberate change to the table has to update them.
    ASSERT_EQ(table.size(), 101u);
    int nHidden = 0;
    int nHelp = 0;
    int nActions = 0;
    int nReadOnly = 0;
    for (const TreeWindowPropertySpec& spec : table)
    {
        nHidden += spec.m_bHidden ? 1 : 0;
        // The help text is read without a null check, so a row without help needs an empty string
        // and not a null pointer.
        nHelp += spec.m_pHelp[0] != '\0' ? 1 : 0;
        nActions += spec.m_bAction ? 1 : 0;
        nReadOnly += spec.m_bReadOnly ? 1 : 0;
    }
    EXPECT_EQ(nHidden, 46);
    EXPECT_EQ(nHelp, 51);
    EXPECT_EQ(nActions, 2);
    EXPECT_EQ(nReadOnly, 5);

    // Rows the other rules lean on: first, last, the two actions and a few
    // whose slots the update steps read.
    struct Row
    {
        int nSlot;
        const char* pPath;
        uint32_t uiType;
        double dDefault;
    };
    const Row rows[] = {
        {kTwUseShaders, "General Rendering:Use shaders", ZEL_TYPE_BOOLEAN, 1.0},
        {kTwSelectionStyle, "General Rendering:Tree selection style", ZEL_TYPE_INTEGER, 1.0},
        {kTwManualFarClip, "Frustum:Manual far clipping plane", ZEL_TYPE_REAL, 100.0},
        {kTwUpdateClipNow, "Frustum:Update automatic planes now", ZEL_TYPE_BOOLEAN, 0.0},
        {kTwBackgroundColor, "Viewport:Background color", ZEL_TYPE_COLOR, 4287528559.0},
        {kTwGridSpacing, "Viewport:Grid spacing", ZEL_TYPE_INTEGER, 10.0},
        {kTwResetViewport, "Viewport:Reset to defaults", ZEL_TYPE_BOOLEAN, 0.0},
        {kTwHoverObject, "Hover:Object", ZEL_TYPE_DISPLAY_OBJECT, 0.0},
        {kTwAssistSeed, "Screenshot Assist:Seed", ZEL_TYPE_INTEGER, 42.0},
        {kTwUserConstant2W, "User Shader Constant 2:W", ZEL_TYPE_REAL, 0.0},
    };
    for (const Row& row : rows)
    {
        // The slot constant is the row's index, so a row inserted without its constant shifts the
        // later rows and shows up here as a wrong path.
        const TreeWindowPropertySpec& spec = table[static_cast<size_t>(row.nSlot)];
        EXPECT_STREQ(spec.m_pPath, row.pPath);
        EXPECT_EQ(spec.m_uiType, row.uiType) << row.pPath;
        // Exact comparison works because a double holds each of these values without rounding,
        // even the 32-bit colour 4287528559, which a float could not.
        EXPECT_EQ(spec.m_dDefault, row.dDefault) << row.pPath;
    }
    // Option values other than positions.
    const auto& style = table[kTwSelectionStyle].m_vOptions;
    // The third option stores 4 although its position is 2, so code must save the option's value
    // and not its index.
    ASSERT_EQ(style.size(), 3u);
    EXPECT_EQ(style[2].first, "Box");
    EXPECT_EQ(style[2].second, 4);
}

TEST(TreeWindowRules, ClippingFloorAndEditabilityFollowTheAutomaticSwitch)
{
    EXPECT_FLOAT_EQ(ManualFarMinimum(), 0.1001f);
    // The same floor is kept in the function and in the table row; both are checked so that they
    // cannot drift apart.
    const auto& far = GetTreeWindowPropertyTable()[kTwManualFarClip];
    EXPECT_FLOAT_EQ(static_cast<float>(far.m_dMinimum), 0.1001f);

    // The automatic planes and the manual ones are never editable together: the switch opens the
    // update action and the scales, or else the manual planes.
    const ClipEditability automatic = ClipEditabilityFor(true);
    EXPECT_TRUE(automatic.m_bUpdateNow && automatic.m_bScales);
    EXPECT_FALSE(automatic.m_bManualPlanes);
    const ClipEditability manual = ClipEditabilityFor(false);
    EXPECT_FALSE(manual.m_bUpdateNow || manual.m_bScales);
    EXPECT_TRUE(manual.m_bManualPlanes);
}

TEST(TreeWindowRules, ViewportResetSetsTheSixteenConstructionDefaults)
{
    const auto& values = ViewportResetValues();
    ASSERT_EQ(values.size(), 16u);
    const auto& table = GetTreeWindowPropertyTable();
    // Each value is compared with the table's default for its slot, so changing a default in one
    // place alone fails and names the property.
    for (const ResetValue& value : values)
        EXPECT_EQ(value.m_dValue, table[static_cast<size_t>(value.m_nSlot)].m_dDefault)
            << table[static_cast<size_t>(value.m_nSlot)].m_pPath;
    // Neither the layout nor the image are reset.
    for (const ResetValue& value : values)
    {
        EXPECT_NE(value.m_nSlot, kTwLayout);
        EXPECT_NE(value.m_nSlot, kTwBackgroundImage);
        EXPECT_NE(value.m_nSlot, kTwBackgroundImageStyle);
    }
    EXPECT_EQ(DefaultLabelColor(), 0x59FFFFFFu);
}

TEST(TreeWindowRules, BackgroundColourFollowsRenderModeAndSimulation)
{
    using Bytes = std::array<uint8_t, 4>;
    struct Case
    {
        uint32_t uiColor;
        int nMode;
        bool bSimulating;
        Bytes expected;
    };
    // The lowest byte of the colour is red and the highest alpha: the default is 0xFF8E7E6F,
    // giving 111, 126, 142, 255. A simulation brightens by 1.2 and drops the fraction, so 111
    // becomes 133.2 and then 133. Modes 1, 6 and 7 have fixed colours, and the mode 7 row shows
    // that a simulation leaves its colour as it is.
    const Case cases[] = {
        {kDefaultBackgroundColor, 0, false, {111, 126, 142, 255}},
        {kDefaultBackgroundColor, 6, false, {0, 255, 0, 255}},
        {kDefaultBackgroundColor, 1, false, {127, 127, 255, 255}},
        {kDefaultBackgroundColor, 7, true, {127, 127, 255, 255}},
        {kDefaultBackgroundColor, 0, true, {133, 151, 170, 255}},
        // 212 stays below 255, 213 reaches it; alpha is never brightened.
        {0x80FFD5D4u, 0, true, {254, 255, 255, 128}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundColorBytes(c.uiColor, c.nMode, c.bSimulating), c.expected) << c.nMode;
}

TEST(TreeWindowRules, GradientFileNameAndPreference)
{
    const std::string strApp = "/opt/v/bin";
    // The parent step stays in the path as written, so comparisons with a stored path must use the
    // same unresolved form.
    const std::string strGradient = "/opt/v/bin/../app_data/background_gradient.png";
    EXPECT_EQ(GradientPath(strApp), strGradient);
    // The match is on the whole file name after the last slash of either kind, with case
    // respected. The folder is ignored, so a path saved on another system still finds the local
    // gradient, while another capitalisation or an extra leading letter leaves the path alone.
    EXPECT_EQ(BackgroundImagePath("D:\\other\\place\\background_gradient.png", strApp), strGradient);
    EXPECT_EQ(BackgroundImagePath("/home/u/background_gradient.png", strApp), strGradient);
    EXPECT_EQ(BackgroundImagePath("background_gradient.png", strApp), strGradient);
    EXPECT_EQ(BackgroundImagePath("/home/u/Background_Gradient.png", strApp), "/home/u/Background_Gradient.png");
    EXPECT_EQ(BackgroundImagePath("/home/u/xbackground_gradient.png", strApp), "/home/u/xbackground_gradient.png");
    EXPECT_EQ(BackgroundImagePath("", strApp), "");

    // Preference on: a user's image stays, an empty one gets the stretched gradient.
    GradientChoice kept = ApplyGradientPreference("/home/u/sky.png", true, strApp);
    // A false set flag means that the current image is to be left alone; it differs from setting
    // an empty image, which removes the gradient further down.
    EXPECT_FALSE(kept.m_bSetImage);
    GradientChoice installed = ApplyGradientPreference("", true, strApp);
    EXPECT_TRUE(installed.m_bSetImage && installed.m_bStretch);
    EXPECT_EQ(installed.m_strImage, strGradient);
    // A gradient from another installation becomes this one's.
    GradientChoice moved = ApplyGradientPreference("/old/app_data/background_gradient.png", true, strApp);
    EXPECT_EQ(moved.m_strImage, strGradient);
    // Preference off: the gradient goes, a user's image stays.
    GradientChoice dropped = ApplyGradientPreference(strGradient, false, strApp);
    EXPECT_TRUE(dropped.m_bSetImage);
    EXPECT_FALSE(dropped.m_bStretch);
    EXPECT_EQ(dropped.m_strImage, "");
    EXPECT_FALSE(ApplyGradientPreference("/home/u/sky.png", false, strApp).m_bSetImage);

    EXPECT_EQ(WithForwardSlashes("C:\\trees\\sky.png"), "C:/trees/sky.png");
    // The mask 0x1E0 is 32 + 64 + 128 + 256: those four bits pass through and the others are
    // cleared.
    EXPECT_EQ(MaskRestoreExtras(0xFFFFFFFFu), 0x1E0u);
    EXPECT_EQ(MaskRestoreExtras(32u), 32u);
}

TEST(TreeWindowCommands, NamesParsingAndMessages)
{
    using namespace TreeWindowCommands;
    const std::vector<std::string> expected = {"SetCameraByName (string)", "SetCameraByPointer (unsigned int)",
                                               "Perspective",            "XY plane",
                                               "XZ plane",               "YZ plane",
                                               "Zoom all",               "Zoom selected"};
    EXPECT_EQ(GetCommandList(), expected);
    // The addresses are compared: the list is one lasting object, not a copy built for each call.
    EXPECT_EQ(&GetCommandList(), &GetCommandList());
    EXPECT_EQ(Parse("Zoom all"), kZoomAll);
    // Names must match exactly, case included. The listed form with its argument type is for
    // display and is not itself a command.
    EXPECT_EQ(Parse("zoom all"), kUnknown);
    EXPECT_EQ(Parse("SetCameraByName (string)"), kUnknown);
    EXPECT_EQ(Parse("YZ plane"), kYZPlane);
    EXPECT_EQ(ProjectionTypeOf(kXZPlane), 2);
    // A command that is not a projection gives -1, which callers must test for before using the
    // result as a type.
    EXPECT_EQ(ProjectionTypeOf(kZoomAll), -1);
    EXPECT_EQ(NotRecognizedMessage("zoom all"), "Command not recognized ('zoom all').\n");
    // The message uses the bare name, without the argument type shown in the list, and ends with
    // its own line break.
    EXPECT_EQ(ArgumentCountMessage(kSetCameraByName, 0), "SetCameraByName expects one argument (0 were passed in).\n");
    EXPECT_EQ(ArgumentCountMessage(kSetCameraByPointer, 3),
              "SetCameraByPointer expects one argument (3 were passed in).\n");
}
