// Screen effects: the game's fragment programs (written for GLSL 1.20: gl_TexCoord[0],
// texture2D, gl_FragColor) rewritten for the core profile and run over the finished 3D frame,
// which is drawn into an off-screen colour and depth target while an effect is set; the same
// target, smaller than the window, serves the render scale.
#include <cstring>
#include <string>

#include "engine/effect_source.h"
#include "engine/r3i_internal.h"
#include "engine/render_scale.h"

// ---- Constants ----------------------------------------------------------------------------------

// The whole-screen triangle of the effect pass.
static const char *const k_vertex_effect = R"(#version 330 core
out vec2 r3i_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    r3i_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

#define SCALE_PERCENT_MIN 25
#define SCALE_SETTLE_MS   700   // between automatic steps
#define SCALE_BUDGET_MS   16.7f // a frame's budget when frames are not paced

// ---- Off-screen target --------------------------------------------------------------------------

// The scene's size in pixels.
static void target_size(int *width, int *height) {
    const R3IRender *gpu = &g_r3i.gpu;
    int percent = gpu->scale_percent ? gpu->scale_percent : 100;
    *width = gpu->width * percent / 100, *height = gpu->height * percent / 100;
    if (*width < 1) *width = 1;
    if (*height < 1) *height = 1;
}

static void target_free() {
    R3IRender *gpu = &g_r3i.gpu;
    if (gpu->fbo) glDeleteFramebuffers(1, &gpu->fbo);
    if (gpu->fbo_colour) glDeleteTextures(1, &gpu->fbo_colour);
    if (gpu->fbo_depth) glDeleteRenderbuffers(1, &gpu->fbo_depth);
    gpu->fbo = gpu->fbo_colour = gpu->fbo_depth = 0;
    gpu->fbo_width = gpu->fbo_height = 0;
}

// A colour texture and a depth buffer the size of the scene (made again when it changes).
static int target_ready() {
    R3IRender *gpu = &g_r3i.gpu;
    int width, height;
    target_size(&width, &height);
    if (gpu->fbo && gpu->fbo_width == width && gpu->fbo_height == height) return 1;
    target_free();
    glGenTextures(1, &gpu->fbo_colour);
    glBindTexture(GL_TEXTURE_2D, gpu->fbo_colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenRenderbuffers(1, &gpu->fbo_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu->fbo_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &gpu->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu->fbo_colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->fbo_depth);
    int ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) target_free();
    gpu->fbo_width = width, gpu->fbo_height = height;
    return ok;
}

// ---- The pass -----------------------------------------------------------------------------------

void r3i_effect_begin() {
    R3IRender *gpu = &g_r3i.gpu;
    int scaled = gpu->scale_percent && gpu->scale_percent < 100;
    // Without a working target the scene goes straight to the window (effect and scale skipped).
    gpu->offscreen = (gpu->program_effect || scaled) && target_ready();
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->offscreen ? gpu->fbo : 0);
    if (gpu->offscreen)
        glViewport(0, 0, gpu->fbo_width, gpu->fbo_height);
    else
        glViewport(0, 0, gpu->width, gpu->height);
}

// The scene without an effect: stretched over the window as one 2D picture (upside down: GL's
// rows run upwards).
static void target_stretch() {
    R3IRender *gpu = &g_r3i.gpu;
    r3i_2d_quad(gpu->fbo_colour, 0, 0, (float)gpu->width, (float)gpu->height, 0, 1, 1, 0,
                0xFFFFFFFFu);
    r3i_2d_flush();
}

void r3i_effect_end() {
    R3IRender *gpu = &g_r3i.gpu;
    if (!gpu->offscreen) return;
    gpu->offscreen = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gpu->width, gpu->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (!gpu->program_effect) {
        target_stretch();
        return;
    }
    GLuint program = gpu->program_effect;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "scene"), 0);
    glUniform2f(glGetUniformLocation(program, "texel"), 1.0f / gpu->fbo_width,
                1.0f / gpu->fbo_height);
    glUniform1f(glGetUniformLocation(program, "time"), g_r3i.scene.seconds);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu->fbo_colour);
    glBindSampler(0, gpu->sampler_2d); // clamped: samples past the edge repeat the edge
    glBindVertexArray(gpu->vao_empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void r3i_effect_free() {
    if (g_r3i.gpu.program_effect) glDeleteProgram(g_r3i.gpu.program_effect);
    g_r3i.gpu.program_effect = 0;
    target_free();
}

R3I_EXPORT int R3I_SetRenderScale(int percent) {
    if (percent != 0 && (percent < SCALE_PERCENT_MIN || percent > 100))
        return r3i_fail("R3I_SetRenderScale: %d is not 0 or %d..100", percent, SCALE_PERCENT_MIN);
    g_r3i.gpu.scale_auto = percent == 0;
    g_r3i.gpu.scale_percent = percent ? percent : 100;
    g_r3i.gpu.busy_ms = 0;
    return 1;
}

// Steps (render_scale_next) are at least SCALE_SETTLE_MS apart, each measured afresh.
void r3i_scale_adapt(uint32_t busy_ms) {
    R3IRender *gpu = &g_r3i.gpu;
    float budget = g_r3i.frame_ms > 0 ? (float)g_r3i.frame_ms : SCALE_BUDGET_MS;
    gpu->busy_ms = gpu->busy_ms == 0 ? busy_ms : gpu->busy_ms * 0.85f + busy_ms * 0.15f;
    uint32_t now = SDL_GetTicks();
    if (now - gpu->scale_changed < SCALE_SETTLE_MS) return;
    int next = render_scale_next(gpu->scale_percent, gpu->busy_ms, budget);
    if (next == gpu->scale_percent) return;
    gpu->scale_percent = next;
    gpu->scale_changed = now;
    gpu->busy_ms = 0; // measure the new size afresh
}

R3I_EXPORT int R3I_SetScreenEffect(const char *source, int64_t size) {
    if (!g_r3i.window) return r3i_fail("R3I_SetScreenEffect: no window");
    if (!source || size <= 0) {
        r3i_effect_free();
        return 1;
    }
    std::string text, reason;
    if (!effect_translate(source, (size_t)size, &text, &reason))
        return r3i_fail("R3I_SetScreenEffect: %s", reason.c_str());
    GLuint program = r3i_gl_program(k_vertex_effect, text.c_str(), nullptr);
    if (!program) return r3i_fail("R3I_SetScreenEffect: %s", g_r3i.error.c_str());
    r3i_effect_free();
    g_r3i.gpu.program_effect = program;
    return 1;
}
