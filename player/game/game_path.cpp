// Ways over the grid for the creatures: the line of sight, one shared field of ways to the hero,
// and a bounded search for a single creature's way home. Steps go to the 8 neighbours; a diagonal
// step needs both cells beside it free, since a creature's circle cannot pass a corner; spikes and
// bombs cost extra, so that a way round is taken when there is one.
#include <algorithm>
#include <cstdlib>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define DIRECTIONS 8 // north, east, south, west first, then the diagonals

static const int32_t DIR_X[DIRECTIONS] = {0, 1, 0, -1, 1, 1, -1, -1};
static const int32_t DIR_Y[DIRECTIONS] = {-1, 0, 1, 0, -1, 1, 1, -1};

#define SEARCH_SIDE (2 * PATH_WINDOW + 1) // the search window's side
#define FIELD_RING  256                   // cost buckets of the field's queue

static_assert(PATH_DIAGONAL + PATH_HAZARD < FIELD_RING, "a step must not wrap the ring");

// What a cell means to a walker.
enum CellWay : uint8_t {
    WAY_BLOCKED = 0, // blocks (or lies outside the window)
    WAY_FREE = 1,    // walkable
    WAY_HAZARD = 2,  // walkable but hurts: spikes, a bomb
};

// ---- Module state -------------------------------------------------------------------------------

// Scratch of one search, reused from call to call; nothing in it outlives a call's answer.
struct PathScratch {
    std::vector<uint8_t> way;   // CellWay of each window cell (the field's, with a margin)
    std::vector<uint64_t> heap; // the search's open cells: estimate, guess left, cell
    std::vector<int32_t> ring[FIELD_RING]; // the field's open cells by cost modulo FIELD_RING
    uint32_t generation;                   // the search under way; stamps of others are stale
    std::vector<uint32_t> seen;            // search window: generation that gave the cell a cost
    std::vector<uint32_t> way_known;       // search window: generation that read the cell's way
    std::vector<uint8_t> search_way;       // search window: CellWay once read
    std::vector<int32_t> cost;             // search window: cost from the start so far
    std::vector<uint8_t> via;              // search window: direction of the step that reached it
    std::vector<uint8_t> closed;           // search window: 1 once its cost is final
};

static PathScratch g_path;

// ---- Cells --------------------------------------------------------------------------------------

static CellWay cell_way(const World *world, int32_t x, int32_t y) {
    if (world_cell_blocks(world, x, y)) return WAY_BLOCKED;
    int32_t id = world_cell(world, x, y);
    return id == OBJ_PRICK || id == OBJ_BOMB ? WAY_HAZARD : WAY_FREE;
}

static int32_t step_cost(int d) {
    return d < 4 ? PATH_STEP : PATH_DIAGONAL;
}

// The cost of stepping into a cell of this way, on top of the step itself.
static int32_t way_extra(CellWay way) {
    return way == WAY_HAZARD ? PATH_HAZARD : 0;
}

// ---- Sight --------------------------------------------------------------------------------------

// A grid line walk (Bresenham's): every cell the line passes through on the way must be free.
int path_clear(const World *world, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    int32_t x = x0, y = y0;
    while (x != x1 || y != y1) {
        int32_t e2 = 2 * err, nx = x, ny = y;
        if (e2 >= dy) err += dy, nx += sx;
        if (e2 <= dx) err += dx, ny += sy;
        if (nx != x && ny != y && world_cell_blocks(world, nx, y) &&
            world_cell_blocks(world, x, ny))
            return 0; // between two blocks touching at a corner
        x = nx, y = ny;
        if ((x != x1 || y != y1) && world_cell_blocks(world, x, y)) return 0;
    }
    return 1;
}

// ---- The shared field ---------------------------------------------------------------------------

// The ways of a field's window with a margin of one blocked cell all round, so that looking at
// a neighbour needs no bounds test.
static void field_read_ways(const World *world, int32_t x0, int32_t y0, int32_t side,
                            std::vector<uint8_t> *ways) {
    int32_t wide = side + 2;
    ways->assign((size_t)wide * wide, WAY_BLOCKED);
    for (int32_t j = 0; j < side; j++)
        for (int32_t i = 0; i < side; i++)
            (*ways)[(size_t)(j + 1) * wide + i + 1] = cell_way(world, x0 + i, y0 + j);
}

static void heap_push(uint64_t entry) {
    g_path.heap.push_back(entry);
    std::push_heap(g_path.heap.begin(), g_path.heap.end(), std::greater<uint64_t>());
}

static uint64_t heap_pop() {
    std::pop_heap(g_path.heap.begin(), g_path.heap.end(), std::greater<uint64_t>());
    uint64_t entry = g_path.heap.back();
    g_path.heap.pop_back();
    return entry;
}

// Relaxes the neighbours of window cell `cell`, settled at `cost`; returns how many were queued.
static int32_t field_expand(PathField *field, int32_t cell, int32_t cost) {
    const int32_t side = field->side, wide = side + 2;
    int32_t cx = cell % side, cy = cell / side, queued = 0;
    const uint8_t *here = &field->ways[(size_t)(cy + 1) * wide + cx + 1];
    int32_t base = cost + way_extra((CellWay)*here);
    for (int d = 0; d < DIRECTIONS; d++) {
        if (!here[DIR_Y[d] * wide + DIR_X[d]]) continue;
        if (d >= 4 && (!here[DIR_X[d]] || !here[DIR_Y[d] * wide])) continue;
        int32_t next = cell + DIR_Y[d] * side + DIR_X[d], c = base + step_cost(d);
        if (c >= field->cost[(size_t)next]) continue;
        field->cost[(size_t)next] = c;
        g_path.ring[(size_t)c % FIELD_RING].push_back(next);
        queued++;
    }
    return queued;
}

// Dijkstra's search from the target outwards, with a ring of buckets by cost for its queue: a
// step costs at most PATH_DIAGONAL + PATH_HAZARD, so the ring never wraps onto costs still open.
// A creature at n steps into c, so the cost of n is c's plus the step plus c's extra. Buckets are
// first in, first out, so cells settle in the same order on every machine.
// NOTE: a field depends only on its window and the ways of the cells in it; when neither changed
// since it was built (the hero stayed in its cell) it is kept as it is.
void path_field_build(const World *world, int32_t x, int32_t y, int32_t radius, PathField *field) {
    int32_t side = 2 * radius + 1;
    field_read_ways(world, x - radius, y - radius, side, &g_path.way);
    if (field->side == side && field->x0 == x - radius && field->y0 == y - radius &&
        field->ways == g_path.way)
        return;
    field->side = side;
    field->x0 = x - radius, field->y0 = y - radius;
    field->ways.swap(g_path.way);
    field->cost.assign((size_t)side * side, PATH_NONE);
    for (std::vector<int32_t> &bucket : g_path.ring) bucket.clear();
    int32_t start = radius * field->side + radius, open = 1;
    field->cost[(size_t)start] = 0;
    g_path.ring[0].push_back(start);
    for (int32_t cost = 0; open > 0; cost++) {
        std::vector<int32_t> &bucket = g_path.ring[(size_t)cost % FIELD_RING];
        for (size_t k = 0; k < bucket.size(); k++, open--)
            if (field->cost[(size_t)bucket[k]] == cost)
                open += field_expand(field, bucket[k], cost);
        bucket.clear();
    }
}

static int32_t field_cost(const PathField *field, int32_t x, int32_t y) {
    int32_t i = x - field->x0, j = y - field->y0;
    if (i < 0 || j < 0 || i >= field->side || j >= field->side) return PATH_NONE;
    return field->cost[(size_t)j * field->side + i];
}

// 1 when a walker may step from (x, y) in direction d: the cell is free, and for a diagonal both
// cells beside the step are too.
static int step_allowed(const World *world, int32_t x, int32_t y, int d) {
    if (world_cell_blocks(world, x + DIR_X[d], y + DIR_Y[d])) return 0;
    return d < 4 || (!world_cell_blocks(world, x + DIR_X[d], y) &&
                     !world_cell_blocks(world, x, y + DIR_Y[d]));
}

int32_t path_field_next(const World *world, const PathField *field, int32_t x, int32_t y,
                        int32_t (*extra)(const void *context, int32_t x, int32_t y),
                        const void *context) {
    int32_t here = field_cost(field, x, y);
    if (here == PATH_NONE || here == 0) return -1;
    int32_t best = -1, best_cost = PATH_NONE;
    for (int d = 0; d < DIRECTIONS; d++) {
        int32_t nx = x + DIR_X[d], ny = y + DIR_Y[d], rest = field_cost(field, nx, ny);
        if (rest == PATH_NONE || !step_allowed(world, x, y, d)) continue;
        int32_t c = rest + step_cost(d) + way_extra(cell_way(world, nx, ny));
        if (extra) c += extra(context, nx, ny);
        if (c < best_cost) best_cost = c, best = ny * world->width + nx;
    }
    return best;
}

// ---- One walker's search ------------------------------------------------------------------------

// The octile distance: never more than the cheapest way, so A* stays exact.
static int32_t guess(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return PATH_DIAGONAL * lo + PATH_STEP * (hi - lo);
}

static void search_begin() {
    const size_t n = (size_t)SEARCH_SIDE * SEARCH_SIDE;
    if (g_path.seen.size() != n) {
        g_path.seen.assign(n, 0);
        g_path.way_known.assign(n, 0);
        g_path.search_way.assign(n, 0);
        g_path.cost.assign(n, 0);
        g_path.via.assign(n, 0);
        g_path.closed.assign(n, 0);
        g_path.generation = 0;
    }
    if (++g_path.generation == 0) { // wrapped: old stamps could pass for new ones
        std::fill(g_path.seen.begin(), g_path.seen.end(), 0);
        std::fill(g_path.way_known.begin(), g_path.way_known.end(), 0);
        g_path.generation = 1;
    }
    g_path.heap.clear();
}

// The way of window cell (i, j) whose map cell is (x, y); blocked outside the window.
static CellWay search_way(const World *world, int32_t i, int32_t j, int32_t x, int32_t y) {
    if (i < 0 || j < 0 || i >= SEARCH_SIDE || j >= SEARCH_SIDE) return WAY_BLOCKED;
    size_t k = (size_t)j * SEARCH_SIDE + i;
    if (g_path.way_known[k] != g_path.generation) {
        g_path.way_known[k] = g_path.generation;
        g_path.search_way[k] = cell_way(world, x, y);
    }
    return (CellWay)g_path.search_way[k];
}

// Heap entries: estimate, then the guess left, then the cell, so that ties settle the same way
// on every machine.
static uint64_t search_entry(int32_t estimate, int32_t left, int32_t cell) {
    return ((uint64_t)estimate << 42) | ((uint64_t)left << 21) | (uint64_t)cell;
}

// Follows the steps back from `cell` to the start; the first cell after it, as a map index.
static int32_t search_first_step(const World *world, int32_t x0, int32_t y0, int32_t start,
                                 int32_t cell) {
    if (cell == start) return -1;
    for (;;) {
        int d = g_path.via[(size_t)cell];
        int32_t back = cell - DIR_Y[d] * SEARCH_SIDE - DIR_X[d];
        if (back == start) break;
        cell = back;
    }
    return (y0 + cell / SEARCH_SIDE) * world->width + x0 + cell % SEARCH_SIDE;
}

// Relaxes the neighbours of window cell `cell` (map cell (x, y)) whose cost is `cost`.
static void search_expand(const World *world, int32_t x0, int32_t y0, int32_t cell, int32_t cost,
                          int32_t tx, int32_t ty) {
    int32_t i = cell % SEARCH_SIDE, j = cell / SEARCH_SIDE;
    for (int d = 0; d < DIRECTIONS; d++) {
        int32_t ni = i + DIR_X[d], nj = j + DIR_Y[d];
        CellWay way = search_way(world, ni, nj, x0 + ni, y0 + nj);
        if (way == WAY_BLOCKED) continue;
        if (d >= 4 && (!search_way(world, ni, j, x0 + ni, y0 + j) ||
                       !search_way(world, i, nj, x0 + i, y0 + nj)))
            continue;
        int32_t next = nj * SEARCH_SIDE + ni, c = cost + step_cost(d) + way_extra(way);
        size_t k = (size_t)next;
        if (g_path.seen[k] == g_path.generation && (g_path.closed[k] || c >= g_path.cost[k]))
            continue;
        g_path.seen[k] = g_path.generation;
        g_path.closed[k] = 0;
        g_path.cost[k] = c;
        g_path.via[k] = (uint8_t)d;
        int32_t left = guess(x0 + ni, y0 + nj, tx, ty);
        heap_push(search_entry(c + left, left, next));
    }
}

// A*, bounded by the window and by PATH_NODES cells settled.
int32_t path_next_cell(const World *world, int32_t from, int32_t to) {
    if (from < 0 || to < 0 || from == to) return -1;
    int32_t fx = from % world->width, fy = from / world->width;
    int32_t tx = to % world->width, ty = to / world->width;
    int32_t x0 = fx - PATH_WINDOW, y0 = fy - PATH_WINDOW;
    search_begin();
    int32_t start = PATH_WINDOW * SEARCH_SIDE + PATH_WINDOW;
    g_path.seen[(size_t)start] = g_path.generation;
    g_path.closed[(size_t)start] = 0;
    g_path.cost[(size_t)start] = 0;
    int32_t best = start, best_left = guess(fx, fy, tx, ty), best_cost = 0;
    heap_push(search_entry(best_left, best_left, start));
    for (int settled = 0; settled < PATH_NODES && !g_path.heap.empty();) {
        uint64_t entry = heap_pop();
        int32_t cell = (int32_t)(entry & 0x1fffff), left = (int32_t)((entry >> 21) & 0x1fffff);
        size_t k = (size_t)cell;
        if (g_path.closed[k] || (int32_t)(entry >> 42) != g_path.cost[k] + left) continue;
        g_path.closed[k] = 1;
        settled++;
        if (left < best_left || (left == best_left && g_path.cost[k] < best_cost))
            best = cell, best_left = left, best_cost = g_path.cost[k];
        if (left == 0) break; // the target
        search_expand(world, x0, y0, cell, g_path.cost[k], tx, ty);
    }
    return search_first_step(world, x0, y0, start, best);
}
