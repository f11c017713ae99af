// Opening the screen in a window: the frame buffer of screen.cpp shown in a child area that the
// native layer makes inside the host window's client area.
#include "gfx/screen.h"
#include "gfx/screen_present.h"
#include "toolkit/platform/platform.h"
#include "toolkit/window.h"

int screen_open_windowed(intptr_t host, int x, int y, int width, int height, int auto_stretch,
                         int right_margin, int bottom_margin) {
    screen_close();
    if (!host || width < 1 || height < 1) return 0;
    if (window_from_handle(host) == -1) return 0; // not a live toolkit window
    void *child = plat_screen_create((PlatWindow *)host, x, y, width, height, auto_stretch,
                                     right_margin, bottom_margin);
    if (!child) return 0;
    ScreenPresenter presenter = {child, plat_screen_present, plat_screen_destroy};
    if (!screen_open_buffers(width, height, &presenter)) {
        plat_screen_destroy(child);
        return 0;
    }
    return 1;
}
