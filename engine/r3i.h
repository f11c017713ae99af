// R3I: the game engine library ("R3IEngine.dll"), loaded by the game player with dlopen.
//
// A plain C interface: every exported function begins with R3I_, takes and returns plain numbers,
// pointers and NUL-terminated byte strings, and never throws. A failing call returns 0 (or a null
// pointer) and leaves a one-line reason in R3I_GetLastError(). The player resolves the functions
// by name (see R3I_FUNCTION_LIST), so the header also provides the pointer types.
//
// 3D: the models' own conventions hold for the whole scene: left-handed, Y up, one map cell is
// one unit, row vectors (p' = p * M) and 4 x 4 matrices of 16 floats, row-major, with the
// translation in elements 12..14.
//
// Texts are bytes in the Windows-1252 code page (the code page of the game's strings). Colours are
// 32-bit values with red in the low byte, then green, blue and alpha (R3I_RGBA). Coordinates are
// window pixels, (0, 0) at the top left.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define R3I_API_VERSION 3 // bumped whenever a function below changes its meaning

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
void R3I_SetMusicVolume(float volume); // 0..1; 1 at the start
// A short sound from 16-bit mono samples at `rate` Hz (4000..192000, at most 30 s), copied; id > 0,
// or 0 with the reason. Loading works without an audio device; nothing is heard then.
int R3I_LoadSound(const int16_t *samples, int count, int rate);
void R3I_FreeSound(int sound);
// Plays a loaded sound once over the music: volume 0..1, pan -1 (left) .. 1 (right). 1 when it
// is heard, 0 without an audio device (not an error for the game).
int R3I_PlaySound(int sound, float volume, float pan);

// ---- Window modes and input ---------------------------------------------------------------------
#define R3I_WINDOWED           0
#define R3I_FULLSCREEN_DESKTOP 1 // borderless, the size of the desktop

// Keys for R3I_KeyDown / R3I_KeyPressed (either Shift, Alt or Ctrl key counts).
enum {
    R3I_KEY_NONE,
    R3I_KEY_W,
    R3I_KEY_A,
    R3I_KEY_S,
    R3I_KEY_D,
    R3I_KEY_Q,
    R3I_KEY_E,
    R3I_KEY_UP,
    R3I_KEY_DOWN,
    R3I_KEY_LEFT,
    R3I_KEY_RIGHT,
    R3I_KEY_SHIFT,
    R3I_KEY_SPACE,
    R3I_KEY_ESCAPE,
    R3I_KEY_ENTER,
    R3I_KEY_F11,
    R3I_KEY_ALT,
    R3I_KEY_CTRL,
    R3I_KEY_TAB,
    R3I_KEY_COUNT
};

// Mouse buttons (bits of R3I_MouseButtons).
#define R3I_MOUSE_LEFT   1
#define R3I_MOUSE_RIGHT  2
#define R3I_MOUSE_MIDDLE 4

// Game controller axes (R3I_ControllerAxis, -1..1 with a small dead zone) and buttons (bits).
enum {
    R3I_AXIS_LEFT_X,
    R3I_AXIS_LEFT_Y,
    R3I_AXIS_RIGHT_X,
    R3I_AXIS_RIGHT_Y,
    R3I_AXIS_TRIGGER_LEFT,
    R3I_AXIS_TRIGGER_RIGHT,
    R3I_AXIS_COUNT
};
#define R3I_BUTTON_A              1
#define R3I_BUTTON_B              2
#define R3I_BUTTON_X              4
#define R3I_BUTTON_Y              8
#define R3I_BUTTON_BACK           16
#define R3I_BUTTON_START          32
#define R3I_BUTTON_LEFT_SHOULDER  64
#define R3I_BUTTON_RIGHT_SHOULDER 128

// ---- 3D records ---------------------------------------------------------------------------------
#define R3I_LIGHTS_MAX 8 // point lights used per frame: the nearest to the camera

typedef struct R3IModelInfo {
    float bounds_min[3]; // over the rest pose and every animation pose, model units
    float bounds_max[3];
    int meshes, vertices, triangles, frames;
    int sets;     // animation sets (R3I_ModelSetName, R3I_ModelSetDuration)
    int textures; // texture file names (R3I_ModelTextureName)
} R3IModelInfo;

typedef struct R3IVertex { // for R3I_CreateMesh
    float position[3];
    float normal[3];
    float uv[2];
    uint32_t colour; // multiplies the texture
} R3IVertex;

typedef struct R3IPlacement { // one piece of a static batch: a model or a mesh (the other 0)
    int model;
    int mesh;
    float matrix[16];
    uint32_t tint;
} R3IPlacement;

typedef struct R3ICamera {
    float eye[3], target[3], up[3];
    float fov_y;                 // degrees
    float near_plane, far_plane; // with fog, the far plane moves in to the fog's end
} R3ICamera;

typedef struct R3ILight {
    float position[3];
    float radius;    // reach: the light fades to nothing there
    float colour[3]; // linear, 1 = full
} R3ILight;

typedef struct R3ISprite { // for R3I_DrawSprites
    float position[3];     // centre
    float size;            // edge length, cells
    float angle;           // radians, turning the picture in its plane
    uint32_t colour;       // multiplies the texture; alpha is the opacity
} R3ISprite;

// Flags of R3I_DrawSprites.
#define R3I_SPRITE_ADD  1 // added to what lies behind (fire, sparks, light), else laid over it
#define R3I_SPRITE_FLAT 2 // lying on the ground facing up (marks), else facing the camera

typedef struct R3ISceneStats { // what the last R3I_EndScene drew
    int draw_calls, instances, triangles;
    int batches_drawn, batches_culled, models_culled;
    int scale_percent; // the scene's size against the window's (R3I_SetRenderScale)
} R3ISceneStats;

// ---- Window modes and input ---------------------------------------------------------------------
int R3I_SetFullscreen(int mode); // R3I_WINDOWED or R3I_FULLSCREEN_DESKTOP; 1 ok
int R3I_GetFullscreen(void);
int R3I_KeyDown(int key);    // 1 while held
int R3I_KeyPressed(int key); // 1 when pressed during the last R3I_PollEvents
// The printable ASCII characters typed during the last R3I_PollEvents into `text` (NUL-ended,
// at most size − 1 of them); returns how many.
int R3I_TypedText(char *text, int size);
void R3I_MouseMotion(int *dx, int *dy); // relative motion gathered by the last R3I_PollEvents
int R3I_MouseButtons(void); // R3I_MOUSE_* bits held (or clicked) during the last R3I_PollEvents
// The pointer in drawable pixels (as R3I_WindowSize counts them); 0 when it is not over the window.
int R3I_MousePosition(int *x, int *y);
int R3I_SetMouseCapture(int on);    // hides the pointer and keeps it in the window (relative mode)
int R3I_ControllerCount(void);      // opened game controllers (plugged in at any time)
float R3I_ControllerAxis(int axis); // of the first controller, 0 when none
int R3I_ControllerButtons(void);    // R3I_BUTTON_* bits of the first controller
void R3I_SetFrameLimit(int fps);    // R3I_Present's pacing, 0 = none (benchmarks); default 60

// ---- Models -------------------------------------------------------------------------------------
// From a DirectX text ".x" file. The model names its texture files (R3I_ModelTextureName): the
// caller loads them and hands them over with R3I_SetModelTexture; until then they draw white.
int R3I_LoadModel(const void *data, int64_t size); // model id > 0, or 0 with the reason
void R3I_FreeModel(int model);
int R3I_ModelInfo(int model, R3IModelInfo *info);
const char *R3I_ModelTextureName(int model, int index); // "" when out of range
int R3I_SetModelTexture(int model, int index, int texture);
const char *R3I_ModelSetName(int model, int set);
float R3I_ModelSetDuration(int model, int set);    // seconds
int R3I_ModelFindSet(int model, const char *name); // -1 when none

// ---- Meshes and static batches ------------------------------------------------------------------
// A mesh the game builds itself (ground): triangles with clockwise fronts; texture 0 = white.
int R3I_CreateMesh(const R3IVertex *vertices, int vertex_count, const uint32_t *indices,
                   int index_count, int texture);
void R3I_FreeMesh(int mesh);
// Still geometry of one area merged once: small models and meshes are baked into one vertex
// buffer, larger models kept as instance lists; drawn only when their box is in view.
int R3I_CreateStaticBatch(const R3IPlacement *items, int count);
void R3I_FreeStaticBatch(int batch);

// ---- Scene --------------------------------------------------------------------------------------
// One 3D frame: BeginScene, lights and draws, EndScene (draws the queue, then the screen effect);
// 2D calls after EndScene draw on top, unaffected by the effect (2D calls between BeginScene and
// EndScene end up under the scene). `seconds` drives the effect.
int R3I_BeginScene(const R3ICamera *camera, float seconds);
void R3I_SetSky(uint32_t zenith, uint32_t horizon);
void R3I_SetSun(const float *direction, uint32_t colour, uint32_t ambient); // direction of travel
void R3I_SetFog(uint32_t colour, float start, float end);                   // end <= 0: no fog
int R3I_SetPointLights(const R3ILight *lights, int count);
// A model posed by animation set `set` (-1 = rest) at `seconds` (looped), placed by `matrix`.
void R3I_DrawModel(int model, int set, float seconds, const float *matrix, uint32_t tint);
void R3I_DrawMesh(int mesh, const float *matrix, uint32_t tint);
void R3I_DrawStaticBatch(int batch);
// Particles and marks, drawn after everything solid in call order; R3I_SPRITE_* flags. A model
// tint's alpha below 255 leaves out that share of its pixels (a body fading away).
void R3I_DrawSprites(int texture, const R3ISprite *sprites, int count, int flags);
void R3I_EndScene(void);
int R3I_SceneStats(R3ISceneStats *stats);
// A screen effect from its fragment program (GLSL 1.20 with `scene`, `texel`, `time` and
// gl_TexCoord[0]); a null or empty source removes it. 1 ok.
int R3I_SetScreenEffect(const char *source, int64_t size);
// A quality setting: the 3D scene is drawn at `percent` (25..100) of the window's width and
// height and stretched over it (the cost of a frame is mostly per pixel); HUD and menus stay
// sharp. 0 chooses it automatically, between 50 and 100, by what each frame costs. 1 ok, 0
// outside the range.
int R3I_SetRenderScale(int percent);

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
    X(R3I_StopMusic, void, (void))                                                                 \
    X(R3I_SetMusicVolume, void, (float))                                                           \
    X(R3I_LoadSound, int, (const int16_t *, int, int))                                             \
    X(R3I_FreeSound, void, (int))                                                                  \
    X(R3I_PlaySound, int, (int, float, float))                                                     \
    X(R3I_SetFullscreen, int, (int))                                                               \
    X(R3I_GetFullscreen, int, (void))                                                              \
    X(R3I_KeyDown, int, (int))                                                                     \
    X(R3I_KeyPressed, int, (int))                                                                  \
    X(R3I_TypedText, int, (char *, int))                                                           \
    X(R3I_MouseMotion, void, (int *, int *))                                                       \
    X(R3I_MouseButtons, int, (void))                                                               \
    X(R3I_MousePosition, int, (int *, int *))                                                      \
    X(R3I_SetMouseCapture, int, (int))                                                             \
    X(R3I_ControllerCount, int, (void))                                                            \
    X(R3I_ControllerAxis, float, (int))                                                            \
    X(R3I_ControllerButtons, int, (void))                                                          \
    X(R3I_SetFrameLimit, void, (int))                                                              \
    X(R3I_LoadModel, int, (const void *, int64_t))                                                 \
    X(R3I_FreeModel, void, (int))                                                                  \
    X(R3I_ModelInfo, int, (int, R3IModelInfo *))                                                   \
    X(R3I_ModelTextureName, const char *, (int, int))                                              \
    X(R3I_SetModelTexture, int, (int, int, int))                                                   \
    X(R3I_ModelSetName, const char *, (int, int))                                                  \
    X(R3I_ModelSetDuration, float, (int, int))                                                     \
    X(R3I_ModelFindSet, int, (int, const char *))                                                  \
    X(R3I_CreateMesh, int, (const R3IVertex *, int, const uint32_t *, int, int))                   \
    X(R3I_FreeMesh, void, (int))                                                                   \
    X(R3I_CreateStaticBatch, int, (const R3IPlacement *, int))                                     \
    X(R3I_FreeStaticBatch, void, (int))                                                            \
    X(R3I_BeginScene, int, (const R3ICamera *, float))                                             \
    X(R3I_SetSky, void, (uint32_t, uint32_t))                                                      \
    X(R3I_SetSun, void, (const float *, uint32_t, uint32_t))                                       \
    X(R3I_SetFog, void, (uint32_t, float, float))                                                  \
    X(R3I_SetPointLights, int, (const R3ILight *, int))                                            \
    X(R3I_DrawModel, void, (int, int, float, const float *, uint32_t))                             \
    X(R3I_DrawMesh, void, (int, const float *, uint32_t))                                          \
    X(R3I_DrawStaticBatch, void, (int))                                                            \
    X(R3I_DrawSprites, void, (int, const R3ISprite *, int, int))                                   \
    X(R3I_EndScene, void, (void))                                                                  \
    X(R3I_SceneStats, int, (R3ISceneStats *))                                                      \
    X(R3I_SetScreenEffect, int, (const char *, int64_t))                                           \
    X(R3I_SetRenderScale, int, (int))

#ifdef __cplusplus
}
#endif
