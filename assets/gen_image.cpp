// RGBA images, coverage masks and their PNG / JPEG encoders for the build-time generators.
#include "assets/gen_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// ---- pixels ---------------------------------------------------------------------------------

GenImage gen_image_make(int width, int height, GenColor fill) {
    GenImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = fill.r;
        image.rgba[i + 1] = fill.g;
        image.rgba[i + 2] = fill.b;
        image.rgba[i + 3] = fill.a;
    }
    return image;
}

GenColor gen_image_get(const GenImage &image, int x, int y) {
    // Coordinates outside the image read the nearest edge pixel: (-3, 5) reads (0, 5), and (width
    // + 2, 0) reads (width - 1, 0).
    x = x < 0 ? 0 : (x >= image.width ? image.width - 1 : x);
    y = y < 0 ? 0 : (y >= image.height ? image.height - 1 : y);
    const uint8_t *p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return GenColor{p[0], p[1], p[2], p[3]};
}

void gen_image_set(GenImage *image, int x, int y, GenColor color) {
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) return;
    uint8_t *p = &image->rgba[(size_t(y) * image->width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// Porter-Duff "over" with straight alpha; coverage scales the source alpha.
void gen_image_blend(GenImage *image, int x, int y, GenColor color, int coverage) {
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) return;
    uint8_t *p = &image->rgba[(size_t(y) * image->width + x) * 4];
    // Effective source alpha: colour alpha 200 at coverage 128 gives about 0.784 * 0.502 = 0.39.
    float sa = color.a / 255.0f * (coverage / 255.0f);
    // Besides skipping work that changes nothing, this keeps oa above zero for the division below:
    // with sa > 0, oa is at least sa.
    if (sa <= 0.0f) return;
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    const uint8_t src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; c++) {
        // Both colours are weighted by their alpha shares and divided by the result alpha to
        // return to straight colour. Over a fully transparent pixel (da = 0) the result is exactly
        // the source colour, so an alpha-0 background's RGB never tints what is drawn on it.
        float v = (src[c] * sa + p[c] * da * (1.0f - sa)) / oa;
        p[c] = uint8_t(v + 0.5f);
    }
    p[3] = uint8_t(oa * 255.0f + 0.5f);
}

GenColor gen_color_mix(GenColor a, GenColor b, float t) {
    // Clamped to 0..1; each channel moves from a towards b and rounds to nearest, so mixing 0 and
    // 255 at t = 0.5 gives 128.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    auto mix = [t](uint8_t u, uint8_t v) { return uint8_t(u + (v - u) * t + 0.5f); };
    return GenColor{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

GenImage gen_image_scale_nearest(const GenImage &image, int factor) {
    // Each output pixel copies source pixel (x / factor, y / factor); with factor 3, output
    // columns 0..2 all come from column 0.
    GenImage out = gen_image_make(image.width * factor, image.height * factor, {0, 0, 0, 0});
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++)
            gen_image_set(&out, x, y, gen_image_get(image, x / factor, y / factor));
    return out;
}

GenImage gen_image_half(const GenImage &image) {
    // Integer halving: a 5 x 5 source gives 2 x 2, and its last row and column are not read.
    GenImage out = gen_image_make(image.width / 2, image.height / 2, {0, 0, 0, 0});
    for (int y = 0; y < out.height; y++) {
        for (int x = 0; x < out.width; x++) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; k++) {
                // k = 0..3 walks the 2 x 2 block: k & 1 picks the column offset and k >> 1 the row
                // offset.
                GenColor c = gen_image_get(image, x * 2 + (k & 1), y * 2 + (k >> 1));
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            }
            // Adding 2 before dividing by 4 rounds to nearest: a sum of 6 gives 2.
            gen_image_set(&out, x, y,
                          GenColor{uint8_t((sum[0] + 2) / 4), uint8_t((sum[1] + 2) / 4),
                                   uint8_t((sum[2] + 2) / 4), uint8_t((sum[3] + 2) / 4)});
        }
    }
    return out;
}

void gen_image_paste(GenImage *target, const GenImage &source, int x, int y) {
    for (int sy = 0; sy < source.height; sy++)
        for (int sx = 0; sx < source.width; sx++)
            gen_image_blend(target, x + sx, y + sy, gen_image_get(source, sx, sy), 255);
}

// ---- masks ----------------------------------------------------------------------------------

GenMask gen_mask_make(int width, int height) {
    GenMask mask;
    mask.width = width;
    mask.height = height;
    mask.value.assign(size_t(width) * size_t(height), 0);
    return mask;
}

// Maximum over a disc: grows a glyph into the outline drawn behind it.
GenMask gen_mask_dilate(const GenMask &mask, int radius) {
    GenMask out = gen_mask_make(mask.width, mask.height);
    for (int y = 0; y < mask.height; y++) {
        for (int x = 0; x < mask.width; x++) {
            int best = 0;
            for (int dy = -radius; dy <= radius; dy++) {
                for (int dx = -radius; dx <= radius; dx++) {
                    int sx = x + dx, sy = y + dy;
                    // Offsets stay within a disc slightly wider than radius squared: for radius 2
                    // the limit is 6, so (1, 2) with 5 counts while the corner (2, 2) with 8 does
                    // not.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    // Samples off the mask are skipped and the output keeps the input size, so
                    // growth stops at the mask border unless the mask was padded.
                    if (sx < 0 || sy < 0 || sx >= mask.width || sy >= mask.height) continue;
                    int v = mask.value[size_t(sy) * mask.width + sx];
                    if (v > best) best = v;
                }
            }
            // Taking the maximum keeps anti-aliased edge values instead of forcing them to full
            // coverage.
            out.value[size_t(y) * mask.width + x] = uint8_t(best);
        }
    }
    return out;
}

void gen_image_fill_mask(GenImage *image, const GenMask &mask, int x, int y, GenColor color) {
    for (int my = 0; my < mask.height; my++)
        for (int mx = 0; mx < mask.width; mx++)
            gen_image_blend(image, x + mx, y + my, color, mask.value[size_t(my) * mask.width + mx]);
}

// ---- PNG --------------------------------------------------------------------------------------

static void png_append(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the vector registered by png_set_write_fn; libpng delivers encoded bytes
    // in pieces, appended in order.
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void png_no_flush(png_structp) {}

int gen_png_encode(const GenImage &image, std::vector<uint8_t> *out) {
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        std::fprintf(stderr, "GENIMAGE: PNG encoder could not start\n");
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    // Row pointers point straight into image.rgba, whose 8-bit RGBA rows already match
    // PNG_COLOR_TYPE_RGB_ALPHA, so no pixels are copied.
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; y++)
        rows[size_t(y)] = const_cast<png_bytep>(&image.rgba[size_t(y) * image.width * 4]);
    // libpng reports errors by longjmp; nothing allocated here needs freeing past this point
    // except the libpng structures themselves.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "GENIMAGE: PNG encoding failed\n");
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    png_set_write_fn(png, out, png_append, png_no_flush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

// ---- JPEG -------------------------------------------------------------------------------------

int gen_jpeg_encode(const GenImage &image, int quality, std::vector<uint8_t> *out) {
    out->clear();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg's standard error manager ends the process on a fatal error, so none of the calls
    // below returns a failure.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself and sets size when compression finishes; the bytes
    // are copied out and the buffer freed below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    // Three components: the alpha byte of each pixel is left out when rows are copied below, so
    // the JPEG carries no transparency.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo); // JFIF marker on, 4:2:0 sampling
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    // Each jpeg_write_scanlines call advances next_scanline by one row, which ends the loop after
    // the last row.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t *src = &image.rgba[size_t(cinfo.next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; x++) std::memcpy(&row[size_t(x) * 3], &src[x * 4], 3);
        JSAMPROW rowp = row.data();
        jpeg_write_scanlines(&cinfo, &rowp, 1);
    }
    jpeg_finish_compress(&cinfo);
    out->assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out->empty() ? -1 : 0;
}

// ---- files ------------------------------------------------------------------------------------

int gen_file_write(const std::string &path, const std::vector<uint8_t> &data) {
    // The temporary file sits beside the target: "a.png" is written as "a.png.part" first.
    std::string temp = path + ".part";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "GENIMAGE: [%s] cannot create file\n", temp.c_str());
        return -1;
    }
    // An empty buffer skips fwrite; a written count of 0 then matches its size.
    size_t written = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), f);
    int closed = std::fclose(f);
    // The checks run in order, so rename is tried only after a full write and a clean close; on
    // any failure the partial file is removed.
    if (written != data.size() || closed != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "GENIMAGE: [%s] cannot write file\n", path.c_str());
        std::remove(temp.c_str());
        return -1;
    }
    return 0;
}

std::string gen_folder_slash(std::string folder) {
    // "out" becomes "out/", "out/" stays as it is.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
