// The native layer under the toolkit: windows, controls, menus, tooltips, dialogs and the
// screen's child area, on FLTK. This header names no FLTK type; the toolkit above keeps its own
// bookkeeping (numbers, event queue, GadgetList, states) and calls down through these functions.
// Native objects are opaque pointers. The layer reports user actions with event_post().
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/objects.h"

struct ImageData;
struct PlatWindow;    // a top-level window with its client area
struct PlatContainer; // where gadgets are placed: a client area or a panel page
struct PlatWidget;    // one control
struct PlatMenu;      // a window's menu bar

// ---- display and event loop -------------------------------------------------------------------
int plat_init();                // opens the display; 1 when windows can be made
void plat_shutdown();           // closes what is left
int plat_ready();               // 1 after a successful plat_init
void plat_check();              // handles what is pending without blocking
void plat_wait(double seconds); // waits for native events at most this long, handles them
int plat_menu_bar_height();

// ---- windows ----------------------------------------------------------------------------------
// Outer position x, y (x == WINDOW_DEFAULT_POSITION: the window manager chooses), client size
// w x h, toolkit flags of toolkit/window.h. `id` is reported as event_window.
PlatWindow *plat_window_open(objnum id, int x, int y, int w, int h, const char *title,
                             uint32_t flags, PlatWindow *parent);
void plat_window_close(PlatWindow *win);
PlatContainer *plat_window_client(PlatWindow *win);
void plat_window_client_size(PlatWindow *win, int *w, int *h);
// Pointer position relative to the client area's top-left corner (may lie outside it).
// 0 when the window is not on screen.
int plat_window_pointer(PlatWindow *win, int *x, int *y);
int plat_window_visible(PlatWindow *win);
void plat_window_set_title(PlatWindow *win, const char *title);
// The window's icon from decoded pixels (copied); win nullptr sets the default for windows
// shown later without one of their own. 0 for an empty image.
int plat_window_set_icon(PlatWindow *win, const ImageData *image);
void plat_window_activate(PlatWindow *win);
void plat_window_close_request(PlatWindow *win); // as the close box does (tests)
// A key press handed to the window (tests), with PLAT_KEY_* modifiers held.
#define PLAT_KEY_CTRL  1
#define PLAT_KEY_SHIFT 2
int plat_window_key(PlatWindow *win, int keysym, int modifiers = 0);
// A left click at client (x, y) handed to the window like one from the display (tests).
int plat_window_click(PlatWindow *win, int x, int y);

// ---- menus ------------------------------------------------------------------------------------
PlatMenu *plat_menu_create(PlatWindow *win, int style); // attaches an empty bar
void plat_menu_title(PlatMenu *menu, const char *text);
// `text` may end in a tab and the item's shortcut: "Undo\tCtrl+Z", "Zoom In\t+", "Play\tF9".
void plat_menu_item(PlatMenu *menu, int id, const char *text);
void plat_menu_item_key(PlatMenu *menu, int id, const char *keys); // one more shortcut, unshown
void plat_menu_separator(PlatMenu *menu);
void plat_menu_disable_item(PlatMenu *menu, int id, int disable);
void plat_menu_destroy(PlatMenu *menu);       // detaches the bar; the client area grows back
int plat_menu_choose(PlatMenu *menu, int id); // as a click on the item would (tests)

// ---- gadgets ----------------------------------------------------------------------------------
// Creates a control of a GADGET_KIND_* in the container at container-relative (x, y). Its
// actions are reported as EVENT_GADGET of window `window_id` with source `gadget_id`.
PlatWidget *plat_gadget_create(int kind, PlatContainer *in, objnum window_id, objnum gadget_id,
                               int x, int y, int w, int h, const char *text, int flags,
                               const ImageData *image);
void plat_gadget_destroy(PlatWidget *g);
void plat_gadget_set_text(PlatWidget *g, const char *text);
std::string plat_gadget_get_text(PlatWidget *g);
void plat_gadget_set_state(PlatWidget *g, int state);
int plat_gadget_get_state(PlatWidget *g);
// Panel: returns the new tab's page. Combo box: returns nullptr.
PlatContainer *plat_gadget_add_item(PlatWidget *g, int position, const char *text);
int plat_gadget_count_items(PlatWidget *g);
void plat_gadget_clear_items(PlatWidget *g);
void plat_gadget_hide(PlatWidget *g, int hide);
void plat_gadget_disable(PlatWidget *g, int disable);
int plat_gadget_hidden(PlatWidget *g); // itself or a page or panel it sits on
int plat_gadget_disabled(PlatWidget *g);
void plat_gadget_resize(PlatWidget *g, int x, int y, int w, int h); // container-relative, -1 keeps
void plat_gadget_focus(PlatWidget *g);
void plat_gadget_tooltip(PlatWidget *g, const char *text, const char *title, int icon);
void plat_tooltip_show_now(PlatWidget *g); // shows the gadget's tooltip at once (tests)
int plat_tooltip_shown(std::string *title, std::string *text); // 1 while one is on screen
// Tests: a click (item: combo entry), typed text, a tab chosen.
int plat_gadget_click(PlatWidget *g, int item);
int plat_gadget_type(PlatWidget *g, const char *text);
int plat_gadget_select_tab(PlatWidget *g, int tab);

// ---- dialogs ----------------------------------------------------------------------------------
int plat_message_box(const char *title, const char *text, int flags);
// Returns 1 and the text when confirmed, 0 when cancelled.
int plat_input_box(const char *title, const char *prompt, const char *default_text,
                   std::string *answer);
struct PlatFileDialog {
    int save;                         // 1: save dialog, 0: open dialog
    std::string title;                // caption
    std::string folder;               // initial folder ("" = current)
    std::string name;                 // initial file name ("" = none)
    std::vector<std::string> labels;  // filter labels
    std::vector<std::string> filters; // filter patterns ("*.MVTC", "*.a;*.b")
    int filter_index;                 // 0-based filter shown first
};
// Returns 1 with the chosen path and filter index, 0 when cancelled.
int plat_file_dialog(const PlatFileDialog *dialog, std::string *path, int *chosen_filter);

// ---- the screen's child area ------------------------------------------------------------------
// A child area in the window's client area that shows frames of 32-bit pixels (red low).
void *plat_screen_create(PlatWindow *host, int x, int y, int w, int h, int auto_stretch,
                         int right_margin, int bottom_margin);
void plat_screen_present(void *screen, const uint32_t *pixels, int w, int h);
void plat_screen_destroy(void *screen);
// Reads back what the display shows in the area (tests). 1 or 0.
int plat_screen_readback(void *screen, uint32_t *out, int w, int h);

// ---- scripting of dialogs (tests) -------------------------------------------------------------
// The next message or input dialog types `text` into its field, then gets `keysym` (0: the
// close box; 1/2: a click on its first/second button).
void plat_script_dialog(const char *text, int keysym);
// Runs `probe` while the next message or input dialog is up, before its scripted answer.
void plat_script_dialog_probe(void (*probe)());
// The next file dialog is not shown: it answers `path` (empty: cancelled) with `filter`, and
// its setup is kept for plat_last_file_dialog.
void plat_script_file_dialog(const char *path, int filter);
const PlatFileDialog *plat_last_file_dialog();
