// The drawing legend and reader.
#include "tests/game/level_drawing.h"

// One legend row: the drawn character, the object it stands for, and the two values a cell of that
// object starts with.
struct LegendEntry {
    char c;            // drawn as
    int32_t object_id; // ObjectId
    int32_t long1;     // catalogue default
    int32_t long2;     // catalogue default
};

// Lookups scan this table in order and stop at the first match, so each character and each object
// id is meant to appear in only one entry.
static const LegendEntry LEGEND[OBJECT_ID_COUNT] = {
    {'.', OBJ_WEED, 0, 0},           {'T', OBJ_TREE, 0, 0},        {'#', OBJ_WALL, 0, 0},
    {'H', OBJ_WALL2, 0, 0},          {'S', OBJ_START, 0, 0},       {'+', OBJ_LIFEPACK, 50, 0},
    {'^', OBJ_PRICK, 30, 0},         {'*', OBJ_BOMB, 20, 0},       {'w', OBJ_WOLF, 100, 100},
    {'b', OBJ_BUSH, 0, 0},           {'n', OBJ_KNIGHT, 150, 150},  {'N', OBJ_KNIGHT2, 200, 200},
    {'P', OBJ_PALM, 0, 0},           {'E', OBJ_END, 0, 0},         {'@', OBJ_BEAMER, 0, 0},
    {'$', OBJ_TREASURE, 0, 0},       {'M', OBJ_MSG, 0, 0},         {'L', OBJ_LAMP, 0, 0},
    {'F', OBJ_FLARE, 0, 0},          {'k', OBJ_KEY, 0, 0},         {'=', OBJ_GATE_WE_LOCKED, 0, 0},
    {'!', OBJ_GATE_NS_LOCKED, 0, 0}, {'-', OBJ_GATE_WE, 0, 0},     {'|', OBJ_GATE_NS, 0, 0},
    {'~', OBJ_WOODWALL_WE, 0, 0},    {';', OBJ_WOODWALL_NS, 0, 0}, {'i', OBJ_WOOD_POLE, 0, 0},
    {'o', OBJ_WOOD_BOX, 0, 0},       {'O', OBJ_STONE_BOX, 0, 0},
};

// A linear search that returns null for any character not drawn in the legend, including blanks,
// which callers must skip themselves.
static const LegendEntry *legend_find(char c) {
    for (const LegendEntry &e : LEGEND)
        if (e.c == c) return &e;
    return nullptr;
}

int32_t drawing_object(char c) {
    const LegendEntry *e = legend_find(c);
    return e ? e->object_id : -1;
}

// The reverse of the lookup above: the first entry with this object id gives its character, and an
// id outside the table gives '?'.
char drawing_char(int32_t object_id) {
    for (const LegendEntry &e : LEGEND)
        if (e.object_id == object_id) return e.c;
    return '?';
}

// Stores the reason and returns 0, so a failing path can return its result directly.
static int drawing_fail(LevelDrawing *d, const std::string &why) {
    d->error = why;
    return 0;
}

int drawing_parse(const std::string &text, LevelDrawing *d) {
    *d = LevelDrawing();
    size_t pos = 0;
    // The test uses <= so that a last row with no trailing newline is still read; setting pos past
    // the end then stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string row =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() + 1 : end + 1;
        int32_t columns = 0;
        for (char c : row) {
            // Skipping '\r' lets text with CRLF line ends parse the same as text with plain
            // newlines.
            if (c == ' ' || c == '\r') continue;
            const LegendEntry *e = legend_find(c);
            if (!e)
                return drawing_fail(d, "row " + std::to_string(d->height + 1) +
                                           ": unknown character '" + c + "'");
            d->cells.push_back({e->object_id, e->long1, e->long2});
            columns++;
        }
        // Any row with no cells is skipped, wherever it falls, so "TT\n\nTT" gives a 2 × 2
        // drawing.
        if (!columns) continue; // blank rows before or after the drawing
        // The first counted row sets the width. For "TTT\nTT", row 2 fails with "row 2 has 2
        // cells, the first 3".
        if (d->height && columns != d->width)
            return drawing_fail(d, "row " + std::to_string(d->height + 1) + " has " +
                                       std::to_string(columns) + " cells, the first " +
                                       std::to_string(d->width));
        d->width = columns;
        d->height++;
    }
    return d->height ? 1 : drawing_fail(d, "the drawing is empty");
}

// Cells are stored row by row, so with width 10 the cell (4, 1) is at index 14; x and y are not
// range-checked here.
static void drawing_cell(const void *context, int32_t x, int32_t y, LevelCell *out) {
    const LevelDrawing *d = (const LevelDrawing *)context;
    *out = d->cells[(size_t)y * d->width + x];
}

LevelDesc drawing_desc(const LevelDrawing *d) {
    LevelDesc desc = {};
    desc.width = d->width;
    desc.height = d->height;
    desc.cell = drawing_cell;
    // The description points back at d, so d must not move or change while the description is in
    // use.
    desc.context = d;
    desc.texts = d->texts;
    return desc;
}
