// Keyboard and mouse-button state, read as state once per pass rather than as events.
//
// The native layer feeds the live state through the input_set_* functions; tests call the same
// functions to script a pass (and input_hold_live to keep the native layer from overwriting it).
#pragma once
#include <cstdint>
#include "toolkit/objects.h"

// ---- key codes (scan-code numbering; extended keys have 128 added) ---------------------------
#define KEY_ESCAPE    1
#define KEY_1         2 // ... KEY_9 = 10, KEY_0 = 11
#define KEY_0         11
#define KEY_BACKSPACE 14
#define KEY_TAB       15
#define KEY_Q         16
#define KEY_W         17
#define KEY_E         18
#define KEY_R         19
#define KEY_T         20
#define KEY_Y         21
#define KEY_U         22
#define KEY_I         23
#define KEY_O         24
#define KEY_P         25
#define KEY_RETURN    28
#define KEY_LCONTROL  29
#define KEY_A         30
#define KEY_S         31
#define KEY_D         32
#define KEY_F         33
#define KEY_G         34
#define KEY_H         35
#define KEY_J         36
#define KEY_K         37
#define KEY_L         38
#define KEY_LSHIFT    42
#define KEY_Z         44
#define KEY_X         45
#define KEY_C         46
#define KEY_V         47
#define KEY_B         48
#define KEY_N         49
#define KEY_M         50
#define KEY_RSHIFT    54
#define KEY_LALT      56
#define KEY_SPACE     57
#define KEY_F1        59 // ... KEY_F10 = 68
#define KEY_F11       87
#define KEY_F12       88
#define KEY_PAD_ENTER 156
#define KEY_RCONTROL  157
#define KEY_RALT      184
#define KEY_HOME      199
#define KEY_UP        200
#define KEY_PAGE_UP   201
#define KEY_LEFT      203
#define KEY_RIGHT     205
#define KEY_END       207
#define KEY_DOWN      208
#define KEY_PAGE_DOWN 209
#define KEY_INSERT    210
#define KEY_DELETE    211

// ---- keyboard -----------------------------------------------------------------------------
// Starts the keyboard: 1 when ready, 0 when already started.
int keyboard_init();
void keyboard_shutdown();
// Takes a new snapshot of the live key state. Returns 1, or 0 while none of the program's
// windows has the keyboard focus (the snapshot is then emptied and every key_down answers 0
// until a later examine succeeds).
int keyboard_examine();
// 128 while the key is down in the last snapshot, else 0. With -1: 1 when any key with a code
// from 0 to 254 is down, else 0. Always 0 before the first successful keyboard_examine.
int key_down(int key);

// ---- mouse buttons ------------------------------------------------------------------------
#define MOUSE_LEFT          1
#define MOUSE_RIGHT         2
#define MOUSE_MIDDLE        4
#define MOUSE_DOWN_NOW      0x8000 // the button is down now
#define MOUSE_PRESSED_SINCE 0x0001 // pressed since the previous query of this button
// State of one button as the two bits above; reading it clears MOUSE_PRESSED_SINCE. As a
// signed 16-bit value, a new press while held reads -32767 (0x8001).
int mouse_button_state(int button);
// Wheel steps turned since the previous call (negative: away from the user), then 0 again.
int mouse_wheel_take();

// ---- feeding the state (native layer and tests) -------------------------------------------
void input_set_key(int code, int down);      // code 0..255
void input_set_foreground(int foreground);   // 0 also releases every key
void input_set_button(int button, int down); // MOUSE_LEFT/RIGHT/MIDDLE; a press sets
                                             // MOUSE_PRESSED_SINCE
void input_release_all();                    // every key and button up
void input_add_wheel(int steps);             // wheel steps, negative away from the user
// Maps a native key symbol (X11 keysym as the native layer reports it) to a key code, or -1.
int input_key_from_native(int keysym);
// While held (1), events of the native layer no longer change the state, so that a test's
// input_set_* values stay as set. 0 hands the state back to the native layer.
void input_hold_live(int hold);
int input_live_held();

// ---- pointer override (tests) -------------------------------------------------------------
// Makes window_mouse_x/_y of `window` report (x, y) in client pixels as if the pointer were
// there (still -1 outside the client area); other windows report -1. input_pointer_live()
// returns to the real pointer.
void input_set_pointer(objnum window, int x, int y);
void input_pointer_live();
// 1 and the override's coordinates when one is set for `window`.
int input_pointer_override(objnum window, int *x, int *y);
