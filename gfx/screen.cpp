// The screen's frame buffer and the sprites drawn on it. Presenting the frame in a window is
// the native layer's job (screen_window.cpp); everything here works without a display.
#include "gfx/screen.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "gfx/screen_present.h"
#include "toolkit/memory.h"

// ---- Constants ------------------------------------------------------------------------------

#define SPRITE_GROWTH         64
#define SCREEN_MAX_SIDE       8192
#define PIXEL_FORMAT_X8R8G8B8 7 // code of the 32-bit buffer format in DrawingOutput.format

// ---- Types ----------------------------------------------------------------------------------

struct SpriteRecord {
    uint32_t *pixels; // width * height buffer pixels (non-zero while the sprite exists)
    int width;        // pixels
    int height;       // rows
};

// ---- Module state ---------------------------------------------------------------------------

typedef std::chrono::steady_clock Clock;

// Lifetime: the process; the buffers live while a screen is open.
static struct {
    int sprites_started;       // sprite_init ran
    ObjectTable sprites;       // sprite records
    int open;                  // a screen is open
    int width;                 // frame buffer width
    int height;                // frame buffer height
    uint32_t *back;            // the frame being drawn
    uint32_t *front;           // the frame presented last
    int presented_once;        // front holds a frame
    int presents;              // frames presented since opening
    int pacing;                // 1: screen_flip(1) waits for the next 1/60 s tick
    Clock::time_point next;    // earliest time of the next paced flip
    DrawingOutput output;      // what screen_output hands out
    ScreenPresenter presenter; // the window the frame is shown in (empty offscreen)
} g_screen = {0, {}, 0, 0, 0, nullptr, nullptr, 0, 0, 1, {}, {}, {}};

// ---- Screen ---------------------------------------------------------------------------------

int screen_open_buffers(int width, int height, const ScreenPresenter *presenter) {
    screen_close();
    if (width < 1 || height < 1 || width > SCREEN_MAX_SIDE || height > SCREEN_MAX_SIDE) return 0;
    int64_t bytes = (int64_t)width * height * 4;
    g_screen.back = (uint32_t *)mem_alloc(bytes);
    g_screen.front = (uint32_t *)mem_alloc(bytes);
    if (!g_screen.back || !g_screen.front) {
        mem_free(g_screen.back), mem_free(g_screen.front);
        g_screen.back = g_screen.front = nullptr;
        return 0;
    }
    g_screen.width = width;
    g_screen.height = height;
    g_screen.open = 1;
    g_screen.presented_once = 0;
    g_screen.presents = 0;
    g_screen.next = Clock::now();
    if (presenter) g_screen.presenter = *presenter;
    return 1;
}

int screen_open_offscreen(int width, int height) {
    return screen_open_buffers(width, height, nullptr);
}

void screen_close() {
    if (!g_screen.open) return;
    drawing_stop(); // a phase on the back buffer must not outlive it
    ScreenPresenter presenter = g_screen.presenter;
    std::memset(&g_screen.presenter, 0, sizeof g_screen.presenter);
    if (presenter.destroy) presenter.destroy(presenter.context);
    mem_free(g_screen.back);
    mem_free(g_screen.front);
    g_screen.back = g_screen.front = nullptr;
    g_screen.open = 0;
    g_screen.width = g_screen.height = 0;
}

void screen_presenter_lost() {
    std::memset(&g_screen.presenter, 0, sizeof g_screen.presenter);
}

void *screen_presenter_context() {
    return g_screen.open ? g_screen.presenter.context : nullptr;
}

int screen_width() {
    return g_screen.width;
}
int screen_height() {
    return g_screen.height;
}
const uint32_t *screen_pixels() {
    return g_screen.back;
}
const uint32_t *screen_last_frame() {
    return g_screen.presented_once ? g_screen.front : nullptr;
}
int screen_present_count() {
    return g_screen.presents;
}

void screen_clear(int colour) {
    if (!g_screen.open) return;
    uint32_t value = (uint32_t)colour & 0xFFFFFF; // the buffer keeps red in the low byte
    size_t count = (size_t)g_screen.width * g_screen.height;
    for (size_t i = 0; i < count; i++) g_screen.back[i] = value;
}

static void screen_output_release(DrawingOutput *) {}

DrawingOutput *screen_output() {
    if (!g_screen.open) return nullptr;
    DrawingOutput *out = &g_screen.output;
    out->kind = DRAWING_KIND_BUFFER;
    out->window = 0;
    out->context = (intptr_t)g_screen.back;
    out->release = screen_output_release;
    out->pixels = g_screen.back;
    out->width = g_screen.width;
    out->height = g_screen.height;
    out->pitch = g_screen.width;
    out->depth = 32;
    out->format = PIXEL_FORMAT_X8R8G8B8;
    return out;
}

void screen_set_pacing(int on) {
    g_screen.pacing = on ? 1 : 0;
}

// Sleeps until the next 1/60 s tick after the previous flip. A late frame starts a new rhythm
// instead of rushing to catch up.
static void screen_wait_tick() {
    const Clock::duration period = std::chrono::microseconds(1000000 / SCREEN_DEFAULT_RATE);
    Clock::time_point now = Clock::now();
    if (now < g_screen.next) {
        std::this_thread::sleep_until(g_screen.next);
        g_screen.next += period;
    } else {
        g_screen.next = now + period;
    }
}

void screen_flip(int wait) {
    if (!g_screen.open) return;
    drawing_stop();
    if (wait && g_screen.pacing) screen_wait_tick();
    size_t bytes = (size_t)g_screen.width * g_screen.height * 4;
    // An unchanged frame is not sent again: an idle editor then costs almost nothing.
    int changed = !g_screen.presented_once || std::memcmp(g_screen.front, g_screen.back, bytes);
    if (changed) std::memcpy(g_screen.front, g_screen.back, bytes);
    g_screen.presented_once = 1;
    g_screen.presents++;
    if (changed && g_screen.presenter.present)
        g_screen.presenter.present(g_screen.presenter.context, g_screen.front, g_screen.width,
                                   g_screen.height);
}

// ---- Sprites --------------------------------------------------------------------------------

int sprite_init() {
    if (g_screen.sprites_started) return 0;
    object_table_init(&g_screen.sprites, sizeof(SpriteRecord), SPRITE_GROWTH, sprite_free);
    g_screen.sprites_started = 1;
    return 1;
}

void sprite_shutdown() {
    screen_close();
    if (!g_screen.sprites_started) return;
    object_table_close(&g_screen.sprites);
    g_screen.sprites_started = 0;
}

// B G R A image pixels to buffer words (red low, top byte 0).
static void sprite_convert(const ImageData *image, uint32_t *dest) {
    size_t count = (size_t)image->width * image->height;
    const uint8_t *p = image->pixels;
    for (size_t i = 0; i < count; i++, p += 4)
        dest[i] = (uint32_t)p[2] | (uint32_t)p[1] << 8 | (uint32_t)p[0] << 16;
}

intptr_t sprite_from_image(objnum number, const ImageData *image) {
    if (!g_screen.sprites_started) sprite_init();
    if (!image || !image->pixels || image->width < 1 || image->height < 1) return 0;
    uint32_t *pixels = (uint32_t *)mem_alloc((int64_t)image->width * image->height * 4);
    SpriteRecord *rec =
        pixels ? (SpriteRecord *)object_prepare(&g_screen.sprites, number) : nullptr;
    if (!rec) {
        mem_free(pixels);
        return 0;
    }
    sprite_convert(image, pixels);
    rec->pixels = pixels;
    rec->width = image->width;
    rec->height = image->height;
    objnum handle = object_commit(&g_screen.sprites, number, rec);
    return number == DYNAMIC_NUMBER ? handle : (intptr_t)pixels;
}

intptr_t sprite_catch(objnum number, const void *data, size_t size) {
    ImageData image;
    const uint8_t *bytes = (const uint8_t *)data;
    int ok = bytes && size >= 2 && bytes[0] == 'B' && bytes[1] == 'M'
                 ? image_read_bmp(bytes, size, &image)
                 : image_decode_registered(bytes, size, &image);
    if (!ok) return 0;
    intptr_t result = sprite_from_image(number, &image);
    image_data_free(&image);
    return result;
}

static SpriteRecord *sprite_find(objnum sprite) {
    if (!g_screen.sprites_started) return nullptr;
    return (SpriteRecord *)object_find(&g_screen.sprites, sprite);
}

void sprite_display(objnum sprite, int x, int y) {
    SpriteRecord *rec = sprite_find(sprite);
    if (!rec || !g_screen.open) return;
    // Clip the target rectangle to the buffer; wholly outside costs nothing.
    int64_t x0 = x, y0 = y, x1 = (int64_t)x + rec->width, y1 = (int64_t)y + rec->height;
    if (x1 <= 0 || y1 <= 0 || x0 >= g_screen.width || y0 >= g_screen.height) return;
    int64_t cx0 = x0 < 0 ? 0 : x0, cy0 = y0 < 0 ? 0 : y0;
    int64_t cx1 = x1 > g_screen.width ? g_screen.width : x1;
    int64_t cy1 = y1 > g_screen.height ? g_screen.height : y1;
    size_t run = (size_t)(cx1 - cx0) * 4;
    for (int64_t row = cy0; row < cy1; row++) {
        const uint32_t *src = rec->pixels + (row - y0) * rec->width + (cx0 - x0);
        std::memcpy(g_screen.back + row * g_screen.width + cx0, src, run);
    }
}

void sprite_free(objnum sprite) {
    SpriteRecord *rec = sprite_find(sprite);
    if (!rec) return;
    uint32_t *pixels = rec->pixels;
    object_release(&g_screen.sprites, sprite);
    mem_free(pixels);
}

int sprite_width(objnum sprite) {
    SpriteRecord *rec = sprite_find(sprite);
    return rec ? rec->width : -1;
}
