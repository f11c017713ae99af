// The About card: a dusk landscape in the colours of the map icons, the program's name in gold
// letters and one line of credits.
#include "payloads/about_card.h"

#include <cmath>
#include <cstdint>

#include "assets/gen_font.h"
#include "payloads/icon_art.h"

// ---- constants --------------------------------------------------------------------------------

static const char *const k_title = "Morvellantic";
static const char *const k_credits =
    "Level editor \xE2\x80\x94 made by the Morvellantic developers";
static const char *const k_motto = "Paint a map. Play it in 3D.";

// Icons standing on the hills, in the order they appear from left to right.
static const int k_parade[] = {1, 12, 10, 8, 15, 4, 19, 13, 11, 9, 17};

// ---- helpers ----------------------------------------------------------------------------------

static uint32_t card_hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 2654435761u ^ (y + 0x9E3779B9u) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// Sky from night blue to a warm glow at the horizon, a few stars, then two rows of hills.
static void draw_landscape(GenImage *card) {
    const GenColor top = {16, 22, 58, 255}, glow = {232, 150, 92, 255};
    const GenColor far_hill = {46, 96, 64, 255}, near_hill = {58, 128, 48, 255};
    for (int y = 0; y < ABOUT_HEIGHT; y++) {
        float t = float(y) / 200.0f;
        GenColor sky = gen_color_mix(top, glow, t * t);
        for (int x = 0; x < ABOUT_WIDTH; x++) {
            GenColor c = sky;
            if (y < 120 && card_hash(uint32_t(x), uint32_t(y)) % 700 == 0)
                c = gen_color_mix(sky, {255, 255, 230, 255}, 0.8f);
            float far = 178.0f + 10.0f * std::sin(x * 0.021f) + 6.0f * std::sin(x * 0.057f + 1.0f);
            float near = 208.0f + 8.0f * std::sin(x * 0.013f + 2.0f) + 4.0f * std::sin(x * 0.05f);
            if (y > far) c = gen_color_mix(far_hill, {30, 70, 48, 255}, (y - far) / 60.0f);
            if (y > near) c = gen_color_mix(near_hill, {34, 84, 30, 255}, (y - near) / 48.0f);
            gen_image_set(card, x, y, c);
        }
    }
}

// Text with a soft shadow, a dark outline and a vertical gradient from `upper` to `lower`.
static void draw_text(GenImage *card, int font, int size, const char *text, int centre_x,
                      int baseline_y, GenColor upper, GenColor lower, int outline) {
    int baseline = 0;
    int pad = outline + 3;
    GenMask mask = gen_text_mask(font, size, text, pad, &baseline);
    if (mask.width == 0) return;
    int left = centre_x - mask.width / 2, top = baseline_y - baseline;
    GenMask ring = gen_mask_dilate(mask, outline);
    gen_image_fill_mask(card, ring, left + 2, top + 3, {0, 0, 0, 110});
    gen_image_fill_mask(card, ring, left, top, {28, 18, 8, 255});
    for (int y = 0; y < mask.height; y++) {
        GenColor c = gen_color_mix(upper, lower, float(y - pad) / float(mask.height - 2 * pad));
        for (int x = 0; x < mask.width; x++)
            gen_image_blend(card, left + x, top + y, c, mask.value[size_t(y) * mask.width + x]);
    }
}

static void draw_parade(GenImage *card) {
    const int count = int(sizeof(k_parade) / sizeof(k_parade[0]));
    const int scale = 2, step = ICON_SIZE * scale + 10;
    int left = (ABOUT_WIDTH - (count * step - 10)) / 2;
    for (int i = 0; i < count; i++) {
        GenImage icon = gen_image_scale_nearest(icon_art_render(k_parade[i]), scale);
        int x = left + i * step, y = 196 + (i % 2) * 4;
        // A dark frame lifts the tiles off the hills.
        for (int fy = -1; fy <= icon.height; fy++)
            for (int fx = -1; fx <= icon.width; fx++)
                gen_image_blend(card, x + fx, y + fy, {10, 20, 10, 255}, 170);
        gen_image_paste(card, icon, x, y);
    }
}

// ---- card -------------------------------------------------------------------------------------

GenImage about_card_render(const std::string &font_dir) {
    int serif = gen_font_load(font_dir + "DejaVuSerif-Bold.ttf");
    int sans = gen_font_load(font_dir + "DejaVuSans.ttf");
    int sans_oblique = gen_font_load(font_dir + "DejaVuSans-Oblique.ttf");
    if (serif < 0 || sans < 0 || sans_oblique < 0) return GenImage();
    GenImage card = gen_image_make(ABOUT_WIDTH, ABOUT_HEIGHT, {0, 0, 0, 255});
    draw_landscape(&card);
    draw_text(&card, serif, 66, k_title, ABOUT_WIDTH / 2, 92, {255, 240, 170, 255},
              {214, 136, 36, 255}, 3);
    draw_text(&card, sans, 17, k_credits, ABOUT_WIDTH / 2, 132, {250, 250, 250, 255},
              {214, 222, 236, 255}, 1);
    draw_text(&card, sans_oblique, 14, k_motto, ABOUT_WIDTH / 2, 160, {255, 236, 200, 255},
              {255, 220, 170, 255}, 1);
    draw_parade(&card);
    return card;
}
