// Playing: the world built from the level, ticked 60 times a second from the player's devices
// (or a replay script) and drawn every frame between the last two ticks, with the menus, the
// messages and the credits around it. A FlowState says what the window shows; the world ticks
// only while the game runs and after its end (then it only animates: the hands-up, the fall).
#include <algorithm>
#include <cstring>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/client/level_adapter.h"
#include "player/client/replay.h"
#include "player/client/report.h"
#include "player/engine_api.h"
#include "player/player.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define TICK_MS            (1000.0f / GAME_TICKS_PER_SECOND)
#define CATCH_UP_MS        250.0f // after a stall the game skips time rather than racing
#define SHADER_FOLDER      "data/"
#define CREDITS_SHOT_MS    2500 // --menu credits: the moment of the roll that is shown
#define START_MESSAGE_HINT "Press a key to begin"

// The screen effects' programs in Data.dat, by the game options' shader index (0 = none).
static const char *const k_effect_files[] = {
    nullptr,           "Post_RadialBlur.hlsl", "Blur.hlsl",           "BW.hlsl",
    "PSPs_sharp.hlsl", "PSPs_oldscool.hlsl",   "PS_block_waves.hlsl", "POST_WATER_EFFECT.hlsl",
};

// The screens --menu shows on a scripted run's last frame.
static const char *const k_screens[] = {"main", "pause", "confirm", "options", "start", "credits"};

// One game in the window; lives from client_play's start to its end ("Play again" rebuilds
// only the world).
struct PlayState {
    GameContent *game;           // the level, its settings and its archive
    World world;                 // the simulation
    CameraRig rig;               // the camera
    ClientInput devices;         // mouse capture, what the devices held at the last frame
    Replay replay;               // the script, when the run is scripted
    ReplayCursor cursor;         // where the script stands
    int scripted;                // 1: one tick a frame from the script (or nothing held)
    FlowState flow;              // what the window shows
    MenuState menu;              // the menu of FLOW_MENU and FLOW_ENDED
    MenuKind options_from;       // the menu the options go back to
    uint32_t credits_ms;         // R3I_Ticks() when the credits began
    std::string title;           // the game's title
    std::string start_message;   // shown before the game, "" none
    std::string win_message;     // shown when it is won
    std::string lose_message;    // shown when it is lost
    int use_menu;                // 1: the main and pause menus; 0: start at once, ask to quit
    int show_credits;            // 1: the credits roll when the player leaves after the end
    std::string options_file;    // the player's options, "" in scripted runs (never written)
    int failed;                  // 1: the level could not be built again (g_player.error)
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

static void play_read_settings(GameContent *game, PlayState *play) {
    const GameSettings *s = &game->level.settings;
    play->game = game;
    play->title = text_field_get(s->title, sizeof s->title);
    play->start_message = text_field_get(s->startMessage, sizeof s->startMessage);
    play->win_message = text_field_get(s->winMessage, sizeof s->winMessage);
    play->lose_message = text_field_get(s->loseMessage, sizeof s->loseMessage);
    play->use_menu = s->useMenu != 0;
    play->show_credits = s->showCredits != 0;
}

static int play_start(GameContent *game, const ScreenOptions *options, PlayState *play) {
    play_read_settings(game, play);
    if (!world_build_from_game(&play->world, &game->level)) return 0;
    if (!options->replay.empty() && !replay_load(options->replay.c_str(), &play->replay))
        return player_fail("--replay: " + play->replay.error);
    play->scripted = options->frames > 0 || !options->replay.empty();
    // Scripted runs go straight into the level, with the default options, and keep no file.
    if (!play->scripted) play->options_file = options_path(play->title, program_path());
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
    play->flow = FLOW_PLAYING;
    play->devices.hold_attack = !play->scripted; // the key that left the title card
    if (!play->scripted && play->use_menu)
        play->flow = FLOW_MENU, menu_open(&play->menu, MENU_MAIN);
    else if (!play->scripted && !play->start_message.empty())
        play->flow = FLOW_START_MESSAGE;
    return 1;
}

// "Restart" and "Play again": a new world from the level, and the scene made anew for it
// (cells a game changed, gates and boxes, are back as the level has them).
static int play_restart(PlayState *play) {
    play->world = World();
    if (!world_build_from_game(&play->world, &play->game->level)) return 0;
    scene_unload();
    if (!scene_load(play->game, &play->world)) return 0;
    play->rig = CameraRig();
    play->cursor = ReplayCursor();
    return 1;
}

// ---- The flow -----------------------------------------------------------------------------------

static void flow_menu(PlayState *play, MenuKind kind) {
    play->flow = FLOW_MENU;
    menu_open(&play->menu, kind);
    client_release_pointer(&play->devices);
}

// The game begins (again): the start message first when there is one.
static void flow_begin(PlayState *play) {
    play->flow = play->start_message.empty() ? FLOW_PLAYING : FLOW_START_MESSAGE;
}

static void flow_leave(PlayState *play, int after_end) {
    play->flow = after_end && play->show_credits ? FLOW_CREDITS : FLOW_LEAVE;
    play->credits_ms = g_engine.R3I_Ticks();
}

// What a chosen menu item does.
static void flow_choice(PlayState *play, MenuChoice choice) {
    switch (choice) {
    case CHOICE_START:
        flow_begin(play);
        break;
    case CHOICE_RESUME:
        play->flow = FLOW_PLAYING;
        break;
    case CHOICE_RESTART:
    case CHOICE_PLAY_AGAIN:
        if (!play_restart(play)) {
            play->failed = 1;
            return flow_leave(play, 0);
        }
        flow_begin(play);
        break;
    case CHOICE_OPTIONS:
        play->options_from = play->menu.kind;
        menu_open(&play->menu, MENU_OPTIONS);
        break;
    case CHOICE_QUIT:
        flow_leave(play, play->menu.kind == MENU_END);
        break;
    case CHOICE_BACK:
        if (play->menu.kind != MENU_OPTIONS) { // the confirm menu's "No"
            play->flow = FLOW_PLAYING;
            break;
        }
        options_save(play->options_file);
        menu_open(&play->menu, play->options_from);
        play->menu.selected = play->options_from == MENU_MAIN ? 1 : 2; // on "Options" again
        break;
    case CHOICE_CHANGED:
        options_apply_item(&g_options, play->menu.selected);
        break;
    default:
        break;
    }
}

// The player's doing in the current screen; a change of screen takes effect from the next frame
// on, so the key that opened a menu does not act in it too.
static void flow_input(PlayState *play, int events, int width, int height) {
    int pad_start =
        g_engine.R3I_ControllerButtons() & ~play->devices.pad_buttons & R3I_BUTTON_START;
    MenuInput inputs[MENU_INPUTS_MAX];
    switch (play->flow) {
    case FLOW_MENU:
    case FLOW_ENDED: {
        int n = client_read_menu(&play->devices, play->menu.kind, width, height, inputs);
        MenuKind kind = play->menu.kind;
        FlowState flow = play->flow;
        // Keys after one that changed the screen are dropped rather than acting on the next.
        for (int i = 0; i < n && play->menu.kind == kind && play->flow == flow; i++)
            flow_choice(play, menu_step(&play->menu, &inputs[i], &g_options));
        break;
    }
    case FLOW_START_MESSAGE:
        if (client_any_press(&play->devices)) play->flow = FLOW_PLAYING;
        break;
    case FLOW_PLAYING:
        if ((events & R3I_EVENT_ESCAPE) || pad_start)
            flow_menu(play, play->use_menu ? MENU_PAUSE : MENU_CONFIRM);
        break;
    case FLOW_CREDITS:
        if (client_any_press(&play->devices) ||
            credits_over((g_engine.R3I_Ticks() - play->credits_ms) / 1000.0f, width, height))
            play->flow = FLOW_LEAVE;
        break;
    default:
        break;
    }
}

// --menu: the screen a check wants to see on the last frame.
static void flow_show(PlayState *play, const std::string &name) {
    if (name == "main") flow_menu(play, MENU_MAIN);
    if (name == "pause") flow_menu(play, MENU_PAUSE);
    if (name == "confirm") flow_menu(play, MENU_CONFIRM);
    if (name == "options") flow_menu(play, MENU_OPTIONS);
    if (name == "start") play->flow = FLOW_START_MESSAGE;
    if (name == "credits") {
        play->flow = FLOW_CREDITS;
        play->credits_ms = g_engine.R3I_Ticks() - CREDITS_SHOT_MS;
    }
}

int client_screen_known(const std::string &name) {
    for (const char *screen : k_screens)
        if (name == screen) return 1;
    return 0;
}

// ---- The loop -----------------------------------------------------------------------------------

// The world ticks while the game runs and after its end, when nothing acts any more but the
// animations go on.
static int flow_ticks(FlowState flow) {
    return flow == FLOW_PLAYING || flow == FLOW_ENDED;
}

// What follows every tick: the end of the game shows its message and menu.
static void play_after_tick(PlayState *play) {
    if (play->flow != FLOW_PLAYING || play->world.result == RESULT_PLAYING) return;
    play->flow = FLOW_ENDED;
    menu_open(&play->menu, MENU_END);
    client_release_pointer(&play->devices);
}

static void play_tick(PlayState *play) {
    GameInput input = game_input_none();
    if (play->scripted)
        replay_next(&play->replay, &play->cursor, &input);
    else if (play->flow == FLOW_PLAYING)
        client_read_input(&play->devices, &play->world, &input);
    game_tick(&play->world, &input);
    effects_tick(&play->world);
    play_after_tick(play);
}

// The screen over the level: a menu, a message or the credits.
static void play_draw_screen(PlayState *play, int width, int height) {
    const std::string &result =
        play->world.result == RESULT_WON ? play->win_message : play->lose_message;
    switch (play->flow) {
    case FLOW_MENU:
        menu_draw(&play->menu, &g_options, play->menu.kind == MENU_MAIN ? play->title : "", width,
                  height);
        break;
    case FLOW_START_MESSAGE:
        message_draw(play->start_message, START_MESSAGE_HINT, width, height);
        break;
    case FLOW_ENDED:
        menu_draw(&play->menu, &g_options, result, width, height);
        break;
    case FLOW_CREDITS:
        credits_draw(play->title, (g_engine.R3I_Ticks() - play->credits_ms) / 1000.0f, width,
                     height);
        break;
    default:
        break;
    }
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
    play_draw_screen(play, width, height);
}

// F11 and Alt+Enter switch the window; the choice is kept with the options.
static void play_toggles(PlayState *play) {
    int alt_enter = g_engine.R3I_KeyDown(R3I_KEY_ALT) && g_engine.R3I_KeyPressed(R3I_KEY_ENTER);
    if (!g_engine.R3I_KeyPressed(R3I_KEY_F11) && !alt_enter) return;
    g_options.fullscreen = g_engine.R3I_GetFullscreen() == R3I_WINDOWED;
    options_apply_item(&g_options, OPTION_FULLSCREEN);
    options_save(play->options_file);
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

// 1 when this frame is a scripted run's last: after --frames, or at the script's end.
static int play_last_frame(const PlayState *play, const ScreenOptions *options, int frame) {
    if (options->frames > 0) return frame >= options->frames;
    return !options->replay.empty() && play->cursor.step >= play->replay.steps.size();
}

// A scripted run takes exactly one tick a frame, so its pictures do not depend on the machine's
// speed; a played one ticks by the clock and draws between ticks. While a menu or a message
// shows, time stands still for the world.
static int play_loop(PlayState *play, const ScreenOptions *options) {
    uint32_t last = g_engine.R3I_Ticks(), start = last;
    float pending = 0;
    for (int frame = 1; play->flow != FLOW_LEAVE; frame++) {
        int events = g_engine.R3I_PollEvents();
        if ((events & R3I_EVENT_QUIT) || (play->scripted && (events & R3I_EVENT_ESCAPE))) break;
        play_toggles(play);
        int width = 800, height = 600;
        g_engine.R3I_WindowSize(&width, &height);
        if (!play->scripted) flow_input(play, events, width, height);
        if (!play->scripted) client_note_typed(&play->devices, play->flow == FLOW_PLAYING);
        uint32_t now = g_engine.R3I_Ticks();
        float elapsed = play->scripted ? TICK_MS : (float)(now - last);
        last = now;
        if (play->scripted && flow_ticks(play->flow)) {
            play_tick(play);
        } else if (flow_ticks(play->flow)) {
            pending += elapsed < CATCH_UP_MS ? elapsed : CATCH_UP_MS;
            while (pending >= TICK_MS) play_tick(play), pending -= TICK_MS;
        }
        float alpha = play->scripted ? 1 : pending / TICK_MS;
        float seconds = play->scripted ? play->world.tick / (float)GAME_TICKS_PER_SECOND
                                       : (now - start) / 1000.0f;
        int last_frame = play->scripted && play_last_frame(play, options, frame);
        if (last_frame && !options->menu.empty()) flow_show(play, options->menu);
        play_draw(play, alpha, seconds, frame == 1 ? 0 : elapsed / 1000.0f);
        if (last_frame && !options->screenshot.empty() &&
            !g_engine.R3I_SaveScreenshot(options->screenshot.c_str()))
            fprintf(stderr, "player: %s\n", g_engine.R3I_GetLastError());
        g_engine.R3I_Present();
        client_note_devices(&play->devices);
        play_note_frame(play);
        if (last_frame) break;
    }
    return play->failed;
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
