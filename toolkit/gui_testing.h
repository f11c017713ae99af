// Drives gadgets, menus and windows the way a user would, without a real pointer or keyboard:
// each call goes through the same native widget code as a real click or key, so the events and
// states it produces are the ones the user would get. For tests and the smoke program only.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/objects.h"

// Clicks a button, check box, image, image button or combo entry (combo: selects `item`).
// Returns 1 when the gadget took the click (exists, visible, enabled), else 0.
int gui_test_click_gadget(objnum gadget, int item = 0);
// Types the text into an edit gadget key by key (as key presses), at the caret.
// Returns the number of characters the field accepted.
int gui_test_type_text(objnum gadget, const char *text);
// Presses a special key in the focused widget of the window: 0xff0d Return, 0xff1b Escape,
// 0xff09 Tab (X11 key symbols). Returns 1 when something handled it.
int gui_test_press_key(objnum window, int keysym);
// The same with Ctrl and/or Shift held (GUI_TEST_CTRL | GUI_TEST_SHIFT): menu shortcuts.
#define GUI_TEST_CTRL  1
#define GUI_TEST_SHIFT 2
int gui_test_press_keys(objnum window, int keysym, int modifiers);
// A left click at client pixel (x, y) of the window, handed to it like one from the display
// (through the same dispatch, so it is refused while a requester is up). 1 when taken.
int gui_test_pointer_click(objnum window, int x, int y);
// Chooses a tab of a panel as a click on the tab would.
int gui_test_select_tab(objnum panel, int tab);
// Chooses the menu item with this id in the window's menu bar, as a click would.
int gui_test_choose_menu(objnum window, int id);
// Asks the window to close as its close box would.
int gui_test_close_box(objnum window);
// Lets the native layer handle what is pending for `milliseconds` (draws, maps windows).
// Events it produces stay queued for event_poll.
void gui_test_settle(int milliseconds);
// Reads what the display shows in the screen's child area (32-bit pixels, red low) into out
// (w x h). Returns 1, or 0 without a windowed screen.
int gui_test_screen_readback(uint32_t *out, int w, int h);
// Shows the gadget's tooltip at once, as after the pointer rested on it.
void gui_test_show_tooltip(objnum gadget);
// The title and text of the tooltip on screen ("\r" shown as a line break), or 0 when none.
int gui_test_tooltip_shown(std::string *title, std::string *text);

// ---- requester dialogs --------------------------------------------------------------------------
#define GUI_TEST_CLOSE_BOX 0 // the dialog's close box
#define GUI_TEST_BUTTON_1  1 // a click on its first button (OK / Yes)
#define GUI_TEST_BUTTON_2  2 // a click on its second button (No / Cancel)
#define GUI_TEST_RETURN    0xff0d
#define GUI_TEST_ESCAPE    0xff1b
// The next message or input dialog, once shown, gets `text` typed into its field (at the caret)
// and then `action`: a GUI_TEST_* value above or another key symbol.
void gui_test_script_dialog(const char *text, int action);
// Runs `probe` while the next scripted message or input dialog is up, before its answer.
void gui_test_script_dialog_probe(void (*probe)());
// The next file dialog is not shown: it answers `path` ("" = cancelled) with filter `filter`.
void gui_test_script_file_dialog(const char *path, int filter);
// What the last file dialog was set up with: initial folder and name, the filters, the index.
struct GuiTestFileDialog {
    int save;                 // 1 for a save dialog
    const char *title;        // caption
    const char *folder;       // initial folder
    const char *name;         // initial name
    int filter_count;         // filters offered
    const char *first_label;  // label of the first filter
    const char *first_filter; // pattern of the first filter
    int filter_index;         // filter shown first
};
GuiTestFileDialog gui_test_last_file_dialog();
