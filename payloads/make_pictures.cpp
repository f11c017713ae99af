// Build tool: draws the editor's 30 embedded pictures into a folder.
//   make_pictures <output folder> <font folder> [contact sheet path]
// Writes icon_00.png .. icon_28.png (16 x 16 RGBA), about.jpg (512 x 256 JFIF) and app_icon.png
// (48 x 48 RGBA); the optional contact sheet shows every icon eight times enlarged above the
// About card and the application icon (eight times, then as drawn), for a quick look.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/gen_font.h"
#include "assets/gen_image.h"
#include "payloads/about_card.h"
#include "payloads/app_icon_art.h"
#include "payloads/icon_art.h"

// ---- constants --------------------------------------------------------------------------------

constexpr int SHEET_SCALE = 8;    // icon enlargement on the contact sheet
constexpr int SHEET_COLUMNS = 8;  // icons per row
constexpr int SHEET_GAP = 24;     // room for the number under each icon
constexpr int ABOUT_QUALITY = 92; // JPEG quality of the About card

// ---- helpers ----------------------------------------------------------------------------------

static int write_icons(const std::string &out_dir) {
    for (int n = 0; n < ICON_COUNT; n++) {
        GenImage icon = icon_art_render(n);
        std::vector<uint8_t> png;
        if (icon.width == 0 || gen_png_encode(icon, &png) != 0) return -1;
        char name[32];
        std::snprintf(name, sizeof name, "icon_%02d.png", n);
        if (gen_file_write(out_dir + name, png) != 0) return -1;
    }
    return 0;
}

static void sheet_label(GenImage *sheet, int font, int number, int x, int y) {
    int baseline = 0;
    GenMask mask = gen_text_mask(font, 14, std::to_string(number), 0, &baseline);
    gen_image_fill_mask(sheet, mask, x, y, {230, 230, 230, 255});
}

static int write_sheet(const std::string &path, const GenImage &about, const GenImage &app,
                       int font) {
    const int cell = ICON_SIZE * SHEET_SCALE + 8;
    const int rows = (ICON_COUNT + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    const int app_big = APP_ICON_SIZE * SHEET_SCALE;
    int width = SHEET_COLUMNS * cell + 8;
    int bottom = about.height > app_big ? about.height : app_big;
    int height = rows * (cell + SHEET_GAP) + bottom + 16;
    GenImage sheet = gen_image_make(width, height, {48, 48, 52, 255});
    for (int n = 0; n < ICON_COUNT; n++) {
        int x = 8 + (n % SHEET_COLUMNS) * cell, y = 8 + (n / SHEET_COLUMNS) * (cell + SHEET_GAP);
        gen_image_paste(&sheet, gen_image_scale_nearest(icon_art_render(n), SHEET_SCALE), x, y);
        sheet_label(&sheet, font, n, x, y + ICON_SIZE * SHEET_SCALE + 2);
    }
    int y = rows * (cell + SHEET_GAP) + 8;
    gen_image_paste(&sheet, about, 8, y);
    gen_image_paste(&sheet, gen_image_scale_nearest(app, SHEET_SCALE), about.width + 24, y);
    gen_image_paste(&sheet, app, about.width + 32 + app_big, y);
    std::vector<uint8_t> png;
    if (gen_png_encode(sheet, &png) != 0) return -1;
    return gen_file_write(path, png);
}

// ---- main -------------------------------------------------------------------------------------

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_pictures <output folder> <font folder> [sheet.png]\n");
        return 2;
    }
    std::string out_dir = gen_folder_slash(argv[1]), font_dir = gen_folder_slash(argv[2]);
    if (write_icons(out_dir) != 0) return 1;
    GenImage about = about_card_render(font_dir);
    std::vector<uint8_t> jpeg;
    if (about.width == 0 || gen_jpeg_encode(about, ABOUT_QUALITY, &jpeg) != 0) return 1;
    if (gen_file_write(out_dir + "about.jpg", jpeg) != 0) return 1;
    GenImage app = app_icon_render();
    std::vector<uint8_t> app_png;
    if (app.width == 0 || gen_png_encode(app, &app_png) != 0) return 1;
    if (gen_file_write(out_dir + "app_icon.png", app_png) != 0) return 1;
    if (argc > 3) {
        int font = gen_font_load(font_dir + "DejaVuSans-Bold.ttf");
        if (font < 0 || write_sheet(argv[3], about, app, font) != 0) return 1;
    }
    gen_font_close_all();
    return 0;
}
