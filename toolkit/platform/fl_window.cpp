// FLTK layer: display, event dispatch, top-level windows and menu bars.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "gfx/input.h"
#include "toolkit/platform/fl_internal.h"
#include "toolkit/window.h"

// ---- Constants --------------------------------------------------------------------------------

#define DISPLAY_ATTEMPTS 20          // connection attempts before giving up
#define DISPLAY_RETRY_US 100000      // pause between them
#define FLAG_STYLE_BITS  0xFFFF0000u // frame styles passed through from window_open
#define FLAG_TOOLKIT_ONLY                                                                          \
    (WINDOW_CENTRE | WINDOW_CENTRE_PARENT | WINDOW_NO_GADGET_LIST | WINDOW_INVISIBLE)

// ---- Types ------------------------------------------------------------------------------------

struct PlatWindow : MvWindow {
    using MvWindow::MvWindow;
};

// One entry of a menu bar as the toolkit built it.
struct MenuEntry {
    int type;         // MENU_ENTRY_*
    int id;           // item id
    int disabled;     // greyed out
    const char *text; // label (kept in PlatMenu::texts)
    int shortcut;     // FLTK key combination that chooses the item, 0 for none
};
#define MENU_ENTRY_TITLE     0
#define MENU_ENTRY_ITEM      1
#define MENU_ENTRY_SEPARATOR 2
#define MENU_ENTRY_KEY       3 // one more key combination of an item: an invisible twin

struct PlatMenu {
    MvWindow *win;                   // owner
    Fl_Menu_Bar *bar;                // the bar widget
    std::vector<MenuEntry> entries;  // titles, items and separators in order
    std::deque<std::string> texts;   // label storage (addresses stay put)
    std::vector<Fl_Menu_Item> items; // the array the bar shows
};

// ---- Module state -----------------------------------------------------------------------------

static struct {
    int ready;         // the display is open
    int input_blocked; // a requester is up: toolkit windows take no input
} g_fl;

// ---- Dispatch ---------------------------------------------------------------------------------

static int fl_mouse_button() {
    switch (Fl::event_button()) {
    case FL_LEFT_MOUSE:
        return MOUSE_LEFT;
    case FL_RIGHT_MOUSE:
        return MOUSE_RIGHT;
    case FL_MIDDLE_MOUSE:
        return MOUSE_MIDDLE;
    default:
        return 0;
    }
}

// Feeds the keyboard and button state that gfx/input.h hands out.
static void fl_feed_input(int event, Fl_Window *w) {
    if (input_live_held()) return;
    switch (event) {
    case FL_KEYDOWN:
    case FL_KEYUP:
        // Key events only reach the window with the keyboard: without a window manager there is
        // no focus event to tell us, so a key counts as proof.
        input_set_foreground(1);
        input_set_key(input_key_from_native(Fl::event_key()), event == FL_KEYDOWN);
        break;
    case FL_PUSH:
    case FL_RELEASE:
        input_set_button(fl_mouse_button(), event == FL_PUSH);
        break;
    case FL_MOUSEWHEEL:
        input_add_wheel(Fl::event_dy());
        break;
    case FL_FOCUS:
        input_set_foreground(1);
        break;
    case FL_UNFOCUS:
        input_set_foreground(0);
        break;
    default:
        break;
    }
    (void)w;
}

// Input events a toolkit window must not get while a requester is up.
static int fl_is_input_event(int event) {
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_KEYDOWN:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_MOUSEWHEEL:
    case FL_CLOSE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
    case FL_PASTE:
        return 1;
    default:
        return 0;
    }
}

static int fl_dispatch(int event, Fl_Window *w) {
    MvWindow *mv = w ? dynamic_cast<MvWindow *>(w->top_window()) : nullptr;
    if (g_fl.input_blocked && mv && fl_is_input_event(event)) return 1;
    fl_feed_input(event, w);
    if (event == FL_FOCUS && mv) event_post(EVENT_ACTIVATE, mv->id);
    int handled = Fl::handle_(event, w);
    fl_tooltip_track(event, w);
    return handled;
}

void fl_block_input(int block) {
    g_fl.input_blocked = block;
}

// ---- Display ----------------------------------------------------------------------------------

// Opens the display, retrying a few times: a busy X server may refuse a connection for a
// moment when many clients start together.
static Display *fl_connect(const char *name) {
    for (int attempt = 0; attempt < DISPLAY_ATTEMPTS; attempt++) {
        if (Display *d = XOpenDisplay(name)) return d;
        usleep(DISPLAY_RETRY_US);
    }
    std::fprintf(stderr, "GUI: cannot open display %s\n", name);
    return nullptr;
}

int plat_init() {
    if (g_fl.ready) return 1;
    if (!fl_display) {
        const char *name = std::getenv("DISPLAY");
        if (!name || !*name) return 0;
        Display *d = fl_connect(name);
        if (!d) return 0;
        fl_open_display(d);
    }
    Fl::scheme("gtk+");
    FL_NORMAL_SIZE = FL_GADGET_FONT_SIZE;
    Fl::event_dispatch(fl_dispatch);
    input_set_foreground(0);
    g_fl.ready = 1;
    return 1;
}

void plat_shutdown() {
    if (!g_fl.ready) return;
    Fl::event_dispatch(nullptr);
    while (Fl::first_window()) Fl::first_window()->hide();
    Fl::check();
    g_fl.ready = 0;
}

int plat_ready() {
    return g_fl.ready;
}

void plat_check() {
    if (g_fl.ready) Fl::check();
}

void plat_wait(double seconds) {
    if (g_fl.ready) Fl::wait(seconds);
}

int plat_menu_bar_height() {
    return FL_MENU_BAR_HEIGHT;
}

// ---- Window class -----------------------------------------------------------------------------

MvWindow::MvWindow(int X, int Y, int W, int H, const char *title)
    : Fl_Double_Window(X, Y, W, H, title), id(-1), client(nullptr), bar(nullptr), minimised(0),
      reported_x(X), reported_y(Y), reported_w(W), reported_h(H), closing(0) {}

MvWindow::MvWindow(int W, int H, const char *title)
    : Fl_Double_Window(W, H, title), id(-1), client(nullptr), bar(nullptr), minimised(0),
      reported_x(0), reported_y(0), reported_w(W), reported_h(H), closing(0) {}

int MvWindow::handle(int event) {
    if (event == FL_HIDE && !closing && shown() && !minimised) {
        minimised = 1;
        event_post(EVENT_MINIMISED, id);
    } else if (event == FL_SHOW && minimised) {
        minimised = 0;
        event_post(EVENT_RESTORED, id);
        event_post(EVENT_SIZED, id);
    }
    return Fl_Double_Window::handle(event);
}

// Moves and resizes reach the event stream as 3 and 5, once per change.
void MvWindow::resize(int X, int Y, int W, int H) {
    Fl_Double_Window::resize(X, Y, W, H);
    if (!shown() || closing) return;
    if (X != reported_x || Y != reported_y) {
        reported_x = X, reported_y = Y;
        event_post(EVENT_MOVED, id);
    }
    if (W != reported_w || H != reported_h) {
        reported_w = W, reported_h = H;
        event_post(EVENT_SIZED, id);
    }
}

void MvWindow::flush() {
    if (damage() & FL_DAMAGE_EXPOSE) event_post(EVENT_REPAINT, id);
    Fl_Double_Window::flush();
}

MvWindow *fl_toolkit_window(Fl_Widget *w) {
    if (!w) return nullptr;
    Fl_Window *top = w->as_window() ? w->as_window()->top_window() : w->top_window();
    return dynamic_cast<MvWindow *>(top);
}

// The close box (and the window manager's close) asks; the toolkit's caller decides.
static void fl_window_callback(Fl_Widget *w, void *) {
    MvWindow *win = (MvWindow *)w;
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return; // Escape closes nothing
    event_post(EVENT_CLOSE_WINDOW, win->id);
}

// ---- Windows ----------------------------------------------------------------------------------

// Outer position for the centring flags; the frame is the window manager's, so the client
// rectangle is centred.
static void fl_centre(uint32_t flags, PlatWindow *parent, int *x, int *y, int *w, int *h) {
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, 0);
    if (flags & WINDOW_CENTRE) {
        if (*w > sw) *w = sw;
        if (*h > sh) *h = sh;
        *x = sx + (sw - *w) / 2;
        *y = sy + (sh - *h) / 2;
        return;
    }
    Fl_Window *over = parent ? (Fl_Window *)parent : Fl::first_window();
    int ox = over ? over->x() : sx, oy = over ? over->y() : sy;
    int ow = over ? over->w() : sw, oh = over ? over->h() : sh;
    *x = ox + (ow - *w) / 2;
    *y = oy + (oh - *h) / 2;
    if (*x < 0) *x = 0;
    if (*y < 0) *y = 0;
}

static void fl_apply_style(PlatWindow *win, uint32_t flags, int w, int h) {
    uint32_t style =
        flags & FLAG_STYLE_BITS & ~(WINDOW_INVISIBLE | WINDOW_MAXIMISED | WINDOW_MINIMISED);
    // A pop-up without a caption has no frame at all.
    if ((style & WINDOW_POPUP) && (style & WINDOW_CAPTION) != WINDOW_CAPTION) win->border(0);
    if (style & WINDOW_SIZE_BOX)
        win->size_range(1, 1);
    else
        win->size_range(w, h, w, h);
}

// The screen's work area for the window (no native maximise state in this layer).
static void fl_maximise(PlatWindow *win) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h, win->x(), win->y());
    event_post(EVENT_MAXIMISED, win->id);
    win->size_range(1, 1);
    win->resize(x, y, w, h);
}

PlatWindow *plat_window_open(objnum id, int x, int y, int w, int h, const char *title,
                             uint32_t flags, PlatWindow *parent) {
    if (!g_fl.ready || w < 1 || h < 1) return nullptr;
    int placed = !(x == WINDOW_DEFAULT_POSITION || y == WINDOW_DEFAULT_POSITION);
    if (flags & (WINDOW_CENTRE | WINDOW_CENTRE_PARENT)) {
        fl_centre(flags, parent, &x, &y, &w, &h);
        placed = 1;
    }
    Fl_Group::current(nullptr);
    PlatWindow *win = placed ? new PlatWindow(x, y, w, h, nullptr) : new PlatWindow(w, h, nullptr);
    win->copy_label(fl_from_ansi(title).c_str());
    win->id = id;
    win->client = new Fl_Group(0, 0, w, h);
    win->client->box(FL_FLAT_BOX);
    win->client->resizable(nullptr);
    win->client->end();
    win->end();
    win->resizable(win->client);
    win->callback(fl_window_callback);
    fl_apply_style(win, flags, w, h);
    if (parent) win->set_non_modal();
    Fl_Group::current(nullptr);
    if (!(flags & WINDOW_INVISIBLE)) {
        win->show();
        if (flags & WINDOW_MINIMISED) win->iconize();
        if ((flags & WINDOW_MAXIMISED) && !(flags & WINDOW_MINIMISED)) fl_maximise(win);
    }
    return win;
}

void plat_window_close(PlatWindow *win) {
    if (!win) return;
    win->closing = 1;
    fl_tooltip_forget(win);
    win->hide();
    delete win;
}

PlatContainer *plat_window_client(PlatWindow *win) {
    return win ? (PlatContainer *)win->client : nullptr;
}

void plat_window_client_size(PlatWindow *win, int *w, int *h) {
    *w = win->client->w();
    *h = win->client->h();
}

int plat_window_pointer(PlatWindow *win, int *x, int *y) {
    if (!win->shown() || !win->visible()) return 0;
    int mx, my;
    Fl::get_mouse(mx, my);
    *x = mx - win->x_root() - win->client->x();
    *y = my - win->y_root() - win->client->y();
    return 1;
}

int plat_window_visible(PlatWindow *win) {
    return win->shown() && (win->visible() || win->minimised);
}

void plat_window_set_title(PlatWindow *win, const char *title) {
    win->copy_label(fl_from_ansi(title).c_str());
}

// FLTK copies the image (on X11 it becomes the _NET_WM_ICON property, also of a window already
// on screen), so the temporary goes at once.
int plat_window_set_icon(PlatWindow *win, const ImageData *image) {
    if (!g_fl.ready) return 0;
    Fl_RGB_Image *img = fl_image_from(image);
    if (!img) return 0;
    if (win)
        win->icon(img);
    else
        Fl_Window::default_icon(img);
    delete img;
    return 1;
}

void plat_window_activate(PlatWindow *win) {
    if (win->shown()) win->show(); // raises and asks for the focus
}

void plat_window_close_request(PlatWindow *win) {
    Fl::e_number = FL_CLOSE;
    Fl::handle(FL_CLOSE, win);
}

int plat_window_key(PlatWindow *win, int keysym, int modifiers) {
    static char text[2];
    text[0] = keysym == FL_Enter ? '\r' : keysym == FL_Escape ? 27 : keysym < 128 ? keysym : 0;
    if ((modifiers & PLAT_KEY_CTRL) && keysym >= 'a' && keysym <= 'z') text[0] = keysym - 'a' + 1;
    text[1] = 0;
    Fl::e_keysym = keysym;
    Fl::e_text = text;
    Fl::e_length = text[0] ? 1 : 0;
    Fl::e_state =
        ((modifiers & PLAT_KEY_CTRL) ? FL_CTRL : 0) | ((modifiers & PLAT_KEY_SHIFT) ? FL_SHIFT : 0);
    int taken = Fl::handle(FL_KEYBOARD, win);
    Fl::e_state = 0;
    return taken;
}

// ---- Menus ------------------------------------------------------------------------------------

static void fl_menu_callback(Fl_Widget *w, void *data) {
    MvWindow *win = fl_toolkit_window(w);
    if (win) event_post(EVENT_MENU, win->id, (objnum)(intptr_t)data, -1);
}

// Rebuilds the bar's item array from the entries. A separator becomes the divider line under
// the item before it (FLTK draws dividers that way); one right after a title is dropped.
static void fl_menu_rebuild(PlatMenu *menu) {
    std::vector<Fl_Menu_Item> items;
    int open = 0; // a title's item list is open
    for (const MenuEntry &e : menu->entries) {
        Fl_Menu_Item item;
        std::memset(&item, 0, sizeof item);
        if (e.type == MENU_ENTRY_TITLE) {
            if (open) items.push_back(Fl_Menu_Item()); // ends the previous title's items
            item.text = e.text;
            item.flags = FL_SUBMENU;
            items.push_back(item);
            open = 1;
        } else if (e.type == MENU_ENTRY_SEPARATOR) {
            // Under the last item shown (an extra shortcut's twin is never drawn).
            size_t last = items.size() - 1;
            while (open && last > 0 && (items[last].flags & FL_MENU_INVISIBLE)) last--;
            if (open && !(items[last].flags & FL_SUBMENU)) items[last].flags |= FL_MENU_DIVIDER;
        } else if (open) {
            item.text = e.text;
            item.shortcut_ = e.shortcut;
            item.callback_ = fl_menu_callback;
            item.user_data_ = (void *)(intptr_t)e.id;
            item.flags = e.disabled ? FL_MENU_INACTIVE : 0;
            if (e.type == MENU_ENTRY_KEY) item.flags |= FL_MENU_INVISIBLE;
            items.push_back(item);
        }
    }
    Fl_Menu_Item end;
    std::memset(&end, 0, sizeof end);
    if (open) items.push_back(end);
    items.push_back(end);
    menu->items.swap(items);
    menu->bar->menu(menu->items.data());
    menu->bar->redraw();
}

PlatMenu *plat_menu_create(PlatWindow *win, int) {
    if (!win) return nullptr;
    if (win->bar) return nullptr; // one bar per window
    PlatMenu *menu = new PlatMenu();
    menu->win = win;
    Fl_Group::current(nullptr);
    menu->bar = new Fl_Menu_Bar(0, 0, win->w(), FL_MENU_BAR_HEIGHT);
    menu->bar->textsize(FL_GADGET_FONT_SIZE + 1);
    menu->bar->box(FL_FLAT_BOX);
    menu->bar->down_box(FL_FLAT_BOX);
    win->add(menu->bar);
    win->bar = menu->bar;
    // The client area gives up the bar's height at its top; its gadgets move down with it.
    win->client->resize(0, FL_MENU_BAR_HEIGHT, win->w(), win->h() - FL_MENU_BAR_HEIGHT);
    fl_menu_rebuild(menu);
    win->redraw();
    return menu;
}

// "Ctrl+Shift+Z", "Ctrl+Y", "F9", "+" as an FLTK key combination; 0 when not understood.
static int fl_shortcut_parse(const char *keys) {
    static const struct {
        const char *prefix;
        int flag;
    } modifiers[] = {{"Ctrl+", FL_CTRL}, {"Shift+", FL_SHIFT}, {"Alt+", FL_ALT}};
    int shortcut = 0;
    for (int found = 1; found;) {
        found = 0;
        for (const auto &m : modifiers)
            if (std::strncmp(keys, m.prefix, std::strlen(m.prefix)) == 0 && keys[1]) {
                shortcut |= m.flag, keys += std::strlen(m.prefix), found = 1;
            }
    }
    if (keys[0] && !keys[1]) return shortcut | std::tolower((unsigned char)keys[0]);
    int f = (keys[0] == 'F') ? std::atoi(keys + 1) : 0;
    if (f >= 1 && f <= 12) return shortcut | (FL_F + f);
    if (std::strcmp(keys, "Del") == 0) return shortcut | FL_Delete;
    return 0;
}

// An item's text may name its shortcut after a tab ("Undo\tCtrl+Z"): the menu shows it at the
// right and the key chooses the item.
static void fl_menu_add(PlatMenu *menu, int type, int id, const char *text) {
    std::string label = text ? text : "";
    int shortcut = 0;
    size_t tab = label.find('\t');
    if (tab != std::string::npos && type != MENU_ENTRY_TITLE) {
        shortcut = fl_shortcut_parse(label.c_str() + tab + 1);
        label.erase(tab);
    }
    menu->texts.push_back(fl_label_text(label.c_str()));
    MenuEntry e = {type, id, 0, menu->texts.back().c_str(), shortcut};
    menu->entries.push_back(e);
    fl_menu_rebuild(menu);
}

void plat_menu_title(PlatMenu *menu, const char *text) {
    fl_menu_add(menu, MENU_ENTRY_TITLE, 0, text);
}

void plat_menu_item(PlatMenu *menu, int id, const char *text) {
    fl_menu_add(menu, MENU_ENTRY_ITEM, id, text);
}

void plat_menu_item_key(PlatMenu *menu, int id, const char *keys) {
    std::string text = std::string("\t") + (keys ? keys : "");
    fl_menu_add(menu, MENU_ENTRY_KEY, id, text.c_str());
}

void plat_menu_separator(PlatMenu *menu) {
    fl_menu_add(menu, MENU_ENTRY_SEPARATOR, 0, "");
}

void plat_menu_disable_item(PlatMenu *menu, int id, int disable) {
    for (MenuEntry &e : menu->entries)
        if (e.type == MENU_ENTRY_ITEM && e.id == id) e.disabled = disable ? 1 : 0;
    fl_menu_rebuild(menu);
}

void plat_menu_destroy(PlatMenu *menu) {
    if (!menu) return;
    MvWindow *win = menu->win;
    win->remove(menu->bar);
    delete menu->bar;
    win->bar = nullptr;
    win->client->resize(0, 0, win->w(), win->h());
    win->redraw();
    delete menu;
}

int plat_menu_choose(PlatMenu *menu, int id) {
    for (const Fl_Menu_Item &item : menu->items) {
        if (item.callback_ != fl_menu_callback || (intptr_t)item.user_data_ != id) continue;
        if (!item.active()) return 0;
        menu->bar->picked(&item);
        return 1;
    }
    return 0;
}

int plat_window_click(PlatWindow *win, int x, int y) {
    Fl::e_x = x + win->client->x();
    Fl::e_y = y + win->client->y();
    Fl::e_x_root = win->x_root() + Fl::e_x;
    Fl::e_y_root = win->y_root() + Fl::e_y;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_state = FL_BUTTON1;
    int taken = Fl::handle(FL_PUSH, win);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, win);
    return taken;
}
