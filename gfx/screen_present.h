// Between the frame buffer (screen.cpp) and the window that shows it (screen_window.cpp).
#pragma once
#include <cstdint>

// The window a screen is shown in: present copies a finished frame to it, destroy removes it.
struct ScreenPresenter {
    void *context;                                                        // native child area
    void (*present)(void *context, const uint32_t *pixels, int w, int h); // show a frame now
    void (*destroy)(void *context);                                       // remove the area
};

// Allocates the buffers and remembers the presenter (nullptr: offscreen). Closes an open
// screen first. 1 or 0.
int screen_open_buffers(int width, int height, const ScreenPresenter *presenter);
// The child area went away with its window: frames are no longer shown (nor destroyed again).
void screen_presenter_lost();
// The child area of the open screen, or nullptr (offscreen or closed).
void *screen_presenter_context();
