// game_level_make: writes a project file from a level drawn as text (the legend of
// level_drawing.h), or a large level filled at random, for checks and benchmarks that export a
// level and play it.
//
//   game_level_make [OPTIONS] DRAWING.txt OUT.MVTC
//   game_level_make [OPTIONS] --random SIZE PERCENT CREATURES OUT.MVTC
//
// Options: --shader N, --title TEXT, --text X,Y,TEXT (a sign's text), and --set NAME=VALUE for
// any game option by its record name (winReachEnd=1, winLifeSeconds=20, useMenu=0,
// startMessage=Hello...).
//
// A project is at least 50 × 50 cells: a smaller drawing sits in the top-left corner and trees
// fill the rest. A random level of SIZE × SIZE cells has PERCENT % of its cells blocking objects
// (trees, bushes, palms, walls, lamps, flares), CREATURES of each creature kind, a border of
// trees and a start cell in the middle; the same arguments give the same level.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "player/player.h"
#include "tests/game/level_drawing.h"
#include "tests/player/game_fixture.h"
#include "toolkit/text.h"

struct MakeOptions {
    int shader = 0;                // --shader
    std::string title;             // --title, "" keeps "Noname"
    std::vector<std::string> sets; // --set NAME=VALUE, in order
    std::vector<CellString> texts; // --text X,Y,TEXT
    int random = 0;                // --random
    int32_t size = 0;              // of a random level
    int percent = 0;               // blocking cells of a random level
    int creatures = 0;             // of each kind in a random level
    std::string drawing;           // the drawing's file
    std::string out;               // the project to write
};

static int fail(const std::string &why) {
    fprintf(stderr, "game_level_make: %s\n", why.c_str());
    return 1;
}

static int usage() {
    fprintf(stderr, "usage: game_level_make [OPTIONS] DRAWING.txt OUT.MVTC\n"
                    "       game_level_make [OPTIONS] --random SIZE PERCENT CREATURES OUT.MVTC\n"
                    "options: --shader N, --title TEXT, --text X,Y,TEXT, --set NAME=VALUE\n");
    return 2;
}

static int parse(int argc, char **argv, MakeOptions *o) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (!strcmp(argv[i], "--shader") && i + 1 < argc) {
            o->shader = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--title") && i + 1 < argc) {
            o->title = argv[++i];
        } else if (!strcmp(argv[i], "--set") && i + 1 < argc) {
            o->sets.push_back(argv[++i]);
        } else if (!strcmp(argv[i], "--text") && i + 1 < argc) {
            CellString t = {};
            int used = 0;
            if (sscanf(argv[++i], "%d,%d,%n", &t.x, &t.y, &used) != 2 || !used) return 0;
            text_field_set(t.text, sizeof t.text, argv[i] + used);
            o->texts.push_back(t);
        } else if (!strcmp(argv[i], "--random") && i + 3 < argc) {
            o->random = 1;
            o->size = atoi(argv[++i]);
            o->percent = atoi(argv[++i]);
            o->creatures = atoi(argv[++i]);
        } else {
            return 0;
        }
    }
    if (o->random ? argc - i != 1 : argc - i != 2) return 0;
    if (!o->random) o->drawing = argv[i++];
    o->out = argv[i];
    return !o->random || (o->size >= MAP_SIZE_MIN && o->size <= MAP_SIZE_MAX && o->percent >= 0 &&
                          o->percent <= 90 && o->creatures >= 0 && o->creatures <= 500);
}

// The drawing in the top-left corner, trees around it up to the smallest project size.
static int cells_from_drawing(const MakeOptions *o, LevelFixture *fixture) {
    std::ifstream in(o->drawing, std::ios::binary);
    if (!in) return fail("cannot read " + o->drawing);
    std::stringstream text;
    text << in.rdbuf();
    LevelDrawing drawing;
    if (!drawing_parse(text.str(), &drawing)) return fail(o->drawing + ": " + drawing.error);
    if (drawing.width > MAP_SIZE_MAX || drawing.height > MAP_SIZE_MAX)
        return fail("the drawing is larger than 2048 x 2048");
    int32_t width = std::max(drawing.width, MAP_SIZE_MIN);
    int32_t height = std::max(drawing.height, MAP_SIZE_MIN);
    fixture->width = std::to_string(width);
    fixture->height = std::to_string(height);
    for (int32_t x = 0; x < width; x++)
        for (int32_t y = 0; y < height; y++) {
            MapCell cell = {OBJ_TREE, 0, 0};
            if (x < drawing.width && y < drawing.height) {
                const LevelCell &c = drawing.cells[(size_t)y * drawing.width + x];
                cell = {c.object_id, c.long1, c.long2};
            }
            fixture->cells.push_back({x * MAP_ARRAY_SIDE + y, cell});
        }
    return 1;
}

// A fixed generator, so that a benchmark's level is the same on every run.
static uint32_t next_random(uint64_t *state) {
    *state = *state * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(*state >> 33);
}

static int cells_at_random(const MakeOptions *o, LevelFixture *fixture) {
    static const int32_t blockers[] = {OBJ_TREE, OBJ_TREE,  OBJ_TREE, OBJ_BUSH, OBJ_PALM,
                                       OBJ_WALL, OBJ_WALL2, OBJ_LAMP, OBJ_FLARE};
    static const int32_t creatures[] = {OBJ_WOLF, OBJ_KNIGHT, OBJ_KNIGHT2};
    int32_t n = o->size, middle = n / 2;
    std::vector<MapCell> cells((size_t)n * n, MapCell{OBJ_WEED, 0, 0});
    uint64_t state = 12345;
    for (int32_t x = 0; x < n; x++)
        for (int32_t y = 0; y < n; y++) {
            MapCell *c = &cells[(size_t)x * n + y];
            int border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            if (border || (int)(next_random(&state) % 100) < o->percent)
                c->object_id = border ? OBJ_TREE : blockers[next_random(&state) % 9];
        }
    for (int32_t kind : creatures)
        for (int placed = 0; placed < o->creatures;) {
            int32_t x = 1 + (int32_t)(next_random(&state) % (uint32_t)(n - 2));
            int32_t y = 1 + (int32_t)(next_random(&state) % (uint32_t)(n - 2));
            MapCell *c = &cells[(size_t)x * n + y];
            if (c->object_id != OBJ_WEED) continue;
            *c = {kind, object_long1_default(kind), object_long2_default(kind)};
            placed++;
        }
    for (int32_t dx = -1; dx <= 1; dx++) // an open square around the start
        for (int32_t dy = -1; dy <= 1; dy++)
            cells[(size_t)(middle + dx) * n + middle + dy] = MapCell();
    cells[(size_t)middle * n + middle].object_id = OBJ_START;
    fixture->width = fixture->height = std::to_string(n);
    for (int32_t x = 0; x < n; x++)
        for (int32_t y = 0; y < n; y++)
            fixture->cells.push_back({x * MAP_ARRAY_SIDE + y, cells[(size_t)x * n + y]});
    return 1;
}

// The game options --set can change: the numbers and the texts, by their record names.
static int apply_set(const std::string &assignment, GameSettings *g) {
    size_t eq = assignment.find('=');
    if (eq == std::string::npos) return fail("--set needs NAME=VALUE: " + assignment);
    std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // The record is packed: fields are reached by their offsets, never by aligned pointers.
    const struct {
        const char *name;
        size_t offset, size; // size 0: a number
    } fields[] = {
        {"blood", offsetof(GameSettings, blood), 0},
        {"cheats", offsetof(GameSettings, cheats), 0},
        {"showCredits", offsetof(GameSettings, showCredits), 0},
        {"shader", offsetof(GameSettings, shader), 0},
        {"winKillAll", offsetof(GameSettings, winKillAll), 0},
        {"winKillCount", offsetof(GameSettings, winKillCount), 0},
        {"winLifeSeconds", offsetof(GameSettings, winLifeSeconds), 0},
        {"winTreasureCount", offsetof(GameSettings, winTreasureCount), 0},
        {"winReachEnd", offsetof(GameSettings, winReachEnd), 0},
        {"useMenu", offsetof(GameSettings, useMenu), 0},
        {"startMessage", offsetof(GameSettings, startMessage), sizeof g->startMessage},
        {"winMessage", offsetof(GameSettings, winMessage), sizeof g->winMessage},
        {"loseMessage", offsetof(GameSettings, loseMessage), sizeof g->loseMessage},
    };
    char *record = (char *)g;
    for (const auto &f : fields) {
        if (name != f.name) continue;
        int32_t number = atoi(value.c_str());
        if (f.size)
            text_field_set(record + f.offset, f.size, value.c_str());
        else
            memcpy(record + f.offset, &number, sizeof number);
        return 1;
    }
    return fail("--set: unknown game option " + name);
}

int main(int argc, char **argv) {
    MakeOptions o;
    if (!parse(argc, argv, &o)) return usage();
    LevelFixture fixture = level_fixture_default();
    fixture.settings.shader = o.shader;
    if (!o.title.empty())
        text_field_set(fixture.settings.title, sizeof fixture.settings.title, o.title.c_str());
    for (const std::string &set : o.sets)
        if (!apply_set(set, &fixture.settings)) return 1;
    fixture.texts = o.texts;
    if (!(o.random ? cells_at_random(&o, &fixture) : cells_from_drawing(&o, &fixture))) return 1;
    Bytes pack = fixture_level(fixture);
    if (pack.empty()) return fail("cannot write the level (no zlib?)");
    if (!file_put(o.out.c_str(), pack)) return fail("cannot write " + o.out);
    return 0;
}
