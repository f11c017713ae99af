// The player's devices turned into one tick's input: keyboard, mouse and game controller.
#include <cmath>

#include "player/client/client.h"
#include "player/engine_api.h"

// ---- Constants ----------------------------------------------------------------------------------

#define STICK_MOVE 0.45f // a stick pushed further than this walks
#define STICK_RUN  0.92f // and further than this runs
#define STICK_TURN (240.0f * HEADING_DEGREE / GAME_TICKS_PER_SECOND) // full right stick: 240°/s
#define TRIGGER_ON 0.5f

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
    return turning ? dx * CLIENT_MOUSE_TURN : 0;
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
    uint32_t actions = keyboard_actions();
    int32_t turn = mouse_turn(state, &actions);
    turn += controller_input(&actions);
    input->actions = actions;
    // Analogue turning sets the heading itself, so the simulation stays the only one moving
    // the hero and a replay of the same headings gives the same game.
    if (turn) input->face = world->entities[0].heading + turn;
}
