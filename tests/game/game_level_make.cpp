// game_level_make: writes a project file from a level drawn as text (the legend of
// level_drawing.h), for checks that export a level and play it.
//
//   game_level_make DRAWING.txt OUT.MVTC
//
// A project is at least 50 × 50 cells: a smaller drawing sits in the top-left corner and trees
// fill the rest.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "player/player.h"
#include "tests/game/level_drawing.h"
#include "tests/player/game_fixture.h"

static int fail(const std::string &why) {
    fprintf(stderr, "game_level_make: %s\n", why.c_str());
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: game_level_make DRAWING.txt OUT.MVTC\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    LevelDrawing drawing;
    if (!drawing_parse(text.str(), &drawing))
        return fail(argv[1] + std::string(": ") + drawing.error);
    if (drawing.width > MAP_SIZE_MAX || drawing.height > MAP_SIZE_MAX)
        return fail("the drawing is larger than 2048 x 2048");
    int32_t width = std::max(drawing.width, MAP_SIZE_MIN);
    int32_t height = std::max(drawing.height, MAP_SIZE_MIN);
    LevelSpec spec = level_spec_default();
    spec.width = std::to_string(width);
    spec.height = std::to_string(height);
    for (int32_t x = 0; x < width; x++)
        for (int32_t y = 0; y < height; y++) {
            MapCell cell = {OBJ_TREE, 0, 0};
            if (x < drawing.width && y < drawing.height) {
                const LevelCell &c = drawing.cells[(size_t)y * drawing.width + x];
                cell = {c.object_id, c.long1, c.long2};
            }
            spec.cells.push_back({x * MAP_ARRAY_SIDE + y, cell});
        }
    Bytes pack = fixture_level(spec);
    if (pack.empty()) return fail("cannot write the level (no zlib?)");
    if (!file_put(argv[2], pack)) return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
