// The headless run: load → build the world → tick through the script → report.
#include "player/client/headless.h"

#include "player/client/level_adapter.h"
#include "player/client/replay.h"
#include "player/client/report.h"

// The level alone: no asset archive, no engine. The folder and zlib are cleaned up by the
// caller as after a windowed game (player_folder_remove, game_unload).
static int headless_load_level(const char *exe, GameLevel *level) {
    if (!player_folder_create() || !player_extract(exe)) return 0;
    for (const char *name : {RECORD_ZLIB, RECORD_MAP})
        if (!player_record(name))
            return player_fail(std::string("the game is incomplete: '") + name + "' is missing");
    if (!level_zlib_load(player_record(RECORD_ZLIB)->path)) return 0;
    return level_read(player_record(RECORD_MAP)->path.c_str(), level);
}

// Every tick takes the script's next input; past its end nothing is held.
static void headless_play(World *world, const Replay *replay, int64_t ticks) {
    ReplayCursor cursor = {0, 0};
    GameInput input;
    for (int64_t t = 0; t < ticks; t++) {
        replay_next(replay, &cursor, &input);
        game_tick(world, &input);
    }
}

int headless_run(const char *exe, const HeadlessOptions *options, FILE *out) {
    Replay replay;
    // player_fail returns 0 (failure in the player's loading steps); this returns a status.
    if (!options->replay.empty() && !replay_load(options->replay.c_str(), &replay))
        return player_fail("--replay: " + replay.error), 1;
    if (options->replay.empty() && !options->frames)
        return player_fail("--headless needs --replay FILE or --frames N"), 1;
    GameLevel *level = new GameLevel();
    World *world = new World();
    int ok = headless_load_level(exe, level) && world_build_from_game(world, level);
    delete level; // the world holds all it needs
    if (ok) {
        headless_play(world, &replay, options->frames ? options->frames : replay.total_ticks);
        if (options->report) fprintf(out, "%s\n", world_report_json(world).c_str());
    }
    delete world;
    return ok ? 0 : 1;
}
