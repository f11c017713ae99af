// Procedural textures. Each one is built from "shades": functions from a position (u, v) in a
// region (0..1 each way, v downwards) to a colour. Atlas textures give different parts of a
// model different regions; models.cpp uses the same rectangles:
//   figures (swordman_grp, evil-swordman_grp): armour top-left, cloth top-right, skin
//     bottom-left, leather and blade bottom-right;
//   trees and palm (Tree-Complex*, TreeTexture2, Palm_01): bark left half, foliage right half
//     (Tree-Complex-Bird: foliage top right, feathers bottom right);
//   Schatztrue_grp: wood top half, gold bottom-left, coins bottom-right;
//   Lamp: iron left half, lit glass right half; Burg: stone top three quarters, roof tiles
//   bottom quarter; Tor: planks top three quarters, iron bottom quarter.
#include "assets/textures.h"

#include <cmath>
#include <functional>

#include "assets/noise.h"

// ---- types ------------------------------------------------------------------------------------

using Shade = std::function<GenColor(float u, float v)>;

// Each row of the texture table: texture_render finds a row by name, makes a black size x size
// image and calls paint with this row's seed.
struct TextureRecipe {
    const char *name;                    // file name in the archive
    int size;                            // width and height in pixels
    int halved_in_low;                   // 1 = half size in the low-polygon set
    void (*paint)(GenImage *, uint32_t); // painter
    uint32_t seed;                       // noise seed
};

// ---- colour helpers ---------------------------------------------------------------------------

static GenColor rgb(int r, int g, int b) {
    return GenColor{uint8_t(r), uint8_t(g), uint8_t(b), 255};
}

// Scales each colour channel by k and clamps to 0..255 before narrowing, so brightening saturates
// instead of wrapping: 200 * 1.5 = 300 gives 255; alpha is kept.
static GenColor shade_mul(GenColor c, float k) {
    auto ch = [k](uint8_t v) {
        float f = v * k;
        return uint8_t(f < 0 ? 0 : (f > 255 ? 255 : f));
    };
    return GenColor{ch(c.r), ch(c.g), ch(c.b), c.a};
}

static float smooth(float e0, float e1, float x) {
    // Hermite smoothstep from e0 to e1; when e0 > e1, as in smooth(0.5, 0, v), the result falls as
    // x rises.
    float t = gen_clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// ---- painting ---------------------------------------------------------------------------------

static void paint_region(GenImage *img, float fx0, float fy0, float fx1, float fy1,
                         const Shade &shade) {
    // Truncates the fractional bounds to pixels and samples at pixel centres, so u and v never
    // reach exactly 0 or 1: a region 4 pixels wide gets u = 0.125, 0.375, 0.625, 0.875.
    int x0 = int(fx0 * img->width), x1 = int(fx1 * img->width);
    int y0 = int(fy0 * img->height), y1 = int(fy1 * img->height);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            gen_image_set(
                img, x, y,
                shade((x - x0 + 0.5f) / float(x1 - x0), (y - y0 + 0.5f) / float(y1 - y0)));
}

static void paint_all(GenImage *img, const Shade &shade) {
    paint_region(img, 0, 0, 1, 1, shade);
}

// Filled disc with a soft edge, in pixels; used for rivets, nails, coins and emblems.
static void paint_disc(GenImage *img, float cx, float cy, float radius, GenColor c) {
    // Scans a box 2 pixels wider than the radius so that the soft rim fits inside it.
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); y++) {
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); x++) {
            float d =
                std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
            // Coverage falls from 1 to 0 over one pixel around the radius, which smooths the edge:
            // radius 3 and d = 3.2 give cover 0.3, about alpha 76.
            float cover = gen_clamp01(radius - d + 0.5f);
            if (cover > 0) gen_image_blend(img, x, y, c, int(cover * 255));
        }
    }
}

// A rivet: dark rim, lit top-left.
static void paint_rivet(GenImage *img, float cx, float cy, float radius, GenColor metal) {
    // The three discs are blended in order, each over the last: a dark disc shifted toward the
    // bottom right as the shadow, the metal body, then a small bright highlight at the top left.
    paint_disc(img, cx + radius * 0.25f, cy + radius * 0.25f, radius, shade_mul(metal, 0.35f));
    paint_disc(img, cx, cy, radius * 0.85f, metal);
    paint_disc(img, cx - radius * 0.3f, cy - radius * 0.3f, radius * 0.35f, shade_mul(metal, 1.5f));
}

// ---- shades -----------------------------------------------------------------------------------

static Shade stone_blocks(GenColor base, GenColor mortar, int rows, int cols, uint32_t seed) {
    return [=](float u, float v) {
        // v selects the row of blocks; odd rows shift half a block sideways to give a running
        // bond.
        float row = v * rows;
        int r = int(row);
        float col = u * cols + (r % 2) * 0.5f;
        int c = int(std::floor(col));
        // bu and bv are the position inside the current block, 0..1 each way.
        float bu = col - c, bv = row - r;
        // Horizontal distance to a joint is converted to block-height units (times rows/cols) and
        // weighted by 1.6, so it is comparable with the vertical distance bv.
        float edge = std::fmin(std::fmin(bu, 1 - bu) * 1.6f / cols * rows, std::fmin(bv, 1 - bv));
        // On odd rows, the shifted last block has c == cols; the modulo gives it the tint of block
        // 0, whose other half sits at the left edge, so the tile joins seamlessly.
        float tint = 0.78f + 0.3f * noise_hash(c % cols, r, seed);
        // Period 16 at a scale of 16 makes the detail repeat exactly once over the 0..1 region.
        float detail = noise_fbm(u * 16, v * 16, 5, 16, seed + 1);
        GenColor stone = shade_mul(base, tint * (0.75f + 0.5f * detail));
        stone = shade_mul(stone, 0.8f + 0.2f * smooth(0.02f, 0.12f, edge)); // worn edges
        // m is 0 in the mortar and 1 inside a block; the detail term makes the joint outline
        // ragged.
        float m = smooth(0.035f, 0.06f, edge + (detail - 0.5f) * 0.03f);
        return gen_color_mix(shade_mul(mortar, 0.8f + 0.4f * detail), stone, m);
    };
}

static Shade round_stones(GenColor base, int cells, uint32_t seed) {
    return [=](float u, float v) {
        float d, edge, id;
        // cells is also the period, so the stone pattern repeats across the region's edges.
        noise_cells(u * cells, v * cells, cells, seed, &d, &edge, &id);
        float detail = noise_fbm(u * 24, v * 24, 4, 24, seed + 3);
        GenColor stone = shade_mul(base, (0.7f + 0.5f * id) * (0.8f + 0.4f * detail));
        // Stones darken toward their rims as the distance d to their feature point grows.
        stone = shade_mul(stone, 1.15f - 0.5f * d);
        // Where edge is small, between stones, the colour goes to dark grout at a quarter of the
        // base colour.
        return gen_color_mix(shade_mul(base, 0.25f), stone, smooth(0.02f, 0.12f, edge));
    };
}

static Shade planks(GenColor light, GenColor dark, int count, int vertical, uint32_t seed) {
    return [=](float u, float v) {
        // vertical picks the axis: planks are counted across it, and the grain runs along it.
        float across = vertical ? u : v, along = vertical ? v : u;
        float p = across * count;
        int k = int(p);
        float f = p - k;
        // The plank index k offsets both the coordinates and the seed, so each plank has its own
        // grain; period 0 means no wrapping.
        float grain = noise_fbm(across * count * 6 + k * 17.0f, along * 2.0f, 4, 0, seed + k);
        // The ring stripes are sine bands that the grain noise bends.
        float rings = 0.5f + 0.5f * std::sin((across * count * 40 + grain * 10) + k * 3.0f);
        GenColor wood = gen_color_mix(dark, light, 0.35f + 0.45f * grain + 0.2f * rings);
        wood = shade_mul(wood, 0.85f + 0.3f * noise_hash(k, 0, seed));
        // seam is 0 at plank borders (f = 0 or 1) and reaches 1 within 0.06 of them; the wood
        // there darkens to 0.45.
        float seam = smooth(0.0f, 0.06f, f) * smooth(0.0f, 0.06f, 1 - f);
        return shade_mul(wood, 0.45f + 0.55f * seam);
    };
}

static Shade bark(GenColor light, GenColor dark, uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 8, v * 2, 5, 8, seed);
        // Takes the distance of the warped value noise from 0.5, scaled to 0..1; it is small where
        // the noise crosses its middle, and smooth turns those places into dark cracks.
        float fissure = std::fabs(noise_value(u * 12 + n * 2, v * 3, 12, seed + 5) - 0.5f) * 2;
        GenColor c = gen_color_mix(dark, light, n);
        return shade_mul(c, 0.45f + 0.55f * smooth(0.05f, 0.35f, fissure));
    };
}

static Shade leaves(GenColor a, GenColor b, int cells, uint32_t seed) {
    return [=](float u, float v) {
        float d, edge, id;
        noise_cells(u * cells, v * cells, cells, seed, &d, &edge, &id);
        // The cell id picks a colour between a and b, so each leaf is one flat tone.
        GenColor leaf = gen_color_mix(a, b, id);
        float vein =
            std::fabs(noise_value(u * cells * 3, v * cells * 3, cells * 3, seed + 9) - 0.5f);
        leaf = shade_mul(leaf, (1.2f - 0.6f * d) * (0.9f + 0.3f * vein));
        // Cell borders become dark gaps at 30% of a.
        return gen_color_mix(shade_mul(a, 0.3f), leaf, smooth(0.0f, 0.09f, edge));
    };
}

static Shade needles(GenColor a, GenColor b, uint32_t seed) {
    return [=](float u, float v) {
        // The scale is 64 across but 8 down, so the needle streaks are long and vertical.
        float n = noise_fbm(u * 64, v * 8, 3, 64, seed);
        float streak = noise_value(u * 128, v * 12, 128, seed + 2);
        return shade_mul(gen_color_mix(a, b, n), 0.55f + 0.6f * streak);
    };
}

static Shade fur(GenColor back, GenColor belly, uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 6, v * 6, 4, 6, seed);
        // Fast variation across and slow variation down, with u warped by n, gives hair strands
        // that run downwards.
        float hair = noise_value(u * 160 + n * 8, v * 14, 160, seed + 4);
        // The belly colour takes over toward the bottom of the region (v from 0.55 to 0.9), along
        // a border jittered by n.
        GenColor c = gen_color_mix(back, belly, smooth(0.55f, 0.9f, v + (n - 0.5f) * 0.2f));
        return shade_mul(c, 0.6f + 0.55f * hair * (0.7f + 0.6f * n));
    };
}

static Shade metal(GenColor base, float brushed, uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 8, v * 8, 4, 8, seed);
        // brush varies fast across u and slowly down v, giving vertical streaks; brushed scales
        // them around zero.
        float brush = noise_value(u * 256, v * 4, 256, seed + 6);
        // Only the top few percent of noise values (0.96..0.99) light up, giving sparse thin
        // diagonal scratches; period 0 means no wrapping.
        float scratch = smooth(0.96f, 0.99f, noise_value(u * 40 + v * 30, v * 3, 0, seed + 8));
        float k = 0.75f + 0.35f * n + brushed * (brush - 0.5f) + 0.3f * scratch;
        return shade_mul(base, k);
    };
}

static Shade cloth(GenColor base, uint32_t seed) {
    return [=](float u, float v) {
        // A product of two sines gives a checker of threads, about 102 periods across the region
        // (640 / 2π).
        float weave = 0.5f + 0.25f * std::sin(u * 640) * std::sin(v * 640);
        float n = noise_fbm(u * 6, v * 6, 4, 6, seed);
        return shade_mul(base, 0.7f + 0.4f * n + 0.25f * (weave - 0.5f));
    };
}

static Shade skin(GenColor base, uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 10, v * 10, 4, 10, seed);
        return shade_mul(base, 0.85f + 0.25f * n);
    };
}

static Shade grass(uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 8, v * 8, 5, 8, seed);
        float blades = noise_value(u * 200, v * 200, 200, seed + 1);
        GenColor c = gen_color_mix(rgb(46, 102, 30), rgb(112, 164, 58), n);
        // Where a coarse noise rises above 0.62, the grass blends up to halfway toward dry brown.
        c = gen_color_mix(c, rgb(126, 112, 60),
                          smooth(0.62f, 0.8f, noise_fbm(u * 3, v * 3, 3, 3, seed + 2)) * 0.5f);
        return shade_mul(c, 0.75f + 0.45f * blades);
    };
}

static Shade earth(uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 8, v * 8, 5, 8, seed);
        float d, edge, id;
        noise_cells(u * 40, v * 40, 40, seed + 3, &d, &edge, &id);
        GenColor c = gen_color_mix(rgb(104, 80, 52), rgb(170, 142, 98), n);
        // Pebbles appear only near feature points (d < 0.18) of cells whose id is above 0.6; d * 5
        // shades them from light at the centre to darker at the rim.
        if (d < 0.18f && id > 0.6f)
            c = gen_color_mix(rgb(150, 146, 138), rgb(96, 92, 88), d * 5); // pebbles
        return c;
    };
}

// Flames rising from the bottom edge: tongues of noise, narrow at the top, hot at the base.
static Shade fire(uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 6, v * 4, 5, 6, seed);
        // v grows downwards, so the flame is 0.5 wide at the bottom and 0.12 wide at the top.
        float width = 0.12f + 0.38f * v; // the flame narrows upwards
        // shape is 1 on the noise-bent centre line, 0 at width from it and negative beyond; the
        // clamp below removes the negative part.
        float shape = 1.0f - std::fabs(u - 0.5f + (n - 0.5f) * 0.35f) / width;
        float flame = gen_clamp01(shape * (0.55f + 0.9f * n) * smooth(0.0f, 0.85f, v) * 1.3f);
        // Ramps through the colours as flame rises: black, dark red, orange, then pale yellow at
        // the hottest values.
        GenColor c = gen_color_mix(rgb(0, 0, 0), rgb(190, 20, 0), smooth(0.05f, 0.35f, flame));
        c = gen_color_mix(c, rgb(255, 140, 10), smooth(0.3f, 0.65f, flame));
        return gen_color_mix(c, rgb(255, 246, 190), smooth(0.65f, 0.95f, flame));
    };
}

static Shade embers(uint32_t seed) {
    return [=](float u, float v) {
        float d, edge, id;
        noise_cells(u * 9, v * 9, 9, seed, &d, &edge, &id);
        float n = noise_fbm(u * 12, v * 12, 4, 12, seed + 1);
        GenColor coal = shade_mul(rgb(52, 44, 40), 0.5f + 0.8f * n);
        // The glow follows cell borders (small edge) and is stronger in cells with a higher id.
        float glow = (1 - smooth(0.0f, 0.08f, edge)) * (0.4f + 0.6f * id);
        return gen_color_mix(coal, gen_color_mix(rgb(200, 40, 0), rgb(255, 190, 60), n), glow);
    };
}

static Shade parchment(uint32_t seed) {
    return [=](float u, float v) {
        float n = noise_fbm(u * 6, v * 6, 5, 6, seed);
        float stain = smooth(0.6f, 0.8f, noise_fbm(u * 2, v * 2, 3, 2, seed + 2));
        GenColor c = shade_mul(gen_color_mix(rgb(214, 190, 140), rgb(240, 226, 186), n),
                               1.0f - 0.2f * stain);
        // edge is the distance to the nearest side of the region; the sheet darkens within 0.08 of
        // it.
        float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
        return shade_mul(c, 0.7f + 0.3f * smooth(0.0f, 0.08f, edge));
    };
}

static Shade roof_tiles(uint32_t seed) {
    return [=](float u, float v) {
        // Lays out 8 rows of 16 tiles, with odd rows offset by half a tile.
        float row = v * 8, col = u * 16 + (int(row) % 2) * 0.5f;
        float bu = col - std::floor(col), bv = row - std::floor(row);
        float tint = 0.8f + 0.3f * noise_hash(int(col), int(row), seed);
        // round is 1 at the middle of a tile and 0.5 at its sides, giving a curved profile; bv
        // then brightens each tile toward its lower edge.
        float round = 1.0f - 0.5f * std::pow(std::fabs(bu - 0.5f) * 2, 2.0f);
        GenColor c = shade_mul(rgb(160, 64, 40), tint * round * (0.6f + 0.4f * bv));
        return shade_mul(c, 0.85f + 0.3f * noise_fbm(u * 20, v * 20, 3, 20, seed + 1));
    };
}

// ---- textures ---------------------------------------------------------------------------------

static void paint_stone_wall(GenImage *img, uint32_t seed) {
    paint_all(img, stone_blocks(rgb(150, 146, 138), rgb(70, 66, 60), 6, 3, seed));
}

static void paint_castle(GenImage *img, uint32_t seed) {
    paint_region(img, 0, 0, 1, 0.75f,
                 stone_blocks(rgb(176, 164, 140), rgb(86, 78, 66), 6, 4, seed));
    paint_region(img, 0, 0.75f, 1, 1, roof_tiles(seed + 1));
}

static void paint_stone_box(GenImage *img, uint32_t seed) {
    paint_all(img, stone_blocks(rgb(136, 138, 144), rgb(60, 60, 66), 2, 1, seed));
    // The rim is width/32 pixels wide (8 for 256), lighter at the top and left and darker at the
    // bottom and right; width is used for both axes because the image is square.
    for (int i = 0; i < img->width; i++) // bevelled rim
        for (int k = 0; k < img->width / 32; k++) {
            gen_image_blend(img, i, k, rgb(230, 230, 236), 120);
            gen_image_blend(img, k, i, rgb(230, 230, 236), 120);
            gen_image_blend(img, i, img->height - 1 - k, rgb(20, 20, 24), 120);
            gen_image_blend(img, img->width - 1 - k, i, rgb(20, 20, 24), 120);
        }
}

static void paint_fire_stones(GenImage *img, uint32_t seed) {
    Shade stones = round_stones(rgb(128, 120, 112), 6, seed);
    paint_all(img, [=](float u, float v) {
        // smooth(0.5, 0, v) is 1 at the top and 0 from halfway down, so the top is darkened to
        // 40%.
        float soot = smooth(0.5f, 0.0f, v) * 0.6f; // blackened at the top, where the fire burns
        return shade_mul(stones(u, v), 1.0f - soot);
    });
}

static void paint_planks_wall(GenImage *img, uint32_t seed) {
    paint_all(img, planks(rgb(190, 140, 84), rgb(104, 66, 34), 5, 0, seed));
    // Puts one rivet at each end of every plank: 5 rows to match the 5 planks, at 6% and 94% of
    // the width.
    for (int row = 0; row < 5; row++)
        for (float x : {0.06f, 0.94f})
            paint_rivet(img, x * img->width, (row + 0.5f) / 5 * img->height, img->width / 80.0f,
                        rgb(120, 120, 126));
}

static void paint_wood_box(GenImage *img, uint32_t seed) {
    const float frame = 0.12f;
    Shade boards = planks(rgb(200, 150, 90), rgb(120, 78, 40), 4, 1, seed);
    Shade beams = planks(rgb(170, 118, 64), rgb(92, 56, 26), 1, 0, seed + 1);
    paint_all(img, [=](float u, float v) {
        float diagonal = std::fabs(u - (1 - v));
        // The order of the tests decides overlap: the frame wins over the brace, and the brace
        // wins over the boards.
        if (u < frame || u > 1 - frame || v < frame || v > 1 - frame) return beams(u, v);
        // The brace follows the diagonal u = 1 - v; the beams are sampled at a shifted u so its
        // grain differs from the frame's.
        if (diagonal < frame * 0.7f) return shade_mul(beams(u + v, v), 1.05f);
        return boards(u, v);
    });
    float s = float(img->width);
    // Puts a rivet at each of the four frame corners, in the middle of the frame's width.
    for (float x : {frame / 2, 1 - frame / 2})
        for (float y : {frame / 2, 1 - frame / 2})
            paint_rivet(img, x * s, y * s, s / 60, rgb(150, 150, 150));
}

static void paint_gate(GenImage *img, uint32_t seed) {
    paint_region(img, 0, 0, 1, 0.75f, planks(rgb(176, 122, 68), rgb(86, 52, 24), 6, 1, seed));
    paint_region(img, 0, 0.75f, 1, 1, metal(rgb(96, 96, 104), 0.3f, seed + 1));
    // The bands are painted after the planks and cover them; the rivets below at 0.18 and 0.58 sit
    // in the middle of each band.
    for (float y : {0.15f, 0.55f}) // iron bands across the planks
        paint_region(img, 0, y, 1, y + 0.06f, metal(rgb(84, 84, 92), 0.3f, seed + 2));
    for (int i = 0; i < 12; i++)
        for (float y : {0.18f, 0.58f})
            paint_rivet(img, (i + 0.5f) / 12 * img->width, y * img->height, img->width / 110.0f,
                        rgb(140, 140, 150));
}

static void paint_canvas(GenImage *img, uint32_t seed) {
    paint_all(img, cloth(rgb(196, 176, 130), seed));
}

static void paint_tree(GenImage *img, uint32_t seed, GenColor bark_light, GenColor bark_dark,
                       GenColor leaf_a, GenColor leaf_b) {
    paint_region(img, 0, 0, 0.5f, 1, bark(bark_light, bark_dark, seed));
    paint_region(img, 0.5f, 0, 1, 1, leaves(leaf_a, leaf_b, 12, seed + 1));
}

static void paint_tree_complex(GenImage *img, uint32_t seed) {
    paint_tree(img, seed, rgb(136, 104, 74), rgb(58, 40, 26), rgb(38, 104, 30), rgb(120, 176, 56));
}

static void paint_tree_bird(GenImage *img, uint32_t seed) {
    paint_tree(img, seed, rgb(130, 98, 70), rgb(54, 38, 24), rgb(44, 112, 34), rgb(140, 186, 60));
    // Overwrites the bottom quarter of the foliage half, so it has to run after paint_tree.
    paint_region(img, 0.5f, 0.75f, 1, 1, leaves(rgb(70, 50, 36), rgb(170, 120, 70), 20, seed + 2));
}

static void paint_tree_dead(GenImage *img, uint32_t seed) {
    paint_all(img, bark(rgb(150, 140, 128), rgb(62, 56, 50), seed));
}

static void paint_conifer(GenImage *img, uint32_t seed) {
    paint_region(img, 0, 0, 0.5f, 1, bark(rgb(120, 84, 56), rgb(50, 32, 20), seed));
    paint_region(img, 0.5f, 0, 1, 1, needles(rgb(20, 70, 36), rgb(70, 130, 60), seed + 1));
}

static void paint_palm(GenImage *img, uint32_t seed) {
    Shade rings = bark(rgb(180, 146, 96), rgb(98, 72, 44), seed);
    paint_region(img, 0, 0, 0.5f, 1, [=](float u, float v) {
        // |sin(12πv)| has zeros at v = k/12, giving 12 light bands with dark lines between them
        // down the trunk.
        float band = std::fabs(std::sin(v * 3.14159f * 12));
        return shade_mul(rings(u, v), 0.6f + 0.4f * band);
    });
    Shade frond = needles(rgb(40, 110, 30), rgb(130, 180, 60), seed + 1);
    paint_region(img, 0.5f, 0, 1, 1, [=](float u, float v) {
        // smooth(0.03, 0, ·) gives a light midrib within 0.03 of the frond's centre, u = 0.5.
        float rib = smooth(0.03f, 0.0f, std::fabs(u - 0.5f));
        return gen_color_mix(frond(u, v), rgb(170, 190, 90), rib);
    });
}

static void paint_bush(GenImage *img, uint32_t seed, GenColor a, GenColor b) {
    paint_all(img, leaves(a, b, 10, seed));
}

static void paint_bush1(GenImage *img, uint32_t seed) {
    paint_bush(img, seed, rgb(30, 90, 30), rgb(100, 160, 50));
}

static void paint_bush2(GenImage *img, uint32_t seed) {
    paint_bush(img, seed, rgb(50, 96, 24), rgb(150, 170, 50));
    // Places 40 berries at hashed positions, with lattice rows 1 and 2 giving x and y, drawn over
    // the leaves.
    for (int i = 0; i < 40; i++) // berries
        paint_disc(img, noise_hash(i, 1, seed) * img->width, noise_hash(i, 2, seed) * img->height,
                   img->width / 90.0f, rgb(190, 24, 40));
}

static void paint_wolf(GenImage *img, uint32_t seed) {
    paint_all(img, fur(rgb(96, 92, 88), rgb(206, 200, 190), seed));
}

static void paint_wolf2(GenImage *img, uint32_t seed) {
    paint_all(img, fur(rgb(92, 64, 40), rgb(200, 170, 130), seed));
}

static void paint_figure(GenImage *img, uint32_t seed, GenColor armour, GenColor cloth_color,
                         GenColor skin_color, GenColor leather) {
    paint_region(img, 0, 0, 0.5f, 0.5f, metal(armour, 0.4f, seed));
    paint_region(img, 0.5f, 0, 1, 0.5f, cloth(cloth_color, seed + 1));
    paint_region(img, 0, 0.5f, 0.5f, 1, skin(skin_color, seed + 2));
    paint_region(img, 0.5f, 0.5f, 1, 0.75f, cloth(leather, seed + 3));
    paint_region(img, 0.5f, 0.75f, 1, 1, metal(rgb(210, 214, 222), 0.6f, seed + 4)); // blade
    float s = float(img->width);
    // Rivets run from 0.04 to 0.465 of the width, so all six stay in the armour quarter.
    for (int i = 0; i < 6; i++)
        paint_rivet(img, (0.04f + i * 0.085f) * s, 0.04f * s, s / 110, armour);
}

static void paint_swordman(GenImage *img, uint32_t seed) {
    paint_figure(img, seed, rgb(176, 180, 190), rgb(40, 70, 170), rgb(222, 176, 140),
                 rgb(110, 74, 44));
}

static void paint_evil_swordman(GenImage *img, uint32_t seed) {
    paint_figure(img, seed, rgb(70, 66, 74), rgb(150, 20, 24), rgb(150, 150, 136), rgb(40, 34, 32));
}

static void paint_treasure(GenImage *img, uint32_t seed) {
    paint_region(img, 0, 0, 1, 0.5f, planks(rgb(160, 96, 48), rgb(80, 44, 20), 4, 0, seed));
    paint_region(img, 0, 0.5f, 0.5f, 1, metal(rgb(220, 170, 50), 0.5f, seed + 1));
    paint_region(img, 0.5f, 0.5f, 1, 1, metal(rgb(60, 40, 24), 0.2f, seed + 2));
    // Hash rows 3 and 4 place each coin centre in the bottom-right quarter (0.5..1 each way),
    // drawn over the dark metal.
    for (int i = 0; i < 120; i++) { // coins heaped in the open chest
        float x = 0.5f + noise_hash(i, 3, seed) * 0.5f, y = 0.5f + noise_hash(i, 4, seed) * 0.5f;
        paint_rivet(img, x * img->width, y * img->height, img->width / 60.0f, rgb(236, 190, 60));
    }
}

static void paint_bomb(GenImage *img, uint32_t seed) {
    paint_all(img, metal(rgb(46, 46, 52), 0.2f, seed));
    for (int i = 0; i < 8; i++)
        paint_rivet(img, (i + 0.5f) / 8 * img->width, img->height * 0.5f, img->width / 50.0f,
                    rgb(90, 90, 96));
}

static void paint_key(GenImage *img, uint32_t seed) {
    Shade gold = metal(rgb(226, 180, 60), 0.12f, seed);
    paint_all(img, [=](float u, float v) { // polished: broad highlights rather than brush marks
        // Broad diagonal bands along u + v, about 1.4 cycles per unit.
        float sheen = 0.5f + 0.5f * std::sin((u + v) * 9.0f);
        return shade_mul(gold(u, v), 0.8f + 0.35f * sheen);
    });
}

static void paint_spikes(GenImage *img, uint32_t seed) {
    Shade steel = metal(rgb(180, 184, 192), 0.7f, seed);
    // Brightness falls from 1.1 at the top to 0.6 at the bottom.
    paint_all(img, [=](float u, float v) { return shade_mul(steel(u, v), 1.1f - 0.5f * v); });
}

static void paint_lamp(GenImage *img, uint32_t seed) {
    paint_region(img, 0, 0, 0.5f, 1, metal(rgb(54, 54, 60), 0.3f, seed));
    paint_region(img, 0.5f, 0, 1, 1, [=](float u, float v) {
        // The lit glass is pale at the centre of its half and turns orange toward the rim.
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        return gen_color_mix(rgb(255, 250, 210), rgb(240, 160, 40), smooth(0.05f, 0.7f, d));
    });
}

static void paint_fire(GenImage *img, uint32_t seed) {
    paint_all(img, fire(seed));
}

static void paint_burn(GenImage *img, uint32_t seed) {
    paint_all(img, embers(seed));
}

static void paint_flare(GenImage *img, uint32_t) {
    paint_all(img, [](float u, float v) {
        // d is 1 at the middle of each edge; the corners go past 1.
        float dx = u - 0.5f, dy = v - 0.5f, d = std::sqrt(dx * dx + dy * dy) * 2;
        float angle = std::atan2(dy, dx);
        // |cos 4θ|^16 peaks every 45°, which gives eight thin rays; they fade to nothing at d = 1.
        float rays = 0.15f * std::pow(std::fabs(std::cos(angle * 4)), 16.0f) * (1 - d);
        // Both the colour and the brightness follow glow, so the image fades to black at the
        // edges.
        float glow = gen_clamp01(std::pow(gen_clamp01(1 - d), 2.5f) + rays);
        return gen_color_mix(rgb(0, 0, 0),
                             gen_color_mix(rgb(255, 150, 40), rgb(255, 255, 230), glow), glow);
    });
}

static void paint_ground(GenImage *img, uint32_t seed) {
    paint_all(img, grass(seed));
}

static void paint_ground2(GenImage *img, uint32_t seed) {
    paint_all(img, earth(seed));
}

static void paint_text(GenImage *img, uint32_t seed) {
    paint_all(img, parchment(seed));
    // Lines of ink strokes: a letter with no particular words on it.
    int lines = 9;
    for (int line = 0; line < lines; line++) {
        float y = (line + 1.2f) / (lines + 1.5f) * img->height;
        float x = img->width * 0.1f;
        while (x < img->width * 0.88f) {
            // Word length is 3% to 11% of the width, hashed from the word's start x and the line
            // number.
            float word = img->width * (0.03f + 0.08f * noise_hash(int(x), line, seed));
            for (float t = 0; t < word; t += 0.7f)
                paint_disc(img, x + t, y + 1.5f * std::sin(t * 0.9f + line), img->width / 200.0f,
                           GenColor{60, 40, 24, 200});
            // Each word is followed by a gap of 2.5% of the width; a word that starts before 88%
            // may run past it.
            x += word + img->width * 0.025f;
        }
    }
}

// Field split in four, a gold ring and star in the middle, a dark border: readable at any size.
static void paint_heraldry(GenImage *img, uint32_t seed, GenColor field_a, GenColor field_b) {
    Shade a = cloth(field_a, seed), b = cloth(field_b, seed + 1);
    paint_all(img,
              [=](float u, float v) { return ((u < 0.5f) == (v < 0.5f)) ? a(u, v) : b(u, v); });
    float s = float(img->width), c = s / 2;
    // Concentric discs, each drawn over the last: a dark outline, a gold ring from 0.17 to 0.24 of
    // the size, then field_a inside.
    paint_disc(img, c, c, s * 0.26f, rgb(60, 40, 10));
    paint_disc(img, c, c, s * 0.24f, rgb(230, 184, 60));
    paint_disc(img, c, c, s * 0.17f, field_a);
    for (int k = 0; k < 5; k++) { // five-pointed star from discs along its arms
        // Starts at -π/2, which is up because y grows downward, and steps 2π/5 between arms.
        float angle = -1.5708f + k * 1.2566f;
        // Each arm is a row of discs whose radius shrinks from 0.03 of the size toward the tip at
        // 0.15 of the size.
        for (float r = 0; r < s * 0.15f; r += 1.0f)
            paint_disc(img, c + std::cos(angle) * r, c + std::sin(angle) * r,
                       s * 0.03f * (1 - r / (s * 0.17f)), rgb(240, 200, 70));
    }
    // The border is width/24 pixels wide; it is painted last with set rather than blend, so it
    // covers everything underneath.
    for (int i = 0; i < img->width; i++)
        for (int k = 0; k < img->width / 24; k++) {
            gen_image_set(img, i, k, rgb(40, 30, 20));
            gen_image_set(img, i, img->height - 1 - k, rgb(40, 30, 20));
            gen_image_set(img, k, i, rgb(40, 30, 20));
            gen_image_set(img, img->width - 1 - k, i, rgb(40, 30, 20));
        }
}

static void paint_wappen(GenImage *img, uint32_t seed) {
    paint_heraldry(img, seed, rgb(30, 60, 150), rgb(200, 30, 30));
}

// A round shield seen from the front: painted boards inside a riveted iron rim.
static void paint_shield(GenImage *img, uint32_t seed) {
    Shade boards = planks(rgb(200, 40, 36), rgb(120, 20, 18), 5, 1, seed);
    Shade iron = metal(rgb(120, 120, 128), 0.4f, seed + 1);
    paint_all(img, [=](float u, float v) {
        // d is 1 on the inscribed circle; everything beyond 0.86 is iron, including the corners.
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        if (d > 0.86f) return iron(u, v);
        // A light cross 0.12 wide is painted over the boards.
        if (std::fabs(u - 0.5f) < 0.06f || std::fabs(v - 0.5f) < 0.06f) return rgb(236, 232, 220);
        return boards(u, v);
    });
    // Places 16 rivets at 22.5° steps on radius 0.465, which is d = 0.93, the middle of the rim
    // band from 0.86 to 1.
    for (int i = 0; i < 16; i++) {
        float a = i * 0.3927f;
        paint_rivet(img, (0.5f + 0.465f * std::cos(a)) * img->width,
                    (0.5f + 0.465f * std::sin(a)) * img->height, img->width / 70.0f,
                    rgb(170, 170, 176));
    }
}

// ---- table ------------------------------------------------------------------------------------

static const TextureRecipe k_textures[] = {
    {"bomb.jpg", 128, 0, paint_bomb, 11},
    {"Burg.jpg", 512, 1, paint_castle, 12},
    {"Burn.jpg", 128, 0, paint_burn, 13},
    {"Bush1.jpg", 256, 1, paint_bush1, 14},
    {"Bush2.jpg", 256, 1, paint_bush2, 15},
    {"evil-swordman_grp.jpg", 512, 1, paint_evil_swordman, 16},
    {"Fire0.jpg", 128, 0, paint_fire, 17},
    {"FireStones.jpg", 256, 1, paint_fire_stones, 18},
    {"flare.jpg", 128, 0, paint_flare, 19},
    {"ground-tex.jpg", 512, 1, paint_ground, 20},
    {"ground-tex2.jpg", 512, 1, paint_ground2, 21},
    {"key.jpg", 128, 0, paint_key, 22},
    {"Lager.jpg", 256, 1, paint_canvas, 23},
    {"Lamp.jpg", 256, 1, paint_lamp, 24},
    {"Palm_01.jpg", 512, 1, paint_palm, 25},
    {"Schatztrue_grp.jpg", 512, 1, paint_treasure, 26},
    {"shield.jpg", 256, 1, paint_shield, 27},
    {"Spikes.jpg", 128, 0, paint_spikes, 28},
    {"Stonebox.jpg", 256, 1, paint_stone_box, 29},
    {"swordman_grp.jpg", 512, 1, paint_swordman, 30},
    {"text.jpg", 128, 0, paint_text, 31},
    {"Tex_Wolf.jpg", 512, 1, paint_wolf, 32},
    {"TEX_wolf2.jpg", 512, 1, paint_wolf2, 33},
    {"Tor.jpg", 512, 1, paint_gate, 34},
    {"Tree-Complex-Bird.jpg", 512, 1, paint_tree_bird, 35},
    {"Tree-Complex-Dead.jpg", 512, 1, paint_tree_dead, 36},
    {"Tree-Complex.jpg", 512, 1, paint_tree_complex, 37},
    {"TreeTexture2.jpg", 512, 1, paint_conifer, 38},
    {"wall2.jpg", 512, 1, paint_stone_wall, 39},
    {"wappen.jpg", 256, 1, paint_wappen, 40},
    {"woodbox.jpg", 256, 1, paint_wood_box, 41},
    {"Woodwall.jpg", 256, 1, paint_planks_wall, 42},
};

static const TextureRecipe *texture_find(const std::string &name) {
    // Linear search with an exact, case-sensitive name match; returns nullptr for an unknown name.
    for (const TextureRecipe &t : k_textures)
        if (name == t.name) return &t;
    return nullptr;
}

int texture_render(const std::string &name, GenImage *out) {
    const TextureRecipe *t = texture_find(name);
    // An unknown name returns -1 and leaves *out as it was.
    if (!t) return -1;
    *out = gen_image_make(t->size, t->size, rgb(0, 0, 0));
    // The painters rely on a square image, which size x size gives them.
    t->paint(out, t->seed);
    return 0;
}

int texture_halved_in_low(const std::string &name) {
    const TextureRecipe *t = texture_find(name);
    // Unknown names give 0, the same as textures kept at full size.
    return t ? t->halved_in_low : 0;
}
