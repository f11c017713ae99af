// The game's client: turns the player's devices (or a replay script) into the input of each tick,
// and shows the world through the engine: the level in 3D, the hero seen from behind, the HUD.
// It reads the world and never changes it; the world's only way in is game_tick's input.
//
// The map seen in 3D: column x runs along +X (east), row y along −Z (south), Y is up; cell
// (x, y) covers X in [x, x+1] and Z in [−(y+1), −y]. One unit is one cell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/game/game.h"

struct GameContent;
struct ScreenOptions;

// ---- Constants ----------------------------------------------------------------------------------

#define CLIENT_CHUNK          16    // cells on a side of one ground and scenery chunk
#define CLIENT_CAMERA_BACK    3.4f  // cells behind the hero
#define CLIENT_CAMERA_UP      2.1f  // above the ground
#define CLIENT_CAMERA_LOOK_UP 1.1f  // the point looked at, above the hero's feet
#define CLIENT_CAMERA_CLEAR   0.22f // the camera keeps this far from anything that blocks
#define CLIENT_MOUSE_TURN     12    // heading units (1/100°) a pixel of mouse motion turns
#define CLIENT_HERO_HIDE      0.6f  // a camera closer than this (cells) to the hero hides him
#define OPTIONS_FILE_MAX      4096  // bytes: a larger options file is no file of ours

// ---- Types --------------------------------------------------------------------------------------

// The third-person camera: its heading lags behind the hero's, its distance pulls in at once
// before walls and trees and eases back out.
struct CameraRig {
    int placed;      // 0 until the first frame
    float yaw;       // degrees, the compass heading the camera looks along
    float distance;  // cells behind the hero
    float eye[3];    // where it is (3D)
    float target[3]; // what it looks at (3D)
    float overview;  // 0 behind the hero .. 1 high above the map (the map-view cheat)
};

// The player's own settings, kept per game in the user's config folder and changed in the
// Options menu. Read by every part of the client.
struct PlayerOptions {
    int32_t music_volume;      // 0..100
    int32_t effects_volume;    // 0..100
    int32_t mouse_sensitivity; // percent of the normal turn per pixel, 25..400
    int32_t view_distance;     // cells to the far fog, 15..60
    int32_t fullscreen;        // 1: desktop fullscreen
    int32_t mouse_always;      // 1: the mouse turns without holding the right button
};

extern PlayerOptions g_options;

// Device state the client keeps between frames.
struct ClientInput {
    int mouse_always;  // 1: the mouse turns without the right button (from g_options)
    int captured;      // the pointer is captured for turning
    int hold_attack;   // 1: the left button that chose a menu item is still down: no swing
    int mouse_buttons; // menus: buttons held at the last frame, to see clicks
    int mouse_x;       // menus: pointer at the last frame, to see it move
    int mouse_y;       //
    int pad_buttons;   // menus: game controller buttons held at the last frame
    int pad_direction; // menus: MenuKey the left stick pointed at the last frame
    std::string typed; // characters typed during play, not yet handed to a tick
};

// The menus shown over the level.
enum MenuKind : uint8_t {
    MENU_NONE,    // nothing: the level alone
    MENU_MAIN,    // before the game: "Start", "Options", "Quit"
    MENU_PAUSE,   // Escape during the game: "Resume", "Restart", "Options", "Quit"
    MENU_CONFIRM, // Escape without the menus: "Quit the game?" "Yes" / "No"
    MENU_OPTIONS, // the player's options and "Back"
    MENU_END,     // won or lost: "Play again", "Quit"
    MENU_KIND_COUNT
};

// What an item does when chosen.
enum MenuChoice : uint8_t {
    CHOICE_NONE,       // nothing yet
    CHOICE_START,      // begin the game
    CHOICE_RESUME,     // back into the game
    CHOICE_RESTART,    // the level from its start
    CHOICE_PLAY_AGAIN, // the same, after an end
    CHOICE_OPTIONS,    // open the options
    CHOICE_QUIT,       // leave the game (the confirm menu's "Yes" too)
    CHOICE_BACK,       // leave the options (or "No": back into the game)
    CHOICE_CHANGED,    // an option changed its value
};

// The options menu's items, in their order; the last is "Back".
enum OptionItem : uint8_t {
    OPTION_MUSIC_VOLUME,
    OPTION_EFFECTS_VOLUME,
    OPTION_MOUSE_SENSITIVITY,
    OPTION_VIEW_DISTANCE,
    OPTION_FULLSCREEN,
    OPTION_MOUSE_ALWAYS,
    OPTION_BACK,
    OPTION_ITEM_COUNT
};

// One frame's doing in a menu: a key, and the pointer over an item or clicking it.
enum MenuKey : uint8_t {
    MENU_KEY_NONE,
    MENU_KEY_UP,     // arrow up, W, the stick up
    MENU_KEY_DOWN,   // arrow down, S, the stick down
    MENU_KEY_LEFT,   // arrow left, A: a value down
    MENU_KEY_RIGHT,  // arrow right, D: a value up
    MENU_KEY_ACCEPT, // Enter, Space, pad A
    MENU_KEY_BACK,   // Escape, pad B
};

struct MenuInput {
    MenuKey key;    // the key of this frame
    int pointed;    // item the pointer moved onto, -1 none
    int clicked;    // item clicked, -1 none
    int click_side; // where: 0 on the label, -1 left of the value's middle (down), +1 right (up)
};

// A menu on screen: which, and the item lit.
struct MenuState {
    MenuKind kind; // MENU_NONE: no menu
    int selected;  // 0..menu_item_count − 1
};

// Where a menu's items stand in a window; computed, never stored.
struct MenuLayout {
    float left, width; // the items' column
    float top;         // the first item's top
    float item_height; // each item's row
    float text_size;   // the items' font size
    float scale;       // 1 at 800 × 600, larger on larger windows
};

// What the window shows, in the order a game goes through them (client_play.cpp).
enum FlowState : uint8_t {
    FLOW_MENU,          // a menu over the still level (main, pause, confirm, options)
    FLOW_START_MESSAGE, // the start message over the still level until a key
    FLOW_PLAYING,       // the game runs
    FLOW_ENDED,         // won or lost: the message and the end menu; the world animates on
    FLOW_CREDITS,       // the credits roll, then the game ends
    FLOW_LEAVE,         // the loop ends
};

// ---- Camera (client_camera.cpp) -----------------------------------------------------------------

// Moves the rig after the hero at (x, y) cells, facing `heading` degrees, `seconds` after the
// last frame (0 places it at once).
void camera_follow(CameraRig *rig, const World *world, float x, float y, float heading,
                   float seconds);
// How far (up to `want` cells) the camera can stand behind (x, y) along the compass `yaw`
// without entering or touching anything that blocks.
float camera_clear_distance(const World *world, float x, float y, float yaw, float want);

// ---- Devices (client_input.cpp) -----------------------------------------------------------------

// The input of the next tick from keyboard, mouse and game controller.
void client_read_input(ClientInput *state, const World *world, GameInput *input);
#define MENU_INPUTS_MAX 8 // menu keys read in one frame

// This frame's doing in menu `kind` shown in a window of width × height: one MenuInput for each
// key pressed (keys typed faster than the frames count each), the pointer's in the first.
// Returns how many, at least 1.
int client_read_menu(ClientInput *state, MenuKind kind, int width, int height,
                     MenuInput out[MENU_INPUTS_MAX]);
// 1 when a key, a click or a controller button went down this frame (to go past a message).
int client_any_press(ClientInput *state);
// Keeps this frame's buttons and pointer, so that the next frame sees what changed. Called once
// at the end of every frame, whatever the screen.
void client_note_devices(ClientInput *state);
// Keeps the characters typed this frame for the next ticks (`playing`), or drops them (a menu).
void client_note_typed(ClientInput *state, int playing);
// Frees the pointer for the menus (turning captures it again by itself).
void client_release_pointer(ClientInput *state);

// ---- Menus (client_menu.cpp) --------------------------------------------------------------------

int menu_item_count(MenuKind kind);
// The item's label ("Start", "Music volume"); "" outside the menu.
const char *menu_item_label(MenuKind kind, int item);
// An options item's value as shown ("70 %", "On"); "" for other items.
std::string menu_item_value(MenuKind kind, int item, const PlayerOptions *options);
// The menu's heading ("Paused", "Quit the game?").
const char *menu_heading(MenuKind kind);
// Opens menu `kind` with its first item lit (the confirm menu: "No").
void menu_open(MenuState *menu, MenuKind kind);
// One frame of a menu: moves the light, changes options (CHOICE_CHANGED), or returns what the
// chosen item does. Escape leaves a menu the way its last item does, except the main and end
// menus, where it only lights their "Quit".
MenuChoice menu_step(MenuState *menu, const MenuInput *input, PlayerOptions *options);
// Changes option `item` one step up (+1) or down (−1); toggles flip. 1 when it changed.
int options_adjust(PlayerOptions *options, int item, int direction);
MenuLayout menu_layout(MenuKind kind, int width, int height);
// The item at pixel (x, y), or -1; *side as MenuInput.click_side.
int menu_item_at(MenuKind kind, int width, int height, int x, int y, int *side);
// Draws the menu over the dimmed level under `heading` (the game's title, the result message),
// in the glyph font when the game has one.
void menu_draw(const MenuState *menu, const PlayerOptions *options, const std::string &heading,
               int width, int height);
// A message over the level (start, win, lose) with a hint below it.
void message_draw(const std::string &text, const char *hint, int width, int height);
// The credits `seconds` after they began: the game's title and "Made with Morvellantic" rising
// from the bottom over a dark screen; credits_over says when their last line has left the top.
void credits_draw(const std::string &title, float seconds, int width, int height);
int credits_over(float seconds, int width, int height);
// Breaks `text` into lines no wider than `width` as `measure` counts, at blanks where it can
// (a word wider than a line is cut); "\n" in the text breaks too.
std::string text_wrap(const std::string &text, float width,
                      float (*measure)(const std::string &line, const void *context),
                      const void *context);

// ---- Options (client_options.cpp) ---------------------------------------------------------------

PlayerOptions options_defaults();
// Brings every value into its range.
void options_clamp(PlayerOptions *options);
// Reads an options file's text. 0 when it is not one of ours or damaged: *options then holds the
// defaults. Values out of range are clamped; keys of later versions are skipped.
int options_parse(const std::string &text, PlayerOptions *options);
std::string options_format(const PlayerOptions *options);
// The file's name for a game: its title (or, when the title gives none, the executable's name)
// kept to letters, digits, '-' and '_', other runs made one '_', at most 48 bytes, + ".cfg".
std::string options_file_name(const std::string &title, const std::string &exe_path);
// The options file of a game: $XDG_CONFIG_HOME (else ~/.config) /morvellantic/<name>; "" when
// neither folder is known.
std::string options_path(const std::string &title, const std::string &exe_path);
// Reads g_options from `path` (defaults when missing or unusable; the reason on the terminal).
void options_load(const std::string &path);
// Writes g_options to `path` through a temporary file; creates the folders. 1 on success.
int options_save(const std::string &path);
// Hands the options to the engine: music volume and fullscreen; _item: only that OptionItem.
void options_apply(const PlayerOptions *options);
void options_apply_item(const PlayerOptions *options, int item);

// ---- The 3D view (client_scene.cpp) -------------------------------------------------------------

// Loads the models and textures of the archive and readies the level's chunks. What the archive
// lacks is left out of the picture, with a line on the terminal. Returns 1.
int scene_load(GameContent *game, const World *world);
void scene_unload();
// Draws the world as it stands `alpha` (0..1) of a tick after the previous tick, from `rig`,
// `seconds` after the start.
void scene_draw(const World *world, const CameraRig *rig, float alpha, float seconds);
// The hero's position in cells and heading in degrees, between the last two ticks.
void scene_hero_pose(const World *world, float alpha, float *x, float *y, float *heading);
// Cells to the far fog: the player's view distance, within 15..60.
float scene_view_distance();
// The chunks (index cy * columns + cx) whose look `change` alters: its cell's and, for a moved
// box, the one it came from. Returns how many (0..2) were written to `out`.
int scene_change_chunks(const CellChange *change, int32_t width, int32_t height, int32_t out[2]);

// ---- Playing (client_play.cpp) -----------------------------------------------------------------

// Builds the world and plays it in the open window, with the menus when the game has them, until
// the player leaves (or the scripted run ends). Returns 0, or 1 with g_player.error.
int client_play(GameContent *game, const ScreenOptions *options);
// 1 when `name` is a screen --menu can show: "main", "pause", "confirm", "options", "start",
// "credits".
int client_screen_known(const std::string &name);

// ---- HUD (client_hud.cpp) -----------------------------------------------------------------------

// Loads the HUD's pictures (heart, life bar frame and fill, panels) from the archive.
void hud_load(GameContent *game);
void hud_draw(const World *world, int width, int height);
