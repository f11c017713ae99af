// Fuzz target: the input is the "Map.MVTC" of an exported game. The player's level reader takes
// it (zlib loaded from a file, as a game loads its own copy); a level it accepts is built into the
// world and played for a few seconds with input drawn from the same bytes, so the rules, the
// creatures and the goals run on every odd level the reader lets through.
// Beyond crashes it checks what the player relies on: a refused level gives one line naming the
// map, and a played world keeps the hero inside the map with life in 0..100.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "player/client/level_adapter.h"
#include "player/player.h"

// ---- Module state -------------------------------------------------------------------------------

#define FUZZ_TICKS 240 // four seconds of play

// Lives for the fuzzing process.
static struct {
    int started;      // zlib is loaded
    std::string path; // the file each input is written to
} g_fuzz;

static void fuzz_fail(const char *why, const std::string &detail) {
    std::fprintf(stderr, "level fuzz: %s: %s\n", why, detail.c_str());
    std::abort();
}

static void fuzz_cleanup() {
    unlink(g_fuzz.path.c_str());
}

static void fuzz_start() {
    if (!level_zlib_load(MV_FUZZ_ZLIB)) fuzz_fail("cannot load zlib", g_player.error);
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mv_level_fuzz_XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) fuzz_fail("cannot make a scratch file", pattern);
    close(fd);
    g_fuzz.path = pattern;
    std::atexit(fuzz_cleanup);
    g_fuzz.started = 1;
}

static int write_input(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(g_fuzz.path.c_str(), "wb");
    if (!f) return 0;
    size_t wrote = std::fwrite(data, 1, size, f);
    return std::fclose(f) == 0 && wrote == size;
}

// ---- Checks -------------------------------------------------------------------------------------

static void check_refusal(const char *what) {
    const std::string &e = g_player.error;
    if (e.compare(0, 9, "Map.MVTC:") != 0 || e.find('\n') != std::string::npos)
        fuzz_fail(what, "not one line naming the map: " + e);
}

static void check_world(const World *world) {
    const Entity &hero = world->entities[0];
    if (hero.life < 0 || hero.life > GAME_HERO_LIFE) fuzz_fail("hero life", std::to_string(hero.life));
    int32_t cx = world_unit_cell(hero.x), cy = world_unit_cell(hero.y);
    if (cx < 0 || cy < 0 || cx >= world->width || cy >= world->height)
        fuzz_fail("hero outside the map", std::to_string(cx) + ", " + std::to_string(cy));
    if (world->result > RESULT_LOST) fuzz_fail("result", std::to_string(world->result));
}

// ---- Playing ------------------------------------------------------------------------------------

// Each tick holds the actions of one input byte (cycling), and now and then faces a new way.
static void play(World *world, const uint8_t *data, size_t size) {
    for (int t = 0; t < FUZZ_TICKS; t++) {
        GameInput input = game_input_none();
        uint8_t b = size ? data[(size_t)t % size] : 0;
        input.actions = (uint32_t)b | (b & 1u ? ACTION_ATTACK | ACTION_USE : 0);
        if ((t & 31) == 0) input.face = (int32_t)b * 141;
        if ((t & 63) == 5) input.typed_count = 1, input.typed[0] = (char)b;
        game_tick(world, &input);
        check_world(world);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_fuzz.started) fuzz_start();
    if (!write_input(data, size)) return 0;
    g_player.error.clear();
    GameLevel *level = new GameLevel();
    if (!level_read(g_fuzz.path.c_str(), level)) {
        check_refusal("a refused level");
    } else {
        World *world = new World();
        if (world_build_from_game(world, level))
            play(world, data, size);
        else
            check_refusal("a level the world refused");
        delete world;
    }
    delete level;
    return 0;
}
