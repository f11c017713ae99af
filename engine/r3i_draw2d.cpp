// 2D drawing in window pixels: rectangles, images and text become textured quads gathered per
// texture and drawn together by one small program (the core profile has no immediate mode).
#include <cstring>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define FLOATS_PER_VERTEX 5 // x, y, u, v, colour bits

// Pixels are mapped to clip space, with y flipped so that row 0 is the top. For an 800-wide
// window, x=400 gives 0 and x=800 gives 1.
static const char *const k_vertex_2d = R"(#version 330 core
in vec2 a_position;
in vec2 a_uv;
in vec4 a_colour;
uniform vec2 u_screen; // drawable size in pixels
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The texel times the interpolated colour: the 2D quads' program and the scene's sprites'.
const char *const r3i_fragment_textured = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 r3i_colour;
void main() {
    r3i_colour = texture(u_texture, v_uv) * v_colour;
}
)";

// ---- Setting up ---------------------------------------------------------------------------------

int r3i_2d_start() {
    R3IRender *gpu = &g_r3i.gpu;
    // r3i_gl_program binds these names to locations 0, 1 and 2 in this order, which the attribute
    // pointers below rely on. The nullptr ends the list.
    static const char *const attributes[] = {"a_position", "a_uv", "a_colour", nullptr};
    gpu->program_2d = r3i_gl_program(k_vertex_2d, r3i_fragment_textured, attributes);
    if (!gpu->program_2d) return 0;
    glGenVertexArrays(1, &gpu->vao_2d);
    glGenBuffers(1, &gpu->vbo_2d);
    glBindVertexArray(gpu->vao_2d);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo_2d);
    // A vertex is five floats, so the stride is 20 bytes.
    GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void *)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void *)(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // The fifth float's four bytes are read as normalised unsigned bytes, so 255 becomes 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void *)(4 * sizeof(float)));
    glBindVertexArray(0);
    glUseProgram(gpu->program_2d);
    // Sampler unit 0 matches the GL_TEXTURE0 unit that r3i_2d_flush binds.
    glUniform1i(glGetUniformLocation(gpu->program_2d, "u_texture"), 0);
    // Pictures and text are drawn with clamped edges; the scene's sampler repeats.
    glGenSamplers(1, &gpu->sampler_2d);
    glSamplerParameteri(gpu->sampler_2d, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(gpu->sampler_2d, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(gpu->sampler_2d, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(gpu->sampler_2d, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Room for one full batch: QUAD_BATCH quads of 6 vertices of 5 floats each.
    gpu->quads.reserve(QUAD_BATCH * 6 * FLOATS_PER_VERTEX);
    return 1;
}

void r3i_2d_stop() {
    R3IRender *gpu = &g_r3i.gpu;
    if (gpu->program_2d) glDeleteProgram(gpu->program_2d);
    if (gpu->vbo_2d) glDeleteBuffers(1, &gpu->vbo_2d);
    if (gpu->vao_2d) glDeleteVertexArrays(1, &gpu->vao_2d);
    if (gpu->sampler_2d) glDeleteSamplers(1, &gpu->sampler_2d);
    // Zeroing the names lets stop run twice, or start run again, without deleting stale names.
    gpu->program_2d = gpu->vbo_2d = gpu->vao_2d = gpu->sampler_2d = 0;
    gpu->quads.clear();
}

void r3i_2d_resize(int width, int height) {
    // Quads already queued are drawn with the old size before it changes.
    r3i_2d_flush();
    g_r3i.gpu.width = width;
    g_r3i.gpu.height = height;
}

// ---- Quads --------------------------------------------------------------------------------------

void r3i_2d_flush() {
    R3IRender *gpu = &g_r3i.gpu;
    // With nothing queued or no program, no GL state is touched.
    if (gpu->quads.empty() || !gpu->program_2d) return;
    // Quads always go to the window, never to an off-screen target that may still be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gpu->width, gpu->height);
    // Depth and culling are off, so quads layer in the order they were queued and either winding
    // shows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gpu->program_2d);
    glUniform2f(glGetUniformLocation(gpu->program_2d, "u_screen"), (float)gpu->width,
                (float)gpu->height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu->quad_texture);
    glBindSampler(0, gpu->sampler_2d);
    glBindVertexArray(gpu->vao_2d);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo_2d);
    // The whole queue is uploaded again on every flush.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(gpu->quads.size() * sizeof(float)),
                 gpu->quads.data(), GL_STREAM_DRAW);
    // The vertex count is the float count divided by 5.
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(gpu->quads.size() / FLOATS_PER_VERTEX));
    glBindVertexArray(0);
    gpu->quads.clear();
}

static void quad_vertex(std::vector<float> *out, float x, float y, float u, float v,
                        uint32_t colour) {
    float bits;
    // Converting the integer to float would change its bytes; the attribute reads these bytes
    // directly as the colour.
    memcpy(&bits, &colour, sizeof bits); // the colour's bytes travel as they are
    out->insert(out->end(), {x, y, u, v, bits});
}

void r3i_2d_quad(GLuint texture, float x, float y, float w, float h, float u0, float v0, float u1,
                 float v1, uint32_t colour) {
    R3IRender *gpu = &g_r3i.gpu;
    // Texture 0 means the white texture, so the colour is drawn as it is.
    if (!texture) texture = gpu->white;
    // Consecutive quads with the same texture share a single draw call. A new texture or a full
    // queue flushes first.
    if (texture != gpu->quad_texture ||
        gpu->quads.size() >= (size_t)QUAD_BATCH * 6 * FLOATS_PER_VERTEX)
        r3i_2d_flush();
    gpu->quad_texture = texture;
    std::vector<float> *q = &gpu->quads;
    // Two triangles: top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left.
    quad_vertex(q, x, y, u0, v0, colour);
    quad_vertex(q, x + w, y, u1, v0, colour);
    quad_vertex(q, x + w, y + h, u1, v1, colour);
    quad_vertex(q, x, y, u0, v0, colour);
    quad_vertex(q, x + w, y + h, u1, v1, colour);
    quad_vertex(q, x, y + h, u0, v1, colour);
}

// ---- Drawing calls ------------------------------------------------------------------------------

R3I_EXPORT void R3I_Clear(uint32_t colour) {
    if (!g_r3i.window) return;
    // Queued quads are dropped rather than drawn.
    g_r3i.gpu.quads.clear(); // whatever waited would be cleared away anyway
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, g_r3i.gpu.width, g_r3i.gpu.height);
    // The low byte is red, then green, then blue: 0x0000FF clears to red. The top byte is ignored
    // and alpha is always 1.
    glClearColor((colour & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f,
                 ((colour >> 16) & 255) / 255.0f, 1.0f);
    // glClear only clears depth while depth writes are enabled.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

R3I_EXPORT void R3I_DrawRect(float x, float y, float width, float height, uint32_t colour) {
    if (!g_r3i.window) return;
    // A white texture with full 0..1 coordinates leaves the colour alone.
    r3i_2d_quad(0, x, y, width, height, 0, 0, 1, 1, colour);
}

R3I_EXPORT void R3I_DrawImage(int texture, float x, float y, float width, float height,
                              uint32_t tint) {
    // An unknown texture draws nothing rather than a white rectangle.
    GLuint name = r3i_texture_name(texture);
    if (!name || !g_r3i.window) return;
    r3i_2d_quad(name, x, y, width, height, 0, 0, 1, 1, tint);
}
