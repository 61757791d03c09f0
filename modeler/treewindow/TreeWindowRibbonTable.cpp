/*
 * Supplies the ribbon's fixed content as two constant lists: the buttons with their texts, icons,
 * tooltips and slot signatures, and the group titles. The two are tied together by the group name
 * in each row, which has to match a title in the second list. Both lists are created on first use
 * and shared by later callers, so the table describes the initial look of the buttons and does not
 * follow changes made to them at run time.
 */
#include "treewindow/TreeWindowRibbonTable.h"

namespace TreeWindowRibbonTable
{
// The rows stand in the order of the Button enumerators, from kRender to kCompress. Keep both
// orders in step when adding a button, so that a row can be found by its enumerator as well as by
// its m_eButton. The text does not identify a button: "Target" appears in both the View and the
// Focus group.
const std::vector<ButtonRow>& Rows()
{
    // The last two values of each row are flat and checkable. Only the edit mode and Fast Edit
    // buttons are checkable, and only the tool, window and collapse buttons are not flat. The slot
    // strings are signatures spelled with their parameter types, so renaming a window slot or
    // changing its arguments means editing the string here too; the compiler does not compare
    // them. Line breaks inside the tooltips are written by hand.
    static const std::vector<ButtonRow> s_rows = {
        {kRender, "View", "Render", "render_icon.png",
         "Specify the style in which the scene is rendered.\n\nHot key: R (toggles between last two rendering modes), "
         "more keys listed in the menu",
         "SlotNewRenderModeMenu()", true, false},
        {kShow, "View", "Show", "show_icon.png", "Control which geometry types are shown in the viewport.",
         "SlotNewShowMenu()", true, false},
        {kZoom, "View", "Zoom", "zoom_icon.png",
         "Zoom the camera view to show the selection.  If nothing is selected, zoom out far enough to show the whole "
         "model.\n\nHot key: Z (A forces zoom all, S forces zoom selected)",
         "SlotZoomSmart()", true, false},
        {kTarget, "View", "Target", "view_target_icon.png",
         "Click this button and then click any spot on the model to set the view's\npivot point on that part of the "
         "model.  The camera will zoom to and pivot around\nthe selected point.\n\nHot key: N\n('double-clicking' "
         "anywhere on the model is a shortcut for this action)",
         "SlotNavigationFocus()", true, false},
        {kEditMode, "Edit", kEditModeGenerators, "edit_mode_icon.png",
         "Toggle between editing generators and nodes.  Nodes are individual parts of the tree (like a leaf\nor a "
         "branch).  Generators are groups of nodes that represent a section of the model. Most editing\nshould be "
         "done on the generators to efficiently control large portions of the model.  Switch to editing\nnodes to "
         "fine tune the model before exporting.\n\nHot key: Tab",
         "SlotAllowNodeEditing()", true, true},
        {kAdd, "Edit", "Add", "add_icon.png",
         "Add geometry to the model based on a set of predefined templates.  Once a template has been added,\nselect "
         "any of the new generators to edit the model.",
         "SlotAddGeometry()", true, false},
        {kAo, "Edit", "AO", "ao_icon.png",
         "Compute ambient occlusion on the model. Once computed, ambient occlusion settings can be edited\non each "
         "generator.  Recomputing the tree will clear AO values.  You can force AO to be computed\neach time the "
         "model is saved via 'Edit->Preferences'.\n\nHot key: O",
         "SlotAO()", true, false},
        {kFocus, "Focus", "Target", "focus_icon.png",
         "Click this button and then click any spot on the model to restrict computing\nand rendering to the "
         "selected node's ancestors and descendants. Use this\nfeature to significantly improve interaction with the "
         "model.\n\nHot key: F\n('Alt+double-clicking' anywhere on the model is a shortcut for this action)",
         "SlotComputeFocus()", true, false},
        {kClearFocus, "Focus", "Clear", "clear_focus_icon.png",
         "Shows the entire model, ending compute focus.\n\nHot key: Ctrl+F", "SlotEndComputeFocus()", true, false},
        {kForces, "Scene", "Forces", "forces_icon.png",
         "Access force functions.  Forces are modeling tools that manipulate growth in world-space.  Examples\nof "
         "their use include gravity (downward direction forces) and growing geometry around 3d\ngeometry (mesh "
         "forces)\n\nHot key: 6 (toggles forces in the viewport)",
         "SlotNewForcesMenu()", true, false},
        {kCollision, "Scene", "Collision", "collision_icon.png",
         "Access collision object functions.  Collision objects are simple geometric primitives\nthat can be "
         "accessed via the SDK to assist with collision at run-time.\n\nHot key: 7 (toggles collision objects in the "
         "viewport)",
         "SlotNewCollisionObjectsMenu()", true, false},
        {kWind, "Scene", "Wind", "wind_icon.png",
         "Access high level wind functions.  Wind is controlled by a combination of properties in the\nmodel "
         "(typically in the 'Wind' group) and properties of the fan object.\n\nHot key: 8 (toggles wind)",
         "SlotNewWindMenu()", true, false},
        {kFastEdit, "Misc", "Fast Edit", "focus_icon.png",
         "Enable this option to speed up computation time during edits.", "SlotFastEdit(bool)", true, true},
        {kTool, "Misc", "Tool", "selection_only.png", "Select which tool is used for selected scene objects.",
         "SlotTransformMenu()", false, false},
        {kWindow, "Misc", "Window", "tree_window_properties.png",
         "Window display options: indicators, ground, grid, fan and property dialogs.", "SlotWindowMenu()", false,
         false},
        {kCompress, "Misc", "", nullptr, "Collapse or expand the toolbar.", "SlotCompress()", false, false},
    };
    // The reference stays valid for the rest of the program, and so do the text pointers in the
    // rows, which refer to string literals.
    return s_rows;
}

// Gives the titles in their own list so that the group order is explicit and need not be derived
// from the rows.
const std::vector<const char*>& Groups()
{
    // These must be spelled exactly as in the rows. Compare them by content, not by pointer: equal
    // string literals are not guaranteed to share an address.
    static const std::vector<const char*> s_groups = {"View", "Edit", "Focus", "Scene", "Misc"};
    return s_groups;
}
} // namespace TreeWindowRibbonTable
