// State shared by the engine's source files. Nothing here is exported.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/r3i.h"
#include "engine/r3i_gl.h"
#include "engine/x_model.h"

#define R3I_EXPORT   extern "C" __attribute__((visibility("default")))
#define FRAME_MS     16 // R3I_Present waits so that frames come at most every FRAME_MS ms
#define TEXTURES_MAX 65536
#define MODELS_MAX   4096
#define MESHES_MAX   65536
#define BATCHES_MAX  65536
#define QUAD_BATCH   4096 // 2D quads gathered before one draw
#define SOUNDS_MAX   1024
#define VOICES_MAX   24    // sounds heard at once; a new one takes the place of the oldest
#define MIXER_RATE   44100 // the mixer's sample frames a second (stereo, 16 bits)
// Models this small keep their vertices on the CPU so that static batches bake them into one
// buffer; larger ones are instanced from the batch.
#define BAKE_VERTICES_MAX 256
// Those larger ones also get coarser copies for drawing far away (levels of detail 1..LOD_COARSE).
#define LOD_COARSE 2

// Attribute locations shared by every 3D program.
#define ATTR_POSITION 0
#define ATTR_NORMAL   1
#define ATTR_UV       2
#define ATTR_COLOUR   3
#define ATTR_EMISSIVE 4
#define ATTR_ROW0     5 // 5..8: the placement's rows
#define ATTR_TINT     9
// A material glowing at least this much is a light card: its black is "no light", not a colour.
#define GLOW_EMISSIVE 0.5f

struct Texture {
    GLuint name;       // GL texture name, 0 for a free slot
    int width;         // pixels
    int height;        // pixels
    uint8_t alpha_min; // lowest alpha of its pixels (255: opaque)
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

// The vertex of every 3D buffer (models, meshes, static batches): 40 bytes.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t colour[4];   // material colour (times the tint in static batches)
    uint8_t emissive[4]; // self-illumination, rgb
};

// Per-instance data of instanced draws: the placement's four rows and the tint.
struct GpuInstance {
    float rows[16];
    uint32_t tint;
};

// Indices of one texture inside a buffer.
struct GpuPart {
    int first;     // first index
    int count;     // indices
    int texture;   // models: index into the model's textures (-1 none); batches: R3I texture id
    int glow;      // 1: a light card (flames, flares): added to the frame after everything solid
    int alpha_min; // lowest alpha of its vertex colours (materials, baked tints)
};

// The passes of the 3D frame, each with its own program.
enum ScenePass {
    PASS_SOLID, // parts that can never lose a pixel to the alpha test: no test, early depth
    PASS_CUT,   // parts the alpha test may cut (leaves, fences)
    PASS_GLOW,  // light cards, added to the frame after everything solid
    PASS_COUNT
};

// Vertex and index buffers with their attribute layout.
struct GpuBuffer {
    GLuint vao, vbo, ibo;
    std::vector<GpuPart> parts;
};

struct Model3D {
    int used;                      // 1 when the slot holds a model
    XModel x;                      // frames, animations, bounds (vertices dropped after upload)
    std::vector<GpuBuffer> meshes; // one per XModel mesh
    std::vector<GpuBuffer> coarse[LOD_COARSE]; // the same meshes simplified, empty when none
    int coarse_triangles[LOD_COARSE];          // of all meshes of each coarser copy
    std::vector<int> textures;                 // R3I texture id per texture name, 0 = white
    std::vector<float> rest;                   // world matrix of every frame in the rest pose
    float centre[3], radius;                   // bounding sphere of the bounds
    int vertex_count;                          // of all meshes
    int triangle_count;
};

struct Mesh3D {
    int used;
    GpuBuffer buffer;
    std::vector<GpuVertex> vertices; // CPU copy for static batches
    std::vector<uint32_t> indices;
    float centre[3], radius;
    int triangle_count;
};

// Instances of one model kept inside a static batch; each frame queues those in view as model
// draws, so that they are culled one by one, drawn in the detail their distance calls for, and
// share their instanced draws with every other batch.
struct BatchModel {
    int model;
    std::vector<GpuInstance> placed;
};

struct Batch3D {
    int used;
    GpuBuffer baked;                // merged small geometry; parts by texture id
    std::vector<BatchModel> models; // larger models by instancing
    float low[3], high[3];          // bounds of everything
    int triangle_count;
};

// One queued R3I_DrawModel.
struct ModelDraw {
    uint64_t key;  // model, set, pose step and mirroring: equal keys share one instanced draw
    float seconds; // animation time
    int set;
    GpuInstance instance;
    float sphere[4]; // bounds in the world (centre, radius), once culled
};

struct MeshDraw {
    int mesh;
    GpuInstance instance;
};

// Lives from R3I_OpenWindow to R3I_CloseWindow: GL objects.
struct R3IRender {
    GLuint program_2d, program_sky, program_effect; // 0 when not built (effect: none)
    GLuint program_3d[PASS_COUNT];                  // by ScenePass
    GLuint vao_2d, vbo_2d, vao_empty, white, sampler_2d, sampler_3d, instance_vbo;
    GLuint fbo, fbo_colour, fbo_depth; // off-screen target of the scene (effect or render scale)
    int fbo_width, fbo_height;
    int scale_percent;        // the scene's size against the window's, 0 = 100 (R3I_SetRenderScale)
    int scale_auto;           // 1: scale_percent follows the frame's cost (r3i_scale_adapt)
    float busy_ms;            // a frame's work, averaged over the last few frames
    uint32_t scale_changed;   // ticks of the last automatic change
    int offscreen;            // 1 while the scene of this frame goes into the off-screen target
    int width, height;        // drawable size
    std::vector<float> quads; // 2D vertices waiting (x, y, u, v, colour bits)
    GLuint quad_texture;      // their texture
    std::vector<Model3D> models; // id n is slot n - 1
    std::vector<Mesh3D> meshes;
    std::vector<Batch3D> batches;
};

// One frame's scene: reset by R3I_BeginScene.
struct R3IScene {
    int open;         // between BeginScene and EndScene
    float seconds;    // effect clock
    R3ICamera camera; // as given to R3I_BeginScene
    float eye[3];
    float view_projection[16];         // row vectors
    float planes[6][4];                // frustum planes, inside where dot >= 0
    float forward[3], right[3], up[3]; // camera basis scaled to the screen edges (sky)
    float far_plane;
    uint32_t sky_zenith, sky_horizon;
    float sun_direction[3], sun_colour[3], ambient[3];
    float fog_colour[3], fog_start, fog_end;
    std::vector<R3ILight> lights;
    std::vector<ModelDraw> model_draws;
    std::vector<MeshDraw> mesh_draws;
    std::vector<int> batch_draws;
    R3ISceneStats stats;
};

// Input gathered by R3I_PollEvents.
struct R3IInput {
    uint8_t down[R3I_KEY_COUNT];    // held
    uint8_t pressed[R3I_KEY_COUNT]; // went down during the last poll
    int mouse_dx, mouse_dy;
    int mouse_pressed; // R3I_MOUSE_* bits that went down during the last poll
    std::string typed; // printable ASCII characters typed during the last poll
    std::vector<SDL_GameController *> controllers;
};

// A short sound held in the mixer's rate, one channel (R3I_LoadSound).
struct SoundClip {
    int used;                     // 1 when the slot holds a sound
    std::vector<int16_t> samples; // at MIXER_RATE
};

// One sound playing.
struct SoundVoice {
    int sound;         // sound id, 0 = the voice is free
    size_t position;   // next sample
    float left, right; // gains of the two channels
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
    SDL_AudioDeviceID audio_device; // the open mixer device, 0 when none
    std::vector<uint8_t> music;     // WAV: the samples in the file's format; Ogg: the file
    size_t music_position;          // WAV: next byte of `music` to play; Ogg: next byte to read
    struct OggStream *ogg;          // the Ogg decoder while Ogg music plays, else 0
    SDL_AudioStream *music_stream;  // music converted to the mixer's format, 0 when none
    float music_volume;             // 0..1 (R3I_SetMusicVolume)
    std::vector<SoundClip> sounds;  // sound id n is slot n - 1
    SoundVoice voices[VOICES_MAX];  // sounds playing; the mixer thread reads them under its lock
    int frame_ms;                   // R3I_Present's pacing, 0 = none
    int fullscreen;                 // R3I_WINDOWED / R3I_FULLSCREEN_DESKTOP
    int windowed_width;             // window size before going fullscreen
    int windowed_height;
    R3IRender gpu;  // GL objects of the open window
    R3IScene scene; // the 3D frame being built
    R3IInput input;
};

extern R3IState g_r3i;

// Records a reason and returns 0, for `return r3i_fail(...)`.
int r3i_fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The id (index + 1) of a free record of `table` (one whose `used(record)` is 0), or of a new one
// appended while the table holds fewer than `max`; 0 when it is full. Ids stay stable: freed
// records are reused, never removed.
template <typename Record, typename Used>
int r3i_slot(std::vector<Record> *table, size_t max, Used used) {
    for (size_t i = 0; i < table->size(); i++)
        if (!used((*table)[i])) return (int)i + 1;
    if (table->size() >= max) return 0;
    table->push_back(Record());
    return (int)table->size();
}

// Converts Windows-1252 bytes to UTF-8 (window titles).
std::string r3i_text_utf8(const char *text);

// Module pieces used across files.
void r3i_text_start(); // parses the built-in font blob
void r3i_text_stop();  // frees the atlas textures
void r3i_textures_free_all();
void r3i_audio_stop(); // music, sounds and the mixer device
GLuint r3i_texture_name(int texture);

// Input (r3i_input.cpp): R3I_PollEvents hands every event over.
void r3i_input_begin(); // clears what counts per poll
void r3i_input_event(const SDL_Event *e);
void r3i_input_stop(); // GL name of an R3I texture, 0 when none

// 2D (r3i_draw2d.cpp): quads batched per texture, drawn in window pixels.
int r3i_2d_start(); // builds the program and buffers; 0 with a reason
void r3i_2d_stop();
void r3i_2d_resize(int width, int height);
void r3i_2d_quad(GLuint texture, float x, float y, float w, float h, float u0, float v0, float u1,
                 float v1, uint32_t colour);
void r3i_2d_flush(); // draws what is waiting (before anything else touches the frame)

// 3D (r3i_scene.cpp, r3i_model.cpp, r3i_batch.cpp, r3i_effect.cpp).
int r3i_3d_start();
void r3i_3d_stop();
void r3i_models_free_all();
void r3i_buffer_upload(GpuBuffer *buffer, const GpuVertex *vertices, size_t vertex_count,
                       const uint32_t *indices, size_t index_count);
void r3i_buffer_free(GpuBuffer *buffer);
void r3i_instances_bind(GLuint buffer, size_t first);           // instance attributes from `buffer`
void r3i_instance_constant(const float *matrix, uint32_t tint); // for plain draws
void r3i_instance_fill(GpuInstance *out, const float *matrix, uint32_t tint);
Model3D *r3i_model_find(int id);
void r3i_mesh_vertices(const XMesh &mesh, std::vector<GpuVertex> *out); // material colours baked
Mesh3D *r3i_mesh_find(int id);
void r3i_sphere_of(const float *low, const float *high, float *centre, float *radius);
int r3i_sphere_visible(const float *centre, float radius); // against the scene's frustum and fog
int r3i_box_visible(const float *low, const float *high);
void r3i_batch_draw(const Batch3D *batch, GLint part_uniform, int pass); // its baked parts
// The ScenePass that draws `part` with R3I texture `texture`, given the lowest tint alpha of the
// instances drawn with it.
int r3i_part_pass(const GpuPart *part, int texture, int tint_alpha_min);
int r3i_texture_alpha_min(int texture);
void r3i_effect_begin(); // binds the off-screen target when an effect is set
void r3i_effect_end();   // runs the effect into the window
void r3i_effect_free();
// The fragment program of textured, coloured quads (r3i_draw2d.cpp), shared by the sprites.
extern const char *const r3i_fragment_textured;
// Sprites (r3i_sprites.cpp): queued per frame, drawn at the end of the scene.
void r3i_sprites_begin(); // empties the queue
void r3i_sprites_draw();  // after everything solid; needs the scene's camera
void r3i_sprites_stop();  // frees the program with the window
// Follows the cost of a frame (its work, `busy_ms`) when the render scale is automatic.
void r3i_scale_adapt(uint32_t busy_ms);
