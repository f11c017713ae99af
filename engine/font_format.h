// The engine's built-in fonts: alpha atlases baked at build time (engine/tools/font_bake.cpp)
// and linked into the engine. Layout, all integers little-endian:
//
//   "R3IF"  u32 version  u32 face count
//   per face: FontFaceHeader, FONT_GLYPHS FontGlyph records, atlas_width * atlas_height alpha bytes
//
// Glyphs are indexed by Windows-1252 code (the game's code page); a glyph of width 0 draws nothing.
#pragma once
#include <cstdint>

#include "toolkit/code_page.h"

#define FONT_MAGIC   "R3IF"
#define FONT_VERSION 1
#define FONT_GLYPHS  256

struct FontFaceHeader {
    uint32_t style;        // R3I_FONT_REGULAR or R3I_FONT_BOLD
    uint32_t pixel_size;   // nominal size the face was rendered at
    int32_t ascender;      // pixels above the baseline
    int32_t line_height;   // pixels from one baseline to the next
    uint32_t atlas_width;  // pixels
    uint32_t atlas_height; // pixels
};

struct FontGlyph {
    uint16_t x, y;          // top left in the atlas
    uint16_t width, height; // bitmap size
    int16_t left, top;      // bitmap offset from the pen: right, and up from the baseline
    int32_t advance;        // pen advance in 1/64 pixels
};

static_assert(sizeof(FontFaceHeader) == 24, "face header is 24 bytes");
static_assert(sizeof(FontGlyph) == 16, "glyph record is 16 bytes");

// The code point of a Windows-1252 byte, 0 for control and unassigned bytes.
static inline uint32_t cp1252_to_unicode(uint8_t c) {
    if (c < 32 || c == 127) return 0;
    return cp1252_code_point(c);
}
