// The loaded level keeps its cells column by column; the world reads them cell by cell through
// this.
#include "player/client/level_adapter.h"

#include "toolkit/text.h"

static void level_cell(const void *context, int32_t x, int32_t y, LevelCell *out) {
    MapCell c = game_level_cell((const GameLevel *)context, x, y);
    out->object_id = c.object_id;
    out->long1 = c.long1;
    out->long2 = c.long2;
}

LevelDesc level_desc_from_game(const GameLevel *level) {
    LevelDesc desc = {};
    desc.width = level->width;
    desc.height = level->height;
    // A level whose sizes do not match its cells has none; the world refuses it.
    int fits = level->width >= 1 && level->height >= 1 &&
               level->cells.size() == (size_t)level->width * (size_t)level->height;
    desc.cell = fits ? level_cell : nullptr;
    desc.context = level;
    const GameSettings &g = level->settings;
    desc.rules = {g.winKillAll,       g.winKillCount, g.winLifeSeconds,
                  g.winTreasureCount, g.winReachEnd,  g.cheats};
    for (const CellString &s : level->strings) {
        std::string text = text_field_get(s.text, sizeof s.text);
        if (!text.empty()) desc.texts.push_back({s.x, s.y, text});
    }
    return desc;
}

int world_build_from_game(World *world, const GameLevel *level) {
    LevelDesc desc = level_desc_from_game(level);
    // A start asked for on the command line; the world falls back to the usual start when the
    // cell is outside the map or nobody can stand on it.
    desc.start_given = g_player.start_given;
    desc.start_x = g_player.start_x;
    desc.start_y = g_player.start_y;
    return world_build(world, &desc, GAME_SEED) || player_fail(RECORD_MAP ": " + world->error);
}
