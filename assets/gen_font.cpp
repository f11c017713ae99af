// FreeType-based text masks for the generators' About card, HUD pictures and glyph images.
#include "assets/gen_font.h"

#include <cstdio>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// ---- module state -----------------------------------------------------------------------------

struct GenFontState {
    FT_Library library = nullptr; // opened on the first load
    std::vector<FT_Face> faces;   // loaded fonts by number
};
// Shared by every function here: gen_font_load appends faces and hands out their positions as font
// numbers; gen_font_close_all empties it, after which earlier numbers name no face and numbering
// restarts at 0.
static GenFontState g_gen_font;

// ---- helpers ----------------------------------------------------------------------------------

// Decodes the next code point; malformed bytes are taken as Latin-1 so nothing is dropped.
static uint32_t utf8_next(const std::string &s, size_t *i) {
    uint8_t c = uint8_t(s[*i]);
    // The lead byte sets how many continuation bytes follow: 0xF0 and up takes 3, 0xE0 up 2, 0xC0
    // up 1. ASCII and stray continuation bytes (0x80..0xBF) take none and come back as their own
    // value.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence that would reach the end of the string is also returned one byte at a time.
    if (extra == 0 || *i + size_t(extra) >= s.size()) {
        (*i)++;
        return c;
    }
    // The mask keeps the payload bits of the lead byte (0x1F, 0x0F or 0x07). Example: C3 A9 gives
    // (0xC3 & 0x1F) = 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t code = c & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) code = (code << 6) | (uint8_t(s[*i + size_t(k)]) & 0x3F);
    *i += size_t(extra) + 1;
    return code;
}

std::string gen_utf8(uint32_t code) {
    std::string out;
    // Inverse of utf8_next for codes below 0x10000: 0xE9 becomes the bytes 0xC3 0xA9.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return out;
}

static FT_Face face_at(int font, int pixel_size) {
    // Null for an unknown font number or a size FreeType rejects. The size is set on the shared
    // face and stays in force for later calls on that font.
    if (font < 0 || size_t(font) >= g_gen_font.faces.size()) return nullptr;
    FT_Face face = g_gen_font.faces[size_t(font)];
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size)) != 0) return nullptr;
    return face;
}

// ---- fonts ------------------------------------------------------------------------------------

int gen_font_load(const std::string &path) {
    if (!g_gen_font.library && FT_Init_FreeType(&g_gen_font.library) != 0) {
        std::fprintf(stderr, "GENFONT: FreeType could not start\n");
        return -1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(g_gen_font.library, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "GENFONT: [%s] cannot load font\n", path.c_str());
        return -1;
    }
    g_gen_font.faces.push_back(face);
    // The new face's position: 0 for the first successful load, then 1, 2 and so on; failed loads
    // take no number.
    return int(g_gen_font.faces.size()) - 1;
}

void gen_font_close_all() {
    for (FT_Face face : g_gen_font.faces) FT_Done_Face(face);
    g_gen_font.faces.clear();
    if (g_gen_font.library) FT_Done_FreeType(g_gen_font.library);
    g_gen_font.library = nullptr;
}

// ---- text -------------------------------------------------------------------------------------

// Pen adjustment between two glyphs, in 26.6 units (0 for the first glyph or without kerning).
static long kerning(FT_Face face, FT_UInt previous, FT_UInt index) {
    // Index 0 is FreeType's missing-glyph index and also marks that no glyph came before, so the
    // first glyph and any unmapped character get no kerning.
    if (!previous || !index || !FT_HAS_KERNING(face)) return 0;
    FT_Vector kern;
    FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
    return kern.x;
}

int gen_text_width(int font, int pixel_size, const std::string &utf8) {
    FT_Face face = face_at(font, pixel_size);
    if (!face) return 0;
    long pen = 0;
    FT_UInt previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        FT_UInt index = FT_Get_Char_Index(face, utf8_next(utf8, &i));
        pen += kerning(face, previous, index);
        // Advances are 26.6 fixed point. A glyph that fails to load adds no advance but still
        // becomes the left side of the next kerning pair.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        previous = index;
    }
    // Rounds up to whole pixels: a pen of 650 (10.16 px) gives (650 + 63) >> 6 = 11.
    return int((pen + 63) >> 6);
}

// Copies one rendered glyph bitmap into the mask, keeping the larger coverage where glyphs
// overlap (italic or kerned pairs).
static void mask_put_bitmap(GenMask *mask, const FT_Bitmap &bitmap, int left, int top) {
    for (unsigned row = 0; row < bitmap.rows; row++) {
        for (unsigned col = 0; col < bitmap.width; col++) {
            int x = left + int(col), y = top + int(row);
            if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) continue;
            uint8_t v = bitmap.buffer[int(row) * bitmap.pitch + int(col)];
            uint8_t &dst = mask->value[size_t(y) * mask->width + x];
            if (v > dst) dst = v;
        }
    }
}

GenMask gen_text_mask(int font, int pixel_size, const std::string &utf8, int pad, int *baseline) {
    FT_Face face = face_at(font, pixel_size);
    if (!face) return GenMask();
    // FreeType gives the descender as a negative 26.6 value, hence the sign flip; both are rounded
    // up so the line height covers the whole font.
    int ascender = int((face->size->metrics.ascender + 63) >> 6);
    int descender = int((-face->size->metrics.descender + 63) >> 6);
    int width = gen_text_width(font, pixel_size, utf8);
    // The mask is the rounded-up advance width plus pad on both sides, and one font line plus pad
    // above and below.
    GenMask mask = gen_mask_make(width + 2 * pad, ascender + descender + 2 * pad);
    *baseline = pad + ascender;
    long pen = long(pad) << 6;
    FT_UInt previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        FT_UInt index = FT_Get_Char_Index(face, utf8_next(utf8, &i));
        pen += kerning(face, previous, index);
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // The pen's whole pixel plus the bitmap's left bearing gives the column; bitmap_top counts
        // upward from the baseline, so subtracting it from the baseline row gives the top row.
        mask_put_bitmap(&mask, slot->bitmap, int(pen >> 6) + slot->bitmap_left,
                        *baseline - slot->bitmap_top);
        pen += slot->advance.x;
    }
    return mask;
}
