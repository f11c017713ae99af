// Build tool: draws the player's own icon (a golden tower on green ground in a rounded tile) and
// writes it as an .ico of 13 images: 16, 24, 32 and 48 pixels at 32, 8 and 4 bits, and a 256
// pixel PNG. Usage: icon_make OUTPUT.ico [PREVIEW.png]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

// ---- Types --------------------------------------------------------------------------------------

struct Rgba {
    // Colours are averaged by icon_render with each sample weighted by its alpha, so transparent
    // samples add no colour.
    float r, g, b, a; // 0..1, not premultiplied
};

// One image of the .ico; main writes a directory entry from size and bits, then appends bytes in
// the same order.
struct IcoImage {
    int size;                         // width and height
    // For the PNG image the directory entry records 32 bits per pixel.
    int bits;                         // 32, 8 or 4; 0 for the PNG image
    std::vector<unsigned char> bytes; // what the .ico stores
};

// ---- Drawing ------------------------------------------------------------------------------------

static Rgba mix(Rgba a, Rgba b, float t) {
    // Linear blend: t = 0 gives a, t = 1 gives b, t = 0.5 the midpoint of each channel.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Half-open box: left and top edges count as inside, right and bottom edges do not.
static int inside_box(float u, float v, float l, float t, float r, float b) {
    return u >= l && u < r && v >= t && v < b;
}

// Clamps the point into the rectangle shrunk by the radius and tests its distance to that clamped
// point, so only the corners are cut. With l = t = 0.03 and radius 0.2, the point (0.04, 0.04)
// clamps to (0.23, 0.23); its distance squared is 0.0722 > 0.04, so it lies outside.
static int inside_rounded(float u, float v, float l, float t, float r, float b, float radius) {
    if (!inside_box(u, v, l, t, r, b)) return 0;
    float cx = u < l + radius ? l + radius : u > r - radius ? r - radius : u;
    float cy = v < t + radius ? t + radius : v > b - radius ? b - radius : v;
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

// The picture at one point of the unit square.
static Rgba icon_colour(float u, float v) {
    const Rgba none = {0, 0, 0, 0};
    if (!inside_rounded(u, v, 0.03f, 0.03f, 0.97f, 0.97f, 0.2f)) return none;
    // The band between the outer and inner rounded rectangles is the rim.
    if (!inside_rounded(u, v, 0.07f, 0.07f, 0.93f, 0.93f, 0.17f))
        return {0.06f, 0.10f, 0.16f, 1}; // the tile's rim
    // Sky gradient from top (v = 0) to bottom (v = 1).
    Rgba colour = mix({0.16f, 0.36f, 0.48f, 1}, {0.07f, 0.13f, 0.24f, 1}, v);
    // Ground below v = 0.76; t runs from 0 there, e.g. v = 0.86 gives 0.5, and reaches only 0.85
    // at the inner edge (v = 0.93), where the rim begins.
    if (v > 0.76f)
        colour = mix({0.30f, 0.62f, 0.25f, 1}, {0.16f, 0.40f, 0.15f, 1}, (v - 0.76f) / 0.2f);
    // Three battlements 0.10 wide; they reach 0.30 while the body starts at 0.29, so no gap opens
    // between them.
    int merlon = inside_box(u, v, 0.28f, 0.17f, 0.38f, 0.30f) ||
                 inside_box(u, v, 0.45f, 0.17f, 0.55f, 0.30f) ||
                 inside_box(u, v, 0.62f, 0.17f, 0.72f, 0.30f);
    if (merlon || inside_box(u, v, 0.28f, 0.29f, 0.72f, 0.80f)) {
        // Gold shaded across the tower: t = 0 at u = 0.28, 1 at u = 0.72.
        colour = mix({0.98f, 0.80f, 0.36f, 1}, {0.78f, 0.52f, 0.16f, 1}, (u - 0.28f) / 0.44f);
        float dx = u - 0.5f, dy = v - 0.60f;
        // The gate is a rectangle 0.18 wide with a half disc of radius 0.09 on top (0.0081 = 0.09
        // squared; dy < 0 keeps the upper half).
        if (inside_box(u, v, 0.41f, 0.60f, 0.59f, 0.80f) || (dy < 0 && dx * dx + dy * dy < 0.0081f))
            colour = {0.24f, 0.14f, 0.07f, 1}; // the gate
        // A small window in the gate's colour.
        if (inside_box(u, v, 0.46f, 0.36f, 0.54f, 0.47f)) colour = {0.24f, 0.14f, 0.07f, 1};
    }
    return colour;
}

// Renders `size` x `size` RGBA pixels, 4 x 4 samples each (rows top-down).
static std::vector<unsigned char> icon_render(int size) {
    // size_t keeps size * size * 4 from overflowing int.
    std::vector<unsigned char> out((size_t)size * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            Rgba sum = {0, 0, 0, 0};
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++) {
                    // Samples sit at the centres of a 4 x 4 subgrid; for size 16, x = 0 and sx = 0
                    // the sample is at u = 0.125 / 16.
                    Rgba c =
                        icon_colour((x + (sx + 0.5f) / 4) / size, (y + (sy + 0.5f) / 4) / size);
                    // Premultiplied sums; dividing by sum.a below gives the alpha-weighted mean
                    // colour.
                    sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
                }
            unsigned char *p = &out[((size_t)y * size + x) * 4];
            // Coverage is the mean alpha: a pixel with 8 of 16 opaque samples gets 0.5, stored as
            // 128.
            float a = sum.a / 16;
            // A fully transparent pixel gets black, avoiding a division by zero.
            p[0] = (unsigned char)std::lround(a > 0 ? sum.r / sum.a * 255 : 0);
            p[1] = (unsigned char)std::lround(a > 0 ? sum.g / sum.a * 255 : 0);
            p[2] = (unsigned char)std::lround(a > 0 ? sum.b / sum.a * 255 : 0);
            p[3] = (unsigned char)std::lround(a * 255);
        }
    return out;
}

// ---- Encoding -----------------------------------------------------------------------------------

static void put16(std::vector<unsigned char> &out, unsigned v) {
    // Little-endian, as the .ico and DIB headers need.
    out.push_back((unsigned char)v), out.push_back((unsigned char)(v >> 8));
}
static void put32(std::vector<unsigned char> &out, unsigned v) {
    put16(out, v & 0xFFFF), put16(out, v >> 16);
}

// 256 colours: a 6 x 6 x 6 cube and 40 greys; 16 colours: the classic VGA set.
static std::vector<unsigned> palette_for(int bits) {
    // Entries are 0xRRGGBB.
    static const unsigned vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<unsigned> palette;
    if (bits == 4) return std::vector<unsigned>(vga, vga + 16);
    // Cube levels 0, 51, ..., 255 give 216 colours; with 40 greys the palette has 256 entries.
    for (int r = 0; r < 6; r++)
        for (int g = 0; g < 6; g++)
            for (int b = 0; b < 6; b++)
                palette.push_back((unsigned)(r * 51 << 16 | g * 51 << 8 | b * 51));
    for (int i = 0; i < 40; i++) {
        // i = 0 gives 0 and i = 39 gives 255; integer division makes i = 1 give 6.
        unsigned grey = (unsigned)(i * 255 / 39);
        palette.push_back(grey << 16 | grey << 8 | grey);
    }
    return palette;
}

// Weighted squared distance (red 3, green 4, blue 2); the strict < keeps the lowest index on ties,
// and the start value exceeds the largest possible distance, 255 squared times 9.
static int nearest(const std::vector<unsigned> &palette, const unsigned char *p) {
    int best = 0;
    long best_distance = 1L << 30;
    for (size_t i = 0; i < palette.size(); i++) {
        long dr = (long)(palette[i] >> 16 & 255) - p[0], dg = (long)(palette[i] >> 8 & 255) - p[1],
             db = (long)(palette[i] & 255) - p[2];
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < best_distance) best_distance = d, best = (int)i;
    }
    return best;
}

// A DIB as icons store it: header with doubled height, palette, colour rows, then the mask rows
// (1 = transparent), all bottom-up and padded to 4 bytes.
static std::vector<unsigned char> encode_dib(const std::vector<unsigned char> &rgba, int size,
                                             int bits) {
    // Only 8- and 4-bit images carry a palette; for 32 bits its count is written as 0.
    std::vector<unsigned> palette = bits <= 8 ? palette_for(bits) : std::vector<unsigned>();
    // Rows pad to 4 bytes: size 24 at 4 bits gives 12-byte colour rows and 4-byte mask rows.
    int colour_stride = (size * bits + 31) / 32 * 4, mask_stride = (size + 31) / 32 * 4;
    std::vector<unsigned char> out;
    // A 40-byte header; the height is doubled because colour rows and mask rows follow each other.
    put32(out, 40), put32(out, (unsigned)size), put32(out, (unsigned)size * 2), put16(out, 1);
    put16(out, (unsigned)bits), put32(out, 0);
    // Image size covers both sets of rows.
    put32(out, (unsigned)((colour_stride + mask_stride) * size));
    put32(out, 0), put32(out, 0), put32(out, (unsigned)palette.size()), put32(out, 0);
    for (unsigned c : palette) put32(out, c); // stored as blue, green, red, 0
    std::vector<unsigned char> colour((size_t)colour_stride * size),
        mask((size_t)mask_stride * size);
    for (int y = 0; y < size; y++) {
        // The top image row y becomes the last stored row.
        int row = size - 1 - y;
        for (int x = 0; x < size; x++) {
            const unsigned char *p = &rgba[((size_t)y * size + x) * 4];
            unsigned char *c = &colour[(size_t)row * colour_stride];
            // Pixels under half alpha are masked; in palette images their index stays 0.
            if (p[3] < 128)
                mask[(size_t)row * mask_stride + x / 8] |= (unsigned char)(0x80 >> (x % 8));
            if (bits == 32) {
                // 32-bit rows store blue, green, red, alpha, and the mask is written as well.
                c[x * 4] = p[2], c[x * 4 + 1] = p[1], c[x * 4 + 2] = p[0], c[x * 4 + 3] = p[3];
            } else if (p[3] >= 128) {
                int index = nearest(palette, p);
                if (bits == 8)
                    c[x] = (unsigned char)index;
                else
                    c[x / 2] |= (unsigned char)(x % 2 ? index : index << 4);
            }
        }
    }
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

static std::vector<unsigned char> encode_png(const std::vector<unsigned char> &rgba, int size) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = (png_uint_32)size;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // A first call without a buffer asks libpng for the length needed; the second writes.
    png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> out(length);
    if (!length ||
        !png_image_write_to_memory(&image, out.data(), &length, 0, rgba.data(), 0, nullptr))
        out.clear();
    out.resize(length);
    return out;
}

static int write_file(const char *path, const std::vector<unsigned char> &bytes) {
    FILE *f = fopen(path, "wb");
    // Success needs every byte written and fclose to succeed, since buffered data can fail to
    // write at close.
    int ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && fclose(f) != 0) ok = 0;
    if (!ok) fprintf(stderr, "icon_make: cannot write %s\n", path);
    return ok;
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: icon_make OUTPUT.ico [PREVIEW.png]\n");
        return 2;
    }
    std::vector<IcoImage> images;
    // Order: the PNG, then 32-, 8- and 4-bit images, each from 48 down to 16 pixels.
    images.push_back({256, 0, encode_png(icon_render(256), 256)});
    for (int bits : {32, 8, 4})
        for (int size : {48, 32, 24, 16})
            images.push_back({size, bits, encode_dib(icon_render(size), size, bits)});
    std::vector<unsigned char> ico;
    put16(ico, 0), put16(ico, 1), put16(ico, (unsigned)images.size());
    // Image data starts after the 6-byte header and a 16-byte entry per image: 6 + 16 * 13 = 214.
    unsigned offset = 6 + 16 * (unsigned)images.size();
    for (const IcoImage &im : images) {
        // An empty image (a failed PNG) ends the tool with status 1 before anything is written.
        if (im.bytes.empty()) return 1;
        // A width or height byte of 0 stands for 256.
        ico.push_back((unsigned char)(im.size == 256 ? 0 : im.size));
        ico.push_back((unsigned char)(im.size == 256 ? 0 : im.size));
        // The colour count is 16 for 4-bit images and 0 otherwise; the next byte is reserved.
        ico.push_back((unsigned char)(im.bits == 4 ? 16 : 0)), ico.push_back(0);
        put16(ico, 1), put16(ico, (unsigned)(im.bits ? im.bits : 32));
        put32(ico, (unsigned)im.bytes.size()), put32(ico, offset);
        offset += (unsigned)im.bytes.size();
    }
    // Data goes in directory order, so the offsets computed above match.
    for (const IcoImage &im : images) ico.insert(ico.end(), im.bytes.begin(), im.bytes.end());
    if (!write_file(argv[1], ico)) return 1;
    // The preview is the 256-pixel PNG's bytes as they are.
    if (argc > 2 && !write_file(argv[2], images[0].bytes)) return 1;
    return 0;
}
