// The player's devices turned into one tick's input (keyboard, mouse and game controller), and
// into a menu's keys and clicks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "player/client/client.h"
#include "player/engine_api.h"

// ---- Constants ----------------------------------------------------------------------------------

#define STICK_MOVE 0.45f // a stick pushed further than this walks
#define STICK_RUN  0.92f // and further than this runs
#define STICK_TURN (240.0f * HEADING_DEGREE / GAME_TICKS_PER_SECOND) // full right stick: 240°/s
#define TRIGGER_ON 0.5f
#define STICK_MENU 0.6f // a stick pushed further than this moves through a menu

// ---- Keyboard -----------------------------------------------------------------------------------

struct KeyAction {
    int key;         // R3I_KEY_*
    uint32_t action; // ACTION_*
};

static const KeyAction k_keys[] = {
    {R3I_KEY_W, ACTION_FORWARD},     {R3I_KEY_UP, ACTION_FORWARD},
    {R3I_KEY_S, ACTION_BACK},        {R3I_KEY_DOWN, ACTION_BACK},
    {R3I_KEY_A, ACTION_TURN_LEFT},   {R3I_KEY_LEFT, ACTION_TURN_LEFT},
    {R3I_KEY_D, ACTION_TURN_RIGHT},  {R3I_KEY_RIGHT, ACTION_TURN_RIGHT},
    {R3I_KEY_Q, ACTION_STRAFE_LEFT}, {R3I_KEY_E, ACTION_STRAFE_RIGHT},
    {R3I_KEY_SHIFT, ACTION_RUN},     {R3I_KEY_SPACE, ACTION_ATTACK},
    {R3I_KEY_ENTER, ACTION_USE},
};

static uint32_t keyboard_actions() {
    uint32_t actions = 0;
    for (const KeyAction &k : k_keys)
        if (g_engine.R3I_KeyDown(k.key)) actions |= k.action;
    // Alt+Enter toggles fullscreen: it is no "use".
    if (g_engine.R3I_KeyDown(R3I_KEY_ALT)) actions &= ~ACTION_USE;
    return actions;
}

// The key, button or click that left a menu is still held as the game goes on: it must not swing
// the sword or use what is in front until it is let go.
static void menu_hold_filter(ClientInput *state, uint32_t *actions) {
    if (!state->hold_attack) return;
    int held = g_engine.R3I_KeyDown(R3I_KEY_ENTER) || g_engine.R3I_KeyDown(R3I_KEY_SPACE) ||
               (g_engine.R3I_MouseButtons() & R3I_MOUSE_LEFT) ||
               (g_engine.R3I_ControllerButtons() & (R3I_BUTTON_A | R3I_BUTTON_START));
    if (held)
        *actions &= ~(ACTION_ATTACK | ACTION_USE);
    else
        state->hold_attack = 0;
}

// ---- Mouse --------------------------------------------------------------------------------------

// Turning by mouse: while the right button is held (or always, as an option) the pointer is
// captured and its sideways motion turns the hero. Returns the heading change.
static int32_t mouse_turn(ClientInput *state, uint32_t *actions) {
    int buttons = g_engine.R3I_MouseButtons();
    int turning = state->mouse_always || (buttons & R3I_MOUSE_RIGHT);
    if (turning != state->captured) {
        g_engine.R3I_SetMouseCapture(turning);
        state->captured = turning;
    }
    int dx = 0, dy = 0;
    g_engine.R3I_MouseMotion(&dx, &dy);
    if (buttons & R3I_MOUSE_LEFT) *actions |= ACTION_ATTACK;
    return turning ? dx * CLIENT_MOUSE_TURN * g_options.mouse_sensitivity / 100 : 0;
}

// ---- Game controller ----------------------------------------------------------------------------

static int32_t controller_input(uint32_t *actions) {
    if (!g_engine.R3I_ControllerCount()) return 0;
    float lx = g_engine.R3I_ControllerAxis(R3I_AXIS_LEFT_X);
    float ly = g_engine.R3I_ControllerAxis(R3I_AXIS_LEFT_Y);
    float rx = g_engine.R3I_ControllerAxis(R3I_AXIS_RIGHT_X);
    if (ly < -STICK_MOVE) *actions |= ACTION_FORWARD;
    if (ly > STICK_MOVE) *actions |= ACTION_BACK;
    if (lx < -STICK_MOVE) *actions |= ACTION_STRAFE_LEFT;
    if (lx > STICK_MOVE) *actions |= ACTION_STRAFE_RIGHT;
    if (std::sqrt(lx * lx + ly * ly) > STICK_RUN ||
        g_engine.R3I_ControllerAxis(R3I_AXIS_TRIGGER_LEFT) > TRIGGER_ON)
        *actions |= ACTION_RUN;
    int buttons = g_engine.R3I_ControllerButtons();
    if (buttons & (R3I_BUTTON_A | R3I_BUTTON_RIGHT_SHOULDER)) *actions |= ACTION_ATTACK;
    if (buttons & (R3I_BUTTON_X | R3I_BUTTON_B)) *actions |= ACTION_USE;
    return (int32_t)std::lround(rx * STICK_TURN);
}

// ---- Input --------------------------------------------------------------------------------------

void client_read_input(ClientInput *state, const World *world, GameInput *input) {
    *input = game_input_none();
    state->mouse_always = g_options.mouse_always;
    uint32_t actions = keyboard_actions();
    int32_t turn = mouse_turn(state, &actions);
    turn += controller_input(&actions);
    menu_hold_filter(state, &actions);
    input->actions = actions;
    // Typed codes: what was typed since the last tick, a few characters a tick.
    size_t n = std::min(state->typed.size(), (size_t)GAME_TYPED_MAX);
    memcpy(input->typed, state->typed.data(), n);
    input->typed_count = (int32_t)n;
    state->typed.erase(0, n);
    // Analogue turning sets the heading itself, so the simulation stays the only one moving
    // the hero and a replay of the same headings gives the same game.
    if (turn) input->face = world->entities[0].heading + turn;
}

// ---- Menus --------------------------------------------------------------------------------------

struct MenuKeyBinding {
    int key;      // R3I_KEY_*
    MenuKey menu; // what it does in a menu
};

static const MenuKeyBinding k_menu_keys[] = {
    {R3I_KEY_UP, MENU_KEY_UP},        {R3I_KEY_W, MENU_KEY_UP},
    {R3I_KEY_DOWN, MENU_KEY_DOWN},    {R3I_KEY_S, MENU_KEY_DOWN},
    {R3I_KEY_LEFT, MENU_KEY_LEFT},    {R3I_KEY_A, MENU_KEY_LEFT},
    {R3I_KEY_RIGHT, MENU_KEY_RIGHT},  {R3I_KEY_D, MENU_KEY_RIGHT},
    {R3I_KEY_ENTER, MENU_KEY_ACCEPT}, {R3I_KEY_SPACE, MENU_KEY_ACCEPT},
    {R3I_KEY_ESCAPE, MENU_KEY_BACK},
};

// Buttons that went down since the last frame (client_note_devices keeps the last frame's).
static int pad_pressed(const ClientInput *state) {
    return g_engine.R3I_ControllerButtons() & ~state->pad_buttons;
}

// The left stick as a menu key; it counts once each time it is pushed.
static MenuKey stick_direction() {
    float x = g_engine.R3I_ControllerAxis(R3I_AXIS_LEFT_X);
    float y = g_engine.R3I_ControllerAxis(R3I_AXIS_LEFT_Y);
    if (y < -STICK_MENU) return MENU_KEY_UP;
    if (y > STICK_MENU) return MENU_KEY_DOWN;
    if (x < -STICK_MENU) return MENU_KEY_LEFT;
    if (x > STICK_MENU) return MENU_KEY_RIGHT;
    return MENU_KEY_NONE;
}

static MenuKey controller_menu_key(ClientInput *state) {
    int pressed = pad_pressed(state);
    if (pressed & R3I_BUTTON_A) return MENU_KEY_ACCEPT;
    if (pressed & (R3I_BUTTON_B | R3I_BUTTON_START)) return MENU_KEY_BACK;
    MenuKey direction = stick_direction();
    return direction != state->pad_direction ? direction : MENU_KEY_NONE;
}

int client_read_menu(ClientInput *state, MenuKind kind, int width, int height,
                     MenuInput out[MENU_INPUTS_MAX]) {
    int n = 0;
    out[0] = {MENU_KEY_NONE, -1, -1, 0};
    for (const MenuKeyBinding &k : k_menu_keys)
        if (n < MENU_INPUTS_MAX && g_engine.R3I_KeyPressed(k.key) &&
            !g_engine.R3I_KeyDown(R3I_KEY_ALT))
            out[n++] = {k.menu, -1, -1, 0};
    MenuKey pad = controller_menu_key(state);
    if (pad != MENU_KEY_NONE && n < MENU_INPUTS_MAX) out[n++] = {pad, -1, -1, 0};
    for (int i = 0; i < n; i++)
        if (out[i].key == MENU_KEY_ACCEPT) state->hold_attack = 1;
    n = n ? n : 1;
    int x = 0, y = 0, side = 0;
    if (!g_engine.R3I_MousePosition(&x, &y)) return n;
    if (x != state->mouse_x || y != state->mouse_y)
        out[0].pointed = menu_item_at(kind, width, height, x, y, nullptr);
    int clicked = (g_engine.R3I_MouseButtons() & ~state->mouse_buttons) & R3I_MOUSE_LEFT;
    if (clicked) out[0].clicked = menu_item_at(kind, width, height, x, y, &side);
    out[0].click_side = side;
    if (out[0].clicked >= 0) state->hold_attack = 1;
    return n;
}

int client_any_press(ClientInput *state) {
    for (int key = R3I_KEY_W; key < R3I_KEY_COUNT; key++) {
        int modifier = key == R3I_KEY_SHIFT || key == R3I_KEY_ALT || key == R3I_KEY_CTRL ||
                       key == R3I_KEY_F11; // F11 changes the window, it starts nothing
        if (!modifier && g_engine.R3I_KeyPressed(key)) return state->hold_attack = 1;
    }
    int clicks = g_engine.R3I_MouseButtons() & ~state->mouse_buttons;
    if ((clicks & (R3I_MOUSE_LEFT | R3I_MOUSE_RIGHT)) || pad_pressed(state))
        return state->hold_attack = 1;
    return 0;
}

void client_note_devices(ClientInput *state) {
    state->mouse_buttons = g_engine.R3I_MouseButtons();
    state->pad_buttons = g_engine.R3I_ControllerButtons();
    state->pad_direction = stick_direction();
    g_engine.R3I_MousePosition(&state->mouse_x, &state->mouse_y);
}

void client_note_typed(ClientInput *state, int playing) {
    char text[GAME_TYPED_MAX * 4];
    int n = g_engine.R3I_TypedText(text, (int)sizeof text);
    if (!playing) return state->typed.clear();
    // A frame without a tick (a stall) does not pile up more than a few ticks' worth.
    if (state->typed.size() < sizeof text) state->typed.append(text, (size_t)n);
}

void client_release_pointer(ClientInput *state) {
    if (state->captured) g_engine.R3I_SetMouseCapture(0);
    state->captured = 0;
}
