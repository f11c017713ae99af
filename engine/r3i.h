// R3I: the game engine library ("R3IEngine.dll"), loaded by the game player with dlopen.
//
// A plain C interface: every exported function begins with R3I_, takes and returns plain numbers,
// pointers and NUL-terminated byte strings, and never throws. A failing call returns 0 (or a null
// pointer) and leaves a one-line reason in R3I_GetLastError(). The player resolves the functions
// by name (see R3I_FUNCTION_LIST), so the header also provides the pointer types.
//
// Texts are bytes in the Windows-1252 code page (the code page of the game's strings). Colours are
// 32-bit values with red in the low byte, then green, blue and alpha (R3I_RGBA). Coordinates are
// window pixels, (0, 0) at the top left.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define R3I_API_VERSION 1 // bumped whenever a function below changes its meaning

#define R3I_RGBA(r, g, b, a)                                                                       \
    ((uint32_t)(r) | ((uint32_t)(g) << 8) | ((uint32_t)(b) << 16) | ((uint32_t)(a) << 24))

// Image formats recognised by content (R3I_ImageInfo).
#define R3I_IMAGE_UNKNOWN 0
#define R3I_IMAGE_PNG     1
#define R3I_IMAGE_BMP     2
#define R3I_IMAGE_JPEG    3

// Events reported by R3I_PollEvents (bits).
#define R3I_EVENT_QUIT   1 // the window's close box, or the session asked the program to end
#define R3I_EVENT_ESCAPE 2 // Escape was pressed
#define R3I_EVENT_RESIZE 4 // the window changed its size

// Fonts for R3I_DrawText.
#define R3I_FONT_REGULAR 0 // built-in sans serif
#define R3I_FONT_BOLD    1 // built-in bold sans serif
#define R3I_FONT_GLYPHS  2 // the glyph-image font given with R3I_SetGlyph (falls back to bold)

// Text alignment for R3I_DrawText: x is the left edge, the centre or the right edge.
#define R3I_ALIGN_LEFT   0
#define R3I_ALIGN_CENTRE 1
#define R3I_ALIGN_RIGHT  2

// ---- Library and window -------------------------------------------------------------------------
int R3I_Version(void);              // R3I_API_VERSION
const char *R3I_GetLastError(void); // "" when nothing failed
int R3I_Init(void);                 // video (and audio when present); 1 ok
void R3I_Shutdown(void);            // frees everything; safe to call twice
int R3I_OpenWindow(const char *title, int width, int height); // resizable GL window; 1 ok
void R3I_CloseWindow(void);
int R3I_SetWindowTitle(const char *title);
int R3I_SetIcon(const uint8_t *rgba, int width, int height); // rows top-down, 4 bytes a pixel
int R3I_WindowSize(int *width, int *height);                 // drawable size in pixels
int R3I_PollEvents(void); // R3I_EVENT_* bits of everything since the last call
uint32_t R3I_Ticks(void); // milliseconds since R3I_Init
// A message box over the window (or alone, also before R3I_Init); returns when it is closed.
int R3I_ShowMessage(const char *title, const char *text, int is_error);

// ---- Frames -------------------------------------------------------------------------------------
void R3I_Clear(uint32_t colour);
void R3I_DrawRect(float x, float y, float width, float height, uint32_t colour);
void R3I_Present(void);                   // shows the frame; paced to at most 60 per second
int R3I_SaveScreenshot(const char *path); // the frame drawn so far, as PNG; call before Present

// ---- Images and textures ------------------------------------------------------------------------
// Format by content and size without decoding the pixels; 0 for data that is none of them.
int R3I_ImageInfo(const void *data, int64_t size, int *width, int *height);
// Decodes PNG, BMP or JPEG to RGBA (rows top-down). Returns a block to free with R3I_FreeImage.
uint8_t *R3I_DecodeImage(const void *data, int64_t size, int *width, int *height);
void R3I_FreeImage(uint8_t *pixels);
// Decodes one image of an icon resource (a PNG, or a DIB with its transparency mask) to RGBA.
uint8_t *R3I_DecodeIconImage(const void *data, int64_t size, int *width, int *height);
int R3I_LoadTexture(const void *data, int64_t size); // texture id > 0, or 0
int R3I_CreateTexture(const uint8_t *rgba, int width, int height);
void R3I_FreeTexture(int texture);
int R3I_TextureSize(int texture, int *width, int *height);
void R3I_DrawImage(int texture, float x, float y, float width, float height, uint32_t tint);

// ---- Text ---------------------------------------------------------------------------------------
// `size` is the font's pixel size (about the height of capitals and descenders); `y` is the top
// of the first line. Lines break at "\n" (and "\r\n").
void R3I_DrawText(int font, float x, float y, float size, int align, uint32_t colour,
                  const char *text);
float R3I_TextWidth(int font, float size, const char *text); // widest line
// Gives character `code` (0..255) of R3I_FONT_GLYPHS an image (PNG, BMP or JPEG); 1 ok.
int R3I_SetGlyph(int code, const void *data, int64_t size);

// ---- Sound --------------------------------------------------------------------------------------
// Plays WAV or Ogg Vorbis (told by content) in a loop; the data is copied. 1 ok, 0 when the
// format is not supported or no audio device is present (the game goes on silently).
int R3I_PlayMusic(const void *data, int64_t size);
void R3I_StopMusic(void);

// Every exported function, for the player's table of pointers: X(name, return, parameters).
#define R3I_FUNCTION_LIST(X)                                                                       \
    X(R3I_Version, int, (void))                                                                    \
    X(R3I_GetLastError, const char *, (void))                                                      \
    X(R3I_Init, int, (void))                                                                       \
    X(R3I_Shutdown, void, (void))                                                                  \
    X(R3I_OpenWindow, int, (const char *, int, int))                                               \
    X(R3I_CloseWindow, void, (void))                                                               \
    X(R3I_SetWindowTitle, int, (const char *))                                                     \
    X(R3I_SetIcon, int, (const uint8_t *, int, int))                                               \
    X(R3I_WindowSize, int, (int *, int *))                                                         \
    X(R3I_PollEvents, int, (void))                                                                 \
    X(R3I_Ticks, uint32_t, (void))                                                                 \
    X(R3I_ShowMessage, int, (const char *, const char *, int))                                     \
    X(R3I_Clear, void, (uint32_t))                                                                 \
    X(R3I_DrawRect, void, (float, float, float, float, uint32_t))                                  \
    X(R3I_Present, void, (void))                                                                   \
    X(R3I_SaveScreenshot, int, (const char *))                                                     \
    X(R3I_ImageInfo, int, (const void *, int64_t, int *, int *))                                   \
    X(R3I_DecodeImage, uint8_t *, (const void *, int64_t, int *, int *))                           \
    X(R3I_FreeImage, void, (uint8_t *))                                                            \
    X(R3I_DecodeIconImage, uint8_t *, (const void *, int64_t, int *, int *))                       \
    X(R3I_LoadTexture, int, (const void *, int64_t))                                               \
    X(R3I_CreateTexture, int, (const uint8_t *, int, int))                                         \
    X(R3I_FreeTexture, void, (int))                                                                \
    X(R3I_TextureSize, int, (int, int *, int *))                                                   \
    X(R3I_DrawImage, void, (int, float, float, float, float, uint32_t))                            \
    X(R3I_DrawText, void, (int, float, float, float, int, uint32_t, const char *))                 \
    X(R3I_TextWidth, float, (int, float, const char *))                                            \
    X(R3I_SetGlyph, int, (int, const void *, int64_t))                                             \
    X(R3I_PlayMusic, int, (const void *, int64_t))                                                 \
    X(R3I_StopMusic, void, (void))

#ifdef __cplusplus
}
#endif
