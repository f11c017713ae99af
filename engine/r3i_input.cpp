// Input for the game: keys by name, relative mouse motion and buttons, game controllers (opened
// when plugged in), and the window's fullscreen mode.
#include <cmath>
#include <cstring>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define AXIS_DEAD_ZONE 0.15f // sticks rest a little off centre
// The text loop stops adding once 64 bytes are held, so anything typed beyond that in one poll is
// dropped. R3I_TypedText may then shorten the text further to fit the caller's buffer.
#define TYPED_MAX      64    // characters kept from one poll

// Scancodes of each R3I key; a second code where two keys share a name (left and right Shift).
static const SDL_Scancode k_keys[R3I_KEY_COUNT][2] = {
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, {SDL_SCANCODE_W, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_A, SDL_SCANCODE_UNKNOWN},       {SDL_SCANCODE_S, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_D, SDL_SCANCODE_UNKNOWN},       {SDL_SCANCODE_Q, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_E, SDL_SCANCODE_UNKNOWN},       {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},    {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},   {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},   {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}, {SDL_SCANCODE_F11, SDL_SCANCODE_UNKNOWN},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},       {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN},
};

// Order is meaning: A is bit 0 (1), B bit 1 (2), and right shoulder bit 7 (128). Reordering
// entries changes what R3I_ControllerButtons reports.
static const SDL_GameControllerButton k_buttons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
}; // bit n of R3I_ControllerButtons is entry n

// Indexed by the R3I axis number, which R3I_ControllerAxis range-checks before reading. Sticks
// report both signs; triggers report only positive values.
static const SDL_GameControllerAxis k_axes[R3I_AXIS_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

// ---- Events -------------------------------------------------------------------------------------

static int key_of(SDL_Scancode code) {
    // Row 0 is the "no key" row and is skipped. The second code is compared only when it is set,
    // because SDL_SCANCODE_UNKNOWN is 0. Right Shift, for example, matches row 11 through that
    // second code.
    for (int k = 1; k < R3I_KEY_COUNT; k++)
        if (code == k_keys[k][0] || (k_keys[k][1] && code == k_keys[k][1])) return k;
    // 0 means the scancode belongs to no R3I key, and the event handler then ignores it.
    return 0;
}

// Runs before each poll's events. It clears only what counts per poll; down and the controller
// list carry over, so held keys and open pads persist between polls.
void r3i_input_begin() {
    R3IInput *in = &g_r3i.input;
    memset(in->pressed, 0, sizeof in->pressed);
    in->mouse_dx = in->mouse_dy = 0;
    in->mouse_pressed = 0;
    in->typed.clear();
}

// The added event carries a device index. Joysticks without a controller mapping, and pads that
// fail to open, are ignored without an error. Append order decides which pad is controllers[0],
// the only one the queries read.
static void controller_added(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController *pad = SDL_GameControllerOpen(index);
    if (pad) g_r3i.input.controllers.push_back(pad);
}

// The removed event carries an instance id rather than a device index, so each open pad is matched
// through its joystick. Erasing keeps the order, so the next pad becomes the first. An unknown id
// changes nothing.
static void controller_removed(SDL_JoystickID id) {
    std::vector<SDL_GameController *> *pads = &g_r3i.input.controllers;
    for (size_t i = 0; i < pads->size(); i++)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick((*pads)[i])) == id) {
            SDL_GameControllerClose((*pads)[i]);
            pads->erase(pads->begin() + (long)i);
            return;
        }
}

void r3i_input_event(const SDL_Event *e) {
    R3IInput *in = &g_r3i.input;
    if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
        int key = key_of(e->key.keysym.scancode);
        // Both press and release update the held state; scancodes outside the table are ignored.
        if (key) in->down[key] = e->type == SDL_KEYDOWN;
        // Auto-repeat downs are skipped, so holding a key reports pressed only for the poll in
        // which it first went down.
        if (key && e->type == SDL_KEYDOWN && !e->key.repeat) in->pressed[key] = 1;
    } else if (e->type == SDL_MOUSEBUTTONDOWN) {
        // Buttons other than left, right and middle add 0.
        in->mouse_pressed |= e->button.button == SDL_BUTTON_LEFT     ? R3I_MOUSE_LEFT
                             : e->button.button == SDL_BUTTON_RIGHT  ? R3I_MOUSE_RIGHT
                             : e->button.button == SDL_BUTTON_MIDDLE ? R3I_MOUSE_MIDDLE
                                                                     : 0;
    } else if (e->type == SDL_TEXTINPUT) {
        // Typed codes are plain letters and digits: other characters are dropped.
        for (const char *c = e->text.text; *c && in->typed.size() < TYPED_MAX; c++)
            if (*c >= 32 && *c <= 126) in->typed += *c;
    } else if (e->type == SDL_MOUSEMOTION) {
        // Relative motion is summed over every motion event of the poll; for example, moves of 3
        // and then -1 give 2. This still works under relative mouse mode, where the position does
        // not change.
        in->mouse_dx += e->motion.xrel, in->mouse_dy += e->motion.yrel;
    } else if (e->type == SDL_CONTROLLERDEVICEADDED) {
        controller_added(e->cdevice.which);
    } else if (e->type == SDL_CONTROLLERDEVICEREMOVED) {
        controller_removed(e->cdevice.which);
    } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Only held keys are cleared; keys already pressed this poll stay reported.
        memset(in->down, 0, sizeof in->down); // keys released elsewhere never report
    }
}

void r3i_input_stop() {
    for (SDL_GameController *pad : g_r3i.input.controllers) SDL_GameControllerClose(pad);
    // Value-initialising zeroes both key arrays and the mouse fields, and empties the text and the
    // pad list.
    g_r3i.input = R3IInput();
}

// ---- Queries ------------------------------------------------------------------------------------

R3I_EXPORT int R3I_KeyDown(int key) {
    // Key 0 and out-of-range keys read as up.
    return key > 0 && key < R3I_KEY_COUNT ? g_r3i.input.down[key] : 0;
}

R3I_EXPORT int R3I_KeyPressed(int key) {
    return key > 0 && key < R3I_KEY_COUNT ? g_r3i.input.pressed[key] : 0;
}

R3I_EXPORT void R3I_MouseMotion(int *dx, int *dy) {
    if (dx) *dx = g_r3i.input.mouse_dx;
    if (dy) *dy = g_r3i.input.mouse_dy;
}

R3I_EXPORT int R3I_MouseButtons(void) {
    // Returns 0 before R3I_Init.
    if (!g_r3i.started) return 0;
    Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    // A click quicker than a frame still counts as held for that frame.
    return ((state & SDL_BUTTON_LMASK) ? R3I_MOUSE_LEFT : 0) |
           ((state & SDL_BUTTON_RMASK) ? R3I_MOUSE_RIGHT : 0) |
           ((state & SDL_BUTTON_MMASK) ? R3I_MOUSE_MIDDLE : 0) | g_r3i.input.mouse_pressed;
}

// Copies at most size - 1 bytes and always terminates the text; typed "abc" with size 3 gives "ab"
// and 2. Reading does not consume the text; it stays until the next poll clears it.
R3I_EXPORT int R3I_TypedText(char *text, int size) {
    if (!text || size < 1) return 0;
    int n = (int)g_r3i.input.typed.size() < size - 1 ? (int)g_r3i.input.typed.size() : size - 1;
    memcpy(text, g_r3i.input.typed.data(), (size_t)n);
    text[n] = 0;
    return n;
}

// The position is scaled from window units to drawable pixels. With a window of 800x600, a
// drawable of 1600x1200 and the mouse at (100, 50), the result is (200, 100), with integer
// division truncating. Without mouse focus, the result is (0, 0) and the call returns 0.
R3I_EXPORT int R3I_MousePosition(int *x, int *y) {
    int px = 0, py = 0, inside = 0;
    if (g_r3i.window && SDL_GetMouseFocus() == g_r3i.window) {
        SDL_GetMouseState(&px, &py);
        // Window coordinates differ from drawable pixels on a scaled (high density) screen.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(g_r3i.window, &ww, &wh);
        SDL_GL_GetDrawableSize(g_r3i.window, &dw, &dh);
        // A zero window size would divide by zero, so the scaling is skipped.
        if (ww > 0 && wh > 0) px = px * dw / ww, py = py * dh / wh;
        inside = 1;
    }
    if (x) *x = px;
    if (y) *y = py;
    return inside;
}

R3I_EXPORT int R3I_SetMouseCapture(int on) {
    if (!g_r3i.window) return r3i_fail("R3I_SetMouseCapture: no window");
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0)
        return r3i_fail("R3I_SetMouseCapture: %s", SDL_GetError());
    return 1;
}

R3I_EXPORT int R3I_ControllerCount(void) {
    return (int)g_r3i.input.controllers.size();
}

R3I_EXPORT float R3I_ControllerAxis(int axis) {
    if (axis < 0 || axis >= R3I_AXIS_COUNT || g_r3i.input.controllers.empty()) return 0;
    // Only the first pad is read. A raw value of 16384 gives about 0.5, which the dead zone
    // rescales to (0.5 - 0.15) / 0.85, about 0.41. The raw value -32768 falls just below -1 and is
    // clamped.
    float v = SDL_GameControllerGetAxis(g_r3i.input.controllers[0], k_axes[axis]) / 32767.0f;
    if (std::fabs(v) < AXIS_DEAD_ZONE) return 0;
    // copysign keeps negative values negative, so output starts at 0 on both sides of the dead
    // zone rather than jumping to 0.15.
    v = (v - std::copysign(AXIS_DEAD_ZONE, v)) / (1 - AXIS_DEAD_ZONE);
    return v < -1 ? -1 : v > 1 ? 1 : v;
}

R3I_EXPORT int R3I_ControllerButtons(void) {
    if (g_r3i.input.controllers.empty()) return 0;
    int bits = 0;
    for (size_t i = 0; i < sizeof k_buttons / sizeof k_buttons[0]; i++)
        if (SDL_GameControllerGetButton(g_r3i.input.controllers[0], k_buttons[i])) bits |= 1 << i;
    return bits;
}

// ---- Window mode --------------------------------------------------------------------------------

R3I_EXPORT int R3I_SetFullscreen(int mode) {
    if (!g_r3i.window) return r3i_fail("R3I_SetFullscreen: no window");
    if (mode != R3I_WINDOWED && mode != R3I_FULLSCREEN_DESKTOP)
        return r3i_fail("R3I_SetFullscreen: unknown mode %d", mode);
    Uint32 flags = mode == R3I_FULLSCREEN_DESKTOP ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    // The windowed size is saved only when leaving windowed mode; otherwise a
    // fullscreen-to-fullscreen call would overwrite it with the desktop size.
    if (mode == R3I_FULLSCREEN_DESKTOP && g_r3i.fullscreen == R3I_WINDOWED)
        SDL_GetWindowSize(g_r3i.window, &g_r3i.windowed_width, &g_r3i.windowed_height);
    if (SDL_SetWindowFullscreen(g_r3i.window, flags) != 0)
        return r3i_fail("R3I_SetFullscreen: %s", SDL_GetError());
    // Without a window manager nobody gives the old size back: ask for it.
    if (mode == R3I_WINDOWED && g_r3i.fullscreen != R3I_WINDOWED && g_r3i.windowed_width > 0)
        SDL_SetWindowSize(g_r3i.window, g_r3i.windowed_width, g_r3i.windowed_height);
    // The mode is recorded only after SDL succeeds; on failure the old mode stays.
    g_r3i.fullscreen = mode;
    int w = 0, h = 0;
    // The drawable size is re-read so the 2D pixel space matches the new window.
    SDL_GL_GetDrawableSize(g_r3i.window, &w, &h);
    r3i_2d_resize(w, h);
    return 1;
}

R3I_EXPORT int R3I_GetFullscreen(void) {
    return g_r3i.fullscreen;
}

R3I_EXPORT void R3I_SetFrameLimit(int fps) {
    // Integer division: 60 fps gives 16 ms. A value of 0 or less turns pacing off, and so does
    // anything above 1000, since 1000 / fps is then 0.
    g_r3i.frame_ms = fps > 0 ? 1000 / fps : 0;
}
