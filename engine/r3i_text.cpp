// Text: the built-in fonts (alpha atlases linked into the engine) and the glyph-image font that
// the game gives character by character. Texts are Windows-1252 bytes.
#include <cmath>
#include <cstring>

#include "engine/font_format.h"
#include "engine/r3i_internal.h"

// The baked font blob, linked in by engine/font_blob.S.
extern "C" const unsigned char r3i_font_blob[];
extern "C" const unsigned char r3i_font_blob_end[];

// ---- Built-in faces -----------------------------------------------------------------------------

static uint32_t blob_u32(const unsigned char *p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Parses the blob into g_r3i.faces. The blob is ours, but it is still walked with bounds checks
// so that a broken build shows no text rather than crashing.
void r3i_text_start() {
    g_r3i.faces.clear();
    const unsigned char *p = r3i_font_blob, *end = r3i_font_blob_end;
    if (end - p < 12 || memcmp(p, FONT_MAGIC, 4) != 0 || blob_u32(p + 4) != FONT_VERSION) return;
    uint32_t count = blob_u32(p + 8);
    p += 12;
    for (uint32_t i = 0; i < count; i++) {
        FontFaceHeader header;
        if (end - p < (ptrdiff_t)(sizeof header + FONT_GLYPHS * sizeof(FontGlyph))) return;
        memcpy(&header, p, sizeof header);
        p += sizeof header;
        FontFace face = {};
        face.style = (int)header.style;
        face.pixel_size = (int)header.pixel_size;
        face.ascender = header.ascender;
        face.line_height = header.line_height;
        face.atlas_width = (int)header.atlas_width;
        face.atlas_height = (int)header.atlas_height;
        face.glyphs = p;
        p += FONT_GLYPHS * sizeof(FontGlyph);
        if ((uint64_t)(end - p) < (uint64_t)header.atlas_width * header.atlas_height) return;
        face.atlas = p;
        p += (size_t)header.atlas_width * header.atlas_height;
        g_r3i.faces.push_back(face);
    }
}

void r3i_text_stop() {
    for (FontFace &face : g_r3i.faces)
        if (face.texture) glDeleteTextures(1, &face.texture), face.texture = 0;
}

static FontGlyph face_glyph(const FontFace *face, uint8_t code) {
    FontGlyph g;
    memcpy(&g, (const unsigned char *)face->glyphs + code * sizeof g, sizeof g);
    return g;
}

// The face of this style that scales best to `size`: the smallest one at least as large, else
// the largest.
static FontFace *face_pick(int style, float size) {
    FontFace *best = nullptr;
    for (FontFace &face : g_r3i.faces) {
        if (face.style != style) continue;
        if (!best)
            best = &face;
        else if (best->pixel_size < size
                     ? face.pixel_size > best->pixel_size
                     : face.pixel_size >= size && face.pixel_size < best->pixel_size)
            best = &face;
    }
    return best;
}

static int face_upload(FontFace *face) {
    if (face->texture) return 1;
    glGenTextures(1, &face->texture);
    glBindTexture(GL_TEXTURE_2D, face->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face->atlas_width, face->atlas_height, 0, GL_RED,
                 GL_UNSIGNED_BYTE, face->atlas);
    // An alpha-only atlas: white letters whose coverage is the alpha (the core profile has no
    // alpha textures, a swizzle makes one).
    static const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glGenerateMipmap(GL_TEXTURE_2D);
    return face->texture != 0;
}

// ---- Measuring ----------------------------------------------------------------------------------

// Width of one line (up to "\n" or the end) in pixels at `size`.
static float line_width(int font, float size, const char *text) {
    FontFace *face = face_pick(font == R3I_FONT_REGULAR ? R3I_FONT_REGULAR : R3I_FONT_BOLD, size);
    float width = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p && *p != '\n'; p++) {
        int glyph_tex = font == R3I_FONT_GLYPHS ? g_r3i.glyph_images[*p].texture : 0;
        int w = 0, h = 0;
        if (glyph_tex && R3I_TextureSize(glyph_tex, &w, &h) && h > 0)
            width += size * w / h;
        else if (face)
            width += face_glyph(face, *p).advance / 64.0f * size / face->pixel_size;
    }
    return width;
}

R3I_EXPORT float R3I_TextWidth(int font, float size, const char *text) {
    float widest = 0;
    if (!text || size <= 0) return 0;
    for (const char *line = text; line; line = strchr(line, '\n')) {
        if (*line == '\n') line++;
        float w = line_width(font, size, line);
        if (w > widest) widest = w;
    }
    return widest;
}

// ---- Drawing ------------------------------------------------------------------------------------

// Draws one line from the built-in face with its top at `top`; returns the pen's end.
static float line_draw_face(FontFace *face, float x, float top, float size, uint32_t colour,
                            const char *text) {
    float scale = size / face->pixel_size;
    float baseline = top + face->ascender * scale;
    for (const unsigned char *p = (const unsigned char *)text; *p && *p != '\n'; p++) {
        if (*p == '\r') continue;
        FontGlyph g = face_glyph(face, *p);
        if (g.width)
            r3i_2d_quad(face->texture, std::floor(x + g.left * scale + 0.5f),
                        baseline - g.top * scale, g.width * scale, g.height * scale,
                        (float)g.x / face->atlas_width, (float)g.y / face->atlas_height,
                        (float)(g.x + g.width) / face->atlas_width,
                        (float)(g.y + g.height) / face->atlas_height, colour);
        x += g.advance / 64.0f * scale;
    }
    return x;
}

// The glyph-image font: each character is its own picture, drawn `size` pixels high.
static void line_draw_glyphs(FontFace *fallback, float x, float top, float size, uint32_t colour,
                             const char *text) {
    char one[2] = {0, 0};
    for (const unsigned char *p = (const unsigned char *)text; *p && *p != '\n'; p++) {
        int w = 0, h = 0, tex = g_r3i.glyph_images[*p].texture;
        if (tex && R3I_TextureSize(tex, &w, &h) && h > 0) {
            R3I_DrawImage(tex, x, top, size * w / h, size, colour);
            x += size * w / h;
        } else if (fallback && face_upload(fallback)) {
            one[0] = (char)*p;
            x = line_draw_face(fallback, x, top, size, colour, one);
        }
    }
}

R3I_EXPORT void R3I_DrawText(int font, float x, float y, float size, int align, uint32_t colour,
                             const char *text) {
    if (!g_r3i.window || !text || size <= 0) return;
    FontFace *face = face_pick(font == R3I_FONT_REGULAR ? R3I_FONT_REGULAR : R3I_FONT_BOLD, size);
    float line_height = face ? face->line_height * size / face->pixel_size : size * 1.2f;
    for (const char *line = text; line; line = strchr(line, '\n')) {
        if (*line == '\n') line++;
        float left = x, width = line_width(font, size, line);
        if (align == R3I_ALIGN_CENTRE) left = x - width / 2;
        if (align == R3I_ALIGN_RIGHT) left = x - width;
        left = std::floor(left + 0.5f);
        if (font == R3I_FONT_GLYPHS) {
            line_draw_glyphs(face, left, y, size, colour, line);
        } else if (face && face_upload(face)) {
            line_draw_face(face, left, y, size, colour, line);
        }
        y += line_height;
    }
}

R3I_EXPORT int R3I_SetGlyph(int code, const void *data, int64_t size) {
    if (code < 0 || code > 255) return r3i_fail("R3I_SetGlyph: code %d out of range", code);
    int texture = R3I_LoadTexture(data, size);
    if (!texture) return 0;
    R3I_FreeTexture(g_r3i.glyph_images[code].texture);
    g_r3i.glyph_images[code].texture = texture;
    return 1;
}

// ---- Code page ----------------------------------------------------------------------------------

std::string r3i_text_utf8(const char *text) {
    std::string out;
    for (const unsigned char *p = (const unsigned char *)(text ? text : ""); *p; p++) {
        uint32_t c = *p < 32 ? *p : cp1252_to_unicode(*p);
        if (*p >= 32 && !c) c = 0xFFFD; // unassigned byte: replacement character
        utf8_append(&out, c);
    }
    return out;
}
