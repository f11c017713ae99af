// The HUD pictures, drawn with coverage masks (shapes, text) and gradients.
#include "assets/hud_pictures.h"

#include <cmath>
#include <functional>

#include "assets/gen_font.h"
#include "assets/noise.h"

// ---- helpers ----------------------------------------------------------------------------------

static GenColor rgba(int r, int g, int b, int a) {
    return GenColor{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// Coverage of a shape given by its signed distance (negative inside), anti-aliased over one
// pixel.
static GenMask mask_from_distance(int w, int h,
                                  const std::function<float(float, float)> &distance) {
    GenMask mask = gen_mask_make(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            mask.value[size_t(y) * w + x] =
                uint8_t(gen_clamp01(0.5f - distance(x + 0.5f, y + 0.5f)) * 255);
    return mask;
}

static float rounded_rect_distance(float x, float y, float x0, float y0, float x1, float y1,
                                   float r) {
    // cx and cy are how far the point lies beyond the lines r inside each pair of sides; either
    // positive means a corner or outside zone, measured to the arc of radius r. With sides at 2
    // and 510 and r 18, x = 0.5 gives cx = 19.5 and distance 1.5.
    float cx = std::fmax(std::fmax(x0 + r - x, x - (x1 - r)), 0.0f);
    float cy = std::fmax(std::fmax(y0 + r - y, y - (y1 - r)), 0.0f);
    float outside = std::sqrt(cx * cx + cy * cy) - r;
    float inside = std::fmin(std::fmin(x - x0, x1 - x), std::fmin(y - y0, y1 - y));
    return (cx > 0 || cy > 0) ? outside : -inside;
}

// Covers the whole w x h picture; the rectangle is inset by inset pixels on every side and its
// corners are rounded with the given radius.
static GenMask rounded_rect(int w, int h, float inset, float radius) {
    return mask_from_distance(w, h, [=](float x, float y) {
        return rounded_rect_distance(x, y, inset, inset, w - inset, h - inset, radius);
    });
}

// Paints a mask with a colour that runs from `top` to `bottom`.
static void fill_gradient(GenImage *img, const GenMask &mask, GenColor top, GenColor bottom) {
    for (int y = 0; y < mask.height; y++) {
        GenColor c = gen_color_mix(top, bottom, float(y) / float(mask.height - 1));
        for (int x = 0; x < mask.width; x++)
            gen_image_blend(img, x, y, c, mask.value[size_t(y) * mask.width + x]);
    }
}

// Text centred in the picture: shadow, dark outline, gradient face.
static int draw_title(GenImage *img, const std::string &font_path, int size, const char *text,
                      GenColor top, GenColor bottom) {
    int font = gen_font_load(font_path);
    if (font < 0) return -1;
    while (size > 8 && gen_text_width(font, size, text) + 24 > img->width) size--; // fit the width
    int baseline = 0;
    // Dilation keeps the mask size, so the pad of 6 leaves room for the outline (3) and the wider
    // shadow (4) without clipping.
    GenMask face = gen_text_mask(font, size, text, 6, &baseline);
    GenMask ring = gen_mask_dilate(face, 3);
    // The whole padded mask is centred; shadow, outline and face share its origin, and the shadow
    // is shifted by (3, 4).
    int left = (img->width - face.width) / 2, top_y = (img->height - face.height) / 2;
    gen_image_fill_mask(img, gen_mask_dilate(ring, 1), left + 3, top_y + 4, rgba(0, 0, 0, 110));
    gen_image_fill_mask(img, ring, left, top_y, rgba(36, 20, 6, 255));
    for (int y = 0; y < face.height; y++) {
        // The ramp spans the rows between the 6-pixel pads; padding rows fall outside 0..1 and are
        // clamped by gen_color_mix.
        GenColor c = gen_color_mix(top, bottom, float(y - 6) / float(face.height - 12));
        // The three middle rows (height / 2 - 1 to height / 2 + 1) are lightened 35% towards white
        // as a highlight band.
        if (y > face.height / 2 - 2 && y < face.height / 2 + 2)
            c = gen_color_mix(c, rgba(255, 255, 255, 255), 0.35f);
        for (int x = 0; x < face.width; x++)
            gen_image_blend(img, left + x, top_y + y, c, face.value[size_t(y) * face.width + x]);
    }
    return 0;
}

// ---- pictures ---------------------------------------------------------------------------------

static int paint_logo(GenImage *img, const std::string &font_dir) {
    *img = gen_image_make(512, 128, rgba(0, 0, 0, 0));
    return draw_title(img, font_dir + "DejaVuSerif-Bold.ttf", 76, "Morvellantic",
                      rgba(255, 242, 176, 255), rgba(206, 128, 30, 255));
}

// Drops of blood around a big splash, each a soft disc with a darker rim.
static int paint_blood(GenImage *img) {
    *img = gen_image_make(256, 256, rgba(120, 0, 0, 0));
    GenMask mask = mask_from_distance(256, 256, [](float x, float y) {
        float dx = x - 128, dy = y - 128, r = std::sqrt(dx * dx + dy * dy);
        float angle = std::atan2(dy, dx);
        // The splash radius is 62 px plus an angle-driven noise term and a ripple with seven lobes
        // per turn.
        float edge = 62 + 26 * noise_fbm(angle * 3 + 10, 0.5f, 4, 0, 77) + 12 * std::sin(angle * 7);
        float best = r - edge;
        for (int i = 0; i < 26; i++) {
            // noise_hash keyed on the drop number, with second arguments 0, 1 and 2 for direction
            // (scaled by 6.2832 to an angle), distance from the centre and size.
            float a = noise_hash(i, 0, 78) * 6.2832f, d = 70 + 50 * noise_hash(i, 1, 78);
            float rad = 3 + 9 * noise_hash(i, 2, 78);
            float px = 128 + std::cos(a) * d, py = 128 + std::sin(a) * d;
            // The minimum of signed distances is the union of the shapes, so the drops and the
            // splash form one mask.
            best = std::fmin(best, std::sqrt((x - px) * (x - px) + (y - py) * (y - py)) - rad);
        }
        return best;
    });
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float n = noise_fbm(x / 32.0f, y / 32.0f, 4, 8, 79);
            GenColor c = gen_color_mix(rgba(90, 0, 4, 235), rgba(176, 12, 16, 220), n);
            gen_image_blend(img, x, y, c, mask.value[size_t(y) * 256 + x]);
        }
    return 0;
}

// Soft white clouds whose alpha fades out towards the borders, so layers can overlap freely.
static int paint_fog(GenImage *img) {
    *img = gen_image_make(256, 256, rgba(255, 255, 255, 0));
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float n = noise_fbm(x / 64.0f, y / 64.0f, 5, 4, 90);
            // fade is 1 at the centre and reaches 0 at 128 px from it, so the corners are fully
            // transparent.
            float dx = (x - 127.5f) / 128, dy = (y - 127.5f) / 128;
            float fade = gen_clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Noise at or below 0.3 gives no cloud; the factor 2.2 reaches full density about 0.45
            // above that.
            float a = gen_clamp01((n - 0.3f) * 2.2f) * fade;
            gen_image_set(img, x, y, rgba(236, 240, 246, int(a * 200)));
        }
    return 0;
}

// Message panel: translucent dark body, gold frame.
static int paint_panel(GenImage *img) {
    *img = gen_image_make(512, 128, rgba(0, 0, 0, 0));
    // A gold rounded rectangle inset 2, then the dark body inset 7 blended over it, which leaves a
    // 5-pixel gold frame.
    fill_gradient(img, rounded_rect(512, 128, 2, 18), rgba(196, 150, 60, 255),
                  rgba(120, 80, 24, 255));
    fill_gradient(img, rounded_rect(512, 128, 7, 14), rgba(30, 26, 40, 225), rgba(10, 8, 16, 235));
    return 0;
}

static int paint_tooltip(GenImage *img) {
    *img = gen_image_make(256, 64, rgba(0, 0, 0, 0));
    fill_gradient(img, rounded_rect(256, 64, 1, 9), rgba(90, 70, 40, 255), rgba(60, 44, 24, 255));
    fill_gradient(img, rounded_rect(256, 64, 3, 7), rgba(252, 244, 214, 245),
                  rgba(232, 218, 176, 245));
    return 0;
}

static int paint_heart(GenImage *img) {
    *img = gen_image_make(64, 64, rgba(0, 0, 0, 0));
    // A heart from two circles and a rotated square, as a distance field in 0..1 units.
    GenMask mask = mask_from_distance(64, 64, [](float x, float y) {
        // Pixels map to units around (32, 30) at 26 px per unit; the final * 26 turns the result
        // back into pixels so the one-pixel anti-aliasing holds.
        float u = (x - 32) / 26, v = (y - 30) / 26;
        float left = std::sqrt((u + 0.45f) * (u + 0.45f) + (v + 0.3f) * (v + 0.3f)) - 0.52f;
        float right = std::sqrt((u - 0.45f) * (u - 0.45f) + (v + 0.3f) * (v + 0.3f)) - 0.52f;
        // 0.7071 is cos 45 degrees, so the square is turned to stand on a corner.
        float su = (u + v) * 0.7071f, sv = (v - u) * 0.7071f; // point at the bottom
        float square = std::fmax(std::fabs(su - 0.15f), std::fabs(sv - 0.15f)) - 0.62f;
        return std::fmin(std::fmin(left, right), square) * 26;
    });
    // Dark outline first (the heart grown by 2 px), then the gradient body, then a white highlight
    // disc of radius 5 at (20, 20).
    gen_image_fill_mask(img, gen_mask_dilate(mask, 2), 0, 0, rgba(60, 0, 0, 255));
    fill_gradient(img, mask, rgba(255, 90, 90, 255), rgba(150, 0, 10, 255));
    gen_image_fill_mask(
        img,
        mask_from_distance(64, 64,
                           [](float x, float y) {
                               return std::sqrt((x - 20) * (x - 20) + (y - 20) * (y - 20)) - 5;
                           }),
        0, 0, rgba(255, 255, 255, 170));
    return 0;
}

static int paint_life_frame(GenImage *img) {
    *img = gen_image_make(256, 32, rgba(0, 0, 0, 0));
    // The trough uses inset 4 and radius 5, the same rounded rectangle as the bar fill in
    // paint_life_fill, so the fill fits it exactly.
    fill_gradient(img, rounded_rect(256, 32, 1, 8), rgba(210, 214, 224, 255),
                  rgba(90, 92, 104, 255));
    fill_gradient(img, rounded_rect(256, 32, 4, 5), rgba(16, 10, 12, 200), rgba(40, 20, 24, 200));
    return 0;
}

static int paint_life_fill(GenImage *img) {
    *img = gen_image_make(256, 32, rgba(0, 0, 0, 0));
    fill_gradient(img, rounded_rect(256, 32, 4, 5), rgba(255, 110, 100, 255), rgba(150, 0, 8, 255));
    for (int x = 4; x < 252; x++) // glossy highlight along the top
        for (int y = 6; y < 11; y++) gen_image_blend(img, x, y, rgba(255, 255, 255, 255), 60);
    return 0;
}

// A red ribbon banner with forked ends and a gold trim.
static int paint_banner(GenImage *img) {
    *img = gen_image_make(512, 64, rgba(0, 0, 0, 0));
    // ribbon(inset) gives the distance function of a ribbon shrunk by inset: 0 for the gold trim,
    // 4 for the red body painted over it, leaving 4 px of gold.
    auto ribbon = [](float inset) {
        return [inset](float x, float y) {
            float body =
                std::fmax(std::fabs(x - 256) - (248 - inset), std::fabs(y - 32) - (24 - inset));
            float from_end = std::fmin(x, 512 - x) - 8;
            // At the end (x = 8) the middle row gives notch 20 + inset, so the wedge is 20 px deep
            // there and narrows to nothing 20 rows above and below; fmax with the body cuts it
            // out, and 0.7 scales for the slanted edge.
            float notch = (20 - std::fabs(y - 32)) - from_end + inset; // > 0 inside the fork
            return std::fmax(body, notch * 0.7f);
        };
    };
    fill_gradient(img, mask_from_distance(512, 64, ribbon(0)), rgba(236, 190, 80, 255),
                  rgba(160, 110, 30, 255));
    fill_gradient(img, mask_from_distance(512, 64, ribbon(4)), rgba(200, 40, 40, 255),
                  rgba(110, 10, 16, 255));
    return 0;
}

// ---- table ------------------------------------------------------------------------------------

int hud_render(const std::string &name, const std::string &font_dir, GenImage *out) {
    // Exact, case-sensitive match on the archive name, so "ToolTip.PNG" must keep its upper-case
    // extension.
    if (name == "Morvellantic.png") return paint_logo(out, font_dir);
    if (name == "Blood.png") return paint_blood(out);
    if (name == "fog.png") return paint_fog(out);
    if (name == "info2.png") return paint_panel(out);
    if (name == "life.png") return paint_heart(out);
    if (name == "LifeBar.png") return paint_life_frame(out);
    if (name == "LifeBar2.png") return paint_life_fill(out);
    if (name == "Ostrabinde.png") return paint_banner(out);
    if (name == "ToolTip.PNG") return paint_tooltip(out);
    return -1;
}
