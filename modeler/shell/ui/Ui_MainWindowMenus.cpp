// The menu tree of the main window's form: every action's object name,
// text, shortcut and check flag, and the order of the entries.
#include "shell/ui/Ui_MainWindow.h"

#include "shell/HelpLinks.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace
{
// Bit flags for uiFlags, joined with | and tested one by one in setupMenus. kChecked means
// something only beside kCheckable: the Branches row holds 1 | 2 = 3 and starts checked, while a
// row with 1 can be checked but starts unchecked.
enum : unsigned
{
    kCheckable = 1,
    kChecked = 2
};

// One row describes one action; setupMenus walks the table and turns each row into a QAction. The
// row order does not set the menu order, which comes from the Fill calls. A new action needs a
// member in Ui_MainWindowMenus, a row here and a place in a Fill list if it is to show in a menu.
struct SActionRow
{
    // A pointer to a data member, not to an action, so the table can be constant and exist before
    // any form does. Ui_MainWindow inherits these members, which lets setupMenus apply the pointer
    // to itself.
    QAction* Ui_MainWindowMenus::*pMember;
    const char* pName;
    // An ampersand marks the next letter as the menu mnemonic. Null makes setupMenus use the site
    // name instead; only the actionWeb_site row does so.
    const char* pText;
    // Null where the action has no shortcut.
    const char* pShortcut;
    // A combination of kCheckable and kChecked, or 0 for a plain command.
    unsigned uiFlags;
};

using U = Ui_MainWindowMenus;

// clang-format off
const SActionRow kActions[] = {
    {&U::actionNew, "actionNew", "&New", "Ctrl+N", 0},
    {&U::actionOpen, "actionOpen", "&Open...", "Ctrl+O", 0},
    {&U::actionShop_for_tree_models, "actionShop_for_tree_models", "Shop for tree models...", nullptr, 0},
    {&U::actionClose, "actionClose", "&Close", nullptr, 0},
    {&U::actionSave, "actionSave", "&Save", "Ctrl+S", 0},
    {&U::actionSaveIncremental, "actionSaveIncremental", "Sa&ve incremental", nullptr, 0},
    {&U::actionSaveAs, "actionSaveAs", "S&ave as...", "Ctrl+Shift+S", 0},
    {&U::actionSaveAsWithAssets, "actionSaveAsWithAssets", "Save as &with assets...", nullptr, 0},
    {&U::actionImport_material_asset, "actionImport_material_asset", "Import material asset...", nullptr, 0},
    {&U::actionImport_mesh_asset, "actionImport_mesh_asset", "Import mesh asset...", nullptr, 0},
    {&U::actionExport, "actionExport", "&Export mesh...", "Ctrl+E", 0},
    {&U::actionExportSelected, "actionExportSelected", "Ex&port selected as mesh...", nullptr, 0},
    {&U::actionExport_variations, "actionExport_variations", "Export &variations...", nullptr, 0},
    {&U::actionExport_growth_sequence, "actionExport_growth_sequence", "Export growth sequence...", nullptr, 0},
    {&U::actionExport_cages, "actionExport_cages", "Export cages...", nullptr, 0},
    {&U::actionSave_screenshot, "actionSave_screenshot", "Export &tree image...", "F10", 0},
    {&U::actionExport_image_sequence, "actionExport_image_sequence", "Export image sequence...", nullptr, 0},
    {&U::actionExport_material, "actionExport_material", "Export material...", nullptr, 0},
    {&U::actionRecentFiles, "actionRecentFiles", "&Recent files", nullptr, 0},

    {&U::actionUndo_selection, "actionUndo_selection", "U&ndo selection", "Alt+Z", 0},
    {&U::actionRedo_selection, "actionRedo_selection", "R&edo selection", "Alt+Y", 0},
    {&U::actionPreferences, "actionPreferences", "&Preferences...", nullptr, 0},

    {&U::actionLeaves, "actionLeaves", "&Leaves", nullptr, kCheckable},
    {&U::actionFronds, "actionFronds", "&Fronds", nullptr, kCheckable},
    {&U::actionBranches, "actionBranches", "&Branches", nullptr, kCheckable | kChecked},
    {&U::actionZones, "actionZones", "&Zones", nullptr, kCheckable},
    {&U::actionProxies, "actionProxies", "&Proxies", nullptr, kCheckable},
    {&U::actionBones, "actionBones", "&Bones", nullptr, kCheckable},
    {&U::actionNormals, "actionNormals", "&Normals", nullptr, kCheckable},
    {&U::actionFrame, "actionFrame", "&Frame", nullptr, kCheckable},
    {&U::actionHints, "actionHints", "&Hints", nullptr, kCheckable},
    {&U::actionCages, "actionCages", "Cages", nullptr, kCheckable},
    {&U::actionEdges, "actionEdges", "Edges", nullptr, kCheckable},
    {&U::actionOverlay, "actionOverlay", "Overlay", nullptr, kCheckable},
    {&U::actionLight, "actionLight", "Light", nullptr, kCheckable},
    {&U::actionAxis_indicator, "actionAxis_indicator", "Axis indicator", nullptr, kCheckable},
    {&U::actionHeight_indicator, "actionHeight_indicator", "Height indicator", nullptr, kCheckable},
    {&U::actionGround_shadow, "actionGround_shadow", "Ground", nullptr, kCheckable},
    {&U::actionGrid, "actionGrid", "Grid", nullptr, kCheckable},
    {&U::actionAlways, "actionAlways", "Always", nullptr, kCheckable},
    {&U::actionWhen_wind_is_on, "actionWhen_wind_is_on", "When wind is on", nullptr, kCheckable},
    {&U::actionNever, "actionNever", "Never", nullptr, kCheckable},

    {&U::actionGenerate_collision_primitives, "actionGenerate_collision_primitives", "&Generate collision primitives...", nullptr, 0},
    {&U::actionCompute_ambient_occlusion, "actionCompute_ambient_occlusion", "&Compute ambient occlusion...", "O", 0},
    {&U::actionClear_ambient_occlusion, "actionClear_ambient_occlusion", "C&lear ambient occlusion", nullptr, 0},
    {&U::actionGenerate_mesh_asset_from_selection, "actionGenerate_mesh_asset_from_selection", "C&reate mesh asset from selection...", nullptr, 0},
    {&U::actionCreate_collection_from_selection, "actionCreate_collection_from_selection", "Cr&eate collection from selection", nullptr, 0},
    {&U::actionArbitrary_scene_scale, "actionArbitrary_scene_scale", "&Arbitrary scene scale...", nullptr, 0},
    {&U::actionScene_unit_conversion, "actionScene_unit_conversion", "&Scene unit conversion...", nullptr, 0},
    {&U::actionWind_wizard, "actionWind_wizard", "Wind wizard...", nullptr, 0},
    {&U::actionGrowth_wizard, "actionGrowth_wizard", "Growth wizard...", nullptr, 0},
    {&U::actionRemove_unused_assets, "actionRemove_unused_assets", "Remove unused assets", nullptr, 0},
    {&U::actionReset_lightmap_scalars, "actionReset_lightmap_scalars", "Reset lightmap scalars", nullptr, 0},
    {&U::actionSwitch_to_Substances_where_possible, "actionSwitch_to_Substances_where_possible", "Switch to Substances where possible", nullptr, 0},

    {&U::actionCascade, "actionCascade", "&Cascade tree windows", nullptr, 0},
    {&U::actionTile, "actionTile", "&Tile tree windows", nullptr, 0},

    {&U::actionFollow_us_on_Twitter, "actionFollow_us_on_Twitter", "Follow us on Twitter", nullptr, 0},
    {&U::actionYouTube_channel, "actionYouTube_channel", "YouTube channel", nullptr, 0},
    {&U::actionFacebook, "actionFacebook", "Facebook", nullptr, 0},
    {&U::actionWeb_site, "actionWeb_site", nullptr, nullptr, 0},

    {&U::actionUser_manual, "actionUser_manual", "&User manual...", "F1", 0},
    {&U::actionVideo_tutorials, "actionVideo_tutorials", "Video tutorials...", nullptr, 0},
    {&U::actionAbout_Verdaxion_Modeler, "actionAbout_Verdaxion_Modeler", "&About Verdaxion Modeler...", nullptr, 0},
    {&U::actionCheck_for_updates, "actionCheck_for_updates", "&Check for updates...", nullptr, 0},
    {&U::actionShop_for_tree_models_2, "actionShop_for_tree_models_2", "&Shop for models...", nullptr, 0},
    {&U::actionSupport_for_Orvane_integration_issues, "actionSupport_for_Orvane_integration_issues", "Support for Orvane integration issues...", nullptr, 0},
    {&U::actionSupport_for_modeling_issues, "actionSupport_for_modeling_issues", "Support for modeling issues...", nullptr, 0},

    {&U::actionDefault, "actionDefault", "Light", nullptr, 0},
    {&U::actionDark, "actionDark", "Dark", nullptr, 0},
};
// clang-format on

QMenu* MakeMenu(QWidget* pParent, const char* pName, const QString& strTitle)
{
    // The parent owns the menu and deletes it, but being a child does not make it show up
    // anywhere. It appears only once addMenu or insertMenu puts it into a menu or the menu bar.
    auto* pMenu = new QMenu(strTitle, pParent);
    pMenu->setObjectName(QLatin1String(pName));
    return pMenu;
}

// Null entries are separators.
void Fill(QMenu* pMenu, std::initializer_list<QAction*> actions)
{
    // Entries are appended, so several calls on one menu continue where the last one stopped, and
    // submenus can be added between them. The menu does not take ownership of the actions.
    for (QAction* pAction : actions)
    {
        // An action pointer that is still unset looks the same as a wanted separator, so the
        // actions must be created before they are listed here.
        if (pAction == nullptr)
            pMenu->addSeparator();
        else
            pMenu->addAction(pAction);
    }
}
} // namespace

// Works in three steps: create the actions of the table, fill the menus, then place the menus on
// the bar. The form must already have made menuBar, menuFile, menuWindow and the actions it
// declares itself, such as actionExit, actionUndo and m_pwMenuResetLayout, because they are used
// here without a check.
void Ui_MainWindow::setupMenus(QMainWindow* pWindow)
{
    for (const SActionRow& row : kActions)
    {
        // The web-site entry reads as the site's domain name.
        const QString strText =
            row.pText != nullptr ? QObject::tr(row.pText) : QString::fromLatin1(CHelpLinks::kSiteName);
        // The window is the parent, so the actions live as long as it does, whichever menus show
        // them.
        auto* pAction = new QAction(strText, pWindow);
        pAction->setObjectName(QLatin1String(row.pName));
        // Rows without a shortcut skip this, as a QLatin1String of null would only give an empty
        // sequence.
        if (row.pShortcut != nullptr)
            pAction->setShortcut(QKeySequence(QLatin1String(row.pShortcut)));
        // Checkable is set first because the checked state counts only for a checkable action.
        // With flags 3 both tests are true, with 1 only this one, with 0 neither.
        pAction->setCheckable((row.uiFlags & kCheckable) != 0);
        pAction->setChecked((row.uiFlags & kChecked) != 0);
        // Stores the action in the member the row names; the first row sets actionNew. The Fill
        // calls below read these members, so the loop has to finish first.
        this->*row.pMember = pAction;
    }
    // Replaces the tool tip that Qt would otherwise derive from the action's text.
    actionOpen->setToolTip(QObject::tr("Open a new Verdaxion file"));
    // actionNormal is not in the table but comes from the form, and it has to be checkable already
    // for this mark to take hold. It is the entry of the Full screen menu that starts as the
    // current one.
    actionNormal->setChecked(true);

    // menuFile itself and actionExit come from the form; the other entries were created in the
    // loop above. The six nulls split the menu into seven groups.
    Fill(menuFile, {actionNew, actionOpen, actionShop_for_tree_models, actionClose, nullptr, actionSave,
                    actionSaveIncremental, actionSaveAs, actionSaveAsWithAssets, nullptr, actionImport_material_asset,
                    actionImport_mesh_asset, nullptr, actionExport, actionExportSelected, actionExport_variations,
                    actionExport_growth_sequence, actionExport_cages, nullptr, actionSave_screenshot,
                    actionExport_image_sequence, actionExport_material, nullptr, actionRecentFiles, nullptr,
                    actionExit});

    // The menus made here with menuBar as parent stay off the bar until the end of the function,
    // where their order is decided.
    menuEdit = MakeMenu(menuBar, "menuEdit", QObject::tr("&Edit"));
    // Undo and redo are the form's own actions, while the selection pair comes from the table.
    Fill(menuEdit, {actionUndo, actionRedo, nullptr, actionUndo_selection, actionRedo_selection, nullptr,
                    actionPreferences});

    // Filled with the template entries when the actions are wired.
    menuGeometry = MakeMenu(menuBar, "menuGeometry", QObject::tr("&Add Geometry"));

    menuView = MakeMenu(menuBar, "menuView", QObject::tr("&View"));
    // The nesting is View, Tree window, Fan. Each submenu has the menu that shows it as its
    // parent, so deleting the outer menu deletes the inner ones too.
    menuTree_window = MakeMenu(menuView, "menuTree_window", QObject::tr("Tree window"));
    menuFan = MakeMenu(menuTree_window, "menuFan", QObject::tr("Fan"));
    // The null at the end draws the separator above the Tree window submenu, which is appended
    // next.
    Fill(menuView, {actionLeaves, actionFronds, actionBranches, actionZones, actionProxies, nullptr, actionBones,
                    actionNormals, actionFrame, actionHints, actionCages, actionEdges, nullptr});
    menuView->addMenu(menuTree_window);
    Fill(menuTree_window, {actionOverlay, actionLight});
    // Added between two Fill calls so that Fan stands after Light and before Axis indicator.
    menuTree_window->addMenu(menuFan);
    Fill(menuTree_window, {actionAxis_indicator, actionHeight_indicator, actionGround_shadow, actionGrid});
    // All three start unchecked, since their rows carry kCheckable alone.
    Fill(menuFan, {actionAlways, actionWhen_wind_is_on, actionNever});

    menuTools = MakeMenu(menuBar, "menuTools", QObject::tr("&Tools"));
    Fill(menuTools, {actionGenerate_collision_primitives, nullptr, actionCompute_ambient_occlusion,
                     actionClear_ambient_occlusion, nullptr, actionGenerate_mesh_asset_from_selection,
                     actionCreate_collection_from_selection, nullptr, actionArbitrary_scene_scale,
                     actionScene_unit_conversion, nullptr, actionWind_wizard, actionGrowth_wizard, nullptr,
                     actionRemove_unused_assets, nullptr, actionReset_lightmap_scalars, nullptr,
                     actionSwitch_to_Substances_where_possible});

    // Layout and Assets are children of the form's Window menu, so that menu must exist by now.
    menuLayout = MakeMenu(menuWindow, "menuLayout", QObject::tr("Layout"));
    menuFull_screen = MakeMenu(menuLayout, "menuFull_screen", QObject::tr("Full screen"));
    menuAssets = MakeMenu(menuWindow, "menuAssets", QObject::tr("&Assets"));
    // The closing null separates the two window arrangements from the Full screen submenu below
    // them.
    Fill(menuLayout, {actionCascade, actionTile, nullptr});
    menuLayout->addMenu(menuFull_screen);
    // These three actions belong to the form, which shares them with its full-screen handling.
    Fill(menuFull_screen, {actionNormal, actionFullscreen_no_bars, actionFullscreen_2});
    Fill(menuAssets, {actionMaterials_2, actionMeshes_2, actionColor_Sets, actionDisplacements, actionMasks});
    // From here on the calls append to the Window menu in display order: Layout, a separator, two
    // docks, Assets, two more docks, a separator and the layout reset.
    menuWindow->addMenu(menuLayout);
    Fill(menuWindow, {nullptr, actionProperties, actionGeneration_Editor});
    menuWindow->addMenu(menuAssets);
    Fill(menuWindow, {actionOutput, actionTimeline, nullptr, m_pwMenuResetLayout});

    menuMedia = MakeMenu(menuBar, "menuMedia", QObject::tr("Media"));
    Fill(menuMedia, {actionFollow_us_on_Twitter, actionYouTube_channel, actionFacebook, actionWeb_site});
    // The title ends with a blank.
    menuHelp = MakeMenu(menuBar, "menuHelp", QObject::tr("&Help "));
    Fill(menuHelp, {actionUser_manual, actionVideo_tutorials, actionAbout_Verdaxion_Modeler, nullptr,
                    actionCheck_for_updates, nullptr, actionShop_for_tree_models_2, nullptr,
                    actionSupport_for_Orvane_integration_issues, actionSupport_for_modeling_issues});

    // Each menu is inserted directly before Window, so the loop order is kept: Edit, Add Geometry,
    // View, Tools, then Window. Window must already be on the bar, because Qt appends the menu
    // when it does not find the entry to insert before.
    for (QMenu* pMenu : {menuEdit, menuGeometry, menuView, menuTools})
        menuBar->insertMenu(menuWindow->menuAction(), pMenu);
    // Media and Help are appended, which puts them after Window and whatever else the bar already
    // holds.
    menuBar->addMenu(menuMedia);
    menuBar->addMenu(menuHelp);
}
