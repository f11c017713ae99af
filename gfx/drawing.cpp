// The 2D drawing phase: lines, pixels and boxes on a drawing output (the screen's back buffer).
#include <cstdlib>
#include <cstring>

#include "gfx/image.h"

// ---- Constants ------------------------------------------------------------------------------

#define COLOUR_BLACK 0x000000
// Beyond this distance from the target a line is clipped before it is walked, so that absurd
// coordinates cost no more than a line across the target.
#define LINE_WALK_LIMIT 8192

// ---- Module state ---------------------------------------------------------------------------

// Lifetime: one drawing phase, from drawing_start to drawing_stop.
static struct {
    DrawingOutput *output; // the phase's target, nullptr outside a phase
    uint32_t *pixels;      // copy of the buffer description (kind 7)
    int width;             // target width
    int height;            // target height
    int pitch;             // words per row
    int front;             // front colour (red in the low byte)
} g_draw;

// ---- Phase --------------------------------------------------------------------------------

intptr_t drawing_start(DrawingOutput *output) {
    drawing_stop();
    if (!output || output->kind != DRAWING_KIND_BUFFER || !output->pixels || output->width < 1 ||
        output->height < 1 || output->pitch < output->width)
        return 0;
    g_draw.output = output;
    g_draw.pixels = output->pixels;
    g_draw.width = output->width;
    g_draw.height = output->height;
    g_draw.pitch = output->pitch;
    g_draw.front = COLOUR_BLACK;
    return output->context ? output->context : (intptr_t)output;
}

void drawing_stop() {
    DrawingOutput *output = g_draw.output;
    if (!output) return;
    std::memset(&g_draw, 0, sizeof g_draw);
    if (output->release) output->release(output);
}

// ---- Primitives -----------------------------------------------------------------------------

// The buffer keeps the toolkit's colour order (red low), with the top byte 0.
static uint32_t pixel_of(int colour) {
    return (uint32_t)(colour == -1 ? g_draw.front : colour) & 0xFFFFFF;
}

static void plot(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= g_draw.width || y >= g_draw.height) return;
    g_draw.pixels[(size_t)y * g_draw.pitch + x] = value;
}

void draw_box(int x, int y, int w, int h, int colour) {
    if (!g_draw.output || w <= 0 || h <= 0) return;
    int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int64_t x1 = (int64_t)x + w, y1 = (int64_t)y + h;
    if (x1 > g_draw.width) x1 = g_draw.width;
    if (y1 > g_draw.height) y1 = g_draw.height;
    uint32_t value = pixel_of(colour);
    for (int64_t row = y0; row < y1; row++)
        for (int64_t col = x0; col < x1; col++) g_draw.pixels[row * g_draw.pitch + col] = value;
}

// Liang-Barsky clip of the segment to [lo, hi] on both axes; 0 when nothing is left.
static int clip_segment(double *x1, double *y1, double *x2, double *y2, double lo, double hi_x,
                        double hi_y) {
    double t0 = 0, t1 = 1, dx = *x2 - *x1, dy = *y2 - *y1;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {*x1 - lo, hi_x - *x1, *y1 - lo, hi_y - *y1};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0 && t > t0) t0 = t;
        if (p[i] > 0 && t < t1) t1 = t;
        if (t0 > t1) return 0;
    }
    double ox = *x1, oy = *y1;
    *x1 = ox + t0 * dx, *y1 = oy + t0 * dy;
    *x2 = ox + t1 * dx, *y2 = oy + t1 * dy;
    return 1;
}

static int far_out(int v, int size) {
    return v < -LINE_WALK_LIMIT || v > size + LINE_WALK_LIMIT;
}

// Bresenham from one end to the other, both end points included.
static void walk_line(int x1, int y1, int x2, int y2, uint32_t value) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1, value);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

void draw_line(int x1, int y1, int x2, int y2, int colour) {
    if (!g_draw.output) return;
    uint32_t value = pixel_of(colour);
    if (far_out(x1, g_draw.width) || far_out(x2, g_draw.width) || far_out(y1, g_draw.height) ||
        far_out(y2, g_draw.height)) {
        double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
        if (!clip_segment(&fx1, &fy1, &fx2, &fy2, -1, g_draw.width, g_draw.height)) return;
        x1 = (int)(fx1 + (fx1 < 0 ? -0.5 : 0.5)), y1 = (int)(fy1 + (fy1 < 0 ? -0.5 : 0.5));
        x2 = (int)(fx2 + (fx2 < 0 ? -0.5 : 0.5)), y2 = (int)(fy2 + (fy2 < 0 ? -0.5 : 0.5));
    }
    walk_line(x1, y1, x2, y2, value);
}
