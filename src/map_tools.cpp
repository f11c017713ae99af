// Painting tools: one cell, rectangle fill, bucket fill and picker, all under the map's rules
// (one start cell, at most 500 cells of each creature) and all recorded for undo.
#include "src/map_tools.h"

#include <cstdint>
#include <vector>

#include "src/map_history.h"
#include "src/map_model.h"

// ---- Constants ----------------------------------------------------------------------------------

#define NO_BUDGET INT64_MAX // cells a fill of an unlimited object may paint

// ---- Rules --------------------------------------------------------------------------------------

static MapCell paint_value(const PaintObject &paint) {
    return MapCell{paint.object_id, paint.long1, paint.long2};
}

static void tool_put_object(int32_t x, int32_t y, int32_t object_id) {
    MapCell value = *map_cell(x, y);
    value.object_id = object_id;
    history_put_cell(x, y, value);
}

// Every start cell of the map becomes weed (its values stay). The counts usually know the one
// start cell; otherwise the map is searched once.
static void tool_remove_starts() {
    int64_t starts = map_count_object(OBJ_START, 0);
    if (starts == 0) return;
    const ObjectTally &t = g_map.tally;
    if (starts == 1 && map_cell_in_map(t.start_x, t.start_y) &&
        map_cell(t.start_x, t.start_y)->object_id == OBJ_START) {
        tool_put_object(t.start_x, t.start_y, OBJ_WEED);
        return;
    }
    int32_t columns = map_columns(), rows = map_rows();
    for (int32_t x = 0; x < columns; x++) {
        const MapCell *column = map_cell(x, 0);
        for (int32_t y = 0; y < rows; y++)
            if (column[y].object_id == OBJ_START) tool_put_object(x, y, OBJ_WEED);
    }
}

// Cells of the object the map may still take: the room left under the creature limit.
static int64_t tool_budget(int32_t object_id) {
    if (!object_is_limited(object_id)) return NO_BUDGET;
    int64_t left = LIMITED_OBJECT_MAX - map_count_object(object_id, 0);
    return left > 0 ? left : 0;
}

int tool_paint_cell(int32_t x, int32_t y, const PaintObject &paint) {
    if (!map_cell_in_map(x, y)) return 0;
    if (map_cell(x, y)->object_id == paint.object_id) return 0;
    if (paint.object_id == OBJ_START) tool_remove_starts();
    if (!placement_allowed(paint.object_id)) return 0;
    history_put_cell(x, y, paint_value(paint));
    return 1;
}

// ---- Rectangle ----------------------------------------------------------------------------------

static int32_t clamp_to(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : (v > high ? high : v);
}

// Rows top..bottom of column x: each run of cells not holding the object is painted, while the
// budget lasts.
static void rect_fill_column(int32_t x, int32_t top, int32_t bottom, const PaintObject &paint,
                             int64_t *budget, FillResult *result) {
    const MapCell *column = map_cell(x, 0);
    int32_t y = top;
    while (y <= bottom) {
        if (column[y].object_id == paint.object_id) {
            y++;
            continue;
        }
        int32_t end = y;
        while (end + 1 <= bottom && column[end + 1].object_id != paint.object_id) end++;
        int64_t n = end - y + 1;
        if (n > *budget) n = *budget, result->stopped = 1;
        if (n == 0) return;
        history_put_column(x, y, (int32_t)n, paint_value(paint));
        result->painted += n;
        *budget -= n;
        y = end + 1;
    }
}

FillResult tool_fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          const PaintObject &paint) {
    FillResult result = {0, 0};
    int32_t columns = map_columns(), rows = map_rows();
    if (columns == 0 || rows == 0) return result;
    x0 = clamp_to(x0, 0, columns - 1), x1 = clamp_to(x1, 0, columns - 1);
    y0 = clamp_to(y0, 0, rows - 1), y1 = clamp_to(y1, 0, rows - 1);
    history_begin();
    if (paint.object_id == OBJ_START) {
        result.painted = tool_paint_cell(x0, y0, paint);
        result.stopped = x0 != x1 || y0 != y1;
    } else {
        int64_t budget = tool_budget(paint.object_id);
        int32_t left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
        int32_t top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
        for (int32_t x = left; x <= right && !result.stopped; x++)
            rect_fill_column(x, top, bottom, paint, &budget, &result);
    }
    history_end();
    return result;
}

// ---- Bucket fill --------------------------------------------------------------------------------

struct FloodSeed {
    int32_t x, y; // a cell of the area whose column span is still to be painted
};

// Pushes one seed per run of `area` cells in rows top..bottom of column x.
static void flood_seed_column(std::vector<FloodSeed> &stack, int32_t x, int32_t top, int32_t bottom,
                              int32_t area) {
    if (x < 0 || x >= map_columns()) return;
    const MapCell *column = map_cell(x, 0);
    for (int32_t y = top; y <= bottom; y++)
        if (column[y].object_id == area && (y == top || column[y - 1].object_id != area))
            stack.push_back({x, y});
}

static int flood_seeds_left(const std::vector<FloodSeed> &stack, int32_t area) {
    for (const FloodSeed &s : stack)
        if (map_cell(s.x, s.y)->object_id == area) return 1;
    return 0;
}

// Scanline fill down the columns (the array's memory order): each seed grows into the whole run
// of its column, which is painted at once, and seeds the runs beside it. Painted cells no longer
// hold the area's object, so nothing is visited twice; the stack replaces recursion.
static void flood_area(int32_t sx, int32_t sy, int32_t area, const PaintObject &paint,
                       FillResult *result) {
    int64_t budget = tool_budget(paint.object_id);
    int32_t rows = map_rows();
    std::vector<FloodSeed> stack;
    stack.push_back({sx, sy});
    while (!stack.empty() && budget > 0) {
        FloodSeed s = stack.back();
        stack.pop_back();
        const MapCell *column = map_cell(s.x, 0);
        if (column[s.y].object_id != area) continue;
        int32_t top = s.y, bottom = s.y;
        while (top > 0 && column[top - 1].object_id == area) top--;
        while (bottom + 1 < rows && column[bottom + 1].object_id == area) bottom++;
        flood_seed_column(stack, s.x - 1, top, bottom, area);
        flood_seed_column(stack, s.x + 1, top, bottom, area);
        int64_t n = bottom - top + 1;
        if (n > budget) n = budget, result->stopped = 1;
        history_put_column(s.x, top, (int32_t)n, paint_value(paint));
        result->painted += n;
        budget -= n;
    }
    if (budget == 0 && flood_seeds_left(stack, area)) result->stopped = 1;
}

// The start object goes into the clicked cell alone; the fill stopped early when the area had
// more cells than that one.
static void flood_start(int32_t x, int32_t y, int32_t area, const PaintObject &paint,
                        FillResult *result) {
    result->painted = tool_paint_cell(x, y, paint);
    const int32_t nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int i = 0; i < 4; i++)
        if (map_cell_in_map(nx[i], ny[i]) && map_cell(nx[i], ny[i])->object_id == area)
            result->stopped = 1;
}

FillResult tool_flood_fill(int32_t x, int32_t y, const PaintObject &paint) {
    FillResult result = {0, 0};
    if (!map_cell_in_map(x, y)) return result;
    int32_t area = map_cell(x, y)->object_id;
    if (area == paint.object_id) return result;
    history_begin();
    if (paint.object_id == OBJ_START)
        flood_start(x, y, area, paint, &result);
    else
        flood_area(x, y, area, paint, &result);
    history_end();
    return result;
}

// ---- Picker -------------------------------------------------------------------------------------

int tool_pick(int32_t x, int32_t y, PaintObject *out) {
    if (!map_cell_in_map(x, y)) return 0;
    const MapCell *cell = map_cell(x, y);
    if (cell->object_id < 0 || cell->object_id >= OBJECT_ID_COUNT) return 0;
    *out = PaintObject{cell->object_id, cell->long1, cell->long2};
    return 1;
}
