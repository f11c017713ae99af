// Undo and redo: steps of changed cells (as runs down a column), changed cell-text records, the
// game settings and the map size, each kept as before and after.
#include "src/map_history.h"

#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "src/map_model.h"

// ---- Types --------------------------------------------------------------------------------------

// Neighbouring records of one column (rows downwards) that all held the same value before and all
// got the same value after: a fill over a plain area costs one run per column, not one per cell.
struct CellRun {
    uint32_t first; // array index x * 2050 + y of the run's first record
    uint32_t count; // records in the run
    MapCell before; // their value before the step
    MapCell after;  // their value after it
};

struct TextChange {
    int32_t index;     // record of the cell-text table
    CellString before; // the record before the step
    CellString after;  // and after it
};

struct SizeChange {
    int32_t before_w, before_h; // map size before the step
    int32_t after_w, after_h;   // and after it
};

struct HistoryStep {
    std::vector<CellRun> cells;         // in the order they were written
    std::vector<TextChange> texts;      // records whose bytes differ
    std::vector<GameSettings> settings; // empty, or the record before and after
    std::vector<SizeChange> size;       // empty, or one change
    int64_t bytes;                      // memory the step takes
};

// ---- Module state -------------------------------------------------------------------------------

// Lives from start to exit; New and Load empty it.
static struct {
    std::deque<HistoryStep> done;    // undo list, oldest first
    std::vector<HistoryStep> undone; // redo list, the next to redo last
    int64_t bytes;                   // memory of both lists
    int64_t limit;                   // bound on `bytes`; 0 = HISTORY_MEMORY_LIMIT
    int open;                        // a step is being recorded
    int open_watch;                  // the open step is the watched cell's
    HistoryStep step;                // the step being recorded
    CellStringTable texts;           // cell texts when the step opened
    GameSettings settings;           // game settings when the step opened
    int32_t width, height;           // map size when the step opened
    int watching;                    // a locked cell is watched
    int32_t watch_x, watch_y;        // that cell
    MapCell watch_before;            // its value when its step opened
} g_history;

// ---- The project changed ------------------------------------------------------------------------

// Every step kept, undone or redone passes here: the one place where the history tells the
// project that it differs from what was last saved.
static void history_mark_modified() {
    // NOTE: fills and undo write cells in bulk, past map_set_object, so they count here.
    map_mark_modified();
}

// ---- Cells --------------------------------------------------------------------------------------

static int cell_same(const MapCell &a, const MapCell &b) {
    return a.object_id == b.object_id && a.long1 == b.long1 && a.long2 == b.long2;
}

// Appends `count` records from `index` on that went from `before` to `after`, joining the run
// before them when it continues it.
static void step_record(uint32_t index, uint32_t count, const MapCell &before,
                        const MapCell &after) {
    std::vector<CellRun> &runs = g_history.step.cells;
    if (!runs.empty()) {
        CellRun &r = runs.back();
        if (r.first + r.count == index && cell_same(r.before, before) &&
            cell_same(r.after, after)) {
            r.count += count;
            return;
        }
    }
    runs.push_back({index, count, before, after});
}

// Rows of column x that the object counts cover (the map's rows, or none past its columns).
static int32_t column_counted_rows(int32_t x) {
    return x >= g_map.map_width ? 0 : map_rows();
}

// Writes `value` into `count` cells of column x from row y (clipped to the array) and keeps the
// object counts of the creature limit; with `record` the changes go into the open step. The
// column is walked in runs of equal cells, so a fill over a plain area costs little per cell.
static void column_write(int32_t x, int32_t y, int32_t count, const MapCell &value, int record) {
    if (x < 0 || x >= MAP_ARRAY_SIDE || !map_start()) return;
    if (y < 0) count += y, y = 0;
    if (count > MAP_ARRAY_SIDE - y) count = MAP_ARRAY_SIDE - y;
    MapCell *column = map_cell(x, 0);
    int32_t counted = column_counted_rows(x), end = y + count;
    int64_t moved[OBJECT_ID_COUNT + 1] = {}; // counted cells left, by old id; last: unknown ids
    uint32_t base = (uint32_t)x * MAP_ARRAY_SIDE;
    for (int32_t r = y; r < end;) {
        const MapCell before = column[r];
        int32_t k = r + 1;
        while (k < end && cell_same(column[k], before)) k++;
        if (!cell_same(before, value)) {
            if (record) step_record(base + (uint32_t)r, (uint32_t)(k - r), before, value);
            int32_t in_map = (k < counted ? k : counted) - r;
            if (in_map > 0 && before.object_id != value.object_id) {
                int32_t id = before.object_id;
                moved[id >= 0 && id < OBJECT_ID_COUNT ? id : OBJECT_ID_COUNT] += in_map;
            }
            for (int32_t i = r; i < k; i++) column[i] = value;
        }
        r = k;
    }
    for (int32_t id = 0; id <= OBJECT_ID_COUNT; id++)
        if (moved[id]) map_tally_moved(id < OBJECT_ID_COUNT ? id : -1, value.object_id, moved[id]);
}

// ---- Opening and closing steps ------------------------------------------------------------------

static void step_open(int watch) {
    cell_string_sweep(); // texts of cells painted over earlier belong to no step
    g_history.step = HistoryStep();
    std::memcpy(&g_history.texts, &g_map.cell_strings, sizeof g_history.texts);
    std::memcpy(&g_history.settings, &g_map.settings, sizeof g_history.settings);
    g_history.width = g_map.map_width;
    g_history.height = g_map.map_height;
    g_history.open = 1;
    g_history.open_watch = watch;
    if (watch) g_history.watch_before = *map_cell(g_history.watch_x, g_history.watch_y);
}

// Whatever besides the written cells differs from the notes taken when the step opened.
static void step_collect_changes(HistoryStep &s) {
    if (g_history.open_watch) {
        const MapCell now = *map_cell(g_history.watch_x, g_history.watch_y);
        if (!cell_same(now, g_history.watch_before))
            step_record((uint32_t)g_history.watch_x * MAP_ARRAY_SIDE + (uint32_t)g_history.watch_y,
                        1, g_history.watch_before, now);
    }
    cell_string_sweep(); // a painted-over message cell loses its text in this step
    for (int32_t i = 0; i < CELL_STRING_COUNT; i++) {
        const CellString &old = g_history.texts.records[i], &now = g_map.cell_strings.records[i];
        if (std::memcmp(&old, &now, sizeof old) != 0) s.texts.push_back({i, old, now});
    }
    if (std::memcmp(&g_history.settings, &g_map.settings, sizeof g_map.settings) != 0)
        s.settings = {g_history.settings, g_map.settings};
    if (g_history.width != g_map.map_width || g_history.height != g_map.map_height)
        s.size.push_back({g_history.width, g_history.height, g_map.map_width, g_map.map_height});
}

static int64_t step_bytes(const HistoryStep &s) {
    return (int64_t)sizeof s + (int64_t)(s.cells.capacity() * sizeof(CellRun)) +
           (int64_t)(s.texts.capacity() * sizeof(TextChange)) +
           (int64_t)(s.settings.capacity() * sizeof(GameSettings)) +
           (int64_t)(s.size.capacity() * sizeof(SizeChange));
}

static int64_t history_limit() {
    return g_history.limit > 0 ? g_history.limit : HISTORY_MEMORY_LIMIT;
}

static void history_drop_redo() {
    for (const HistoryStep &s : g_history.undone) g_history.bytes -= s.bytes;
    g_history.undone.clear();
}

// NOTE: the newest step stays even when it alone passes the bound: undoing the last change is
// what the user needs most.
static void history_push(HistoryStep &&s) {
    history_drop_redo();
    s.cells.shrink_to_fit();
    s.bytes = step_bytes(s);
    g_history.bytes += s.bytes;
    g_history.done.push_back(std::move(s));
    while (g_history.bytes > history_limit() && g_history.done.size() > 1) {
        g_history.bytes -= g_history.done.front().bytes;
        g_history.done.pop_front();
    }
    history_mark_modified();
}

static void step_close() {
    if (!g_history.open) return;
    HistoryStep &s = g_history.step;
    step_collect_changes(s);
    g_history.open = 0;
    g_history.open_watch = 0;
    if (s.cells.empty() && s.texts.empty() && s.settings.empty() && s.size.empty()) return;
    history_push(std::move(s));
    g_history.step = HistoryStep();
}

void history_begin() {
    step_close();
    step_open(0);
}

void history_end() {
    step_close();
    if (g_history.watching) step_open(1); // the locked cell goes on in a step of its own
}

int history_step_open() {
    return g_history.open;
}

void history_put_cell(int32_t x, int32_t y, const MapCell &value) {
    history_put_column(x, y, 1, value);
}

void history_put_column(int32_t x, int32_t y, int32_t count, const MapCell &value) {
    if (!map_cell_in_array(x, y) || count <= 0) return;
    if (!g_history.open) step_open(0);
    column_write(x, y, count, value, 1);
}

// ---- Watching the locked cell -------------------------------------------------------------------

void history_watch_cell(int32_t x, int32_t y) {
    step_close();
    g_history.watching = map_cell_in_array(x, y);
    if (!g_history.watching) return;
    g_history.watch_x = x;
    g_history.watch_y = y;
    step_open(1);
}

void history_watch_stop() {
    if (!g_history.watching) return;
    g_history.watching = 0;
    if (g_history.open_watch) step_close();
}

int history_watching() {
    return g_history.watching;
}

// ---- Undo and redo ------------------------------------------------------------------------------

static void cell_runs_write(const HistoryStep &s, int forward) {
    size_t n = s.cells.size();
    for (size_t k = 0; k < n; k++) {
        const CellRun &r = s.cells[forward ? k : n - 1 - k];
        int32_t x = (int32_t)(r.first / MAP_ARRAY_SIDE), y = (int32_t)(r.first % MAP_ARRAY_SIDE);
        column_write(x, y, (int32_t)r.count, forward ? r.after : r.before, 0);
    }
}

// Puts the project into the state before (forward 0) or after (forward 1) the step.
static void step_apply(const HistoryStep &s, int forward) {
    cell_runs_write(s, forward);
    for (const TextChange &t : s.texts)
        g_map.cell_strings.records[t.index] = forward ? t.after : t.before;
    if (!s.settings.empty()) g_map.settings = s.settings[forward ? 1 : 0];
    if (!s.size.empty()) {
        const SizeChange &c = s.size[0];
        g_map.map_width = forward ? c.after_w : c.before_w;
        g_map.map_height = forward ? c.after_h : c.before_h;
        // As after a resize: the view starts at the top-left, never past the map's end.
        g_map.edit.view_x = 0;
        g_map.edit.view_y = 0;
        map_tally_invalidate();
    }
    history_mark_modified();
}

int history_undo() {
    step_close();
    if (g_history.done.empty()) return 0;
    HistoryStep s = std::move(g_history.done.back());
    g_history.done.pop_back();
    step_apply(s, 0);
    g_history.undone.push_back(std::move(s));
    if (g_history.watching) step_open(1);
    return 1;
}

int history_redo() {
    step_close();
    if (g_history.undone.empty()) return 0;
    HistoryStep s = std::move(g_history.undone.back());
    g_history.undone.pop_back();
    step_apply(s, 1);
    g_history.done.push_back(std::move(s));
    if (g_history.watching) step_open(1);
    return 1;
}

int history_undo_count() {
    return (int)g_history.done.size();
}

int history_redo_count() {
    return (int)g_history.undone.size();
}

void history_clear() {
    g_history.open = 0;
    g_history.open_watch = 0;
    g_history.watching = 0;
    g_history.step = HistoryStep();
    g_history.done.clear();
    g_history.undone.clear();
    g_history.bytes = 0;
}

int64_t history_bytes() {
    return g_history.bytes;
}

void history_set_limit(int64_t bytes) {
    g_history.limit = bytes;
}
