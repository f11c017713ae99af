// Costs of one map-view frame: drawing 1200 tiles and the cursor into the frame buffer,
// presenting it in a window, and polling an idle event stream. The editor's budget is at most
// 60 frames a second while idling below a tenth of a core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "gfx/image.h"
#include "gfx/screen.h"
#include "toolkit/window.h"

namespace {

// A 16 x 16 24-bit bitmap file of one colour.
std::vector<uint8_t> tile_bmp(uint8_t shade) {
    std::vector<uint8_t> f(54 + 16 * 16 * 3, shade);
    std::fill(f.begin(), f.begin() + 54, 0);
    f[0] = 'B', f[1] = 'M', f[10] = 54, f[14] = 40, f[18] = 16, f[22] = 16, f[26] = 1, f[28] = 24;
    return f;
}

void make_tiles() {
    sprite_init();
    for (int i = 0; i < 29; i++) {
        std::vector<uint8_t> bmp = tile_bmp((uint8_t)(i * 8));
        sprite_catch(i, bmp.data(), bmp.size());
    }
}

// What the map view draws every pass: clear, 40 x 30 tiles, four cursor lines.
void draw_map(int frame) {
    screen_clear(0);
    for (int x = 0; x < 40; x++)
        for (int y = 0; y < 30; y++) sprite_display((x + y + frame) % 29, x * 16, y * 16);
    drawing_start(screen_output());
    int px = (frame % 40) * 16, py = 48;
    draw_line(px, py, px + 16, py, 0xFF0000);
    draw_line(px, py, px, py + 16, 0xFF0000);
    draw_line(px, py + 16, px + 16, py + 16, 0xFF0000);
    draw_line(px + 16, py, px + 16, py + 16, 0xFF0000);
    drawing_stop();
}

void BM_DrawMapFrame(benchmark::State &state) {
    make_tiles();
    screen_open_offscreen(640, 480);
    screen_set_pacing(0);
    int frame = 0;
    for (auto _ : state) {
        draw_map(frame++);
        screen_flip(0);
    }
    sprite_shutdown();
}
BENCHMARK(BM_DrawMapFrame);

// An unchanged frame is compared and not sent again: the cost of an idle editor's pass.
void BM_DrawIdleFrame(benchmark::State &state) {
    make_tiles();
    screen_open_offscreen(640, 480);
    screen_set_pacing(0);
    for (auto _ : state) {
        draw_map(0);
        screen_flip(0);
    }
    sprite_shutdown();
}
BENCHMARK(BM_DrawIdleFrame);

int window_ready(benchmark::State &state) {
    const char *display = std::getenv("DISPLAY");
    if (display && *display && window_init() &&
        window_open(0, 0, 0, 850, 480 + menu_bar_height(), "bench", 0xCA0001))
        return 1;
    state.SkipWithError("no display");
    return 0;
}

// A changed frame sent to the window (the image transfer to the display).
void BM_PresentChangedFrame(benchmark::State &state) {
    if (!window_ready(state)) return;
    make_tiles();
    screen_open_windowed(window_handle(0), 0, 0, 640, 480, 0, 0, 0);
    screen_set_pacing(0);
    int frame = 0;
    for (auto _ : state) {
        draw_map(frame++);
        screen_flip(0);
        while (event_poll()) {
        }
    }
    sprite_shutdown();
    window_shutdown();
}
BENCHMARK(BM_PresentChangedFrame)->Unit(benchmark::kMicrosecond);

void BM_EventPollIdle(benchmark::State &state) {
    if (!window_ready(state)) return;
    while (event_poll()) {
    }
    for (auto _ : state) benchmark::DoNotOptimize(event_poll());
    window_shutdown();
}
BENCHMARK(BM_EventPollIdle);

} // namespace
