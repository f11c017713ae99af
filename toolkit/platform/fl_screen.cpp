// FLTK layer: the screen's child area. A single-buffered subwindow, so that a frame goes
// straight to the display with one image transfer; an expose shows the last frame again.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "gfx/screen_present.h"
#include "toolkit/platform/fl_internal.h"

// ---- Types ------------------------------------------------------------------------------------

struct MvScreen : Fl_Window {
    const uint32_t *frame; // the last presented frame (owned by the screen module), or nullptr
    int frame_w;           // its size
    int frame_h;
    int stretch; // follow the host's client size
    int right;   // margins kept free when stretching
    int bottom;
    int destroying; // 1 while the screen module removes us (no lost report)

    MvScreen(int X, int Y, int W, int H)
        : Fl_Window(X, Y, W, H), frame(nullptr), frame_w(0), frame_h(0), stretch(0), right(0),
          bottom(0), destroying(0) {}
    ~MvScreen() override {
        if (!destroying) screen_presenter_lost(); // went away with its window
    }
    void draw() override { show_frame(); }
    int handle(int event) override;
    void show_frame();
};

// A click into the screen takes the keyboard away from a text field beside it, so that the keys
// the program reads and its menu shortcuts (Ctrl+Z) reach it rather than the field.
int MvScreen::handle(int event) {
    if (event == FL_PUSH && Fl::focus() && Fl::focus() != this) Fl::focus(this);
    if (event == FL_FOCUS || event == FL_UNFOCUS) return 1;
    return Fl_Window::handle(event);
}

// ---- Presenting -------------------------------------------------------------------------------

// The frame's pixels are 32-bit words with red in the low byte: in memory R, G, B, 0, which is
// what an image of four bytes per pixel expects; the fourth byte is skipped.
void MvScreen::show_frame() {
    int fw = frame && frame_w < w() ? frame_w : w();
    int fh = frame && frame_h < h() ? frame_h : h();
    if (frame) fl_draw_image((const uchar *)frame, 0, 0, fw, fh, 4, frame_w * 4);
    fl_color(FL_BLACK);
    if (!frame) fl_rectf(0, 0, w(), h());
    if (frame && fw < w()) fl_rectf(fw, 0, w() - fw, h());
    if (frame && fh < h()) fl_rectf(0, fh, fw, h() - fh);
}

void plat_screen_present(void *context, const uint32_t *pixels, int w, int h) {
    MvScreen *s = (MvScreen *)context;
    s->frame = pixels;
    s->frame_w = w;
    s->frame_h = h;
    if (!s->shown() || !s->visible_r()) return; // hidden or minimised: shown again on expose
    if (s->stretch) {
        MvWindow *host = fl_toolkit_window(s);
        int cw = host->client->w() - s->right - (s->x() - host->client->x());
        int ch = host->client->h() - s->bottom - (s->y() - host->client->y());
        if (cw > 0 && ch > 0 && (cw != s->w() || ch != s->h())) s->size(cw, ch);
    }
    s->make_current();
    s->show_frame();
    XFlush(fl_display);
}

// ---- Creation ---------------------------------------------------------------------------------

void *plat_screen_create(PlatWindow *host, int x, int y, int w, int h, int auto_stretch,
                         int right_margin, int bottom_margin) {
    MvWindow *win = (MvWindow *)host;
    if (!win || w < 1 || h < 1) return nullptr;
    Fl_Group::current(nullptr);
    MvScreen *s = new MvScreen(win->client->x() + x, win->client->y() + y, w, h);
    s->end();
    Fl_Group::current(nullptr);
    s->stretch = auto_stretch;
    s->right = right_margin;
    s->bottom = bottom_margin;
    win->client->add(s);
    if (win->shown()) s->show();
    return s;
}

void plat_screen_destroy(void *context) {
    MvScreen *s = (MvScreen *)context;
    if (!s) return;
    Fl_Group *parent = s->parent();
    s->destroying = 1;
    s->hide();
    delete s;
    if (parent) parent->redraw();
}

int plat_screen_readback(void *context, uint32_t *out, int w, int h) {
    MvScreen *s = (MvScreen *)context;
    if (!s || !s->shown() || w < 1 || h < 1 || w > s->w() || h > s->h()) return 0;
    s->make_current();
    uchar *rgb = fl_read_image(nullptr, 0, 0, w, h);
    if (!rgb) return 0;
    for (int i = 0; i < w * h; i++)
        out[i] =
            (uint32_t)rgb[i * 3] | (uint32_t)rgb[i * 3 + 1] << 8 | (uint32_t)rgb[i * 3 + 2] << 16;
    delete[] rgb;
    return 1;
}
