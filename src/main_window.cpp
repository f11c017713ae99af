// The main window and its menu: building the window, routing its events, and the size prompts
// of New and Resize.
#include "src/main_window.h"

#include <string>

#include "gfx/image.h"
#include "gfx/input.h"
#include "gfx/screen.h"
#include "src/about.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/export.h"
#include "src/game_options.h"
#include "src/map_history.h"
#include "src/level_check.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "src/palette.h"
#include "src/project_file.h"
#include "src/status_line.h"
#include "src/test_play.h"
#include "toolkit/gadget.h"
#include "toolkit/menu.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MAIN_TITLE         "Morvellantic"
#define SIZE_PROMPT_TITLE  "The new size"
// Both prompts share one title; the limits in their text are not enforced here, since ask_map_size
// hands the numbers on unchanged and the map model clamps them.
#define SIZE_PROMPT_WIDTH  "The new with of the map. (max 2048/min 50)"
#define SIZE_PROMPT_HEIGHT "The new height size of the map. (max 2048/min 50)"
// Shown whole in one plain message box by menu_show_help, from the ? menu.
#define HELP_TEXT                                                                                  \
    "Pick an object in the palette, then paint it into the map with the left mouse button.\n"      \
    "Shift+drag fills a rectangle, Ctrl+click fills the connected area of one object, a middle "   \
    "click picks the object under the pointer. Edit > Undo (Ctrl+Z) and Redo (Ctrl+Y) step "       \
    "through the changes.\n"                                                                       \
    "Scroll the map with the arrow keys, Page Up/Down, Home/End or by dragging with the middle "   \
    "button; zoom with the mouse wheel or + and -.\n\n"                                            \
    "To give a cell its values (a creature's life and attack, a beamer's target, a message), "     \
    "click it with the right mouse button: the cell stays selected while you type into the "       \
    "Properties box. A left click on the map releases it.\n\n"                                     \
    "Edit > Game Options sets the title, messages and win conditions; File > Export makes the "    \
    "game."

// Kind of one menu table row; main_window_build_menu turns each kind into exactly one menu call.
enum MenuLine { MENU_LINE_TITLE, MENU_LINE_ITEM, MENU_LINE_SEPARATOR, MENU_LINE_KEY };

// One row of MENU_ROWS. Rows are applied in table order, so an item follows the title above it and
// a key row must come after the item it extends.
struct MenuRow {
    MenuLine line;    // what the row adds
    int32_t id;       // item id (items only)
    const char *text; // title or item text ("\t" and its shortcut); a key: the extra shortcut
};

// The menu bar, top to bottom.
static const MenuRow MENU_ROWS[] = {
    {MENU_LINE_TITLE, 0, "File"},
    {MENU_LINE_ITEM, MENU_ITEM_NEW, "New"},
    {MENU_LINE_SEPARATOR, 0, nullptr},
    {MENU_LINE_ITEM, MENU_ITEM_LOAD, "Load"},
    {MENU_LINE_ITEM, MENU_ITEM_SAVE_AS, "Save As"},
    {MENU_LINE_ITEM, MENU_ITEM_EXPORT, "Export"},
    {MENU_LINE_SEPARATOR, 0, nullptr},
    {MENU_LINE_ITEM, MENU_ITEM_QUIT, "Quit"},
    {MENU_LINE_TITLE, 0, "Edit"},
    {MENU_LINE_ITEM, MENU_ITEM_UNDO, "Undo\tCtrl+Z"},
    {MENU_LINE_ITEM, MENU_ITEM_REDO, "Redo\tCtrl+Y"},
    {MENU_LINE_KEY, MENU_ITEM_REDO, "Ctrl+Shift+Z"},
    {MENU_LINE_SEPARATOR, 0, nullptr},
    {MENU_LINE_ITEM, MENU_ITEM_RESIZE, "Resize"},
    {MENU_LINE_ITEM, MENU_ITEM_GAME_OPTIONS, "Game Options"},
    {MENU_LINE_TITLE, 0, "View"},
    {MENU_LINE_ITEM, MENU_ITEM_ZOOM_IN, "Zoom In\t+"},
    {MENU_LINE_ITEM, MENU_ITEM_ZOOM_OUT, "Zoom Out\t-"},
    {MENU_LINE_TITLE, 0, "Game"},
    {MENU_LINE_ITEM, MENU_ITEM_PLAY, "Play\tF9"},
    {MENU_LINE_ITEM, MENU_ITEM_PLAY_HERE, "Play from here\tShift+F9"},
    {MENU_LINE_ITEM, MENU_ITEM_CHECK_LEVEL, "Check level"},
    {MENU_LINE_TITLE, 0, "?"},
    {MENU_LINE_ITEM, MENU_ITEM_HELP, "Help"},
    {MENU_LINE_ITEM, MENU_ITEM_ABOUT, "About"},
};

// ---- Building -----------------------------------------------------------------------------------

static void main_window_build_menu() {
    // When the menu cannot be created, no row is added and the window stays without a menu bar.
    if (!menu_create(MENU_MAIN, window_handle(WINDOW_MAIN), MENU_STYLE_IMAGE)) return;
    // A MENU_LINE_KEY row adds no item: it gives an item already added a second shortcut, as Redo
    // gets Ctrl+Shift+Z beside Ctrl+Y.
    for (const MenuRow &row : MENU_ROWS) {
        if (row.line == MENU_LINE_TITLE) menu_title(row.text);
        if (row.line == MENU_LINE_ITEM) menu_item(row.id, row.text);
        if (row.line == MENU_LINE_SEPARATOR) menu_separator();
        if (row.line == MENU_LINE_KEY) menu_item_key(row.id, row.text);
    }
}

// Places the coordinate labels, the Properties frame and its three label and field pairs at their
// LAYOUT_* rectangles; the two Long fields are numeric, the String field takes any text.
static void main_window_build_gadgets() {
    const LayoutRect &lx = LAYOUT_LABEL_X, &ly = LAYOUT_LABEL_Y, &pr = LAYOUT_PROPERTIES;
    gadget_text(GADGET_LABEL_X, lx.x, lx.y, lx.w, lx.h, "X: 0", GADGET_TEXT_CENTRE | GADGET_BORDER);
    gadget_text(GADGET_LABEL_Y, ly.x, ly.y, ly.w, ly.h, "Y: 0", GADGET_TEXT_CENTRE | GADGET_BORDER);
    gadget_frame(GADGET_PROPERTIES, pr.x, pr.y, pr.w, pr.h, "Properties");
    const LayoutRect &t1 = LAYOUT_LONG1_TEXT, &f1 = LAYOUT_LONG1_FIELD;
    gadget_text(GADGET_LONG1_TEXT, t1.x, t1.y, t1.w, t1.h, "Long1:");
    gadget_string(GADGET_LONG1_FIELD, f1.x, f1.y, f1.w, f1.h, "Test", GADGET_NUMERIC);
    const LayoutRect &t2 = LAYOUT_LONG2_TEXT, &f2 = LAYOUT_LONG2_FIELD;
    gadget_text(GADGET_LONG2_TEXT, t2.x, t2.y, t2.w, t2.h, "Long2:");
    gadget_string(GADGET_LONG2_FIELD, f2.x, f2.y, f2.w, f2.h, "Test", GADGET_NUMERIC);
    const LayoutRect &t3 = LAYOUT_STRING_TEXT, &f3 = LAYOUT_STRING_FIELD;
    gadget_text(GADGET_STRING_TEXT, t3.x, t3.y, t3.w, t3.h, "String:");
    gadget_string(GADGET_STRING_FIELD, f3.x, f3.y, f3.w, f3.h, "Test");
    // The status line is built last, after the Properties gadgets of the main window's list.
    status_line_build();
}

// The window is opened first because the screen, the menu and the gadgets all need its handle;
// adding menu_bar_height keeps a full MAIN_CLIENT_H client area below the menu bar.
void BuildMainWindow() {
    window_open(WINDOW_MAIN, 0, 0, MAIN_CLIENT_W, MAIN_CLIENT_H + menu_bar_height(), MAIN_TITLE,
                WINDOW_FLAGS_MAIN);
    screen_open_windowed(window_handle(WINDOW_MAIN), SCREEN_X, SCREEN_Y, SCREEN_W, SCREEN_H, 0, 0,
                         0);
    main_window_build_menu();
    main_window_build_gadgets();
    const LayoutRect &p = LAYOUT_PALETTE;
    // The palette panel is created before BuildPalette is called.
    gadget_panel(GADGET_PALETTE, p.x, p.y, p.w, p.h);
    BuildPalette();
    // Later windows build their own gadgets; the main window is the list again afterwards.
    gadget_list_use(WINDOW_MAIN);
}

// ---- Menu commands ------------------------------------------------------------------------------

void ask_map_size(int64_t *width, int64_t *height) {
    // Width is asked first, then height; both prompts start with SIZE_PROMPT_DEFAULT, and text
    // that is not a number becomes 0 below.
    std::string w = input_requester(SIZE_PROMPT_TITLE, SIZE_PROMPT_WIDTH, SIZE_PROMPT_DEFAULT);
    std::string h = input_requester(SIZE_PROMPT_TITLE, SIZE_PROMPT_HEIGHT, SIZE_PROMPT_DEFAULT);
    *width = text_to_int(w.c_str());
    *height = text_to_int(h.c_str());
}

static void menu_show_help() {
    message_requester(MAIN_TITLE, HELP_TEXT, 0);
}

// A click that chose a menu item or answered a dialog is no click on the map: the buttons report
// presses since they were last asked, so those presses are taken here and dropped.
static void menu_forget_clicks() {
    // The returned states are dropped: each call only consumes the presses collected since the
    // last read.
    mouse_button_state(MOUSE_LEFT);
    mouse_button_state(MOUSE_RIGHT);
}

void menu_run(int32_t item) {
    // Used only by New and Resize, which fill them through ask_map_size.
    int64_t width = 0, height = 0;
    switch (item) {
    case MENU_ITEM_NEW:
        ask_map_size(&width, &height);
        map_new(width, height);
        // The selected cell is released, since the map it was picked on has just been replaced.
        map_input_release_lock();
        break;
    case MENU_ITEM_LOAD:
        // The selection is released only when a project was opened, so a load that fails keeps it.
        if (project_open("")) map_input_release_lock();
        break;
    case MENU_ITEM_SAVE_AS:
        project_save("");
        break;
    case MENU_ITEM_EXPORT:
        // Export runs at once on a level without problems, otherwise only after a Yes to the
        // problem list.
        if (level_check_confirm(LEVEL_CHECK_EXPORT_QUESTION)) ExportGame();
        break;
    case MENU_ITEM_QUIT:
        // Only a request: the shell's loop sees the flag and ends the program.
        g_shell.quitRequested = 1;
        break;
    case MENU_ITEM_RESIZE:
        ask_map_size(&width, &height);
        // The selection is released before the history step opens, and the begin/end pair makes
        // the whole resize one undo step.
        map_input_release_lock();
        history_begin(); // one undo step; the cells beyond the new edge stay in the array
        map_resize(width, height);
        history_end();
        break;
    case MENU_ITEM_GAME_OPTIONS:
        ShowGameOptions();
        break;
    case MENU_ITEM_HELP:
        menu_show_help();
        break;
    case MENU_ITEM_ABOUT:
        ShowAbout();
        break;
    case MENU_ITEM_UNDO:
        map_undo();
        break;
    case MENU_ITEM_REDO:
        map_redo();
        break;
    case MENU_ITEM_ZOOM_IN:
        map_zoom_in();
        break;
    case MENU_ITEM_ZOOM_OUT:
        map_zoom_out();
        break;
    case MENU_ITEM_PLAY:
    case MENU_ITEM_PLAY_HERE:
        // Both items share one call; Play from here passes 1, plain Play passes 0.
        test_play_start(item == MENU_ITEM_PLAY_HERE);
        break;
    case MENU_ITEM_CHECK_LEVEL:
        level_check_show();
        break;
    default:
        break;
    }
    // Runs after every item, also unknown ones, so the click that chose the item or closed a
    // dialog it opened never paints into the map.
    menu_forget_clicks();
}

// ---- Dispatch -----------------------------------------------------------------------------------

int DispatchEvent(int32_t event, int32_t window) {
    // Every path returns 0; events of other windows are left untouched.
    if (window != WINDOW_MAIN) return 0;
    // Every gadget event of the main window goes to SelectPaletteItem, whichever gadget sent it.
    if (event == EVENT_GADGET) SelectPaletteItem();
    // For a menu event the source is the chosen item id, which menu_run switches on.
    if (event == EVENT_MENU) menu_run((int32_t)event_source());
    return 0;
}
