// Gadgets: numbered controls placed in the current GadgetList (a window's client area, or the
// page of the tab most recently added to a panel). x, y, w, h are pixels inside that list.
//
// Numbers follow toolkit/objects.h (static >= 0 or DYNAMIC_NUMBER). A creation returns the
// native handle (static number) or the gadget's handle (DYNAMIC_NUMBER), 0 on failure (also
// when no GadgetList is current). Operations on a missing gadget do nothing and return 0 / "".
// User actions reach the event stream as EVENT_GADGET (toolkit/window.h) with event_source =
// the gadget number and event_kind = EVENT_KIND_CLICKED, EVENT_KIND_FOCUS or
// EVENT_KIND_LOST_FOCUS.
#pragma once
#include <cstdint>
#include <string>
#include "toolkit/objects.h"

// ---- kind codes (gadget_kind) -------------------------------------------------------------
#define GADGET_KIND_BUTTON       1
#define GADGET_KIND_STRING       2
#define GADGET_KIND_TEXT         3
#define GADGET_KIND_CHECKBOX     4
#define GADGET_KIND_FRAME        7
#define GADGET_KIND_COMBOBOX     8
#define GADGET_KIND_IMAGE        9
#define GADGET_KIND_IMAGE_BUTTON 19
#define GADGET_KIND_PANEL        28

// ---- creation flags -----------------------------------------------------------------------
#define GADGET_TEXT_CENTRE  0x00001 // gadget_text: centred text
#define GADGET_BORDER       0x20000 // gadget_text: sunken edge; gadget_string: NO sunken edge
#define GADGET_NUMERIC      0x02000 // gadget_string: accepts digits only (8192)
#define GADGET_TOGGLE       0x01003 // gadget_image_button: toggle; state 1 while pressed in
#define GADGET_COMBO_EDIT   0x00002 // gadget_combobox: editable entry field
#define GADGET_FRAME_SUNKEN 1       // gadget_frame: plain sunken rectangle, no caption
#define GADGET_FRAME_STATIC                                                                        \
    2 // gadget_frame: plain static edge, no caption
      // gadget_frame: any other non-zero flag: single line

// ---- creation -----------------------------------------------------------------------------
intptr_t gadget_button(objnum number, int x, int y, int w, int h, const char *text,
                       int flags = 0); // click: EVENT_GADGET, kind 0
// Single-line edit field, scrolls horizontally. Focus in/out: kinds 14000/14001; every change
// of the text by the user: kind EVENT_KIND_CHANGED.
intptr_t gadget_string(objnum number, int x, int y, int w, int h, const char *text, int flags = 0);
intptr_t gadget_text(objnum number, int x, int y, int w, int h, const char *text,
                     int flags = 0); // static text, left-aligned unless GADGET_TEXT_CENTRE
intptr_t gadget_checkbox(objnum number, int x, int y, int w, int h, const char *text,
                         int flags = 0); // state 1 = checked; click: kind 0
intptr_t gadget_frame(objnum number, int x, int y, int w, int h, const char *text,
                      int flags = 0); // group box with caption (flags 0)
// Drop-down list exactly h pixels high; read-only unless GADGET_COMBO_EDIT.
// State = selected index (-1 none); choosing an entry: kind 0.
intptr_t gadget_combobox(objnum number, int x, int y, int w, int h, int flags = 0);
// Shows an image (image_handle of gadget/image.h, 0 = none); a click gives kind 0.
intptr_t gadget_image(objnum number, int x, int y, int w, int h, intptr_t image);
// Push button showing an image centred (clipped to the button inset by 2 pixels; moved one
// pixel right and down while pushed). With GADGET_TOGGLE it stays pressed in after a click and
// its state is 1 while pressed in; otherwise it has no state. Click: kind 0.
intptr_t gadget_image_button(objnum number, int x, int y, int w, int h, intptr_t image,
                             int flags = 0);
// Tab control; tabs come from gadget_add_item. State = selected tab (-1 before the first).
// Choosing a tab: kind 0.
intptr_t gadget_panel(objnum number, int x, int y, int w, int h);

// ---- common operations --------------------------------------------------------------------
void gadget_set_text(objnum gadget, const char *text);
std::string gadget_get_text(objnum gadget); // combo box: text of the selected entry
// Check box: 0/1. Combo box: index (-1 none). Panel: tab index (hides the other pages).
// Toggle image button: 0/1. Other kinds (and image buttons without GADGET_TOGGLE): no state.
void gadget_set_state(objnum gadget, int state);
int gadget_get_state(objnum gadget); // 0 for kinds without state
// Panel: inserts a tab at `position` (-1 = after the last) and makes its page the current
// GadgetList. Combo box: inserts an entry. `image` is accepted and ignored.
void gadget_add_item(objnum gadget, int position, const char *text, intptr_t image = 0);
int gadget_count_items(objnum gadget);           // tabs or entries; 0 for other kinds
void gadget_clear_items(objnum gadget);          // combo box entries
void gadget_hide(objnum gadget, int hide);       // 1 hides, 0 shows
void gadget_disable(objnum gadget, int disable); // 1 disables, 0 enables
int gadget_hidden(objnum gadget);                // 1 when hidden itself or on a hidden panel page
int gadget_disabled(objnum gadget);              // 1 when disabled
intptr_t gadget_handle(objnum gadget);           // native handle, 0 if none
int gadget_kind(objnum gadget);                  // GADGET_KIND_*, 0 if none
void gadget_resize(objnum gadget, int x, int y, int w, int h); // -1 keeps a value
void gadget_free(objnum gadget);  // destroys the control and frees the number
void gadget_focus(objnum gadget); // gives the gadget the keyboard focus

// ---- GadgetList -----------------------------------------------------------------------------
// Makes the window's client area the current GadgetList again (after panel tabs, say).
// Returns 1, or 0 when the window does not exist.
int gadget_list_use(objnum window);

// ---- tooltips -----------------------------------------------------------------------------
#define TOOLTIP_ICON_NONE    0
#define TOOLTIP_ICON_INFO    1
#define TOOLTIP_ICON_WARNING 2
#define TOOLTIP_ICON_ERROR   3
// Gives the gadget a tooltip shown while the pointer rests on it: an optional bold title
// (empty = none) beside the icon, then the text wrapped at 180 pixels. "\n" and "\r" both
// break lines. Replaces an earlier tooltip of the gadget; empty text removes it.
void gadget_tooltip(objnum gadget, const char *text, const char *title = "",
                    int icon = TOOLTIP_ICON_NONE);
