// Window icons as the desktop sees them: the _NET_WM_ICON property, read back over a second
// display connection (skipped without a display).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "toolkit/window.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class WindowIconTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        ASSERT_EQ(window_init(), 1);
    }
    void TearDown() override { window_shutdown(); }
};

// The _NET_WM_ICON values of the top-level window titled `title`, read over a connection of our
// own as a window manager would; empty when there is no such window or property.
std::vector<unsigned long> net_wm_icon(Display *dpy, Window at, const char *title) {
    std::vector<unsigned long> out;
    char *name = nullptr;
    if (XFetchName(dpy, at, &name) && name) {
        int match = std::string(name) == title;
        XFree(name);
        if (match) {
            Atom prop = XInternAtom(dpy, "_NET_WM_ICON", False), type;
            int format;
            unsigned long count, after;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(dpy, at, prop, 0, 1 << 16, False, XA_CARDINAL, &type, &format,
                                   &count, &after, &data) == Success &&
                data) {
                // Format-32 items arrive as longs; only their low 32 bits count.
                for (unsigned long i = 0; i < count; i++)
                    out.push_back(((unsigned long *)data)[i] & 0xFFFFFFFFul);
                XFree(data);
            }
            return out;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, at, &root, &parent, &children, &n)) return out;
    for (unsigned int i = 0; i < n && out.empty(); i++) out = net_wm_icon(dpy, children[i], title);
    if (children) XFree(children);
    return out;
}

TEST_F(WindowIconTest, ReachesTheDesktopAlsoAsDefault) {
    ASSERT_NE(window_open(0, 0, 0, 120, 80, "icon test shown", WINDOW_CENTRE), 0);
    // 2 x 1 pixels, B G R A: an opaque colour and a see-through one.
    uint8_t pixels[8] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x00};
    ImageData icon = {2, 1, 32, 0, pixels};
    ImageData empty = {0, 0, 32, 0, nullptr};
    EXPECT_EQ(window_set_icon(0, (intptr_t)&icon), 1); // already on screen
    EXPECT_EQ(window_set_icon(7, (intptr_t)&icon), 0); // no such window
    EXPECT_EQ(window_set_icon(0, 0), 0);
    EXPECT_EQ(window_set_icon(0, (intptr_t)&empty), 0);
    EXPECT_EQ(window_set_icon(WINDOW_ICON_DEFAULT, (intptr_t)&icon), 1);
    pixels[0] = 0; // the windows keep copies
    ASSERT_NE(window_open(1, 0, 0, 120, 80, "icon test later", WINDOW_CENTRE), 0);
    while (event_poll()) {
    }
    Display *dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    const std::vector<unsigned long> expected = {2, 1, 0xFF302010ul, 0x00605040ul};
    EXPECT_EQ(net_wm_icon(dpy, DefaultRootWindow(dpy), "icon test shown"), expected);
    EXPECT_EQ(net_wm_icon(dpy, DefaultRootWindow(dpy), "icon test later"), expected);
    XCloseDisplay(dpy);
}

} // namespace
