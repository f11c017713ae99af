// Metallic glyph images: the letter's coverage from FreeType, painted with a chrome-like ramp.
#include "assets/glyphs.h"

#include "assets/gen_font.h"

// ---- module state -----------------------------------------------------------------------------

static struct {
    int font = -1;      // DejaVu Sans Bold, loaded on first use
    std::string loaded; // folder it came from
} g_glyphs;

// ---- helpers ----------------------------------------------------------------------------------

// Chrome: bright top, a dark band just under the middle as a horizon reflection, lighter again
// towards the bottom. t runs 0..1 over the letter cell.
static GenColor chrome(float t) {
    static const struct {
        float at;
        GenColor c;
    } stops[] = {
        {0.00f, {255, 255, 255, 255}}, {0.40f, {214, 218, 228, 255}}, {0.50f, {150, 154, 168, 255}},
        {0.62f, {186, 190, 202, 255}}, {1.00f, {236, 238, 244, 255}},
    };
    for (int i = 1; i < 5; i++)
        if (t <= stops[i].at)
            return gen_color_mix(stops[i - 1].c, stops[i].c,
                                 (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[4].c;
}

// ---- glyphs -----------------------------------------------------------------------------------

int glyph_render(int code, const std::string &font_dir, GenImage *out) {
    if (g_glyphs.font < 0 || g_glyphs.loaded != font_dir) {
        g_glyphs.font = gen_font_load(font_dir + "DejaVuSans-Bold.ttf");
        g_glyphs.loaded = font_dir;
        if (g_glyphs.font < 0) return -1;
    }
    const int pad = 3;
    int baseline = 0;
    GenMask face =
        gen_text_mask(g_glyphs.font, GLYPH_PIXEL_SIZE, gen_utf8(uint32_t(code)), pad, &baseline);
    if (face.width == 0) return -1;
    *out = gen_image_make(face.width, face.height, {40, 40, 48, 0});
    GenMask ring = gen_mask_dilate(face, 2);
    gen_image_fill_mask(out, ring, 1, 1, {0, 0, 0, 90}); // soft drop shadow
    gen_image_fill_mask(out, ring, 0, 0, {34, 34, 42, 255});
    for (int y = 0; y < face.height; y++) {
        GenColor c = chrome(float(y - pad) / float(face.height - 2 * pad));
        for (int x = 0; x < face.width; x++)
            gen_image_blend(out, x, y, c, face.value[size_t(y) * face.width + x]);
    }
    return 0;
}
