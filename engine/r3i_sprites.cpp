// Sprites: textured squares in the scene for particles (facing the camera) and marks (lying on
// the ground). They are gathered between R3I_BeginScene and R3I_EndScene and drawn last, after
// everything solid and the light cards: tested against the depth, never writing it, blended
// (over what lies behind, or added to it), fading into the fog.
#include <cmath>
#include <cstring>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define SPRITES_MAX       (1 << 16) // sprites in one frame; more are dropped
#define FLOATS_PER_VERTEX 9         // position, uv, colour (4 floats)

static const char *const k_vertex_sprite = R"(#version 330 core
in vec3 a_position;
in vec2 a_uv;
in vec4 a_colour;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform vec2 u_fog; // start, end; end <= 0: none
out vec2 v_uv;
out vec4 v_colour;
void main() {
    float fog = u_fog.y <= 0.0 ? 0.0 : clamp((length(a_position - u_eye) - u_fog.x) /
                                             max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    v_uv = a_uv;
    v_colour = vec4(a_colour.rgb, a_colour.a * (1.0 - fog));
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// ---- Types --------------------------------------------------------------------------------------

// One R3I_DrawSprites call, kept until R3I_EndScene.
struct SpriteGroup {
    int texture; // R3I texture id, 0 = white
    int flags;   // R3I_SPRITE_*
    size_t first, count;
};

// ---- Module state -------------------------------------------------------------------------------

// The program lives with the window; the queue with one frame.
static struct {
    GLuint program, vao, vbo;        // 0 until the first sprites are drawn
    std::vector<R3ISprite> sprites;  // queued this frame
    std::vector<SpriteGroup> groups; // in call order
    std::vector<float> vertices;     // built at the end of the frame
} s_sprites;

// ---- Queueing -----------------------------------------------------------------------------------

R3I_EXPORT void R3I_DrawSprites(int texture, const R3ISprite *sprites, int count, int flags) {
    if (!g_r3i.scene.open || !sprites || count <= 0) return;
    if (s_sprites.sprites.size() + (size_t)count > SPRITES_MAX) return;
    s_sprites.groups.push_back({texture, flags, s_sprites.sprites.size(), (size_t)count});
    s_sprites.sprites.insert(s_sprites.sprites.end(), sprites, sprites + count);
}

void r3i_sprites_begin() {
    s_sprites.sprites.clear();
    s_sprites.groups.clear();
}

// ---- Drawing ------------------------------------------------------------------------------------

static int sprites_program() {
    if (s_sprites.program) return 1;
    static const char *const attributes[] = {"a_position", "a_uv", "a_colour", nullptr};
    s_sprites.program = r3i_gl_program(k_vertex_sprite, r3i_fragment_textured, attributes);
    if (!s_sprites.program) return 0;
    glGenVertexArrays(1, &s_sprites.vao);
    glGenBuffers(1, &s_sprites.vbo);
    glBindVertexArray(s_sprites.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_sprites.vbo);
    GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void *)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void *)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void *)(5 * sizeof(float)));
    glBindVertexArray(0);
    glUseProgram(s_sprites.program);
    glUniform1i(glGetUniformLocation(s_sprites.program, "u_texture"), 0);
    return 1;
}

// The two edges of a sprite's square: across the view (facing the camera) or along the ground,
// turned by its angle.
static void sprite_edges(const R3ISprite *sprite, int flat, const float *right, const float *up,
                         float *a, float *b) {
    float c = std::cos(sprite->angle), s = std::sin(sprite->angle), h = sprite->size / 2;
    for (int j = 0; j < 3; j++) {
        float r = flat ? (j == 0) : right[j], u = flat ? (j == 2) : up[j];
        a[j] = (r * c + u * s) * h;
        b[j] = (u * c - r * s) * h;
    }
}

static void sprite_vertices(const R3ISprite *sprite, int flat, const float *right,
                            const float *up) {
    float a[3], b[3];
    sprite_edges(sprite, flat, right, up, a, b);
    float colour[4];
    for (int j = 0; j < 4; j++) colour[j] = ((sprite->colour >> (8 * j)) & 255) / 255.0f;
    static const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const auto &k : corners) {
        for (int j = 0; j < 3; j++)
            s_sprites.vertices.push_back(sprite->position[j] + a[j] * k[0] + b[j] * k[1]);
        s_sprites.vertices.push_back((k[0] + 1) / 2);
        s_sprites.vertices.push_back((1 - k[1]) / 2);
        s_sprites.vertices.insert(s_sprites.vertices.end(), colour, colour + 4);
    }
}

// The camera's right and up, unit length, from the scene's screen-edge vectors.
static void camera_axes(float *right, float *up) {
    const R3IScene *s = &g_r3i.scene;
    float lr = std::sqrt(s->right[0] * s->right[0] + s->right[1] * s->right[1] +
                         s->right[2] * s->right[2]);
    float lu = std::sqrt(s->up[0] * s->up[0] + s->up[1] * s->up[1] + s->up[2] * s->up[2]);
    for (int j = 0; j < 3; j++) {
        right[j] = lr > 0 ? s->right[j] / lr : 0;
        up[j] = lu > 0 ? s->up[j] / lu : 0;
    }
}

void r3i_sprites_draw() {
    if (s_sprites.groups.empty() || !sprites_program()) return;
    const R3IScene *s = &g_r3i.scene;
    float right[3], up[3];
    camera_axes(right, up);
    s_sprites.vertices.clear();
    for (const SpriteGroup &group : s_sprites.groups)
        for (size_t i = group.first; i < group.first + group.count; i++)
            sprite_vertices(&s_sprites.sprites[i], group.flags & R3I_SPRITE_FLAT, right, up);
    glUseProgram(s_sprites.program);
    glUniformMatrix4fv(glGetUniformLocation(s_sprites.program, "u_view_projection"), 1, GL_FALSE,
                       s->view_projection);
    glUniform3fv(glGetUniformLocation(s_sprites.program, "u_eye"), 1, s->eye);
    glUniform2f(glGetUniformLocation(s_sprites.program, "u_fog"), s->fog_start, s->fog_end);
    glBindVertexArray(s_sprites.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_sprites.vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(s_sprites.vertices.size() * sizeof(float)),
                 s_sprites.vertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindSampler(0, g_r3i.gpu.sampler_2d);
    for (const SpriteGroup &group : s_sprites.groups) {
        GLuint name = r3i_texture_name(group.texture);
        glBindTexture(GL_TEXTURE_2D, name ? name : g_r3i.gpu.white);
        glBlendFunc(GL_SRC_ALPHA, group.flags & R3I_SPRITE_ADD ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, (GLint)(group.first * 6), (GLsizei)(group.count * 6));
        g_r3i.scene.stats.draw_calls++;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindSampler(0, g_r3i.gpu.sampler_3d);
    glUseProgram(g_r3i.gpu.program_3d[PASS_SOLID]);
}

void r3i_sprites_stop() {
    if (s_sprites.program) glDeleteProgram(s_sprites.program);
    if (s_sprites.vbo) glDeleteBuffers(1, &s_sprites.vbo);
    if (s_sprites.vao) glDeleteVertexArrays(1, &s_sprites.vao);
    s_sprites.program = s_sprites.vbo = s_sprites.vao = 0;
    r3i_sprites_begin();
}
