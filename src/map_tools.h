// The painting tools over the model: one cell, a rectangle, the connected area of one object (a
// bucket fill) and the picker. Every tool keeps the map's rules: one start cell, and at most 500
// cells of each creature. Each change goes through the undo history.
#pragma once
#include <cstdint>

// The object a tool paints, with the values a painted cell gets.
struct PaintObject {
    int32_t object_id; // id written into the cells
    int32_t long1;     // their long1
    int32_t long2;     // their long2
};

struct FillResult {
    int64_t painted; // cells that got the object
    int stopped; // 1 when a rule (creature limit, single start) left cells of the area unpainted
};

// Paints one cell of the map into the open history step: nothing when it holds the object
// already (its values stay); the start object first turns every other start cell into weed; a
// creature is refused once the map holds 500 of it. Returns 1 when the cell was painted.
int tool_paint_cell(int32_t x, int32_t y, const PaintObject &paint);

// Paints every cell of the rectangle between the two corners (either order), clipped to the map,
// as one undo step. Cells holding the object already keep their values. A creature stops at the
// limit; the start object is painted into the first corner only.
FillResult tool_fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const PaintObject &paint);

// Paints the area of cells connected to (x, y) (left, right, up, down) that hold the same object
// as it, inside the map, as one undo step. Nothing when the cell holds the paint object already.
// A creature stops at the limit; the start object is painted into (x, y) only.
FillResult tool_flood_fill(int32_t x, int32_t y, const PaintObject &paint);

// The object and values of a cell of the map. Returns 0 (and leaves `out`) for cells outside the
// map or ids that no palette button paints.
int tool_pick(int32_t x, int32_t y, PaintObject *out);
