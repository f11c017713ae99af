// The engine's lifecycle, its one window with its GL context, events, frames and screenshots.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/image_codec.h"
#include "engine/r3i_internal.h"

// The one engine state; R3I_Shutdown puts it back to its defaults so that R3I_Init can run again.
R3IState g_r3i;

// ---- Errors -------------------------------------------------------------------------------------

int r3i_fail(const char *format, ...) {
    // Longer messages are cut to 511 characters. The function always returns 0, so callers write
    // `return r3i_fail(...)` to fail and record a reason in one step.
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Stored in a std::string, so the pointer from R3I_GetLastError stays valid until the next
    // failure overwrites it.
    g_r3i.error = text;
    return 0;
}

R3I_EXPORT int R3I_Version(void) {
    return R3I_API_VERSION;
}
R3I_EXPORT const char *R3I_GetLastError(void) {
    return g_r3i.error.c_str();
}

// ---- Lifecycle ----------------------------------------------------------------------------------

R3I_EXPORT int R3I_Init(void) {
    // A second call does nothing and reports success.
    if (g_r3i.started) return 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        return r3i_fail("R3I_Init: no video: %s", SDL_GetError());
    // Music is a nicety: without an audio device the game runs silently.
    g_r3i.audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Game controllers are optional too; they are opened as they are plugged in.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_r3i.started = 1;
    g_r3i.frame_ms = FRAME_MS;
    g_r3i.music_volume = 1;
    // The base for R3I_Ticks, so that game time starts near 0 at initialisation.
    g_r3i.start_ticks = SDL_GetTicks();
    g_r3i.error.clear();
    // This only parses the font blob and needs no GL context; each face's texture is uploaded on
    // its first draw.
    r3i_text_start();
    return 1;
}

R3I_EXPORT void R3I_Shutdown(void) {
    if (!g_r3i.started) return;
    // The window is closed while SDL is still up, because deleting GL objects needs the context;
    // the state is reset last, which also clears `started`.
    r3i_audio_stop();
    R3I_CloseWindow();
    r3i_input_stop();
    SDL_Quit();
    g_r3i = R3IState();
}

// ---- Window -------------------------------------------------------------------------------------

// The GL side of a new window: functions, 2D and 3D programs, and the state 2D drawing expects.
static int gl_start() {
    const char *missing = nullptr;
    // On failure, `missing` names the GL entry that could not be found.
    if (!r3i_gl_load(&missing)) return r3i_fail("R3I_OpenWindow: OpenGL lacks %s", missing);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_r3i.window, &w, &h);
    // The drawable size is in pixels, and on high-DPI displays it can differ from the window size
    // given to SDL_CreateWindow.
    g_r3i.gpu.width = w, g_r3i.gpu.height = h;
    // A 1x1 opaque white texture, used when something is drawn without a texture of its own.
    static const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g_r3i.gpu.white);
    glBindTexture(GL_TEXTURE_2D, g_r3i.gpu.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glGenerateMipmap(GL_TEXTURE_2D);
    // If either start fails, R3I_OpenWindow calls R3I_CloseWindow, which runs gl_stop, so teardown
    // also runs after a partial start.
    if (!r3i_2d_start() || !r3i_3d_start()) return 0;
    return 1;
}

static void gl_stop() {
    r3i_effect_free();
    r3i_sprites_stop();
    r3i_models_free_all();
    r3i_3d_stop();
    r3i_2d_stop();
    if (g_r3i.gpu.white) glDeleteTextures(1, &g_r3i.gpu.white);
    // Resetting the render state zeroes `white` and the size, so nothing refers to deleted GL
    // names.
    g_r3i.gpu = R3IRender();
}

R3I_EXPORT int R3I_OpenWindow(const char *title, int width, int height) {
    if (!g_r3i.started) return r3i_fail("R3I_OpenWindow: R3I_Init was not called");
    if (g_r3i.window) return r3i_fail("R3I_OpenWindow: a window is already open");
    // For example, 63 x 100 is rejected, and so is 20000 x 600.
    if (width < 64 || height < 64 || width > 16384 || height > 16384)
        return r3i_fail("R3I_OpenWindow: size %d x %d out of range", width, height);
    // The core profile of 3.3: what Mesa's software renderer and every desktop GPU of the last
    // decade provide, without the fixed-function leftovers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // SDL takes UTF-8, while the game's titles are Windows-1252 bytes.
    std::string utf8 = r3i_text_utf8(title);
    g_r3i.window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!g_r3i.window) return r3i_fail("R3I_OpenWindow: %s", SDL_GetError());
    g_r3i.context = SDL_GL_CreateContext(g_r3i.window);
    // The window is destroyed directly rather than through R3I_CloseWindow, because that would run
    // GL teardown with no context.
    if (!g_r3i.context) {
        r3i_fail("R3I_OpenWindow: no OpenGL context: %s", SDL_GetError());
        SDL_DestroyWindow(g_r3i.window);
        g_r3i.window = nullptr;
        return 0;
    }
    // Vsync is requested, but R3I_Present also paces frames itself wherever it is not honoured.
    SDL_GL_SetSwapInterval(1);
    if (!gl_start()) {
        // The reason from gl_start is copied before teardown, so it is what gets reported even if
        // R3I_CloseWindow records another error on the way.
        std::string reason = g_r3i.error;
        R3I_CloseWindow();
        return r3i_fail("%s", reason.c_str());
    }
    g_r3i.last_present = SDL_GetTicks();
    return 1;
}

R3I_EXPORT void R3I_CloseWindow(void) {
    if (!g_r3i.window) return;
    // The font and texture GL names are deleted while the context still exists, which is before
    // gl_stop and before SDL_GL_DeleteContext.
    r3i_text_stop();
    r3i_textures_free_all();
    gl_stop();
    SDL_GL_DeleteContext(g_r3i.context);
    SDL_DestroyWindow(g_r3i.window);
    g_r3i.context = nullptr;
    g_r3i.window = nullptr;
    g_r3i.fullscreen = R3I_WINDOWED;
}

R3I_EXPORT int R3I_SetWindowTitle(const char *title) {
    if (!g_r3i.window) return r3i_fail("R3I_SetWindowTitle: no window");
    SDL_SetWindowTitle(g_r3i.window, r3i_text_utf8(title).c_str());
    return 1;
}

R3I_EXPORT int R3I_SetIcon(const uint8_t *rgba, int width, int height) {
    if (!g_r3i.window) return r3i_fail("R3I_SetIcon: no window");
    if (!rgba || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return r3i_fail("R3I_SetIcon: bad icon image");
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom((void *)rgba, width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return r3i_fail("R3I_SetIcon: %s", SDL_GetError());
    SDL_SetWindowIcon(g_r3i.window, surface);
    SDL_FreeSurface(surface);
    return 1;
}

R3I_EXPORT int R3I_WindowSize(int *width, int *height) {
    if (!g_r3i.window) return r3i_fail("R3I_WindowSize: no window");
    SDL_GL_GetDrawableSize(g_r3i.window, width, height);
    return 1;
}

R3I_EXPORT uint32_t R3I_Ticks(void) {
    // Unsigned subtraction, so the result stays right even when SDL_GetTicks wraps around.
    return SDL_GetTicks() - g_r3i.start_ticks;
}

R3I_EXPORT int R3I_ShowMessage(const char *title, const char *text, int is_error) {
    Uint32 flags = is_error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, r3i_text_utf8(title).c_str(), r3i_text_utf8(text).c_str(),
                                 g_r3i.window) != 0)
        return r3i_fail("R3I_ShowMessage: %s", SDL_GetError());
    return 1;
}

// ---- Events -------------------------------------------------------------------------------------

R3I_EXPORT int R3I_PollEvents(void) {
    if (!g_r3i.started) return 0;
    int events = 0;
    SDL_Event e;
    // Called on every poll before the queue is drained, so that input state is prepared before
    // this batch of events arrives.
    r3i_input_begin();
    while (SDL_PollEvent(&e)) {
        r3i_input_event(&e);
        // The result is a bit mask, so several events in one poll add up; a close and a resize
        // together return QUIT | RESIZE.
        if (e.type == SDL_QUIT) events |= R3I_EVENT_QUIT;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
            events |= R3I_EVENT_QUIT;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(g_r3i.window, &w, &h);
            r3i_2d_resize(w, h);
            events |= R3I_EVENT_RESIZE;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) events |= R3I_EVENT_ESCAPE;
    }
    return events;
}

// ---- Frames -------------------------------------------------------------------------------------

R3I_EXPORT void R3I_Present(void) {
    if (!g_r3i.window) return;
    r3i_2d_flush();
    if (g_r3i.gpu.scale_auto) {
        // Finishing before the swap measures the frame's work without a wait for the display.
        glFinish();
        r3i_scale_adapt(SDL_GetTicks() - g_r3i.last_present);
    }
    SDL_GL_SwapWindow(g_r3i.window);
    // Swap intervals are not honoured everywhere (software GL, virtual displays): pace by hand.
    uint32_t elapsed = SDL_GetTicks() - g_r3i.last_present;
    // The cast keeps the comparison signed against frame_ms. For example, with frame_ms 16 and 10
    // ms elapsed, the delay is 6 ms; with 20 ms elapsed there is no delay.
    if ((int)elapsed < g_r3i.frame_ms) SDL_Delay(g_r3i.frame_ms - elapsed);
    // Taken after any delay, so the next frame's measurement starts from the moment this one was
    // shown.
    g_r3i.last_present = SDL_GetTicks();
}

R3I_EXPORT int R3I_SaveScreenshot(const char *path) {
    if (!g_r3i.window) return r3i_fail("R3I_SaveScreenshot: no window");
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_r3i.window, &w, &h);
    std::vector<uint8_t> pixels((size_t)w * h * 4);
    // Pending 2D drawing is flushed first, so it is part of the picture that is read.
    r3i_2d_flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer of the default framebuffer holds this frame's drawing only until R3I_Present
    // swaps it, so the screenshot has to be taken before presenting.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255; // the window has no alpha
    // GL rows run bottom-up.
    if (!r3i_image_write_png(path, pixels.data(), w, h, 1))
        return r3i_fail("R3I_SaveScreenshot: cannot write %s", path);
    return 1;
}
