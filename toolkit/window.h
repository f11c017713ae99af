// Numbered top-level windows and the single event stream the editor polls.
//
// Windows follow the object conventions of toolkit/objects.h: a static number >= 0 or
// DYNAMIC_NUMBER (the returned handle then stands for the window in every later call).
// Operations on a window that does not exist do nothing and return 0 (measurements: -1).
// Coordinates are pixels of the window's client area: the part below the menu bar, if any.
#pragma once
#include <cstdint>
#include "toolkit/objects.h"

// ---- window flags (window_open) -----------------------------------------------------------
// The low bits are the toolkit's; the high bits are the frame styles of the old platform,
// kept as numbers so that callers can pass the same values.
#define WINDOW_CENTRE           0x00000001u // centre on the screen (size clipped to it first)
#define WINDOW_CENTRE_PARENT    0x00000002u // centre on the parent (or the active window)
#define WINDOW_NO_GADGET_LIST   0x00000008u // do not make the window the current GadgetList
#define WINDOW_MINIMISE_BOX     0x00020000u // minimise button
#define WINDOW_SYSTEM_MENU      0x00080000u // close box / system menu
#define WINDOW_CAPTION          0x00C00000u // title bar with frame
#define WINDOW_MAXIMISED        0x01000000u // show maximised
#define WINDOW_INVISIBLE        0x10000000u // create hidden
#define WINDOW_MINIMISED        0x20000000u // show minimised (iconified)
#define WINDOW_POPUP            0x80000000u // borderless: no caption, no frame
#define WINDOW_SIZE_BOX         0x00040000u // resizable frame
#define WINDOW_MAXIMISE_BOX     0x00010000u // maximise button
#define WINDOW_DEFAULT_POSITION (-65535)    // x or y: let the window manager choose

// ---- event codes (event_poll / event_wait) ------------------------------------------------
#define EVENT_NONE         0     // nothing pending (event_poll only)
#define EVENT_MOVED        3     // window moved
#define EVENT_SIZED        5     // window resized (also after a restore)
#define EVENT_REPAINT      15    // window background repaint requested
#define EVENT_CLOSE_WINDOW 16    // close requested; nothing has been closed
#define EVENT_GADGET       13100 // gadget event: event_source = gadget, event_kind = sub-kind
#define EVENT_MENU         13101 // menu item chosen: event_source = item id
#define EVENT_SYSTRAY      13102 // tray icon (never produced here)
#define EVENT_ACTIVATE     13104 // window activated (got the keyboard focus)
#define EVENT_DROP_WINDOW  13105 // data dropped on a window (never produced here)
#define EVENT_DROP_GADGET  13106 // data dropped on a gadget (never produced here)
#define EVENT_MINIMISED    13107 // window minimised
#define EVENT_MAXIMISED    13108 // window maximised
#define EVENT_RESTORED     13109 // window restored from minimised or maximised

// event_kind values of gadget events
#define EVENT_KIND_CLICKED                                                                         \
    0                               // a button, check box, image or image button was clicked;
                                    // a panel tab or combo entry was chosen; a text changed
#define EVENT_KIND_FOCUS      14000 // edit field got the keyboard focus
#define EVENT_KIND_LOST_FOCUS 14001 // edit field lost the keyboard focus
#define EVENT_KIND_CHANGED    0x300 // the user changed an edit field's text

// ---- module lifetime ----------------------------------------------------------------------
// Starts the window, gadget and menu modules and the native layer (opens the display).
// Returns 1 when windows can be made, 0 without a display (every later creation then fails
// with 0). Safe to call more than once; the creating operations call it on first use.
int window_init();
// Closes every window (which frees its gadgets and menu) and stops the modules.
void window_shutdown();

// ---- windows ------------------------------------------------------------------------------
// Opens a window whose client area is inner_w x inner_h pixels. x, y are the outer position
// on the screen (WINDOW_DEFAULT_POSITION: the window manager chooses). Without any frame style
// bit (only 1, 2, 8, WINDOW_INVISIBLE) a caption is added. Unless WINDOW_NO_GADGET_LIST, the
// window becomes the current GadgetList. `parent` is a window number (or handle), -1 for none;
// a child of a parent stays on top of it.
// Returns the native handle for a static number, the window's handle for DYNAMIC_NUMBER,
// 0 on failure.
intptr_t window_open(objnum number, int x, int y, int inner_w, int inner_h, const char *title,
                     uint32_t flags, objnum parent = -1);
void window_close(objnum window);
intptr_t window_handle(objnum window); // native handle, 0 if none
// The window's number from its native handle (as screen_open_windowed gets it), -1 if none.
objnum window_from_handle(intptr_t native);
// Pointer position in the window's client area; -1 when the window does not exist or the
// pointer lies outside the client area (each call checks both coordinates).
int window_mouse_x(objnum window);
int window_mouse_y(objnum window);
int window_visible(objnum window); // 1 while shown (also when minimised), else 0
int window_width(objnum window);   // client width, -1 when missing
int window_height(objnum window);  // client height (below the menu bar), -1 when missing
void window_set_title(objnum window, const char *title);
// The picture the desktop shows for the window (title bar, task switcher): a native image
// handle as image_catch returns it (the window keeps its own copy, the image may be freed).
// WINDOW_ICON_DEFAULT sets the default for windows shown later without one, requesters
// included. Returns 1 when set; 0 for a missing window or an empty image, or without a display.
#define WINDOW_ICON_DEFAULT (-1) // window_set_icon: every window without its own icon
int window_set_icon(objnum window, intptr_t image);
void window_activate(objnum window); // raises the window and gives it the keyboard focus
// Height of a one-line menu bar in pixels: the editor adds it to its main window's inner
// height; menu_create then takes that much from the top of the client area.
int menu_bar_height();

// ---- the event stream ---------------------------------------------------------------------
// Each call resets event_kind to -1, then returns the oldest queued event; when the queue is
// empty it lets the native layer handle what is pending (never blocking) and returns the
// first event that produced, or 0.
int event_poll();
// Like event_poll but blocks until there is an event.
int event_wait();
// Like event_wait, but gives up after `milliseconds` and returns 0.
int event_wait_timeout(int milliseconds);
objnum event_window(); // window of the last event (-1 when unknown)
objnum event_source(); // gadget number or menu-item id of the last event
int event_kind();      // sub-kind of the last gadget event; -1 for every other event

// Appends an event to the queue. Window events (every code but EVENT_GADGET and EVENT_MENU)
// that equal the newest queued event in code and window collapse into it; gadget and menu
// events are always kept, in order. The native layer reports through this; tests may too.
void event_post(int code, objnum window, objnum source = 0, int kind = -1);
int event_queue_length(); // events waiting (for tests)
void event_queue_clear();
