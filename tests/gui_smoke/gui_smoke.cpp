// Opens a window with one gadget of every kind, a menu bar, a screen with sprites and lines and
// a tooltip, runs the event loop for a while and exits 0 (1 when something could not be made).
// scripts/checks/gui_smoke.sh takes a screenshot of it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/image.h"
#include "gfx/input.h"
#include "gfx/screen.h"
#include "toolkit/gadget.h"
#include "toolkit/gui_testing.h"
#include "toolkit/menu.h"
#include "toolkit/memory.h"
#include "toolkit/window.h"

// ---- Pictures made here -----------------------------------------------------------------------

// A 24-bit bitmap file of w x h pixels whose colour comes from `paint` (red low).
static std::vector<uint8_t> make_bmp(int w, int h, int (*paint)(int x, int y, int w, int h)) {
    // Each pixel row is padded to a multiple of four bytes, e.g. w = 16 gives 48 bytes and w = 2
    // gives 6, rounded up to 8.
    int stride = (w * 3 + 3) & ~3;
    // A 54-byte header (14-byte file header plus 40-byte info header) precedes the rows;
    // zero-filling leaves compression, reserved fields and row padding at 0.
    std::vector<uint8_t> f(54 + (size_t)stride * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // Fields are written little-endian, lowest byte first.
        for (int i = 0; i < 4; i++) f[at + i] = (uint8_t)(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    // File size at offset 2, pixel data offset at 10, info header size at 14, then width and
    // height at 18 and 22.
    put32(2, (uint32_t)f.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    // One colour plane at 26 and 24 bits per pixel at 28.
    f[26] = 1, f[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int c = paint(x, y, w, h);
            // A positive height stores rows bottom-up, so picture row y lands in file row h - 1 -
            // y.
            uint8_t *p = &f[54 + (size_t)(h - 1 - y) * stride + x * 3];
            // Bytes go out as blue, green, red; with red in the low byte of c, c >> 16 is the blue
            // byte.
            p[0] = (uint8_t)(c >> 16), p[1] = (uint8_t)(c >> 8), p[2] = (uint8_t)c;
        }
    return f;
}

static int paint_grass(int x, int y, int, int) {
    // A speckle pattern: (0, 0) gives 0, a multiple of 5, so it takes the first colour.
    return ((x * 7 + y * 13) % 5 == 0) ? 0x209030 : 0x30B040;
}
static int paint_tree(int x, int y, int w, int h) {
    // A disc of radius 6 centred two pixels above the middle; for 16 x 16 its centre is (8, 6),
    // with a one-pixel column below the middle.
    int dx = x - w / 2, dy = y - h / 2 + 2;
    if (dx * dx + dy * dy < 36) return 0x208020;
    return (x == w / 2 && y > h / 2) ? 0x204080 : 0x30B040;
}
static int paint_wall(int x, int y, int, int) {
    // A line every fourth row and a joint every eighth column, shifted by 4 on each band of four
    // rows, so the joints alternate like bricks.
    return (y % 4 == 0 || (x + (y / 4) * 4) % 8 == 0) ? 0x808080 : 0x3050B0;
}
static int paint_about(int x, int y, int w, int h) {
    // Red grows with x, green with y, blue stays 0x80; at w = 64, x = 63 gives 63 * 255 / 64 =
    // 251.
    return (x * 255 / w) | ((y * 255 / h) << 8) | (0x80 << 16);
}

// ---- The window -------------------------------------------------------------------------------

static int fail(const char *what) {
    std::fprintf(stderr, "gui_smoke: %s failed\n", what);
    return 1;
}

static void build_menu() {
    // Without a menu the window simply has no menu bar; the later calls add titles and items in
    // order.
    if (!menu_create(0, window_handle(0), MENU_STYLE_IMAGE)) return;
    menu_title("File");
    menu_item(3, "New");
    menu_separator();
    menu_item(0, "Load");
    menu_item(1, "Save As");
    menu_item(2, "Quit");
    menu_title("Edit");
    menu_item(5, "Resize");
    menu_title("?");
    menu_item(6, "About");
}

static void build_palette() {
    gadget_panel(29, 640, 0, 210, 300);
    const char *tabs[] = {"landscape", "buildings", "enemys", "other"};
    for (int t = 0; t < 4; t++) {
        gadget_add_item(29, -1, tabs[t]);
        for (int i = 0; i < 12; i++) {
            // Gadget numbers leave a gap between tabs: tab 0 uses 100-111, tab 1 uses 120-131.
            int number = 100 + t * 20 + i;
            // Ten buttons per row of 20 pixels: i = 11 sits at (25, 25).
            gadget_image_button(number, 5 + (i % 10) * 20, 5 + (i / 10) * 20, 20, 20,
                                image_handle(i % 3), GADGET_TOGGLE);
        }
    }
    gadget_set_state(100, 1);
    // Gadget 101 is the one whose tooltip main shows.
    gadget_tooltip(101, "TREE\nwalkable: no", "Morvellantic", TOOLTIP_ICON_INFO);
}

static void build_gadgets() {
    gadget_text(30, 640, 464, 105, 17, "X: 0", GADGET_TEXT_CENTRE | GADGET_BORDER);
    gadget_text(31, 745, 464, 105, 17, "Y: 0", GADGET_TEXT_CENTRE | GADGET_BORDER);
    gadget_frame(32, 645, 305, 200, 155, "Properties", 0);
    gadget_text(33, 650, 322, 60, 18, "Long1:", 0);
    gadget_string(34, 710, 320, 130, 20, "250", GADGET_NUMERIC);
    gadget_checkbox(35, 650, 345, 90, 20, "Check box", 0);
    gadget_set_state(35, 1);
    gadget_combobox(36, 745, 345, 95, 20, 0);
    gadget_add_item(36, -1, "Combo box");
    gadget_add_item(36, -1, "Second");
    gadget_set_state(36, 0);
    gadget_button(37, 650, 372, 90, 24, "Button", 0);
    gadget_image_button(38, 745, 372, 24, 24, image_handle(2), 0);
    gadget_image(39, 775, 372, 64, 32, image_handle(3));
    gadget_string(40, 650, 410, 190, 20, "Text field", 0);
    gadget_frame(41, 650, 435, 190, 20, "", GADGET_FRAME_SUNKEN);
    gadget_text(42, 655, 437, 180, 16, "Plain frame with text", 0);
}

// One frame of the screen: tiles, a blue cursor square, a red diagonal.
static void draw_frame(int frame) {
    screen_clear(0);
    for (int x = 0; x < 40; x++)
        for (int y = 0; y < 30; y++) {
            int edge = x == 0 || y == 0 || x == 39 || y == 29;
            // Edge cells use sprite 1, and interior cells where (x * y + frame / 30) % 17 is 0 use
            // sprite 2, so the pattern shifts every 30 frames.
            sprite_display(edge ? 1 : (x * y + frame / 30) % 17 == 0 ? 2 : 0, x * 16, y * 16);
        }
    drawing_start(screen_output());
    int px = 96, py = 48;
    draw_line(px, py, px + 16, py, 0xFF0000);
    draw_line(px, py, px, py + 16, 0xFF0000);
    draw_line(px, py + 16, px + 16, py + 16, 0xFF0000);
    draw_line(px + 16, py, px + 16, py + 16, 0xFF0000);
    draw_line(200, 200, 400, 300, 0x0000FF);
    drawing_stop();
    screen_flip(1);
}

int main(int argc, char **argv) {
    // The option is read only as the first argument; text that atof cannot read gives 0 and the
    // loop never runs.
    double seconds = argc > 2 && !std::strcmp(argv[1], "--seconds") ? std::atof(argv[2]) : 3.0;
    if (!window_init()) return fail("display");
    image_enable_png();
    image_enable_jpeg();
    sprite_init();
    keyboard_init();
    // Images 0-2 and sprites 0-2 come from the same bitmaps, matching the sprite numbers in
    // draw_frame and the image_handle indices in the gadgets.
    int (*painters[])(int, int, int, int) = {paint_grass, paint_tree, paint_wall};
    for (int i = 0; i < 3; i++) {
        std::vector<uint8_t> bmp = make_bmp(16, 16, painters[i]);
        if (!image_catch(i, bmp.data(), bmp.size())) return fail("image_catch");
        if (!sprite_catch(i, bmp.data(), bmp.size())) return fail("sprite_catch");
    }
    std::vector<uint8_t> about = make_bmp(64, 32, paint_about);
    if (!image_catch(3, about.data(), about.size())) return fail("image_catch");
    if (!window_open(0, 0, 0, 850, 480 + menu_bar_height(), "Morvellantic GUI smoke", 0xCA0001))
        return fail("window_open");
    if (!screen_open_windowed(window_handle(0), 0, 0, 640, 480, 0, 0, 0))
        return fail("screen_open_windowed");
    build_menu();
    build_gadgets();
    build_palette();
    gui_test_settle(200);
    gui_test_show_tooltip(101);
    int frames = 0;
    // Sixty passes per requested second; closing window 0 sets elapsed to the end, so the loop
    // ends after this pass.
    for (int elapsed = 0; elapsed < seconds * 60; elapsed++) {
        // All pending events are drained before each frame is drawn.
        while (int code = event_poll()) {
            if (code == EVENT_CLOSE_WINDOW && event_window() == 0) elapsed = (int)(seconds * 60);
        }
        keyboard_examine();
        draw_frame(frames++);
        delay_ms(1);
    }
    window_shutdown();
    sprite_shutdown();
    image_shutdown();
    std::printf("gui_smoke: %d frames\n", frames);
    return 0;
}
