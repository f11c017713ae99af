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
    int mouse_always; // 1: the mouse turns without the right button
    int captured;     // the pointer is captured for turning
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

// Builds the world and plays it in the open window until the player leaves (or the scripted
// run ends). Returns 0, or 1 with g_player.error.
int client_play(GameContent *game, const ScreenOptions *options);

// ---- HUD (client_hud.cpp) -----------------------------------------------------------------------

// Loads the HUD's pictures (heart, life bar frame and fill) from the archive.
void hud_load(GameContent *game);
void hud_draw(const World *world, int width, int height);
