// The 3D frame: camera, sky, sun, fog and point lights; the draw list gathered between
// R3I_BeginScene and R3I_EndScene and drawn at the end: static batches and meshes culled by
// their bounds, models culled by their spheres and drawn instanced, one draw per model, pose and
// texture; parts that cannot be cut out by their alpha first, without the alpha test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define POSE_STEPS_PER_SECOND 60 // animation times are rounded to this so instances share poses
#define POSE_STEPS_MAX        (1 << 23) // steps the sort key has room for
#define SCENE_DRAWS_MAX       (1 << 20)
#define DEG_TO_RAD            0.017453292f
// Key bits of a model draw, from the top: level of detail (so that near groups are drawn before
// far ones and hide what lies behind them), model, animation set, pose step, mirroring.
#define KEY_LOD_SHIFT   60
#define KEY_MODEL_SHIFT 44
#define KEY_SET_SHIFT   24
#define KEY_SETS_MAX    0xFFFFF // sets the key has room for (20 bits)

// Distances, in the model's own radii, beyond which a model is drawn with its coarser copies:
// a tree of radius 1.2 goes coarse beyond 12 and coarser beyond 22 cells.
static const float k_lod_radii[LOD_COARSE] = {10, 18};

// Only the texture is left per pixel: the sun, the point lights, ambient, glow and fog are worked
// out per vertex and interpolated, so that a pixel costs one texel read and one multiply-add.
// On a software rasteriser the pixels cost most of a frame, every interpolated value adds to
// each of them, and eight lights per pixel would cost more than all the rest; light and fog vary
// slowly over one-cell ground quads, flat walls and round models.
// The three programs of the 3D passes (PASS_SOLID, PASS_CUT, PASS_GLOW) are these sources with
// one #define each in front (see program_source).
static const char *const k_vertex_3d = R"(
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_colour;
in vec4 a_emissive;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_row3;
in vec4 i_tint;
uniform mat4 u_part;            // the mesh's frame inside its model
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;   // where the light travels
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_fog_colour;
uniform vec2 u_fog;             // start, end; end <= 0: none
uniform int u_light_count;
uniform vec4 u_lights[8];       // position, radius
uniform vec3 u_light_colours[8];
out vec2 v_uv;
out vec3 v_times;               // the texel's colour times this
out vec3 v_plus;                // plus this: the fog
#ifdef PASS_CUT
out float v_alpha;              // the colour's alpha (each value interpolated costs every pixel)
out float v_fade;               // the tint's alpha: 1 whole .. 0 gone (a body fading out)
#endif
vec3 lamps(vec3 world, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < u_light_count; i++) {
        vec3 to = u_lights[i].xyz - world;
        float d = length(to);
        float fade = clamp(1.0 - d / u_lights[i].w, 0.0, 1.0);
        // Half of a lamp's light reaches faces turned away: it reads as a glow around it.
        float facing = 0.5 + 0.5 * dot(n, to / max(d, 0.0001));
        sum += u_light_colours[i] * fade * fade * facing;
    }
    return sum;
}
void main() {
    // Row-vector matrices arrive transposed, so column-vector products give p * part * placement.
    mat4 placement = mat4(i_row0, i_row1, i_row2, i_row3);
    vec4 world = placement * (u_part * vec4(a_position, 1.0));
    vec3 n = normalize(mat3(placement) * (mat3(u_part) * a_normal));
    vec4 colour = a_colour * vec4(i_tint.rgb, 1.0); // the tint's alpha fades, see v_fade
    float fog = u_fog.y <= 0.0 ? 0.0 : clamp((length(world.xyz - u_eye) - u_fog.x) /
                                         max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
#ifdef PASS_GLOW
    // Light cards: only their glow, fading out in the fog (added to what lies behind).
    v_times = a_emissive.rgb * colour.rgb * (1.0 - fog);
    v_plus = vec3(0.0);
#else
    float sun = max(dot(n, -u_sun_direction), 0.0);
    vec3 light = colour.rgb * (u_sun_colour * sun + u_ambient + lamps(world.xyz, n)) +
                 a_emissive.rgb;
    v_times = light * (1.0 - fog);
    v_plus = u_fog_colour * fog;
#endif
#ifdef PASS_CUT
    v_alpha = colour.a;
    v_fade = i_tint.a;
#endif
    v_uv = a_uv;
    gl_Position = u_view_projection * world;
}
)";

// NOTE: only the cut-out pass may `discard`: a program that can discard loses the early depth
// test on a software rasteriser, and then pays for every hidden pixel it covers.
static const char *const k_fragment_3d = R"(
in vec2 v_uv;
in vec3 v_times;
in vec3 v_plus;
#ifdef PASS_CUT
in float v_alpha;
in float v_fade;
#endif
uniform sampler2D u_texture;
out vec4 r3i_colour;
// A faded model (drawn in the cut-out pass) leaves out a share of its pixels in a fixed 4 x 4
// pattern: see-through without sorting.
const float k_dither[16] = float[16](0.03, 0.53, 0.16, 0.66, 0.78, 0.28, 0.91, 0.41,
                                     0.22, 0.72, 0.09, 0.59, 0.97, 0.47, 0.84, 0.34);
void main() {
    vec4 texel = texture(u_texture, v_uv);
#ifdef PASS_CUT
    if (v_fade < 1.0) {
        ivec2 p = ivec2(gl_FragCoord.xy) & 3;
        if (v_fade <= k_dither[p.y * 4 + p.x]) discard;
    }
    if (texel.a * v_alpha < 0.5) discard; // cut-out leaves and fences
#endif
    r3i_colour = vec4(texel.rgb * v_times + v_plus, 1.0);
}
)";

// A triangle over the whole screen, drawn after the solid geometry so that the depth test leaves
// it only the uncovered pixels; each corner carries its view ray.
static const char *const k_vertex_sky = R"(#version 330 core
uniform vec3 u_forward;
uniform vec3 u_right; // to the right edge
uniform vec3 u_up;    // to the top edge
out vec3 v_ray;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ray = u_forward + p.x * u_right + p.y * u_up;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane: only where nothing else was drawn
}
)";

static const char *const k_fragment_sky = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
out vec4 r3i_colour;
void main() {
    float up = normalize(v_ray).y;
    r3i_colour = vec4(mix(u_horizon, u_zenith, clamp(up * 1.6, 0.0, 1.0)), 1.0);
}
)";

// ---- Types --------------------------------------------------------------------------------------

// Uniform locations of the 3D program.
struct SceneUniforms {
    GLint part, view_projection, eye, sun_direction, sun_colour, ambient, fog_colour, fog;
    GLint light_count, lights, light_colours;
};

// ---- Module state -------------------------------------------------------------------------------

static SceneUniforms s_uniforms[PASS_COUNT]; // of g_r3i.gpu.program_3d, found with the programs

// This frame's point lights, as the programs take them.
static struct {
    float positions[R3I_LIGHTS_MAX * 4]; // position, reach
    float colours[R3I_LIGHTS_MAX * 3];
    int count;
    uint32_t given[PASS_COUNT]; // the lights each program holds, one bit each (~0: not known)
} s_lights;

// ---- Small helpers ------------------------------------------------------------------------------

static void colour_rgb(uint32_t colour, float *out) {
    for (int j = 0; j < 3; j++) out[j] = ((colour >> (8 * j)) & 255) / 255.0f;
}

static void normalise(float *v) {
    float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 1e-12f) v[0] /= len, v[1] /= len, v[2] /= len;
}

static void cross(const float *a, const float *b, float *out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

static float dot3(const float *a, const float *b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// ---- Setting up ---------------------------------------------------------------------------------

static void uniforms_find(GLuint program, SceneUniforms *u) {
    u->part = glGetUniformLocation(program, "u_part");
    u->view_projection = glGetUniformLocation(program, "u_view_projection");
    u->eye = glGetUniformLocation(program, "u_eye");
    u->sun_direction = glGetUniformLocation(program, "u_sun_direction");
    u->sun_colour = glGetUniformLocation(program, "u_sun_colour");
    u->ambient = glGetUniformLocation(program, "u_ambient");
    u->fog_colour = glGetUniformLocation(program, "u_fog_colour");
    u->fog = glGetUniformLocation(program, "u_fog");
    u->light_count = glGetUniformLocation(program, "u_light_count");
    u->lights = glGetUniformLocation(program, "u_lights");
    u->light_colours = glGetUniformLocation(program, "u_light_colours");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
}

// A 3D source for one pass: the version line, the pass's name defined, then the body.
static std::string program_source(int pass, const char *body) {
    static const char *const names[PASS_COUNT] = {"PASS_SOLID", "PASS_CUT", "PASS_GLOW"};
    return std::string("#version 330 core\n#define ") + names[pass] + body;
}

// The programs of the three passes; 0 with a reason when one does not build.
static int programs_build() {
    static const char *const attributes[] = {"a_position", "a_normal", "a_uv",   "a_colour",
                                             "a_emissive", "i_row0",   "i_row1", "i_row2",
                                             "i_row3",     "i_tint",   nullptr};
    R3IRender *gpu = &g_r3i.gpu;
    for (int pass = 0; pass < PASS_COUNT; pass++) {
        gpu->program_3d[pass] =
            r3i_gl_program(program_source(pass, k_vertex_3d).c_str(),
                           program_source(pass, k_fragment_3d).c_str(), attributes);
        if (!gpu->program_3d[pass]) return 0;
        uniforms_find(gpu->program_3d[pass], &s_uniforms[pass]);
    }
    gpu->program_sky = r3i_gl_program(k_vertex_sky, k_fragment_sky, nullptr);
    return gpu->program_sky != 0;
}

// Defaults until the game says otherwise: a blue sky, a sun from the south-east, no fog.
static void scene_defaults() {
    R3IScene *s = &g_r3i.scene;
    s->sky_zenith = R3I_RGBA(70, 120, 200, 255);
    s->sky_horizon = R3I_RGBA(170, 200, 230, 255);
    float sun[3] = {-0.4f, -0.8f, 0.45f};
    normalise(sun);
    memcpy(s->sun_direction, sun, sizeof sun);
    colour_rgb(R3I_RGBA(255, 245, 225, 255), s->sun_colour);
    colour_rgb(R3I_RGBA(90, 95, 110, 255), s->ambient);
}

int r3i_3d_start() {
    R3IRender *gpu = &g_r3i.gpu;
    if (!programs_build()) return 0;
    glGenVertexArrays(1, &gpu->vao_empty);
    glGenBuffers(1, &gpu->instance_vbo);
    // Models repeat their textures (ground, walls); mipmaps keep the distance calm. One mipmap
    // level a pixel, not two blended: half the texel reads on a software rasteriser, and the fog
    // hides the step between levels.
    glGenSamplers(1, &gpu->sampler_3d);
    glSamplerParameteri(gpu->sampler_3d, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(gpu->sampler_3d, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(gpu->sampler_3d, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(gpu->sampler_3d, GL_TEXTURE_WRAP_T, GL_REPEAT);
    scene_defaults();
    return 1;
}

void r3i_3d_stop() {
    R3IRender *gpu = &g_r3i.gpu;
    for (GLuint &program : gpu->program_3d) {
        if (program) glDeleteProgram(program);
        program = 0;
    }
    if (gpu->program_sky) glDeleteProgram(gpu->program_sky);
    if (gpu->vao_empty) glDeleteVertexArrays(1, &gpu->vao_empty);
    if (gpu->instance_vbo) glDeleteBuffers(1, &gpu->instance_vbo);
    if (gpu->sampler_3d) glDeleteSamplers(1, &gpu->sampler_3d);
    gpu->program_sky = gpu->vao_empty = gpu->instance_vbo = gpu->sampler_3d = 0;
    g_r3i.scene = R3IScene();
}

// ---- Camera -------------------------------------------------------------------------------------

// View (left-handed look-at) times a projection onto GL's clip space, whose depth axis also runs
// away from the viewer: nothing is mirrored, so clockwise fronts stay clockwise on screen.
static void camera_matrices(const R3ICamera *c, float aspect, float far_plane) {
    R3IScene *s = &g_r3i.scene;
    float z[3] = {c->target[0] - c->eye[0], c->target[1] - c->eye[1], c->target[2] - c->eye[2]};
    normalise(z);
    float x[3], y[3];
    cross(c->up, z, x);
    normalise(x);
    cross(z, x, y);
    float view[16] = {x[0],
                      y[0],
                      z[0],
                      0,
                      x[1],
                      y[1],
                      z[1],
                      0,
                      x[2],
                      y[2],
                      z[2],
                      0,
                      -dot3(x, c->eye),
                      -dot3(y, c->eye),
                      -dot3(z, c->eye),
                      1};
    float fov = c->fov_y > 1 && c->fov_y < 170 ? c->fov_y : 60;
    float n = c->near_plane > 0 ? c->near_plane : 0.05f, f = far_plane > n ? far_plane : n + 1;
    float t = std::tan(fov * DEG_TO_RAD / 2);
    float projection[16] = {
        1 / (t * aspect),     0, 0, 0, 0, 1 / t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0,
        -2 * f * n / (f - n), 0};
    x_mat_mul(view, projection, s->view_projection);
    for (int j = 0; j < 3; j++) {
        s->forward[j] = z[j], s->right[j] = x[j] * t * aspect, s->up[j] = y[j] * t;
        s->eye[j] = c->eye[j];
    }
}

// Frustum planes from the columns of the row-vector matrix (clip = p * M).
static void camera_planes() {
    R3IScene *s = &g_r3i.scene;
    const float *m = s->view_projection;
    for (int p = 0; p < 6; p++) {
        int axis = p / 2;
        float sign = p % 2 ? -1.0f : 1.0f;
        float len = 0;
        for (int i = 0; i < 4; i++) s->planes[p][i] = m[i * 4 + 3] + sign * m[i * 4 + axis];
        for (int i = 0; i < 3; i++) len += s->planes[p][i] * s->planes[p][i];
        len = std::sqrt(len);
        if (len > 0)
            for (int i = 0; i < 4; i++) s->planes[p][i] /= len;
    }
}

// 1 when some point within `reach` of `nearest` (the point of a shape nearest the eye) lies before
// the fog's end. The far plane cuts at the fog's end straight ahead, but the fog goes by distance:
// towards the sides of the view, things before the far plane lie wholly in the fog and would be
// drawn in its colour alone.
static int before_fog_end(const float *nearest, float reach) {
    const R3IScene *s = &g_r3i.scene;
    if (s->fog_end <= 0) return 1;
    float to[3] = {nearest[0] - s->eye[0], nearest[1] - s->eye[1], nearest[2] - s->eye[2]};
    float limit = s->fog_end + reach;
    return dot3(to, to) < limit * limit;
}

int r3i_sphere_visible(const float *centre, float radius) {
    const R3IScene *s = &g_r3i.scene;
    for (int p = 0; p < 6; p++)
        if (dot3(s->planes[p], centre) + s->planes[p][3] < -radius) return 0;
    return before_fog_end(centre, radius);
}

int r3i_box_visible(const float *low, const float *high) {
    const R3IScene *s = &g_r3i.scene;
    float nearest[3]; // the box's point nearest the eye
    for (int j = 0; j < 3; j++) nearest[j] = std::fmin(std::fmax(s->eye[j], low[j]), high[j]);
    if (!before_fog_end(nearest, 0)) return 0;
    for (int p = 0; p < 6; p++) {
        const float *pl = s->planes[p];
        float corner[3] = {pl[0] >= 0 ? high[0] : low[0], pl[1] >= 0 ? high[1] : low[1],
                           pl[2] >= 0 ? high[2] : low[2]}; // the corner furthest inside
        if (dot3(pl, corner) + pl[3] < 0) return 0;
    }
    return 1;
}

// ---- Scene settings -----------------------------------------------------------------------------

R3I_EXPORT void R3I_SetSky(uint32_t zenith, uint32_t horizon) {
    g_r3i.scene.sky_zenith = zenith;
    g_r3i.scene.sky_horizon = horizon;
}

R3I_EXPORT void R3I_SetSun(const float *direction, uint32_t colour, uint32_t ambient) {
    R3IScene *s = &g_r3i.scene;
    if (direction) {
        memcpy(s->sun_direction, direction, sizeof s->sun_direction);
        normalise(s->sun_direction);
    }
    colour_rgb(colour, s->sun_colour);
    colour_rgb(ambient, s->ambient);
}

R3I_EXPORT void R3I_SetFog(uint32_t colour, float start, float end) {
    R3IScene *s = &g_r3i.scene;
    colour_rgb(colour, s->fog_colour);
    s->fog_start = start > 0 ? start : 0;
    s->fog_end = end > s->fog_start ? end : 0;
}

R3I_EXPORT int R3I_SetPointLights(const R3ILight *lights, int count) {
    if (count < 0 || count > SCENE_DRAWS_MAX || (count && !lights))
        return r3i_fail("R3I_SetPointLights: %d lights", count);
    g_r3i.scene.lights.assign(lights, lights + count);
    return 1;
}

// ---- Draw list ----------------------------------------------------------------------------------

R3I_EXPORT int R3I_BeginScene(const R3ICamera *camera, float seconds) {
    if (!g_r3i.window) return r3i_fail("R3I_BeginScene: no window");
    if (!camera) return r3i_fail("R3I_BeginScene: no camera");
    R3IScene *s = &g_r3i.scene;
    s->model_draws.clear();
    s->mesh_draws.clear();
    s->batch_draws.clear();
    r3i_sprites_begin();
    s->open = 1;
    s->seconds = seconds;
    s->camera = *camera;
    return 1;
}

static float matrix_determinant3(const float *m) {
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
           m[2] * (m[4] * m[9] - m[5] * m[8]);
}

R3I_EXPORT void R3I_DrawModel(int model, int set, float seconds, const float *matrix,
                              uint32_t tint) {
    R3IScene *s = &g_r3i.scene;
    Model3D *m = r3i_model_find(model);
    if (!s->open || !m || !matrix || s->model_draws.size() >= SCENE_DRAWS_MAX) return;
    if (set < 0 || set >= (int)m->x.sets.size() || set >= KEY_SETS_MAX) set = -1;
    ModelDraw draw;
    float duration = x_model_set_seconds(&m->x, set);
    long step = 0;
    if (set >= 0 && duration > 0 && std::isfinite(seconds)) {
        float t = std::fmod(std::fmod(seconds, duration) + duration, duration);
        step = (long)(t * POSE_STEPS_PER_SECOND);
        if (step >= POSE_STEPS_MAX) step = POSE_STEPS_MAX - 1; // sets of more than 38 hours
    }
    draw.seconds = (float)step / POSE_STEPS_PER_SECOND;
    draw.set = set;
    draw.key = (uint64_t)model << KEY_MODEL_SHIFT | (uint64_t)(set + 1) << KEY_SET_SHIFT |
               (uint64_t)step << 1 | (matrix_determinant3(matrix) < 0);
    r3i_instance_fill(&draw.instance, matrix, tint);
    s->model_draws.push_back(draw);
}

R3I_EXPORT void R3I_DrawMesh(int mesh, const float *matrix, uint32_t tint) {
    R3IScene *s = &g_r3i.scene;
    if (!s->open || !r3i_mesh_find(mesh) || !matrix || s->mesh_draws.size() >= SCENE_DRAWS_MAX)
        return;
    MeshDraw draw;
    draw.mesh = mesh;
    r3i_instance_fill(&draw.instance, matrix, tint);
    s->mesh_draws.push_back(draw);
}

R3I_EXPORT void R3I_DrawStaticBatch(int batch) {
    R3IScene *s = &g_r3i.scene;
    if (!s->open || batch <= 0 || batch > (int)g_r3i.gpu.batches.size()) return;
    if (s->batch_draws.size() < SCENE_DRAWS_MAX) s->batch_draws.push_back(batch);
}

// ---- Drawing ------------------------------------------------------------------------------------

static void draw_sky() {
    const R3IScene *s = &g_r3i.scene;
    GLuint program = g_r3i.gpu.program_sky;
    float zenith[3], horizon[3];
    colour_rgb(s->sky_zenith, zenith);
    colour_rgb(s->sky_horizon, horizon);
    glUseProgram(program);
    glUniform3fv(glGetUniformLocation(program, "u_forward"), 1, s->forward);
    glUniform3fv(glGetUniformLocation(program, "u_right"), 1, s->right);
    glUniform3fv(glGetUniformLocation(program, "u_up"), 1, s->up);
    glUniform3fv(glGetUniformLocation(program, "u_zenith"), 1, zenith);
    glUniform3fv(glGetUniformLocation(program, "u_horizon"), 1, horizon);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // the triangle turns the other way; nothing solid is drawn after it
    glBindVertexArray(g_r3i.gpu.vao_empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// The lights nearest the eye (a lamp beside the hero matters more than one across the map),
// leaving out those whose reach lies wholly outside the view: every vertex pays for each light.
static void lights_upload() {
    R3IScene *s = &g_r3i.scene;
    std::vector<R3ILight> *lights = &s->lights;
    lights->erase(std::remove_if(lights->begin(), lights->end(),
                                 [](const R3ILight &l) {
                                     return !r3i_sphere_visible(l.position, std::fabs(l.radius));
                                 }),
                  lights->end());
    auto nearer = [s](const R3ILight &a, const R3ILight &b) {
        float da = 0, db = 0;
        for (int j = 0; j < 3; j++)
            da += (a.position[j] - s->eye[j]) * (a.position[j] - s->eye[j]),
                db += (b.position[j] - s->eye[j]) * (b.position[j] - s->eye[j]);
        return da < db;
    };
    int count = std::min((int)lights->size(), R3I_LIGHTS_MAX);
    std::partial_sort(lights->begin(), lights->begin() + count, lights->end(), nearer);
    for (int i = 0; i < count; i++) {
        memcpy(s_lights.positions + i * 4, (*lights)[(size_t)i].position, 3 * sizeof(float));
        s_lights.positions[i * 4 + 3] = std::fmax((*lights)[(size_t)i].radius, 0.01f);
        memcpy(s_lights.colours + i * 3, (*lights)[(size_t)i].colour, 3 * sizeof(float));
    }
    s_lights.count = count;
    for (uint32_t &given : s_lights.given) given = ~0u;
}

// Gives the program of `pass` (the one in use) only the lights that reach the box `low`..`high`:
// every vertex pays for each light it is given, and most of the scenery in view lies beyond the
// reach of all of them. A light adds nothing beyond its reach, so the picture stays the same.
static void lights_limit(int pass, const float *low, const float *high) {
    uint32_t mask = 0;
    for (int i = 0; i < s_lights.count; i++) {
        const float *light = s_lights.positions + i * 4;
        float d2 = 0;
        for (int j = 0; j < 3; j++) {
            float out = std::fmax(std::fmax(low[j] - light[j], light[j] - high[j]), 0.0f);
            d2 += out * out;
        }
        if (d2 < light[3] * light[3]) mask |= 1u << i;
    }
    if (mask == s_lights.given[pass]) return;
    s_lights.given[pass] = mask;
    float positions[R3I_LIGHTS_MAX * 4], colours[R3I_LIGHTS_MAX * 3];
    int n = 0;
    for (int i = 0; i < s_lights.count; i++)
        if (mask >> i & 1) {
            memcpy(positions + n * 4, s_lights.positions + i * 4, 4 * sizeof(float));
            memcpy(colours + n * 3, s_lights.colours + i * 3, 3 * sizeof(float));
            n++;
        }
    const SceneUniforms *u = &s_uniforms[pass];
    glUniform1i(u->light_count, n);
    if (n) {
        glUniform4fv(u->lights, n, positions);
        glUniform3fv(u->light_colours, n, colours);
    }
}

// The box around a sphere, for lights_limit.
static void lights_limit_sphere(int pass, const float *centre, float radius) {
    float low[3], high[3];
    for (int j = 0; j < 3; j++) low[j] = centre[j] - radius, high[j] = centre[j] + radius;
    lights_limit(pass, low, high);
}

static void scene_uniforms() {
    const R3IScene *s = &g_r3i.scene;
    for (int pass = 0; pass < PASS_COUNT; pass++) {
        const SceneUniforms *u = &s_uniforms[pass];
        glUseProgram(g_r3i.gpu.program_3d[pass]);
        glUniformMatrix4fv(u->view_projection, 1, GL_FALSE, s->view_projection);
        glUniform3fv(u->eye, 1, s->eye);
        glUniform3fv(u->sun_direction, 1, s->sun_direction);
        glUniform3fv(u->sun_colour, 1, s->sun_colour);
        glUniform3fv(u->ambient, 1, s->ambient);
        glUniform3fv(u->fog_colour, 1, s->fog_colour);
        glUniform2f(u->fog, s->fog_start, s->fog_end);
    }
    lights_upload();
}

static void bind_texture(int texture) {
    GLuint name = r3i_texture_name(texture);
    glBindTexture(GL_TEXTURE_2D, name ? name : g_r3i.gpu.white);
}

// Batches in view (nearest first since batches_sort), the parts of one pass.
static void draw_batches(int pass) {
    R3IScene *s = &g_r3i.scene;
    for (int id : s->batch_draws) {
        const Batch3D *batch = &g_r3i.gpu.batches[(size_t)id - 1];
        if (!batch->used) continue;
        if (pass != PASS_GLOW) lights_limit(pass, batch->low, batch->high);
        r3i_batch_draw(batch, s_uniforms[pass].part, pass);
    }
}

// Squared distance from the eye to a point.
static float eye_distance2(const float *p) {
    const float *eye = g_r3i.scene.eye;
    float to[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    return dot3(to, to);
}

// Keeps the batches in view, nearest first, so that near scenery hides what lies behind it
// before the far scenery is shaded.
static void batches_sort() {
    R3IScene *s = &g_r3i.scene;
    std::vector<std::pair<float, int>> kept;
    for (int id : s->batch_draws) {
        const Batch3D *batch = &g_r3i.gpu.batches[(size_t)id - 1];
        if (!batch->used) continue;
        if (!r3i_box_visible(batch->low, batch->high)) {
            s->stats.batches_culled++;
            continue;
        }
        float centre[3];
        for (int j = 0; j < 3; j++) centre[j] = (batch->low[j] + batch->high[j]) / 2;
        kept.push_back({eye_distance2(centre), id});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const std::pair<float, int> &a, const std::pair<float, int> &b) {
                         return a.first < b.first;
                     });
    s->batch_draws.clear();
    for (const auto &k : kept) s->batch_draws.push_back(k.second);
    s->stats.batches_drawn = (int)kept.size();
}

// Keeps the meshes in view, nearest first.
static void meshes_sort() {
    R3IScene *s = &g_r3i.scene;
    std::vector<std::pair<float, MeshDraw>> kept;
    for (const MeshDraw &draw : s->mesh_draws) {
        const Mesh3D *mesh = r3i_mesh_find(draw.mesh);
        if (!mesh) continue;
        float centre[3];
        x_mat_point(draw.instance.rows, mesh->centre, centre);
        float scale = std::sqrt(std::fabs(matrix_determinant3(draw.instance.rows)));
        if (!r3i_sphere_visible(centre, mesh->radius * std::fmax(scale, 1.0f))) continue;
        kept.push_back({eye_distance2(centre), draw});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const std::pair<float, MeshDraw> &a, const std::pair<float, MeshDraw> &b) {
                         return a.first < b.first;
                     });
    s->mesh_draws.clear();
    for (const auto &k : kept) s->mesh_draws.push_back(k.second);
}

// The meshes in view whose part is drawn in `pass`.
static void draw_meshes(int pass) {
    R3IScene *s = &g_r3i.scene;
    float identity[16];
    x_mat_identity(identity);
    glUniformMatrix4fv(s_uniforms[pass].part, 1, GL_FALSE, identity);
    for (const MeshDraw &draw : s->mesh_draws) {
        const Mesh3D *mesh = r3i_mesh_find(draw.mesh);
        const GpuPart &part = mesh->buffer.parts[0];
        if (r3i_part_pass(&part, part.texture, draw.instance.tint >> 24) != pass) continue;
        float centre[3];
        x_mat_point(draw.instance.rows, mesh->centre, centre);
        float scale = std::sqrt(std::fabs(matrix_determinant3(draw.instance.rows)));
        lights_limit_sphere(pass, centre, mesh->radius * std::fmax(scale, 1.0f));
        glFrontFace(matrix_determinant3(draw.instance.rows) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(mesh->buffer.vao);
        r3i_instance_constant(draw.instance.rows, draw.instance.tint);
        bind_texture(part.texture);
        glDrawElements(GL_TRIANGLES, part.count, GL_UNSIGNED_INT, nullptr);
        s->stats.draw_calls++, s->stats.triangles += part.count / 3;
    }
    glFrontFace(GL_CW);
}

static int key_model(uint64_t key) {
    return (int)(key >> KEY_MODEL_SHIFT & 0xFFFF);
}

static int key_lod(uint64_t key) {
    return (int)(key >> KEY_LOD_SHIFT);
}

// The instances of the large models of the static batches in view join the model draws (rest
// pose, no animation).
static void batches_queue_models() {
    R3IScene *s = &g_r3i.scene;
    for (int id : s->batch_draws) {
        const Batch3D *batch = &g_r3i.gpu.batches[(size_t)id - 1];
        for (const BatchModel &bm : batch->models) {
            ModelDraw draw;
            draw.seconds = 0;
            draw.set = -1;
            for (const GpuInstance &placed : bm.placed) {
                draw.key =
                    (uint64_t)bm.model << KEY_MODEL_SHIFT | (matrix_determinant3(placed.rows) < 0);
                draw.instance = placed;
                s->model_draws.push_back(draw);
            }
        }
    }
}

// The level of detail for a model whose sphere (radius already scaled) lies `distance` away.
static int model_lod(const Model3D *m, float distance, float radius) {
    int lod = 0;
    while (lod < LOD_COARSE && !m->coarse[lod].empty() && distance > k_lod_radii[lod] * radius)
        lod++;
    return lod;
}

// Keeps the model draws in view, each with its level of detail, in key order (near levels first,
// then model, set, pose, mirroring).
static void models_cull_and_sort() {
    R3IScene *s = &g_r3i.scene;
    size_t kept = 0;
    for (const ModelDraw &draw : s->model_draws) {
        const Model3D *m = r3i_model_find(key_model(draw.key));
        if (!m) continue; // freed since it was queued
        const float *rows = draw.instance.rows;
        float centre[3], scale = 0;
        x_mat_point(rows, m->centre, centre);
        for (int r = 0; r < 3; r++)
            scale = std::fmax(scale, std::sqrt(rows[r * 4] * rows[r * 4] +
                                               rows[r * 4 + 1] * rows[r * 4 + 1] +
                                               rows[r * 4 + 2] * rows[r * 4 + 2]));
        if (!r3i_sphere_visible(centre, m->radius * scale)) {
            s->stats.models_culled++;
            continue;
        }
        float to[3] = {centre[0] - s->eye[0], centre[1] - s->eye[1], centre[2] - s->eye[2]};
        int lod = model_lod(m, std::sqrt(dot3(to, to)), m->radius * std::fmax(scale, 0.01f));
        s->model_draws[kept] = draw;
        memcpy(s->model_draws[kept].sphere, centre, sizeof centre);
        s->model_draws[kept].sphere[3] = m->radius * scale;
        s->model_draws[kept++].key |= (uint64_t)lod << KEY_LOD_SHIFT;
    }
    s->model_draws.resize(kept);
    std::stable_sort(s->model_draws.begin(), s->model_draws.end(),
                     [](const ModelDraw &a, const ModelDraw &b) { return a.key < b.key; });
}

// The lights that reach any of the model draws `first`..`first + count`.
static void lights_limit_group(int pass, size_t first, int count) {
    const std::vector<ModelDraw> &draws = g_r3i.scene.model_draws;
    float low[3] = {3e38f, 3e38f, 3e38f}, high[3] = {-3e38f, -3e38f, -3e38f};
    for (size_t i = first; i < first + (size_t)count; i++) {
        const float *sphere = draws[i].sphere;
        for (int j = 0; j < 3; j++)
            low[j] = std::fmin(low[j], sphere[j] - sphere[3]),
            high[j] = std::fmax(high[j], sphere[j] + sphere[3]);
    }
    lights_limit(pass, low, high);
}

// The lowest tint alpha of the model draws `first`..`first + count`.
static int group_tint_alpha(size_t first, int count) {
    const std::vector<ModelDraw> &draws = g_r3i.scene.model_draws;
    uint32_t lowest = 255;
    for (size_t i = first; i < first + (size_t)count; i++)
        lowest = std::min(lowest, draws[i].instance.tint >> 24);
    return (int)lowest;
}

// The world matrix of every frame of the group's pose (the rest pose when it has no set).
static const float *group_pose(const ModelDraw &draw, const Model3D *m, std::vector<float> *locals,
                               std::vector<float> *worlds) {
    if (draw.set < 0) return m->rest.data();
    locals->resize(m->x.frames.size() * 16), worlds->resize(locals->size());
    x_model_pose_local(&m->x, draw.set, draw.seconds, locals->data());
    x_model_pose_world(&m->x, locals->data(), worlds->data());
    return worlds->data();
}

// One group: every instance of a model in the same pose and detail, drawn mesh by mesh and
// texture by texture with the instance data of `first`..`first + count`.
static void draw_model_group(const ModelDraw &draw, size_t first, int count, int pass) {
    R3IScene *s = &g_r3i.scene;
    const Model3D *m = r3i_model_find(key_model(draw.key));
    int lod = key_lod(draw.key);
    const std::vector<GpuBuffer> &meshes = lod ? m->coarse[lod - 1] : m->meshes;
    std::vector<float> locals, worlds;
    const float *pose = nullptr;
    float identity[16];
    x_mat_identity(identity);
    int tint_alpha = group_tint_alpha(first, count), lit = 0;
    glFrontFace(draw.key & 1 ? GL_CCW : GL_CW);
    for (size_t i = 0; i < meshes.size(); i++) {
        int frame = m->x.meshes[i].frame, bound = 0;
        for (const GpuPart &part : meshes[i].parts) {
            int texture = part.texture >= 0 ? m->textures[(size_t)part.texture] : 0;
            if (part.count <= 0 || r3i_part_pass(&part, texture, tint_alpha) != pass) continue;
            if (!bound) { // the mesh's frame, buffers and lights, once it has a part in this pass
                if (pass != PASS_GLOW && !lit) lights_limit_group(pass, first, count), lit = 1;
                if (!pose) pose = group_pose(draw, m, &locals, &worlds);
                glUniformMatrix4fv(s_uniforms[pass].part, 1, GL_FALSE,
                                   frame >= 0 ? pose + (size_t)frame * 16 : identity);
                glBindVertexArray(meshes[i].vao);
                r3i_instances_bind(g_r3i.gpu.instance_vbo, first);
                bound = 1;
            }
            bind_texture(texture);
            glDrawElementsInstanced(GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
                                    (void *)(part.first * sizeof(uint32_t)), count);
            s->stats.draw_calls++, s->stats.triangles += part.count / 3 * count;
        }
    }
    s->stats.instances += pass == PASS_SOLID ? count : 0;
    glFrontFace(GL_CW);
}

static void draw_models(int pass) {
    R3IScene *s = &g_r3i.scene;
    if (s->model_draws.empty()) return;
    for (size_t first = 0; first < s->model_draws.size();) {
        size_t end = first;
        while (end < s->model_draws.size() && s->model_draws[end].key == s->model_draws[first].key)
            end++;
        draw_model_group(s->model_draws[first], first, (int)(end - first), pass);
        first = end;
    }
}

// The instance data of every model draw in one buffer, in group order.
static void models_upload() {
    R3IScene *s = &g_r3i.scene;
    models_cull_and_sort();
    if (s->model_draws.empty()) return;
    std::vector<GpuInstance> instances(s->model_draws.size());
    for (size_t i = 0; i < instances.size(); i++) instances[i] = s->model_draws[i].instance;
    glBindBuffer(GL_ARRAY_BUFFER, g_r3i.gpu.instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(instances.size() * sizeof(GpuInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

// Everything solid, each part in its pass: what cannot lose a pixel first (models, near levels
// of detail first, then the batches, nearest first), hiding what lies behind it from the rest;
// then what the alpha test may cut (leaves, fences); the meshes last, as the client gives them
// the ground, which most of the rest covers.
static void draw_solid() {
    const GLuint *programs = g_r3i.gpu.program_3d;
    glUseProgram(programs[PASS_SOLID]);
    draw_models(PASS_SOLID);
    draw_batches(PASS_SOLID);
    glUseProgram(programs[PASS_CUT]);
    draw_models(PASS_CUT);
    draw_batches(PASS_CUT);
    draw_meshes(PASS_CUT);
    glUseProgram(programs[PASS_SOLID]);
    draw_meshes(PASS_SOLID);
}

// Light cards after everything solid: added to what lies behind, tested against the depth but
// not writing it, seen from both sides.
static void draw_glow() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(g_r3i.gpu.program_3d[PASS_GLOW]);
    draw_models(PASS_GLOW);
    draw_batches(PASS_GLOW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

R3I_EXPORT void R3I_EndScene(void) {
    R3IScene *s = &g_r3i.scene;
    if (!s->open || !g_r3i.window) return;
    s->open = 0;
    s->stats = R3ISceneStats();
    R3IRender *gpu = &g_r3i.gpu;
    // The far plane sits at the fog's end: nothing is drawn that the fog hides, and no edge shows.
    float far_plane = s->camera.far_plane;
    if (s->fog_end > 0 && (far_plane <= 0 || s->fog_end < far_plane)) far_plane = s->fog_end;
    camera_matrices(&s->camera, gpu->height > 0 ? (float)gpu->width / gpu->height : 1, far_plane);
    camera_planes();
    r3i_2d_flush();
    r3i_effect_begin();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, gpu->sampler_3d);
    scene_uniforms();
    batches_sort();
    meshes_sort();
    batches_queue_models();
    models_upload();
    // The sky fills what the solid scene left, then the light cards are added.
    draw_solid();
    draw_sky();
    draw_glow();
    r3i_sprites_draw();
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    r3i_effect_end();
}

R3I_EXPORT int R3I_SceneStats(R3ISceneStats *stats) {
    if (!stats) return 0;
    *stats = g_r3i.scene.stats;
    stats->scale_percent = g_r3i.gpu.scale_percent ? g_r3i.gpu.scale_percent : 100;
    return 1;
}
