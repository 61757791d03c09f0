/*
 * Holds the pointers to the menus and actions that the main window's form fills in when it is set
 * up. The class has no code of its own: Ui_MainWindow derives from it, and setupMenus there
 * creates the objects and stores them here. Until that call every pointer is null. The objects
 * belong to their Qt parents, the window for the actions and a menu or the menu bar for the menus,
 * so nothing is deleted through these members. The action table in the source file reaches the
 * actions by pointer to member, so renaming or removing one means changing its row as well.
 */
#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The menus of the main window's form and the actions that only they hold.
// The form (Ui_MainWindow) makes the actions it shares with the docks and
// full-screen handling, then builds this part with setupMenus.
class Ui_MainWindowMenus
{
public:
    // The File and Window menus are missing from this list because the form declares them itself.
    QMenu* menuEdit = nullptr;
    // Left empty by setupMenus, unlike the other menus here.
    QMenu* menuGeometry = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuTree_window = nullptr;
    // Shown inside menuTree_window, which in turn sits in menuView.
    QMenu* menuFan = nullptr;
    QMenu* menuTools = nullptr;
    // Shown in the form's Window menu, as is menuAssets; menuFull_screen is nested in this one.
    QMenu* menuLayout = nullptr;
    QMenu* menuFull_screen = nullptr;
    QMenu* menuAssets = nullptr;
    QMenu* menuMedia = nullptr;
    QMenu* menuHelp = nullptr;

    // File
    QAction* actionNew = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionShop_for_tree_models = nullptr;
    QAction* actionClose = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSaveIncremental = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionSaveAsWithAssets = nullptr;
    QAction* actionImport_material_asset = nullptr;
    QAction* actionImport_mesh_asset = nullptr;
    QAction* actionExport = nullptr;
    QAction* actionExportSelected = nullptr;
    QAction* actionExport_variations = nullptr;
    QAction* actionExport_growth_sequence = nullptr;
    QAction* actionExport_cages = nullptr;
    QAction* actionSave_screenshot = nullptr;
    QAction* actionExport_image_sequence = nullptr;
    QAction* actionExport_material = nullptr;
    // A plain entry of the File menu; setupMenus attaches no submenu to it.
    QAction* actionRecentFiles = nullptr;
    // Edit
    QAction* actionUndo_selection = nullptr;
    QAction* actionRedo_selection = nullptr;
    QAction* actionPreferences = nullptr;
    // View
    QAction* actionLeaves = nullptr;
    QAction* actionFronds = nullptr;
    // The only action of the table that starts checked.
    QAction* actionBranches = nullptr;
    QAction* actionZones = nullptr;
    QAction* actionProxies = nullptr;
    QAction* actionBones = nullptr;
    QAction* actionNormals = nullptr;
    QAction* actionFrame = nullptr;
    QAction* actionHints = nullptr;
    QAction* actionCages = nullptr;
    QAction* actionEdges = nullptr;
    QAction* actionOverlay = nullptr;
    // An entry of the Tree window menu; actionDefault below has the same caption but is a
    // different action.
    QAction* actionLight = nullptr;
    QAction* actionAxis_indicator = nullptr;
    QAction* actionHeight_indicator = nullptr;
    QAction* actionGround_shadow = nullptr;
    QAction* actionGrid = nullptr;
    QAction* actionAlways = nullptr;
    QAction* actionWhen_wind_is_on = nullptr;
    QAction* actionNever = nullptr;
    // Tools
    QAction* actionGenerate_collision_primitives = nullptr;
    QAction* actionCompute_ambient_occlusion = nullptr;
    QAction* actionClear_ambient_occlusion = nullptr;
    QAction* actionGenerate_mesh_asset_from_selection = nullptr;
    QAction* actionCreate_collection_from_selection = nullptr;
    QAction* actionArbitrary_scene_scale = nullptr;
    QAction* actionScene_unit_conversion = nullptr;
    QAction* actionWind_wizard = nullptr;
    QAction* actionGrowth_wizard = nullptr;
    QAction* actionRemove_unused_assets = nullptr;
    QAction* actionReset_lightmap_scalars = nullptr;
    QAction* actionSwitch_to_Substances_where_possible = nullptr;
    // Window
    QAction* actionCascade = nullptr;
    QAction* actionTile = nullptr;
    // Media
    QAction* actionFollow_us_on_Twitter = nullptr;
    QAction* actionYouTube_channel = nullptr;
    QAction* actionFacebook = nullptr;
    // Its caption is the site name from CHelpLinks, not a text in the table.
    QAction* actionWeb_site = nullptr;
    // Help
    QAction* actionUser_manual = nullptr;
    QAction* actionVideo_tutorials = nullptr;
    QAction* actionAbout_Verdaxion_Modeler = nullptr;
    QAction* actionCheck_for_updates = nullptr;
    // A separate action from actionShop_for_tree_models, since the Help menu words the entry
    // differently from the File menu.
    QAction* actionShop_for_tree_models_2 = nullptr;
    QAction* actionSupport_for_Orvane_integration_issues = nullptr;
    QAction* actionSupport_for_modeling_issues = nullptr;
    // The two themes; in no menu.
    QAction* actionDefault = nullptr;
    QAction* actionDark = nullptr;
};
