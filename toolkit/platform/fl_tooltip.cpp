// FLTK layer: tooltips with a title and an icon. FLTK's own tooltip shows one plain text, so a
// small borderless window of ours shows the balloon: icon and bold title on the first line, the
// text below it wrapped at 180 pixels.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>

#include <map>

#include "toolkit/gadget.h"
#include "toolkit/platform/fl_internal.h"

// ---- Constants --------------------------------------------------------------------------------

#define TIP_WRAP_WIDTH 180 // text wraps at this width
#define TIP_DELAY      0.5 // seconds the pointer rests before the tip shows
#define TIP_PAD        6   // inner margin
#define TIP_ICON       16  // icon size
#define TIP_FONT_SIZE  12

// ---- Types ------------------------------------------------------------------------------------

struct TipInfo {
    std::string text;  // body, line breaks as '\n'
    std::string title; // bold first line, may be empty
    int icon;          // TOOLTIP_ICON_*
};

// The balloon window.
struct MvTipWindow : Fl_Menu_Window {
    TipInfo tip; // what is shown
    MvTipWindow() : Fl_Menu_Window(1, 1) {
        set_override();
        set_tooltip_window();
        end();
    }
    void draw() override;
};

// ---- Module state -----------------------------------------------------------------------------

static struct {
    std::map<Fl_Widget *, TipInfo> tips; // widgets with a tooltip
    Fl_Widget *hover;                    // the widget with a tooltip under the pointer
    MvTipWindow *window;                 // the balloon, made on first use
} g_tip;

// ---- Drawing ----------------------------------------------------------------------------------

static void tip_draw_icon(int icon, int x, int y) {
    static const Fl_Color colours[] = {FL_BLACK, fl_rgb_color(30, 100, 210),
                                       fl_rgb_color(230, 170, 0), fl_rgb_color(200, 30, 30)};
    static const char *marks[] = {"", "i", "!", "x"};
    if (icon < 1 || icon > 3) return;
    fl_color(colours[icon]);
    fl_pie(x, y, TIP_ICON, TIP_ICON, 0, 360);
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 12);
    int w = (int)fl_width(marks[icon]);
    fl_draw(marks[icon], x + (TIP_ICON - w) / 2, y + TIP_ICON - 3);
}

void MvTipWindow::draw() {
    fl_color(fl_rgb_color(255, 255, 225));
    fl_rectf(0, 0, w(), h());
    fl_color(FL_BLACK);
    fl_rect(0, 0, w(), h());
    int y = TIP_PAD;
    int has_head = tip.icon || !tip.title.empty();
    if (has_head) {
        tip_draw_icon(tip.icon, TIP_PAD, y);
        int tx = TIP_PAD + (tip.icon ? TIP_ICON + 4 : 0);
        fl_color(FL_BLACK);
        fl_font(FL_HELVETICA_BOLD, TIP_FONT_SIZE);
        fl_draw(tip.title.c_str(), tx, y + TIP_ICON - 4);
        y += TIP_ICON + 4;
    }
    fl_font(FL_HELVETICA, TIP_FONT_SIZE);
    fl_color(FL_BLACK);
    fl_draw(tip.text.c_str(), TIP_PAD, y, w() - 2 * TIP_PAD, h() - y - TIP_PAD,
            (Fl_Align)(FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP | FL_ALIGN_INSIDE), nullptr, 0);
}

// Size of the balloon for its content.
static void tip_measure(const TipInfo &tip, int *w, int *h) {
    int width = 0, height = 0;
    if (tip.icon || !tip.title.empty()) {
        fl_font(FL_HELVETICA_BOLD, TIP_FONT_SIZE);
        width = (tip.icon ? TIP_ICON + 4 : 0) + (int)fl_width(tip.title.c_str());
        height = TIP_ICON + 4;
    }
    fl_font(FL_HELVETICA, TIP_FONT_SIZE);
    int tw = TIP_WRAP_WIDTH, th = 0;
    fl_measure(tip.text.c_str(), tw, th, 0);
    if (tw > width) width = tw;
    *w = width + 2 * TIP_PAD;
    *h = height + th + 2 * TIP_PAD;
}

// ---- Showing ----------------------------------------------------------------------------------

static void tip_show(void *);

static void tip_hide() {
    Fl::remove_timeout(tip_show);
    if (g_tip.window && g_tip.window->shown()) g_tip.window->hide();
}

static void tip_show(void *) {
    Fl_Widget *w = g_tip.hover;
    auto it = w ? g_tip.tips.find(w) : g_tip.tips.end();
    if (it == g_tip.tips.end() || !w->visible_r()) return;
    Fl_Group *saved = Fl_Group::current();
    Fl_Group::current(nullptr);
    if (!g_tip.window) g_tip.window = new MvTipWindow();
    Fl_Group::current(saved);
    g_tip.window->tip = it->second;
    int tw, th;
    tip_measure(it->second, &tw, &th);
    // Below the control, its left part under the tip's left edge; kept on the screen.
    Fl_Window *top = w->top_window();
    int x = top->x_root() + w->x(), y = top->y_root() + w->y() + w->h() + 2;
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, x, y);
    if (x + tw > sx + sw) x = sx + sw - tw;
    if (y + th > sy + sh) y = top->y_root() + w->y() - th - 2;
    g_tip.window->resize(x, y, tw, th);
    g_tip.window->show();
    g_tip.window->redraw();
}

// The deepest visible widget of the window at window coordinates (x, y).
static Fl_Widget *tip_widget_at(Fl_Group *group, int x, int y) {
    for (int i = group->children() - 1; i >= 0; i--) {
        Fl_Widget *c = group->child(i);
        if (!c->visible() || c->as_window()) continue;
        if (x < c->x() || y < c->y() || x >= c->x() + c->w() || y >= c->y() + c->h()) continue;
        Fl_Group *g = c->as_group();
        Fl_Widget *inner = g ? tip_widget_at(g, x, y) : nullptr;
        return inner ? inner : c;
    }
    return nullptr;
}

void fl_tooltip_track(int event, Fl_Window *win) {
    if (g_tip.tips.empty()) return;
    if (event == FL_PUSH || event == FL_KEYDOWN || event == FL_MOUSEWHEEL || event == FL_HIDE) {
        tip_hide();
        return;
    }
    if (event != FL_MOVE && event != FL_ENTER && event != FL_LEAVE) return;
    Fl_Widget *found = nullptr;
    if (event != FL_LEAVE && win && win != g_tip.window)
        for (Fl_Widget *w = tip_widget_at(win, Fl::event_x(), Fl::event_y()); w; w = w->parent())
            if (g_tip.tips.count(w)) {
                found = w;
                break;
            }
    if (found == g_tip.hover) return;
    tip_hide();
    g_tip.hover = found;
    if (found) Fl::add_timeout(TIP_DELAY, tip_show);
}

void fl_tooltip_forget(Fl_Widget *w) {
    if (!w) return;
    for (auto it = g_tip.tips.begin(); it != g_tip.tips.end();) {
        if (it->first == w || w->contains(it->first))
            it = g_tip.tips.erase(it);
        else
            ++it;
    }
    if (g_tip.hover && (g_tip.hover == w || w->contains(g_tip.hover))) {
        tip_hide();
        g_tip.hover = nullptr;
    }
}

// ---- Public -----------------------------------------------------------------------------------

void plat_gadget_tooltip(PlatWidget *g, const char *text, const char *title, int icon) {
    Fl_Widget *w = fl_gadget_widget(g);
    if (!w) return;
    if (!text || !*text) {
        fl_tooltip_forget(w);
        return;
    }
    TipInfo tip;
    // "\r\n" and a lone "\r" both break the line like "\n".
    std::string utf8 = fl_from_ansi(text);
    for (const char *p = utf8.c_str(); *p; p++) {
        if (*p == '\r') {
            tip.text += '\n';
            if (p[1] == '\n') p++;
        } else {
            tip.text += *p;
        }
    }
    tip.title = fl_from_ansi(title);
    tip.icon = icon;
    g_tip.tips[w] = tip;
}

// Tests and the smoke program: shows the gadget's tooltip at once.
void plat_tooltip_show_now(PlatWidget *g) {
    g_tip.hover = fl_gadget_widget(g);
    tip_show(nullptr);
}

int plat_tooltip_shown(std::string *title, std::string *text) {
    if (!g_tip.window || !g_tip.window->shown() || !g_tip.window->visible()) return 0;
    *title = g_tip.window->tip.title;
    *text = g_tip.window->tip.text;
    return 1;
}
