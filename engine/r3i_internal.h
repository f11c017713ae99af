// State shared by the engine's source files. Nothing here is exported.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include "engine/r3i.h"

#define R3I_EXPORT   extern "C" __attribute__((visibility("default")))
#define FRAME_MS     16 // R3I_Present waits so that frames come at most every FRAME_MS ms
#define TEXTURES_MAX 65536

struct Texture {
    GLuint name; // GL texture name, 0 for a free slot
    int width;   // pixels
    int height;  // pixels
};

struct FontFace {
    int style;            // R3I_FONT_REGULAR / R3I_FONT_BOLD
    int pixel_size;       // nominal size
    int ascender;         // pixels above the baseline
    int line_height;      // pixels between baselines
    int atlas_width;      // pixels
    int atlas_height;     // pixels
    const void *glyphs;   // FONT_GLYPHS FontGlyph records inside the built-in blob
    const uint8_t *atlas; // alpha bytes inside the built-in blob
    GLuint texture;       // uploaded atlas, 0 until the first use with a window
};

struct GlyphImage {
    int texture; // R3I texture id, 0 when the code has no image
};

// Lives from R3I_Init to R3I_Shutdown.
struct R3IState {
    int started;                    // 1 after R3I_Init
    int audio;                      // 1 when the audio subsystem started
    std::string error;              // reason of the last failure
    uint32_t start_ticks;           // SDL ticks at R3I_Init
    SDL_Window *window;             // the game window, 0 when closed
    SDL_GLContext context;          // its GL context
    uint32_t last_present;          // ticks of the last R3I_Present
    std::vector<Texture> textures;  // texture id n is slot n - 1
    std::vector<FontFace> faces;    // built-in faces, by style then size
    GlyphImage glyph_images[256];   // R3I_FONT_GLYPHS
    SDL_AudioDeviceID audio_device; // open music device, 0 when none
    std::vector<uint8_t> music;     // WAV: the samples in the device's format; Ogg: the file
    size_t music_position;          // WAV: next byte of `music` to play; Ogg: next byte to read
    struct OggStream *ogg;          // the Ogg decoder while Ogg music plays, else 0
};

extern R3IState g_r3i;

// Records a reason and returns 0, for `return r3i_fail(...)`.
int r3i_fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Converts Windows-1252 bytes to UTF-8 (window titles).
std::string r3i_text_utf8(const char *text);

// Module pieces used across files.
void r3i_text_start(); // parses the built-in font blob
void r3i_text_stop();  // frees the atlas textures
void r3i_textures_free_all();
void r3i_music_stop_all();
void r3i_set_projection(int width, int height);

// Makes an R3I colour the current GL colour: red in the low byte, then green, blue, alpha.
inline void r3i_gl_colour(uint32_t colour) {
    glColor4ub(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255, colour >> 24);
}

// The four corners of one textured quad, between glBegin(GL_QUADS) and glEnd.
inline void r3i_draw_quad(float x, float y, float w, float h, float u0, float v0, float u1,
                          float v1) {
    glTexCoord2f(u0, v0), glVertex2f(x, y);
    glTexCoord2f(u1, v0), glVertex2f(x + w, y);
    glTexCoord2f(u1, v1), glVertex2f(x + w, y + h);
    glTexCoord2f(u0, v1), glVertex2f(x, y + h);
}
