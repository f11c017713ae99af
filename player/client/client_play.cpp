// Playing: the world built from the level, ticked 60 times a second from the player's devices
// (or a replay script), and drawn every frame between the last two ticks.
#include <algorithm>
#include <cstring>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/client/level_adapter.h"
#include "player/client/replay.h"
#include "player/client/report.h"
#include "player/engine_api.h"
#include "player/player.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define TICK_MS       (1000.0f / GAME_TICKS_PER_SECOND)
#define CATCH_UP_MS   250.0f // after a stall the game skips time rather than racing
#define SHADER_FOLDER "data/"

// The screen effects' programs in Data.dat, by the game options' shader index (0 = none).
static const char *const k_effect_files[] = {
    nullptr,           "Post_RadialBlur.hlsl", "Blur.hlsl",           "BW.hlsl",
    "PSPs_sharp.hlsl", "PSPs_oldscool.hlsl",   "PS_block_waves.hlsl", "POST_WATER_EFFECT.hlsl",
};

// The defaults until the options file is read.
PlayerOptions g_options = {70, 80, 100, 30, 0, 0};

// One game in the window; lives from client_play's start to its end.
struct PlayState {
    World world;                 // the simulation
    CameraRig rig;               // the camera
    ClientInput devices;         // mouse capture and options
    Replay replay;               // the script, when the run is scripted
    ReplayCursor cursor;         // where the script stands
    int scripted;                // 1: one tick a frame from the script (or nothing held)
    double ready_ms;             // the first frame was shown this long after the program started
    double shown_ms;             // player_clock_ms() when the last frame was shown
    std::vector<float> frame_ms; // time between shown frames, kept only for --report
    int keep_frame_times;        // 1: --report asked for them
};

// ---- Setting up ---------------------------------------------------------------------------------

static void play_set_effect(GameContent *game) {
    int32_t shader = game->level.settings.shader;
    if (shader <= 0 || shader >= (int32_t)(sizeof k_effect_files / sizeof *k_effect_files)) return;
    int index =
        zip_find(&game->archive, (std::string(SHADER_FOLDER) + k_effect_files[shader]).c_str());
    int64_t size = 0;
    const uint8_t *data = index < 0 ? nullptr : zip_entry_data(&game->archive, index, &size);
    if (!data || !g_engine.R3I_SetScreenEffect((const char *)data, size))
        fprintf(stderr, "player: screen effect %d not used: %s\n", shader,
                data ? g_engine.R3I_GetLastError() : "not in Data.dat");
}

static int play_start(GameContent *game, const ScreenOptions *options, PlayState *play) {
    if (!world_build_from_game(&play->world, &game->level)) return 0;
    if (!options->replay.empty() && !replay_load(options->replay.c_str(), &play->replay))
        return player_fail("--replay: " + play->replay.error);
    play->scripted = options->frames > 0 || !options->replay.empty();
    if (options->unpaced) g_engine.R3I_SetFrameLimit(0);
    // Played games size the scene by its cost; scripted runs keep their pictures the same
    // everywhere unless they ask.
    int scale = options->scale_percent;
    if (scale == SCALE_AUTO || (!scale && !play->scripted)) g_engine.R3I_SetRenderScale(0);
    if (scale > 0) g_engine.R3I_SetRenderScale(scale);
    if (!scene_load(game, &play->world)) return 0;
    hud_load(game);
    effects_load(game, game->level.settings.blood);
    play_set_effect(game);
    return 1;
}

// ---- The loop -----------------------------------------------------------------------------------

static void play_tick(PlayState *play) {
    GameInput input;
    if (play->scripted)
        replay_next(&play->replay, &play->cursor, &input);
    else
        client_read_input(&play->devices, &play->world, &input);
    game_tick(&play->world, &input);
    effects_tick(&play->world);
}

static void play_draw(PlayState *play, float alpha, float seconds, float frame_seconds) {
    float x, y, heading;
    scene_hero_pose(&play->world, alpha, &x, &y, &heading);
    camera_follow(&play->rig, &play->world, x, y, heading, frame_seconds);
    scene_draw(&play->world, &play->rig, alpha, seconds);
    int width = 800, height = 600;
    g_engine.R3I_WindowSize(&width, &height);
    effects_draw(&play->world, alpha, width, height);
    hud_draw(&play->world, width, height);
}

static void play_toggles() {
    int alt_enter = g_engine.R3I_KeyDown(R3I_KEY_ALT) && g_engine.R3I_KeyPressed(R3I_KEY_ENTER);
    if (g_engine.R3I_KeyPressed(R3I_KEY_F11) || alt_enter)
        g_engine.R3I_SetFullscreen(g_engine.R3I_GetFullscreen() ? R3I_WINDOWED
                                                                : R3I_FULLSCREEN_DESKTOP);
}

static void play_note_frame(PlayState *play) {
    double now = player_clock_ms();
    if (play->ready_ms == 0)
        play->ready_ms = now - g_player.start_ms;
    else if (play->keep_frame_times)
        play->frame_ms.push_back((float)(now - play->shown_ms));
    play->shown_ms = now;
}

// The world's report, with the load time and the frame times (median, 95th percentile).
static std::string play_report(PlayState *play) {
    std::string json = world_report_json(&play->world);
    std::vector<float> &times = play->frame_ms;
    std::sort(times.begin(), times.end());
    float median = times.empty() ? 0 : times[times.size() / 2];
    float p95 = times.empty() ? 0 : times[times.size() * 95 / 100];
    R3ISceneStats stats = {};
    g_engine.R3I_SceneStats(&stats);
    char extra[300];
    snprintf(extra, sizeof extra,
             ", \"ready_ms\": %.0f, \"frames\": %zu, \"frame_ms_median\": %.2f, "
             "\"frame_ms_p95\": %.2f, \"draw_calls\": %d, \"triangles\": %d, \"scale\": %d}",
             play->ready_ms, times.size() + 1, median, p95, stats.draw_calls, stats.triangles,
             stats.scale_percent);
    return json.substr(0, json.size() - 1) + extra;
}

// A scripted run takes exactly one tick a frame, so its pictures do not depend on the machine's
// speed; a played one ticks by the clock and draws between ticks.
static int play_loop(PlayState *play, const ScreenOptions *options) {
    uint32_t last = g_engine.R3I_Ticks(), start = last;
    float pending = 0;
    for (int frame = 1;; frame++) {
        int events = g_engine.R3I_PollEvents();
        if (events & (R3I_EVENT_QUIT | R3I_EVENT_ESCAPE)) return 0;
        play_toggles();
        uint32_t now = g_engine.R3I_Ticks();
        float elapsed = (float)(now - last);
        last = now;
        float alpha = 1;
        if (play->scripted) {
            play_tick(play);
            elapsed = TICK_MS;
        } else {
            pending += elapsed < CATCH_UP_MS ? elapsed : CATCH_UP_MS;
            while (pending >= TICK_MS) play_tick(play), pending -= TICK_MS;
            alpha = pending / TICK_MS;
        }
        float seconds = play->scripted ? play->world.tick / (float)GAME_TICKS_PER_SECOND
                                       : (now - start) / 1000.0f;
        play_draw(play, alpha, seconds, frame == 1 ? 0 : elapsed / 1000.0f);
        int last_frame = options->frames > 0 && frame >= options->frames;
        if (!options->frames && !options->replay.empty() &&
            play->cursor.step >= play->replay.steps.size())
            last_frame = 1;
        if (last_frame && !options->screenshot.empty() &&
            !g_engine.R3I_SaveScreenshot(options->screenshot.c_str()))
            fprintf(stderr, "player: %s\n", g_engine.R3I_GetLastError());
        g_engine.R3I_Present();
        play_note_frame(play);
        if (last_frame) return 0;
    }
}

int client_play(GameContent *game, const ScreenOptions *options) {
    PlayState *play = new PlayState();
    play->keep_frame_times = options->report; // a long game would otherwise pile them up
    int status = play_start(game, options, play) ? play_loop(play, options) : 1;
    if (!status && options->report) printf("%s\n", play_report(play).c_str());
    effects_unload();
    scene_unload();
    delete play;
    return status;
}
