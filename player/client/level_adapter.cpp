// The loaded level keeps the project's cell array, column by column; the world reads it cell by
// cell through this.
#include "player/client/level_adapter.h"

#include "toolkit/text.h"

static void game_level_cell(const void *context, int32_t x, int32_t y, LevelCell *out) {
    const GameLevel *level = (const GameLevel *)context;
    const MapCell &c = level->cells[(size_t)x * MAP_ARRAY_SIDE + y];
    out->object_id = c.object_id;
    out->long1 = c.long1;
    out->long2 = c.long2;
}

LevelDesc level_desc_from_game(const GameLevel *level) {
    LevelDesc desc = {};
    desc.width = level->width;
    desc.height = level->height;
    // A level read with sizes beyond its cell array has no cells; the world refuses it.
    int fits = level->width >= 1 && level->height >= 1 && level->width <= MAP_ARRAY_SIDE &&
               level->height <= MAP_ARRAY_SIDE && level->cells.size() == (size_t)MAP_CELL_COUNT;
    desc.cell = fits ? game_level_cell : nullptr;
    desc.context = level;
    for (const CellString &s : level->strings) {
        std::string text = text_field_get(s.text, sizeof s.text);
        if (!text.empty()) desc.texts.push_back({s.x, s.y, text});
    }
    return desc;
}
