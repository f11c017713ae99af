// Driving gadgets, menus, windows and dialogs like a user would (tests, smoke program).
#include "toolkit/gui_testing.h"

#include <chrono>

#include "gfx/screen_present.h"
#include "toolkit/gadget.h"
#include "toolkit/gui_internal.h"
#include "toolkit/window.h"

// Declared here rather than in gui_internal.h, which does not list it.
int menu_choose_for_test(objnum window, int id); // menu.cpp

// Lookup goes through gadget_handle, so a missing gadget yields a null widget and each caller
// returns 0.
static PlatWidget *test_widget(objnum gadget) {
    return (PlatWidget *)gadget_handle(gadget);
}

int gui_test_click_gadget(objnum gadget, int item) {
    PlatWidget *g = test_widget(gadget);
    return g ? plat_gadget_click(g, item) : 0;
}

int gui_test_type_text(objnum gadget, const char *text) {
    PlatWidget *g = test_widget(gadget);
    return g ? plat_gadget_type(g, text) : 0;
}

int gui_test_press_key(objnum window, int keysym) {
    WindowRecord *rec = window_find(window);
    return rec ? plat_window_key(rec->native, keysym) : 0;
}

int gui_test_press_keys(objnum window, int keysym, int modifiers) {
    WindowRecord *rec = window_find(window);
    // Translates the GUI_TEST_* bits to the platform's bits. Modifiers 3 (CTRL | SHIFT) becomes
    // PLAT_KEY_CTRL | PLAT_KEY_SHIFT; any other bits are dropped.
    int mods = ((modifiers & GUI_TEST_CTRL) ? PLAT_KEY_CTRL : 0) |
               ((modifiers & GUI_TEST_SHIFT) ? PLAT_KEY_SHIFT : 0);
    return rec ? plat_window_key(rec->native, keysym, mods) : 0;
}

int gui_test_pointer_click(objnum window, int x, int y) {
    WindowRecord *rec = window_find(window);
    return rec ? plat_window_click(rec->native, x, y) : 0;
}

int gui_test_select_tab(objnum panel, int tab) {
    PlatWidget *g = test_widget(panel);
    return g ? plat_gadget_select_tab(g, tab) : 0;
}

int gui_test_choose_menu(objnum window, int id) {
    return menu_choose_for_test(window, id);
}

int gui_test_close_box(objnum window) {
    WindowRecord *rec = window_find(window);
    // Returns 1 once the close request is made, whatever the window then does with it.
    if (!rec) return 0;
    plat_window_close_request(rec->native);
    return 1;
}

void gui_test_settle(int milliseconds) {
    // Without a ready native layer there is nothing to run, so the call returns at once and no
    // time passes.
    if (!plat_ready()) return;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Because this is a do-while, even 0 milliseconds runs one plat_wait(0.01). The loop can also
    // run past the end by up to one wait.
    do {
        plat_wait(0.01);
    } while (std::chrono::steady_clock::now() < end);
}

void gui_test_show_tooltip(objnum gadget) {
    PlatWidget *g = test_widget(gadget);
    if (g) plat_tooltip_show_now(g);
}

void gui_test_script_dialog(const char *text, int action) {
    plat_script_dialog(text, action);
}

void gui_test_script_dialog_probe(void (*probe)()) {
    plat_script_dialog_probe(probe);
}

void gui_test_script_file_dialog(const char *path, int filter) {
    plat_script_file_dialog(path, filter);
}

GuiTestFileDialog gui_test_last_file_dialog() {
    const PlatFileDialog *d = plat_last_file_dialog();
    // The strings are borrowed: the pointers point into the record plat_last_file_dialog returns,
    // and stay valid only while that record keeps its strings.
    GuiTestFileDialog out;
    out.save = d->save;
    out.title = d->title.c_str();
    out.folder = d->folder.c_str();
    out.name = d->name.c_str();
    out.filter_count = (int)d->labels.size();
    // An empty filter list gives "" rather than a null pointer.
    out.first_label = d->labels.empty() ? "" : d->labels[0].c_str();
    out.first_filter = d->filters.empty() ? "" : d->filters[0].c_str();
    out.filter_index = d->filter_index;
    return out;
}

int gui_test_screen_readback(uint32_t *out, int w, int h) {
    void *screen = screen_presenter_context();
    // Returns 0 when no screen presenter context exists.
    return screen ? plat_screen_readback(screen, out, w, h) : 0;
}

int gui_test_tooltip_shown(std::string *title, std::string *text) {
    return plat_tooltip_shown(title, text);
}
