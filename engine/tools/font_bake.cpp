// Build tool: renders the engine's built-in fonts into alpha atlases (format in
// engine/font_format.h). Usage: font_bake OUTPUT REGULAR.ttf BOLD.ttf SIZE...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/font_format.h"

#define ATLAS_WIDTH 1024 // every atlas is this wide; the height grows to fit
#define PADDING     1    // empty pixels around each glyph against filtering bleed

// The three parts are written to the blob in this order, which is the order r3i_text_start reads
// them back.
struct BakedFace {
    FontFaceHeader header;            // what the engine reads first
    FontGlyph glyphs[FONT_GLYPHS];    // per Windows-1252 code
    std::vector<unsigned char> atlas; // alpha, ATLAS_WIDTH wide
};

// Appends `size` raw bytes in host byte order; the engine reads them back with memcpy.
static void put32(std::vector<unsigned char> &out, const void *data, size_t size) {
    const unsigned char *p = (const unsigned char *)data;
    out.insert(out.end(), p, p + size);
}

// Places one rendered glyph on the current shelf (rows of glyphs left to right).
static void place_glyph(BakedFace *face, FT_Bitmap *bitmap, int *shelf_x, int *shelf_y,
                        int *shelf_height, FontGlyph *glyph) {
    int w = (int)bitmap->width, h = (int)bitmap->rows;
    // A new shelf starts when the glyph would pass the right edge: with shelf_x at 1000 and w at
    // 30, 1031 > 1024, so the glyph goes to x = 1 below the tallest glyph so far.
    if (*shelf_x + w + PADDING > ATLAS_WIDTH)
        *shelf_x = PADDING, *shelf_y += *shelf_height, *shelf_height = 0;
    // The atlas grows to cover this glyph's rows plus one padding row below it.
    size_t needed = (size_t)(*shelf_y + h + PADDING) * ATLAS_WIDTH;
    if (face->atlas.size() < needed) face->atlas.resize(needed, 0);
    for (int y = 0; y < h; y++)
        memcpy(&face->atlas[(size_t)(*shelf_y + y) * ATLAS_WIDTH + *shelf_x],
               bitmap->buffer + (ptrdiff_t)y * bitmap->pitch, (size_t)w);
    glyph->x = (uint16_t)*shelf_x, glyph->y = (uint16_t)*shelf_y;
    glyph->width = (uint16_t)w, glyph->height = (uint16_t)h;
    *shelf_x += w + PADDING;
    if (h + PADDING > *shelf_height) *shelf_height = h + PADDING;
}

static int bake_face(FT_Library library, const char *path, uint32_t style, int size,
                     BakedFace *face) {
    FT_Face ft;
    if (FT_New_Face(library, path, 0, &ft) || FT_Set_Pixel_Sizes(ft, 0, (FT_UInt)size)) {
        fprintf(stderr, "font_bake: cannot load %s\n", path);
        return 0;
    }
    memset(&face->header, 0, sizeof face->header);
    memset(face->glyphs, 0, sizeof face->glyphs);
    face->header.style = style;
    face->header.pixel_size = (uint32_t)size;
    // FreeType metrics are 26.6 fixed point, and adding 63 before dividing rounds up: 1000 becomes
    // 16 rather than 15.
    face->header.ascender = (int32_t)((ft->size->metrics.ascender + 63) / 64);
    face->header.line_height = (int32_t)((ft->size->metrics.height + 63) / 64);
    int shelf_x = PADDING, shelf_y = PADDING, shelf_height = 0;
    for (int code = 0; code < FONT_GLYPHS; code++) {
        uint32_t unicode = cp1252_to_unicode((uint8_t)code);
        // Codes with no Unicode mapping, or whose glyph fails to load, keep a zeroed entry: width
        // 0 and advance 0, so the engine neither draws them nor moves the pen.
        if (!unicode || FT_Load_Char(ft, unicode, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
        FT_GlyphSlot slot = ft->glyph;
        FontGlyph *glyph = &face->glyphs[code];
        glyph->left = (int16_t)slot->bitmap_left;
        glyph->top = (int16_t)slot->bitmap_top;
        // Kept in 26.6 units; the engine divides by 64 when it measures and draws.
        glyph->advance = (int32_t)slot->advance.x;
        // Blank glyphs such as the space keep their advance but take no place in the atlas.
        if (slot->bitmap.width && slot->bitmap.rows)
            place_glyph(face, &slot->bitmap, &shelf_x, &shelf_y, &shelf_height, glyph);
    }
    // The height covers the last shelf plus a bottom padding row; a face with no visible glyphs
    // still gets 2 rows.
    face->atlas.resize((size_t)(shelf_y + shelf_height + PADDING) * ATLAS_WIDTH, 0);
    face->header.atlas_width = ATLAS_WIDTH;
    face->header.atlas_height = (uint32_t)(face->atlas.size() / ATLAS_WIDTH);
    FT_Done_Face(ft);
    return 1;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: font_bake OUTPUT REGULAR.ttf BOLD.ttf SIZE...\n");
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library)) return 1;
    std::vector<unsigned char> out;
    uint32_t version = FONT_VERSION, count = 0;
    out.insert(out.end(), FONT_MAGIC, FONT_MAGIC + 4);
    put32(out, &version, 4);
    // The count is written as 0 for now and patched once every face has been baked.
    size_t count_at = out.size();
    put32(out, &count, 4);
    // All regular sizes come first, then all bold ones, each style baked at every size given.
    for (int style = 0; style < 2; style++) {
        for (int i = 4; i < argc; i++) {
            BakedFace face;
            if (!bake_face(library, argv[2 + style], (uint32_t)style, atoi(argv[i]), &face))
                return 1;
            put32(out, &face.header, sizeof face.header);
            put32(out, face.glyphs, sizeof face.glyphs);
            out.insert(out.end(), face.atlas.begin(), face.atlas.end());
            count++;
        }
    }
    memcpy(&out[count_at], &count, 4);
    FT_Done_FreeType(library);
    FILE *f = fopen(argv[1], "wb");
    // fclose is checked too, because a buffered write can fail only when the file is closed.
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        fprintf(stderr, "font_bake: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
