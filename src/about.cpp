// The About window: a borderless window with the credits picture. While it is up it takes every
// event of the program, so nothing behind it reacts; a click or a close request ends it.
#include "src/about.h"

#include "gfx/image.h"
#include "src/constants.h"
#include "toolkit/gadget.h"
#include "toolkit/window.h"

#define ABOUT_TITLE "Morvellantic"

void ShowAbout() {
    const LayoutRect &a = LAYOUT_ABOUT;
    window_open(WINDOW_ABOUT, a.x, a.y, a.w, a.h, ABOUT_TITLE, WINDOW_FLAGS_ABOUT);
    gadget_image(GADGET_ABOUT_PICTURE, a.x, a.y, a.w, a.h, image_handle(IMAGE_ABOUT));
    for (;;) {
        int event = event_wait();
        // NOTE: a close request of any window ends only this window, and a click anywhere (a
        // gadget event of kind 0) ends it too; every other event is swallowed.
        if (event == EVENT_CLOSE_WINDOW || event_kind() == EVENT_KIND_CLICKED) break;
    }
    window_close(WINDOW_ABOUT);
    gadget_list_use(WINDOW_MAIN);
}
