// Keyboard snapshot, mouse-button state and the pointer override of tests.
#include "gfx/input.h"

#include <cstring>

// ---- Constants ------------------------------------------------------------------------------

#define KEY_COUNT        256
#define KEY_DOWN_BIT     0x80
#define KEYBOARD_OFF     0 // not started
#define KEYBOARD_READY   1 // started, no valid snapshot
#define KEYBOARD_READING 2 // the last examine succeeded

// ---- Module state ---------------------------------------------------------------------------

static struct {
    int keyboard;                // KEYBOARD_*
    uint8_t live[KEY_COUNT];     // keys down now (bit 7), fed by the native layer
    uint8_t snapshot[KEY_COUNT]; // copy taken by keyboard_examine
    int foreground;              // one of the program's windows has the keyboard focus
    int held;                    // 1: native events do not change the state (tests)
    int button_down[3];          // left, right, middle: down now
    int button_pressed[3];       // pressed since the previous query
    int wheel;                   // wheel steps not yet taken
    int pointer_set;             // the pointer override is active
    objnum pointer_window;       // window the override belongs to
    int pointer_x;               // override position, client pixels
    int pointer_y;
} g_input = {KEYBOARD_OFF, {0}, {0}, 1, 0, {0}, {0}, 0, 0, -1, 0, 0};

// ---- Keyboard -------------------------------------------------------------------------------

int keyboard_init() {
    if (g_input.keyboard != KEYBOARD_OFF) return 0;
    g_input.keyboard = KEYBOARD_READY;
    std::memset(g_input.snapshot, 0, sizeof g_input.snapshot);
    return 1;
}

void keyboard_shutdown() {
    g_input.keyboard = KEYBOARD_OFF;
    std::memset(g_input.snapshot, 0, sizeof g_input.snapshot);
}

int keyboard_examine() {
    if (g_input.keyboard == KEYBOARD_OFF) return 0;
    if (!g_input.foreground) {
        // Like a device lost to another application: nothing is down until we read again.
        std::memset(g_input.snapshot, 0, sizeof g_input.snapshot);
        g_input.keyboard = KEYBOARD_READY;
        return 0;
    }
    std::memcpy(g_input.snapshot, g_input.live, sizeof g_input.snapshot);
    g_input.keyboard = KEYBOARD_READING;
    return 1;
}

int key_down(int key) {
    if (g_input.keyboard != KEYBOARD_READING) return 0;
    if (key == -1) {
        for (int code = 0; code < KEY_COUNT - 1; code++) // 255 codes: 0..254
            if (g_input.snapshot[code] & KEY_DOWN_BIT) return 1;
        return 0;
    }
    if (key < 0 || key >= KEY_COUNT) return 0;
    return g_input.snapshot[key] & KEY_DOWN_BIT;
}

// ---- Mouse buttons --------------------------------------------------------------------------

static int button_index(int button) {
    switch (button) {
    case MOUSE_LEFT:
        return 0;
    case MOUSE_RIGHT:
        return 1;
    case MOUSE_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

int mouse_button_state(int button) {
    int i = button_index(button);
    if (i < 0) return 0;
    int state = (g_input.button_down[i] ? MOUSE_DOWN_NOW : 0) |
                (g_input.button_pressed[i] ? MOUSE_PRESSED_SINCE : 0);
    g_input.button_pressed[i] = 0;
    return state;
}

int mouse_wheel_take() {
    int steps = g_input.wheel;
    g_input.wheel = 0;
    return steps;
}

// ---- Feeding --------------------------------------------------------------------------------

void input_set_key(int code, int down) {
    if (code < 0 || code >= KEY_COUNT) return;
    g_input.live[code] = down ? KEY_DOWN_BIT : 0;
}

void input_set_foreground(int foreground) {
    g_input.foreground = foreground ? 1 : 0;
    if (!foreground) std::memset(g_input.live, 0, sizeof g_input.live);
}

void input_set_button(int button, int down) {
    int i = button_index(button);
    if (i < 0) return;
    if (down && !g_input.button_down[i]) g_input.button_pressed[i] = 1;
    g_input.button_down[i] = down ? 1 : 0;
}

void input_release_all() {
    std::memset(g_input.live, 0, sizeof g_input.live);
    std::memset(g_input.button_down, 0, sizeof g_input.button_down);
    g_input.wheel = 0;
}

void input_add_wheel(int steps) {
    g_input.wheel += steps;
}

void input_hold_live(int hold) {
    g_input.held = hold ? 1 : 0;
}

int input_live_held() {
    return g_input.held;
}

// ---- Pointer override -----------------------------------------------------------------------

void input_set_pointer(objnum window, int x, int y) {
    g_input.pointer_set = 1;
    g_input.pointer_window = window;
    g_input.pointer_x = x;
    g_input.pointer_y = y;
}

void input_pointer_live() {
    g_input.pointer_set = 0;
}

int input_pointer_override(objnum window, int *x, int *y) {
    if (!g_input.pointer_set) return 0;
    if (window != g_input.pointer_window) {
        *x = *y = -1; // the pointer is over another window
        return 1;
    }
    *x = g_input.pointer_x;
    *y = g_input.pointer_y;
    return 1;
}

// ---- Key numbering --------------------------------------------------------------------------

// Printable keys by their unshifted character, in scan-code order of the usual keyboard rows.
static int key_from_char(int c) {
    static const char row1[] = "1234567890-="; // codes 2..13
    static const char row2[] = "qwertyuiop[]"; // 16..27
    static const char row3[] = "asdfghjkl;'`"; // 30..41
    static const char row4[] = "\\zxcvbnm,./"; // 43..53
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    const char *p;
    if (c && (p = std::strchr(row1, c))) return 2 + (int)(p - row1);
    if (c && (p = std::strchr(row2, c))) return 16 + (int)(p - row2);
    if (c && (p = std::strchr(row3, c))) return 30 + (int)(p - row3);
    if (c && (p = std::strchr(row4, c))) return 43 + (int)(p - row4);
    if (c == ' ') return KEY_SPACE;
    return -1;
}

int input_key_from_native(int keysym) {
    if (keysym > 0 && keysym < 0x100) return key_from_char(keysym);
    if (keysym >= 0xffbe && keysym <= 0xffc7) return KEY_F1 + (keysym - 0xffbe); // F1..F10
    switch (keysym) {
    case 0xff1b:
        return KEY_ESCAPE;
    case 0xff08:
        return KEY_BACKSPACE;
    case 0xff09:
        return KEY_TAB;
    case 0xff0d:
        return KEY_RETURN;
    case 0xffe3:
        return KEY_LCONTROL;
    case 0xffe4:
        return KEY_RCONTROL;
    case 0xffe1:
        return KEY_LSHIFT;
    case 0xffe2:
        return KEY_RSHIFT;
    case 0xffe9:
        return KEY_LALT;
    case 0xffea:
        return KEY_RALT;
    case 0xffc8:
        return KEY_F11;
    case 0xffc9:
        return KEY_F12;
    case 0xff8d:
        return KEY_PAD_ENTER;
    case 0xff50:
        return KEY_HOME;
    case 0xff52:
        return KEY_UP;
    case 0xff55:
        return KEY_PAGE_UP;
    case 0xff51:
        return KEY_LEFT;
    case 0xff53:
        return KEY_RIGHT;
    case 0xff57:
        return KEY_END;
    case 0xff54:
        return KEY_DOWN;
    case 0xff56:
        return KEY_PAGE_DOWN;
    case 0xff63:
        return KEY_INSERT;
    case 0xffff:
        return KEY_DELETE;
    default:
        return -1;
    }
}
