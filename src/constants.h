// The editor's fixed numbers: windows, menus, gadgets, images, colours and the
// layout of every window. Other modules address windows and gadgets by these numbers, so they are
// named here once and nowhere else. Event codes, key codes, mouse buttons and gadget flags are the
// toolkit's (toolkit/window.h, toolkit/gadget.h, gfx/input.h); object ids and sizes of the model
// are in src/map_model.h.
#pragma once

// ---------------------------------------------------------------------------------------------
// Windows and menus
// ---------------------------------------------------------------------------------------------

#define WINDOW_MAIN         0 // the editor's main window
#define WINDOW_ABOUT        1 // borderless About picture, exists only while shown
#define WINDOW_GAME_OPTIONS 2 // Game Options dialog, exists only while shown

#define MENU_MAIN 0 // the main window's menu bar

// Menu item ids (the value that a menu event carries as its source)
#define MENU_ITEM_LOAD         0
#define MENU_ITEM_SAVE_AS      1
#define MENU_ITEM_QUIT         2
#define MENU_ITEM_NEW          3
#define MENU_ITEM_EXPORT       4
#define MENU_ITEM_RESIZE       5
#define MENU_ITEM_ABOUT        6
#define MENU_ITEM_HELP         7
#define MENU_ITEM_GAME_OPTIONS 8
// Undo, redo and zoom (numbered apart from the File and Game items, which grow in parallel)
#define MENU_ITEM_UNDO        20
#define MENU_ITEM_REDO        21
#define MENU_ITEM_ZOOM_IN     22
#define MENU_ITEM_ZOOM_OUT    23
#define MENU_ITEM_PLAY        30 // Game > Play (F9)
#define MENU_ITEM_PLAY_HERE   31 // Game > Play from here (Shift+F9)
#define MENU_ITEM_CHECK_LEVEL 32 // Game > Check level

// Window flags
#define WINDOW_FLAGS_MAIN   0x00CA0001 // caption, system menu, minimise box, centred
#define WINDOW_FLAGS_ABOUT  0x80000001 // pop-up (borderless), centred
#define WINDOW_FLAGS_DIALOG 0x00C80001 // caption with system menu (close box), centred

// ---------------------------------------------------------------------------------------------
// Images and sprites
// ---------------------------------------------------------------------------------------------

#define IMAGE_ICON_FIRST 0 // images and sprites 0..28: object icons, number = object id
#define IMAGE_ICON_LAST  28
#define IMAGE_ABOUT      29 // the About picture (512 x 256)

// ---------------------------------------------------------------------------------------------
// Main window layout (client pixels)
// ---------------------------------------------------------------------------------------------

#define MAIN_CLIENT_W 850 // client area below the menu bar: the view, the column beside it
#define MAIN_CLIENT_H 500 // and the status line under both

#define SCREEN_X 0 // the map view's windowed screen
#define SCREEN_Y 0
#define SCREEN_W 640
#define SCREEN_H 480

#define TILE_SIZE 16 // one map cell on screen at the closest zoom (the sprites' size)
#define VIEW_COLS 40 // cells across the map view at that zoom
#define VIEW_ROWS 30 // cells down the map view at that zoom

#define CELL_PX_MIN 2 // the farthest zoom: pixels a cell; each zoom step halves or doubles it

#define CURSOR_COLOUR       0xFF0000 // pure blue, red in the low byte
#define RECT_PREVIEW_COLOUR 0x00FFFF // yellow outline of a rectangle being dragged
#define SCREEN_CLEAR_COLOUR 0x000000

// Gadget numbers of the main window
#define GADGET_PALETTE_FIRST 0 // palette buttons 0..28, number = object id
#define GADGET_PALETTE_LAST  28
#define GADGET_PALETTE       29 // tabbed palette panel
#define GADGET_LABEL_X       30 // "X: " + cell column under the pointer
#define GADGET_LABEL_Y       31 // "Y: " + cell row under the pointer
#define GADGET_PROPERTIES    32 // frame "Properties"
#define GADGET_LONG1_TEXT    33 // caption of the first value
#define GADGET_LONG1_FIELD   34 // first value, digits only
#define GADGET_LONG2_TEXT    35 // caption of the second value
#define GADGET_LONG2_FIELD   36 // second value, digits only
#define GADGET_STRING_TEXT   37 // caption of the cell text
#define GADGET_STRING_FIELD  38 // cell text
#define GADGET_ABOUT_PICTURE 39 // image gadget of the About window
#define GADGET_STATUS        77 // status line under the view: the cell under the pointer

// A gadget's rectangle inside its window or panel tab
struct LayoutRect {
    int x, y, w, h;
};

constexpr LayoutRect LAYOUT_LABEL_X = {640, 464, 105, 17};
constexpr LayoutRect LAYOUT_LABEL_Y = {745, 464, 105, 17};
constexpr LayoutRect LAYOUT_PROPERTIES = {645, 305, 200, 155};
constexpr LayoutRect LAYOUT_LONG1_TEXT = {650, 325, 190, 18};
constexpr LayoutRect LAYOUT_LONG1_FIELD = {650, 345, 190, 20};
constexpr LayoutRect LAYOUT_LONG2_TEXT = {650, 370, 190, 18};
constexpr LayoutRect LAYOUT_LONG2_FIELD = {650, 390, 190, 20};
constexpr LayoutRect LAYOUT_STRING_TEXT = {650, 415, 190, 18};
constexpr LayoutRect LAYOUT_STRING_FIELD = {650, 435, 190, 20};
constexpr LayoutRect LAYOUT_PALETTE = {640, 0, 210, 300};
constexpr LayoutRect LAYOUT_STATUS = {0, 480, 850, 20};

// Palette buttons inside a tab: rows of ten from (5, 5), 20 pixels apart
#define PALETTE_BUTTON_SIZE 20
#define PALETTE_START       5   // x and y of the first button of a tab
#define PALETTE_STEP        20  // distance between neighbouring buttons
#define PALETTE_WRAP_X      200 // a next x beyond this starts a new row

// ---------------------------------------------------------------------------------------------
// About window
// ---------------------------------------------------------------------------------------------

constexpr LayoutRect LAYOUT_ABOUT = {0, 0, 512, 256}; // window (centred) and picture

// ---------------------------------------------------------------------------------------------
// Size prompts of New and Resize
// ---------------------------------------------------------------------------------------------

#define SIZE_PROMPT_DEFAULT "100" // default answer of both size prompts

// ---------------------------------------------------------------------------------------------
// Game Options dialog (window 2, inner size 300 x 430)
// ---------------------------------------------------------------------------------------------

#define GAME_OPTIONS_W 300
#define GAME_OPTIONS_H 430

#define GO_SAVE           40 // push button "Save"
#define GO_CANCEL         41 // push button "Cancle"
#define GO_TITLE          42 // string: game title
#define GO_TITLE_TEXT     43
#define GO_KILL_ALL       45 // check box "kill all creatures"
#define GO_LIFE_CHECK     46 // check box "life ** sec"
#define GO_LIFE_FIELD     47 // numeric string, default "60"
#define GO_KILL_CHECK     48 // check box "kill ** creatures"
#define GO_KILL_FIELD     49 // numeric string, default "30"
#define GO_TREASURE_CHECK 50 // check box "pick ** treasure chest"
#define GO_TREASURE_FIELD 51 // numeric string, default "5"
#define GO_ICON           52 // string: icon path
#define GO_ICON_BROWSE    53 // push button "..."
#define GO_ICON_TEXT      54
#define GO_BLOOD          55 // check box "Blood"
#define GO_LOW_POLYGON    56 // check box "use low polygon"
#define GO_SHADER         57 // combo box of the shader list
#define GO_SHADER_TEXT    58
#define GO_CHEATS         59 // check box "Cheats"
#define GO_REACH_END      60 // check box "walk to End"
#define GO_CREDITS        61 // check box "Show MVTC Credits"
#define GO_MUSIC          62 // string: music path
#define GO_MUSIC_TEXT     63
#define GO_MUSIC_BROWSE   64 // push button "..."
#define GO_PANEL          65 // tabbed panel "Settings", "win options", "MSGs"
#define GO_START_MSG_TEXT 66
#define GO_START_MSG      67 // string: start message
#define GO_LOSE_MSG_TEXT  68
#define GO_LOSE_MSG       69 // string: lose message
#define GO_WIN_MSG_TEXT   70
#define GO_WIN_MSG        71 // string: win message
#define GO_SPECIAL_WINDOW 72 // check box "use spezial window"
#define GO_USE_MENU       73 // check box "use menu"
#define GO_LOGO           74 // string: logo path
#define GO_LOGO_BROWSE    75 // push button "..."
#define GO_LOGO_TEXT      76

// Dialog result kept by the loop
#define GO_RESULT_OPEN   0
#define GO_RESULT_CANCEL 1
#define GO_RESULT_SAVE   2

// Window area
constexpr LayoutRect LAYOUT_GO_SAVE = {220, 405, 70, 20};
constexpr LayoutRect LAYOUT_GO_CANCEL = {10, 405, 70, 20};
constexpr LayoutRect LAYOUT_GO_PANEL = {0, 0, 300, 400};
// Tab "Settings"
constexpr LayoutRect LAYOUT_GO_TITLE = {10, 30, 270, 20};
constexpr LayoutRect LAYOUT_GO_TITLE_TEXT = {10, 10, 270, 20};
constexpr LayoutRect LAYOUT_GO_ICON = {10, 80, 230, 20};
constexpr LayoutRect LAYOUT_GO_ICON_BROWSE = {250, 80, 40, 20};
constexpr LayoutRect LAYOUT_GO_ICON_TEXT = {10, 60, 230, 20};
constexpr LayoutRect LAYOUT_GO_BLOOD = {10, 150, 100, 20};
constexpr LayoutRect LAYOUT_GO_LOW_POLYGON = {10, 170, 100, 20};
constexpr LayoutRect LAYOUT_GO_SHADER = {130, 190, 150, 20};
constexpr LayoutRect LAYOUT_GO_SHADER_TEXT = {130, 170, 150, 20};
constexpr LayoutRect LAYOUT_GO_CHEATS = {10, 190, 100, 20};
constexpr LayoutRect LAYOUT_GO_CREDITS = {130, 150, 150, 20};
constexpr LayoutRect LAYOUT_GO_MUSIC = {10, 120, 230, 20};
constexpr LayoutRect LAYOUT_GO_MUSIC_TEXT = {10, 100, 230, 20};
constexpr LayoutRect LAYOUT_GO_MUSIC_BROWSE = {250, 120, 40, 20};
constexpr LayoutRect LAYOUT_GO_SPECIAL_WINDOW = {10, 210, 150, 20};
constexpr LayoutRect LAYOUT_GO_USE_MENU = {10, 230, 100, 20};
constexpr LayoutRect LAYOUT_GO_LOGO = {10, 270, 230, 20};
constexpr LayoutRect LAYOUT_GO_LOGO_BROWSE = {250, 270, 40, 20};
constexpr LayoutRect LAYOUT_GO_LOGO_TEXT = {10, 250, 230, 20};
// Tab "win options"
constexpr LayoutRect LAYOUT_GO_KILL_ALL = {20, 10, 130, 20};
constexpr LayoutRect LAYOUT_GO_LIFE_CHECK = {20, 100, 130, 20};
constexpr LayoutRect LAYOUT_GO_LIFE_FIELD = {20, 120, 130, 20};
constexpr LayoutRect LAYOUT_GO_KILL_CHECK = {20, 40, 130, 20};
constexpr LayoutRect LAYOUT_GO_KILL_FIELD = {20, 60, 130, 20};
constexpr LayoutRect LAYOUT_GO_TREASURE_CHECK = {20, 160, 120, 20};
constexpr LayoutRect LAYOUT_GO_TREASURE_FIELD = {20, 180, 120, 20};
constexpr LayoutRect LAYOUT_GO_REACH_END = {20, 220, 120, 20};
// Tab "MSGs"
constexpr LayoutRect LAYOUT_GO_START_MSG_TEXT = {10, 10, 270, 20};
constexpr LayoutRect LAYOUT_GO_START_MSG = {10, 30, 270, 20};
constexpr LayoutRect LAYOUT_GO_LOSE_MSG_TEXT = {10, 60, 270, 20};
constexpr LayoutRect LAYOUT_GO_LOSE_MSG = {10, 80, 270, 20};
constexpr LayoutRect LAYOUT_GO_WIN_MSG_TEXT = {10, 110, 270, 20};
constexpr LayoutRect LAYOUT_GO_WIN_MSG = {10, 130, 270, 20};
