// Images and textures: decoding from memory, upload, drawing, and the table of texture ids.
#include <cstdlib>

#include "engine/alpha_cut.h"
#include "engine/image_codec.h"
#include "engine/r3i_internal.h"

// ---- Decoding (no window needed) ----------------------------------------------------------------

R3I_EXPORT int R3I_ImageInfo(const void *data, int64_t size, int *width, int *height) {
    // The format code passes straight through, so a return of 0 means failure with the reason left
    // in the last error text; any nonzero value is success.
    int format = r3i_image_info(data, size, width, height);
    if (!format) r3i_fail("R3I_ImageInfo: %s", r3i_image_error());
    return format;
}

R3I_EXPORT uint8_t *R3I_DecodeImage(const void *data, int64_t size, int *width, int *height) {
    // The caller owns the returned pixels and releases them with R3I_FreeImage; on failure nothing
    // is returned and the error text is set.
    uint8_t *pixels = r3i_image_decode(data, size, width, height);
    if (!pixels) r3i_fail("R3I_DecodeImage: %s", r3i_image_error());
    return pixels;
}

R3I_EXPORT uint8_t *R3I_DecodeIconImage(const void *data, int64_t size, int *width, int *height) {
    uint8_t *pixels = r3i_image_decode_icon(data, size, width, height);
    if (!pixels) r3i_fail("R3I_DecodeIconImage: %s", r3i_image_error());
    return pixels;
}

// Pixels from either decoder end up here, so both must be released with free, the same call
// R3I_LoadTexture uses.
R3I_EXPORT void R3I_FreeImage(uint8_t *pixels) {
    free(pixels);
}

// ---- Texture table ------------------------------------------------------------------------------

static Texture *texture_find(int id) {
    // Ids start at 1, and id n lives at index n - 1, so 0 never names a texture. With three slots,
    // id 3 is index 2 and id 4 gives null; a slot whose name is 0 has been freed and also counts
    // as absent.
    if (id <= 0 || id > (int)g_r3i.textures.size()) return nullptr;
    Texture *t = &g_r3i.textures[(size_t)id - 1];
    return t->name ? t : nullptr;
}

void r3i_textures_free_all() {
    for (Texture &t : g_r3i.textures)
        if (t.name) glDeleteTextures(1, &t.name);
    // Clearing the table makes every id stale, and the glyph images hold such ids, so they are
    // zeroed too; otherwise a later R3I_SetGlyph would pass an old id to R3I_FreeTexture.
    g_r3i.textures.clear();
    for (GlyphImage &g : g_r3i.glyph_images) g.texture = 0;
}

R3I_EXPORT int R3I_CreateTexture(const uint8_t *rgba, int width, int height) {
    if (!g_r3i.window) return r3i_fail("R3I_CreateTexture: no window");
    if (!rgba || width <= 0 || height <= 0) return r3i_fail("R3I_CreateTexture: no pixels");
    GLint most = 0;
    // The size check comes before a slot is taken, so an oversized image uses up no id.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (width > most || height > most)
        return r3i_fail("R3I_CreateTexture: %d x %d is larger than %d", width, height, most);
    // The lambda counts a slot as taken while it holds a GL name; an id of 0 means no slot is free
    // under TEXTURES_MAX.
    int id = r3i_slot(&g_r3i.textures, TEXTURES_MAX, [](const Texture &t) { return t.name != 0; });
    if (!id) return r3i_fail("R3I_CreateTexture: too many textures");
    Texture *t = &g_r3i.textures[(size_t)id - 1];
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // Filtering and edges come from the sampler of the pass (2D clamps, 3D repeats).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    t->width = width;
    t->height = height;
    // Worked out once here from the uploaded pixels, so r3i_texture_alpha_min can answer without
    // reading the texture back from GL.
    t->alpha_min = alpha_min(rgba, (size_t)width * height);
    return id;
}

R3I_EXPORT int R3I_LoadTexture(const void *data, int64_t size) {
    if (!g_r3i.window) return r3i_fail("R3I_LoadTexture: no window");
    int w = 0, h = 0;
    uint8_t *pixels = r3i_image_decode(data, size, &w, &h);
    if (!pixels) return r3i_fail("R3I_LoadTexture: %s", r3i_image_error());
    int id = R3I_CreateTexture(pixels, w, h);
    // glTexImage2D has copied the pixels by now, so the decoded buffer is freed whether or not a
    // texture was made.
    free(pixels);
    return id;
}

R3I_EXPORT void R3I_FreeTexture(int texture) {
    Texture *t = texture_find(texture);
    if (!t) return;
    glDeleteTextures(1, &t->name);
    *t = Texture();
}

R3I_EXPORT int R3I_TextureSize(int texture, int *width, int *height) {
    Texture *t = texture_find(texture);
    // An id of 0 fails here and sets the error text, which is why the text drawing code only asks
    // about nonzero glyph textures.
    if (!t) return r3i_fail("R3I_TextureSize: no texture %d", texture);
    if (width) *width = t->width;
    if (height) *height = t->height;
    return 1;
}

GLuint r3i_texture_name(int texture) {
    Texture *t = texture_find(texture);
    return t ? t->name : 0;
}

int r3i_texture_alpha_min(int texture) {
    Texture *t = texture_find(texture);
    return t ? t->alpha_min : 255; // none: drawn with the white texture
}
