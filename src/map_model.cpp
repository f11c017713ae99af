// The map in memory: cell array, dimensions, new/resize, the creature limit and cell texts.
#include "src/map_model.h"

#include <cstring>

#include "src/map_history.h"
#include "toolkit/memory.h"
#include "toolkit/text.h"

// ---- Module state -------------------------------------------------------------------------------

Map g_map; // zero at process start, like the rest of the editor's global state

// Handed out for coordinates outside the array; cleared before every use so it keeps nothing.
static MapCell g_scratch_cell;

// ---- Lifecycle ----------------------------------------------------------------------------------

int map_start() {
    // Returns early once started, so map_cell can call it lazily on every access without
    // reallocating or resetting the editing state.
    if (g_map.started) return 1;
    // One record per array cell, MAP_CELL_COUNT in all, addressed column by column as map_cell
    // does; a failed allocation leaves started at 0 so a later call tries again.
    g_map.cells = (MapCell *)mem_alloc((int64_t)MAP_CELL_COUNT * (int64_t)sizeof(MapCell));
    if (!g_map.cells) return 0;
    // -1 means the pointer is outside the view, and for lock_x/lock_y that no cell is locked.
    g_map.edit.mouse_x = -1;
    g_map.edit.mouse_y = -1;
    g_map.edit.lock_x = -1;
    g_map.edit.lock_y = -1;
    g_map.edit.cell_px = CELL_PX_START;
    // The counts start stale, so the first count question scans the map once.
    map_tally_invalidate();
    g_map.started = 1;
    return 1;
}

// Clearing cells and started lets a later map_start, or the next map_cell, allocate a fresh array.
void map_stop() {
    mem_free(g_map.cells);
    g_map.cells = nullptr;
    g_map.started = 0;
}

// ---- Cells --------------------------------------------------------------------------------------

int map_cell_in_array(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < MAP_ARRAY_SIDE && y < MAP_ARRAY_SIDE;
}

int map_cell_in_map(int32_t x, int32_t y) {
    return map_cell_in_array(x, y) && x < g_map.map_width && y < g_map.map_height;
}

MapCell *map_cell(int32_t x, int32_t y) {
    // Out-of-array coordinates, or an array that cannot be allocated, give the zeroed scratch
    // cell; anything written there is wiped by the next such call.
    if (!map_cell_in_array(x, y) || (!g_map.cells && !map_start())) {
        std::memset(&g_scratch_cell, 0, sizeof g_scratch_cell);
        return &g_scratch_cell;
    }
    // Column-major: cell (2, 5) is record 2 * MAP_ARRAY_SIDE + 5, so one column's cells are
    // contiguous and callers may index a column pointer by y.
    return &g_map.cells[(size_t)x * MAP_ARRAY_SIDE + (size_t)y];
}

int32_t map_columns() {
    int32_t w = g_map.map_width;
    // A damaged width of -7 gives 0 columns and one above the array gives MAP_ARRAY_SIDE, so loops
    // over the map stay inside the array.
    return w < 0 ? 0 : (w > MAP_ARRAY_SIDE ? MAP_ARRAY_SIDE : w);
}

int32_t map_rows() {
    int32_t h = g_map.map_height;
    return h < 0 ? 0 : (h > MAP_ARRAY_SIDE ? MAP_ARRAY_SIDE : h);
}

int32_t map_clamp_size(int64_t size) {
    // The upper bound is applied first, then the lower, so an input of 5000 ends at MAP_SIZE_MAX
    // and -3 at MAP_SIZE_MIN.
    if (size > MAP_SIZE_MAX) size = MAP_SIZE_MAX;
    if (size < MAP_SIZE_MIN) size = MAP_SIZE_MIN;
    return (int32_t)size;
}

// ---- New and resize -----------------------------------------------------------------------------

static void map_set_size(int64_t width, int64_t height) {
    g_map.map_width = map_clamp_size(width);
    g_map.map_height = map_clamp_size(height);
    // The view returns to the origin so it never starts past the edge of a smaller map.
    g_map.edit.view_x = 0;
    g_map.edit.view_y = 0;
}

// ---- Unsaved changes ----------------------------------------------------------------------------

void map_mark_modified() {
    g_map.change_count++;
}

int map_is_modified() {
    // Counters rather than a flag: after map_mark_saved(at) from a snapshot, later changes keep
    // change_count above at, so the project still reads as modified.
    return g_map.change_count != g_map.saved_count;
}

uint64_t map_change_count() {
    return g_map.change_count;
}

void map_mark_saved(uint64_t at) {
    g_map.saved_count = at;
}

void map_mark_saved_now() {
    g_map.saved_count = g_map.change_count;
}

void map_new(int64_t width, int64_t height) {
    if (!map_start()) return;
    map_mark_modified();
    map_set_size(width, height);
    int32_t w = g_map.map_width, h = g_map.map_height;
    for (int32_t x = 0; x < w; x++) {
        // Safe to index by y up to h - 1 because the map's height is clamped within the array's
        // column length.
        MapCell *column = map_cell(x, 0);
        for (int32_t y = 0; y < h; y++) {
            // Only the outermost ring is border: on a 100 x 100 map, x or y equal to 0 or 99.
            int border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            column[y].object_id = border ? OBJ_TREE : OBJ_WEED;
        }
    }
    game_settings_reset(&g_map.settings);
    std::memset(&g_map.cell_strings, 0, sizeof g_map.cell_strings);
    // The loop wrote object ids directly, bypassing map_set_object, so the counts must be rebuilt.
    map_tally_invalidate();
    history_clear(); // a new project has nothing to undo
}

void map_resize(int64_t width, int64_t height) {
    map_mark_modified();
    map_set_size(width, height);
    // Cells keep their ids; counts are invalidated here, and tally_current would also reject them
    // through the changed width and height.
    map_tally_invalidate(); // cells enter or leave the map
}

// ---- Object counts and the creature limit -------------------------------------------------------

void map_tally_invalidate() {
    g_map.tally.valid = 0;
    g_map.tally.start_x = -1;
    g_map.tally.start_y = -1;
}

static int tally_tracks(int32_t object_id) {
    return object_id >= 0 && object_id < OBJECT_ID_COUNT;
}

// The counts hold for the cells and for the size they were taken at.
static int tally_current() {
    const ObjectTally &t = g_map.tally;
    return t.valid && t.width == g_map.map_width && t.height == g_map.map_height;
}

// One pass over the map counts every id at once.
static void tally_refresh() {
    ObjectTally &t = g_map.tally;
    // Nothing to do while counts match both the cells and the current size.
    if (tally_current()) return;
    std::memset(t.count, 0, sizeof t.count);
    // Without cells the counts are zero but valid stays 0, so the next question scans again.
    if (!g_map.cells) return;
    int32_t columns = map_columns(), rows = map_rows();
    for (int32_t x = 0; x < columns; x++) {
        const MapCell *column = &g_map.cells[(size_t)x * MAP_ARRAY_SIDE];
        for (int32_t y = 0; y < rows; y++)
            if (tally_tracks(column[y].object_id)) t.count[column[y].object_id]++;
    }
    t.width = g_map.map_width;
    t.height = g_map.map_height;
    t.valid = 1;
}

void map_set_object(int32_t x, int32_t y, int32_t object_id) {
    MapCell *cell = map_cell(x, y);
    ObjectTally &t = g_map.tally;
    // Only cells inside the map are counted, so outside ones, and the scratch cell, leave the
    // counts alone; the old id is read before it is overwritten.
    if (tally_current() && map_cell_in_map(x, y)) {
        if (tally_tracks(cell->object_id)) t.count[cell->object_id]--;
        if (tally_tracks(object_id)) t.count[object_id]++;
    }
    if (cell->object_id != object_id) map_mark_modified();
    cell->object_id = object_id;
    // The start cell is remembered so that tally_replace_known_cell can replace a single start
    // object without a scan.
    if (object_id == OBJ_START) {
        t.start_x = x;
        t.start_y = y;
    }
}

void map_tally_moved(int32_t from, int32_t to, int64_t cells) {
    ObjectTally &t = g_map.tally;
    // Stale counts or an untracked id cannot be adjusted, so the next question rescans.
    if (!tally_current() || !tally_tracks(from) || !tally_tracks(to)) {
        map_tally_invalidate();
        return;
    }
    // A fill turning 30 weed cells into tree moves 30 from count[weed] to count[tree].
    t.count[from] -= cells;
    t.count[to] += cells;
    // The remembered start cell may be gone, and a new one is not known by its place.
    if (from == OBJ_START || to == OBJ_START) t.start_x = t.start_y = -1;
}

static int64_t map_scan_object(int32_t object_id, int64_t stop_at) {
    if (!g_map.cells) return 0;
    int64_t count = 0;
    int32_t columns = map_columns(), rows = map_rows();
    for (int32_t x = 0; x < columns; x++) {
        const MapCell *column = &g_map.cells[(size_t)x * MAP_ARRAY_SIDE];
        for (int32_t y = 0; y < rows; y++) count += column[y].object_id == object_id;
        // The stop is checked after each whole column, so the result may exceed stop_at by up to
        // one column of rows.
        if (stop_at > 0 && count >= stop_at) return count;
    }
    return count;
}

int64_t map_count_object(int32_t object_id, int64_t stop_at) {
    // Ids outside the tally are scanned on every call.
    if (!tally_tracks(object_id)) return map_scan_object(object_id, stop_at);
    tally_refresh();
    // Tracked ids return the full count; stop_at is not used on this path.
    return g_map.tally.count[object_id];
}

// The one remembered cell holds the only copy of `from`: no scan needed.
static int tally_replace_known_cell(int32_t from, int32_t to) {
    ObjectTally &t = g_map.tally;
    // Applies only to the start object with exactly one copy, at a remembered cell inside the map.
    if (from != OBJ_START || t.count[from] != 1 || !map_cell_in_map(t.start_x, t.start_y)) return 0;
    // The remembered place may be stale, for example after a direct write, so the cell is checked
    // first.
    if (map_cell(t.start_x, t.start_y)->object_id != from) return 0;
    // Goes through map_set_object so the counts and the change counter stay right.
    map_set_object(t.start_x, t.start_y, to);
    return 1;
}

void map_replace_object(int32_t from, int32_t to) {
    if (!g_map.cells) return;
    if (from != to) map_mark_modified(); // at worst a change that changed nothing
    if (tally_tracks(from)) {
        tally_refresh();
        // No cell holds `from`, or its single start cell was replaced directly: no scan needed.
        if (g_map.tally.count[from] == 0 || tally_replace_known_cell(from, to)) return;
    }
    int32_t columns = map_columns(), rows = map_rows();
    for (int32_t x = 0; x < columns; x++) {
        MapCell *column = &g_map.cells[(size_t)x * MAP_ARRAY_SIDE];
        for (int32_t y = 0; y < rows; y++)
            if (column[y].object_id == from) column[y].object_id = to;
    }
    ObjectTally &t = g_map.tally;
    // Counts move wholesale: with 12 cells of `from`, count[to] gains 12 and count[from] becomes
    // 0.
    if (tally_current() && tally_tracks(from) && tally_tracks(to) && from != to) {
        t.count[to] += t.count[from];
        t.count[from] = 0;
    } else if (from != to) {
        map_tally_invalidate();
    }
}

// The limit is on the creatures: each cell of one is an opponent the game has to run.
int object_is_limited(int32_t object_id) {
    return object_is_creature(object_id);
}

int placement_allowed(int32_t object_id) {
    if (!object_is_limited(object_id)) return 1;
    // With 499 cells the count stays below LIMITED_OBJECT_MAX and one more cell may be painted;
    // with 500 it is refused.
    return map_count_object(object_id, LIMITED_OBJECT_MAX) < LIMITED_OBJECT_MAX;
}

// ---- Cell strings -------------------------------------------------------------------------------

CellString *cell_string_find(int32_t x, int32_t y) {
    // A freed record has x = y = 0, so looking up cell (0, 0) can return a free record.
    for (CellString &r : g_map.cell_strings.records)
        if (r.x == x && r.y == y) return &r;
    return nullptr;
}

static int cell_string_is_free(const CellString &r) {
    return r.text[0] == 0;
}

void cell_string_free(CellString *record) {
    if (!record) return;
    static const CellString free_record = {};
    // Only a record that held something counts as a change.
    if (std::memcmp(record, &free_record, sizeof *record) != 0) map_mark_modified();
    std::memset(record, 0, sizeof *record);
}

int cell_string_store(int32_t x, int32_t y, const char *text) {
    CellString *record = cell_string_find(x, y);
    // The cell's own record wins; otherwise the first record with an empty text is taken.
    for (int i = 0; !record && i < CELL_STRING_COUNT; i++)
        if (cell_string_is_free(g_map.cell_strings.records[i]))
            record = &g_map.cell_strings.records[i];
    if (!record) return 0;
    // The copy taken before the write lets the change counter move only when x, y or the text
    // really changed.
    CellString before = *record;
    record->x = x;
    record->y = y;
    text_field_set(record->text, sizeof record->text, text);
    if (std::memcmp(&before, record, sizeof before) != 0) map_mark_modified();
    return 1;
}

std::string cell_string_text(const CellString *record) {
    return record ? text_field_get(record->text, sizeof record->text) : "";
}

// NOTE: a record read from a damaged project may name a cell outside the array; it is freed
// rather than looked up.
void cell_string_sweep() {
    for (CellString &r : g_map.cell_strings.records) {
        if (cell_string_is_free(r)) continue;
        // Records are freed once their cell no longer holds the message object, which keeps the
        // table from filling with dead texts.
        if (!map_cell_in_array(r.x, r.y) || map_cell(r.x, r.y)->object_id != OBJ_MSG)
            cell_string_free(&r);
    }
}
